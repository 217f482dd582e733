#ifndef KRA_TEST_ZIP_BUILDER_H
#define KRA_TEST_ZIP_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_file.h"

namespace kra_test {

enum class ZipMethod { STORED, DEFLATE };

// Writes small zip archives with minizip's zip interface, entry by entry in
// the order they were added. Entries can be made damaged on purpose: a
// wrong CRC-32, or a payload and sizes given as they are to be stored.
class ZipBuilder {
public:
    ZipBuilder& add(const std::string& name, const std::string& text,
                    ZipMethod method = ZipMethod::DEFLATE);
    ZipBuilder& add(const std::string& name, const std::vector<unsigned char>& bytes,
                    ZipMethod method = ZipMethod::DEFLATE);

    // The bytes are stored intact, but the recorded CRC-32 is not theirs.
    ZipBuilder& add_with_wrong_crc(const std::string& name,
                                   const std::vector<unsigned char>& bytes,
                                   ZipMethod method = ZipMethod::DEFLATE);

    // `payload` goes into the archive unchanged as the entry's stored bytes
    // (for DEFLATE: a raw deflate stream, or anything else to make an
    // entry that fails to decode); sizes and CRC are recorded as given.
    ZipBuilder& add_raw(const std::string& name, const std::vector<unsigned char>& payload,
                        ZipMethod method, uint64_t uncompressed_size, uint32_t crc);

    // Writes the archive into a new temporary file.
    TempFile write(const std::string& suffix = ".kra") const;

private:
    struct Entry {
        std::string name;
        std::vector<unsigned char> bytes;
        ZipMethod method = ZipMethod::DEFLATE;
        bool raw = false;
        uint64_t uncompressed_size = 0;
        uint32_t crc = 0;
    };
    std::vector<Entry> entries_;
};

// Raw deflate (no zlib header), as a zip entry stores it.
std::vector<unsigned char> raw_deflate(const std::vector<unsigned char>& bytes);

uint32_t crc32_of(const std::vector<unsigned char>& bytes);

std::vector<unsigned char> bytes_of(const std::string& text);

}  // namespace kra_test

#endif
