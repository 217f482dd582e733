#include "kra/archive_entry.h"

#include <unzip.h>

#include <algorithm>

namespace kra {

namespace {

constexpr unsigned READ_CHUNK = 8192;

// The declared size comes from the archive and may be a lie; reserving is
// only a hint, so it is capped well below what an attacker could claim.
constexpr std::size_t MAX_RESERVATION = std::size_t{64} << 20;

}  // namespace

int extract_current_file_to_vector(void*& archive, std::vector<unsigned char>& out)
{
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    unzOpenCurrentFile(archive);

    const std::size_t already = out.size();
    const auto declared = static_cast<std::size_t>(
        std::min<ZPOS64_T>(info.uncompressed_size, MAX_RESERVATION));
    out.reserve(already + declared);

    std::vector<unsigned char> buffer(READ_CHUNK);
    int status = 0;
    for (;;) {
        const int count = unzReadCurrentFile(archive, buffer.data(), READ_CHUNK);
        if (count < 0) {
            status = count;
            break;
        }
        if (count == 0) {
            break;
        }
        if (out.size() - already + static_cast<std::size_t>(count) > MAX_ENTRY_BYTES) {
            status = ENTRY_TOO_LARGE;
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + count);
    }

    const int close_status = unzCloseCurrentFile(archive);
    return status != 0 ? status : close_status;
}

}  // namespace kra
