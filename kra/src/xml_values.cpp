#include "xml_values.h"

#include <tinyxml2.h>

#include <cstring>

namespace kra::xml {

namespace {

bool is_scan_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool scan_decimal(const char* text, uint32_t& value)
{
    const char* p = text;
    while (is_scan_blank(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return false;
    }
    // Saturates like the C library's strtoul on overflow.
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const auto digit = static_cast<uint64_t>(*p - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    const uint64_t result = overflow ? UINT64_MAX : negative ? (~magnitude + 1) : magnitude;
    value = static_cast<uint32_t>(result);
    return true;
}

std::string text(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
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
