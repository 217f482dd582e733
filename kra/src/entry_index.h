#ifndef KRA_SRC_ENTRY_INDEX_H
#define KRA_SRC_ENTRY_INDEX_H

#include <unzip.h>

#include <string>
#include <unordered_map>

namespace kra {

// Finds an archive entry by name as unzLocateFile(archive, name, 1) does,
// but in constant time. unzLocateFile reads the central directory from its
// start on every call, so a document of many layers in an archive of many
// entries would take time in proportion to their product.
class EntryIndex {
public:
    // Reads the archive's central directory once; leaves no entry current.
    explicit EntryIndex(void* archive);

    // Makes the entry named exactly `name` the current one: UNZ_OK, or the
    // zip reader's error (UNZ_PARAMERROR for a name of 256 bytes or more,
    // which the zip reader refuses, UNZ_END_OF_LIST_OF_FILE when there is
    // no such entry).
    int locate(void* archive, const std::string& name) const;

private:
    // Of several entries with one name, the first in the directory.
    std::unordered_map<std::string, unz64_file_pos> positions_;
};

}  // namespace kra

#endif
