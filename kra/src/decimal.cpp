/*
 * Reads decimal integers in two steps: a scan gathers sign, magnitude and digit count, then a
 * narrowing clamps them to 32 bits. Neither step reads at or past `end`, so the text needs no
 * terminator.
 */
#include "decimal.h"

namespace kra {

DecimalDigits scan_decimal_digits(const char* begin, const char* end)
{
    DecimalDigits scan;
    const char* p = begin;
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f' || *p == '\r' || *p == '\n')) {
        ++p;
    }
    if (p != end && (*p == '+' || *p == '-')) {
        scan.negative = *p == '-';
        ++p;
    }
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        ++scan.digits;
        const auto digit = static_cast<uint64_t>(*p - '0');
        // Tested before multiplying, since the product could wrap: at magnitude
        // 1844674407370955161 a digit 5 still fits and a 6 saturates.
        if (scan.magnitude > (UINT64_MAX - digit) / 10) {
            scan.overflow = true;
            scan.magnitude = UINT64_MAX;
        } else {
            scan.magnitude = scan.magnitude * 10 + digit;
        }
    }
    return scan;
}

DecimalScan scan_int32(const char* begin, const char* end)
{
    const DecimalDigits digits = scan_decimal_digits(begin, end);
    DecimalScan scan;
    scan.digits = digits.digits;
    // The negative side reaches one further: "-2147483648" is in range, while "2147483648" is
    // clamped to 2147483647.
    const uint64_t limit = digits.negative ? uint64_t{1} << 31 : INT32_MAX;
    if (digits.magnitude > limit) {
        scan.value = digits.negative ? INT32_MIN : INT32_MAX;
        scan.in_range = false;
    } else if (digits.negative) {
        scan.value = static_cast<int32_t>(-static_cast<int64_t>(digits.magnitude));
    } else {
        scan.value = static_cast<int32_t>(digits.magnitude);
    }
    return scan;
}

}  // namespace kra
