#ifndef KRA_SRC_TILE_LINE_H
#define KRA_SRC_TILE_LINE_H

#include <cstdint>
#include <string>

namespace kra {

struct TileLine {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t data_size = 0;
};

// Matches a whole tile line "x,y,word,size" as the pattern
// (-?\d*),(-?\d*),(\w*),(\d*) does (ECMAScript, whole line), and converts
// the numbers. The word is not kept. False when the line does not match or
// a number is empty or outside the 32-bit signed range.
bool parse_tile_line(const std::string& line, TileLine& fields);

}  // namespace kra

#endif
