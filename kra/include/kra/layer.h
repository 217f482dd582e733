#ifndef KRA_LAYER_H
#define KRA_LAYER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kra/api.h"
#include "kra/color_space.h"
#include "kra/exported_layer.h"
#include "kra/layer_data.h"
#include "kra/layer_type.h"

namespace tinyxml2 {
class XMLElement;
}

namespace kra {

// One layer element of `maindoc.xml`: its attributes, a paint layer's tile
// stream and a group layer's children.
class KRA_API Layer {
public:
    std::string filename;
    std::string name;
    std::string uuid;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t opacity = 0;
    bool visible = true;
    LayerType type = PAINT_LAYER;
    ColorSpace color_space = RGBA;
    std::unique_ptr<LayerData> layer_data;
    std::vector<std::unique_ptr<Layer>> children;

    // Reads the element's attributes and, by `type`, the paint layer's tile
    // stream from the archive or the group's own layer list.
    void import_attributes(const std::string& document_name, void*& archive,
                           const tinyxml2::XMLElement* element);
    void _import_paint_attributes(const std::string& document_name, void*& archive,
                                  const tinyxml2::XMLElement* element);
    void _import_group_attributes(const std::string& document_name, void*& archive,
                                  const tinyxml2::XMLElement* element);

    void print_layer_attributes() const;
    void _print_paint_layer_attributes() const;
    void _print_group_layer_attributes() const;

    // A flat copy of this layer; a paint layer's pixels are composed anew.
    std::unique_ptr<ExportedLayer> get_exported_layer() const;
};

}  // namespace kra

#endif
