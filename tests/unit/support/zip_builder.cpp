/*
 * Writes ZIP archives for tests through minizip, including entries whose recorded CRC does not
 * match their data. Adding only queues entries in memory; write then creates a temporary file and
 * stores them in the order they were added. Normal entries are compressed by the library, raw ones
 * bring a finished payload with the size and CRC to record.
 */
#include "support/zip_builder.h"

#include <zip.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace kra_test {

namespace {

// Closes the archive when write leaves by an exception. The status is dropped here, so the normal
// path closes the archive itself.
struct ZipCloser {
    void operator()(void* file) const { zipClose(file, nullptr); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

int method_number(ZipMethod method)
{
    return method == ZipMethod::DEFLATE ? Z_DEFLATED : 0;
}

void check(int status, const char* what)
{
    if (status != ZIP_OK) {
        throw std::runtime_error(std::string("zip builder: ") + what + " failed");
    }
}

}  // namespace

ZipBuilder& ZipBuilder::add(const std::string& name, const std::string& text, ZipMethod method)
{
    return add(name, bytes_of(text), method);
}

ZipBuilder& ZipBuilder::add(const std::string& name, const std::vector<unsigned char>& bytes,
                            ZipMethod method)
{
    Entry entry;
    entry.name = name;
    entry.bytes = bytes;
    entry.method = method;
    entries_.push_back(std::move(entry));
    return *this;
}

ZipBuilder& ZipBuilder::add_with_wrong_crc(const std::string& name,
                                           const std::vector<unsigned char>& bytes,
                                           ZipMethod method)
{
    const std::vector<unsigned char> payload =
        method == ZipMethod::DEFLATE ? raw_deflate(bytes) : bytes;
    // A raw entry is used because the library would otherwise compute the right CRC itself. XOR
    // with a constant other than zero makes the recorded value differ from the true one.
    return add_raw(name, payload, method, bytes.size(), crc32_of(bytes) ^ 0xA5A5A5A5u);
}

// Nothing is compared with the payload: `method` must name the compression it already has, and
// size and CRC are recorded as passed.
ZipBuilder& ZipBuilder::add_raw(const std::string& name,
                                const std::vector<unsigned char>& payload, ZipMethod method,
                                uint64_t uncompressed_size, uint32_t crc)
{
    Entry entry;
    entry.name = name;
    entry.bytes = payload;
    entry.method = method;
    entry.raw = true;
    entry.uncompressed_size = uncompressed_size;
    entry.crc = crc;
    entries_.push_back(std::move(entry));
    return *this;
}

TempFile ZipBuilder::write(const std::string& suffix) const
{
    // Declared before the handle, so on an exception the archive is closed first and the file
    // removed after it.
    TempFile file(suffix);
    ZipHandle zip(zipOpen64(file.path().c_str(), APPEND_STATUS_CREATE));
    if (!zip) {
        throw std::runtime_error("zip builder: cannot create " + file.path());
    }
    for (const Entry& entry : entries_) {
        zip_fileinfo info{};
        // Sizes from 0xFFFFFFFF up do not fit the plain 32-bit fields and need the zip64 form.
        const int zip64 = entry.uncompressed_size >= 0xFFFFFFFFu ? 1 : 0;
        check(zipOpenNewFileInZip2_64(zip.get(), entry.name.c_str(), &info, nullptr, 0, nullptr,
                                      0, nullptr, method_number(entry.method),
                                      Z_DEFAULT_COMPRESSION, entry.raw ? 1 : 0, zip64),
              "opening an entry");
        if (!entry.bytes.empty()) {
            check(zipWriteInFileInZip(zip.get(), entry.bytes.data(),
                                      static_cast<unsigned>(entry.bytes.size())),
                  "writing an entry");
        }
        // The library never sees the uncompressed data of a raw entry, so size and CRC are handed
        // over on closing.
        if (entry.raw) {
            check(zipCloseFileInZipRaw64(zip.get(), entry.uncompressed_size, entry.crc),
                  "closing a raw entry");
        } else {
            check(zipCloseFileInZip(zip.get()), "closing an entry");
        }
    }
    // release keeps ZipCloser from closing a second time. Closing writes the central directory, so
    // its status decides whether the archive is complete.
    if (zipClose(zip.release(), nullptr) != ZIP_OK) {
        throw std::runtime_error("zip builder: cannot finish " + file.path());
    }
    return file;
}

std::vector<unsigned char> raw_deflate(const std::vector<unsigned char>& bytes)
{
    z_stream stream{};
    // Negative window bits give bare deflate data without zlib header and trailer, as ZIP entries
    // hold it.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zip builder: deflateInit2 failed");
    }
    // deflateBound leaves room for the whole result, so a single call with Z_FINISH can complete
    // it.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is freed before the status is tested, so the throw below does not leak it.
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("zip builder: deflate failed");
    }
    return out;
}

uint32_t crc32_of(const std::vector<unsigned char>& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<unsigned char> bytes_of(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace kra_test
