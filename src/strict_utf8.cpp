#include "strict_utf8.h"

#include <cstdint>

namespace stratafold {

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

std::optional<std::wstring> decode_utf8_strictly(const char* text) {
    static_assert(sizeof(wchar_t) == 4, "paths are handed on as 32-bit code points");
    std::wstring wide;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (bytes[i] != 0) {
        const unsigned char lead = bytes[i];
        std::size_t length = 0;
        uint32_t code_point = 0;
        // The range of the second byte is narrower after some leads: that
        // is what rules out over-long forms, surrogates and values past
        // U+10FFFF without a separate check.
        unsigned char second_low = 0x80;
        unsigned char second_high = 0xBF;
        if (lead < 0x80) {
            length = 1;
            code_point = lead;
        } else if (in_range(lead, 0xC2, 0xDF)) {
            length = 2;
            code_point = lead & 0x1Fu;
        } else if (in_range(lead, 0xE0, 0xEF)) {
            length = 3;
            code_point = lead & 0x0Fu;
            second_low = lead == 0xE0 ? 0xA0 : 0x80;
            second_high = lead == 0xED ? 0x9F : 0xBF;
        } else if (in_range(lead, 0xF0, 0xF4)) {
            length = 4;
            code_point = lead & 0x07u;
            second_low = lead == 0xF0 ? 0x90 : 0x80;
            second_high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // A NUL here is a sequence cut short; the check stops at it.
            const unsigned char next = bytes[i + k];
            const bool fits = k == 1 ? in_range(next, second_low, second_high)
                                     : in_range(next, 0x80, 0xBF);
            if (!fits) {
                return std::nullopt;
            }
            code_point = (code_point << 6) | (next & 0x3Fu);
        }
        wide.push_back(static_cast<wchar_t>(code_point));
        i += length;
    }
    return wide;
}

}  // namespace stratafold
