// PutBack.h -- the bare map put back under the map objects from their save-unders, each pixel once
#pragma once
#include <cstdint>

// Puts back, within the piece d of the map (left, top, right, bottom; right and bottom
// exclusive), what the objects' saves hold, leaving out the covers: rectangles that the draw
// coming next writes whole, so nothing put back there would be seen.
void PutBackBareMap(const int32_t* d, const int32_t (*covers)[4], int coverCount);
