#ifndef STRATAFOLD_FUZZ_CHECKS_H
#define STRATAFOLD_FUZZ_CHECKS_H

#include <cstdint>
#include <cstdlib>

namespace fuzz {

// A broken property ends the run, so that the fuzzer keeps the input.
inline void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// a * b * c, or INT64_MAX where that overflows.
inline int64_t product(int64_t a, int64_t b, int64_t c)
{
    int64_t ab = 0;
    int64_t abc = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc)) {
        return INT64_MAX;
    }
    return abc;
}

}  // namespace fuzz

#endif
