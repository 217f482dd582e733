#ifndef KRA_SRC_UTF8_H
#define KRA_SRC_UTF8_H

#include <string>

namespace kra {

// Each element (one code point) becomes its UTF-8 sequence. Throws
// std::range_error for a surrogate or a value above U+10FFFF.
std::string wide_to_utf8(const std::wstring& wide);

}  // namespace kra

#endif
