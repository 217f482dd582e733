/*
 * Hands out export records of layers by position, by UUID or all at once. Position and the full
 * list cover only the top-level `layers`, while the UUID lookup uses `layer_map`, which loading
 * fills with nested layers too. A failed lookup prints an error and returns a default record, not
 * null.
 */
#include <algorithm>
#include <cstdio>

#include "kra/document.h"

namespace kra {

std::unique_ptr<ExportedLayer> Document::get_exported_layer_at(int32_t index) const
{
    if (index >= 0 && static_cast<uint64_t>(index) < static_cast<uint64_t>(layers.size())) {
        return layers[static_cast<std::size_t>(index)]->get_exported_layer();
    }
    // No line end: these lookup errors run on in one line.
    std::fprintf(stderr, "ERROR: Index %i is out of range, should be between 0 and %zi", index,
                 static_cast<std::ptrdiff_t>(layers.size()));
    return std::make_unique<ExportedLayer>();
}

std::unique_ptr<ExportedLayer> Document::get_exported_layer_with_uuid(const std::string& uuid) const
{
    const auto found = layer_map.find(uuid);
    if (found != layer_map.end()) {
        return found->second->get_exported_layer();
    }
    std::fprintf(stderr, "ERROR: There's no layer with UUID %s", uuid.c_str());
    return std::make_unique<ExportedLayer>();
}

std::vector<std::unique_ptr<ExportedLayer>> Document::get_all_exported_layers() const
{
    std::vector<std::unique_ptr<ExportedLayer>> records;
    records.reserve(layers.size());
    for (const auto& layer : layers) {
        records.push_back(layer->get_exported_layer());
    }
    // Order is the reverse of `layers`: get_exported_layer_at(0) matches the last record here.
    std::reverse(records.begin(), records.end());
    return records;
}

}  // namespace kra
