/*
 * Encodes a wide string as UTF-8 one element at a time, picking one to four bytes by the size of
 * the code point; an element that cannot be encoded ends the call and the partial result is
 * dropped.
 */
#include "utf8.h"

#include <cstdint>
#include <stdexcept>

namespace kra {

static_assert(sizeof(wchar_t) == 4, "paths are strings of 32-bit code points");

std::string wide_to_utf8(const std::wstring& wide)
{
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t element : wide) {
        // A negative wchar_t turns into a huge unsigned value here, so the upper limit below
        // catches it too.
        const auto cp = static_cast<uint32_t>(element);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            throw std::range_error("path holds a value that is no Unicode code point");
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace kra
