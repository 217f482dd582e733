#include "kra/archive_entry.h"

#include <unzip.h>

#include <algorithm>

#include "archive.h"

namespace kra {

namespace {

constexpr unsigned READ_CHUNK = 8192;

// The declared size comes from the archive and may be a lie; reserving is
// only a hint, so it is capped well below what an attacker could claim.
constexpr std::size_t MAX_RESERVATION = std::size_t{64} << 20;

// Opens the current entry, reads it in chunks of READ_CHUNK bytes and hands
// each to `keep`, and closes it. Returns 0, the zip reader's negative
// status, or ENTRY_TOO_LARGE as soon as the entry passes `limit` bytes
// (what was handed on before stays).
template <class Keep>
int read_chunks(void* archive, std::size_t limit, Keep&& keep)
{
    unzOpenCurrentFile(archive);
    std::vector<unsigned char> buffer(READ_CHUNK);
    std::size_t total = 0;
    int status = 0;
    for (;;) {
        const int count = unzReadCurrentFile(archive, buffer.data(), READ_CHUNK);
        if (count <= 0) {
            status = count;
            break;
        }
        total += static_cast<std::size_t>(count);
        if (total > limit) {
            status = ENTRY_TOO_LARGE;
            break;
        }
        keep(buffer.data(), static_cast<std::size_t>(count));
    }
    const int close_status = unzCloseCurrentFile(archive);
    return status != 0 ? status : close_status;
}

}  // namespace

int extract_current_file_to_vector(void*& archive, std::vector<unsigned char>& out)
{
    return read_current_entry(archive, out, MAX_ENTRY_BYTES);
}

int read_current_entry(void*& archive, std::vector<unsigned char>& out, std::size_t limit)
{
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    // The zip reader inflates no entry past its declared size, though that
    // may be far more than the entry holds.
    auto expected = static_cast<std::size_t>(std::min<ZPOS64_T>(info.uncompressed_size, limit));

    // An entry that declares more than the limit is damaged or really
    // inflates past it (a zip bomb). It is inflated once without keeping
    // anything, so that refusing it costs time but no memory.
    if (info.uncompressed_size > limit) {
        std::size_t counted = 0;
        const auto count = [&counted](const unsigned char*, std::size_t size) { counted += size; };
        if (read_chunks(archive, limit, count) == ENTRY_TOO_LARGE) {
            return ENTRY_TOO_LARGE;
        }
        expected = counted;
    }

    const std::size_t already = out.size();
    out.reserve(already + std::min(expected, MAX_RESERVATION));
    return read_chunks(archive, limit, [&](const unsigned char* bytes, std::size_t count) {
        // Past the first reservation the entry has shown that it is large:
        // room for all it may hold at once, rather than growing step by step.
        if (out.size() + count > out.capacity() && out.capacity() < already + expected) {
            out.reserve(already + expected);
        }
        out.insert(out.end(), bytes, bytes + count);
    });
}

}  // namespace kra
