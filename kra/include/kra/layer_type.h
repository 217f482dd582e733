/*
 * Tells layers that carry pixel data from layers that carry children.
 */
#ifndef KRA_LAYER_TYPE_H
#define KRA_LAYER_TYPE_H

#include <cstdint>

namespace kra {

enum LayerType : int32_t {
    PAINT_LAYER = 0,
    GROUP_LAYER = 1,
};

}  // namespace kra

#endif
