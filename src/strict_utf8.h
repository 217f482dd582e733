#ifndef STRATAFOLD_STRICT_UTF8_H
#define STRATAFOLD_STRICT_UTF8_H

#include <optional>
#include <string>

namespace stratafold {

// Decodes NUL-terminated UTF-8 into one code point per element. Nothing is
// replaced or dropped (a leading U+FEFF stays); a stray continuation byte,
// an over-long form, an encoded surrogate, a sequence cut short and any
// value above U+10FFFF give no result.
std::optional<std::wstring> decode_utf8_strictly(const char* text);

}  // namespace stratafold

#endif
