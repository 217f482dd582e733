/*
 * Feeds hand-made tile streams to kra::LayerData and checks the header values, tiles and bounds
 * that come out, along with the text printed on the way. Streams come either from
 * TileStreamBuilder, when the layout is regular, or from literal text, when a header or tile line
 * has to be malformed. import() runs the parser under console capture, because damage is reported
 * as printed warnings beside a partly filled result. The bounds are then compared through
 * expect_bounds(). Two tests skip import() and call the line reader and the header dump directly.
 */
#include "kra/layer_data.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/capture.h"
#include "support/text_lines.h"
#include "support/tile_stream_builder.h"

namespace {

using kra_test::capture_console;
using kra_test::TileStreamBuilder;

// Turns literal text into stream bytes one for one, so a \r, \n or \x01 in a test string reaches
// the parser as that single byte.
std::vector<unsigned char> bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Keeps the parsed layer together with what was printed while parsing, so a test can check that
// both agree.
struct Imported {
    kra::LayerData data;
    kra_test::ConsoleOutput output;
};

Imported import(const std::vector<unsigned char>& stream)
{
    Imported imported;
    // The lambda fills imported.data by reference while the capture is active; only the console
    // text comes back as the return value.
    imported.output = capture_console([&] { imported.data.import_attributes(stream); });
    return imported;
}

// The order is top, left, bottom, right, so vertical comes first, while tile positions in this
// file are written x, y. Bottom and right are exclusive: one 64 by 64 tile at the origin gives {0,
// 0, 64, 64}.
struct Bounds {
    int32_t top, left, bottom, right;
};

void expect_bounds(const kra::LayerData& data, Bounds expected)
{
    EXPECT_EQ(data.get_top(), expected.top);
    EXPECT_EQ(data.get_left(), expected.left);
    EXPECT_EQ(data.get_bottom(), expected.bottom);
    EXPECT_EQ(data.get_right(), expected.right);
    // No + 1 here, since right and bottom lie one past the last pixel.
    EXPECT_EQ(data.get_width(), expected.right - expected.left);
    EXPECT_EQ(data.get_height(), expected.bottom - expected.top);
}

TEST(TileStream, ReadsHeaderAndTilesAsStored)
{
    // A parser that looked for the next line feed instead of counting data_size bytes would cut
    // this tile short and read its rest as a tile line.
    const std::vector<uint8_t> first{1, 0x0A, 0x0D, 0x0A, 7};  // line feeds inside tile bytes
    const std::vector<uint8_t> second{0, 9, 9};
    const auto imported = import(
        TileStreamBuilder(64, 32, 4).add_stored_tile(64, -32, first).add_stored_tile(0, 0, second).build());

    EXPECT_EQ(imported.output.out, "");
    EXPECT_EQ(imported.output.err, "");
    const kra::LayerData& data = imported.data;
    EXPECT_EQ(data.version, 2);
    EXPECT_EQ(data.tile_width, 64);
    EXPECT_EQ(data.tile_height, 32);
    EXPECT_EQ(data.pixel_size, 4);
    // ASSERT stops the test here on a wrong count, so the indexing below never goes past the end
    // of the vector.
    ASSERT_EQ(data.tiles.size(), 2u);
    EXPECT_EQ(data.tiles[0]->x, 64);
    EXPECT_EQ(data.tiles[0]->y, -32);
    EXPECT_EQ(data.tiles[0]->data_size, 5);
    EXPECT_EQ(data.tiles[0]->data, first);
    EXPECT_EQ(data.tiles[1]->x, 0);
    EXPECT_EQ(data.tiles[1]->data, second);
    // The first tile spans x 64 to 128 and y -32 to 0, the second x 0 to 64 and y 0 to 32;
    // together that is top -32, left 0, bottom 32, right 128.
    expect_bounds(data, {-32, 0, 32, 128});
}

TEST(TileStream, BoundsEncloseEveryTileAndTheOrigin)
{
    struct Case {
        const char* what;
        int32_t tile_size;
        std::vector<std::pair<int32_t, int32_t>> positions;
        Bounds expected;
    };
    // The origin counts even when no tile touches it: a lone 64-pixel tile at (64, 128) ends at x
    // 128 and y 192, yet top and left stay 0. Off the grid, a 2-pixel tile at (3, 1) ends at x 5
    // and y 3, so the edges come from real positions and are not rounded to multiples of the tile
    // size.
    const Case cases[] = {
        {"no tiles", 64, {}, {0, 0, 0, 0}},
        {"two in a row", 64, {{0, 0}, {64, 0}}, {0, 0, 64, 128}},
        {"far from the origin", 64, {{64, 128}}, {0, 0, 192, 128}},
        {"before the origin", 64, {{-64, -64}}, {-64, -64, 0, 0}},
        {"off the grid", 2, {{0, 0}, {3, 1}}, {0, 0, 3, 5}},
        {"negative and positive", 2, {{-2, -2}, {0, 0}}, {-2, -2, 2, 2}},
        {"same position twice", 64, {{0, 0}, {0, 0}}, {0, 0, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileStreamBuilder builder(c.tile_size, c.tile_size, 4);
        for (const auto& [x, y] : c.positions) {
            builder.add_stored_tile(x, y, {1, 0});
        }
        const auto imported = import(builder.build());
        EXPECT_EQ(imported.data.tiles.size(), c.positions.size());
        expect_bounds(imported.data, c.expected);
    }
}

TEST(TileStream, HeaderLinesTolerateWhatTheConversionSkips)
{
    struct Case {
        const char* header;
        int32_t version;
    };
    // Blanks before the key, extra whitespace before the number, a sign, and anything after the
    // last digit are accepted: "12abc" reads as 12. Tile lines are stricter, as
    // DamagedStreamKeepsTilesReadSoFar shows.
    const Case cases[] = {
        {"VERSION 2\r\n", 2},       {"VERSION    2\n", 2},   {"  VERSION 2\n", 2},
        {"VERSION 2 trailing\n", 2}, {"VERSION \t\v\f2\n", 2}, {"VERSION +5\n", 5},
        {"VERSION -7\n", -7},        {"VERSION 12abc\n", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // c.header brings its own line ending. The complete remainder proves that the odd first
        // line did not shift the lines after it.
        const std::string header = std::string(c.header) +
                                   "TILEWIDTH 64\nTILEHEIGHT 64\nPIXELSIZE 4\nDATA 1\n"
                                   "0,0,LZF,1\n\x01";
        const auto imported = import(bytes(header));
        EXPECT_EQ(imported.output.out, "");
        EXPECT_EQ(imported.data.version, c.version);
        EXPECT_EQ(imported.data.tile_width, 64);
        EXPECT_EQ(imported.data.tiles.size(), 1u);
    }
}

TEST(TileStream, MissingKeyWarnsAndTheNextKeyReadsTheNextLine)
{
    const auto imported =
        import(bytes("VERSION2\nTILEWIDTH 32\nTILEHEIGHT 16\nPIXELSIZE 8\nDATA 0\n"));
    // The key includes its trailing space, which is why "VERSION2" does not match. The bad line is
    // still used up, so TILEWIDTH is found on the second line, and the field is left at -1.
    EXPECT_EQ(imported.output.out, "WARNING: Missing header element in tile with name 'VERSION '\n");
    EXPECT_EQ(imported.output.err, "");
    EXPECT_EQ(imported.data.version, -1);
    EXPECT_EQ(imported.data.tile_width, 32);
    EXPECT_EQ(imported.data.tile_height, 16);
    EXPECT_EQ(imported.data.pixel_size, 8);

    // Positional: a line holding a later key does not satisfy an earlier one.
    const auto shifted = import(bytes("VERSION 2\nTILEHEIGHT 16\nPIXELSIZE 8\nDATA 0\n"));
    EXPECT_EQ(kra_test::lines_of(shifted.output.out).at(0),
              "WARNING: Missing header element in tile with name 'TILEWIDTH '");
    EXPECT_EQ(shifted.data.tile_width, -1);
    EXPECT_EQ(shifted.data.tile_height, -1);
}

TEST(TileStream, TileLinesAndTheirBytes)
{
    // Empty word, a tile without bytes, a repeated position, and bytes after
    // the last tile.
    const auto imported = import(TileStreamBuilder(64, 64, 4)
                                     .declare_tile_count("3")
                                     .append("0,0,,2\n\x01\x02")
                                     .append("64,0,LZF,0\n")
                                     .append("0,0,word_2,1\n\x05")
                                     .append("-64,-64,LZF,1\n\x07 and more")
                                     .build());
    // The count of 3 ends the reading, so the fourth tile line is ignored without a warning.
    EXPECT_EQ(imported.output.out, "");
    ASSERT_EQ(imported.data.tiles.size(), 3u);
    EXPECT_EQ(imported.data.tiles[0]->data, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(imported.data.tiles[1]->x, 64);
    EXPECT_EQ(imported.data.tiles[1]->data_size, 0);
    EXPECT_TRUE(imported.data.tiles[1]->data.empty());
    EXPECT_EQ(imported.data.tiles[2]->x, 0);
    EXPECT_EQ(imported.data.tiles[2]->data, (std::vector<uint8_t>{5}));
    // Right is 128 only because the tile without bytes at x 64 still counts. Had the undeclared
    // tile at (-64, -64) been read, top and left would be -64.
    expect_bounds(imported.data, {0, 0, 64, 128});
}

TEST(TileStream, HeaderLineKeepsCarriageReturnAndMovesPastLineFeed)
{
    const kra::LayerData data;
    const auto stream = bytes("ab\r\n\ncd\n");
    uint32_t position = 0;
    EXPECT_EQ(data._get_header_line(stream, position), "ab\r");
    // The position is passed by reference and ends one past the line feed: "ab\r\n" takes indexes
    // 0 to 3, so the next line starts at 4. The lone line feed there gives an empty line and moves
    // on by one, and the last call stops at 8, the stream's size.
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(data._get_header_line(stream, position), "");
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(data._get_header_line(stream, position), "cd");
    EXPECT_EQ(position, 8u);
}

TEST(TileStream, HeaderDump)
{
    kra::LayerData data;
    data.version = 2;
    data.tile_width = 64;
    data.tile_height = 32;
    // -1 is what a missing key leaves behind; the dump prints it like any other number.
    data.pixel_size = -1;
    const auto output = capture_console([&] { data.print_layer_data_attributes(); });
    EXPECT_EQ(output.out,
              "----- Tile properties (Main Header) are extracted and have following values:\n"
              "   >> version = 2\n"
              "   >> tile_width = 64\n"
              "   >> tile_height = 32\n"
              "   >> pixel_size = -1\n");
    EXPECT_EQ(output.err, "");
}

// A damaged stream keeps the tiles read before the damage and says so in
// one warning; nothing is read outside the stream.
TEST(TileStream, DamagedStreamKeepsTilesReadSoFar)
{
    const std::string header = "VERSION 2\nTILEWIDTH 64\nTILEHEIGHT 64\nPIXELSIZE 4\n";
    const std::string good_tile = "64,0,LZF,2\n\x01\x02";
    struct Case {
        const char* what;
        std::string stream;
        std::size_t tiles_kept;
    };
    // Reading stops at the first bad tile line, so even a declared count of 4294967295 gives one
    // warning and not one per absent tile. A leading blank or plus sign, harmless in the header,
    // is damage in a tile line. A tile whose byte count exceeds what is left is dropped whole, not
    // kept with partial data. The count 2147483647 fits a signed 32-bit integer, but adding the
    // current offset to it would not.
    const Case cases[] = {
        {"negative tile count", header + "DATA -1\n" + good_tile, 0},
        {"missing tile count", header + "TILES 1\n" + good_tile, 0},
        {"more tiles declared than stored", header + "DATA 3\n" + good_tile, 1},
        {"largest unsigned tile count", header + "DATA 4294967295\n" + good_tile, 1},
        {"blank in a tile line", header + "DATA 2\n" + good_tile + " 0,0,LZF,1\n\x01", 1},
        {"carriage return in a tile line", header + "DATA 2\n" + good_tile + "0,0,LZF,1\r\n\x01", 1},
        {"plus sign in a tile line", header + "DATA 1\n+0,0,LZF,1\n\x01", 0},
        {"three fields", header + "DATA 1\n0,0,1\n\x01", 0},
        {"negative byte count", header + "DATA 1\n0,0,LZF,-1\n\x01", 0},
        {"byte count past the end", header + "DATA 2\n" + good_tile + "0,0,LZF,100\n\x01\x02", 1},
        {"byte count of 2^31 - 1", header + "DATA 2\n" + good_tile + "0,0,LZF,2147483647\n\x01", 1},
        {"tile line without line feed", header + "DATA 2\n" + good_tile + "0,0,LZF,1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto imported = import(bytes(c.stream));
        const auto lines = kra_test::lines_of(imported.output.out);
        ASSERT_EQ(lines.size(), 1u) << imported.output.out;
        EXPECT_TRUE(kra_test::starts_with(lines[0], "WARNING: ")) << lines[0];
        EXPECT_EQ(imported.output.err, "");
        ASSERT_EQ(imported.data.tiles.size(), c.tiles_kept);
        // Whatever is kept is good_tile, at (64, 0) with 64-pixel sides, so the rejected tile must
        // leave no trace in the bounds.
        if (c.tiles_kept == 1) {
            EXPECT_EQ(imported.data.tiles[0]->data, (std::vector<uint8_t>{1, 2}));
            expect_bounds(imported.data, {0, 0, 64, 128});
        }
    }
}

TEST(TileStream, TruncatedHeaderGivesNoTilesAndOnlyWarnings)
{
    // The cuts fall before the first line, after an unterminated line, inside a key, and after a
    // full header that promises a tile. The number of warnings differs with the cut, so only their
    // presence and prefix are checked.
    for (const std::string stream : {"", "VERSION 2", "VERSION 2\nTILEWIDTH 64\nTILEHE",
                                     "VERSION 2\nTILEWIDTH 64\nTILEHEIGHT 64\nPIXELSIZE 4\nDATA 1"}) {
        SCOPED_TRACE("stream '" + stream + "'");
        const auto imported = import(bytes(stream));
        EXPECT_TRUE(imported.data.tiles.empty());
        const auto lines = kra_test::lines_of(imported.output.out);
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            EXPECT_TRUE(kra_test::starts_with(line, "WARNING: ")) << line;
        }
        EXPECT_EQ(imported.output.err, "");
        // Without tiles the bounds collapse to the origin, even where tile sizes are missing from
        // the header.
        expect_bounds(imported.data, {0, 0, 0, 0});
    }
}

}  // namespace
