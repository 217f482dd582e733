/*
 * Builds small KRA archives in code, loads them through kra::Document and checks which layers come
 * out, in what order, with which children and with what console text. The tests write XML by hand
 * or with the support builders, and load_doc() turns it into an archive, loads it at a chosen
 * verbosity and hands back the captured output. names_of() then flattens one level of the
 * resulting tree into names for comparison. The document passed to load_doc() holds the result, so
 * it must outlive every look at its layers.
 */
#include "kra/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/load.h"
#include "support/maindoc.h"
#include "support/scoped_verbosity.h"
#include "support/text_lines.h"
#include "support/tile_stream_builder.h"
#include "support/zip_builder.h"

namespace {

using kra_test::group_layer_xml;
using kra_test::maindoc_with_layers;
using kra_test::paint_layer_xml;

// Loads a document named "Doc" whose maindoc.xml is `xml`, with an empty
// tile stream for each of `paint_files`, at the given level.
kra_test::ConsoleOutput load_doc(kra::Document& document, const std::string& xml,
                                 const std::vector<std::string>& paint_files = {},
                                 int level = 0)
{
    // The paint files use the same "Doc/layers/" prefix that the loader's own error messages show.
    // A layer whose filename is left out of `paint_files` therefore takes the missing-entry path,
    // which prints an ERROR line to standard output.
    kra_test::ZipBuilder zip;
    zip.add("maindoc.xml", xml);
    for (const std::string& file : paint_files) {
        zip.add("Doc/layers/" + file, kra_test::TileStreamBuilder(64, 64, 4).build());
    }
    // The archive and the verbosity are named locals, so both last until load_captured() has
    // returned. A temporary ScopedVerbosity would end with its own statement, before the load
    // starts.
    const auto archive = zip.write();
    kra_test::ScopedVerbosity verbosity(level);
    return kra_test::load_captured(document, archive.path());
}

// Reads one level only and never descends, so nested groups need a further call on their
// `children`. It serves both document.layers and children because both are vectors of unique_ptr.
// Each pointer is dereferenced, so none may be null.
std::vector<std::string> names_of(const std::vector<std::unique_ptr<kra::Layer>>& layers)
{
    std::vector<std::string> names;
    for (const auto& layer : layers) {
        names.push_back(layer->name);
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(LayerWalk, OnlyPaintAndGroupLayersInDocumentOrder)
{
    kra::Document document;
    const std::string xml = maindoc_with_layers(
        paint_layer_xml("p1", "f1", "u1") +
        R"(<layer nodetype="PaintLayer" name="skip1"/>
           <layer nodetype=" paintlayer" name="skip2"/>
           <layer nodetype="paintlayer " name="skip3"/>
           <layer nodetype="" name="skip4"/>
           <layer name="skip5"/>
           <layer nodetype="filelayer" name="skip6"/>
           <layer nodetype="Grouplayer" name="skip7"/>
           <mask nodetype="transparencymask" name="skip8"/>)" +
        group_layer_xml("g1", "u2", "") +
        R"(<anything nodetype="grouplayer" name="g2" uuid="u3"/>
           <mask nodetype="paintlayer" name="p2" filename="f2" uuid="u4"/>)");
    const auto output = load_doc(document, xml, {"f1", "f2"});
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // An ASSERT rather than an EXPECT, because the lines after it index the list up to 3 and would
    // read past its end if a layer were missing.
    ASSERT_EQ(names_of(document.layers), (Names{"p1", "g1", "g2", "p2"}));
    EXPECT_EQ(document.layers[0]->type, kra::PAINT_LAYER);
    EXPECT_EQ(document.layers[1]->type, kra::GROUP_LAYER);
    EXPECT_EQ(document.layers[2]->type, kra::GROUP_LAYER);
    EXPECT_EQ(document.layers[3]->type, kra::PAINT_LAYER);
    EXPECT_NE(document.layers[3]->layer_data, nullptr);
}

// The walk goes from sibling to sibling and stops at the first node that is not an element, which
// also hides valid layers behind it. With a, b, a comment and then c, the result is a and b.
// Whitespace between elements does not count as such a node, so indented XML keeps its whole list.
// Stopping early is no error, and standard error stays empty.
TEST(LayerWalk, FirstNodeThatIsNotAnElementEndsTheList)
{
    const std::string a = R"(<layer nodetype="grouplayer" name="a"/>)";
    const std::string b = R"(<layer nodetype="grouplayer" name="b"/>)";
    const std::string c = R"(<layer nodetype="grouplayer" name="c"/>)";
    // `content` becomes the inside of the top-level list, and `expected` holds the names that must
    // survive the walk.
    struct Case {
        const char* what;
        std::string content;
        Names expected;
    };
    const Case cases[] = {
        {"line breaks and indentation", "\n\t  " + a + "\n\n    " + b + "\r\n " + c + "\n", {"a", "b", "c"}},
        {"comment between second and third", a + b + "<!-- note -->" + c, {"a", "b"}},
        {"comment first", "<!-- note -->" + a + b, {}},
        {"CDATA first", "<![CDATA[x]]>" + a, {}},
        {"text first", "text" + a, {}},
        {"text between", a + " text " + b, {"a"}},
        {"declaration between", a + "<!ENTITY e 'x'>" + b, {"a"}},
        {"empty list", "", {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // A new document for each case, so that layers from one case cannot be taken for the
        // result of the next.
        kra::Document document;
        const auto output = load_doc(document, maindoc_with_layers(item.content));
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(names_of(document.layers), item.expected);
    }
}

// Decoy lists stand wherever a looser search would find them: inside <other>, under a paint layer,
// and as a second <layers> beside the first, both in a group and at the top. The <masks/> before a
// group's list shows that the list need not be the first child. A group without a list and one
// with an empty list both end up with no children.
TEST(LayerWalk, ListIsTheFirstLayersChildOfItsOwnParent)
{
    kra::Document document;
    const std::string xml = kra_test::maindoc_xml(
        R"(name="Doc" width="8" height="8" colorspacename="RGBA")",
        R"(<other><layers><layer nodetype="grouplayer" name="nested elsewhere"/></layers></other>
           <layers>
             <layer nodetype="paintlayer" name="paint with list" filename="f1">
               <layers><layer nodetype="grouplayer" name="never read"/></layers>
             </layer>
             <layer nodetype="grouplayer" name="two lists">
               <masks/>
               <layers><layer nodetype="grouplayer" name="from first list"/></layers>
               <layers><layer nodetype="grouplayer" name="from second list"/></layers>
             </layer>
             <layer nodetype="grouplayer" name="no list"/>
             <layer nodetype="grouplayer" name="empty list"><layers/></layer>
           </layers>
           <layers><layer nodetype="grouplayer" name="second top-level list"/></layers>)");
    // Supplying f1 keeps the missing-entry line away, so the empty output checked next is a fair
    // test.
    const auto output = load_doc(document, xml, {"f1"});
    EXPECT_EQ(output.out, "");
    ASSERT_EQ(names_of(document.layers),
              (Names{"paint with list", "two lists", "no list", "empty list"}));
    EXPECT_TRUE(document.layers[0]->children.empty());
    EXPECT_EQ(names_of(document.layers[1]->children), (Names{"from first list"}));
    EXPECT_TRUE(document.layers[2]->children.empty());
    EXPECT_TRUE(document.layers[3]->children.empty());
}

// Siblings keep document order at every depth, even when a group comes before a paint layer, as g3
// does before p2. Each level is asserted before it is indexed, and the references g1, g2 and g3
// point into `document`, so they hold only while it keeps these layers.
TEST(LayerWalk, GroupsNestAndHoldOnlyTheirDirectItems)
{
    kra::Document document;
    const std::string xml = maindoc_with_layers(
        group_layer_xml("g1", "u1",
                        paint_layer_xml("p1", "f1", "u2") +
                            group_layer_xml("g2", "u3",
                                            group_layer_xml("g3", "u4",
                                                            paint_layer_xml("p3", "f3", "u5")) +
                                                paint_layer_xml("p2", "f2", "u6"))) +
        paint_layer_xml("p0", "f0", "u7"));
    const auto output = load_doc(document, xml, {"f0", "f1", "f2", "f3"});
    EXPECT_EQ(output.out, "");
    ASSERT_EQ(names_of(document.layers), (Names{"g1", "p0"}));
    const kra::Layer& g1 = *document.layers[0];
    ASSERT_EQ(names_of(g1.children), (Names{"p1", "g2"}));
    const kra::Layer& g2 = *g1.children[1];
    ASSERT_EQ(names_of(g2.children), (Names{"g3", "p2"}));
    const kra::Layer& g3 = *g2.children[0];
    ASSERT_EQ(names_of(g3.children), (Names{"p3"}));
    // The deepest paint layer has its data too, so archive lookup by filename works inside nested
    // groups and not just at the top.
    EXPECT_NE(g3.children[0]->layer_data, nullptr);
    EXPECT_EQ(g3.children[0]->type, kra::PAINT_LAYER);
}

// P1, G1 holding P2 and P3, P4; P2 and P4 have no archive entry.
const std::string dump_order_xml = maindoc_with_layers(
    paint_layer_xml("P1", "f1", "u1") +
    group_layer_xml("G1", "u2", paint_layer_xml("P2", "f2", "u3") + paint_layer_xml("P3", "f3", "u4")) +
    paint_layer_xml("P4", "f4", "u5"));

// A group's dump follows those of its children, so G1 comes after P2 and P3 and then lists them
// with their UUIDs. For a paint layer without an entry, the ERROR line comes before its own dump,
// and the layer is still dumped.
TEST(LayerWalk, DumpsComeInPostOrderAfterTheProgressLine)
{
    kra::Document document;
    const auto output = load_doc(document, dump_order_xml, {"f1", "f3"}, 2);
    EXPECT_EQ(output.err, "");
    std::vector<std::string> events;
    // Only lines with one of these five prefixes are compared. The attribute values printed
    // between them can change without breaking this test, while the order of the kept lines
    // cannot.
    for (const std::string& line : kra_test::lines_of(output.out)) {
        if (kra_test::starts_with(line, "----- Layer with name") ||
            kra_test::starts_with(line, "ERROR: ") ||
            kra_test::starts_with(line, "Recursively") ||
            kra_test::starts_with(line, "----- Document") ||
            kra_test::starts_with(line, "      - ")) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{
                          "----- Document attributes are extracted and have following values:",
                          "Recursively extracting layer attributes and data from 'maindoc.xml'...",
                          "----- Layer with name 'P1' contains following values:",
                          "ERROR: Layer entry with path 'Doc/layers/f2' could not be found in KRA archive.",
                          "----- Layer with name 'P2' contains following values:",
                          "----- Layer with name 'P3' contains following values:",
                          "----- Layer with name 'G1' contains following values:",
                          "      - 'P2' (u3)",
                          "      - 'P3' (u4)",
                          "ERROR: Layer entry with path 'Doc/layers/f4' could not be found in KRA archive.",
                          "----- Layer with name 'P4' contains following values:",
                      }));
}

// ERROR lines are not tied to the level: they appear at 1, 0 and even -3, in walk order, so f2
// precedes f4. The "Found" line needs a level above 0.
TEST(LayerWalk, LevelsBelowTwoPrintNoWalkLines)
{
    for (const int level : {1, 0, -3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        kra::Document document;
        const auto output = load_doc(document, dump_order_xml, {"f1", "f3"}, level);
        std::string expected = level > 0 ? "Found 'maindoc.xml', extracting document and layer properties\n" : "";
        expected += "ERROR: Layer entry with path 'Doc/layers/f2' could not be found in KRA archive.\n"
                    "ERROR: Layer entry with path 'Doc/layers/f4' could not be found in KRA archive.\n";
        // The whole output is compared, so one extra walk line at these levels fails the test.
        EXPECT_EQ(output.out, expected);
        EXPECT_EQ(output.err, "");
        // P4 stays in the list although its entry is missing: a failed lookup costs a layer its
        // data, not its place.
        EXPECT_EQ(names_of(document.layers), (Names{"P1", "G1", "P4"}));
    }
}

// The progress line belongs to the walk itself and not to a layer, so it is printed before
// anything is known about the list's contents. A substring search is used because level 2 prints
// other lines around it.
TEST(LayerWalk, ProgressLineEvenForAnEmptyList)
{
    kra::Document document;
    const auto output = load_doc(document, maindoc_with_layers(""), {}, 2);
    EXPECT_NE(output.out.find("Recursively extracting layer attributes and data from 'maindoc.xml'...\n"),
              std::string::npos);
    EXPECT_EQ(output.out.find("----- Layer"), std::string::npos);
    EXPECT_TRUE(document.layers.empty());
}

}  // namespace
