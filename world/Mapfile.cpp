// Mapfile.cpp -- the map record, its .map file codec, load and save, cell look-ups and bridges
#include "world/Mapfile.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/State.h"
#include <cstdio>
#include <cstring>

// Turns the bytes of a .map file into the running map and back again. A load reads the file into a
// buffer, decodes and checks it in a staging record, and only then copies it to gMap; the picture,
// grid, map objects and bridges follow from there. The cell look-ups and the road cutting work on
// gMap, while the hexes found for bridges go into gBridgeTable. Loading and saving use static
// buffers, so two loads or two saves must not run at the same time.
MapRecord gMap;

// A zeroed entry would count as a bridge at x 0, since only a negative x ends a list. Setting x to
// -1 throughout makes each picture's list start out empty.
static constexpr BridgeTable EmptyBridgeTable() {
    BridgeTable t{};
    for (auto& map : t.maps)
        for (auto& e : map)
            e.x = -1;
    return t;
}

BridgeTable gBridgeTable = EmptyBridgeTable();

// Inlined into the map decode: it runs for each of the 1800 cells of every map load.
static inline void ReadTerrainCell(ByteReader& from, TerrainCell& c) {
    uint8_t image[TERRAIN_CELL_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    ReadBytes(r, c.unused, sizeof c.unused);
    c.terrain = ReadU16(r);
    c.roads = ReadU8(r);
}

// Must keep the field order of ReadTerrainCell. The unused bytes are written too, so that a load
// followed by a save gives them back unchanged.
void WriteTerrainCell(ByteWriter& w, const TerrainCell& c) {
    WriteBytes(w, c.unused, sizeof c.unused);
    WriteU16(w, c.terrain);
    WriteU8(w, c.roads);
}

bool DecodeMapImage(const uint8_t* data, size_t size, MapRecord* out, const char* file) {
    if (!data || size != MAP_RECORD_SIZE)
        return RefuseFile(file, "the file holds %zu bytes; a map file holds exactly %zu", data ? size : 0,
                          MAP_RECORD_SIZE);
    ByteReader r = MakeReader(data, size);
    out->picture = ReadI16(r);
    out->width = ReadI16(r);
    out->height = ReadI16(r);
    // By now out is partly overwritten, so a caller that must keep its old map on a refusal has to
    // pass a separate record.
    if (out->picture < 0) {
        DebugPrint("error : Bad map index = %d \n", out->picture);
        return RefuseFile(file, "the map picture number is %d; it must be 0 or more", out->picture);
    }
    if (out->width < 1 || out->width > MAP_COLUMNS || out->height < 1 || out->height > MAP_ROWS)
        return RefuseFile(file, "the map is %d x %d hexes; it must be 1..%d x 1..%d", out->width, out->height,
                          MAP_COLUMNS, MAP_ROWS);
    // The file stores full rows of 45 cells whatever the map's width, so all 1800 are read to keep
    // the reader in step. Hex 2,1 starts at byte 6 + (45 + 2) * 7 = 335.
    for (int row = 0; row < MAP_ROWS; row++)
        for (int col = 0; col < MAP_COLUMNS; col++) {
            TerrainCell& cell = out->cells[row][col];
            ReadTerrainCell(r, cell);
            if (cell.terrain < TERRAIN_COUNT)
                continue;
            // On a 30 x 20 map, terrain 25 at hex 10,5 refuses the file, but at 35,5 it lies
            // outside the map and becomes Clear.
            if (col < out->width && row < out->height)
                return RefuseFile(file, "hex %d,%d has terrain %u; terrain types are 0..%d", col, row,
                                  unsigned(cell.terrain), TERRAIN_COUNT - 1);
            cell.terrain = TERRAIN_CLEAR;
        }
    ReadBytes(r, out->tail, sizeof out->tail);
    return !r.failed;
}

bool EncodeMapImage(const MapRecord& rec, uint8_t* out, size_t size) {
    ByteWriter w = MakeWriter(out, size);
    WriteI16(w, rec.picture);
    WriteI16(w, rec.width);
    WriteI16(w, rec.height);
    for (const auto& row : rec.cells)
        for (const auto& cell : row)
            WriteTerrainCell(w, cell);
    WriteBytes(w, rec.tail, sizeof rec.tail);
    // Header, cells and tail must add up to 6 + 12600 + 1955 = 14561 bytes; any other end position
    // counts as a failure.
    return !w.failed && w.pos == MAP_RECORD_SIZE;
}

// Counts up to the first negative x, so entries behind such a gap are not reached; a full list
// without an end mark stops at 44.
int BridgeCount(int picture) {
    if (picture < 0 || picture >= BRIDGE_MAPS)
        return 0;
    int n = 0;
    while (n < BRIDGE_ENTRIES && gBridgeTable.maps[picture][n].x >= 0)
        n++;
    return n;
}

// Loads the bridge pictures of the map and finds the hex under each bridge.
static void LoadBridges(int picture) {
    int count = BridgeCount(picture);
    if (count == 0)
        return;
    char name[32];
    // Picture 7 gives br_07.s16 and picture 12 gives br_12.s16, while picture 0 takes its bridges
    // from br_32.s16.
    if (picture > 9)
        snprintf(name, sizeof name, "br_%d.s16", picture);
    else if (picture > 0)
        snprintf(name, sizeof name, "br_0%d.s16", picture);
    else
        snprintf(name, sizeof name, "br_32.s16");
    int16_t widths[BRIDGE_ENTRIES], heights[BRIDGE_ENTRIES];
    int frames = HookLoadBridgeShapes(name, widths, heights, BRIDGE_ENTRIES);
    if (frames < 0) {
        DebugPrint("error loading map object shape %d \n", picture);
        return;
    }
    // The shape file and the table may disagree in number; the smaller one bounds the loop, so no
    // unset width or height is used.
    for (int i = 0; i < frames && i < count; i++) {
        BridgeEntry& e = gBridgeTable.maps[picture][i];
        int col, row;
        // The middle of the picture decides the hex: a corner at 100,60 with a 40 x 30 picture
        // tests pixel 120,75. Without a hex there, the entry keeps its earlier col and row.
        if (MapPixelToHex(e.x + widths[i] / 2, e.y + heights[i] / 2, &col, &row)) {
            e.col = int16_t(col);
            e.row = int16_t(row);
        }
    }
}

bool LoadMapFromMemory(const uint8_t* data, size_t size, const char* file) {
    // Static because the record takes about 16 KB, a lot for the stack.
    static MapRecord staging;
    if (!DecodeMapImage(data, size, &staging, file))
        return false;
    InstallMap(staging);
    return true;
}

void InstallMap(const MapRecord& map) {
    // Copied first, since the steps below take the picture number from gMap.
    gMap = map;
    // The game goes on over a black map, but the player is told why it is black.
    if (!HookLoadMapPicture(gMap.picture))
        NoteLoad("The picture of map %d is missing from the map folder; the map is drawn black.", gMap.picture);
    if (gHexGridOn)
        DrawHexGrid(false);
    HookResetMapObjectsForMap();
    LoadBridges(gMap.picture);
}

// out (room PATH_SIZE) := name with its extension (from the last '.' of the final component)
// replaced by ".map"; false for no name, an empty one or one too long.
static bool MakeMapFileName(const char* name, char* out) {
    size_t len = name ? strnlen(name, PATH_SIZE) : PATH_SIZE;
    if (len >= PATH_SIZE)
        return false;
    const char* slash = strrchr(name, '/');
    // The search starts at the last slash, so a dot in a folder name is left alone: "maps.v2/east"
    // becomes "maps.v2/east.map".
    const char* dot = strrchr(slash ? slash : name, '.');
    if (dot)
        len = size_t(dot - name);
    // The 5 are ".map" and its terminating zero. A name such as ".scn" has nothing before its dot
    // and is refused.
    if (len == 0 || len + 5 > PATH_SIZE)
        return false;
    memcpy(out, name, len);
    memcpy(out + len, ".map", 5);
    return true;
}

// A scenario names its map; that name may only reach into the scenario folder.
static bool MayReachMapFile(const char* fileName, bool fromScenarioFolder) {
    return !fromScenarioFolder || IsBareFileName(fileName);
}

bool ReadMapFile(const char* name, bool fromScenarioFolder, uint8_t* buffer, size_t capacity, size_t* outSize,
                 char* outFile, FileStamp* stamp) {
    char fileName[PATH_SIZE];
    if (!MakeMapFileName(name, fileName))
        return RefuseFile(name ? name : "map", "the map file name is empty or too long");
    // Filled before the folder check and the read, so the caller has the file name even when those
    // refuse.
    if (outFile)
        snprintf(outFile, PATH_SIZE, "%s", fileName);
    if (!MayReachMapFile(fileName, fromScenarioFolder))
        return RefuseFile(fileName, "the map must be named by a plain file name in the scenario folder");
    uint8_t kind = fromScenarioFolder ? FOLDER_SCENARIO : FOLDER_PATH;
    if (!ReadWholeFile(fileName, kind, outSize, buffer, capacity, stamp))
        return RefuseUnreadableFile(fileName, kind, MAP_RECORD_SIZE);
    return true;
}

// Builds the name and applies the folder rule just as ReadMapFile does, so both mean the same
// file. A name that would be refused there simply gives false here.
bool MapFileMatchesStamp(const char* name, bool fromScenarioFolder, const FileStamp& stamp) {
    char fileName[PATH_SIZE];
    return MakeMapFileName(name, fileName) && MayReachMapFile(fileName, fromScenarioFolder) &&
           FileMatchesStamp(fileName, fromScenarioFolder ? FOLDER_SCENARIO : FOLDER_PATH, stamp);
}

bool LoadMapFile(const char* name, bool fromScenarioFolder) {
    static uint8_t buffer[MAP_FILE_BUFFER_SIZE];
    char file[PATH_SIZE];
    size_t size = 0;
    ClearLoadReport();
    // ReadMapFile fills file and size, which the decode then uses; the && keeps a failed read from
    // being decoded.
    return ReadMapFile(name, fromScenarioFolder, buffer, sizeof buffer, &size, file) &&
           LoadMapFromMemory(buffer, size, file);
}

bool SaveMapFile(const char* path) {
    if (!path || !path[0])
        return false;
    int16_t picture = gMap.picture;
    if (gCurrentMap < 0)
        DebugPrint("gCurrentMap is bad. \n");
    else
        picture = gCurrentMap;
    // The new picture number goes into a copy first; gMap takes it only after the file is written,
    // so a failed save leaves the running map unchanged.
    MapRecord rec = gMap;
    rec.picture = picture;
    static uint8_t image[MAP_RECORD_SIZE];
    if (!EncodeMapImage(rec, image, sizeof image) || !WriteWholeFile(path, image, sizeof image)) {
        DebugPrint("error : cannot write map file [%s] \n", path);
        return false;
    }
    gMap.picture = picture;
    HookRequestRedraw(false);
    HookClearMouseButtons();
    return true;
}

int GetTerrainType(int col, int row) {
    return IsHexOnMap(col, row) ? int(gMap.cells[row][col].terrain) : int(TERRAIN_CLEAR);
}

bool HasRoad(int col, int row) { return IsHexOnMap(col, row) && gMap.cells[row][col].roads != 0; }

// Follows only the directions in which this hex has a road, and clears the matching bit in the
// neighbour. The hex's own bits are cleared last because the loop still reads them.
void CutRoadsAtHex(int col, int row) {
    if (!IsHexOnMap(col, row))
        return;
    TerrainCell& hex = gMap.cells[row][col];
    for (int d : HEX_NEIGHBOUR_DIRS) {
        int c = col, r = row;
        if (!(hex.roads & (1u << d)) || !GetAdjacentHex(d, &c, &r) || !IsHexOnMap(c, r))
            continue;
        // Opposite directions are 4 apart: a road leaving in direction 1 enters the neighbour as
        // direction 5, and 6 comes back as 2.
        int back = d <= 3 ? d + 4 : d - 4;
        gMap.cells[r][c].roads = uint8_t(gMap.cells[r][c].roads & ~(1u << back));
    }
    hex.roads = 0;
}

uint16_t* GetTerrainPtr(int col, int row) {
    // Tests the size of the array, not the map's width and height, so cells beyond a small map can
    // be reached. The result is never null, but a write for a bad position lands in cell 0,0.
    if (col < 0 || row < 0 || col >= MAP_COLUMNS || row >= MAP_ROWS)
        return &gMap.cells[0][0].terrain;
    return &gMap.cells[row][col].terrain;
}
