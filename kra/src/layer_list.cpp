/*
 * Walks the items under one "layers" element: each gets its type from the nodetype attribute, is
 * counted against the running load's limit, and then fills itself from its XML element.
 */
#include "layer_list.h"

#include <cstring>

#include <tinyxml2.h>

#include "kra/verbosity.h"
#include "load_scope.h"

namespace kra {

void read_layer_list(const tinyxml2::XMLElement* parent, const std::string& document_name,
                     void*& archive, std::vector<std::unique_ptr<Layer>>& into)
{
    const tinyxml2::XMLElement* list = parent->FirstChildElement("layers");
    if (!list) {
        return;
    }
    for (const tinyxml2::XMLNode* node = list->FirstChild(); node; node = node->NextSibling()) {
        const tinyxml2::XMLElement* item = node->ToElement();
        if (!item) {
            break;
        }
        const char* node_type = item->Attribute("nodetype");
        LayerType type;
        // Attribute() returns null when nodetype is absent, and strcmp must not see null, so such
        // an item is passed over.
        if (node_type && std::strcmp(node_type, "paintlayer") == 0) {
            type = PAINT_LAYER;
        } else if (node_type && std::strcmp(node_type, "grouplayer") == 0) {
            type = GROUP_LAYER;
        } else {
            continue;
        }
        LoadScope* load = LoadScope::of(archive);
        // The count lives in the scope rather than in this call, so all lists read over the same
        // archive in one load share it. Skipped items never reach it.
        if (load && !load->take_layer()) {
            break;
        }
        auto layer = std::make_unique<Layer>();
        layer->type = type;
        layer->import_attributes(document_name, archive, item);
        if (verbosity_level > 1) {
            layer->print_layer_attributes();
        }
        into.push_back(std::move(layer));
    }
}

}  // namespace kra
