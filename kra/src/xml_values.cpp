/*
 * Reads XML attributes as text, numbers and flags. The number and flag readers share one decimal
 * scan and return the caller's fallback when the attribute is missing or unusable; the flag reader
 * tries the number first and compares words only when the scan finds no digits.
 */
#include "xml_values.h"

#include <tinyxml2.h>

#include <cstring>

#include "decimal.h"

namespace kra::xml {

bool scan_decimal(const char* text, uint32_t& value)
{
    const DecimalDigits scan = scan_decimal_digits(text, text + std::strlen(text));
    if (scan.digits == 0) {
        return false;
    }
    // Like strtoul: an overflow saturates, a minus gives the two's complement.
    const uint64_t result =
        scan.overflow ? UINT64_MAX : scan.negative ? (~scan.magnitude + 1) : scan.magnitude;
    // Keeps the low 32 bits: "-1" has magnitude 1, which becomes 2^64 - 1 and then 4294967295, the
    // same result an overflow gives.
    value = static_cast<uint32_t>(result);
    return true;
}

std::string text(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    // A std::string must not be built from a null pointer, so a missing attribute is handled
    // apart.
    return value ? std::string(value) : std::string();
}

uint32_t unsigned_value(const tinyxml2::XMLElement* element, const char* name, uint32_t fallback)
{
    const char* value = element->Attribute(name);
    uint32_t result = 0;
    if (value && scan_decimal(value, result)) {
        return result;
    }
    return fallback;
}

bool bool_value(const tinyxml2::XMLElement* element, const char* name, bool fallback)
{
    const char* value = element->Attribute(name);
    if (!value) {
        return fallback;
    }
    uint32_t number = 0;
    if (scan_decimal(value, number)) {
        return number != 0;
    }
    for (const char* word : {"true", "True", "TRUE"}) {
        if (std::strcmp(value, word) == 0) {
            return true;
        }
    }
    for (const char* word : {"false", "False", "FALSE"}) {
        if (std::strcmp(value, word) == 0) {
            return false;
        }
    }
    return fallback;
}

}  // namespace kra::xml
