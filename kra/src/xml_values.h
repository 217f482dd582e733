#ifndef KRA_SRC_XML_VALUES_H
#define KRA_SRC_XML_VALUES_H

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace kra::xml {

// Attribute readers with the conversions of the C library's formatted input
// ("%u", "%d"), so that the results do not depend on the XML library's own
// extensions (it also reads hexadecimal).

// The attribute's text; a missing attribute reads as the empty text.
std::string text(const tinyxml2::XMLElement* element, const char* name);

// "%u": blanks skipped, optional sign, decimal digits; a leading minus gives
// the two's complement. Missing or without digits: `fallback`.
uint32_t unsigned_value(const tinyxml2::XMLElement* element, const char* name, uint32_t fallback);

// A decimal number (0 is false, anything else true), else exactly
// true/True/TRUE or false/False/FALSE, else `fallback`.
bool bool_value(const tinyxml2::XMLElement* element, const char* name, bool fallback);

// The scan behind both: reads an optionally signed decimal at the start of
// `text` (after blanks) into the low 32 bits of its value. False when no
// digit follows.
bool scan_decimal(const char* text, uint32_t& value);

}  // namespace kra::xml

#endif
