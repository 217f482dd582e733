/*
 * Checks the steps that turn decoded byte planes into interleaved pixels and that reorder bytes
 * within pixels already interleaved, each in a fast and a plain form. Small inputs with counting
 * bytes fix the meaning of the map against handwritten results. Random inputs then hold the fast
 * forms to the plain ones over many pixel sizes, counts and maps. All four functions share one
 * signature, so apply() can run any of them on a fresh output buffer.
 */
#include "planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Map = std::vector<uint32_t>;

// Each byte equals its own index, so an output byte tells which input position it came from.
// Values wrap to 0 after 255.
Bytes counting(std::size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

Map identity(std::size_t pixel_size) {
    Map map(pixel_size);
    std::iota(map.begin(), map.end(), 0u);
    return map;
}

using Step = void (*)(const uint8_t*, uint8_t*, std::size_t, std::size_t, const uint32_t*);

// The pixel count comes from the input size, so `in` should hold whole pixels, and `map` needs
// `pixel_size` entries.
Bytes apply(Step step, const Bytes& in, std::size_t pixel_size, const Map& map) {
    Bytes out(in.size(), 0xEE);
    step(in.data(), out.data(), in.size() / pixel_size, pixel_size, map.data());
    return out;
}

// A 2 x 2 tile whose decoded planes hold 00, 01, 02, ...
TEST(Planes, InterleavesSmallTiles) {
    struct Case {
        const char* what;
        std::size_t pixel_size;
        Map map;
        Bytes expected;  // a prefix of the interleaved pixels
    };
    const Case cases[] = {
        {"RGBA", 4, {2, 1, 0, 3},
         {0x08, 0x04, 0x00, 0x0C, 0x09, 0x05, 0x01, 0x0D, 0x0A, 0x06, 0x02, 0x0E, 0x0B, 0x07,
          0x03, 0x0F}},
        {"identity", 4, identity(4),
         {0x00, 0x04, 0x08, 0x0C, 0x01, 0x05, 0x09, 0x0D, 0x02, 0x06, 0x0A, 0x0E, 0x03, 0x07,
          0x0B, 0x0F}},
        {"RGBA16", 8, {4, 5, 2, 3, 0, 1, 6, 7}, {0x10, 0x14, 0x08, 0x0C, 0x00, 0x04, 0x18, 0x1C}},
        {"RGBAF16", 8, identity(8), {0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C}},
    };
    for (const auto& c : cases) {
        const Bytes planes = counting(4 * c.pixel_size);
        for (Step step : {kra::planes::interleave, kra::planes::interleave_plain}) {
            SCOPED_TRACE(c.what);
            const Bytes out = apply(step, planes, c.pixel_size, c.map);
            // The 8-byte cases list only the first of their four pixels, so the output is cut to
            // the length of `expected`.
            EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(
                                                         c.expected.size())),
                      c.expected);
        }
    }
}

// Here map[b] picks a byte within the same pixel: the second 4-byte pixel starts with 4 + 2 = 06.
// The second check reads the same eight bytes as a single pixel.
TEST(Planes, RemapsInterleavedPixels) {
    const Bytes pixels = counting(8);
    for (Step step : {kra::planes::remap, kra::planes::remap_plain}) {
        EXPECT_EQ(apply(step, pixels, 4, {2, 1, 0, 3}),
                  (Bytes{0x02, 0x01, 0x00, 0x03, 0x06, 0x05, 0x04, 0x07}));
        EXPECT_EQ(apply(step, pixels, 8, {4, 5, 2, 3, 0, 1, 6, 7}),
                  (Bytes{0x04, 0x05, 0x02, 0x03, 0x00, 0x01, 0x06, 0x07}));
    }
}

// The fast forms must give the plain forms' bytes for every pixel size and
// any map, permutations or not, and any pixel count (vector bodies and
// their tails).
TEST(Planes, FastMatchesPlain) {
    std::mt19937 rng(4242);
    std::vector<std::size_t> pixel_sizes(20);
    std::iota(pixel_sizes.begin(), pixel_sizes.end(), std::size_t{1});
    pixel_sizes.push_back(32);
    pixel_sizes.push_back(64);
    for (std::size_t pixel_size : pixel_sizes) {
        for (std::size_t pixel_count : {1u, 3u, 15u, 16u, 17u, 33u, 64u * 64u + 5u}) {
            Bytes in(pixel_count * pixel_size);
            for (auto& b : in) {
                b = static_cast<uint8_t>(rng());
            }
            std::vector<Map> maps = {identity(pixel_size)};
            Map shuffled = identity(pixel_size);
            std::shuffle(shuffled.begin(), shuffled.end(), rng);
            maps.push_back(shuffled);
            // Entries are drawn independently, so one source byte can appear several times and
            // another not at all.
            Map repeating(pixel_size);
            for (auto& entry : repeating) {
                entry = static_cast<uint32_t>(rng() % pixel_size);
            }
            maps.push_back(repeating);
            if (pixel_size >= 3) {
                Map rgba = identity(pixel_size);
                std::swap(rgba[0], rgba[2]);
                maps.push_back(rgba);
            }
            // Swapping bytes 0 and 1 with 4 and 5 needs at least six bytes per pixel, just as the
            // swap above needs three.
            if (pixel_size >= 6) {
                Map rgba16 = identity(pixel_size);
                std::swap(rgba16[0], rgba16[4]);
                std::swap(rgba16[1], rgba16[5]);
                maps.push_back(rgba16);
            }
            for (const Map& map : maps) {
                SCOPED_TRACE("pixel size " + std::to_string(pixel_size) + ", " +
                             std::to_string(pixel_count) + " pixels, map starting " +
                             std::to_string(map[0]));
                // The same random bytes serve as planes here and as interleaved pixels below,
                // since both steps take the same amount of input.
                ASSERT_EQ(apply(kra::planes::interleave, in, pixel_size, map),
                          apply(kra::planes::interleave_plain, in, pixel_size, map));
                ASSERT_EQ(apply(kra::planes::remap, in, pixel_size, map),
                          apply(kra::planes::remap_plain, in, pixel_size, map));
            }
        }
    }
}

}  // namespace
