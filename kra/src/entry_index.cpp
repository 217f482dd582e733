#include "entry_index.h"

#include <cstring>

namespace kra {

namespace {

// The zip reader compares at most this many bytes of an entry's name, up to
// the first zero byte, and refuses to look for names this long or longer.
constexpr std::size_t NAME_LIMIT = 256;

}  // namespace

EntryIndex::EntryIndex(void* archive)
{
    char name[NAME_LIMIT + 1];
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name, NAME_LIMIT, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        const std::size_t stored = info.size_filename < NAME_LIMIT ? info.size_filename : NAME_LIMIT;
        const std::size_t length = strnlen(name, stored);
        if (length == NAME_LIMIT) {
            continue;  // no name that can be looked for matches it
        }
        unz64_file_pos position{};
        if (unzGetFilePos64(archive, &position) == UNZ_OK) {
            positions_.emplace(std::string(name, length), position);
        }
    }
}

int EntryIndex::locate(void* archive, const std::string& name) const
{
    const std::size_t length = std::strlen(name.c_str());
    if (length >= NAME_LIMIT) {
        return UNZ_PARAMERROR;
    }
    const auto found = positions_.find(name.substr(0, length));
    if (found == positions_.end()) {
        return UNZ_END_OF_LIST_OF_FILE;
    }
    return unzGoToFilePos64(archive, &found->second);
}

}  // namespace kra
