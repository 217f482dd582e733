#ifndef KRA_SRC_XML_GUARD_H
#define KRA_SRC_XML_GUARD_H

#include <cstddef>

namespace kra {

// The XML reader checks every new attribute against all earlier ones of
// its element, so one element of many attributes costs time in their
// square: a few megabytes of them take hours.
constexpr std::size_t MAX_ATTRIBUTES_PER_ELEMENT = 256;

// Whether a tag of `text` (read up to its first zero byte) may hold more
// than `limit` attributes: counts the '=' outside quotes between '<' and
// the next '>', passing over comments, CDATA sections, declarations and
// processing instructions. Linear in the text; run before parsing.
bool has_crowded_element(const char* text, std::size_t limit);

}  // namespace kra

#endif
