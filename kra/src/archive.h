#ifndef KRA_SRC_ARCHIVE_H
#define KRA_SRC_ARCHIVE_H

#include <unzip.h>

#include <string>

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

}  // namespace kra

#endif
