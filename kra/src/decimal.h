#ifndef KRA_SRC_DECIMAL_H
#define KRA_SRC_DECIMAL_H

#include <cstddef>
#include <cstdint>

namespace kra {

// Reads a base-10 number at the start of [begin, end) the way the C
// library's strtol does: blanks (space, tab, vertical tab, form feed,
// carriage return, line feed) skipped, an optional sign, then digits up to
// the first other byte. `digits` tells how many digits were read; a value
// outside the 32-bit range is clamped to it and `in_range` is false.
struct DecimalScan {
    int32_t value = 0;
    std::size_t digits = 0;
    bool in_range = true;
};

DecimalScan scan_int32(const char* begin, const char* end);

}  // namespace kra

#endif
