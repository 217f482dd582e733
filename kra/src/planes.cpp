#include "planes.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kra::planes {

namespace {

// Above this many bytes per pixel the fast forms hand over to the plain ones
// (no colour space comes near it).
constexpr std::size_t MOST_PLANES = 64;

using PlaneStarts = std::array<const uint8_t*, MOST_PLANES>;

PlaneStarts plane_starts(const uint8_t* in, std::size_t pixel_count, std::size_t pixel_size,
                         const uint32_t* channel_map) {
    PlaneStarts starts{};
    for (std::size_t k = 0; k < pixel_size; ++k) {
        starts[k] = in + channel_map[k] * pixel_count;
    }
    return starts;
}

// Pixels from `first` on, one byte at a time; the fixed sizes unroll.
template <std::size_t PIXEL_SIZE>
void interleave_fixed(const PlaneStarts& planes, uint8_t* out, std::size_t first,
                      std::size_t pixel_count) {
    for (std::size_t p = first; p < pixel_count; ++p) {
        for (std::size_t k = 0; k < PIXEL_SIZE; ++k) {
            out[p * PIXEL_SIZE + k] = planes[k][p];
        }
    }
}

void interleave_any(const PlaneStarts& planes, uint8_t* out, std::size_t pixel_count,
                    std::size_t pixel_size) {
    for (std::size_t p = 0; p < pixel_count; ++p) {
        uint8_t* pixel = out + p * pixel_size;
        for (std::size_t k = 0; k < pixel_size; ++k) {
            pixel[k] = planes[k][p];
        }
    }
}

#ifdef __SSE2__

__m128i load(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}

void store(uint8_t* to, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
}

// One round of interleaving: neighbouring registers are merged in units of
// `UNIT_BYTES`; the low halves go to the first half of the result, the high
// halves to the second.
template <std::size_t UNIT_BYTES, std::size_t COUNT>
void merge_round(__m128i (&v)[COUNT]) {
    __m128i merged[COUNT];
    for (std::size_t i = 0; i < COUNT / 2; ++i) {
        const __m128i a = v[2 * i];
        const __m128i b = v[2 * i + 1];
        if constexpr (UNIT_BYTES == 1) {
            merged[i] = _mm_unpacklo_epi8(a, b);
            merged[i + COUNT / 2] = _mm_unpackhi_epi8(a, b);
        } else if constexpr (UNIT_BYTES == 2) {
            merged[i] = _mm_unpacklo_epi16(a, b);
            merged[i + COUNT / 2] = _mm_unpackhi_epi16(a, b);
        } else {
            static_assert(UNIT_BYTES == 4, "units of 1, 2 or 4 bytes");
            merged[i] = _mm_unpacklo_epi32(a, b);
            merged[i + COUNT / 2] = _mm_unpackhi_epi32(a, b);
        }
    }
    for (std::size_t i = 0; i < COUNT; ++i) {
        v[i] = merged[i];
    }
}

constexpr std::size_t reverse_bits(std::size_t value, std::size_t bits) {
    std::size_t reversed = 0;
    for (std::size_t i = 0; i < bits; ++i) {
        reversed |= ((value >> i) & 1u) << (bits - 1 - i);
    }
    return reversed;
}

constexpr std::size_t log2_of(std::size_t value) {
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < value) {
        ++bits;
    }
    return bits;
}

// Sixteen pixels of PIXEL_SIZE (2, 4 or 8) planes, starting at pixel p.
// Each round doubles the unit in which neighbouring registers are merged;
// after the last one, register i holds, in order, the pixels of block
// reverse_bits(i) of the sixteen.
template <std::size_t PIXEL_SIZE>
void interleave16(const uint8_t* const* planes, std::size_t p, uint8_t* out) {
    __m128i v[PIXEL_SIZE];
    for (std::size_t k = 0; k < PIXEL_SIZE; ++k) {
        v[k] = load(planes[k] + p);
    }
    merge_round<1>(v);
    if constexpr (PIXEL_SIZE >= 4) {
        merge_round<2>(v);
    }
    if constexpr (PIXEL_SIZE >= 8) {
        merge_round<4>(v);
    }
    constexpr std::size_t BITS = log2_of(PIXEL_SIZE);
    constexpr std::size_t PIXELS_PER_REGISTER = 16 / PIXEL_SIZE;
    for (std::size_t i = 0; i < PIXEL_SIZE; ++i) {
        const std::size_t first_pixel = p + reverse_bits(i, BITS) * PIXELS_PER_REGISTER;
        store(out + first_pixel * PIXEL_SIZE, v[i]);
    }
}

// Sixteen pixels of 16 planes into 16 bytes of each pixel, `stride` bytes
// apart: planes 0-7 and 8-15 are interleaved apart, as for 8-byte pixels,
// and each pixel's two halves are then joined. Fewer registers are live
// than in a 16-wide merge, so nothing spills.
void interleave16_sixteen(const uint8_t* const* planes, std::size_t p, uint8_t* out,
                          std::size_t stride) {
    __m128i low[8];
    __m128i high[8];
    for (std::size_t k = 0; k < 8; ++k) {
        low[k] = load(planes[k] + p);
        high[k] = load(planes[k + 8] + p);
    }
    merge_round<1>(low);
    merge_round<2>(low);
    merge_round<4>(low);
    merge_round<1>(high);
    merge_round<2>(high);
    merge_round<4>(high);
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t first_pixel = p + reverse_bits(i, 3) * 2;
        store(out + first_pixel * stride, _mm_unpacklo_epi64(low[i], high[i]));
        store(out + (first_pixel + 1) * stride, _mm_unpackhi_epi64(low[i], high[i]));
    }
}

template <std::size_t PIXEL_SIZE>
void interleave_vector(const PlaneStarts& planes, uint8_t* out, std::size_t pixel_count) {
    std::size_t p = 0;
    for (; pixel_count - p >= 16; p += 16) {
        interleave16<PIXEL_SIZE>(planes.data(), p, out);
    }
    interleave_fixed<PIXEL_SIZE>(planes, out, p, pixel_count);
}

// Pixel sizes that are a multiple of 16: each run of 16 planes fills its own
// 16 bytes of every pixel. Tile planes often lie a multiple of 4 KiB apart,
// so sixteen of them fall into one cache set and would evict each other
// between two loads of the same line: 64 pixels of each plane are first
// copied into one small buffer, one plane after the other.
void interleave_sixteens(const PlaneStarts& planes, uint8_t* out, std::size_t pixel_count,
                         std::size_t pixel_size) {
    constexpr std::size_t CHUNK = 64;
    alignas(16) uint8_t staged[16][CHUNK];
    const uint8_t* staged_planes[16];
    for (std::size_t k = 0; k < 16; ++k) {
        staged_planes[k] = staged[k];
    }
    std::size_t p = 0;
    for (; pixel_count - p >= CHUNK; p += CHUNK) {
        for (std::size_t g = 0; g < pixel_size; g += 16) {
            for (std::size_t k = 0; k < 16; ++k) {
                std::memcpy(staged[k], planes[g + k] + p, CHUNK);
            }
            uint8_t* chunk_out = out + p * pixel_size + g;
            for (std::size_t q = 0; q < CHUNK; q += 16) {
                interleave16_sixteen(staged_planes, q, chunk_out, pixel_size);
            }
        }
    }
    for (; pixel_count - p >= 16; p += 16) {
        for (std::size_t g = 0; g < pixel_size; g += 16) {
            interleave16_sixteen(planes.data() + g, p, out + g, pixel_size);
        }
    }
    for (; p < pixel_count; ++p) {
        for (std::size_t k = 0; k < pixel_size; ++k) {
            out[p * pixel_size + k] = planes[k][p];
        }
    }
}

// Four-byte pixels: byte k of each result is byte channel_map[k] of the
// source pixel, moved there with shifts that apply to all four lanes.
void remap4_vector(const uint8_t* in, uint8_t* out, std::size_t pixel_count,
                   const uint32_t* channel_map) {
    __m128i from_shift[4];
    __m128i to_shift[4];
    for (std::size_t k = 0; k < 4; ++k) {
        from_shift[k] = _mm_cvtsi32_si128(static_cast<int>(8 * channel_map[k]));
        to_shift[k] = _mm_cvtsi32_si128(static_cast<int>(8 * k));
    }
    const __m128i low_byte = _mm_set1_epi32(0xFF);
    std::size_t p = 0;
    for (; pixel_count - p >= 4; p += 4) {
        const __m128i pixels = load(in + p * 4);
        __m128i result = _mm_setzero_si128();
        for (std::size_t k = 0; k < 4; ++k) {
            const __m128i byte = _mm_and_si128(_mm_srl_epi32(pixels, from_shift[k]), low_byte);
            result = _mm_or_si128(result, _mm_sll_epi32(byte, to_shift[k]));
        }
        store(out + p * 4, result);
    }
    for (; p < pixel_count; ++p) {
        for (std::size_t k = 0; k < 4; ++k) {
            out[p * 4 + k] = in[p * 4 + channel_map[k]];
        }
    }
}

#endif

template <std::size_t PIXEL_SIZE>
void remap_fixed(const uint8_t* in, uint8_t* out, std::size_t pixel_count,
                 const uint32_t* channel_map) {
    std::array<uint32_t, PIXEL_SIZE> map;
    std::memcpy(map.data(), channel_map, sizeof map);
    for (std::size_t p = 0; p < pixel_count; ++p) {
        const uint8_t* from = in + p * PIXEL_SIZE;
        uint8_t* to = out + p * PIXEL_SIZE;
        for (std::size_t k = 0; k < PIXEL_SIZE; ++k) {
            to[k] = from[map[k]];
        }
    }
}

bool is_identity(const uint32_t* channel_map, std::size_t pixel_size) {
    for (std::size_t k = 0; k < pixel_size; ++k) {
        if (channel_map[k] != k) {
            return false;
        }
    }
    return true;
}

}  // namespace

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
    if (pixel_size > MOST_PLANES || pixel_count == 0) {
        interleave_plain(in, out, pixel_count, pixel_size, channel_map);
        return;
    }
    const PlaneStarts planes = plane_starts(in, pixel_count, pixel_size, channel_map);
    switch (pixel_size) {
        case 1:
            std::memcpy(out, planes[0], pixel_count);
            return;
#ifdef __SSE2__
        case 2:
            interleave_vector<2>(planes, out, pixel_count);
            return;
        case 4:
            interleave_vector<4>(planes, out, pixel_count);
            return;
        case 8:
            interleave_vector<8>(planes, out, pixel_count);
            return;
        case 16:
        case 32:
        case 48:
        case 64:
            interleave_sixteens(planes, out, pixel_count, pixel_size);
            return;
#else
        case 2:
            interleave_fixed<2>(planes, out, 0, pixel_count);
            return;
        case 4:
            interleave_fixed<4>(planes, out, 0, pixel_count);
            return;
        case 8:
            interleave_fixed<8>(planes, out, 0, pixel_count);
            return;
        case 16:
            interleave_fixed<16>(planes, out, 0, pixel_count);
            return;
#endif
        default:
            interleave_any(planes, out, pixel_count, pixel_size);
            return;
    }
}

void remap(const uint8_t* in, uint8_t* out, std::size_t pixel_count, std::size_t pixel_size,
           const uint32_t* channel_map) {
    if (is_identity(channel_map, pixel_size)) {
        if (pixel_count != 0) {
            std::memcpy(out, in, pixel_count * pixel_size);
        }
        return;
    }
    switch (pixel_size) {
        case 4:
#ifdef __SSE2__
            remap4_vector(in, out, pixel_count, channel_map);
#else
            remap_fixed<4>(in, out, pixel_count, channel_map);
#endif
            return;
        case 8:
            remap_fixed<8>(in, out, pixel_count, channel_map);
            return;
        case 16:
            remap_fixed<16>(in, out, pixel_count, channel_map);
            return;
        default:
            remap_plain(in, out, pixel_count, pixel_size, channel_map);
            return;
    }
}

}  // namespace kra::planes
