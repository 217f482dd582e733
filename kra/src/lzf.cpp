#include "lzf.h"

#include <cstring>
#include <limits>

namespace kra::lzf {

namespace {

// The count comes back as a signed 32-bit value, so no call may claim more
// output than that can express.
std::size_t usable_capacity(std::size_t capacity) {
    constexpr auto most = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
    return capacity < most ? capacity : most;
}

// Bytes from `from` up to `to`.
template <typename T>
std::size_t room(const T* from, const T* to) {
    return static_cast<std::size_t>(to - from);
}

void copy4(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 4); }
void copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }
void copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Copies 1 to 32 bytes, exactly, between ranges that do not overlap: short
// counts go as two blocks that overlap in the middle rather than as one
// block that runs past the end.
void copy_exact(uint8_t* to, const uint8_t* from, std::size_t count) {
    if (count >= 16) {
        copy16(to, from);
        copy16(to + count - 16, from + count - 16);
    } else if (count >= 8) {
        copy8(to, from);
        copy8(to + count - 8, from + count - 8);
    } else if (count >= 4) {
        copy4(to, from);
        copy4(to + count - 4, from + count - 4);
    } else {
        to[0] = from[0];
        to[count / 2] = from[count / 2];
        to[count - 1] = from[count - 1];
    }
}

// Writes exactly `count` bytes copied from `distance` bytes back, giving the
// bytes of a front-to-back byte copy: a distance below the count repeats
// the bytes just written.
void copy_reference(uint8_t* to, std::size_t distance, std::size_t count) {
    const uint8_t* from = to - distance;
    if (distance >= count) {
        // Source and destination do not overlap.
        if (count <= 32) {
            copy_exact(to, from, count);
            return;
        }
        std::size_t done = 0;
        for (; count - done > 16; done += 16) {
            copy16(to + done, from + done);
        }
        copy16(to + count - 16, from + count - 16);
        return;
    }
    if (distance == 1) {
        std::memset(to, *from, count);
        return;
    }
    if (distance >= 8) {
        // Each step reads only bytes already written; the last one ends at
        // the count and writes a few bytes again with the same values.
        std::size_t done = 0;
        for (; count - done >= 8; done += 8) {
            copy8(to + done, from + done);
        }
        if (done < count) {
            copy8(to + count - 8, from + count - 8);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i];
    }
}

// i % distance, for distances 1 to 7.
constexpr uint8_t REPEAT_INDEX[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1},
    {0, 1, 2, 0, 1, 2, 0, 1}, {0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 4, 0, 1, 2},
    {0, 1, 2, 3, 4, 5, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 0},
};

// Writes 8 bytes that continue the last `distance` (1 to 7) bytes before
// `to` periodically: the first ones are what a byte-by-byte copy from
// `distance` back gives, at any count up to 8. Reads only bytes before `to`.
void repeat8(uint8_t* to, std::size_t distance) {
    const uint8_t* from = to - distance;
    const uint8_t* index = REPEAT_INDEX[distance];
    uint8_t pattern[8];
    for (int i = 0; i < 8; ++i) {
        pattern[i] = from[index[i]];
    }
    std::memcpy(to, pattern, 8);
}

// The fast loop copies short runs and references as one 16- or 8-byte block,
// so it leaves junk in up to 16 bytes after the write position. Decoding
// that goes on overwrites the junk; decoding that stops there (a failed
// check, or a stream shorter than the output) must leave those bytes as the
// caller had them, since out[0, capacity) has to match the plain decoder.
// So before every such block the guard keeps the caller's bytes that the
// block may be the first to overwrite, and on the way out it puts back the
// ones after the final write position.
//
// Junk never reaches past `frontier`, and every block starts at or after
// the previous one, so the bytes to keep are the 16 from
// max(frontier, block start): no earlier block has touched them. They go
// into a ring indexed by output position; each is stored twice, 64 bytes
// apart, so that ring[(position % 64) + 64] holds it even where the 16 bytes
// wrap around the end of the ring.
class JunkGuard {
public:
    explicit JunkGuard(uint8_t* out) : out_(out) {}

    // Before a block write of at most 16 bytes at out[at]; out[at, at + 32)
    // must lie inside the output.
    void before_block(std::size_t at) {
        const std::size_t keep = frontier_ > at ? frontier_ : at;
        uint8_t kept[16];
        std::memcpy(kept, out_ + keep, 16);
        std::memcpy(ring_ + keep % 64, kept, 16);
        std::memcpy(ring_ + keep % 64 + 64, kept, 16);
        frontier_ = at + 16;
    }

    // Puts the caller's bytes back from out[end] on; passes the result on.
    int32_t finish(std::size_t end, int32_t result) {
        for (std::size_t p = end; p < frontier_; ++p) {
            out_[p] = ring_[p % 64 + 64];
        }
        return result;
    }

private:
    uint8_t* out_;
    std::size_t frontier_ = 0;
    uint8_t ring_[144] = {};
};

}  // namespace

int32_t decode(const uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t capacity) {
    if (in_size == 0) {
        return 0;
    }
    capacity = usable_capacity(capacity);
    std::size_t read = 0;
    std::size_t written = 0;
    do {
        const unsigned control = in[read++];
        if (control < 32) {
            const std::size_t run = control + 1u;
            if (run > capacity - written) {
                return 0;
            }
            if (run > in_size - read) {
                return 0;
            }
            for (std::size_t i = 0; i < run; ++i) {
                out[written + i] = in[read + i];
            }
            read += run;
            written += run;
        } else {
            std::size_t length = (control >> 5) - 1u;
            if (length == 6) {
                if (read >= in_size) {
                    return 0;
                }
                length = in[read++] + 6u;
            }
            length += 3;
            if (length > capacity - written) {
                return 0;
            }
            if (read >= in_size) {
                return 0;
            }
            const std::size_t distance = ((control & 0x1Fu) << 8) + in[read++] + 1u;
            if (distance > written) {
                return 0;
            }
            for (std::size_t i = 0; i < length; ++i) {
                out[written + i] = out[written + i - distance];
            }
            written += length;
        }
    } while (read < in_size);
    return static_cast<int32_t>(written);
}

int32_t decode_fast(const uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t capacity) {
    if (in_size == 0) {
        return 0;
    }
    const uint8_t* ip = in;
    const uint8_t* const in_end = in + in_size;
    uint8_t* op = out;
    uint8_t* const out_end = out + usable_capacity(capacity);
    JunkGuard guard(out);

    // Far from both ends, every instruction can read all the input bytes it
    // may need (at most 34) and write a whole block (at most 32 bytes, and
    // the guard reads 32): literal runs then always pass their two checks.
    // Both loops make the other checks in decode()'s order.
    const uint8_t* const in_fast_end = in_size > 40 ? in_end - 40 : in;
    uint8_t* const out_fast_end = room(out, out_end) > 48 ? out_end - 48 : out;
    while (ip < in_fast_end && op < out_fast_end) {
        const unsigned control = *ip++;
        if (control < 32) {
            const std::size_t run = control + 1u;
            if (run <= 16) {
                guard.before_block(room(out, op));
                copy16(op, ip);
            } else {
                copy_exact(op, ip, run);
            }
            ip += run;
            op += run;
            continue;
        }
        std::size_t length = (control >> 5) + 2u;
        if (length == 9) {
            length = *ip++ + 9u;
            if (length > room(op, out_end)) {
                return guard.finish(room(out, op), 0);
            }
        }
        const std::size_t distance = ((control & 0x1Fu) << 8) + *ip++ + 1u;
        if (distance > room(out, op)) {
            return guard.finish(room(out, op), 0);
        }
        if (length <= 8) {
            guard.before_block(room(out, op));
            if (distance >= 8) {
                copy8(op, op - distance);
            } else {
                repeat8(op, distance);
            }
        } else {
            copy_reference(op, distance, length);
        }
        op += length;
    }

    while (ip < in_end) {
        const unsigned control = *ip++;
        if (control < 32) {
            const std::size_t run = control + 1u;
            if (run > room(op, out_end) || run > room(ip, in_end)) {
                return guard.finish(room(out, op), 0);
            }
            copy_exact(op, ip, run);
            ip += run;
            op += run;
            continue;
        }
        std::size_t length = (control >> 5) + 2u;
        if (length == 9) {
            if (ip >= in_end) {
                return guard.finish(room(out, op), 0);
            }
            length = *ip++ + 9u;
        }
        if (length > room(op, out_end) || ip >= in_end) {
            return guard.finish(room(out, op), 0);
        }
        const std::size_t distance = ((control & 0x1Fu) << 8) + *ip++ + 1u;
        if (distance > room(out, op)) {
            return guard.finish(room(out, op), 0);
        }
        copy_reference(op, distance, length);
        op += length;
    }
    return guard.finish(room(out, op), static_cast<int32_t>(op - out));
}

}  // namespace kra::lzf
