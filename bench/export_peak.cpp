// Loads a document and exports its top-level layers one at a time, each
// record dropped before the next, so that the peak resident size shows what
// one export costs on top of the loaded document. Run it under
// `/usr/bin/time -v` and compare "Maximum resident set size" with the sizes
// printed here:
//
//   export_peak DOCUMENT          loads, then exports every top-level layer
//   export_peak DOCUMENT INDEX    loads, then exports only that layer
//   export_peak DOCUMENT none     only loads

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kra/document.h"

namespace {

std::size_t stored_tile_bytes(const kra::Layer& layer) {
    std::size_t bytes = 0;
    if (layer.layer_data) {
        for (const auto& tile : layer.layer_data->tiles) {
            bytes += tile->data.size();
        }
    }
    for (const auto& child : layer.children) {
        bytes += stored_tile_bytes(*child);
    }
    return bytes;
}

void export_one(const kra::Document& document, int32_t index) {
    const std::unique_ptr<kra::ExportedLayer> record = document.get_exported_layer_at(index);
    std::printf("layer %d '%s': %zu composed bytes (%d x %d x %d)\n", index, record->name.c_str(),
                record->data.size(), record->right - record->left, record->bottom - record->top,
                record->pixel_size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DOCUMENT [INDEX | none]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    kra::Document document;
    document.load(std::wstring(path.begin(), path.end()));  // one byte per element: ASCII paths

    std::size_t stored = 0;
    for (const auto& layer : document.layers) {
        stored += stored_tile_bytes(*layer);
    }
    std::printf("%zu top-level layers, %zu bytes of stored tiles\n", document.layers.size(), stored);

    const std::string which = argc == 3 ? argv[2] : "";
    if (which == "none") {
        return 0;
    }
    const auto count = static_cast<int32_t>(document.layers.size());
    if (!which.empty()) {
        export_one(document, static_cast<int32_t>(std::strtol(which.c_str(), nullptr, 10)));
        return 0;
    }
    for (int32_t index = 0; index < count; ++index) {
        export_one(document, index);
    }
    return 0;
}
