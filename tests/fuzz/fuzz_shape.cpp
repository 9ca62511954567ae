// Feeds arbitrary bytes to the .s16 loader, then draws every frame it accepted.
#include "engine/Shape.h"
#include <cstddef>
#include <cstdint>

// The parity of the input size picks the library set-up, and at most eight frames are drawn, each
// clipped and then translucent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Surface* screen = CreateSurface(64, 48);
    InitShapeLibrary(size & 1, size & 1 ? 0x7C1F : 0xF81F);
    ShapeSet set = {};
    if (LoadShapeSet(data, size, &set)) {
        DrawTarget target = {4, 4, 59, 43, screen};
        for (uint32_t i = 0; i < set.count && i < 8; i++) {
            // The position moves with i: frame 0 goes to 0, -10 and frame 7 to -49, 25.
            DrawShapeClipped(&target, &set, int(i), -int(i) * 7, int(i) * 5 - 10,
                             SHAPE_BLIT_KEYED | (i & 1 ? SHAPE_BLIT_MIRROR : 0));
            DrawShapeTranslucent(&target, &set, int(i), int(i) * 9 - 20, 3, 60);
        }
    }
    // Runs after a refused load too, on a set that began zeroed.
    FreeShapeSet(&set);
    return 0;
}
