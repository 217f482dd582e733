#include "planes.h"

namespace kra::planes {

void interleave_plain(const uint8_t* in, uint8_t* out, std::size_t pixel_count,
                      std::size_t pixel_size, const uint32_t* channel_map) {
    for (std::size_t p = 0; p < pixel_count; ++p) {
        for (std::size_t k = 0; k < pixel_size; ++k) {
            out[p * pixel_size + k] = in[channel_map[k] * pixel_count + p];
        }
    }
}

void remap_plain(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
                 const uint32_t* channel_map) {
    for (std::size_t p = 0; p < pixel_count; ++p) {
        for (std::size_t k = 0; k < pixel_size; ++k) {
            out[p * pixel_size + k] = in[p * pixel_size + channel_map[k]];
        }
    }
}

void interleave(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
                const uint32_t* channel_map) {
    interleave_plain(in, out, pixel_count, pixel_size, channel_map);
}

void remap(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
           const uint32_t* channel_map) {
    remap_plain(in, out, pixel_count, pixel_size, channel_map);
}

}  // namespace kra::planes
