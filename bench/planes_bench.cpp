// De-planarisation throughput of one 64 x 64 tile: the plain byte loop
// against the fast form, for the pixel sizes of 8-bit RGBA (4), 16-bit and
// half-float RGBA (8) and float RGBA (16), with each colour space's channel
// map. Bytes per second count tile bytes.

#include "planes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t TILE_PIXELS = 64 * 64;

using Step = void (*)(const uint8_t*, uint8_t*, std::size_t, std::size_t, const uint32_t*);

// Starts from the identity and swaps whole channels, so 4 gives {2, 1, 0, 3}, 8 gives {4, 5, 2, 3,
// 0, 1, 6, 7}, and 16 stays in order. Each map is its own inverse, so it reads the same from
// source to destination or back.
std::vector<uint32_t> channel_map(std::size_t pixel_size) {
    std::vector<uint32_t> map(pixel_size);
    std::iota(map.begin(), map.end(), 0u);
    if (pixel_size == 4) {
        std::swap(map[0], map[2]);
    } else if (pixel_size == 8) {
        // A channel is two bytes wide here, so both bytes move together and keep their order.
        std::swap(map[0], map[4]);
        std::swap(map[1], map[5]);
    }
    return map;
}

void run_step(benchmark::State& state, Step step, std::size_t pixel_size) {
    const std::size_t tile_bytes = TILE_PIXELS * pixel_size;
    std::vector<uint8_t> in(tile_bytes);
    // The fixed seed gives every step of one pixel size the same input bytes, which keeps their
    // results comparable.
    std::mt19937 rng(99);
    for (auto& b : in) {
        b = static_cast<uint8_t>(rng());
    }
    std::vector<uint8_t> out(tile_bytes);
    const std::vector<uint32_t> map = channel_map(pixel_size);
    for (auto _ : state) {
        step(in.data(), out.data(), TILE_PIXELS, pixel_size, map.data());
        // Without these two calls the compiler could drop the writes to a buffer that nothing
        // reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(tile_bytes));
}

bool register_benchmarks() {
    const std::pair<const char*, Step> steps[] = {
        {"interleave_plain", kra::planes::interleave_plain},
        {"interleave", kra::planes::interleave},
        {"remap_plain", kra::planes::remap_plain},
        {"remap", kra::planes::remap},
    };
    // Steps of one size register side by side, under names such as planes/8/remap.
    for (std::size_t pixel_size : {4u, 8u, 16u}) {
        for (const auto& step : steps) {
            const std::string name = std::string("planes/") + std::to_string(pixel_size) + "/" +
                                     step.first;
            benchmark::RegisterBenchmark(name.c_str(), run_step, step.second, pixel_size);
        }
    }
    return true;
}

// Initialising this constant registers the benchmarks before main runs them.
const bool registered = register_benchmarks();

}  // namespace
