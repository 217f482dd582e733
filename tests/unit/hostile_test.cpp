// Documents made to exhaust a game: each is stopped by one of the library's
// limits with one "ERROR: " or "WARNING: " line, leaves the document as a
// failed or partial load does, and costs memory in proportion to what it
// really holds rather than to what it claims. Peak memory comes from the
// kernel's counters (not under the sanitizers, whose own bookkeeping
// dwarfs it).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kra/archive_entry.h"
#include "kra/document.h"
#include "kra/layer.h"
#include "kra/layer_data.h"
#include "support/capture.h"
#include "support/load.h"
#include "support/maindoc.h"
#include "support/text_lines.h"
#include "support/tile_stream_builder.h"
#include "support/zip_builder.h"

#if defined(__SANITIZE_ADDRESS__)
#define KRA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KRA_TEST_SANITIZED 1
#endif
#endif
#ifndef KRA_TEST_SANITIZED
#define KRA_TEST_SANITIZED 0
#endif

namespace {

using kra_test::capture_console;
using kra_test::ConsoleOutput;
using kra_test::load_captured;
using kra_test::maindoc_with_layers;
using kra_test::paint_layer_xml;
using kra_test::TempFile;
using kra_test::TileStreamBuilder;
using kra_test::ZipBuilder;
using kra_test::ZipMethod;

constexpr long MIB = 1024;  // in the KiB of the kernel's counters

// A "Name:   value kB" line of /proc/self/status, in KiB, or -1.
long status_kib(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (kra_test::starts_with(line, name + ":")) {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return -1;
}

// How far `action` raises the peak resident memory above what the process
// holds when it begins, in KiB; -1 where the kernel cannot reset the peak.
long peak_growth_kib(const std::function<void()>& action)
{
    std::FILE* clear_refs = std::fopen("/proc/self/clear_refs", "w");
    if (!clear_refs) {
        return -1;
    }
    const bool written = std::fputs("5", clear_refs) >= 0;  // 5: reset the peak to now
    if (std::fclose(clear_refs) != 0 || !written) {
        return -1;
    }
    const long before = status_kib("VmRSS");
    action();
    const long peak = status_kib("VmHWM");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

// Loads `file` into a new document and exports every top-level layer, as a
// game would, and says how much memory that took at its peak.
void expect_peak_below(const TempFile& file, long limit_kib)
{
    if (KRA_TEST_SANITIZED) {
        return;
    }
    const long growth = peak_growth_kib([&] {
        kra::Document document;
        capture_console([&] {
            document.load(kra_test::widen_utf8(file.path()));
            for (std::size_t i = 0; i < document.layers.size(); ++i) {
                document.get_exported_layer_at(static_cast<int32_t>(i));
            }
        });
    });
    EXPECT_LT(growth, limit_kib) << "peak resident memory grew by " << growth / MIB << " MiB";
}

std::vector<std::string> lines_beginning(const std::string& text, const std::string& head)
{
    std::vector<std::string> found;
    for (const std::string& line : kra_test::lines_of(text)) {
        if (kra_test::starts_with(line, head)) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<unsigned char> small_stream()
{
    return TileStreamBuilder(2, 2, 4).add_raw_tile(0, 0, std::vector<uint8_t>(16, 7)).build();
}

// A raw deflate stream of `mebibytes` MiB of zero bytes, made without
// compressing them all: after a full flush deflate starts afresh, so every
// MiB compresses to the same bytes.
std::vector<unsigned char> deflated_zeros(std::size_t mebibytes)
{
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const std::vector<unsigned char> zeros(std::size_t{1} << 20, 0);
    std::vector<unsigned char> chunk(zeros.size());
    auto compress = [&](int flush) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = flush == Z_FINISH ? 0 : static_cast<uInt>(zeros.size());
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        deflate(&stream, flush);
        return std::vector<unsigned char>(chunk.begin(), chunk.end() - stream.avail_out);
    };
    const std::vector<unsigned char> one = compress(Z_FULL_FLUSH);
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < mebibytes; ++i) {
        out.insert(out.end(), one.begin(), one.end());
    }
    const std::vector<unsigned char> end = compress(Z_FINISH);
    out.insert(out.end(), end.begin(), end.end());
    deflateEnd(&stream);
    return out;
}

TempFile good_document()
{
    return ZipBuilder()
        .add("maindoc.xml", maindoc_with_layers(paint_layer_xml("Fine", "fine", "{fine}")))
        .add("Doc/layers/fine", small_stream())
        .write();
}

void expect_good_document(const kra::Document& document)
{
    EXPECT_EQ(document.name, "Doc");
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers[0]->name, "Fine");
    EXPECT_TRUE(document.layers[0]->layer_data);
    EXPECT_EQ(document.layer_map.size(), 1u);
}

// A layer entry of 1 MiB that inflates past the entry limit: refused with
// the layer's error line, without its bytes ever being kept; the layer
// stays without pixels and the others load.
TEST(Hostile, ZipBombEntryIsRefusedWithoutBeingKept)
{
    const std::size_t mebibytes = (kra::MAX_ENTRY_BYTES >> 20) + 1;
    const auto file = ZipBuilder()
                          .add("maindoc.xml", maindoc_with_layers(paint_layer_xml("Bomb", "bomb", "{bomb}") +
                                                                  paint_layer_xml("Fine", "fine", "{fine}")))
                          .add_raw("Doc/layers/bomb", deflated_zeros(mebibytes), ZipMethod::DEFLATE,
                                   uint64_t{mebibytes} << 20, 0)
                          .add("Doc/layers/fine", small_stream())
                          .write();
    kra::Document document;
    const ConsoleOutput output = load_captured(document, file.path());
    EXPECT_EQ(lines_beginning(output.out, "ERROR: "),
              std::vector<std::string>{
                  "ERROR: Layer entry with path 'Doc/layers/bomb' could not be found in KRA archive."});
    EXPECT_EQ(lines_beginning(output.out, "WARNING: ").size(), 0u);
    ASSERT_EQ(document.layers.size(), 2u);
    EXPECT_FALSE(document.layers[0]->layer_data);
    EXPECT_TRUE(document.layers[1]->layer_data);
    expect_peak_below(file, 64 * MIB);
}

// maindoc.xml past its limit (here a real document padded with blanks):
// the load fails as for a missing maindoc.xml and the document keeps what
// it had.
TEST(Hostile, OversizedMaindocLeavesTheDocumentAsItWas)
{
    const std::string xml = maindoc_with_layers(paint_layer_xml("Other", "fine", "{other}"));
    const auto file = ZipBuilder()
                          .add("maindoc.xml", xml + std::string(std::size_t{17} << 20, ' '))
                          .add("Doc/layers/fine", small_stream())
                          .write();
    kra::Document document;
    load_captured(document, good_document().path());
    const ConsoleOutput output = load_captured(document, file.path());
    const auto errors = lines_beginning(output.err, "ERROR: ");
    ASSERT_EQ(errors.size(), 1u) << output.err;
    EXPECT_NE(errors[0].find("'maindoc.xml' is larger than"), std::string::npos) << errors[0];
    EXPECT_EQ(output.out.find("WARNING: "), std::string::npos);
    expect_good_document(document);
}

// An element of a hundred thousand attributes would take the XML reader
// most of a minute: the load refuses it before parsing and the document
// keeps what it had. Equals signs in comments and attribute values do not
// count as attributes.
TEST(Hostile, ElementOfManyAttributesIsRefusedBeforeParsing)
{
    std::string attributes;
    for (int i = 0; i < 100000; ++i) {
        attributes += " a" + std::to_string(i) + "=\"\"";
    }
    const auto crowded = ZipBuilder()
                             .add("maindoc.xml", kra_test::maindoc_xml("name=\"Doc\"" + attributes, ""))
                             .write();
    kra::Document document;
    load_captured(document, good_document().path());
    const ConsoleOutput output = load_captured(document, crowded.path());
    const auto errors = lines_beginning(output.err, "ERROR: ");
    ASSERT_EQ(errors.size(), 1u) << output.err;
    EXPECT_NE(errors[0].find("more than 256 attributes"), std::string::npos) << errors[0];
    expect_good_document(document);

    const std::string equals(1000, '=');
    const std::string xml = maindoc_with_layers(paint_layer_xml("Fine", "fine", "{fine}",
                                                                "note=\"" + equals + "\"")) +
                            "<!-- " + equals + " -->";
    const auto busy = ZipBuilder().add("maindoc.xml", xml).add("Doc/layers/fine", small_stream()).write();
    const ConsoleOutput busy_output = load_captured(document, busy.path());
    EXPECT_EQ(busy_output.err, "");
    expect_good_document(document);
}

// Every paint layer names the same entry, which declares almost 1 GiB:
// reading it is charged at what it may cost, so two layers take the load's
// layer bytes, and the rest stay without pixels, with one warning for all.
TEST(Hostile, LayerBytesOfOneLoadAreBounded)
{
    std::string layers;
    for (int i = 0; i < 6; ++i) {
        layers += paint_layer_xml("Copy " + std::to_string(i), "shared", "{" + std::to_string(i) + "}");
    }
    const std::vector<unsigned char> stream = small_stream();
    const auto file = ZipBuilder()
                          .add("maindoc.xml", maindoc_with_layers(layers))
                          .add_raw("Doc/layers/shared", stream, ZipMethod::STORED,
                                   (uint64_t{1} << 30) - (uint64_t{1} << 20),
                                   kra_test::crc32_of(stream))
                          .write();
    kra::Document document;
    const ConsoleOutput output = load_captured(document, file.path());
    const auto warnings = lines_beginning(output.out, "WARNING: ");
    ASSERT_EQ(warnings.size(), 1u) << output.out;
    EXPECT_NE(warnings[0].find("'Doc/layers/shared'"), std::string::npos) << warnings[0];
    EXPECT_EQ(lines_beginning(output.out, "ERROR: ").size(), 0u);
    ASSERT_EQ(document.layers.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<bool>(document.layers[i]->layer_data), i < 2) << i;
    }
}

// A header that claims more tiles than the stream holds, or more than a
// stream may bring: the tiles before the end or the limit are kept, with
// one warning.
TEST(Hostile, TileCountsAreBoundedByTheStream)
{
    struct Case {
        const char* declared;
        std::size_t tiles_written;
        std::size_t tiles_kept;
    };
    const Case cases[] = {
        {"4000000000", 2, 2},
        {"2147483647", 2, 2},
        {"4294967295", 3, 3},
        {"1048577", 1048577, 1048576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        TileStreamBuilder builder(64, 64, 4);
        for (std::size_t i = 0; i < c.tiles_written; ++i) {
            builder.add_stored_tile(0, 0, {});
        }
        const std::vector<unsigned char> stream = builder.declare_tile_count(c.declared).build();
        kra::LayerData data;
        const ConsoleOutput output = capture_console([&] { data.import_attributes(stream); });
        EXPECT_EQ(lines_beginning(output.out, "WARNING: ").size(), 1u) << output.out;
        EXPECT_EQ(data.tiles.size(), c.tiles_kept);
    }
}

// A million tiles at one place decode to 16 GiB of pixels for a layer of
// 16 KiB: the export refuses them with one warning instead of decoding
// them one over the other.
TEST(Hostile, OverlappingTilesAreNotDecodedBeyondTheLayer)
{
    TileStreamBuilder builder(64, 64, 4);
    for (int i = 0; i < 1 << 20; ++i) {
        builder.add_stored_tile(0, 0, {});
    }
    kra::Layer layer;
    layer.layer_data = std::make_unique<kra::LayerData>();
    capture_console([&] { layer.layer_data->import_attributes(builder.build()); });
    std::unique_ptr<kra::ExportedLayer> record;
    const ConsoleOutput output = capture_console([&] { record = layer.get_exported_layer(); });
    EXPECT_EQ(lines_beginning(output.out, "WARNING: ").size(), 1u) << output.out;
    EXPECT_TRUE(record->data.empty());
}

// Tiles near the ends of the 32-bit range, or merely far apart: the bounds
// stay within 32 bits, and the export refuses a composed layer past its
// limit with one warning before allocating anything.
TEST(Hostile, FarApartTilesClaimNoMemory)
{
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"at -2^31", INT32_MIN, INT32_MIN, 0, 0},
        {"near 2^31", INT32_MAX - 63, INT32_MAX - 63, 0, 0},
        {"at both ends", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {"20000 pixels apart", 0, 0, 20000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stream = TileStreamBuilder(64, 64, 4)
                                .add_lzf_tile(c.x1, c.y1, std::vector<uint8_t>(64 * 64 * 4, 9))
                                .add_lzf_tile(c.x2, c.y2, std::vector<uint8_t>(64 * 64 * 4, 9))
                                .build();
        const auto file = ZipBuilder()
                              .add("maindoc.xml", maindoc_with_layers(paint_layer_xml("Far", "far", "{far}")))
                              .add("Doc/layers/far", stream)
                              .write();
        kra::Document document;
        load_captured(document, file.path());
        ASSERT_EQ(document.layers.size(), 1u);
        const kra::LayerData& data = *document.layers[0]->layer_data;
        EXPECT_GE(data.get_width(), 64);
        EXPECT_GE(data.get_height(), 64);

        std::unique_ptr<kra::ExportedLayer> record;
        const ConsoleOutput output = capture_console([&] { record = document.get_exported_layer_at(0); });
        EXPECT_EQ(lines_beginning(output.out, "WARNING: ").size(), 1u) << output.out;
        EXPECT_TRUE(record->data.empty());
        EXPECT_EQ(record->top | record->left | record->bottom | record->right, 0);
        expect_peak_below(file, 16 * MIB);
    }
}

std::string nested_groups(int depth, const std::string& innermost)
{
    std::string xml = innermost;
    for (int level = depth; level > 0; --level) {
        xml = kra_test::group_layer_xml("Level " + std::to_string(level), "{g" + std::to_string(level) + "}",
                                        xml);
    }
    return xml;
}

// Groups nested past the XML reader's depth limit: the document does not
// parse, the load fails with one error line and the document keeps what it
// had. Just inside the limit every level is read.
TEST(Hostile, NestingPastTheXmlDepthLimit)
{
    const auto too_deep = ZipBuilder()
                              .add("maindoc.xml", maindoc_with_layers(nested_groups(120, "")))
                              .write();
    kra::Document document;
    load_captured(document, good_document().path());
    const ConsoleOutput output = load_captured(document, too_deep.path());
    EXPECT_EQ(lines_beginning(output.err, "ERROR: ").size(), 1u) << output.err;
    expect_good_document(document);

    // The reader takes elements nested up to 99 deep: DOC, IMAGE and the
    // top-level layers element take three levels, every group two (its
    // element and its layers) and the paint layer inside one.
    const int deepest = 47;
    const std::string core = paint_layer_xml("Core", "fine", "{core}");
    const auto deep = ZipBuilder()
                          .add("maindoc.xml", maindoc_with_layers(nested_groups(deepest, core)))
                          .add("Doc/layers/fine", small_stream())
                          .write();
    const ConsoleOutput deep_output = load_captured(document, deep.path());
    EXPECT_EQ(deep_output.err, "");
    EXPECT_EQ(document.layer_map.size(), static_cast<std::size_t>(deepest) + 1);
    ASSERT_EQ(document.layer_map.count("{core}"), 1u);
    EXPECT_TRUE(document.layer_map.at("{core}")->layer_data);
}

// More layers than a document may hold, in an archive of as many entries:
// the first ones load, the rest are left out with one warning, and finding
// each layer's entry does not read the whole central directory again.
TEST(Hostile, ThousandsOfLayers)
{
    constexpr int layer_count = 10001;
    std::string layers;
    ZipBuilder builder;
    for (int i = 0; i < layer_count; ++i) {
        const std::string filename = "layer" + std::to_string(i);
        layers += paint_layer_xml(filename, filename, "{" + std::to_string(i) + "}");
        builder.add("Doc/layers/" + filename, small_stream(), ZipMethod::STORED);
    }
    const auto file = builder.add("maindoc.xml", maindoc_with_layers(layers)).write();
    kra::Document document;
    const ConsoleOutput output = load_captured(document, file.path());
    EXPECT_EQ(lines_beginning(output.out, "WARNING: ").size(), 1u);
    EXPECT_EQ(output.out.find("ERROR: "), std::string::npos);
    ASSERT_EQ(document.layers.size(), 10000u);
    EXPECT_TRUE(document.layers.back()->layer_data);
    EXPECT_EQ(document.layers.back()->name, "layer9999");
    expect_peak_below(file, 64 * MIB);
}

}  // namespace
