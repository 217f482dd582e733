/*
 * Checks how a layer's attributes are read from the document's XML, how its pixel entry is found
 * in the archive, and what text a dump of the layer prints. Most tests build a small archive in a
 * temporary form, load it with the console captured, then compare the resulting layers and the
 * exact output. Two helpers carry that path: one makes group layers that vary in a single
 * attribute, the other a document with real and damaged pixel entries. The last two tests skip
 * loading and fill layers by hand, so they check printing alone.
 */
#include "kra/layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kra/document.h"
#include "support/load.h"
#include "support/maindoc.h"
#include "support/scoped_verbosity.h"
#include "support/tile_stream_builder.h"
#include "support/zip_builder.h"

namespace {

using kra_test::maindoc_with_layers;

// Loads one document whose layer list is one group layer per attribute
// text in `values` (or one without the attribute for a null entry), at
// level 0, and returns the layers in order. Group layers read the same
// attributes as paint layers but need no archive entry.
std::vector<std::unique_ptr<kra::Layer>> layers_with(const std::string& attribute,
                                                     const std::vector<const char*>& values)
{
    std::string content;
    for (const char* value : values) {
        content += "<layer nodetype=\"grouplayer\" ";
        if (value) {
            // The value goes into the XML as it stands, so a caller has to escape it: "a &amp; b"
            // is the source text and the layer is expected to hold "a & b".
            content += attribute + "=\"" + value + "\"";
        }
        content += "/>\n";
    }
    const auto archive = kra_test::ZipBuilder().add("maindoc.xml", maindoc_with_layers(content)).write();
    kra::Document document;
    kra_test::ScopedVerbosity verbosity(0);
    const auto output = kra_test::load_captured(document, archive.path());
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // Only EXPECT works here, since ASSERT needs a function returning void. A wrong count
    // therefore doesn't stop the caller, which has to check the size itself before indexing.
    EXPECT_EQ(document.layers.size(), values.size());
    // The vector is a member of a local object, so it isn't moved implicitly, and its unique_ptr
    // elements can't be copied. The layers outlive the document they came from.
    return std::move(document.layers);
}

TEST(Layer, OffsetsReadAsUnsignedScansStoredBitForBit)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // The scan skips leading blanks, takes a sign and stops at the first character that is no
    // decimal digit: "12.7" gives 12, and "0x10" stops at the x and gives 0. Values above the
    // signed range keep their 32 bits, so 4294967295 (all bits set) becomes -1 and 2147483648
    // becomes INT32_MIN.
    const std::vector<Case> cases = {
        {"-64", -64}, {"12.7", 12}, {"abc", 0},        {nullptr, 0},      {"  7", 7},
        {"+5", 5},    {"", 0},      {"4294967295", -1}, {"2147483648", INT32_MIN},
        {"0x10", 0},  // decimal only, whatever the XML library offers
    };
    for (const char* attribute : {"x", "y"}) {
        std::vector<const char*> texts;
        for (const Case& c : cases) {
            texts.push_back(c.text);
        }
        const auto layers = layers_with(attribute, texts);
        // The second bound keeps a short result from being read past its end; the helper has
        // already reported the wrong count.
        for (std::size_t i = 0; i < cases.size() && i < layers.size(); ++i) {
            const int32_t read = attribute[0] == 'x' ? layers[i]->x : layers[i]->y;
            EXPECT_EQ(read, cases[i].value)
                << attribute << "=\"" << (cases[i].text ? cases[i].text : "(missing)") << "\"";
        }
    }
}

TEST(Layer, OpacityKeepsTheLowEightBits)
{
    struct Case {
        const char* text;
        int value;
    };
    // What remains is the number modulo 256: 300 - 256 = 44, 256 leaves 0, and -1 has its low
    // eight bits set, giving 255. Missing or unreadable text gives 0, a fully transparent layer,
    // not an opaque one.
    const std::vector<Case> cases = {
        {"255", 255}, {"256", 0}, {"300", 44}, {"-1", 255}, {"0", 0}, {nullptr, 0}, {"abc", 0}, {"128.9", 128},
        {"0x20", 0},
    };
    std::vector<const char*> texts;
    for (const Case& c : cases) {
        texts.push_back(c.text);
    }
    const auto layers = layers_with("opacity", texts);
    for (std::size_t i = 0; i < cases.size() && i < layers.size(); ++i) {
        EXPECT_EQ(layers[i]->opacity, cases[i].value)
            << "opacity=\"" << (cases[i].text ? cases[i].text : "(missing)") << "\"";
    }
}

TEST(Layer, VisibleReadsNumbersThenThreeSpellingsElseTrue)
{
    struct Case {
        const char* text;
        bool value;
    };
    // A number decides first, zero being false: "10abc" reads as 10 and is true, while "0x1" reads
    // as 0 and is false. Text without a leading number is false only when spelled "false", "False"
    // or "FALSE", so "fAlse", "no" and an empty value are all true.
    const std::vector<Case> cases = {
        {"0", false},   {"false", false}, {"False", false}, {"FALSE", false}, {" 0", false},
        {"1", true},    {"2", true},      {"-1", true},     {"10abc", true},  {"true", true},
        {"True", true}, {"TRUE", true},   {"yes", true},    {"fAlse", true},  {"", true},
        {nullptr, true}, {"no", true},    {"0x1", false},
    };
    std::vector<const char*> texts;
    for (const Case& c : cases) {
        texts.push_back(c.text);
    }
    const auto layers = layers_with("visible", texts);
    for (std::size_t i = 0; i < cases.size() && i < layers.size(); ++i) {
        EXPECT_EQ(layers[i]->visible, cases[i].value)
            << "visible=\"" << (cases[i].text ? cases[i].text : "(missing)") << "\"";
    }
}

TEST(Layer, TextAttributesAreTakenWholeWithEntitiesResolved)
{
    const auto named = layers_with("name", {"a &amp; b &lt;c&gt; &#x8349;", "  spaced  ", "", nullptr});
    ASSERT_EQ(named.size(), 4u);
    // The character reference U+8349 has to arrive as its three UTF-8 bytes, E8 8D 89.
    EXPECT_EQ(named[0]->name, "a & b <c> \xE8\x8D\x89");
    EXPECT_EQ(named[1]->name, "  spaced  ");
    EXPECT_EQ(named[2]->name, "");
    EXPECT_EQ(named[3]->name, "");
    // Layers without any text attribute read them as empty.
    EXPECT_EQ(named[3]->uuid, "");
    EXPECT_EQ(named[3]->filename, "");
}

// A document named "Sketch" with the given layer elements and the entries
// Sketch/layers/layer1 (a good tile stream) and Sketch/layers/badcrc (one
// whose CRC does not match).
kra_test::ConsoleOutput load_sketch(kra::Document& document, const std::string& layers, int level)
{
    const auto stream = kra_test::TileStreamBuilder(64, 64, 4).add_stored_tile(0, 0, {1, 0}).build();
    // The entry layer2 exists, but under another document's folder. A lookup that matched the
    // filename alone would find it and break the test of the path.
    const auto archive =
        kra_test::ZipBuilder()
            .add("maindoc.xml",
                 kra_test::maindoc_xml(R"(name="Sketch" width="64" height="64" colorspacename="RGBA")",
                                       "<layers>" + layers + "</layers>"))
            .add("Sketch/layers/layer1", stream)
            .add_with_wrong_crc("Sketch/layers/badcrc", stream)
            .add("Doc/layers/layer2", stream)
            .write();
    // The level must be set before the load and holds until the function returns, after the output
    // has been captured.
    kra_test::ScopedVerbosity verbosity(level);
    return kra_test::load_captured(document, archive.path());
}

TEST(Layer, PaintLayerEntryLiesUnderTheDocumentName)
{
    kra::Document document;
    const auto output = load_sketch(
        document,
        R"(<layer nodetype="paintlayer" name="found" filename="layer1" colorspacename="RGBA16"/>
           <layer nodetype="paintlayer" name="other case" filename="Layer1" colorspacename="CMYK"/>
           <layer nodetype="paintlayer" name="other document" filename="layer2"/>
           <layer nodetype="paintlayer" name="empty filename" filename="" colorspacename="rgba"/>
           <layer nodetype="paintlayer" name="bad crc" filename="badcrc" colorspacename="RGBAF32"/>)",
        0);
    // One line for each failing layer, in layer order: a difference in case, another folder, an
    // empty filename that leaves a path ending in a slash, and a CRC mismatch, which is reported
    // in the same words as a missing entry.
    EXPECT_EQ(output.out,
              "ERROR: Layer entry with path 'Sketch/layers/Layer1' could not be found in KRA archive.\n"
              "ERROR: Layer entry with path 'Sketch/layers/layer2' could not be found in KRA archive.\n"
              "ERROR: Layer entry with path 'Sketch/layers/' could not be found in KRA archive.\n"
              "ERROR: Layer entry with path 'Sketch/layers/badcrc' could not be found in KRA archive.\n");
    EXPECT_EQ(output.err, "");

    ASSERT_EQ(document.layers.size(), 5u);
    const kra::Layer& found = *document.layers[0];
    ASSERT_NE(found.layer_data, nullptr);
    EXPECT_EQ(found.layer_data->tiles.size(), 1u);
    EXPECT_EQ(found.color_space, kra::RGBA16);

    // The colour space is read even when the pixels can't be. Names match by exact case, so "rgba"
    // becomes OTHER, as does a missing name. The first element only keeps the indices aligned, as
    // that layer is checked above.
    const kra::ColorSpace expected[] = {kra::RGBA16, kra::CMYK, kra::OTHER, kra::OTHER, kra::RGBAF32};
    for (std::size_t i = 1; i < document.layers.size(); ++i) {
        SCOPED_TRACE(document.layers[i]->name);
        EXPECT_EQ(document.layers[i]->layer_data, nullptr);
        EXPECT_EQ(document.layers[i]->color_space, expected[i]);
    }
}

TEST(Layer, MissingEntryStillDumpsItsColourSpace)
{
    kra::Document document;
    const auto output = load_sketch(
        document, R"(<layer nodetype="paintlayer" name="lost" filename="nowhere" colorspacename="CMYK" uuid="u"/>)",
        2);
    const std::string error = "ERROR: Layer entry with path 'Sketch/layers/nowhere' could not be found in KRA archive.\n";
    const auto error_at = output.out.find(error);
    ASSERT_NE(error_at, std::string::npos) << output.out;
    // Level 2 prints other text before the error, which isn't compared. From the error on, the
    // output must be exactly this dump, so the failed lookup neither skips it nor comes after it.
    // Attributes left out of the XML show as 0, and visible as true.
    EXPECT_EQ(output.out.substr(error_at + error.size()),
              "----- Layer with name 'lost' contains following values:\n"
              "   >> filename = nowhere\n"
              "   >> name = lost\n"
              "   >> uuid = u\n"
              "   >> x = 0\n"
              "   >> y = 0\n"
              "   >> opacity = 0\n"
              "   >> visible = true\n"
              "   >> type = 0\n"
              "   -- Additional attributes specific to this layer's type (= PAINT_LAYER):\n"
              "   >> color_space = 4\n");
}

TEST(Layer, GroupLayerIgnoresItsColourSpaceName)
{
    // The helper writes group layers, so the CMYK given here must have no effect.
    const auto layers = layers_with("colorspacename", {"CMYK"});
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->color_space, kra::RGBA);
    EXPECT_EQ(layers[0]->layer_data, nullptr);
}

std::unique_ptr<kra::Layer> make_layer(const std::string& name, const std::string& uuid,
                                       kra::LayerType type)
{
    // Fields not set here keep their defaults, and the expected dumps rely on them: an empty
    // filename, offsets of 0 and visible as true.
    auto layer = std::make_unique<kra::Layer>();
    layer->name = name;
    layer->uuid = uuid;
    layer->type = type;
    return layer;
}

TEST(Layer, PaintLayerDump)
{
    // The type isn't set, so the expected "type = 0" also checks that a new layer is a paint
    // layer. It has no pixel data either, and the dump must cope with that.
    kra::Layer layer;
    layer.filename = "layer3";
    layer.name = "Ink";
    layer.uuid = "{1234}";
    layer.x = -64;
    layer.y = 7;
    layer.opacity = 200;
    layer.visible = false;
    layer.color_space = kra::OTHER;
    const auto output = kra_test::capture_console([&] { layer.print_layer_attributes(); });
    EXPECT_EQ(output.out,
              "----- Layer with name 'Ink' contains following values:\n"
              "   >> filename = layer3\n"
              "   >> name = Ink\n"
              "   >> uuid = {1234}\n"
              "   >> x = -64\n"
              "   >> y = 7\n"
              "   >> opacity = 200\n"
              "   >> visible = false\n"
              "   >> type = 0\n"
              "   -- Additional attributes specific to this layer's type (= PAINT_LAYER):\n"
              "   >> color_space = 5\n");
    EXPECT_EQ(output.err, "");
}

TEST(Layer, GroupLayerDumpListsDirectChildren)
{
    auto group = make_layer("Folder", "{g}", kra::GROUP_LAYER);
    group->opacity = 255;
    const auto empty = kra_test::capture_console([&] { group->print_layer_attributes(); });
    // Shared by both dumps: a group without children still prints the "children" heading, with
    // nothing below it.
    const std::string head =
        "----- Layer with name 'Folder' contains following values:\n"
        "   >> filename = \n"
        "   >> name = Folder\n"
        "   >> uuid = {g}\n"
        "   >> x = 0\n"
        "   >> y = 0\n"
        "   >> opacity = 255\n"
        "   >> visible = true\n"
        "   >> type = 1\n"
        "   -- Additional attributes specific to this layer's type (= GROUP_LAYER):\n"
        "   >> children:\n";
    EXPECT_EQ(empty.out, head);

    group->children.push_back(make_layer("first", "{a}", kra::PAINT_LAYER));
    group->children.push_back(make_layer("second", "{b}", kra::GROUP_LAYER));
    // The grandchild is there to be left out: the expected text lists "second" but nothing inside
    // it, so the dump must not descend.
    group->children[1]->children.push_back(make_layer("grandchild", "{c}", kra::PAINT_LAYER));
    const auto full = kra_test::capture_console([&] { group->print_layer_attributes(); });
    EXPECT_EQ(full.out, head +
                            "      - 'first' ({a})\n"
                            "      - 'second' ({b})\n");
}

}  // namespace
