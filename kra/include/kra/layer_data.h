#ifndef KRA_LAYER_DATA_H
#define KRA_LAYER_DATA_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kra/api.h"
#include "kra/color_space.h"
#include "kra/tile.h"

namespace kra {

// A paint layer's tile stream: header values, tiles (still compressed) and
// the bounds that enclose every tile and the layer's origin.
class KRA_API LayerData {
public:
    std::vector<std::unique_ptr<Tile>> tiles;
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t version = 0;
    int32_t tile_height = 0;
    int32_t tile_width = 0;
    int32_t pixel_size = 0;

    // Splits a whole tile stream into header values and tiles. Never reads
    // outside `stream`; a damaged stream keeps the tiles read before the
    // damage and prints one warning.
    void import_attributes(const std::vector<unsigned char>& stream);

    std::string _get_header_line(const std::vector<unsigned char>& stream, uint32_t& position) const;
    int32_t _get_element_value(const std::vector<unsigned char>& stream, const char* key,
                               uint32_t& position) const;
    void _update_dimensions();

    int32_t get_top() const { return top; }
    int32_t get_left() const { return left; }
    int32_t get_bottom() const { return bottom; }
    int32_t get_right() const { return right; }
    // Tiles at both ends of the coordinate range span more than a 32-bit
    // difference holds; such a span is given as INT32_MAX.
    int32_t get_width() const { return _span(left, right); }
    int32_t get_height() const { return _span(top, bottom); }
    static int32_t _span(int32_t low, int32_t high)
    {
        const int64_t span = int64_t{high} - low;
        return static_cast<int32_t>(span < INT32_MAX ? span : INT32_MAX);
    }

    void print_layer_data_attributes() const;

    // Why the tiles cannot be composed in `color_space` (sizes out of range,
    // a pixel too small for the channel map), or null when they can.
    const char* _composition_problem(ColorSpace color_space) const;

    // Decodes every tile and composes the layer's pixels over its bounds,
    // top row first, each pixel in the colour space's channel order. Empty
    // when there are no tiles or when _composition_problem() names a reason.
    std::vector<uint8_t> get_composed_data(ColorSpace color_space) const;

    // LZF: decodes input[0, length - 1) into output[0, capacity). Returns the
    // number of bytes written, or 0 when length <= 1 or a check fails.
    int32_t _lzff_decompress(const uint8_t* input, int32_t length, uint8_t* output,
                             int32_t capacity) const;
};

}  // namespace kra

#endif
