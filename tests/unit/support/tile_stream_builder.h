#ifndef KRA_TEST_TILE_STREAM_BUILDER_H
#define KRA_TEST_TILE_STREAM_BUILDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kra_test {

// Makes a paint layer's tile stream the way the painting application
// writes it: five header lines, then per tile "x,y,LZF,n\n" and n stored
// bytes (a flag byte, then the payload).
class TileStreamBuilder {
public:
    TileStreamBuilder(int32_t tile_width, int32_t tile_height, int32_t pixel_size);

    // Flag 1 and the LZF compression (liblzf) of `planes`.
    TileStreamBuilder& add_lzf_tile(int32_t x, int32_t y, const std::vector<uint8_t>& planes);
    // Flag 0 and `pixels` as they are (interleaved, uncompressed).
    TileStreamBuilder& add_raw_tile(int32_t x, int32_t y, const std::vector<uint8_t>& pixels);
    // Exactly `stored` after the tile line, whatever it holds.
    TileStreamBuilder& add_stored_tile(int32_t x, int32_t y, const std::vector<uint8_t>& stored);
    // Anything at all after what was added so far (a damaged tile line,
    // bytes after the last tile).
    TileStreamBuilder& append(const std::string& bytes);

    // The DATA line's value; by default the number of tiles added.
    TileStreamBuilder& declare_tile_count(const std::string& value);
    // Replaces the five header lines as a whole.
    TileStreamBuilder& replace_header(const std::string& text);

    std::vector<unsigned char> build() const;

private:
    int32_t tile_width_;
    int32_t tile_height_;
    int32_t pixel_size_;
    int tile_count_ = 0;
    std::optional<std::string> declared_count_;
    std::optional<std::string> header_;
    std::vector<unsigned char> body_;
};

// liblzf's compression of `bytes` (an LZF stream without flag byte).
std::vector<uint8_t> lzf_compressed(const std::vector<uint8_t>& bytes);

// Interleaved pixels of `pixel_size` bytes to byte planes, as a tile stores
// them before compression.
std::vector<uint8_t> to_planes(const std::vector<uint8_t>& pixels, int32_t pixel_size);

}  // namespace kra_test

#endif
