/*
 * Checks that colour space names map to their enumeration values and back, and that the library's
 * verbosity level starts at 1.
 */
#include "kra/color_space.h"
#include "kra/verbosity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Read before any test can change it: the level a fresh process starts at.
const int level_at_start = kra::verbosity_level;

TEST(ColorSpace, NamesMapByExactComparison)
{
    // The near misses cover case, spaces, prefixes and longer names. The last one has an explicit
    // length of 5, so its zero byte is part of the string; a comparison that stopped at the zero
    // would take it for "RGBA".
    const std::pair<std::string, kra::ColorSpace> cases[] = {
        {"RGBA", kra::RGBA},       {"RGBA16", kra::RGBA16},   {"RGBAF16", kra::RGBAF16},
        {"RGBAF32", kra::RGBAF32}, {"CMYK", kra::CMYK},       {"rgba", kra::OTHER},
        {"cmyk", kra::OTHER},      {"RGBA ", kra::OTHER},     {" RGBA", kra::OTHER},
        {"RGB", kra::OTHER},       {"RGBAF", kra::OTHER},     {"RGBA16F", kra::OTHER},
        {"", kra::OTHER},          {"GRAYA", kra::OTHER},     {std::string("RGBA\0", 5), kra::OTHER},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(kra::get_color_space(name), expected) << "name '" << name << "'";
    }
}

TEST(ColorSpace, ValuesMapBackToTheirNames)
{
    for (const char* name : {"RGBA", "RGBA16", "RGBAF16", "RGBAF32", "CMYK"}) {
        EXPECT_EQ(kra::get_color_space_name(kra::get_color_space(name)), name);
    }
    // 5 is the value of OTHER itself; the others name no enumerator, yet must give the same text.
    for (int value : {5, 6, -1, 1 << 30}) {
        EXPECT_EQ(kra::get_color_space_name(static_cast<kra::ColorSpace>(value)), "not supported")
            << "value " << value;
    }
}

TEST(Verbosity, StartsAtOne)
{
    EXPECT_EQ(level_at_start, 1);
}

}  // namespace
