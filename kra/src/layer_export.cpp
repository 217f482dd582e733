/*
 * Builds a standalone record of one layer: the shared attributes are copied first, then a group
 * adds its children's uuids and a paint layer adds its bounds and composed pixels.
 */
#include <cstdio>

#include "kra/layer.h"

namespace kra {

std::unique_ptr<ExportedLayer> Layer::get_exported_layer() const
{
    auto record = std::make_unique<ExportedLayer>();
    record->name = name;
    record->x = x;
    record->y = y;
    record->opacity = opacity;
    record->visible = visible;
    record->type = type;

    if (type == GROUP_LAYER) {
        // Only direct children are named, in their stored order; deeper descendants do not appear
        // in this record.
        record->child_uuids.reserve(children.size());
        for (const auto& child : children) {
            record->child_uuids.push_back(child->uuid);
        }
    } else if (type == PAINT_LAYER) {
        record->color_space = color_space;
        if (!layer_data) {
            return record;  // its tile stream was missing at load
        }
        // A non-null result is the reason text. Asking before any bounds are copied means a record
        // carries either all of the pixel fields or none.
        if (const char* problem = layer_data->_composition_problem(color_space)) {
            // Bounds and pixel size stay 0 so that they agree with the empty data.
            std::printf("WARNING: Pixels of layer '%s' cannot be composed: %s\n", name.c_str(), problem);
            return record;
        }
        record->top = layer_data->get_top();
        record->left = layer_data->get_left();
        record->bottom = layer_data->get_bottom();
        record->right = layer_data->get_right();
        record->pixel_size = layer_data->pixel_size;
        record->data = layer_data->get_composed_data(color_space);
    }
    return record;
}

}  // namespace kra
