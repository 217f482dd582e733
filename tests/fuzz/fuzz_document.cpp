// Whole documents: the bytes become a file, kra::Document::load reads it,
// and every top-level layer and every layer reachable through a group's
// child UUIDs is exported, so that the zip reader, the XML walk, the tile
// streams, LZF and the composition all meet hostile input.
//
// An input that begins with "@@ " is a list of archive entries, each
// "@@ name\n" followed by its bytes up to the next "\n@@ ", and is written
// as a valid zip first (stored entries, correct CRC-32s): mutations then
// reach the document's contents instead of ending at a checksum. Any other
// input is the archive file itself.
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "kra/color_space.h"
#include "kra/document.h"
#include "kra/verbosity.h"
#include "fuzz_checks.h"

namespace {

using fuzz::require;
using fuzz::product;

// Loading is bounded by the library for any input; exporting a layer this
// large is skipped to keep the executions fast.
constexpr int64_t MAX_FUZZED_BYTES = int64_t{1} << 20;

const char ENTRY_MARK[] = "@@ ";
const char NEXT_ENTRY[] = "\n@@ ";

// A name of this process's own, made once; the file exists only while an
// input is loaded, since the fuzzer may end a process without running its
// exit handlers.
const std::string& archive_path()
{
    static const std::string path = [] {
        std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        name += "/stratafold_fuzz_XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        unlink(name.c_str());
        return name;
    }();
    return path;
}

struct Entry {
    std::string name;
    const uint8_t* data;
    std::size_t size;
};

std::vector<Entry> split_entries(const uint8_t* data, std::size_t size)
{
    const char* const begin = reinterpret_cast<const char*>(data);
    const char* const end = begin + size;
    std::vector<Entry> entries;
    const char* p = begin + std::strlen(ENTRY_MARK);
    while (p <= end) {
        const auto rest = static_cast<std::size_t>(end - p);
        const char* name_end = static_cast<const char*>(std::memchr(p, '\n', rest));
        if (!name_end) {
            name_end = end;
        }
        const char* body = name_end < end ? name_end + 1 : end;
        const char* body_end = end;
        for (const char* q = body; q + 4 <= end; ++q) {
            if (std::memcmp(q, NEXT_ENTRY, 4) == 0) {
                body_end = q;
                break;
            }
        }
        entries.push_back({std::string(p, name_end), reinterpret_cast<const uint8_t*>(body),
                           static_cast<std::size_t>(body_end - body)});
        if (body_end == end) {
            break;
        }
        p = body_end + std::strlen(NEXT_ENTRY);
    }
    return entries;
}

bool write_zip(const std::vector<Entry>& entries)
{
    zipFile zip = zipOpen64(archive_path().c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        return false;
    }
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) !=
            ZIP_OK) {
            break;
        }
        if (entry.size > 0) {
            zipWriteInFileInZip(zip, entry.data, static_cast<unsigned>(entry.size));
        }
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

bool write_file(const uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(archive_path().c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool cheap_to_export(const kra::Layer& layer)
{
    if (layer.type != kra::PAINT_LAYER || !layer.layer_data) {
        return true;
    }
    const kra::LayerData& tiles = *layer.layer_data;
    require(tiles.get_width() >= 0 && tiles.get_height() >= 0);
    const int64_t tile_bytes = product(tiles.tile_width, tiles.tile_height, tiles.pixel_size);
    const int64_t composed =
        product(int64_t{tiles.right} - tiles.left, int64_t{tiles.bottom} - tiles.top, tiles.pixel_size);
    return composed <= MAX_FUZZED_BYTES &&
           product(static_cast<int64_t>(tiles.tiles.size()), tile_bytes, 1) <= MAX_FUZZED_BYTES;
}

void check_record(const kra::ExportedLayer& record)
{
    // The engine side names the colour spaces it cannot hand on.
    kra::get_color_space_name(record.color_space);
    if (record.type == kra::PAINT_LAYER && !record.data.empty()) {
        const int64_t size = product(int64_t{record.right} - record.left,
                                     int64_t{record.bottom} - record.top, record.pixel_size);
        require(static_cast<int64_t>(record.data.size()) == size);
    }
    require(record.top <= 0 && record.left <= 0 && record.bottom >= 0 && record.right >= 0);
}

// A child may repeat an ancestor's UUID, so the walk remembers where it
// has been.
void export_all(const kra::Document& document)
{
    std::vector<std::string> pending;
    const auto count = static_cast<int32_t>(document.layers.size());
    bool all_cheap = true;
    for (int32_t i = 0; i < count; ++i) {
        if (!cheap_to_export(*document.layers[static_cast<std::size_t>(i)])) {
            all_cheap = false;
            continue;
        }
        const auto record = document.get_exported_layer_at(i);
        check_record(*record);
        pending.insert(pending.end(), record->child_uuids.begin(), record->child_uuids.end());
    }
    document.get_exported_layer_at(-1);
    document.get_exported_layer_at(count);
    if (all_cheap) {
        document.get_all_exported_layers();
    }

    std::unordered_set<std::string> visited;
    while (!pending.empty()) {
        const std::string uuid = std::move(pending.back());
        pending.pop_back();
        if (!visited.insert(uuid).second) {
            continue;
        }
        const auto found = document.layer_map.find(uuid);
        if (found != document.layer_map.end() && !cheap_to_export(*found->second)) {
            continue;
        }
        const auto record = document.get_exported_layer_with_uuid(uuid);
        check_record(*record);
        pending.insert(pending.end(), record->child_uuids.begin(), record->child_uuids.end());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The dumps are part of loading too.
    kra::verbosity_level = 2;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::size_t mark = std::strlen(ENTRY_MARK);
    const bool entries = size >= mark && std::memcmp(data, ENTRY_MARK, mark) == 0;
    const bool written = entries ? write_zip(split_entries(data, size)) : write_file(data, size);
    const std::string& path = archive_path();
    kra::Document document;
    if (written) {
        document.load(std::wstring(path.begin(), path.end()));
    }
    unlink(path.c_str());
    export_all(document);
    return 0;
}
