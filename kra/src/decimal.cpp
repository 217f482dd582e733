#include "decimal.h"

namespace kra {

DecimalScan scan_int32(const char* begin, const char* end)
{
    DecimalScan scan;
    const char* p = begin;
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f' || *p == '\r' || *p == '\n')) {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t magnitude = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        ++scan.digits;
        if (magnitude <= INT64_C(1) << 32) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        scan.value = INT32_MAX;
        scan.in_range = false;
    } else if (value < INT32_MIN) {
        scan.value = INT32_MIN;
        scan.in_range = false;
    } else {
        scan.value = static_cast<int32_t>(value);
    }
    return scan;
}

}  // namespace kra
