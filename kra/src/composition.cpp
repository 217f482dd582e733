#include <cstring>

#include "kra/layer_data.h"
#include "lzf.h"
#include "planes.h"

namespace kra {

namespace {

// The engine holds pixel arrays of at most this many bytes.
constexpr int64_t MAX_COMPOSED_BYTES = INT32_MAX;

// Stored bytes start with a flag: 0 marks a tile that did not compress and
// holds its pixels interleaved; every other value marks LZF byte planes.
constexpr uint8_t RAW_TILE = 0;

// Entry k names the byte plane (or source byte) that gives byte k of every
// pixel. The layer's channel order is B, G, R, A; the exchanges give R, G,
// B, A, with 16-bit channels kept whole.
std::vector<uint32_t> make_channel_map(ColorSpace color_space, std::size_t pixel_size)
{
    std::vector<uint32_t> map(pixel_size);
    for (std::size_t k = 0; k < pixel_size; ++k) {
        map[k] = static_cast<uint32_t>(k);
    }
    if (color_space == RGBA) {
        std::swap(map[0], map[2]);
    } else if (color_space == RGBA16) {
        std::swap(map[0], map[4]);
        std::swap(map[1], map[5]);
    }
    return map;
}

}  // namespace

const char* LayerData::_composition_problem(ColorSpace color_space) const
{
    if (tiles.empty()) {
        return nullptr;
    }
    if (tile_width < 1 || tile_height < 1 || pixel_size < 1) {
        return "tile width, tile height and pixel size must be 1 or more";
    }
    if ((color_space == RGBA && pixel_size < 3) || (color_space == RGBA16 && pixel_size < 6)) {
        return "pixel size too small for the colour space";
    }
    const int64_t tile_bytes = int64_t{tile_width} * tile_height * pixel_size;
    const int64_t width = int64_t{right} - left;
    const int64_t height = int64_t{bottom} - top;
    if (tile_bytes > MAX_COMPOSED_BYTES || width * height > MAX_COMPOSED_BYTES / pixel_size) {
        return "layer too large";
    }
    return nullptr;
}

int32_t LayerData::_lzff_decompress(const uint8_t* input, int32_t length, uint8_t* output,
                                    int32_t capacity) const
{
    if (length <= 1) {
        return 0;
    }
    const auto room = static_cast<std::size_t>(capacity < 0 ? 0 : capacity);
    return lzf::decode(input, static_cast<std::size_t>(length) - 1, output, room);
}

std::vector<uint8_t> LayerData::get_composed_data(ColorSpace color_space) const
{
    if (tiles.empty() || _composition_problem(color_space)) {
        return {};
    }
    const auto pixel_bytes = static_cast<std::size_t>(pixel_size);
    const auto columns = static_cast<std::size_t>(tile_width);
    const auto rows = static_cast<std::size_t>(tile_height);
    const std::size_t tile_row_bytes = pixel_bytes * columns;
    const std::size_t tile_bytes = tile_row_bytes * rows;
    const std::size_t tile_pixels = columns * rows;
    const auto width = static_cast<std::size_t>(int64_t{right} - left);
    const auto height = static_cast<std::size_t>(int64_t{bottom} - top);
    const std::size_t image_row_bytes = width * pixel_bytes;

    std::vector<uint8_t> composed(image_row_bytes * height);
    std::vector<uint8_t> stored(tile_bytes + lzf::OUTPUT_SLACK);
    std::vector<uint8_t> pixels(tile_bytes);
    const std::vector<uint32_t> channel_map = make_channel_map(color_space, pixel_bytes);

    for (const auto& tile : tiles) {
        // Bounds are clamped to the 32-bit range, so a tile at its very edge
        // may not fit; such a tile is left out rather than written past the
        // buffer.
        const int64_t column = int64_t{tile->x} - left;
        const int64_t row = int64_t{tile->y} - top;
        if (column < 0 || row < 0 || column + tile_width > int64_t{right} - left ||
            row + tile_height > int64_t{bottom} - top) {
            continue;
        }

        const std::size_t payload = tile->data.size() > 1 ? tile->data.size() - 1 : 0;
        std::memset(stored.data(), 0, tile_bytes);
        if (payload > 0 && tile->data[0] == RAW_TILE) {
            std::memcpy(stored.data(), tile->data.data() + 1, payload < tile_bytes ? payload : tile_bytes);
            planes::remap(stored.data(), pixels.data(), tile_pixels, pixel_bytes, channel_map.data());
        } else {
            if (payload > 0) {
                lzf::decode_fast(tile->data.data() + 1, payload, stored.data(), tile_bytes);
            }
            planes::interleave(stored.data(), pixels.data(), tile_pixels, pixel_bytes,
                               channel_map.data());
        }

        uint8_t* target = composed.data() + static_cast<std::size_t>(row) * image_row_bytes +
                          static_cast<std::size_t>(column) * pixel_bytes;
        for (std::size_t r = 0; r < rows; ++r) {
            std::memcpy(target + r * image_row_bytes, pixels.data() + r * tile_row_bytes, tile_row_bytes);
        }
    }
    return composed;
}

}  // namespace kra
