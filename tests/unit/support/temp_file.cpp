/*
 * Gives each object a path of its own and removes what is there when it goes. The constructor only
 * composes the name; the file appears with write or when other code creates it.
 */
#include "support/temp_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace kra_test {

namespace {

std::atomic<unsigned> next_number{0};

}  // namespace

TempFile::TempFile(const std::string& suffix)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id keeps test processes running side by side apart, the counter the files within
    // one process.
    const std::string stem = "kra_test_" + std::to_string(getpid()) + "_" +
                             std::to_string(next_number++);
    path_ = (folder / stem).string() + suffix;
}

TempFile::~TempFile()
{
    if (!path_.empty()) {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
    }
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::move(other.path_))
{
    // The empty path tells the destructor of the moved-from object to leave the file alone.
    other.path_.clear();
}

void TempFile::write(const std::vector<unsigned char>& bytes) const
{
    std::ofstream out(std::filesystem::u8path(path_), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path_);
    }
}

std::vector<unsigned char> TempFile::read() const
{
    std::ifstream in(std::filesystem::u8path(path_), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path_);
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

}  // namespace kra_test
