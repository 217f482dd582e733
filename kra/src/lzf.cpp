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
    return decode(in, in_size, out, capacity);
}

}  // namespace kra::lzf
