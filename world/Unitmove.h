// Unitmove.h -- move maps, the unit occupancy grid, paths and MoveUnit
#pragma once
#include "world/Unit.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int MOVE_MAP_SIZE = 50;   // cells each way; only the map's 45 x 40 are used
constexpr int MAX_MOVE_POINTS = 49; // a path slot holds 50 steps
constexpr int PATH_SLOTS = 11;      // 0..9 follow the animation tracks, 10 = no free track
constexpr int PATH_STEPS = 50;
constexpr int MOVE_QUEUE_SIZE = 2500;
constexpr uint8_t NO_OCCUPANT = 0xFF;
constexpr uint8_t DIR_START = 8; // back-direction of the start hex

// Flags word of a cell: low byte = movement points left on arrival.
enum : uint16_t {
    MOVE_BLOCKED = 0xFFFF,
    MOVE_UNREACHED = 0x0100,
    MOVE_NO_DROP = 0x0200,
    MOVE_HIDDEN_ZONE = 0x0800,
    MOVE_HIDDEN_ENEMY = 0x1000,
    MOVE_FRIEND = 0x2000,     // may be passed, not ended on
    MOVE_ENEMY_ZONE = 0x4000, // a move stops on entering it
};

enum : int { PATH_FULL = 0, PATH_HIDDEN_ZONE = 1, PATH_HIDDEN_ENEMY = 2, PATH_NONE = 3 };

struct MoveCell {
    uint16_t flags;
    uint8_t unused;
    uint8_t dir;          // back toward the hex it was reached from, DIR_START at the start
    uint8_t groundPlayer; // NO_OCCUPANT none
    uint8_t groundUnit;
    uint8_t airPlayer;
    uint8_t airUnit;
};
static_assert(sizeof(MoveCell) == 8);

// A cell with these flags and back-direction and no occupants, stored as one word (stored field by
// field it takes seven stores, and whole maps are written this way).
static_assert(std::endian::native == std::endian::little && offsetof(MoveCell, flags) == 0 &&
              offsetof(MoveCell, unused) == 2 && offsetof(MoveCell, dir) == 3 &&
              offsetof(MoveCell, groundPlayer) == 4 && NO_OCCUPANT == 0xFF);
inline void StoreEmptyCell(MoveCell* cell, uint16_t flags, uint8_t dir) {
    uint64_t word = 0xFFFFFFFF00FF0000ull | uint64_t(dir) << 24 | flags;
    memcpy(cell, &word, sizeof word);
}

struct PathStep {
    int16_t col;
    int16_t row;
    uint8_t dir; // from the step before (toward the destination) to this one
};

struct AmbushRecord {
    uint8_t flag;
    uint8_t player;
    uint8_t unitIx;
};

constexpr int GROUND_CONDITIONS = 2;
constexpr int ROAD_COST_ROW = 20;
constexpr uint8_t COST_FIRST_STEP = 254; // only as the first step, using all points
constexpr uint8_t COST_IMPASSABLE = 255;

extern const uint8_t gMoveCostTable[21][MOVE_MODE_COUNT][GROUND_CONDITIONS];
extern MoveCell gMoveMap[MOVE_MAP_SIZE][MOVE_MAP_SIZE]; // [row][col]
extern uint16_t gUnmovedMP;
extern PathStep gPathTable[PATH_SLOTS][PATH_STEPS];
extern uint16_t gPathLength[PATH_SLOTS];
extern AmbushRecord gAmbush;
extern uint8_t gAirMoveStopped;
extern Unit* gMissionCargoUnit;    // the ground unit an air-transport mission carries, nullptr none
extern uint32_t gMoveMapFillCount; // FillMoveMaps calls that filled a map, since start-up: what a turn costs

// The columns and rows of gMap a move map covers: its width and height, within the 45 x 40 cells.
int MoveMapCols();
int MoveMapRows();

// Cost of a terrain (or ROAD_COST_ROW) for a mode; a mode above 11 costs as mode 0, a terrain
// above 19 as Clear, any non-zero ground condition as 1.
uint8_t GetMoveCost(int terrain, int mode, int groundCondition);

void ClearMoveMap();
// The occupants of every on-map unit of the playing slots, on a cleared map.
void RebuildUnitGrid();
// The cell of a hex, nullptr outside the 50 x 50 grid. Inline: the computer asks it for every unit
// each time it puts a kept move map back.
inline MoveCell* GetMoveCell(int col, int row) {
    return col >= 0 && row >= 0 && col < MOVE_MAP_SIZE && row < MOVE_MAP_SIZE ? &gMoveMap[row][col] : nullptr;
}
// The move map of unit, with (skipPlayer, skipUnit) left out (255, 255 none).
void FillMoveMaps(Unit* unit, int skipPlayer, int skipUnit);
// After an action, the map of the unit a person has selected is filled again, for its shading and
// the next click; the computer fills its own before each order, so its turn skips this.
void RefillMoveMapsAfterAction(Unit* unit);
// Points left on arrival; 255 off the map, blocked, unreached or on a friendly blocker.
int GetMoveMapMP(int col, int row);
// 40 with UNIT_FULL_MOVE_MAP, else movePoints; never above MAX_MOVE_POINTS.
int GetUnmovedMP(const Unit* unit);
bool LeaderIgnoresRoughTerrain(const Unit* unit, int terrain);
// Ascending by points, a new entry before older equals; a push into a full queue is dropped.
void PushMoveQueue(int col, int row, int mp);
// The last entry (largest points, the oldest among equals); false when empty.
bool PopMoveQueue(int* col, int* row, int* mp);
int GetMoveQueueCount();
// Builds the path in the unit's slot; PATH_FULL, PATH_HIDDEN_ZONE, PATH_HIDDEN_ENEMY or PATH_NONE.
int GetUnitPath(int destCol, int destRow, int startCol, int startRow, Unit* unit, bool report);
// direct: one step straight to the hex instead of a path; animate: build the animation track;
// report: log refusals, and refill the move maps once when no path is found.
struct MoveOptions {
    bool direct = false;
    bool animate = false;
    bool report = false;
};
// Moves the unit to step 0 of its path; true when an animation track was built.
bool MoveUnit(int player, int unitIx, int destCol, int destRow, MoveOptions options);
