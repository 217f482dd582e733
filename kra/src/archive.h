#ifndef KRA_SRC_ARCHIVE_H
#define KRA_SRC_ARCHIVE_H

#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kra {

// Owns the zip reader's handle of one open archive; closed on every path.
class Archive {
public:
    explicit Archive(const std::string& utf8_path) : handle_(unzOpen(utf8_path.c_str())) {}
    ~Archive()
    {
        if (handle_) {
            unzClose(handle_);
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool is_open() const { return handle_ != nullptr; }
    // The readers take the handle by reference, as an untyped pointer.
    void*& handle() { return handle_; }

private:
    void* handle_;
};

// extract_current_file_to_vector() with a limit of its own instead of
// MAX_ENTRY_BYTES: an entry that inflates past `limit` bytes gives
// ENTRY_TOO_LARGE.
int read_current_entry(void*& archive, std::vector<unsigned char>& out, std::size_t limit);

// The uncompressed size that the central directory declares for the current
// entry, or 0 when it cannot be read. The zip reader inflates no entry past
// it, so it bounds what reading the entry can cost; it may be far more
// than the entry holds.
inline uint64_t declared_size(void* archive)
{
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    return info.uncompressed_size;
}

}  // namespace kra

#endif
