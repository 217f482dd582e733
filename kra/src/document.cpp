#include "kra/document.h"

#include <cstdio>

#include <tinyxml2.h>

#include "archive.h"
#include "kra/archive_entry.h"
#include "kra/verbosity.h"
#include "layer_list.h"
#include "load_scope.h"
#include "utf8.h"
#include "xml_guard.h"
#include "xml_values.h"

namespace kra {

namespace {

// A real maindoc.xml is some hundreds of bytes a layer; the parsed tree
// takes up to thirty times the text.
constexpr std::size_t MAX_MAINDOC_BYTES = std::size_t{16} << 20;

}  // namespace

void Document::load(const std::wstring& path)
{
    const std::string utf8_path = wide_to_utf8(path);

    Archive archive(utf8_path);
    if (!archive.is_open()) {
        std::fprintf(stderr, "ERROR: Failed to open KRA/KRZ archive at path '%s'\n", utf8_path.c_str());
        return;
    }
    if (unzLocateFile(archive.handle(), "maindoc.xml", 1) != UNZ_OK) {
        std::fprintf(stderr, "ERROR: Required file 'maindoc.xml' is missing in archive ('%s')\n",
                     utf8_path.c_str());
        return;
    }
    if (verbosity_level > 0) {
        std::printf("Found 'maindoc.xml', extracting document and layer properties\n");
    }

    // Other failures of the read leave what arrived to the parser.
    std::vector<unsigned char> bytes;
    if (read_current_entry(archive.handle(), bytes, MAX_MAINDOC_BYTES) == ENTRY_TOO_LARGE) {
        std::fprintf(stderr, "ERROR: File 'maindoc.xml' is larger than %zu MiB in archive ('%s')\n",
                     MAX_MAINDOC_BYTES >> 20, utf8_path.c_str());
        return;
    }
    // The parser reads up to the first zero byte; the terminator ends a
    // document that has none.
    bytes.push_back(0);
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (has_crowded_element(text, MAX_ATTRIBUTES_PER_ELEMENT)) {
        std::fprintf(stderr,
                     "ERROR: An element of 'maindoc.xml' has more than %zu attributes in archive ('%s')\n",
                     MAX_ATTRIBUTES_PER_ELEMENT, utf8_path.c_str());
        return;
    }

    tinyxml2::XMLDocument xml;
    xml.Parse(text);
    const tinyxml2::XMLElement* doc = xml.FirstChildElement("DOC");
    const tinyxml2::XMLElement* image = doc ? doc->FirstChildElement("IMAGE") : nullptr;
    if (!image) {
        std::fprintf(stderr, "ERROR: No 'IMAGE' element inside a 'DOC' element in 'maindoc.xml' ('%s')\n",
                     utf8_path.c_str());
        return;
    }

    width = xml::unsigned_value(image, "width", 0);
    height = xml::unsigned_value(image, "height", 0);
    name = xml::text(image, "name");
    color_space = get_color_space(xml::text(image, "colorspacename"));

    if (verbosity_level > 1) {
        print_document_attributes();
    }

    // The limits and the entry index of this load's layer walk.
    LoadScope scope(archive.handle());
    // Built aside and swapped in whole, so that a walk that throws leaves
    // the previous layers and their index untouched.
    std::vector<std::unique_ptr<Layer>> new_layers = _parse_layers(archive.handle(), image);
    layers = std::move(new_layers);
    try {
        _create_layer_map();
    } catch (...) {
        // Out of memory while indexing: no layers rather than an index
        // that misses some of them.
        layer_map.clear();
        layers.clear();
        throw;
    }
}

std::vector<std::unique_ptr<Layer>> Document::_parse_layers(void*& archive,
                                                            const tinyxml2::XMLElement* image)
{
    std::vector<std::unique_ptr<Layer>> top_level;
    if (verbosity_level > 1) {
        std::fputs("Recursively extracting layer attributes and data from 'maindoc.xml'...\n", stdout);
    }
    read_layer_list(image, name, archive, top_level);
    return top_level;
}

void Document::_create_layer_map()
{
    layer_map.clear();
    for (const auto& layer : layers) {
        _add_layer_to_map(layer);
    }
}

void Document::_add_layer_to_map(const std::unique_ptr<Layer>& layer)
{
    // emplace keeps an existing entry: the first layer in pre-order wins.
    layer_map.emplace(layer->uuid, layer);
    for (const auto& child : layer->children) {
        _add_layer_to_map(child);
    }
}

void Document::print_document_attributes() const
{
    std::printf("----- Document attributes are extracted and have following values:\n");
    std::printf("   >> name = %s\n", name.c_str());
    std::printf("   >> width = %i\n", static_cast<int32_t>(width));
    std::printf("   >> height = %i\n", static_cast<int32_t>(height));
    std::printf("   >> color_space = %i\n", color_space);
}

}  // namespace kra
