// Spotting.h -- the per-side spot map, recon screening and the spotted level of units
#pragma once
#include "platform/Bytes.h"
#include "world/Mapfile.h"
#include "world/Unit.h"
#include <cstddef>
#include <cstdint>

// One hex of the spot map; saved whole in saved games.
struct SpotCell {
    uint8_t spot[2];  // best spot value of each side
    uint8_t recon[2]; // best recon value of each side's Recon units
    uint8_t reconIx;  // unit index and player of the Recon unit with the best value
    uint8_t reconPlayer;
};

constexpr size_t SPOT_OFF_SPOT = 0;
constexpr size_t SPOT_OFF_RECON = SPOT_OFF_SPOT + 2;
constexpr size_t SPOT_OFF_RECON_IX = SPOT_OFF_RECON + 2;
constexpr size_t SPOT_OFF_RECON_PLAYER = SPOT_OFF_RECON_IX + 1;
constexpr size_t SPOT_CELL_SIZE = SPOT_OFF_RECON_PLAYER + 1;
static_assert(SPOT_CELL_SIZE == 6);
constexpr size_t SPOT_MAP_IMAGE_SIZE = SPOT_CELL_SIZE * MAP_COLUMNS * MAP_ROWS;
static_assert(SPOT_MAP_IMAGE_SIZE == 10800);
// A cell is bytes only, laid out in memory as in the image: the table reads as one block.
static_assert(sizeof(SpotCell) == SPOT_CELL_SIZE && offsetof(SpotCell, recon) == SPOT_OFF_RECON &&
              offsetof(SpotCell, reconIx) == SPOT_OFF_RECON_IX &&
              offsetof(SpotCell, reconPlayer) == SPOT_OFF_RECON_PLAYER);

constexpr uint8_t SPOT_SURE = 99; // the value of a hex a unit stands on or next to
// Spotted levels, the low half of a unit's spotted byte as saved units hold it; the high half is
// the level the unit's map sprite last showed.
enum SpotLevel : uint8_t {
    SPOT_UNSEEN = 0,
    SPOT_SENSED = 1,  // still hidden
    SPOT_PRESENT = 2, // shown as present, not identified; from here on the unit is shown
    SPOT_SEEN = 3,
    SPOT_IDENTIFIED = 4,
};

inline int SpottedLevel(const Unit* unit) { return unit->spotted & 0x0F; }
// Sets the level and keeps the sprite's half.
inline void SetSpottedLevel(Unit* unit, int level) { unit->spotted = uint8_t((unit->spotted & 0xF0) | level); }

extern SpotCell gSpotMap[MAP_ROWS][MAP_COLUMNS];
extern const uint8_t gTerrainCover[TERRAIN_COUNT];
extern const uint8_t gConcealment[TERRAIN_COUNT];
extern const uint8_t gEntrenchRate[CLASS_COUNT];
extern uint8_t gReconMissionSpotting; // a reconnaissance air mission is spotting: no recon screening

void WriteSpotCell(ByteWriter& w, const SpotCell& c);
// The whole table as the save holds it, row by row (all zeros, and r failed, when the image is short).
void ReadSpotMap(ByteReader& r, SpotCell (&map)[MAP_ROWS][MAP_COLUMNS]);

// The cell of the hex; cell (0, 0) outside the 45 x 40 grid (negative values included).
SpotCell* GetSpotCell(int col, int row);
// Terrain 0..19 of the hex; an unknown type reads as Clear.
int GetCoverTerrain(int col, int row);

void UpdateSpotting(int player);
void UpdateReconLayer(int player);
// Stamps values around a hex for side (0/1); unit null = the side's own layer, else its recon layer.
void SpotAround(int radius, int col, int row, int side, int weight, const Unit* unit, int base);
int GetSpottingRange(const Unit* unit, bool ignoreConditions);
bool SpotEnemyUnits(int side);
bool UpdateUnitSpotted(Unit* unit);
// The level, and the side's recon unit that screens the hex is marked spotted.
int GetSpottedLevel(const Unit* unit, int col, int row, bool moved, bool fired);
// The level alone, changing nothing: what a machine shows of a unit passing by.
int SpottedLevelAt(const Unit* unit, int col, int row, bool moved, bool fired);
int CountAdjacentEnemies(int col, int row, const Unit* unit);
