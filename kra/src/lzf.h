#ifndef KRA_SRC_LZF_H
#define KRA_SRC_LZF_H

#include <cstddef>
#include <cstdint>

namespace kra::lzf {

// Spare bytes that decode_fast() may scribble on after `capacity`. A caller
// of decode_fast() allocates capacity + OUTPUT_SLACK bytes.
constexpr std::size_t OUTPUT_SLACK = 16;

// Decodes the LZF stream in[0, in_size) into out[0, capacity), one
// instruction after the other. Reads no byte outside in[0, in_size) and
// writes no byte outside out[0, capacity). Returns the number of bytes
// written, or 0 when in_size is 0 or an instruction fails a check (output
// overrun, reference before out[0], input needed past the end); the bytes of
// the instructions before a failing one stay in `out`, and every byte after
// the last one written keeps what the caller put there.
int32_t decode(const uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t capacity);

// Same result, and the same bytes in out[0, capacity), as decode(); faster.
// It may also write to out[capacity, capacity + OUTPUT_SLACK), which the
// caller must own and must not rely on.
int32_t decode_fast(const uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t capacity);

}  // namespace kra::lzf

#endif
