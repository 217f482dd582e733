/*
 * Checks how kra::extract_current_file_to_vector reads one zip entry through a minizip handle. The
 * tests write a small archive to a temporary file with ZipBuilder, select an entry in it through
 * OpenEntry, then compare the status and the bytes that extraction gives. Besides well-formed
 * entries, the builder writes ones with a wrong CRC, an undecodable body, a false size or too much
 * data, so both the status and what remains in the vector are pinned down for damaged archives.
 */
#include "kra/archive_entry.h"

#include <gtest/gtest.h>
#include <unzip.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/zip_builder.h"

namespace {

using kra_test::ZipBuilder;
using kra_test::ZipMethod;

// Deleter for the handle below. unique_ptr calls it only for a non-null pointer, so a failed
// unzOpen does not lead to unzClose.
struct UnzipCloser {
    void operator()(void* archive) const { unzClose(archive); }
};

// An archive opened for reading, standing on one located entry.
class OpenEntry {
public:
    // The last argument of unzLocateFile, 1, asks for a case-sensitive match. Failures are
    // reported with EXPECT because gtest's ASSERT macros cannot be used in a constructor, hence
    // the separate null check before the handle is used.
    OpenEntry(const kra_test::TempFile& file, const std::string& entry)
        : archive_(unzOpen(file.path().c_str()))
    {
        EXPECT_NE(archive_.get(), nullptr);
        if (archive_) {
            EXPECT_EQ(unzLocateFile(archive_.get(), entry.c_str(), 1), UNZ_OK);
        }
    }

    // Passes a local copy of the handle, so the owning pointer stays as it is whatever the call
    // does with its argument.
    int extract(std::vector<unsigned char>& out)
    {
        void* handle = archive_.get();
        return kra::extract_current_file_to_vector(handle, out);
    }

    // For direct minizip calls; ownership stays here, so callers must not close it.
    void* handle() const { return archive_.get(); }

private:
    std::unique_ptr<void, UnzipCloser> archive_;
};

// Repeatable bytes from a linear congruential generator that wraps modulo 2^32. The top byte is
// taken because the low bits of such a generator repeat after short periods; the first state is
// 3554416254, which gives the byte 211.
std::vector<unsigned char> noise(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

TEST(ArchiveEntry, ReadsWholeEntriesOfEverySize)
{
    // An empty entry, a single byte, the sizes on and around 8192, and one longer than two blocks
    // of 8192.
    for (const std::size_t size : {0u, 1u, 8191u, 8192u, 8193u, 20000u}) {
        for (const ZipMethod method : {ZipMethod::STORED, ZipMethod::DEFLATE}) {
            SCOPED_TRACE("size " + std::to_string(size) +
                         (method == ZipMethod::STORED ? " stored" : " deflated"));
            const std::vector<unsigned char> bytes = noise(size);
            // The entry "a" comes first, and an opened archive stands on its first entry, so
            // reading the wrong one would show.
            const auto file = ZipBuilder().add("a", "x").add("entry", bytes, method).write();
            OpenEntry entry(file, "entry");
            std::vector<unsigned char> out;
            EXPECT_EQ(entry.extract(out), 0);
            EXPECT_EQ(out, bytes);
        }
    }
}

TEST(ArchiveEntry, AppendsToWhatTheVectorHolds)
{
    const auto file = ZipBuilder().add("entry", "abc").write();
    OpenEntry entry(file, "entry");
    // The byte already in the vector must survive in front of the extracted ones.
    std::vector<unsigned char> out{'>'};
    EXPECT_EQ(entry.extract(out), 0);
    EXPECT_EQ(out, kra_test::bytes_of(">abc"));
}

TEST(ArchiveEntry, LeavesTheSameEntryCurrentAndClosed)
{
    const auto file = ZipBuilder().add("first", "one").add("second", "two").write();
    OpenEntry entry(file, "second");
    std::vector<unsigned char> out;
    ASSERT_EQ(entry.extract(out), 0);

    char name[64] = {};
    unz_file_info64 info{};
    ASSERT_EQ(unzGetCurrentFileInfo64(entry.handle(), &info, name, sizeof name, nullptr, 0,
                                      nullptr, 0),
              UNZ_OK);
    EXPECT_STREQ(name, "second");
    char byte = 0;
    // minizip gives a negative status when asked to read with no entry open, so a count of zero or
    // more would mean extraction had not closed it.
    EXPECT_LT(unzReadCurrentFile(entry.handle(), &byte, 1), 0) << "the entry was left open";

    // Nothing is located again: the second extraction works only if the first left "second"
    // current.
    std::vector<unsigned char> again;
    EXPECT_EQ(entry.extract(again), 0);
    EXPECT_EQ(again, kra_test::bytes_of("two"));
}

TEST(ArchiveEntry, WrongCrcKeepsEveryByteAndGivesCrcError)
{
    for (const ZipMethod method : {ZipMethod::STORED, ZipMethod::DEFLATE}) {
        const std::vector<unsigned char> bytes = noise(20000);
        const auto file = ZipBuilder().add_with_wrong_crc("entry", bytes, method).write();
        OpenEntry entry(file, "entry");
        std::vector<unsigned char> out;
        // minizip compares the CRC when a fully read entry is closed, so the error comes after all
        // 20000 bytes have been delivered.
        EXPECT_EQ(entry.extract(out), UNZ_CRCERROR);
        EXPECT_EQ(out, bytes);
    }
}

TEST(ArchiveEntry, UndecodableEntryGivesNegativeStatusAndReturns)
{
    // 0xFF opens a deflate block of the reserved type 3: inflate must fail.
    const std::vector<unsigned char> garbage(300, 0xFF);
    const auto file =
        ZipBuilder().add_raw("entry", garbage, ZipMethod::DEFLATE, 100000, 0x12345678).write();
    OpenEntry entry(file, "entry");
    std::vector<unsigned char> out;
    // Only the sign is checked. That the call returns at all matters too: a read loop that took a
    // negative count for progress would not end.
    EXPECT_LT(entry.extract(out), 0);
}

TEST(ArchiveEntry, DeclaredSizeIsOnlyAHint)
{
    // A damaged central directory may claim any size: a terabyte here, for
    // an entry of 100 bytes. The entry must still arrive whole.
    const std::vector<unsigned char> bytes = noise(100);
    const auto file = ZipBuilder()
                          .add_raw("entry", kra_test::raw_deflate(bytes), ZipMethod::DEFLATE,
                                   uint64_t{1} << 40, kra_test::crc32_of(bytes))
                          .write();
    OpenEntry entry(file, "entry");
    std::vector<unsigned char> out;
    entry.extract(out);
    EXPECT_EQ(out, bytes);
}

// A raw deflate stream of `chunks` MiB of zero bytes, made without
// compressing them all: after a full flush deflate starts afresh, so every
// further MiB of zeros compresses to the same bytes.
std::vector<unsigned char> deflated_zero_mebibytes(std::size_t chunks)
{
    // Negative window bits give a raw stream without zlib header or checksum, the form a zip entry
    // holds.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const std::vector<unsigned char> zeros(std::size_t{1} << 20, 0);
    std::vector<unsigned char> buffer(zeros.size());
    auto compress_chunk = [&](int flush) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(flush == Z_FINISH ? 0 : zeros.size());
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        deflate(&stream, flush);
        return std::vector<unsigned char>(buffer.data(), stream.next_out);
    };
    // The first chunk is kept apart from the repeated one; the third call confirms that later
    // chunks really are identical.
    std::vector<unsigned char> out = compress_chunk(Z_FULL_FLUSH);
    const std::vector<unsigned char> repeated = compress_chunk(Z_FULL_FLUSH);
    EXPECT_EQ(compress_chunk(Z_FULL_FLUSH), repeated);
    // Starts at 2 because the first chunk is already in place: for 3 chunks, two copies are added.
    for (std::size_t i = 2; i <= chunks; ++i) {
        out.insert(out.end(), repeated.begin(), repeated.end());
    }
    // The closing block fits any number of copies, since a raw stream records neither its length
    // nor a checksum.
    const std::vector<unsigned char> tail = compress_chunk(Z_FINISH);
    out.insert(out.end(), tail.begin(), tail.end());
    deflateEnd(&stream);
    return out;
}

TEST(ArchiveEntry, EntryLargerThanTheLimitIsCut)
{
    // Rounds the limit down to whole MiB and adds one, so the content always exceeds it: a limit
    // of 5 MiB would give 6.
    const std::size_t mebibytes = (kra::MAX_ENTRY_BYTES >> 20) + 1;
    const auto file = ZipBuilder()
                          .add_raw("entry", deflated_zero_mebibytes(mebibytes),
                                   ZipMethod::DEFLATE, uint64_t{mebibytes} << 20, 0)
                          .write();
    OpenEntry entry(file, "entry");
    std::vector<unsigned char> out;
    EXPECT_EQ(entry.extract(out), kra::ENTRY_TOO_LARGE);
    EXPECT_LE(out.size(), kra::MAX_ENTRY_BYTES);
}

}  // namespace
