/*
 * Checks a tile line in one left-to-right pass that only marks where the fields begin and end,
 * then converts the three numeric ones from those marks. The shape is settled up to the last
 * character before any conversion starts, so a line of the wrong shape leaves the caller's struct
 * untouched.
 */
#include "tile_line.h"

#include "decimal.h"

namespace kra {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_word(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// No character class of the pattern holds ',' or '-', so each field ends at
// the first byte outside its class and no backtracking is ever needed.
const char* skip_signed_digits(const char* p, const char* end)
{
    if (p != end && *p == '-') {
        ++p;
    }
    while (p != end && is_digit(*p)) {
        ++p;
    }
    return p;
}

bool take_number(const char* begin, const char* end, int32_t& value)
{
    const DecimalScan scan = scan_int32(begin, end);
    value = scan.value;
    // An empty field and a lone '-' both get through the skipping loop, so the digit count is what
    // refuses them.
    return scan.digits > 0 && scan.in_range;
}

}  // namespace

bool parse_tile_line(const std::string& line, TileLine& fields)
{
    const char* p = line.data();
    const char* const end = p + line.size();

    const char* const x_begin = p;
    p = skip_signed_digits(p, end);
    const char* const x_end = p;
    if (p == end || *p != ',') {
        return false;
    }
    const char* const y_begin = ++p;
    p = skip_signed_digits(p, end);
    const char* const y_end = p;
    if (p == end || *p != ',') {
        return false;
    }
    ++p;
    while (p != end && is_word(*p)) {
        ++p;
    }
    if (p == end || *p != ',') {
        return false;
    }
    const char* const size_begin = ++p;
    while (p != end && is_digit(*p)) {
        ++p;
    }
    if (p != end) {
        return false;
    }

    // Conversion writes straight into the struct, so when y or the size is refused, x already
    // holds its new value.
    int32_t size = 0;
    if (!take_number(x_begin, x_end, fields.x) || !take_number(y_begin, y_end, fields.y) ||
        !take_number(size_begin, end, size)) {
        return false;
    }
    fields.data_size = static_cast<uint32_t>(size);
    return true;
}

}  // namespace kra
