/*
 * Converts between colour space names and ColorSpace values through one shared table.
 */
#include "kra/color_space.h"

#include <cstddef>

namespace kra {

namespace {

// A name's position is its ColorSpace value, because both lookups cast between the two: "RGBA16"
// gives 1 and 1 gives "RGBA16".
const char* const COLOR_SPACE_NAMES[] = {"RGBA", "RGBA16", "RGBAF16", "RGBAF32", "CMYK"};
constexpr std::size_t NAMED_COLOR_SPACES = sizeof(COLOR_SPACE_NAMES) / sizeof(COLOR_SPACE_NAMES[0]);

}  // namespace

ColorSpace get_color_space(const std::string& name)
{
    for (std::size_t i = 0; i < NAMED_COLOR_SPACES; ++i) {
        if (name == COLOR_SPACE_NAMES[i]) {
            return static_cast<ColorSpace>(i);
        }
    }
    // The comparison is exact, so "rgba" or an empty name ends here too.
    return OTHER;
}

std::string get_color_space_name(ColorSpace color_space)
{
    // Unsigned, so that negative values fall outside the table as well.
    const auto index = static_cast<uint32_t>(color_space);
    if (index < NAMED_COLOR_SPACES) {
        return COLOR_SPACE_NAMES[index];
    }
    return "not supported";
}

}  // namespace kra
