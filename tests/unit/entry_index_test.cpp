// The entry index must find exactly what the zip reader's own search finds,
// and the same entry of several with one name.
#include "entry_index.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <string>
#include <vector>

#include "support/zip_builder.h"

namespace {

using kra_test::ZipBuilder;

// Owns one unzip handle for its scope. Copying is deleted because two owners would close the same
// handle twice.
struct OpenArchive {
    explicit OpenArchive(const std::string& path) : handle(unzOpen(path.c_str())) {}
    ~OpenArchive() { unzClose(handle); }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
    unzFile handle;
};

// Status and, when found, the position of the entry the search stands on.
struct Found {
    int status;
    ZPOS64_T position;
};

Found found_entry(unzFile archive, int status)
{
    // The position starts at zero, so two failed lookups compare equal later on.
    unz64_file_pos position{};
    if (status == UNZ_OK) {
        unzGetFilePos64(archive, &position);
    }
    return {status, position.pos_in_zip_directory};
}

TEST(EntryIndex, FindsWhatTheZipReaderFinds)
{
    // The long names share their first 255 bytes, so a lookup that cut names short would take one
    // for another.
    const std::string long_name(255, 'n');
    const auto file = ZipBuilder()
                          .add("maindoc.xml", "first")
                          .add("Doc/layers/layer2", "first")
                          .add("doc/layers/layer2", "lower case")
                          .add("Doc/layers/layer2", "second of the name")
                          .add("Doc/layers/layer20", "longer")
                          .add(long_name, "255 bytes")
                          .add(long_name + "n", "256 bytes")
                          .add(long_name + "nnnnnnnn", "263 bytes")
                          .write();
    OpenArchive archive(file.path());
    ASSERT_NE(archive.handle, nullptr);
    const kra::EntryIndex index(archive.handle);

    // Near misses stand beside stored names: a prefix, a trailing space, another case and the
    // empty name.
    const std::vector<std::string> names = {
        "maindoc.xml", "Doc/layers/layer2", "doc/layers/layer2", "Doc/layers/layer20",
        "Doc/layers/layer", "Doc/layers/layer2 ", "", long_name, long_name + "n", "missing"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size() > 40 ? std::to_string(name.size()) + " bytes" : name);
        const Found by_index = found_entry(archive.handle, index.locate(archive.handle, name));
        // The index has moved the archive, so it goes back to the first entry and the search
        // cannot pass by standing where the index left it.
        unzGoToFirstFile(archive.handle);
        // The 1 asks for case-sensitive matching, which keeps Doc/layers/layer2 and
        // doc/layers/layer2 apart.
        const Found by_search = found_entry(archive.handle, unzLocateFile(archive.handle, name.c_str(), 1));
        // Success or failure must agree; the error codes themselves may differ.
        EXPECT_EQ(by_index.status == UNZ_OK, by_search.status == UNZ_OK);
        EXPECT_EQ(by_index.position, by_search.position);
    }
}

}  // namespace
