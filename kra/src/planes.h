#ifndef KRA_SRC_PLANES_H
#define KRA_SRC_PLANES_H

#include <cstddef>
#include <cstdint>

namespace kra::planes {

// channel_map[k] names the source channel that gives byte k of every output
// pixel; every entry is below pixel_size.

// From byte planes to interleaved pixels:
//   out[p * pixel_size + k] = in[channel_map[k] * pixel_count + p]
// Reads in[0, pixel_count * pixel_size), writes out[0, pixel_count * pixel_size).
// `in` and `out` must not overlap.
void interleave(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
                const uint32_t* channel_map);

// Reorders the bytes of interleaved pixels:
//   out[p * pixel_size + k] = in[p * pixel_size + channel_map[k]]
// Same bounds as interleave(). `in` and `out` must not overlap.
void remap(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
           const uint32_t* channel_map);

// Plain byte-at-a-time forms of the two; the fast ones above must give the
// same bytes.
void interleave_plain(const uint8_t* in, uint8_t* out, std::size_t pixel_count,
                      std::size_t pixel_size, const uint32_t* channel_map);
void remap_plain(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
                 const uint32_t* channel_map);

}  // namespace kra::planes

#endif
