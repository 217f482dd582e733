// Composing a whole layer against the least work that can give its pixels.
//
// The layer is 2048 x 2048 pixels of 64 x 64 tiles, mixed the way paintings
// mix them: flat colour, gradients and noise. Tiles are stored as the
// painting application stores them: flag 1 and LZF byte planes, or, when
// LZF cannot make a tile smaller, flag 0 and the raw interleaved pixels.
//
// The baseline decodes every tile with liblzf's lzf_decompress into its slot
// of a staging buffer (a raw tile is copied there instead), then copies the
// staging buffer once into a fresh output buffer of the layer's size. The
// composition must do all of that and also turn planes into pixels, apply
// the channel map and place each tile row in the image. Compare
// compose/<kind> with baseline/<kind> of the same run.
//
// When bench/data/bench-2048.kra exists (see make_bench_document.sh), its
// paint layers are measured the same way.

#include <benchmark/benchmark.h>
#include <liblzf/lzf.h>  // by its directory: the name lzf.h is also ours

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kra/document.h"
#include "kra/layer_data.h"
#include "kra/verbosity.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int SIDE = 2048;
constexpr int TILE_SIDE = 64;
constexpr std::size_t TILE_PIXELS = TILE_SIDE * TILE_SIDE;

// One tile's pixels, interleaved in the application's channel order.
using PixelMaker = Bytes (*)(int tile_x, int tile_y, std::size_t pixel_size, std::mt19937& rng);

// Writes one channel value of the pixel format: a byte for 8-bit pixels, a
// float in [0, 1] for 32-bit float pixels.
void put_channel(uint8_t* pixel, std::size_t channel, std::size_t pixel_size, double value) {
    if (pixel_size == 4) {
        pixel[channel] = static_cast<uint8_t>(std::lround(value * 255.0));
    } else {
        const auto f = static_cast<float>(value);
        std::memcpy(pixel + channel * sizeof f, &f, sizeof f);
    }
}

Bytes flat_pixels(int tile_x, int tile_y, std::size_t pixel_size, std::mt19937&) {
    Bytes pixels(TILE_PIXELS * pixel_size);
    const double shade = ((tile_x * 7 + tile_y * 3) % 10) / 10.0;
    for (std::size_t p = 0; p < TILE_PIXELS; ++p) {
        uint8_t* pixel = pixels.data() + p * pixel_size;
        put_channel(pixel, 0, pixel_size, shade);
        put_channel(pixel, 1, pixel_size, 0.5);
        put_channel(pixel, 2, pixel_size, 1.0 - shade);
        put_channel(pixel, 3, pixel_size, 1.0);
    }
    return pixels;
}

// A sky-like gradient across the whole layer, so neighbouring tiles differ.
Bytes gradient_pixels(int tile_x, int tile_y, std::size_t pixel_size, std::mt19937&) {
    Bytes pixels(TILE_PIXELS * pixel_size);
    for (int y = 0; y < TILE_SIDE; ++y) {
        for (int x = 0; x < TILE_SIDE; ++x) {
            const double u = (tile_x * TILE_SIDE + x) / double{SIDE};
            const double v = (tile_y * TILE_SIDE + y) / double{SIDE};
            uint8_t* pixel = pixels.data() + static_cast<std::size_t>(y * TILE_SIDE + x) * pixel_size;
            put_channel(pixel, 0, pixel_size, 0.3 + 0.6 * v);
            put_channel(pixel, 1, pixel_size, 0.2 + 0.5 * v + 0.1 * u);
            put_channel(pixel, 2, pixel_size, 0.8 - 0.4 * v);
            put_channel(pixel, 3, pixel_size, u < 0.9 ? 1.0 : 1.0 - (u - 0.9) * 5.0);
        }
    }
    return pixels;
}

Bytes noise_pixels(int, int, std::size_t pixel_size, std::mt19937& rng) {
    Bytes pixels(TILE_PIXELS * pixel_size);
    for (auto& byte : pixels) {
        byte = static_cast<uint8_t>(rng());
    }
    return pixels;
}

// Stores one tile the way the application does: LZF byte planes behind flag
// 1 when they come out smaller, else the raw pixels behind flag 0.
Bytes store_tile(const Bytes& pixels, std::size_t pixel_size) {
    Bytes planes(pixels.size());
    for (std::size_t p = 0; p < TILE_PIXELS; ++p) {
        for (std::size_t c = 0; c < pixel_size; ++c) {
            planes[c * TILE_PIXELS + p] = pixels[p * pixel_size + c];
        }
    }
    Bytes stored(1 + planes.size());
    const unsigned size = lzf_compress(planes.data(), static_cast<unsigned>(planes.size()),
                                       stored.data() + 1, static_cast<unsigned>(planes.size() - 1));
    if (size == 0) {
        stored[0] = 0;
        std::memcpy(stored.data() + 1, pixels.data(), pixels.size());
    } else {
        stored[0] = 1;
        stored.resize(1 + size);
    }
    return stored;
}

// Two in five tiles flat, two gradient, one noise, spread over the layer.
std::unique_ptr<kra::LayerData> make_mixed_layer(std::size_t pixel_size) {
    static const PixelMaker kinds[] = {flat_pixels, gradient_pixels, noise_pixels, gradient_pixels,
                                       flat_pixels};
    std::mt19937 rng(2048);
    auto layer = std::make_unique<kra::LayerData>();
    layer->version = 2;
    layer->tile_width = TILE_SIDE;
    layer->tile_height = TILE_SIDE;
    layer->pixel_size = static_cast<int32_t>(pixel_size);
    for (int ty = 0; ty < SIDE / TILE_SIDE; ++ty) {
        for (int tx = 0; tx < SIDE / TILE_SIDE; ++tx) {
            const PixelMaker make = kinds[(tx + 3 * ty) % 5];
            auto tile = std::make_unique<kra::Tile>();
            tile->x = tx * TILE_SIDE;
            tile->y = ty * TILE_SIDE;
            tile->data = store_tile(make(tx, ty, pixel_size, rng), pixel_size);
            tile->data_size = static_cast<int32_t>(tile->data.size());
            layer->tiles.push_back(std::move(tile));
        }
    }
    layer->_update_dimensions();
    return layer;
}

std::size_t composed_size(const kra::LayerData& layer) {
    return static_cast<std::size_t>(layer.get_width()) * static_cast<std::size_t>(layer.get_height()) *
           static_cast<std::size_t>(layer.pixel_size);
}

std::size_t stored_size(const kra::LayerData& layer) {
    std::size_t bytes = 0;
    for (const auto& tile : layer.tiles) {
        bytes += tile->data.size();
    }
    return bytes;
}

void count_layer(benchmark::State& state, const kra::LayerData& layer) {
    const auto composed = static_cast<int64_t>(composed_size(layer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * composed);
    state.counters["stored/composed"] =
        static_cast<double>(stored_size(layer)) / static_cast<double>(composed);
    std::size_t raw = 0;
    for (const auto& tile : layer.tiles) {
        raw += !tile->data.empty() && tile->data[0] == 0;
    }
    state.counters["raw_tiles"] = static_cast<double>(raw);
    state.counters["tiles"] = static_cast<double>(layer.tiles.size());
}

void compose(benchmark::State& state, const kra::LayerData* layer, kra::ColorSpace color_space) {
    const std::size_t expected = composed_size(*layer);
    for (auto _ : state) {
        const Bytes composed = layer->get_composed_data(color_space);
        if (composed.size() != expected) {
            state.SkipWithError("the layer did not compose");
            return;
        }
        benchmark::DoNotOptimize(composed.data());
        benchmark::ClobberMemory();
    }
    count_layer(state, *layer);
}

void baseline(benchmark::State& state, const kra::LayerData* layer) {
    const auto tile_bytes = static_cast<std::size_t>(layer->tile_width) *
                            static_cast<std::size_t>(layer->tile_height) *
                            static_cast<std::size_t>(layer->pixel_size);
    const std::size_t size = composed_size(*layer);
    if (layer->tiles.size() * tile_bytes > size) {
        state.SkipWithError("tiles overlap");
        return;
    }
    Bytes staging(size);
    for (auto _ : state) {
        uint8_t* slot = staging.data();
        for (const auto& tile : layer->tiles) {
            const uint8_t* stored = tile->data.data() + 1;
            const std::size_t payload = tile->data.size() - 1;
            if (tile->data[0] == 0) {
                std::memcpy(slot, stored, payload < tile_bytes ? payload : tile_bytes);
            } else if (lzf_decompress(stored, static_cast<unsigned>(payload), slot,
                                      static_cast<unsigned>(tile_bytes)) != tile_bytes) {
                state.SkipWithError("a tile did not decode in full");
                return;
            }
            slot += tile_bytes;
        }
        Bytes output(size);
        std::memcpy(output.data(), staging.data(), size);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    count_layer(state, *layer);
}

void register_pair(const std::string& kind, const kra::LayerData* layer, kra::ColorSpace color_space) {
    benchmark::RegisterBenchmark(("compose/" + kind).c_str(), compose, layer, color_space)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("baseline/" + kind).c_str(), baseline, layer)
        ->Unit(benchmark::kMillisecond);
}

bool register_benchmarks() {
    static const auto rgba = make_mixed_layer(4);
    static const auto rgbaf32 = make_mixed_layer(16);
    register_pair("mixed_rgba", rgba.get(), kra::RGBA);
    register_pair("mixed_rgbaf32", rgbaf32.get(), kra::RGBAF32);

    static kra::Document document;
    const std::string path = KRA_BENCH_DATA_DIR "/bench-2048.kra";
    if (!std::ifstream(path)) {
        return true;
    }
    kra::verbosity_level = 0;  // no loading note amid the results
    document.load(std::wstring(path.begin(), path.end()));
    for (const auto& layer : document.layers) {
        if (layer->type == kra::PAINT_LAYER && layer->layer_data) {
            register_pair("bench_2048/" + layer->name, layer->layer_data.get(), layer->color_space);
        }
    }
    return true;
}

const bool registered = register_benchmarks();

}  // namespace
