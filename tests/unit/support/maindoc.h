#ifndef KRA_TEST_MAINDOC_H
#define KRA_TEST_MAINDOC_H

#include <string>

namespace kra_test {

// A whole maindoc.xml: DOC, an IMAGE with `image_attributes`, and
// `image_content` inside the IMAGE element.
std::string maindoc_xml(const std::string& image_attributes, const std::string& image_content);

// The usual case: image "Doc", 64 x 64, RGBA, whose layer list holds
// `layers_content`.
std::string maindoc_with_layers(const std::string& layers_content);

// Layer elements as the painting application writes them, attributes in
// a fixed order; `more` goes verbatim into the start tag.
std::string paint_layer_xml(const std::string& name, const std::string& filename,
                            const std::string& uuid, const std::string& more = "");
std::string group_layer_xml(const std::string& name, const std::string& uuid,
                            const std::string& layers_content, const std::string& more = "");

}  // namespace kra_test

#endif
