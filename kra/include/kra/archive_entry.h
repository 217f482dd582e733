#ifndef KRA_ARCHIVE_ENTRY_H
#define KRA_ARCHIVE_ENTRY_H

#include <cstddef>
#include <vector>

#include "kra/api.h"

namespace kra {

// Largest archive entry the reader accepts. A declared size is only a hint;
// an entry that really inflates past this is cut off with a failure status.
constexpr std::size_t MAX_ENTRY_BYTES = std::size_t{1} << 30;

// Status given when an entry grows past MAX_ENTRY_BYTES (the zip reader's
// own codes are -1 to -106).
constexpr int ENTRY_TOO_LARGE = -1000;

// Appends the bytes of the archive's current entry (the zip reader's handle,
// `unzFile`) to `out`. Returns 0 on success, otherwise the zip reader's
// negative status (-105 for a CRC mismatch after a complete read, with all
// bytes kept) or ENTRY_TOO_LARGE. Prints nothing.
KRA_API int extract_current_file_to_vector(void*& archive, std::vector<unsigned char>& out);

}  // namespace kra

#endif
