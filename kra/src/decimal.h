#ifndef KRA_SRC_DECIMAL_H
#define KRA_SRC_DECIMAL_H

#include <cstddef>
#include <cstdint>

namespace kra {

// A base-10 number at the start of [begin, end) as the C library's strtol
// family reads it: blanks (space, tab, vertical tab, form feed, carriage
// return, line feed) skipped, an optional sign, then digits up to the first
// other byte. The magnitude saturates at UINT64_MAX.
struct DecimalDigits {
    bool negative = false;
    uint64_t magnitude = 0;
    std::size_t digits = 0;
    bool overflow = false;
};

DecimalDigits scan_decimal_digits(const char* begin, const char* end);

// The number as a 32-bit signed value; `digits` tells how many digits were
// read, and a value outside the 32-bit range is clamped to it with
// `in_range` false.
struct DecimalScan {
    int32_t value = 0;
    std::size_t digits = 0;
    bool in_range = true;
};

DecimalScan scan_int32(const char* begin, const char* end);

}  // namespace kra

#endif
