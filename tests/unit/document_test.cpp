/*
 * Checks kra::Document from archive to finished object: its fields, layer tree, uuid index and the
 * exact text it prints. Archives are built in temporary files from generated maindoc.xml text and
 * tile streams, loaded through load_captured, and judged by the document's state and the captured
 * stdout and stderr. One archive, from good_archive, serves as the known state: expect_good
 * recognises it, so a test can load it first and then show that a failing load left the document
 * untouched. The verbosity level is shared by the whole process, so tests that load set it through
 * ScopedVerbosity first.
 */
#include "kra/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/load.h"
#include "support/maindoc.h"
#include "support/scoped_verbosity.h"
#include "support/text_lines.h"
#include "support/tile_stream_builder.h"
#include "support/zip_builder.h"

namespace {

using kra_test::capture_console;
using kra_test::group_layer_xml;
using kra_test::load_captured;
using kra_test::maindoc_with_layers;
using kra_test::maindoc_xml;
using kra_test::paint_layer_xml;
using kra_test::ScopedVerbosity;
using kra_test::TempFile;
using kra_test::ZipBuilder;

// A tile stream to which no tile is added, for paint layers that need an entry in the archive but
// no pixels.
std::vector<unsigned char> empty_stream()
{
    return kra_test::TileStreamBuilder(64, 64, 4).build();
}

// "Good": 32 x 16 CMYK, a paint layer and a group holding one more.
TempFile good_archive()
{
    // Tile entries lie in a folder with the document's name, under layers/ and then the layer's
    // filename. The group holds no pixels of its own and has no entry.
    return ZipBuilder()
        .add("maindoc.xml",
             maindoc_xml(R"(name="Good" width="32" height="16" colorspacename="CMYK")",
                         "<layers>" + paint_layer_xml("Ink", "layer2", "{ink}") +
                             group_layer_xml("Folder", "{folder}",
                                             paint_layer_xml("Inner", "layer4", "{inner}")) +
                             "</layers>"))
        .add("Good/layers/layer2", empty_stream())
        .add("Good/layers/layer4", empty_stream())
        .write();
}

// Recognises the document that good_archive describes. The index counts 3 because it also holds
// nested layers: Ink, Folder and Inner. A failed ASSERT here leaves only this function, so the
// calling test carries on.
void expect_good(const kra::Document& document)
{
    EXPECT_EQ(document.name, "Good");
    EXPECT_EQ(document.width, 32u);
    EXPECT_EQ(document.height, 16u);
    EXPECT_EQ(document.color_space, kra::CMYK);
    ASSERT_EQ(document.layers.size(), 2u);
    EXPECT_EQ(document.layers[0]->name, "Ink");
    EXPECT_EQ(document.layers[1]->children.size(), 1u);
    EXPECT_EQ(document.layer_map.size(), 3u);
    ASSERT_EQ(document.layer_map.count("{inner}"), 1u);
    // The index must lead to the very object in the tree, not to an equal copy.
    EXPECT_EQ(document.layer_map.at("{inner}").get(), document.layers[1]->children[0].get());
}

// Counts the entries of Linux's /proc/self/fd. The iterator's own descriptor is among them in each
// call, so only the difference between two counts has a meaning.
std::size_t open_descriptors()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// One archive that must not load. It owns its file, which therefore exists until the list of
// failures is destroyed.
struct FailedLoad {
    std::string what;
    TempFile file;
    std::string expected_error;  // whole stderr; empty: one "ERROR: " line
};

// Turns the keywords "open" and "maindoc" into the whole text expected on stderr. With an empty
// message the expected text stays empty, and the test then asks only for a single error line.
FailedLoad make_failure(const std::string& what, TempFile file, const std::string& message)
{
    std::string expected;
    if (message == "open") {
        expected = "ERROR: Failed to open KRA/KRZ archive at path '" + file.path() + "'\n";
    } else if (message == "maindoc") {
        expected = "ERROR: Required file 'maindoc.xml' is missing in archive ('" + file.path() + "')\n";
    }
    // The path had to be read above, before the file is moved away here.
    return FailedLoad{what, std::move(file), expected};
}

// Writing creates the file, so an empty vector gives an existing file of no bytes, whereas a bare
// TempFile() stands for a path with no file.
TempFile file_with(const std::vector<unsigned char>& bytes)
{
    TempFile file;
    file.write(bytes);
    return file;
}

// Holds no tile entries, which is enough for documents that fail early or contain no paint layers.
TempFile archive_with_maindoc(const std::string& text)
{
    return ZipBuilder().add("maindoc.xml", text).write();
}

// One document goes through all the failures in turn. It is loaded with the good archive first, so
// any field, layer or index entry that a failing load cleared or replaced would show in
// expect_good.
TEST(Document, FailedLoadPrintsOneErrorAndChangesNothing)
{
    const std::vector<unsigned char> whole = good_archive().read();
    const auto half = std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    // A zip ends with a record of at least 22 bytes that locates its directory; taking 10 bytes
    // off leaves that record incomplete.
    const auto cut = std::vector<unsigned char>(whole.begin(), whole.end() - 10);

    // A path that exists but cannot be read as a file.
    TempFile folder(".dir");
    std::filesystem::create_directory(folder.path());

    std::vector<FailedLoad> failures;
    failures.push_back(make_failure("no such file", TempFile(), "open"));
    failures.push_back(make_failure("a folder", std::move(folder), "open"));
    failures.push_back(make_failure("empty file", file_with({}), "open"));
    failures.push_back(make_failure("not a zip", file_with(kra_test::bytes_of("<DOC><IMAGE/></DOC>")), "open"));
    // Whether a cut archive fails to open or only lacks its entries is the
    // zip reader's call; either way it is one error line.
    failures.push_back(make_failure("first half of an archive", file_with(half), ""));
    failures.push_back(make_failure("archive without its last bytes", file_with(cut), ""));
    failures.push_back(make_failure("archive without entries", ZipBuilder().write(), ""));
    // Entry names are matched with case and folder: neither this name nor Doc/maindoc.xml may
    // stand in for maindoc.xml.
    failures.push_back(make_failure("MainDoc.xml", ZipBuilder().add("MainDoc.xml", maindoc_with_layers("")).write(), "maindoc"));
    failures.push_back(make_failure("maindoc.xml in a folder", ZipBuilder().add("Doc/maindoc.xml", maindoc_with_layers("")).write(), "maindoc"));
    failures.push_back(make_failure("empty maindoc.xml", archive_with_maindoc(""), ""));
    failures.push_back(make_failure("not XML", archive_with_maindoc("<DOC><IMAGE name=\"x\"></DOC"), ""));
    // Element names must match in case, and IMAGE must be a direct child of a DOC root; this case
    // and the next two break one of these conditions each.
    failures.push_back(make_failure("no IMAGE", archive_with_maindoc("<DOC><image name=\"x\"/></DOC>"), ""));
    failures.push_back(make_failure("IMAGE too deep", archive_with_maindoc("<DOC><x><IMAGE name=\"x\"/></x></DOC>"), ""));
    failures.push_back(make_failure("no DOC", archive_with_maindoc("<KRITA><IMAGE name=\"x\"/></KRITA>"), ""));

    const auto good = good_archive();
    kra::Document document;
    // At level 0 no progress lines are printed, so stdout must stay empty and stderr holds nothing
    // but the error.
    ScopedVerbosity verbosity(0);
    ASSERT_EQ(load_captured(document, good.path()).err, "");
    expect_good(document);

    for (const FailedLoad& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Counted just before the load, so a handle left open on any failing path raises the
        // second count.
        const std::size_t descriptors = open_descriptors();
        const auto output = load_captured(document, failure.file.path());
        EXPECT_EQ(open_descriptors(), descriptors) << "the archive was left open";
        EXPECT_EQ(output.out, "");
        if (failure.expected_error.empty()) {
            const auto lines = kra_test::lines_of(output.err);
            // Being fatal, this also protects the uses of lines[0] and back() below from empty
            // output.
            ASSERT_EQ(lines.size(), 1u) << output.err;
            EXPECT_TRUE(kra_test::starts_with(lines[0], "ERROR: ")) << lines[0];
            EXPECT_EQ(output.err.back(), '\n');
        } else {
            EXPECT_EQ(output.err, failure.expected_error);
        }
        expect_good(document);
    }

    // A good load after all those failures still works.
    const auto again = load_captured(document, good.path());
    EXPECT_EQ(again.err, "");
    expect_good(document);
}

TEST(Document, EmptyPathAndUnicodePaths)
{
    kra::Document document;
    ScopedVerbosity verbosity(0);
    EXPECT_EQ(capture_console([&] { document.load(L""); }).err,
              "ERROR: Failed to open KRA/KRZ archive at path ''\n");

    // The literal is split after \x89 because a hex escape takes in every hex digit that follows,
    // and the b and a of "bauche" are such digits. The text has UTF-8 sequences of two, three and
    // four bytes.
    const std::string stem = "\xC3\x89" "bauche \xE8\x8D\x89\xE7\xA8\xBF \xF0\x9F\x8E\xA8";
    TempFile missing(stem + ".kra");
    EXPECT_EQ(load_captured(document, missing.path()).err,
              "ERROR: Failed to open KRA/KRZ archive at path '" + missing.path() + "'\n");

    // With the same characters in the name, this file exists, so the path must reach the file
    // system intact and not merely be printed correctly.
    TempFile present(stem + ".kra");
    present.write(good_archive().read());
    EXPECT_EQ(load_captured(document, present.path()).err, "");
    expect_good(document);
}

TEST(Document, PathThatUtf8CannotEncodeThrowsBeforeAnythingChanges)
{
    const auto good = good_archive();
    kra::Document document;
    ScopedVerbosity verbosity(0);
    load_captured(document, good.path());
    // The two ends of the surrogate range and the first value past the last code point, 0x10FFFF.
    // The last one needs a wchar_t of 32 bits, as on Linux.
    for (const wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF),
                              static_cast<wchar_t>(0x110000)}) {
        // The rest of the path names a file that loads, so only the added character can cause the
        // exception.
        std::wstring path = kra_test::widen_utf8(good.path());
        path += bad;
        const auto output = capture_console([&] {
            EXPECT_THROW(document.load(path), std::range_error);
        });
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
        // The exception must come before any field is reset, so the earlier load is still there in
        // full.
        expect_good(document);
    }
}

TEST(Document, ImageAttributes)
{
    struct Case {
        const char* attributes;
        const char* name;
        uint32_t width;
        uint32_t height;
        kra::ColorSpace color_space;
    };
    // Numbers are read up to the first character that is not a digit: "12px" gives 12 and "abc"
    // gives 0. A missing size also gives 0, a missing name an empty string, and a missing, empty
    // or unknown colour space OTHER. The third row needs the full unsigned range, as 2147483648
    // does not fit a signed 32-bit integer. In the fourth, the entity is decoded but the outer
    // spaces stay.
    const Case cases[] = {
        {R"(name="A" width="12px" height="7" colorspacename="RGBAF32")", "A", 12, 7, kra::RGBAF32},
        {R"(name="" height="7" colorspacename="RGBA")", "", 0, 7, kra::RGBA},
        {R"(width="2147483648" height="4294967295" colorspacename="")", "", 2147483648u, 4294967295u, kra::OTHER},
        {R"(name="  a &amp; b  " width="abc" colorspacename="rgba")", "  a & b  ", 0, 0, kra::OTHER},
        {R"(name="N")", "N", 0, 0, kra::OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A new document for each case, so an attribute that is absent cannot show a value from
        // the row before.
        kra::Document document;
        const auto archive = archive_with_maindoc(maindoc_xml(c.attributes, "<layers/>"));
        ScopedVerbosity verbosity(0);
        const auto output = load_captured(document, archive.path());
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(document.name, c.name);
        EXPECT_EQ(document.width, c.width);
        EXPECT_EQ(document.height, c.height);
        EXPECT_EQ(document.color_space, c.color_space);
    }
}

TEST(Document, DumpShowsSizesAsSignedAndColourSpaceAsNumber)
{
    kra::Document document;
    // The state before any load: empty name, both sizes 0, and colour space 0, which is RGBA.
    EXPECT_EQ(capture_console([&] { document.print_document_attributes(); }).out,
              "----- Document attributes are extracted and have following values:\n"
              "   >> name = \n"
              "   >> width = 0\n"
              "   >> height = 0\n"
              "   >> color_space = 0\n");
    // Read as signed 32-bit integers, 2^31 becomes -2147483648 and 2^32 - 1 becomes -1; the
    // expected text below fixes that form. OTHER prints as its number, 5.
    document.width = 2147483648u;
    document.height = 4294967295u;
    document.color_space = kra::OTHER;
    document.name = "Big";
    EXPECT_EQ(capture_console([&] { document.print_document_attributes(); }).out,
              "----- Document attributes are extracted and have following values:\n"
              "   >> name = Big\n"
              "   >> width = -2147483648\n"
              "   >> height = -1\n"
              "   >> color_space = 5\n");
}

TEST(Document, VerbosityGatesTheProgressLinesAndDumps)
{
    // The paint layer sits inside the group and differs from the document in its colour space, so
    // the expected text shows both the order of the dumps and which object each value comes from.
    const auto archive =
        ZipBuilder()
            .add("maindoc.xml",
                 maindoc_xml(R"(name="V" width="8" height="4" colorspacename="RGBA")",
                             R"(<layers>
                                  <layer nodetype="grouplayer" name="G" filename="layer2" uuid="g" x="0" y="0" opacity="255" visible="1">
                                    <layers>
                                      <layer nodetype="paintlayer" name="P" filename="layer3" uuid="p" x="-2" y="3" opacity="9" visible="0" colorspacename="RGBA16"/>
                                    </layers>
                                  </layer>
                                </layers>)"))
            .add("V/layers/layer3", empty_stream())
            .write();
    const std::string found = "Found 'maindoc.xml', extracting document and layer properties\n";
    // Layers are dumped children first: P, which lies inside G, is printed before G, whose own
    // dump then lists P by name and uuid. The document has colour space 0 (RGBA) and P has 1
    // (RGBA16).
    const std::string everything =
        found +
        "----- Document attributes are extracted and have following values:\n"
        "   >> name = V\n"
        "   >> width = 8\n"
        "   >> height = 4\n"
        "   >> color_space = 0\n"
        "Recursively extracting layer attributes and data from 'maindoc.xml'...\n"
        "----- Layer with name 'P' contains following values:\n"
        "   >> filename = layer3\n"
        "   >> name = P\n"
        "   >> uuid = p\n"
        "   >> x = -2\n"
        "   >> y = 3\n"
        "   >> opacity = 9\n"
        "   >> visible = false\n"
        "   >> type = 0\n"
        "   -- Additional attributes specific to this layer's type (= PAINT_LAYER):\n"
        "   >> color_space = 1\n"
        "----- Layer with name 'G' contains following values:\n"
        "   >> filename = layer2\n"
        "   >> name = G\n"
        "   >> uuid = g\n"
        "   >> x = 0\n"
        "   >> y = 0\n"
        "   >> opacity = 255\n"
        "   >> visible = true\n"
        "   >> type = 1\n"
        "   -- Additional attributes specific to this layer's type (= GROUP_LAYER):\n"
        "   >> children:\n"
        "      - 'P' (p)\n";
    // Negative levels act like 0 and levels above 2 like 2; level 1 prints only the line about the
    // found maindoc.xml.
    const std::pair<int, std::string> cases[] = {
        {-5, ""}, {0, ""}, {1, found}, {2, everything}, {3, everything},
    };
    for (const auto& [level, expected] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        kra::Document document;
        ScopedVerbosity verbosity(level);
        const auto output = load_captured(document, archive.path());
        EXPECT_EQ(output.out, expected);
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(kra::verbosity_level, level) << "loading must not change the level";
    }
}

TEST(Document, SecondLoadReplacesEverything)
{
    const auto first = good_archive();
    // "Second" lacks width, and its paint layer's entry lies under its own name.
    const auto second =
        ZipBuilder()
            .add("maindoc.xml",
                 maindoc_xml(R"(name="Second" height="3" colorspacename="RGBA")",
                             "<layers>" + paint_layer_xml("Only", "layer2", "{only}") + "</layers>"))
            .add("Good/layers/layer2", kra_test::TileStreamBuilder(64, 64, 4).add_stored_tile(0, 0, {1, 0}).build())
            .add("Second/layers/layer2", empty_stream())
            .write();
    kra::Document document;
    ScopedVerbosity verbosity(0);
    load_captured(document, first.path());
    const auto output = load_captured(document, second.path());
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(document.name, "Second");
    // The attribute is absent, so the width must fall back to 0 and not stay at the 32 of the
    // first load.
    EXPECT_EQ(document.width, 0u);
    EXPECT_EQ(document.height, 3u);
    EXPECT_EQ(document.color_space, kra::RGBA);
    ASSERT_EQ(document.layers.size(), 1u);
    ASSERT_NE(document.layers[0]->layer_data, nullptr);
    EXPECT_TRUE(document.layers[0]->layer_data->tiles.empty()) << "read from the first name's folder";
    EXPECT_EQ(document.layer_map.size(), 1u);
    // Index entries refer to layers of the old tree, so none of them may outlive its replacement.
    EXPECT_EQ(document.layer_map.count("{ink}"), 0u);
    EXPECT_EQ(document.layer_map.count("{only}"), 1u);

    // A walk that yields nothing empties both the layers and the index.
    const auto empty = archive_with_maindoc(maindoc_with_layers("<!-- nothing -->"));
    load_captured(document, empty.path());
    EXPECT_EQ(document.name, "Doc");
    EXPECT_TRUE(document.layers.empty());
    EXPECT_TRUE(document.layer_map.empty());
}

TEST(Document, UuidIndexTakesTheFirstLayerInPreOrder)
{
    // Builds layers as groups, since a group needs no tile entry in the archive; a leaf is a group
    // with empty content.
    const auto group = [](const std::string& name, const std::string& uuid, const std::string& content) {
        return R"(<layer nodetype="grouplayer" name=")" + name + R"(" uuid=")" + uuid + R"("><layers>)" +
               content + "</layers></layer>";
    };
    const auto leaf = [&](const std::string& name, const std::string& uuid) { return group(name, uuid, ""); };
    // Pre-order visits a parent, then its children, then its next sibling. So "parent" wins
    // "family" over its child, while "early child", though deeper, wins "late" over the top-level
    // layer that follows its parent. Empty uuids are indexed like any other, and ABC and abc are
    // different keys.
    const auto archive = archive_with_maindoc(maindoc_with_layers(
        leaf("top twin 1", "twin") + leaf("top twin 2", "twin") +
        group("parent", "family", leaf("child", "family") + leaf("early child", "late")) +
        leaf("late top", "late") + leaf("no uuid 1", "") + leaf("no uuid 2", "") +
        leaf("case", "ABC") + leaf("case2", "abc")));
    kra::Document document;
    ScopedVerbosity verbosity(0);
    const auto output = load_captured(document, archive.path());
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    ASSERT_EQ(document.layers.size(), 8u);

    const std::pair<std::string, std::string> expected[] = {
        {"twin", "top twin 1"}, {"family", "parent"}, {"late", "early child"},
        {"", "no uuid 1"},      {"ABC", "case"},      {"abc", "case2"},
    };
    // Ten layers, eight at the top and two nested, share six distinct uuids.
    EXPECT_EQ(document.layer_map.size(), std::size(expected));
    for (const auto& [uuid, name] : expected) {
        ASSERT_EQ(document.layer_map.count(uuid), 1u) << uuid;
        EXPECT_EQ(document.layer_map.at(uuid)->name, name) << uuid;
    }
    // The index refers to the owning pointers inside the tree.
    EXPECT_EQ(&document.layer_map.at("late"), &document.layers[2]->children[1]);
}

TEST(Document, MaindocBytesAfterAZeroAreIgnoredAndItsCrcIsNotChecked)
{
    std::vector<unsigned char> bytes = kra_test::bytes_of(maindoc_with_layers(paint_layer_xml("P", "f", "u")));
    // The zero ends the XML text. The bytes after it are not well-formed, so a parser given the
    // entry's full length would meet them and the load would print an error.
    bytes.push_back(0);
    const auto tail = kra_test::bytes_of("<<< not xml at all");
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const auto with_zero = ZipBuilder().add("maindoc.xml", bytes).add("Doc/layers/f", empty_stream()).write();
    // Extraction reports a CRC error for such an entry but still delivers its bytes, and the load
    // must go on with them without printing anything.
    const auto bad_crc = ZipBuilder()
                             .add_with_wrong_crc("maindoc.xml", kra_test::bytes_of(maindoc_with_layers(paint_layer_xml("P", "f", "u"))))
                             .add("Doc/layers/f", empty_stream())
                             .write();
    for (const TempFile* archive : {&with_zero, &bad_crc}) {
        kra::Document document;
        ScopedVerbosity verbosity(0);
        const auto output = load_captured(document, archive->path());
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(document.name, "Doc");
        ASSERT_EQ(document.layers.size(), 1u);
        // The layer data shows that loading went past maindoc.xml and reached the tile entry.
        EXPECT_NE(document.layers[0]->layer_data, nullptr);
    }
}

}  // namespace
