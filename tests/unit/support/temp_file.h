#ifndef KRA_TEST_TEMP_FILE_H
#define KRA_TEST_TEMP_FILE_H

#include <string>
#include <vector>

namespace kra_test {

// A file of its own in the system's temporary folder, removed again when
// the object goes. The name ends in `suffix`, which may hold any UTF-8.
class TempFile {
public:
    explicit TempFile(const std::string& suffix = ".kra");
    ~TempFile();
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

    // Replaces the file's contents.
    void write(const std::vector<unsigned char>& bytes) const;
    std::vector<unsigned char> read() const;

private:
    std::string path_;
};

}  // namespace kra_test

#endif
