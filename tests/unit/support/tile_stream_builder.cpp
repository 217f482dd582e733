/*
 * Assembles a paint layer's tile stream in memory, well formed or damaged on purpose. Tiles and
 * loose bytes pile up in one body in the order of the calls, while the header is composed only in
 * build, so its count or replacement text may be set at any point before that. build changes
 * nothing, and more can be added after it.
 */
#include "support/tile_stream_builder.h"

#include <liblzf/lzf.h>  // by its folder: the library has an lzf.h of its own

#include <stdexcept>

namespace kra_test {

TileStreamBuilder::TileStreamBuilder(int32_t tile_width, int32_t tile_height, int32_t pixel_size)
    : tile_width_(tile_width), tile_height_(tile_height), pixel_size_(pixel_size)
{
}

// Compresses `planes` as given; pixels that are still interleaved must go through to_planes first.
TileStreamBuilder& TileStreamBuilder::add_lzf_tile(int32_t x, int32_t y,
                                                   const std::vector<uint8_t>& planes)
{
    std::vector<uint8_t> stored{1};
    const std::vector<uint8_t> compressed = lzf_compressed(planes);
    stored.insert(stored.end(), compressed.begin(), compressed.end());
    return add_stored_tile(x, y, stored);
}

TileStreamBuilder& TileStreamBuilder::add_raw_tile(int32_t x, int32_t y,
                                                   const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> stored{0};
    stored.insert(stored.end(), pixels.begin(), pixels.end());
    return add_stored_tile(x, y, stored);
}

TileStreamBuilder& TileStreamBuilder::add_stored_tile(int32_t x, int32_t y,
                                                      const std::vector<uint8_t>& stored)
{
    // The size counts the flag byte: a raw tile of 16 pixel bytes at 0,64 gives the line
    // "0,64,LZF,17". The line says LZF for raw tiles too; only the flag tells them apart.
    append(std::to_string(x) + "," + std::to_string(y) + ",LZF," +
           std::to_string(stored.size()) + "\n");
    body_.insert(body_.end(), stored.begin(), stored.end());
    ++tile_count_;
    return *this;
}

TileStreamBuilder& TileStreamBuilder::append(const std::string& bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

TileStreamBuilder& TileStreamBuilder::declare_tile_count(const std::string& value)
{
    declared_count_ = value;
    return *this;
}

TileStreamBuilder& TileStreamBuilder::replace_header(const std::string& text)
{
    header_ = text;
    return *this;
}

std::vector<unsigned char> TileStreamBuilder::build() const
{
    // A replaced header wins over everything else, including a declared tile count.
    const std::string header =
        header_ ? *header_
                : "VERSION 2\nTILEWIDTH " + std::to_string(tile_width_) + "\nTILEHEIGHT " +
                      std::to_string(tile_height_) + "\nPIXELSIZE " +
                      std::to_string(pixel_size_) + "\nDATA " +
                      (declared_count_ ? *declared_count_ : std::to_string(tile_count_)) + "\n";
    std::vector<unsigned char> stream(header.begin(), header.end());
    stream.insert(stream.end(), body_.begin(), body_.end());
    return stream;
}

std::vector<uint8_t> lzf_compressed(const std::vector<uint8_t>& bytes)
{
    // LZF grows incompressible input by at most one byte in 32, plus one.
    std::vector<uint8_t> out(bytes.size() + bytes.size() / 16 + 64);
    const unsigned written = lzf_compress(bytes.data(), static_cast<unsigned>(bytes.size()),
                                          out.data(), static_cast<unsigned>(out.size()));
    // lzf_compress returns 0 when the output does not fit; empty input also gives 0 and is let
    // through as an empty result.
    if (written == 0 && !bytes.empty()) {
        throw std::runtime_error("lzf_compress failed");
    }
    out.resize(written);
    return out;
}

std::vector<uint8_t> to_planes(const std::vector<uint8_t>& pixels, int32_t pixel_size)
{
    const auto size = static_cast<std::size_t>(pixel_size);
    const std::size_t count = pixels.size() / size;
    std::vector<uint8_t> planes(count * size);
    for (std::size_t p = 0; p < count; ++p) {
        for (std::size_t c = 0; c < size; ++c) {
            // With two pixels of two bytes, a0 b0 a1 b1 becomes a0 a1 b0 b1: byte 1 of pixel 0
            // goes to 1 * 2 + 0 = 2. Bytes past the last whole pixel are dropped.
            planes[c * count + p] = pixels[p * size + c];
        }
    }
    return planes;
}

}  // namespace kra_test
