// The LZF decoder alone. The first three bytes choose the output capacity
// (low 17 bits) and, in the top bit, the mode; the rest is the input.
//
// Any input: the plain and the fast decoder must give the same result and
// the same bytes in out[0, capacity), over an output that already holds
// other bytes, and the layer data's entry point must agree with them.
// Round trip: the rest is compressed with liblzf first and must come back
// exactly.
//
// Every buffer is a heap block of exactly its size, so that the sanitizer
// sees any read or write past an end.
#include <liblzf/lzf.h>  // by its folder: the library has an lzf.h of its own

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kra/layer_data.h"
#include "lzf.h"
#include "fuzz_checks.h"

namespace {

using fuzz::require;

constexpr std::size_t CAPACITY_BITS = 17;
constexpr std::size_t CAPACITY_MASK = (std::size_t{1} << CAPACITY_BITS) - 1;

// Bytes a decoder must leave alone wherever it does not write.
std::vector<uint8_t> prefilled(std::size_t size)
{
    static const std::vector<uint8_t> pattern = [] {
        std::vector<uint8_t> bytes((std::size_t{1} << CAPACITY_BITS) + kra::lzf::OUTPUT_SLACK);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 131 + 7);
        }
        return bytes;
    }();
    return std::vector<uint8_t>(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(size));
}

void decoders_agree(const std::vector<uint8_t>& input, std::size_t capacity)
{
    std::vector<uint8_t> plain = prefilled(capacity);
    std::vector<uint8_t> fast = prefilled(capacity + kra::lzf::OUTPUT_SLACK);
    const int32_t plain_count = kra::lzf::decode(input.data(), input.size(), plain.data(), capacity);
    const int32_t fast_count = kra::lzf::decode_fast(input.data(), input.size(), fast.data(), capacity);
    require(plain_count == fast_count);
    require(plain_count >= 0 && static_cast<std::size_t>(plain_count) <= capacity);
    require(std::equal(plain.begin(), plain.end(), fast.begin()));

    // The layer data's decoder takes a length one past its input's end.
    if (input.size() < INT32_MAX && capacity < INT32_MAX) {
        std::vector<uint8_t> layer = prefilled(capacity);
        const kra::LayerData data;
        const int32_t layer_count =
            data._lzff_decompress(input.data(), static_cast<int32_t>(input.size() + 1), layer.data(),
                                  static_cast<int32_t>(capacity));
        require(layer_count == plain_count);
        require(layer == plain);
    }
}

void round_trip(const std::vector<uint8_t>& original)
{
    if (original.empty()) {
        return;
    }
    std::vector<uint8_t> compressed(original.size() + original.size() / 16 + 64);
    const unsigned size = lzf_compress(original.data(), static_cast<unsigned>(original.size()),
                                       compressed.data(), static_cast<unsigned>(compressed.size()));
    require(size > 0);
    compressed.resize(size);
    for (const bool fast : {false, true}) {
        std::vector<uint8_t> out(original.size() + (fast ? kra::lzf::OUTPUT_SLACK : 0));
        const int32_t count =
            fast ? kra::lzf::decode_fast(compressed.data(), compressed.size(), out.data(), original.size())
                 : kra::lzf::decode(compressed.data(), compressed.size(), out.data(), original.size());
        require(static_cast<std::size_t>(count) == original.size());
        require(std::memcmp(out.data(), original.data(), original.size()) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const std::size_t header = std::size_t{data[0]} | std::size_t{data[1]} << 8 | std::size_t{data[2]} << 16;
    const std::vector<uint8_t> rest(data + 3, data + size);
    if (header & 0x800000) {
        round_trip(rest);
    } else {
        decoders_agree(rest, header & CAPACITY_MASK);
    }
    return 0;
}
