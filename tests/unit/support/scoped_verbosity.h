#ifndef KRA_TEST_SCOPED_VERBOSITY_H
#define KRA_TEST_SCOPED_VERBOSITY_H

#include "kra/verbosity.h"

namespace kra_test {

// Sets the process-wide level for one test and puts the old one back, so
// tests that share a process do not see each other's levels.
class ScopedVerbosity {
public:
    explicit ScopedVerbosity(int level) : saved_(kra::verbosity_level)
    {
        kra::verbosity_level = level;
    }
    ~ScopedVerbosity() { kra::verbosity_level = saved_; }
    ScopedVerbosity(const ScopedVerbosity&) = delete;
    ScopedVerbosity& operator=(const ScopedVerbosity&) = delete;

private:
    int saved_;
};

}  // namespace kra_test

#endif
