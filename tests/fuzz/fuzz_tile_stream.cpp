// A tile stream alone: the bytes are one paint layer's archive entry; they
// are imported, every colour space (values outside the enumeration
// included) is asked whether the tiles can be composed, and they are
// composed with one of the three channel maps, chosen by the input's
// length. A composed buffer is either empty or exactly the size the bounds
// give.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kra/layer_data.h"
#include "kra/verbosity.h"
#include "fuzz_checks.h"

namespace {

using fuzz::require;
using fuzz::product;

// Composition is bounded by the library for any input; layers that would
// take longer than this are only asked whether they can be composed, to
// keep the executions fast.
constexpr int64_t MAX_FUZZED_BYTES = int64_t{256} << 10;

int64_t composed_bytes(const kra::LayerData& layer)
{
    return product(int64_t{layer.right} - layer.left, int64_t{layer.bottom} - layer.top, layer.pixel_size);
}

bool cheap_to_compose(const kra::LayerData& layer)
{
    const int64_t tile_bytes = product(layer.tile_width, layer.tile_height, layer.pixel_size);
    const int64_t all_tiles = product(static_cast<int64_t>(layer.tiles.size()), tile_bytes, 1);
    return composed_bytes(layer) <= MAX_FUZZED_BYTES && all_tiles <= MAX_FUZZED_BYTES;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kra::verbosity_level = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> stream(data, data + size);
    kra::LayerData layer;
    layer.import_attributes(stream);
    require(layer.top <= 0 && layer.left <= 0 && layer.bottom >= 0 && layer.right >= 0);
    require(layer.get_width() >= 0 && layer.get_height() >= 0);
    for (const auto& tile : layer.tiles) {
        require(tile->data.size() == static_cast<std::size_t>(tile->data_size));
    }

    for (int32_t value = -1; value <= 6; ++value) {
        layer._composition_problem(static_cast<kra::ColorSpace>(value));
    }
    if (!cheap_to_compose(layer)) {
        return 0;
    }
    const kra::ColorSpace channel_maps[] = {kra::RGBA, kra::RGBA16, kra::CMYK};
    const kra::ColorSpace color_space = channel_maps[size % 3];
    const char* problem = layer._composition_problem(color_space);
    const std::vector<uint8_t> pixels = layer.get_composed_data(color_space);
    if (problem || layer.tiles.empty()) {
        require(pixels.empty());
    } else {
        require(static_cast<int64_t>(pixels.size()) == composed_bytes(layer));
    }
    return 0;
}
