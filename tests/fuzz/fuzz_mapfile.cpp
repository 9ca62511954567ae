// Feeds arbitrary bytes to the map image decoder and the in-memory map load.
#include "world/Mapfile.h"
#include "platform/Surface.h"
#include "world/Hex.h"
#include "world/State.h"
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MapRecord rec;
    static uint8_t image[MAP_RECORD_SIZE];
    if (DecodeMapImage(data, size, &rec)) {
        if (rec.picture < 0 || rec.width < 1 || rec.width > MAP_COLUMNS || rec.height < 1 || rec.height > MAP_ROWS)
            abort();
        for (const auto& row : rec.cells)
            for (const auto& cell : row)
                if (cell.terrain >= TERRAIN_COUNT)
                    abort();
        if (!EncodeMapImage(rec, image, sizeof image))
            abort();
        // What was decoded, repaired or not, decodes again to the same image.
        static MapRecord again;
        static uint8_t image2[MAP_RECORD_SIZE];
        if (!DecodeMapImage(image, sizeof image, &again) || !EncodeMapImage(again, image2, sizeof image2) ||
            memcmp(image, image2, sizeof image) != 0)
            abort();
        // Without repairs a whole image comes back byte for byte.
        if (size == MAP_RECORD_SIZE && memcmp(image, data, size) != 0) {
            for (size_t i = MAP_OFS_CELLS + CELL_OFS_TERRAIN; i < MAP_OFS_TAIL; i += TERRAIN_CELL_SIZE)
                image[i] = data[i], image[i + 1] = data[i + 1];
            if (memcmp(image, data, size) != 0)
                abort();
        }
    }
    // The whole load, with the grid drawn on a small picture and every look-up on the result.
    static Surface* picture = CreateSurface(320, 240);
    gMapPicture = picture;
    gHexGridOn = size & 1;
    if (LoadMapFromMemory(data, size)) {
        for (int r = -1; r <= MAP_ROWS; r++)
            for (int c = -1; c <= MAP_COLUMNS; c++) {
                if (GetTerrainType(c, r) >= TERRAIN_COUNT || *GetTerrainPtr(c, r) >= TERRAIN_COUNT)
                    abort();
                HasRoad(c, r);
                ShadeHex(c, r, SHADE_DARKEN);
            }
        UnshadeAllHexes();
    }
    return 0;
}
