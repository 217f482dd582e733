#ifndef KRA_COLOR_SPACE_H
#define KRA_COLOR_SPACE_H

#include <cstdint>
#include <string>

#include "kra/api.h"

namespace kra {

// Colour space of an image or a paint layer, as named by `colorspacename`.
enum ColorSpace : int32_t {
    RGBA = 0,
    RGBA16 = 1,
    RGBAF16 = 2,
    RGBAF32 = 3,
    CMYK = 4,
    OTHER = 5,
};

// Exact, case-sensitive comparison; every unknown name gives OTHER.
KRA_API ColorSpace get_color_space(const std::string& name);

// "RGBA" ... "CMYK" for 0 to 4, "not supported" for anything else.
KRA_API std::string get_color_space_name(ColorSpace color_space);

}  // namespace kra

#endif
