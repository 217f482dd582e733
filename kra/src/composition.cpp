#include <cstring>

#include "kra/layer_data.h"
#include "lzf.h"
#include "planes.h"

namespace kra {

namespace {

// The largest composed layer, 16384 x 16384 pixels of 4 bytes: more than a
// game can use, and below the 2^31 - 1 bytes of the engine's pixel arrays.
constexpr int64_t MAX_COMPOSED_BYTES = int64_t{1} << 30;

// Every tile costs its whole size to decode and place, however few bytes
// it stores. The painting application writes tiles of 64 x 64 that never
// overlap, so together they hold no more than the composed layer; tiles
// that hold more than that (beyond an allowance for overlaps), or a tile
// far larger than the application's, are refused.
constexpr int64_t MAX_TILE_BYTES = int64_t{16} << 20;
constexpr int64_t OVERLAP_ALLOWANCE = int64_t{256} << 20;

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

// Fills planes[0, tile_bytes) with the decoded tile and zeros after the
// decoded bytes. `planes` has lzf::OUTPUT_SLACK spare bytes. A tile that
// decodes in full needs no zeros, which is the common case; a failed decode
// keeps the bytes it wrote before failing, so it runs again over zeros.
void decode_tile(const uint8_t* stored, std::size_t payload, uint8_t* planes, std::size_t tile_bytes)
{
    const int32_t written = payload > 0 ? lzf::decode_fast(stored, payload, planes, tile_bytes) : 0;
    if (written > 0) {
        const auto filled = static_cast<std::size_t>(written);
        std::memset(planes + filled, 0, tile_bytes - filled);
        return;
    }
    std::memset(planes, 0, tile_bytes);
    if (payload > 0) {
        lzf::decode_fast(stored, payload, planes, tile_bytes);
    }
}

// a * b * c of non-negative factors into `product` when it is at most
// `limit`; false, without overflow, when it is more.
bool product_within(int64_t a, int64_t b, int64_t c, int64_t limit, int64_t& product)
{
    product = 0;
    if (a == 0 || b == 0 || c == 0) {
        return true;
    }
    if (a > limit / b || a * b > limit / c) {
        return false;
    }
    product = a * b * c;
    return true;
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
    int64_t tile_bytes = 0;
    int64_t composed_bytes = 0;
    if (!product_within(tile_width, tile_height, pixel_size, MAX_TILE_BYTES, tile_bytes)) {
        return "tiles too large";
    }
    if (!product_within(int64_t{right} - left, int64_t{bottom} - top, pixel_size, MAX_COMPOSED_BYTES,
                        composed_bytes)) {
        return "layer too large";
    }
    const int64_t decoded_limit = composed_bytes > OVERLAP_ALLOWANCE ? composed_bytes : OVERLAP_ALLOWANCE;
    if (static_cast<int64_t>(tiles.size()) > decoded_limit / tile_bytes) {
        return "tiles overlap too much";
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
        const uint8_t* source = payload > 0 ? tile->data.data() + 1 : nullptr;
        if (payload > 0 && tile->data[0] == RAW_TILE) {
            if (payload >= tile_bytes) {
                // A whole raw tile is read where it lies.
                planes::remap(source, pixels.data(), tile_pixels, pixel_bytes, channel_map.data());
            } else {
                std::memcpy(stored.data(), source, payload);
                std::memset(stored.data() + payload, 0, tile_bytes - payload);
                planes::remap(stored.data(), pixels.data(), tile_pixels, pixel_bytes, channel_map.data());
            }
        } else {
            decode_tile(source, payload, stored.data(), tile_bytes);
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
