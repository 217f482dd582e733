// Inputs that once made the library misbehave (most found by the fuzzers),
// kept in tests/data/regressions and run through the same steps as the
// fuzzer that found them. Their README.md says what each one showed. The
// checks are the fuzzers' own: the steps return, and every composed buffer
// is empty or exactly as large as its bounds; the sanitizer build
// (scripts/sanitize.sh) catches what these cannot see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "kra/document.h"
#include "kra/layer_data.h"
#include "lzf.h"
#include "support/capture.h"
#include "support/fixture_files.h"
#include "support/load.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

int64_t composed_size(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t pixel_size)
{
    return (int64_t{right} - left) * (int64_t{bottom} - top) * pixel_size;
}

// A tile stream: imported, its spans read, and composed in every colour
// space, values outside the enumeration included.
void run_tile_stream(const std::vector<unsigned char>& bytes)
{
    kra::LayerData layer;
    kra_test::capture_console([&] { layer.import_attributes(bytes); });
    EXPECT_GE(layer.get_width(), 0);
    EXPECT_GE(layer.get_height(), 0);
    for (int32_t value = -1; value <= 6; ++value) {
        const auto color_space = static_cast<kra::ColorSpace>(value);
        const std::vector<uint8_t> pixels = layer.get_composed_data(color_space);
        if (!pixels.empty()) {
            EXPECT_EQ(static_cast<int64_t>(pixels.size()),
                      composed_size(layer.top, layer.left, layer.bottom, layer.right, layer.pixel_size));
        }
    }
}

// A whole document: loaded, then every top-level layer and every layer
// that a group's child UUIDs reach exported once.
void run_document(const std::vector<unsigned char>& bytes)
{
    const kra_test::TempFile file;
    file.write(bytes);
    kra::Document document;
    kra_test::capture_console([&] {
        document.load(kra_test::widen_utf8(file.path()));
        std::vector<std::string> pending;
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const auto record = document.get_exported_layer_at(static_cast<int32_t>(i));
            pending.insert(pending.end(), record->child_uuids.begin(), record->child_uuids.end());
        }
        std::unordered_set<std::string> seen;
        while (!pending.empty()) {
            const std::string uuid = pending.back();
            pending.pop_back();
            if (!seen.insert(uuid).second) {
                continue;
            }
            const auto record = document.get_exported_layer_with_uuid(uuid);
            if (!record->data.empty()) {
                EXPECT_EQ(static_cast<int64_t>(record->data.size()),
                          composed_size(record->top, record->left, record->bottom, record->right,
                                        record->pixel_size));
            }
            pending.insert(pending.end(), record->child_uuids.begin(), record->child_uuids.end());
        }
    });
}

// An LZF stream after three bytes of capacity, as the LZF fuzzer takes it:
// both decoders give the same count and the same bytes.
void run_lzf(const std::vector<unsigned char>& bytes)
{
    ASSERT_GE(bytes.size(), 3u);
    const std::size_t capacity = (std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8 |
                                  std::size_t{bytes[2]} << 16) & 0x1FFFF;
    const std::vector<uint8_t> input(bytes.begin() + 3, bytes.end());
    std::vector<uint8_t> plain(capacity, 0x5A);
    std::vector<uint8_t> fast(capacity + kra::lzf::OUTPUT_SLACK, 0x5A);
    EXPECT_EQ(kra::lzf::decode(input.data(), input.size(), plain.data(), capacity),
              kra::lzf::decode_fast(input.data(), input.size(), fast.data(), capacity));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), fast.begin()));
}

std::vector<fs::path> regression_files()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KRA_TEST_DATA_DIR) / "regressions")) {
        if (entry.path().extension() != ".md") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Regression, EveryFileRunsThroughItsSteps)
{
    const std::vector<fs::path> files = regression_files();
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<unsigned char> bytes = kra_test::read_file(path.string());
        const std::string kind = path.extension().string();
        if (kind == ".tiles") {
            run_tile_stream(bytes);
        } else if (kind == ".kra" || kind == ".krz") {
            run_document(bytes);
        } else if (kind == ".lzf") {
            run_lzf(bytes);
        } else {
            ADD_FAILURE() << "no steps for files ending in " << kind;
        }
    }
}

}  // namespace
