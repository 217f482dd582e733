/*
 * Builds maindoc.xml texts for tests by joining strings. The results nest: layer elements go into
 * a group's content or into maindoc_with_layers, which wraps them in a layer list and passes that
 * to maindoc_xml. Nothing is escaped, so arguments must already be fit for XML.
 */
#include "support/maindoc.h"

namespace kra_test {

std::string maindoc_xml(const std::string& image_attributes, const std::string& image_content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE DOC PUBLIC '-//KDE//DTD krita 2.0//EN' "
           "'http://www.calligra.org/DTD/krita-2.0.dtd'>\n"
           "<DOC xmlns=\"http://www.calligra.org/DTD/krita\" syntaxVersion=\"2.0\">\n"
           " <IMAGE " +
           image_attributes + ">\n" + image_content + "\n </IMAGE>\n</DOC>\n";
}

std::string maindoc_with_layers(const std::string& layers_content)
{
    return maindoc_xml(R"(name="Doc" width="64" height="64" colorspacename="RGBA")",
                       "  <layers>\n" + layers_content + "\n  </layers>");
}

std::string paint_layer_xml(const std::string& name, const std::string& filename,
                            const std::string& uuid, const std::string& more)
{
    return "   <layer nodetype=\"paintlayer\" name=\"" + name + "\" filename=\"" + filename +
           "\" uuid=\"" + uuid + "\" x=\"0\" y=\"0\" opacity=\"255\" visible=\"1\" " +
           "colorspacename=\"RGBA\" " + more + "/>\n";
}

std::string group_layer_xml(const std::string& name, const std::string& uuid,
                            const std::string& layers_content, const std::string& more)
{
    // The group's name serves as its filename too. No line feed is added after layers_content; the
    // layer elements built here bring their own, so several can simply be joined.
    return "   <layer nodetype=\"grouplayer\" name=\"" + name + "\" filename=\"" + name +
           "\" uuid=\"" + uuid + "\" x=\"0\" y=\"0\" opacity=\"255\" visible=\"1\" " + more +
           ">\n    <layers>\n" + layers_content + "    </layers>\n   </layer>\n";
}

}  // namespace kra_test
