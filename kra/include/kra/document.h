#ifndef KRA_DOCUMENT_H
#define KRA_DOCUMENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kra/api.h"
#include "kra/color_space.h"
#include "kra/exported_layer.h"
#include "kra/layer.h"

namespace kra {

// One KRA or KRZ file: the image's attributes, its layer tree and an index
// from layer UUID to the first layer (pre-order) that holds it.
class KRA_API Document {
public:
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    ColorSpace color_space = RGBA;
    std::vector<std::unique_ptr<Layer>> layers;
    std::unordered_map<std::string, const std::unique_ptr<Layer>&> layer_map;

    // Opens the archive at `path` (one code point per element) and refills
    // the document. A file that cannot be opened, lacks `maindoc.xml` or
    // holds no DOC/IMAGE element prints one line and changes nothing.
    // Throws std::range_error for a path that UTF-8 cannot encode.
    void load(const std::wstring& path);

    void print_document_attributes() const;

    std::vector<std::unique_ptr<Layer>> _parse_layers(void*& archive,
                                                      const tinyxml2::XMLElement* image);
    void _create_layer_map();
    void _add_layer_to_map(const std::unique_ptr<Layer>& layer);

    std::unique_ptr<ExportedLayer> get_exported_layer_at(int32_t index) const;
    std::unique_ptr<ExportedLayer> get_exported_layer_with_uuid(const std::string& uuid) const;
    // Every top-level layer, last one first.
    std::vector<std::unique_ptr<ExportedLayer>> get_all_exported_layers() const;
};

}  // namespace kra

#endif
