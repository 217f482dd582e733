// Every document in the fixtures folder was written by the painting
// application itself, with its own account of every layer beside it
// (NAME.json, NAME.<layer file>.bin). The reader must agree with it.

#include "kra/document.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/fixture_files.h"
#include "support/json.h"
#include "support/load.h"
#include "support/scoped_verbosity.h"

namespace {

using kra_test::Json;

// Paint and group layers are the node types the reader keeps. The null test comes first so that
// the type is read as a string only where there is one.
bool is_read_layer(const Json& element)
{
    const Json& node_type = element["nodetype"];
    return !node_type.is_null() &&
           (node_type.as_string() == "paintlayer" || node_type.as_string() == "grouplayer");
}

// The parameter is a fixture's name without its extension. Every test starts from a freshly loaded
// document and the account that belongs to it.
class Fixture : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const std::string dir = kra_test::fixtures_dir();
        const auto text = kra_test::read_file(dir + "/" + GetParam() + ".json");
        // The account is parsed before the load because it names the document file.
        truth_ = Json::parse(std::string(text.begin(), text.end()));
        kra_test::ScopedVerbosity verbosity(0);
        const auto output = kra_test::load_captured(document_, dir + "/" + truth_["file"].as_string());
        // Files from the application must load without a word at verbosity 0.
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
    }

    // The tests keep pointers into this tree, so it must not change after SetUp.
    Json truth_;
    kra::Document document_;
};

// All zeros stands for an empty area. The 64-bit fields keep sums such as x + w from overflowing.
struct Rect {
    int64_t x = 0, y = 0, w = 0, h = 0;
};

// A null value, as for a layer without tiles, becomes the empty rectangle; otherwise the array
// holds x, y, width and height in that order.
Rect rect_of(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    return {value[0].as_int(), value[1].as_int(), value[2].as_int(), value[3].as_int()};
}

void expect_same_tree(const std::vector<std::unique_ptr<kra::Layer>>& layers, const Json& elements,
                      const std::string& path)
{
    // The reader drops other node types, so they are filtered out of the account first. What is
    // left must match in number and order.
    std::vector<const Json*> expected;
    for (const Json& element : elements.items) {
        if (is_read_layer(element)) {
            expected.push_back(&element);
        }
    }
    // This guards expected[i] below. A failed assertion leaves only the current call, so after a
    // mismatch inside a group the caller still goes on to its next layer.
    ASSERT_EQ(layers.size(), expected.size()) << "layers of " << path;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const kra::Layer& layer = *layers[i];
        const Json& truth = *expected[i];
        const std::string where = path + "/" + truth["name"].as_string();
        // Traces nest with the recursion, so a failure names each group on the way down.
        SCOPED_TRACE(where);
        EXPECT_EQ(layer.name, truth["name"].as_string());
        EXPECT_EQ(layer.filename, truth["filename"].as_string());
        EXPECT_EQ(layer.uuid, truth["uuid"].as_string());
        EXPECT_EQ(layer.x, truth["x"].as_int());
        EXPECT_EQ(layer.y, truth["y"].as_int());
        EXPECT_EQ(layer.opacity, truth["opacity"].as_int());
        EXPECT_EQ(layer.visible, truth["visible"].as_bool());

        if (truth["nodetype"].as_string() == "grouplayer") {
            EXPECT_EQ(layer.type, kra::GROUP_LAYER);
            // Groups have this colour space whatever the application recorded for them.
            EXPECT_EQ(layer.color_space, kra::RGBA);
            EXPECT_EQ(layer.layer_data, nullptr);
            expect_same_tree(layer.children, truth["children"], where);
            // The checks below need layer data, which a group does not have.
            continue;
        }
        EXPECT_EQ(layer.type, kra::PAINT_LAYER);
        EXPECT_TRUE(layer.children.empty());
        EXPECT_EQ(layer.color_space, kra::get_color_space(truth["colorspacename"].as_string()));
        // Fatal, because the pointer is dereferenced next.
        ASSERT_NE(layer.layer_data, nullptr);
        const kra::LayerData& data = *layer.layer_data;
        const Json& header = truth["tile_header"];
        EXPECT_EQ(data.version, header["VERSION"].as_int());
        EXPECT_EQ(data.tile_width, header["TILEWIDTH"].as_int());
        EXPECT_EQ(data.tile_height, header["TILEHEIGHT"].as_int());
        EXPECT_EQ(data.pixel_size, header["PIXELSIZE"].as_int());
        const Json& tiles = truth["tiles"];
        // The tile count is checked against both the header's own figure and the account's list;
        // the loop below relies on the second.
        ASSERT_EQ(data.tiles.size(), static_cast<std::size_t>(header["DATA"].as_int()));
        ASSERT_EQ(data.tiles.size(), tiles.size());
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            // Each tile in the account is an array: 0 and 1 are the position, 3 the stored size
            // and 4 the first stored byte.
            const kra::Tile& tile = *data.tiles[t];
            EXPECT_EQ(tile.x, tiles[t][0].as_int()) << "tile " << t;
            EXPECT_EQ(tile.y, tiles[t][1].as_int()) << "tile " << t;
            EXPECT_EQ(tile.data_size, tiles[t][3].as_int()) << "tile " << t;
            // The size and the empty check come before the first byte is read.
            ASSERT_EQ(tile.data.size(), static_cast<std::size_t>(tile.data_size)) << "tile " << t;
            ASSERT_FALSE(tile.data.empty());
            EXPECT_EQ(tile.data[0], tiles[t][4].as_int()) << "flag byte of tile " << t;
        }
        const Rect extent = rect_of(truth["tile_extent_local"]);
        // The reader's bounds always include the origin. An extent from x = 64 with width 64 gives
        // left 0 and right 128; one from -128 with width 64 gives left -128 and right 0. Without
        // tiles all four are 0.
        EXPECT_EQ(data.get_left(), std::min<int64_t>(0, extent.x));
        EXPECT_EQ(data.get_top(), std::min<int64_t>(0, extent.y));
        EXPECT_EQ(data.get_right(), std::max<int64_t>(0, extent.x + extent.w));
        EXPECT_EQ(data.get_bottom(), std::max<int64_t>(0, extent.y + extent.h));
    }
}

TEST_P(Fixture, DocumentAndLayerTreeMatch)
{
    const Json& image = truth_["image"];
    EXPECT_EQ(document_.name, image["name"].as_string());
    EXPECT_EQ(document_.width, image["width"].as_int());
    EXPECT_EQ(document_.height, image["height"].as_int());
    EXPECT_EQ(document_.color_space, kra::get_color_space(image["colorspacename"].as_string()));
    expect_same_tree(document_.layers, truth_["layers"], "");
}

// Lists parents before their children. A node that the reader skips is not entered, so layers
// below it are left out too.
void collect_read_layers(const Json& elements, std::vector<const Json*>& into)
{
    for (const Json& element : elements.items) {
        if (is_read_layer(element)) {
            into.push_back(&element);
            if (element.has("children")) {
                collect_read_layers(element["children"], into);
            }
        }
    }
}

TEST_P(Fixture, EveryLayerIsFoundByItsUuid)
{
    std::vector<const Json*> all;
    collect_read_layers(truth_["layers"], all);
    // Equal sizes show that the map holds no extra layer, and that no two layers fell together
    // under one UUID.
    EXPECT_EQ(document_.layer_map.size(), all.size());
    for (const Json* truth : all) {
        const std::string& uuid = (*truth)["uuid"].as_string();
        // Fatal, since at() throws for an unknown key.
        ASSERT_EQ(document_.layer_map.count(uuid), 1u) << uuid;
        EXPECT_EQ(document_.layer_map.at(uuid)->name, (*truth)["name"].as_string());
    }
}

// Our byte k of a pixel is the application's byte order[k]: 8-bit RGBA is
// stored B, G, R, A and exported R, G, B, A; 16-bit RGBA likewise by whole
// channels; float and CMYK keep the stored order.
std::vector<std::size_t> export_order(kra::ColorSpace color_space, std::size_t pixel_size)
{
    // Starts with every byte in its own place; the two branches then exchange red and blue.
    std::vector<std::size_t> order(pixel_size);
    for (std::size_t k = 0; k < pixel_size; ++k) {
        order[k] = k;
    }
    if (color_space == kra::RGBA) {
        // Needs at least 3 bytes a pixel. The order becomes 2, 1, 0, 3: the exported red byte is
        // stored byte 2.
        std::swap(order[0], order[2]);
    } else if (color_space == kra::RGBA16) {
        // Both bytes of a channel move together, so the byte order inside it is kept.
        std::swap(order[0], order[4]);
        std::swap(order[1], order[5]);
    }
    return order;
}

std::vector<unsigned char> hex_bytes(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    // Reads two digits a byte, so "00ff80" gives 0, 255, 128. Writing the test as i + 1 < size
    // copes with an empty string and drops an odd last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// One exported paint layer, read back pixel by pixel in the application's
// channel order and coordinates.
class ExportedPixels {
public:
    // The record is held by reference and must outlive this object. order_ is computed from
    // pixel_size_, so pixel_size_ has to stay declared before it.
    ExportedPixels(const kra::ExportedLayer& record, const Json& truth)
        : record_(record),
          pixel_size_(static_cast<std::size_t>(truth["pixel_size"].as_int())),
          order_(export_order(record.color_space, pixel_size_)),
          default_pixel_(hex_bytes(truth["defaultpixel_hex"].as_string())),
          layer_x_(truth["x"].as_int()),
          layer_y_(truth["y"].as_int()),
          tile_width_(truth["tile_header"]["TILEWIDTH"].as_int()),
          tile_height_(truth["tile_header"]["TILEHEIGHT"].as_int())
    {
        for (const Json& tile : truth["tiles"].items) {
            tiles_.push_back({tile[0].as_int(), tile[1].as_int()});
        }
    }

    bool covered(int64_t x, int64_t y) const
    {
        for (const auto& [tx, ty] : tiles_) {
            // The far edges do not belong to the tile: one at 64 with width 64 covers 64 to 127.
            if (x >= tx && x < tx + tile_width_ && y >= ty && y < ty + tile_height_) {
                return true;
            }
        }
        return false;
    }

    // The pixel at layer coordinates (x, y) as the application stores it:
    // where no tile lies, the layer's default pixel. Checks that the buffer
    // holds zeros there.
    std::vector<unsigned char> pixel(int64_t x, int64_t y) const
    {
        // Right and bottom are exclusive, like a tile's far edges. Outside the bounds the offset
        // stays 0, so no index is formed from a negative distance.
        const bool inside = x >= record_.left && x < record_.right && y >= record_.top && y < record_.bottom;
        // Rows follow one another from the top. With left and top -2 and right 2, the pixel at
        // (-1, 1) is number 3 * 4 + 1 = 13, at byte 52 for 4 bytes a pixel.
        const std::size_t offset =
            inside ? static_cast<std::size_t>((y - record_.top) * (record_.right - record_.left) + (x - record_.left)) *
                         pixel_size_
                   : 0;
        if (!covered(x, y)) {
            if (inside) {
                for (std::size_t k = 0; k < pixel_size_; ++k) {
                    if (record_.data[offset + k] != 0) {
                        ADD_FAILURE() << "non-zero byte where no tile lies, at (" << x << ", " << y << ")";
                        // One failure for a pixel is enough.
                        break;
                    }
                }
            }
            // The default pixel is already in stored order, so it is not rearranged.
            return default_pixel_;
        }
        EXPECT_TRUE(inside) << "a tile's pixel outside the bounds, at (" << x << ", " << y << ")";
        std::vector<unsigned char> stored(pixel_size_);
        for (std::size_t k = 0; k < pixel_size_; ++k) {
            // Undoes the export's exchange: exported byte k goes back to place order_[k], so for
            // RGBA byte 0 lands in stored byte 2.
            stored[order_[k]] = record_.data[offset + k];
        }
        return stored;
    }

    // Takes a rectangle in image coordinates and returns its pixels row by row. An empty rectangle
    // gives no bytes.
    std::vector<unsigned char> image_rect(const Rect& rect) const
    {
        std::vector<unsigned char> bytes;
        for (int64_t y = rect.y; y < rect.y + rect.h; ++y) {
            for (int64_t x = rect.x; x < rect.x + rect.w; ++x) {
                // Subtracting the layer's position turns image into layer coordinates: with the
                // layer at x = 10, image column 12 is layer column 2.
                const auto p = pixel(x - layer_x_, y - layer_y_);
                bytes.insert(bytes.end(), p.begin(), p.end());
            }
        }
        return bytes;
    }

private:
    const kra::ExportedLayer& record_;
    std::size_t pixel_size_;
    std::vector<std::size_t> order_;
    std::vector<unsigned char> default_pixel_;
    int64_t layer_x_, layer_y_, tile_width_, tile_height_;
    std::vector<std::pair<int64_t, int64_t>> tiles_;
};

std::string crc32_hex(const std::vector<unsigned char>& bytes)
{
    // Eight digits and the closing zero. The format pads with zeros on the left, so the text
    // always has eight digits to compare.
    char text[9];
    std::snprintf(text, sizeof text, "%08lx",
                  crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    return text;
}

TEST_P(Fixture, PaintLayerPixelsMatch)
{
    std::vector<const Json*> all;
    collect_read_layers(truth_["layers"], all);
    for (const Json* layer : all) {
        const Json& truth = *layer;
        if (truth["nodetype"].as_string() != "paintlayer") {
            continue;
        }
        SCOPED_TRACE(truth["name"].as_string());
        std::unique_ptr<kra::ExportedLayer> record;
        // Export of a complete layer must be silent; a warning would mean that it was refused.
        const auto output = kra_test::capture_console(
            [&] { record = document_.get_exported_layer_with_uuid(truth["uuid"].as_string()); });
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");

        EXPECT_EQ(record->type, kra::PAINT_LAYER);
        EXPECT_EQ(record->color_space, kra::get_color_space(truth["colorspacename"].as_string()));
        EXPECT_EQ(record->pixel_size, truth["pixel_size"].as_int());
        EXPECT_EQ(record->x, truth["x"].as_int());
        EXPECT_EQ(record->y, truth["y"].as_int());
        const Rect extent = rect_of(truth["tile_extent_local"]);
        // The bounds and the buffer size are fatal checks, because ExportedPixels computes its
        // offsets from them and reads the buffer without further tests.
        ASSERT_EQ(record->left, std::min<int64_t>(0, extent.x));
        ASSERT_EQ(record->top, std::min<int64_t>(0, extent.y));
        ASSERT_EQ(record->right, std::max<int64_t>(0, extent.x + extent.w));
        ASSERT_EQ(record->bottom, std::max<int64_t>(0, extent.y + extent.h));
        ASSERT_EQ(record->data.size(), static_cast<std::size_t>(record->right - record->left) *
                                           static_cast<std::size_t>(record->bottom - record->top) *
                                           static_cast<std::size_t>(record->pixel_size));

        const ExportedPixels pixels(*record, truth);
        const auto expected = kra_test::read_file(kra_test::fixtures_dir() + "/" + truth["pixels"].as_string());
        ASSERT_EQ(expected.size(), truth["pixels_bytes"].as_int());
        // The bounds may reach past the tiles, where the default pixel is expected. Comparing as a
        // bool keeps whole images out of the failure text.
        EXPECT_TRUE(pixels.image_rect(rect_of(truth["bounds"])) == expected)
            << "pixels over the bounds differ from the application's";

        // A second look over everything the tiles cover, including parts that the bounds leave
        // out. The account keeps just the length and checksum of these pixels.
        if (!truth["tile_extent_local"].is_null()) {
            const Rect local = rect_of(truth["tile_extent_local"]);
            // The extent is in layer coordinates, so the position is added here and image_rect
            // takes it off again.
            const Rect image{local.x + truth["x"].as_int(), local.y + truth["y"].as_int(), local.w, local.h};
            const auto whole = pixels.image_rect(image);
            EXPECT_EQ(whole.size(), truth["extent_pixels_bytes"].as_int());
            EXPECT_EQ(crc32_hex(whole), truth["extent_pixels_crc32"].as_string())
                << "pixels over the tiles' extent differ from the application's";
        }
    }
}

// Test names may hold only letters, digits and underscores, so "other-nodes" becomes
// "other_nodes".
std::string test_name(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Krita, Fixture, testing::ValuesIn(kra_test::fixture_names()), test_name);

// The tests above run over whatever fixtures are found, so a lost one would go unnoticed without
// this list. Further fixtures are allowed.
TEST(Fixtures, CoverEveryKindOfDocument)
{
    const std::vector<std::string> names = kra_test::fixture_names();
    const std::set<std::string> present(names.begin(), names.end());
    for (const char* kind : {"basic", "archive", "cmyk", "float32", "groups", "other-nodes", "raw-tiles", "rgba16"}) {
        EXPECT_EQ(present.count(kind), 1u) << kind;
    }
}

}  // namespace
