/*
 * Finds the test fixtures and reads files into memory. Names come from the .json files in the
 * fixtures folder; a path ending in ".gz" is read through zlib, any other as it stands. Both ways
 * of reading return the whole contents and throw std::runtime_error if the file cannot be opened.
 */
#include "support/fixture_files.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace kra_test {

namespace {

struct GzCloser {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<unsigned char> read_gzipped(const std::string& path)
{
    std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<unsigned char> bytes;
    // gzread inflates up to 64 KiB per call; a negative count is an error and zero the end of the
    // data, so the inflated size need not be known beforehand.
    unsigned char buffer[65536];
    for (;;) {
        const int count = gzread(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            throw std::runtime_error("cannot inflate " + path);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
}

}  // namespace

std::string fixtures_dir()
{
    return std::string(KRA_TEST_DATA_DIR) + "/fixtures";
}

std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures_dir())) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    // directory_iterator gives no particular order, so sorting keeps the list the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> read_file(const std::string& path)
{
    if (ends_with(path, ".gz")) {
        return read_gzipped(path);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

}  // namespace kra_test
