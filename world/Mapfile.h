// Mapfile.h -- the map record (terrain and roads), its .map file and the bridge table
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/Bytes.h"
#include "platform/Files.h"

constexpr int MAP_COLUMNS = 45;
constexpr int MAP_ROWS = 40;

enum : uint16_t {
    TERRAIN_CLEAR = 0,
    TERRAIN_CITY = 1,
    TERRAIN_AIRFIELD = 2,
    TERRAIN_FOREST = 3,
    TERRAIN_JUNGLE = 4,
    TERRAIN_HILL = 5,
    TERRAIN_MOUNTAIN = 6,
    TERRAIN_SAND = 7,
    TERRAIN_SWAMP = 8,
    TERRAIN_OCEAN = 9,
    TERRAIN_RIVER = 10,
    TERRAIN_FORTIFICATION = 11,
    TERRAIN_PORT = 12,
    TERRAIN_STREAM = 13,
    TERRAIN_ESCARPMENT = 14,
    TERRAIN_IMPASSABLE_RIVER = 15,
    TERRAIN_ROUGH = 16,
    TERRAIN_LAKE = 17,
    TERRAIN_RICE_FIELDS = 18,
    TERRAIN_LAKE_REGION = 19,
    TERRAIN_COUNT = 20,
};

// The terrain names are entries 0..19 of TEXT_MISC; an unknown type shows as Clear.
inline int TerrainNameEntry(int terrain) { return terrain >= 0 && terrain < TERRAIN_COUNT ? terrain : 0; }

struct TerrainCell {
    uint8_t unused[4]; // kept as read
    uint16_t terrain;  // TERRAIN_ 0..19
    uint8_t roads;     // bit d: a road leaves the hex in direction d
};

// TerrainCell image offsets.
constexpr size_t CELL_OFS_UNUSED = 0;
constexpr size_t CELL_OFS_TERRAIN = CELL_OFS_UNUSED + 4;
constexpr size_t CELL_OFS_ROADS = CELL_OFS_TERRAIN + 2;
constexpr size_t TERRAIN_CELL_SIZE = CELL_OFS_ROADS + 1;
static_assert(TERRAIN_CELL_SIZE == 7);

constexpr size_t MAP_TAIL_SIZE = 1955;

struct MapRecord {
    int16_t picture;                          // map picture number; negative is bad
    int16_t width;                            // columns in use, 1..45
    int16_t height;                           // rows in use, 1..40
    TerrainCell cells[MAP_ROWS][MAP_COLUMNS]; // [row][column]
    uint8_t tail[MAP_TAIL_SIZE];              // kept as read
};

// MapRecord image offsets: the .map file is exactly this image.
constexpr size_t MAP_OFS_PICTURE = 0;
constexpr size_t MAP_OFS_WIDTH = MAP_OFS_PICTURE + 2;
constexpr size_t MAP_OFS_HEIGHT = MAP_OFS_WIDTH + 2;
constexpr size_t MAP_OFS_CELLS = MAP_OFS_HEIGHT + 2;
constexpr size_t MAP_OFS_TAIL = MAP_OFS_CELLS + size_t(MAP_ROWS) * MAP_COLUMNS * TERRAIN_CELL_SIZE;
constexpr size_t MAP_RECORD_SIZE = MAP_OFS_TAIL + MAP_TAIL_SIZE;
static_assert(MAP_OFS_TAIL == 12606);
static_assert(MAP_RECORD_SIZE == 14561);

extern MapRecord gMap;

void WriteTerrainCell(ByteWriter& w, const TerrainCell& c);

// Decodes and checks a map image into out; false (out unspecified, the reason refused under
// the name file) for an image of any size but MAP_RECORD_SIZE, a negative picture, a size
// outside 1..45 x 1..40 or a hex of the map with a terrain above 19. Cells outside the map's
// size are used by nothing: unknown terrain there reads as Clear.
bool DecodeMapImage(const uint8_t* data, size_t size, MapRecord* out, const char* file = "map");
// Writes the MAP_RECORD_SIZE bytes of rec; false when out is smaller.
bool EncodeMapImage(const MapRecord& rec, uint8_t* out, size_t size);

// Makes a map image the current map: checked into a staging copy, then committed to gMap,
// followed by the picture, the grid and the bridges. False (gMap untouched) for a bad image.
// A missing map picture leaves the map black and is noted in gLoadNotice.
bool LoadMapFromMemory(const uint8_t* data, size_t size, const char* file = "map");
// Makes an already decoded map the running one (picture, hex grid, map objects, bridges).
void InstallMap(const MapRecord& map);
// Reads name with its extension replaced by ".map", from the scenario folder (then name
// must be a bare file name) or as a path. A refusal names the file and why in gLoadRefusal.
bool LoadMapFile(const char* name, bool fromScenarioFolder);
// The file bytes LoadMapFile would load, unchecked; one byte more than a map tells an oversized
// file. outFile (room PATH_SIZE) gets the file name with ".map"; stamp, the stamp of the file read.
constexpr size_t MAP_FILE_BUFFER_SIZE = MAP_RECORD_SIZE + 1;
bool ReadMapFile(const char* name, bool fromScenarioFolder, uint8_t* buffer, size_t capacity, size_t* outSize,
                 char* outFile = nullptr, FileStamp* stamp = nullptr);
// True when ReadMapFile would read the very file stamp was taken of, unchanged since (FileMatchesStamp).
bool MapFileMatchesStamp(const char* name, bool fromScenarioFolder, const FileStamp& stamp);
// Stores gMap, its picture set to gCurrentMap, at path (written atomically).
bool SaveMapFile(const char* path);

// Inside gMap's width and height (and the 45 x 40 cells).
// Inline: the rules and the computer ask it for nearly every hex they look at.
inline bool IsHexOnMap(int col, int row) {
    return col >= 0 && row >= 0 && col < gMap.width && row < gMap.height && col < MAP_COLUMNS && row < MAP_ROWS;
}
int GetTerrainType(int col, int row); // 0 outside the map
bool HasRoad(int col, int row);       // false outside the map
// A demolished bridge: the hex's roads and the neighbours' roads into it are cut.
void CutRoadsAtHex(int col, int row);
uint16_t* GetTerrainPtr(int col, int row); // cell (0, 0)'s word outside the 45 x 40 cells

// Bridges of the map pictures 0..31: an entry with a negative x ends a picture's list.
constexpr int BRIDGE_MAPS = 32;
constexpr int BRIDGE_ENTRIES = 44;

struct BridgeEntry {
    int16_t x, y;     // top-left corner of the bridge picture on the map picture
    int16_t draw[6];  // further drawing data
    int16_t col, row; // the bridge's hex, found at map load
};

struct BridgeTable {
    BridgeEntry maps[BRIDGE_MAPS][BRIDGE_ENTRIES];
};

extern BridgeTable gBridgeTable;

// Bridges of a map picture: 0 for pictures outside 0..31.
int BridgeCount(int picture);
