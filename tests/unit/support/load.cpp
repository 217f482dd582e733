/*
 * Loads a document from a UTF-8 path and captures what the load prints. The path is decoded before
 * the capture starts, so a truncated one throws without any output being redirected.
 */
#include "support/load.h"

#include <stdexcept>

namespace kra_test {

std::wstring widen_utf8(const std::string& text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = lead;
        if (lead >= 0xF0) {
            extra = 3;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
        }
        // The sequence must fit whole: a two-byte lead as the last byte makes i + 1 equal to
        // size() and throws.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            throw std::invalid_argument("truncated UTF-8");
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            // Each following byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        wide += static_cast<wchar_t>(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return wide;
}

ConsoleOutput load_captured(kra::Document& document, const std::string& path)
{
    const std::wstring wide = widen_utf8(path);
    return capture_console([&] { document.load(wide); });
}

}  // namespace kra_test
