#include "kra/layer_data.h"

#include <cstdio>
#include <cstring>

#include "decimal.h"
#include "tile_line.h"

namespace kra {

namespace {

// The largest layer that can be composed holds 2^18 tiles of the painting
// application's 64 x 64 pixels; a stream may bring four times as many.
// Each tile kept costs some 64 bytes besides its own, however few those are.
constexpr uint32_t MAX_TILES = uint32_t{1} << 20;

// Offset of the line feed that ends the line starting at `position`, or
// `stream.size()` when the stream ends before one.
std::size_t line_end(const std::vector<unsigned char>& stream, std::size_t position)
{
    if (position >= stream.size()) {
        return stream.size();
    }
    const void* found = std::memchr(stream.data() + position, '\n', stream.size() - position);
    if (!found) {
        return stream.size();
    }
    return static_cast<std::size_t>(static_cast<const unsigned char*>(found) - stream.data());
}

void warn_damaged(const char* reason, std::size_t kept)
{
    std::printf("WARNING: Damaged tile stream (%s), keeping the %zu tiles before it\n", reason, kept);
}

}  // namespace

std::string LayerData::_get_header_line(const std::vector<unsigned char>& stream,
                                        uint32_t& position) const
{
    const std::size_t begin = position < stream.size() ? position : stream.size();
    const std::size_t end = line_end(stream, begin);
    std::string line(reinterpret_cast<const char*>(stream.data()) + begin, end - begin);
    // A last line without its line feed ends the stream.
    position = static_cast<uint32_t>(end < stream.size() ? end + 1 : stream.size());
    return line;
}

int32_t LayerData::_get_element_value(const std::vector<unsigned char>& stream, const char* key,
                                      uint32_t& position) const
{
    std::string line = _get_header_line(stream, position);
    const std::size_t found = line.find(key);
    if (found == std::string::npos) {
        std::printf("WARNING: Missing header element in tile with name '%s'\n", key);
        return -1;
    }
    line.erase(found, std::strlen(key));
    return scan_int32(line.data(), line.data() + line.size()).value;
}

void LayerData::import_attributes(const std::vector<unsigned char>& stream)
{
    // Read positions are 32-bit; a longer stream is no tile stream.
    if (stream.size() > UINT32_MAX) {
        warn_damaged("stream too long", 0);
        return;
    }
    uint32_t position = 0;
    version = _get_element_value(stream, "VERSION ", position);
    tile_width = _get_element_value(stream, "TILEWIDTH ", position);
    tile_height = _get_element_value(stream, "TILEHEIGHT ", position);
    pixel_size = _get_element_value(stream, "PIXELSIZE ", position);
    uint32_t count_line = position;
    const int32_t tile_count = _get_element_value(stream, "DATA ", position);

    // A missing count has had its warning already; a negative one gets its own.
    if (tile_count < 0 && _get_header_line(stream, count_line).find("DATA ") != std::string::npos) {
        warn_damaged("negative tile count", 0);
    }
    const auto count = static_cast<uint32_t>(tile_count < 0 ? 0 : tile_count);
    for (uint32_t i = 0; i < count; ++i) {
        if (i == MAX_TILES) {
            warn_damaged("more than 1048576 tiles", tiles.size());
            break;
        }
        if (line_end(stream, position) == stream.size()) {
            warn_damaged("tile line without line feed", tiles.size());
            break;
        }
        const std::string line = _get_header_line(stream, position);
        TileLine fields;
        if (!parse_tile_line(line, fields)) {
            warn_damaged("malformed tile line", tiles.size());
            break;
        }
        if (fields.data_size > stream.size() - position) {
            warn_damaged("tile bytes past the end of the stream", tiles.size());
            break;
        }
        auto tile = std::make_unique<Tile>();
        tile->x = fields.x;
        tile->y = fields.y;
        tile->data_size = static_cast<int32_t>(fields.data_size);
        const auto first = stream.begin() + position;
        tile->data.assign(first, first + static_cast<std::ptrdiff_t>(fields.data_size));
        position += fields.data_size;
        tiles.push_back(std::move(tile));
    }
    _update_dimensions();
}

void LayerData::_update_dimensions()
{
    top = left = bottom = right = 0;
    for (const auto& tile : tiles) {
        // Sums in 64 bits, then held in the 32-bit bounds, so that tiles near
        // the edge of the coordinate range cannot wrap past the origin.
        const int64_t tile_right = int64_t{tile->x} + tile_width;
        const int64_t tile_bottom = int64_t{tile->y} + tile_height;
        if (tile->x < left) {
            left = tile->x;
        }
        if (tile_right > right) {
            right = static_cast<int32_t>(tile_right > INT32_MAX ? INT32_MAX : tile_right);
        }
        if (tile->y < top) {
            top = tile->y;
        }
        if (tile_bottom > bottom) {
            bottom = static_cast<int32_t>(tile_bottom > INT32_MAX ? INT32_MAX : tile_bottom);
        }
    }
}

void LayerData::print_layer_data_attributes() const
{
    std::printf("----- Tile properties (Main Header) are extracted and have following values:\n");
    std::printf("   >> version = %i\n", version);
    std::printf("   >> tile_width = %i\n", tile_width);
    std::printf("   >> tile_height = %i\n", tile_height);
    std::printf("   >> pixel_size = %i\n", pixel_size);
}

}  // namespace kra
