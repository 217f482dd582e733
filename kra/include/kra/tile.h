#ifndef KRA_TILE_H
#define KRA_TILE_H

#include <cstdint>
#include <vector>

namespace kra {

// One tile of a tile stream, as stored: `data` is a leading flag byte and
// then the tile's payload.
struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    int32_t data_size = 0;
    std::vector<uint8_t> data;
};

}  // namespace kra

#endif
