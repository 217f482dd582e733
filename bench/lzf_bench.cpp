// Tile decoding throughput: the plain and the fast decoder against liblzf's
// lzf_decompress, on 64 x 64 RGBA tiles stored as byte planes the way paint
// layers store them. Bytes per second count decoded (output) bytes.

#include "lzf.h"

#include <benchmark/benchmark.h>
#include <liblzf/lzf.h>  // by its directory: the name lzf.h is also ours

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int TILE_SIDE = 64;
constexpr int CHANNELS = 4;
constexpr std::size_t TILE_SIZE = TILE_SIDE * TILE_SIDE * CHANNELS;
constexpr int TILES_PER_KIND = 32;

// Painted-looking pixels: a smooth gradient per colour channel in its own
// direction, a little noise on top, and an alpha channel that is mostly
// opaque with a soft edge.
Bytes image_like_tile(std::mt19937& rng) {
    Bytes planes(TILE_SIZE);
    std::uniform_real_distribution<double> slope(-2.0, 2.0);
    std::uniform_int_distribution<int> base(0, 255);
    std::uniform_int_distribution<int> noise(-1, 1);
    for (int c = 0; c < CHANNELS; ++c) {
        const double dx = slope(rng);
        const double dy = slope(rng);
        const int start = base(rng);
        for (int y = 0; y < TILE_SIDE; ++y) {
            for (int x = 0; x < TILE_SIDE; ++x) {
                int value;
                if (c == 3) {
                    value = x + y < 96 ? 255 : 255 - 3 * (x + y - 96);
                } else {
                    value = start + static_cast<int>(dx * x + dy * y) + noise(rng);
                }
                value = value < 0 ? 0 : value > 255 ? 255 : value;
                planes[static_cast<std::size_t>((c * TILE_SIDE + y) * TILE_SIDE + x)] =
                    static_cast<uint8_t>(value);
            }
        }
    }
    return planes;
}

Bytes flat_tile(std::mt19937& rng) {
    Bytes planes(TILE_SIZE);
    for (int c = 0; c < CHANNELS; ++c) {
        const auto value = static_cast<uint8_t>(rng());
        std::fill_n(planes.begin() + c * TILE_SIDE * TILE_SIDE, TILE_SIDE * TILE_SIDE, value);
    }
    return planes;
}

// Dithering-like runs: a fresh byte, then a pattern of one to four bytes
// repeated for a few bytes, again and again. lzf_compress turns this into a
// literal and a short reference whose distance is below its length, over and
// over.
Bytes short_overlapping_tile(std::mt19937& rng) {
    Bytes planes;
    planes.reserve(TILE_SIZE);
    while (planes.size() < TILE_SIZE) {
        planes.push_back(static_cast<uint8_t>(rng()));
        const std::size_t period = 1 + rng() % 4;
        const std::size_t length = period + 3 + rng() % 6;
        const std::size_t start = planes.size();
        for (std::size_t i = 0; i < period; ++i) {
            planes.push_back(static_cast<uint8_t>(rng()));
        }
        for (std::size_t i = period; i < length; ++i) {
            planes.push_back(planes[start + i - period]);
        }
    }
    planes.resize(TILE_SIZE);
    return planes;
}

struct TileSet {
    std::vector<Bytes> streams;
    std::size_t compressed_bytes = 0;
};

TileSet make_tiles(Bytes (*make_tile)(std::mt19937&)) {
    std::mt19937 rng(1234);
    TileSet set;
    for (int i = 0; i < TILES_PER_KIND; ++i) {
        const Bytes tile = make_tile(rng);
        Bytes stream(TILE_SIZE + TILE_SIZE / 16 + 64);
        const unsigned size = lzf_compress(tile.data(), TILE_SIZE, stream.data(),
                                           static_cast<unsigned>(stream.size()));
        if (size == 0) {
            std::abort();
        }
        stream.resize(size);
        set.compressed_bytes += size;
        set.streams.push_back(std::move(stream));
    }
    return set;
}

int32_t liblzf(const uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t capacity) {
    return static_cast<int32_t>(lzf_decompress(in, static_cast<unsigned>(in_size), out,
                                               static_cast<unsigned>(capacity)));
}

using Decoder = int32_t (*)(const uint8_t*, std::size_t, uint8_t*, std::size_t);

void decode_tiles(benchmark::State& state, const TileSet* set, Decoder decode) {
    Bytes out(TILE_SIZE + kra::lzf::OUTPUT_SLACK);
    for (auto _ : state) {
        for (const Bytes& stream : set->streams) {
            const int32_t size = decode(stream.data(), stream.size(), out.data(), TILE_SIZE);
            if (size != static_cast<int32_t>(TILE_SIZE)) {
                state.SkipWithError("a tile did not decode in full");
                return;
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    const auto decoded = static_cast<int64_t>(set->streams.size() * TILE_SIZE);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * decoded);
    state.counters["stored/decoded"] =
        static_cast<double>(set->compressed_bytes) / static_cast<double>(decoded);
}

bool register_benchmarks() {
    static const TileSet image_like = make_tiles(image_like_tile);
    static const TileSet flat = make_tiles(flat_tile);
    static const TileSet short_overlapping = make_tiles(short_overlapping_tile);
    const std::pair<const char*, const TileSet*> kinds[] = {
        {"image_like", &image_like}, {"flat", &flat}, {"short_overlapping", &short_overlapping}};
    const std::pair<const char*, Decoder> decoders[] = {
        {"lzf_decompress", liblzf},
        {"decode", kra::lzf::decode},
        {"decode_fast", kra::lzf::decode_fast},
    };
    for (const auto& kind : kinds) {
        for (const auto& decoder : decoders) {
            const std::string name = std::string("lzf/") + kind.first + "/" + decoder.first;
            benchmark::RegisterBenchmark(name.c_str(), decode_tiles, kind.second, decoder.second);
        }
    }
    return true;
}

const bool registered = register_benchmarks();

}  // namespace
