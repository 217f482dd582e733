#ifndef KRA_EXPORTED_LAYER_H
#define KRA_EXPORTED_LAYER_H

#include <cstdint>
#include <string>
#include <vector>

#include "kra/color_space.h"
#include "kra/layer_type.h"

namespace kra {

// A self-contained flat layer record. All zero (the empty record) stands for
// no layer. Bounds are in the layer's own pixels, relative to (x, y); `data`
// holds (bottom - top) rows of (right - left) pixels of pixel_size bytes.
struct ExportedLayer {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t opacity = 0;
    bool visible = false;
    LayerType type = PAINT_LAYER;
    ColorSpace color_space = RGBA;
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t pixel_size = 0;
    std::vector<uint8_t> data;
    std::vector<std::string> child_uuids;
};

}  // namespace kra

#endif
