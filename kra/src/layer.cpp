/*
 * Fills one layer from its XML element and, for a paint layer, from the archive entry that holds
 * its tiles. `type` is read here but not set, so it must be right before the import starts. A
 * group passes its element and `children` to read_layer_list(), the same walk that builds the
 * document's top level. The archive's current entry is shared state, so locating, sizing and
 * reading a paint entry must follow each other directly.
 */
#include "kra/layer.h"

#include <unzip.h>

#include <algorithm>
#include <cstdio>

#include <tinyxml2.h>

#include "archive.h"
#include "kra/archive_entry.h"
#include "layer_list.h"
#include "load_scope.h"
#include "xml_values.h"

namespace kra {

void Layer::import_attributes(const std::string& document_name, void*& archive,
                              const tinyxml2::XMLElement* element)
{
    filename = xml::text(element, "filename");
    name = xml::text(element, "name");
    uuid = xml::text(element, "uuid");
    // Offsets pass through an unsigned value, and the cast restores the sign: 4294967295 becomes
    // -1.
    x = static_cast<int32_t>(xml::unsigned_value(element, "x", 0));
    y = static_cast<int32_t>(xml::unsigned_value(element, "y", 0));
    // Only the low byte is kept, so 256 becomes 0, not 255.
    opacity = static_cast<uint8_t>(xml::unsigned_value(element, "opacity", 0) & 0xFF);
    visible = xml::bool_value(element, "visible", true);

    if (type == GROUP_LAYER) {
        _import_group_attributes(document_name, archive, element);
    } else if (type == PAINT_LAYER) {
        _import_paint_attributes(document_name, archive, element);
    }
}

void Layer::_import_paint_attributes(const std::string& document_name, void*& archive,
                                     const tinyxml2::XMLElement* element)
{
    color_space = get_color_space(xml::text(element, "colorspacename"));

    // Document name "a" and filename "layer2" give "a/layers/layer2".
    const std::string path = document_name + "/layers/" + filename;
    // With no load scope for this archive, the zip reader searches for the entry itself and
    // nothing is charged.
    LoadScope* load = LoadScope::of(archive);
    int status = load ? load->locate(path) : unzLocateFile(archive, path.c_str(), 1);
    // Charged with the most that reading the entry can cost, before it is
    // read; once the load's layer bytes are spent, it has said so once.
    if (status == UNZ_OK && load &&
        !load->take_bytes(std::min<uint64_t>(declared_size(archive), MAX_ENTRY_BYTES), path)) {
        return;
    }
    std::vector<unsigned char> stream;
    if (status == UNZ_OK) {
        status = extract_current_file_to_vector(archive, stream);
    }
    // Covers a failed search and a failed read alike, ENTRY_TOO_LARGE included; `layer_data` stays
    // as it was.
    if (status != UNZ_OK) {
        std::printf("ERROR: Layer entry with path '%s' could not be found in KRA archive.\n", path.c_str());
        return;
    }
    auto data = std::make_unique<LayerData>();
    data->import_attributes(stream);
    // A second charge, by tile count: tiles with few stored bytes make the entry cheap to read,
    // yet each still costs memory for its own record. The tiles are attached to the layer only
    // once this is granted; otherwise `data` frees them on return.
    if (load && !load->take_bytes(uint64_t{data->tiles.size()} * LoadScope::TILE_COST, path)) {
        return;
    }
    layer_data = std::move(data);
}

void Layer::_import_group_attributes(const std::string& document_name, void*& archive,
                                     const tinyxml2::XMLElement* element)
{
    read_layer_list(element, document_name, archive, children);
}

void Layer::print_layer_attributes() const
{
    std::printf("----- Layer with name '%s' contains following values:\n", name.c_str());
    std::printf("   >> filename = %s\n", filename.c_str());
    std::printf("   >> name = %s\n", name.c_str());
    std::printf("   >> uuid = %s\n", uuid.c_str());
    std::printf("   >> x = %i\n", x);
    std::printf("   >> y = %i\n", y);
    std::printf("   >> opacity = %i\n", opacity);
    std::printf("   >> visible = %s\n", visible ? "true" : "false");
    std::printf("   >> type = %i\n", type);
    if (type == PAINT_LAYER) {
        _print_paint_layer_attributes();
    } else if (type == GROUP_LAYER) {
        _print_group_layer_attributes();
    }
}

void Layer::_print_paint_layer_attributes() const
{
    std::printf("   -- Additional attributes specific to this layer's type (= PAINT_LAYER):\n");
    std::printf("   >> color_space = %i\n", color_space);
}

void Layer::_print_group_layer_attributes() const
{
    std::printf("   -- Additional attributes specific to this layer's type (= GROUP_LAYER):\n");
    std::printf("   >> children:\n");
    // Lists direct children only; a nested group appears by name and UUID without its own
    // children.
    for (const auto& child : children) {
        std::printf("      - '%s' (%s)\n", child->name.c_str(), child->uuid.c_str());
    }
}

}  // namespace kra
