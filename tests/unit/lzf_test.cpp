/*
 * Runs both LZF decoders over handwritten streams, streams compressed by liblzf and deliberately
 * broken ones, and compares the returned count and the bytes left in the buffer. run() is the
 * common path: it prepares a filled buffer with slack behind it, calls one decoder and returns the
 * count with the whole buffer. The handwritten cases pin down exact results, liblzf serves as the
 * reference for intact streams, and on broken streams the plain decoder is the yardstick for the
 * fast one. Fixed seeds make the generated data repeat from run to run.
 */
#include "lzf.h"

#include <gtest/gtest.h>
#include <liblzf/lzf.h>  // by its directory: the name lzf.h is also ours

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that the decoders never produce from these streams, so that a stray
// write shows up as a changed byte.
constexpr uint8_t UNTOUCHED = 0xA5;

using Decoder = int32_t (*)(const uint8_t*, std::size_t, uint8_t*, std::size_t);

// The name goes into the failure trace, since the same case runs once for each decoder.
struct NamedDecoder {
    const char* name;
    Decoder decode;
};

const NamedDecoder DECODERS[] = {
    {"decode", kra::lzf::decode},
    {"decode_fast", kra::lzf::decode_fast},
};

// Runs one decoder over `stream` into a buffer of `capacity` bytes plus the
// slack that decode_fast() may use, all pre-filled with `fill`.
struct Decoded {
    // The number of bytes decoded, or 0 when the stream is refused. Empty input gives 0 as well,
    // so the count alone does not tell the two apart.
    int32_t result;
    Bytes out;  // capacity + OUTPUT_SLACK bytes
};

// With the default empty `fill` the buffer holds UNTOUCHED throughout. A shorter fill covers only
// the front, and a longer one is cut to the buffer's size.
Decoded run(Decoder decoder, const Bytes& stream, std::size_t capacity,
            const Bytes& fill = Bytes()) {
    Decoded decoded{0, Bytes(capacity + kra::lzf::OUTPUT_SLACK, UNTOUCHED)};
    std::copy(fill.begin(), fill.begin() + static_cast<std::ptrdiff_t>(
                                               std::min(fill.size(), decoded.out.size())),
              decoded.out.begin());
    // A copy of exactly the stream's bytes, so that a read past its end is
    // a heap overflow under AddressSanitizer.
    auto input = std::make_unique<uint8_t[]>(stream.size() + 1);
    std::copy(stream.begin(), stream.end(), input.get());
    // The decoder is told `capacity`, not the real buffer size, so writes into the slack stay
    // within the allocation but lie outside the promised output.
    decoded.result = decoder(input.get(), stream.size(), decoded.out.data(), capacity);
    return decoded;
}

Bytes cat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// `count` must not exceed the size of `bytes`. Buffers from run() meet this for any count up to
// their capacity, and the call then cuts off the slack.
Bytes head(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

struct ByteCase {
    const char* what;
    Bytes stream;
    std::size_t capacity;
    int32_t result;
    Bytes written;  // out[0, written.size()); the rest of out[0, capacity) stays untouched
};

// A control byte below 0x20 starts a literal run of its value plus one. Otherwise the top three
// bits plus 2 give the length, and the low five bits with the next byte give the distance minus
// one. So 02 61 62 63 writes three bytes, and 20 02 copies 1 + 2 = 3 bytes from distance 3, for a
// result of 6. Top bits of 7 add a length byte: E0 01 00 copies 7 + 1 + 2 = 10 bytes from distance
// 1.
TEST(Lzf, ByteLevelCases) {
    // A refused stream returns 0 but keeps what earlier instructions wrote, while the failing one
    // writes nothing below capacity. With 00 78 E0 01 00 and capacity 10, the literal 78 stays and
    // the 10-byte copy, which would end at 11, is not begun. The limits are covered too: 1F gives
    // 32 literals, E0 FF gives 7 + 255 + 2 = 264 copied bytes, and 3F FF reaches back 8192.
    const ByteCase cases[] = {
        {"literal then overlapping short reference", {0x02, 0x61, 0x62, 0x63, 0x20, 0x02}, 6, 6,
         {0x61, 0x62, 0x63, 0x61, 0x62, 0x63}},
        {"output larger than the stream's", {0x02, 0x61, 0x62, 0x63, 0x20, 0x02}, 9, 6,
         {0x61, 0x62, 0x63, 0x61, 0x62, 0x63}},
        {"long reference at distance 1 ending exactly at capacity", {0x00, 0x78, 0xE0, 0x01, 0x00},
         11, 11, Bytes(11, 0x78)},
        {"long reference at distance 1, room to spare", {0x00, 0x78, 0xE0, 0x01, 0x00}, 40, 11,
         Bytes(11, 0x78)},
        {"long reference one byte past capacity", {0x00, 0x78, 0xE0, 0x01, 0x00}, 10, 0, {0x78}},
        {"reference to the very first output byte", {0x01, 0x61, 0x62, 0x20, 0x01}, 5, 5,
         {0x61, 0x62, 0x61, 0x62, 0x61}},
        {"reference one byte before the output", {0x00, 0x41, 0x20, 0x01}, 8, 0, {0x41}},
        {"reference with no output yet", {0x20, 0x00}, 8, 0, {}},
        {"largest distance before the output", {0x00, 0x41, 0x3F, 0xFF}, 8, 0, {0x41}},
        {"literal run past capacity", {0x02, 0x61, 0x62, 0x63}, 2, 0, {}},
        {"literal run past capacity after a good one", {0x00, 0x61, 0x01, 0x62, 0x63}, 2, 0,
         {0x61}},
        {"literal run past the input", {0x00, 0x61, 0x02, 0x62, 0x63}, 8, 0, {0x61}},
        {"long reference without its length byte", {0x00, 0x61, 0xE0}, 8, 0, {0x61}},
        {"long reference without its offset byte", {0x00, 0x61, 0xE0, 0x01}, 20, 0, {0x61}},
        {"short reference without its offset byte", {0x00, 0x61, 0x20}, 8, 0, {0x61}},
        {"capacity 0", {0x00, 0x61}, 0, 0, {}},
        {"empty input", {}, 8, 0, {}},
        {"longest literal run", cat({0x1F}, Bytes(32, 0x33)), 32, 32, Bytes(32, 0x33)},
        {"longest reference", {0x00, 0x07, 0xE0, 0xFF, 0x00}, 265, 265, Bytes(265, 0x07)},
    };
    for (const auto& c : cases) {
        for (const auto& decoder : DECODERS) {
            SCOPED_TRACE(std::string(c.what) + " / " + decoder.name);
            const Decoded d = run(decoder.decode, c.stream, c.capacity);
            EXPECT_EQ(d.result, c.result);
            Bytes expected = c.written;
            // Padding with UNTOUCHED up to capacity makes the comparison cover the bytes behind
            // the output too. The slack is left out, since decode_fast() may write there.
            expected.resize(c.capacity, UNTOUCHED);
            EXPECT_EQ(head(d.out, c.capacity), expected);
        }
    }
}

// --- Streams made by liblzf ---------------------------------------------

Bytes random_bytes(std::mt19937& rng, std::size_t size) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(rng());
    }
    return bytes;
}

// A painted-looking tile stored as byte planes: smooth gradients with a
// little noise, and an opaque alpha plane.
Bytes image_like_planes(std::mt19937& rng, int width, int height, int pixel_size) {
    // Channels form the outer loop, so each plane is complete before the next begins, and
    // `pixel_size` planes of width * height bytes follow one another.
    Bytes planes;
    for (int c = 0; c < pixel_size; ++c) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int value = 255;
                if (c % 4 != 3) {
                    // For c = 0, x = 3, y = 3 this is (3 + 9) / 3 = 4 plus noise of 0 to 2. Higher
                    // channels can pass 255: c = 14 at x = y = 63 gives 336, which the cast below
                    // wraps to 80, so steep planes contain jumps.
                    value = (x * (c + 1) + y * (3 - c % 4)) / 3 + static_cast<int>(rng() % 3);
                }
                planes.push_back(static_cast<uint8_t>(value));
            }
        }
    }
    return planes;
}

// `period` must not be 0, because it is the divisor of the index below.
Bytes periodic(std::mt19937& rng, std::size_t size, std::size_t period) {
    const Bytes pattern = random_bytes(rng, period);
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = pattern[i % period];
    }
    return bytes;
}

Bytes compress(const Bytes& data) {
    // Data that does not compress grows by one control byte per 32 literals. For 65536 random
    // bytes that is 2048 more, well within the 4160 spare bytes given here. lzf_compress() returns
    // 0 when the output does not fit.
    Bytes stream(data.size() + data.size() / 16 + 64);
    const unsigned size = lzf_compress(data.data(), static_cast<unsigned>(data.size()),
                                       stream.data(), static_cast<unsigned>(stream.size()));
    // An EXPECT because ASSERT macros need a function returning void. After a failure the caller
    // gets an empty stream.
    EXPECT_GT(size, 0u);
    stream.resize(size);
    return stream;
}

struct Sample {
    std::string what;
    Bytes data;
};

// All samples draw from one generator in turn, so adding or moving a random one changes the data
// of those after it. Both tests that call this get the same list.
std::vector<Sample> samples() {
    std::mt19937 rng(20240611);
    std::vector<Sample> all;
    // 31 and 33 lie on either side of the longest literal run, 32 bytes.
    for (std::size_t size : {1u, 2u, 3u, 31u, 33u, 1000u, 16384u, 65536u}) {
        all.push_back({"random " + std::to_string(size), random_bytes(rng, size)});
        all.push_back({"flat " + std::to_string(size), Bytes(size, 0x5C)});
    }
    all.push_back({"image-like 64x64x4", image_like_planes(rng, 64, 64, 4)});
    all.push_back({"image-like 64x64x16", image_like_planes(rng, 64, 64, 16)});
    all.push_back({"image-like 64x64x8", image_like_planes(rng, 64, 64, 8)});
    all.push_back({"image-like 13x7x5", image_like_planes(rng, 13, 7, 5)});
    // Short periods invite references whose source overlaps their destination, where bytes must be
    // copied as if one by one. Period 300 is longer than the longest reference, 264 bytes, and
    // 8192 is the furthest back that a reference can point.
    for (std::size_t period = 1; period <= 20; ++period) {
        all.push_back({"period " + std::to_string(period), periodic(rng, 16384, period)});
    }
    all.push_back({"period 300", periodic(rng, 16384, 300)});
    all.push_back({"period 8192", periodic(rng, 30000, 8192)});
    return all;
}

TEST(Lzf, DecodesLiblzfStreamsLikeLiblzf) {
    for (const auto& sample : samples()) {
        SCOPED_TRACE(sample.what);
        const Bytes stream = compress(sample.data);
        Bytes reference(sample.data.size());
        const unsigned reference_size =
            lzf_decompress(stream.data(), static_cast<unsigned>(stream.size()), reference.data(),
                           static_cast<unsigned>(reference.size()));
        // liblzf must restore its own stream first. If that fails, the fault lies in the sample or
        // its stream, and the decoders are not tried.
        ASSERT_EQ(reference_size, sample.data.size());
        ASSERT_EQ(reference, sample.data);
        for (const auto& decoder : DECODERS) {
            SCOPED_TRACE(decoder.name);
            // Capacity is exactly the decoded size, so the last instruction has to end right at
            // the limit.
            const Decoded d = run(decoder.decode, stream, sample.data.size());
            EXPECT_EQ(d.result, static_cast<int32_t>(sample.data.size()));
            EXPECT_TRUE(head(d.out, sample.data.size()) == reference);
        }
    }
}

// Broken streams: both decoders must stop at the same instruction, with the
// same result and the same bytes left in out[0, capacity); the plain one never
// touches the slack.
TEST(Lzf, FastAndPlainAgreeOnBrokenStreams) {
    std::mt19937 rng(77);
    const std::vector<Sample> all = samples();
    for (int round = 0; round < 4000; ++round) {
        const Sample& sample = all[rng() % all.size()];
        Bytes stream = compress(sample.data);
        std::string how;
        switch (rng() % 4) {
            case 0:
                // The new length runs from 0 to the full size, so both an empty and an uncut
                // stream can occur.
                stream.resize(rng() % (stream.size() + 1));
                how = "truncated";
                break;
            case 1:
                // One to four bytes are overwritten. A drawn value may equal the old one, so a
                // "corrupted" stream can still decode in full.
                for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips) {
                    stream[rng() % stream.size()] = static_cast<uint8_t>(rng());
                }
                how = "corrupted";
                break;
            case 2:
                stream = random_bytes(rng, 1 + rng() % 600);
                how = "random";
                break;
            default:
                how = "intact";
                break;
        }
        std::size_t capacity = sample.data.size();
        // About half the rounds replace the fitting capacity with one from 0 to 299 above it: for
        // 1000 bytes of data, 0 to 1299. This brings in both outputs that are too small and ones
        // with room to spare.
        if (rng() % 2 == 0) {
            capacity = rng() % (capacity + 300);
        }
        SCOPED_TRACE(sample.what + ", " + how + " stream of " + std::to_string(stream.size()) +
                     " bytes, capacity " + std::to_string(capacity) + ", round " +
                     std::to_string(round));
        // Both decoders start from the same random bytes, so places that neither writes compare
        // equal, while a byte written by only one of them is very likely to differ.
        const Bytes fill = random_bytes(rng, capacity + kra::lzf::OUTPUT_SLACK);
        const Decoded plain = run(kra::lzf::decode, stream, capacity, fill);
        const Decoded fast = run(kra::lzf::decode_fast, stream, capacity, fill);
        ASSERT_EQ(plain.result, fast.result);
        ASSERT_TRUE(head(plain.out, capacity) == head(fast.out, capacity));
        ASSERT_TRUE(std::equal(plain.out.begin() + static_cast<std::ptrdiff_t>(capacity),
                               plain.out.end(),
                               fill.begin() + static_cast<std::ptrdiff_t>(capacity)));
    }
}

}  // namespace
