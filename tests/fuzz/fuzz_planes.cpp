// The de-planarising steps alone: the fast forms must give the same bytes
// as the plain ones. The first byte chooses the pixel size (1 to 32), the
// next pixel-size bytes the channel map (each taken modulo the pixel size,
// so any map within the contract, not only exchanges), and the rest, cut to
// whole pixels, is the input. Buffers are heap blocks of exactly their size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "planes.h"
#include "fuzz_checks.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::size_t pixel_size = data[0] % 32u + 1;
    if (size < 1 + pixel_size) {
        return 0;
    }
    std::vector<uint32_t> channel_map(pixel_size);
    for (std::size_t k = 0; k < pixel_size; ++k) {
        channel_map[k] = static_cast<uint32_t>(data[1 + k] % pixel_size);
    }
    const uint8_t* pixels = data + 1 + pixel_size;
    const std::size_t pixel_count = (size - 1 - pixel_size) / pixel_size;
    const std::vector<uint8_t> input(pixels, pixels + pixel_count * pixel_size);

    // Different bytes beforehand, so that a byte one form leaves unwritten shows.
    std::vector<uint8_t> fast(input.size(), 0xA5);
    std::vector<uint8_t> plain(input.size(), 0x5A);
    kra::planes::interleave(input.data(), fast.data(), pixel_count, pixel_size, channel_map.data());
    kra::planes::interleave_plain(input.data(), plain.data(), pixel_count, pixel_size, channel_map.data());
    require(fast == plain);

    std::fill(fast.begin(), fast.end(), 0xA5);
    std::fill(plain.begin(), plain.end(), 0x5A);
    kra::planes::remap(input.data(), fast.data(), pixel_count, pixel_size, channel_map.data());
    kra::planes::remap_plain(input.data(), plain.data(), pixel_count, pixel_size, channel_map.data());
    require(fast == plain);
    return 0;
}
