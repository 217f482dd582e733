#ifndef KRA_TEST_CAPTURE_H
#define KRA_TEST_CAPTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace kra_test {

struct ConsoleOutput {
    std::string out;
    std::string err;
};

// Runs `action` with standard output and standard error captured, and
// returns what each received. Captures do not nest.
template <class Action>
ConsoleOutput capture_console(Action&& action)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ConsoleOutput output;
    try {
        action();
    } catch (...) {
        output.out = testing::internal::GetCapturedStdout();
        output.err = testing::internal::GetCapturedStderr();
        throw;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
}

}  // namespace kra_test

#endif
