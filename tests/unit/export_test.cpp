/*
 * Checks how a loaded document turns its layers into exported records, and how stored tiles become
 * one block of pixels. The record tests load a small archive anew for each test and look layers up
 * by index or UUID. The composition tests need no archive: they build a tile stream, import it
 * into layer data and compare the composed bytes with literals or with a slow reference composer.
 * Console text is captured around the calls, because the exact messages, and silence on success,
 * are part of what is tested.
 */
#include "kra/document.h"
#include "kra/layer_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/load.h"
#include "support/maindoc.h"
#include "support/scoped_verbosity.h"
#include "support/text_lines.h"
#include "support/tile_stream_builder.h"
#include "support/zip_builder.h"

namespace {

using kra_test::capture_console;
using kra_test::TileStreamBuilder;
using Bytes = std::vector<uint8_t>;

// Byte i holds i modulo 256, so a value in a composed result tells which stored byte it came from.
Bytes sequence(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i);
    }
    return bytes;
}

// The fixed seed makes the same bytes on every run. Tiles that meet in one test get different
// seeds, so a mix-up between them shows.
Bytes noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Stored bytes of an LZF tile that decodes to `bytes` by literal runs alone.
Bytes literal_tile(const Bytes& bytes)
{
    // The first stored byte is the flag; the LZF data starts after it.
    Bytes stored{1};
    // One LZF literal run holds at most 32 bytes. 40 bytes would become runs of 32 and 8 with
    // control bytes 31 and 7; a 16-byte tile takes one run and 18 stored bytes in all.
    for (std::size_t i = 0; i < bytes.size(); i += 32) {
        const std::size_t run = std::min<std::size_t>(32, bytes.size() - i);
        // The control byte is the run length less one. Values below 32 mean a literal run, larger
        // ones a back reference.
        stored.push_back(static_cast<uint8_t>(run - 1));
        stored.insert(stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                      bytes.begin() + static_cast<std::ptrdiff_t>(i + run));
    }
    return stored;
}

// Import must print nothing to standard output even for headers that cannot be composed. The
// warning for those is expected later, at export.
std::unique_ptr<kra::LayerData> layer_data_of(const TileStreamBuilder& builder)
{
    auto data = std::make_unique<kra::LayerData>();
    const auto output = capture_console([&] { data->import_attributes(builder.build()); });
    EXPECT_EQ(output.out, "");
    return data;
}

// Takes a stream through import and composition in one go. The layer data is gone on return, so
// the result has to be a buffer of its own.
Bytes composed(const TileStreamBuilder& builder, kra::ColorSpace color_space)
{
    return layer_data_of(builder)->get_composed_data(color_space);
}

// A failed lookup gives this record, not a null pointer. Callers tell it from a real layer by its
// empty name or by the message.
void expect_empty_record(const kra::ExportedLayer& record)
{
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 0);
    EXPECT_EQ(record.opacity, 0);
    EXPECT_FALSE(record.visible);
    EXPECT_EQ(record.type, kra::PAINT_LAYER);
    EXPECT_EQ(record.color_space, kra::RGBA);
    EXPECT_EQ(record.top, 0);
    EXPECT_EQ(record.left, 0);
    EXPECT_EQ(record.bottom, 0);
    EXPECT_EQ(record.right, 0);
    EXPECT_EQ(record.pixel_size, 0);
    EXPECT_TRUE(record.data.empty());
    EXPECT_TRUE(record.child_uuids.empty());
}

// Top (paint, with one 2 x 2 tile at (-2, 0)), Folder (group: Child, a paint
// layer without tiles, and Sub, a group holding Grand, a paint layer whose
// entry is missing), and an empty group.
kra_test::TempFile lookup_archive()
{
    // The attributes differ on purpose from what is exported: Folder claims CMYK although groups
    // come out as RGBA, and Child and Grand leave out attributes to show the defaults. Of the
    // files without an entry, only layer5 belongs to a paint layer, so the load reports that one
    // and stays silent about the groups.
    const std::string layers =
        R"(<layer nodetype="paintlayer" name="Top" filename="layer1" uuid="u-top" x="-64" y="5" opacity="128" visible="0" colorspacename="RGBA"/>
           <layer nodetype="grouplayer" name="Folder" filename="layer2" uuid="u-folder" x="3" y="4" opacity="7" visible="1" colorspacename="CMYK">
             <layers>
               <layer nodetype="paintlayer" name="Child" filename="layer3" uuid="u-child" colorspacename="RGBAF32"/>
               <layer nodetype="grouplayer" name="Sub" filename="layer4" uuid="u-sub">
                 <layers><layer nodetype="paintlayer" name="Grand" filename="layer5" uuid="u-grand" colorspacename="CMYK" x="9"/></layers>
               </layer>
             </layers>
           </layer>
           <layer nodetype="grouplayer" name="Empty group" filename="layer6" uuid="u-empty"><layers/></layer>)";
    return kra_test::ZipBuilder()
        .add("maindoc.xml", kra_test::maindoc_with_layers(layers))
        .add("Doc/layers/layer1", TileStreamBuilder(2, 2, 4).add_stored_tile(-2, 0, literal_tile(sequence(16))).build())
        .add("Doc/layers/layer3", TileStreamBuilder(64, 64, 16).build())
        .write();
}

// The test framework makes a new object for each test, so no test sees another's document.
class Export : public testing::Test {
protected:
    void SetUp() override
    {
        // With verbosity 0 the load leaves the missing entry of Grand as its sole message.
        kra_test::ScopedVerbosity verbosity(0);
        const auto output = kra_test::load_captured(document_, archive_.path());
        // A fatal failure here skips the test body, which would otherwise run on a document that
        // did not load as planned. Load errors go to standard output and end in a line break,
        // unlike the lookup errors further down.
        ASSERT_EQ(output.out, "ERROR: Layer entry with path 'Doc/layers/layer5' could not be found in KRA archive.\n");
        ASSERT_EQ(output.err, "");
    }

    // Members are initialised before SetUp runs, so the archive is written by the time it is
    // loaded.
    kra_test::TempFile archive_ = lookup_archive();
    kra::Document document_;
};

TEST_F(Export, TopLevelLayersByIndex)
{
    // Indexes follow the order of the layers in the document's XML.
    const char* names[] = {"Top", "Folder", "Empty group"};
    for (int32_t index = 0; index < 3; ++index) {
        std::unique_ptr<kra::ExportedLayer> record;
        const auto output = capture_console([&] { record = document_.get_exported_layer_at(index); });
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, names[index]);
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
    }
    // Index 3 is one past the last layer. The message prints the layer count as its upper figure,
    // so 3 is refused although the text names it.
    for (const int32_t index : {3, -1, INT32_MIN, INT32_MAX}) {
        std::unique_ptr<kra::ExportedLayer> record;
        const auto output = capture_console([&] { record = document_.get_exported_layer_at(index); });
        // The whole of standard error is compared, so a line break added to the message would fail
        // here.
        EXPECT_EQ(output.err, "ERROR: Index " + std::to_string(index) +
                                  " is out of range, should be between 0 and 3");
        EXPECT_EQ(output.out, "");
        ASSERT_NE(record, nullptr);
        expect_empty_record(*record);
    }
}

TEST_F(Export, AnyLayerByUuid)
{
    // The names reach every level: u-grand lies two groups down, where no index can reach it.
    for (const char* uuid : {"u-top", "u-folder", "u-child", "u-sub", "u-grand", "u-empty"}) {
        std::unique_ptr<kra::ExportedLayer> record;
        const auto output = capture_console([&] { record = document_.get_exported_layer_with_uuid(uuid); });
        ASSERT_NE(record, nullptr);
        // The map gives the expected name, so the record is tied to the very layer stored under
        // that UUID.
        EXPECT_EQ(record->name, document_.layer_map.at(uuid)->name);
        EXPECT_EQ(output.err, "") << uuid;
    }
    // Lookup is exact: case and surrounding spaces count, and the empty string is an unknown UUID
    // like the rest.
    for (const char* uuid : {"nope", "U-TOP", " u-top", "u-top ", ""}) {
        std::unique_ptr<kra::ExportedLayer> record;
        const auto output = capture_console([&] { record = document_.get_exported_layer_with_uuid(uuid); });
        EXPECT_EQ(output.err, std::string("ERROR: There's no layer with UUID ") + uuid);
        ASSERT_NE(record, nullptr);
        expect_empty_record(*record);
    }
}

TEST_F(Export, FailedLookupsRunOnInOneLine)
{
    const auto output = capture_console([&] {
        document_.get_exported_layer_at(3);
        document_.get_exported_layer_with_uuid("x");
        document_.get_exported_layer_at(-1);
    });
    // The three literals join into one string without separators, which is the text that three
    // failed calls must leave.
    EXPECT_EQ(output.err,
              "ERROR: Index 3 is out of range, should be between 0 and 3"
              "ERROR: There's no layer with UUID x"
              "ERROR: Index -1 is out of range, should be between 0 and 3");
}

TEST_F(Export, PaintLayerRecord)
{
    const auto record = document_.get_exported_layer_at(0);
    EXPECT_EQ(record->name, "Top");
    EXPECT_EQ(record->x, -64);
    EXPECT_EQ(record->y, 5);
    EXPECT_EQ(record->opacity, 128);
    EXPECT_FALSE(record->visible);
    EXPECT_EQ(record->type, kra::PAINT_LAYER);
    EXPECT_EQ(record->color_space, kra::RGBA);
    // Bounds always take in the origin. The tile spans x from -2 to 0 and y from 0 to 2, so right
    // is 0 and bottom is 2.
    EXPECT_EQ(record->top, 0);
    EXPECT_EQ(record->left, -2);
    EXPECT_EQ(record->bottom, 2);
    EXPECT_EQ(record->right, 0);
    EXPECT_EQ(record->pixel_size, 4);
    // The tile holds 0 to 15 as four planes of four bytes. RGBA exchanges planes 0 and 2, so the
    // first pixel takes 8, 4, 0, 12: the first byte of planes 2, 1, 0 and 3.
    EXPECT_EQ(record->data, (Bytes{8, 4, 0, 12, 9, 5, 1, 13, 10, 6, 2, 14, 11, 7, 3, 15}));
    EXPECT_TRUE(record->child_uuids.empty());

    // No tiles: bounds 0 but the header's pixel size.
    const auto child = document_.get_exported_layer_with_uuid("u-child");
    EXPECT_EQ(child->color_space, kra::RGBAF32);
    EXPECT_EQ(child->pixel_size, 16);
    // The OR of the four bounds is 0 only when all of them are 0, negative values included.
    EXPECT_EQ(child->top | child->left | child->bottom | child->right, 0);
    EXPECT_TRUE(child->data.empty());

    // No layer data at all: attributes and colour space, nothing else.
    const auto grand = document_.get_exported_layer_with_uuid("u-grand");
    EXPECT_EQ(grand->name, "Grand");
    EXPECT_EQ(grand->x, 9);
    // The XML gives Grand no visible attribute, so a layer without one counts as visible.
    EXPECT_TRUE(grand->visible);
    // The colour space comes from the layer's attribute and the pixel size from its tile data, so
    // one is known here while the other stays 0.
    EXPECT_EQ(grand->color_space, kra::CMYK);
    EXPECT_EQ(grand->pixel_size, 0);
    EXPECT_EQ(grand->top | grand->left | grand->bottom | grand->right, 0);
    EXPECT_TRUE(grand->data.empty());
}

TEST_F(Export, GroupRecordListsDirectChildren)
{
    const auto folder = document_.get_exported_layer_at(1);
    EXPECT_EQ(folder->type, kra::GROUP_LAYER);
    EXPECT_EQ(folder->name, "Folder");
    EXPECT_EQ(folder->x, 3);
    EXPECT_EQ(folder->y, 4);
    EXPECT_EQ(folder->opacity, 7);
    EXPECT_TRUE(folder->visible);
    // The CMYK attribute of a group is not taken over; a group keeps RGBA.
    EXPECT_EQ(folder->color_space, kra::RGBA);
    EXPECT_EQ(folder->pixel_size, 0);
    EXPECT_EQ(folder->top | folder->left | folder->bottom | folder->right, 0);
    EXPECT_TRUE(folder->data.empty());
    // Grand is missing from this list because it is a child of Sub. A caller walks the tree by
    // looking up each UUID in turn.
    EXPECT_EQ(folder->child_uuids, (std::vector<std::string>{"u-child", "u-sub"}));
    EXPECT_EQ(document_.get_exported_layer_with_uuid("u-sub")->child_uuids,
              (std::vector<std::string>{"u-grand"}));
    EXPECT_TRUE(document_.get_exported_layer_at(2)->child_uuids.empty());
}

TEST_F(Export, AllTopLevelLayersLastFirst)
{
    std::vector<std::unique_ptr<kra::ExportedLayer>> records;
    const auto output = capture_console([&] { records = document_.get_all_exported_layers(); });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // The size is asserted first, since the checks below index the list.
    ASSERT_EQ(records.size(), 3u);
    // The order is the reverse of get_exported_layer_at, where index 0 is Top.
    EXPECT_EQ(records[0]->name, "Empty group");
    EXPECT_EQ(records[1]->name, "Folder");
    EXPECT_EQ(records[2]->name, "Top");
    // One tile of 2 x 2 pixels with 4 bytes each gives 16 bytes.
    EXPECT_EQ(records[2]->data.size(), 16u);
}

TEST_F(Export, RecordsOutliveReloadsAndTheDocument)
{
    // This document lives on the heap, apart from the fixture's own, so the test can destroy it
    // while the records live on.
    auto document = std::make_unique<kra::Document>();
    kra_test::ScopedVerbosity verbosity(0);
    kra_test::load_captured(*document, archive_.path());
    const auto paint = document->get_exported_layer_at(0);
    const auto group = document->get_exported_layer_at(1);
    // A copy taken before the reload, to show afterwards that the record's buffer was not touched.
    const Bytes pixels = paint->data;

    // The second archive gives the UUID u-top to a group, so a lookup that still found the old
    // layer would return the wrong name.
    const auto other = kra_test::ZipBuilder()
                           .add("maindoc.xml", kra_test::maindoc_with_layers(
                                                   R"(<layer nodetype="grouplayer" name="Other" uuid="u-top"/>)"))
                           .write();
    kra_test::load_captured(*document, other.path());
    EXPECT_EQ(document->get_exported_layer_with_uuid("u-top")->name, "Other");
    document.reset();

    EXPECT_EQ(paint->name, "Top");
    EXPECT_EQ(paint->data, pixels);
    EXPECT_EQ(group->child_uuids, (std::vector<std::string>{"u-child", "u-sub"}));
    // Every export composes anew and gives an equal record.
    EXPECT_EQ(document_.get_exported_layer_at(0)->data, document_.get_exported_layer_at(0)->data);
}

TEST(ExportNewDocument, HasNoLayers)
{
    // Const on purpose: the lookups must be callable on a document that cannot be changed.
    const kra::Document document;
    const auto output = capture_console([&] {
        expect_empty_record(*document.get_exported_layer_at(0));
        expect_empty_record(*document.get_exported_layer_with_uuid(""));
        EXPECT_TRUE(document.get_all_exported_layers().empty());
    });
    // With no layers both figures are 0, and the empty UUID leaves the second message ending in a
    // space.
    EXPECT_EQ(output.err,
              "ERROR: Index 0 is out of range, should be between 0 and 0"
              "ERROR: There's no layer with UUID ");
    EXPECT_EQ(output.out, "");
}

TEST(Composition, ChannelMapByColourSpace)
{
    struct Case {
        kra::ColorSpace color_space;
        int32_t pixel_size;
        Bytes first_pixel;
    };
    // A 2 x 2 tile has four bytes to a plane and stores 0, 1, 2 and so on, so plane j starts with
    // 4j and first_pixel divided by 4 gives the planes. RGBA16 reads planes 4, 5, 2, 3, 0, 1, 6,
    // 7: channels 0 and 2 change places as byte pairs. The RGBA case with 8 bytes shows that the
    // map follows the colour space and not the pixel size.
    const Case cases[] = {
        {kra::RGBA, 4, {8, 4, 0, 12}},
        {kra::RGBAF32, 4, {0, 4, 8, 12}},
        {kra::CMYK, 4, {0, 4, 8, 12}},
        {kra::OTHER, 4, {0, 4, 8, 12}},
        {kra::RGBA16, 8, {0x10, 0x14, 0x08, 0x0C, 0x00, 0x04, 0x18, 0x1C}},
        {kra::RGBAF16, 8, {0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C}},
        {kra::RGBA, 8, {0x08, 0x04, 0x00, 0x0C, 0x10, 0x14, 0x18, 0x1C}},
        {kra::CMYK, 5, {0, 4, 8, 12, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour space " + std::to_string(c.color_space) + ", pixel size " +
                     std::to_string(c.pixel_size));
        const auto size = static_cast<std::size_t>(c.pixel_size);
        // Four pixels of the given size fill the tile exactly.
        const Bytes result = composed(TileStreamBuilder(2, 2, c.pixel_size)
                                          .add_stored_tile(0, 0, literal_tile(sequence(4 * size))),
                                      c.color_space);
        // The loops below index the result, so a wrong size has to stop the test here.
        ASSERT_EQ(result.size(), 4 * size);
        for (std::size_t p = 0; p < 4; ++p) {
            for (std::size_t k = 0; k < size; ++k) {
                // Pixel p takes byte p of each plane the map names.
                EXPECT_EQ(result[p * size + k], c.first_pixel[k] + p) << "pixel " << p << " byte " << k;
            }
        }
    }
    EXPECT_EQ(composed(TileStreamBuilder(2, 2, 4).add_stored_tile(0, 0, literal_tile(sequence(16))), kra::CMYK),
              (Bytes{0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}));
}

// Composes by the book, one pixel at a time: what every case below expects.
struct Reference {
    // Declaration order matters: the constructor sizes pixels from width and height, so both must
    // be initialised before it.
    int32_t tile_size, pixel_size, top, left, width, height;
    Bytes pixels;

    // The bounds come as top, left, bottom, right, the order in which the callers write them.
    // Pixels that no tile reaches stay 0.
    Reference(int32_t tile, int32_t pixel, int32_t t, int32_t l, int32_t b, int32_t r)
        : tile_size(tile), pixel_size(pixel), top(t), left(l), width(r - l), height(b - t),
          pixels(static_cast<std::size_t>(width * height * pixel), 0)
    {
    }

    // `planes` as a decoded tile holds them; channel map of RGBA.
    void place(int32_t x, int32_t y, const Bytes& planes)
    {
        // Bytes in one plane, which is also the number of pixels in a tile.
        const int32_t n = tile_size * tile_size;
        for (int32_t p = 0; p < n; ++p) {
            for (int32_t k = 0; k < pixel_size; ++k) {
                // Output byte 0 comes from plane 2 and byte 2 from plane 0; the other bytes keep
                // their plane.
                const int32_t plane = k == 0 ? 2 : k == 2 ? 0 : k;
                // With left and top 0, a 2 x 2 tile at (3, 1) puts its last pixel, p = 3, in
                // column 4 and row 2. At width 5 that is pixel 14, whose bytes start at 56.
                const int32_t column = x - left + p % tile_size;
                const int32_t row = y - top + p / tile_size;
                // Plain assignment, so a later tile replaces what an earlier one put at the same
                // place.
                pixels[static_cast<std::size_t>((row * width + column) * pixel_size + k)] =
                    planes[static_cast<std::size_t>(plane * n + p)];
            }
        }
    }
};

TEST(Composition, TilesLandAtTheirOwnPositions)
{
    {
        SCOPED_TRACE("one 64 x 64 tile at (64, 128)");
        const Bytes planes = noise(64 * 64 * 4, 1);
        const auto data = layer_data_of(TileStreamBuilder(64, 64, 4).add_lzf_tile(64, 128, planes));
        // The tile does not touch the origin, yet the bounds start there: 128 wide and 192 high,
        // 98304 bytes at 4 bytes a pixel.
        EXPECT_EQ(data->get_top(), 0);
        EXPECT_EQ(data->get_left(), 0);
        EXPECT_EQ(data->get_bottom(), 192);
        EXPECT_EQ(data->get_right(), 128);
        Reference expected(64, 4, 0, 0, 192, 128);
        expected.place(64, 128, planes);
        const Bytes result = data->get_composed_data(kra::RGBA);
        EXPECT_EQ(result.size(), 98304u);
        EXPECT_EQ(result, expected.pixels);
    }
    {
        SCOPED_TRACE("2 x 2 tiles at (-2, -2) and (0, 0)");
        const Bytes a = noise(16, 2), b = noise(16, 3);
        // A 4 x 4 area with tiles on one diagonal. The other two quarters must stay zero, and
        // negative tile positions must be shifted by left and top.
        Reference expected(2, 4, -2, -2, 2, 2);
        expected.place(-2, -2, a);
        expected.place(0, 0, b);
        EXPECT_EQ(composed(TileStreamBuilder(2, 2, 4).add_lzf_tile(-2, -2, a).add_lzf_tile(0, 0, b), kra::RGBA),
                  expected.pixels);
    }
    {
        SCOPED_TRACE("2 x 2 tiles at (0, 0) and (3, 1), off the grid");
        const Bytes a = noise(16, 4), b = noise(16, 5);
        // The second tile ends at x = 5 and y = 3, neither a multiple of the tile size, so
        // positions cannot be derived from a grid of tiles.
        Reference expected(2, 4, 0, 0, 3, 5);
        expected.place(0, 0, a);
        expected.place(3, 1, b);
        EXPECT_EQ(composed(TileStreamBuilder(2, 2, 4).add_lzf_tile(0, 0, a).add_lzf_tile(3, 1, b), kra::RGBA),
                  expected.pixels);
    }
    {
        SCOPED_TRACE("overlapping tiles: the later one wins whole, zeros included");
        const Bytes a = noise(64 * 4, 6);
        Bytes b = noise(64 * 4, 7);
        // The tiles overlap in a 4 x 4 square, which is rows and columns 0 to 3 of b. Its last
        // pixel there is number 27, so the 40 zeros cover the square in plane 0, and a composer
        // that skipped zero bytes would let a show through.
        std::fill(b.begin(), b.begin() + 40, 0);
        Reference expected(8, 4, 0, 0, 12, 12);
        expected.place(0, 0, a);
        expected.place(4, 4, b);
        EXPECT_EQ(composed(TileStreamBuilder(8, 8, 4).add_lzf_tile(0, 0, a).add_lzf_tile(4, 4, b), kra::RGBA),
                  expected.pixels);
    }
}

TEST(Composition, TilesThatDecodeToNothingPutZeros)
{
    const Bytes full = noise(16, 8);
    // In the third case 0x20 copies three bytes from one byte back, where nothing has been written
    // yet. In the fourth 0x05 announces six literal bytes and two follow. The last run is 32 bytes
    // long for a tile of 16.
    const std::pair<const char*, Bytes> empty_tiles[] = {
        {"no stored bytes", {}},
        {"only the flag byte", {1}},
        {"reference before the output", {1, 0x20, 0x00}},
        {"literal run past the stored bytes", {1, 0x05, 1, 2}},
        {"literal run past the tile", literal_tile(sequence(32))},
    };
    for (const auto& [what, stored] : empty_tiles) {
        SCOPED_TRACE(what);
        // The broken tile comes last and lies on a full one, so its zeros must replace those
        // pixels while the neighbour at (2, 0) stays whole.
        const Bytes result = composed(TileStreamBuilder(2, 2, 4)
                                          .add_lzf_tile(0, 0, full)
                                          .add_lzf_tile(2, 0, full)
                                          .add_stored_tile(0, 0, stored),
                                      kra::RGBA);
        Reference expected(2, 4, 0, 0, 2, 4);
        expected.place(0, 0, Bytes(16, 0));
        expected.place(2, 0, full);
        EXPECT_EQ(result, expected.pixels);
    }
}

TEST(Composition, HalfDecodedTileKeepsZerosInTheLastPlanes)
{
    // Planes 0 and 1 only: with RGBA, bytes 0 and 3 of every pixel come from
    // planes 2 and 3 and stay 0.
    const Bytes result = composed(
        TileStreamBuilder(2, 2, 4).add_stored_tile(0, 0, literal_tile({10, 11, 12, 13, 20, 21, 22, 23})), kra::RGBA);
    // The first pixel is 0 from plane 2, 20 from plane 1, 10 from plane 0 and 0 from plane 3.
    EXPECT_EQ(result, (Bytes{0, 20, 10, 0, 0, 21, 11, 0, 0, 22, 12, 0, 0, 23, 13, 0}));
}

TEST(Composition, RawTilesHoldInterleavedPixels)
{
    const std::pair<kra::ColorSpace, int32_t> spaces[] = {
        {kra::RGBA, 4}, {kra::RGBA16, 8}, {kra::RGBAF32, 16}, {kra::CMYK, 5}};
    for (const auto& [color_space, pixel_size] : spaces) {
        SCOPED_TRACE("colour space " + std::to_string(color_space));
        // The bytes are made as whole pixels and split into planes for the LZF tile below, so both
        // tiles describe the same picture.
        const Bytes pixels = noise(64 * 64 * static_cast<std::size_t>(pixel_size), 9);
        const Bytes raw = composed(TileStreamBuilder(64, 64, pixel_size).add_raw_tile(0, 64, pixels), color_space);
        const Bytes lzf = composed(
            TileStreamBuilder(64, 64, pixel_size).add_lzf_tile(0, 64, kra_test::to_planes(pixels, pixel_size)),
            color_space);
        // The tile starts at y = 64, so the bounds hold 64 empty rows above it and the result is
        // twice the tile's size.
        EXPECT_EQ(raw.size(), pixels.size() * 2);
        // Compared as a bool so that a failure does not print buffers of up to 131072 bytes.
        EXPECT_TRUE(raw == lzf) << "a raw tile composes as the LZF tile of the same pixels";
    }
    // The channel map applies to raw pixels too; a short raw tile keeps
    // zeros for the rest.
    EXPECT_EQ(composed(TileStreamBuilder(2, 2, 4).add_raw_tile(0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), kra::RGBA),
              (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 0, 10, 9, 0, 0, 0, 0, 0}));
}

TEST(Composition, LayerWithoutTilesComposesToNothing)
{
    // Here a header was imported with no tiles; below nothing was imported at all. Both give an
    // empty buffer.
    EXPECT_TRUE(composed(TileStreamBuilder(64, 64, 4), kra::RGBA).empty());
    const kra::LayerData blank;
    EXPECT_TRUE(blank.get_composed_data(kra::RGBA).empty());
}

TEST(Composition, DecoderLimitIsOneBeforeTheLength)
{
    const kra::LayerData data;
    // A flag byte, a literal run of three (0x02), then a reference (0x20, 0x02) that copies three
    // bytes from three back.
    const Bytes stored{0x01, 0x02, 0x61, 0x62, 0x63, 0x20, 0x02};
    Bytes out(64, 0xEE);
    // The decoder stops at start + length - 1. Six bytes follow the flag, so the length passed is
    // 7, the stored size with the flag counted. Three literals and three copied bytes make 6.
    EXPECT_EQ(data._lzff_decompress(stored.data() + 1, 7, out.data(), 64), 6);
    // The byte after the output must still be the filler.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 7), (Bytes{0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0xEE}));

    // One literal 0x78, then a long reference: 0xE0 with the extra length byte 0x01 copies ten
    // bytes from one back, so the copy reads bytes that it has just written. That makes 11 bytes.
    const Bytes run{0x00, 0x78, 0xE0, 0x01, 0x00};
    Bytes eleven(11, 0);
    EXPECT_EQ(data._lzff_decompress(run.data(), 6, eleven.data(), 11), 11);
    EXPECT_EQ(eleven, Bytes(11, 0x78));
    Bytes ten(10, 0);
    // With room for ten, the reference does not fit and the result is 0. The literal before it has
    // already been written, so a failed call can leave bytes in the output.
    EXPECT_EQ(data._lzff_decompress(run.data(), 6, ten.data(), 10), 0);
    EXPECT_EQ(ten, (Bytes{0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // With the length 5 the offset byte lies at the limit.
    EXPECT_EQ(data._lzff_decompress(run.data(), 5, eleven.data(), 11), 0);

    // A length of 0 or 1 leaves no byte below the limit, so the result is 0, with a null input
    // too.
    EXPECT_EQ(data._lzff_decompress(nullptr, 0, out.data(), 64), 0);
    EXPECT_EQ(data._lzff_decompress(run.data(), 1, out.data(), 64), 0);
}

// Sizes that cannot be composed: the export keeps the attributes, gives
// no pixels, bounds and pixel size 0, and one warning.
TEST(Composition, LayerThatCannotBeComposedExportsWithoutPixels)
{
    struct Case {
        const char* what;
        kra::ColorSpace color_space;
        int32_t tile_width, tile_height, pixel_size;
        int32_t tile_x;
    };
    // RGBA exchanges bytes 0 and 2 and so needs at least 3 bytes a pixel; RGBA16 exchanges bytes 0
    // and 1 with 4 and 5 and needs 6. In the last case the tile at x = 2^30 makes the area over
    // 2^30 pixels wide and 64 high, far past what a 32-bit size can hold.
    const Case cases[] = {
        {"tile width 0", kra::RGBA, 0, 2, 4, 0},
        {"tile height -1", kra::RGBA, 2, -1, 4, 0},
        {"pixel size 0", kra::CMYK, 2, 2, 0, 0},
        {"pixel size -4", kra::RGBAF32, 2, 2, -4, 0},
        {"RGBA pixel of 2 bytes", kra::RGBA, 2, 2, 2, 0},
        {"RGBA16 pixel of 5 bytes", kra::RGBA16, 2, 2, 5, 0},
        {"tile of 2^32 bytes", kra::RGBA, 65536, 65536, 1, 0},
        {"composed size past 2^31 - 1", kra::RGBA, 64, 64, 4, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer is filled by hand, since export needs no document around it.
        kra::Layer layer;
        layer.name = "Odd";
        layer.x = 5;
        layer.color_space = c.color_space;
        layer.layer_data = layer_data_of(TileStreamBuilder(c.tile_width, c.tile_height, c.pixel_size)
                                             .add_stored_tile(c.tile_x, 0, literal_tile(sequence(16))));
        std::unique_ptr<kra::ExportedLayer> record;
        const auto output = capture_console([&] { record = layer.get_exported_layer(); });
        const auto lines = kra_test::lines_of(output.out);
        // Exactly one line is asserted before lines[0] is read.
        ASSERT_EQ(lines.size(), 1u) << output.out;
        EXPECT_TRUE(kra_test::starts_with(lines[0], "WARNING: ")) << lines[0];
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(record->name, "Odd");
        EXPECT_EQ(record->x, 5);
        EXPECT_EQ(record->color_space, c.color_space);
        EXPECT_TRUE(record->data.empty());
        EXPECT_EQ(record->pixel_size, 0);
        EXPECT_EQ(record->top | record->left | record->bottom | record->right, 0);
        // Asking the layer data directly must refuse these sizes as well, not only the export
        // around it.
        EXPECT_TRUE(layer.layer_data->get_composed_data(c.color_space).empty());
    }
}

TEST(Composition, SmallPixelsAreFineWhereNothingIsExchanged)
{
    // CMYK keeps the stored order, so a pixel of one byte has nothing to exchange and the minimum
    // size for RGBA does not apply.
    const Bytes result = composed(TileStreamBuilder(2, 2, 1).add_stored_tile(0, 0, literal_tile({1, 2, 3, 4})), kra::CMYK);
    EXPECT_EQ(result, (Bytes{1, 2, 3, 4}));
}

}  // namespace
