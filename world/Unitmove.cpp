// Unitmove.cpp -- move maps (costs, zones of control, occupancy), the best-first fill, paths and MoveUnit
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/Unitmove.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Values.h"
#include "platform/Diag.h"
#include <cstdlib>
#include <cstring>

// [terrain or road row][mode][ground condition]
const uint8_t gMoveCostTable[21][MOVE_MODE_COUNT][GROUND_CONDITIONS] = {
#define ROW(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11)        \
    {                                                                                                                  \
        {a0, b0}, {a1, b1}, {a2, b2}, {a3, b3}, {a4, b4}, {a5, b5}, {a6, b6}, {a7, b7}, {a8, b8}, {a9, b9},            \
            {a10, b10}, {                                                                                              \
            a11, b11                                                                                                   \
        }                                                                                                              \
    }
    ROW(1, 1, 2, 1, 1, 1, 255, 255, 1, 1, 3, 1, 1, 1, 2, 2, 1, 1, 255, 255, 1, 1, 3, 1),                     // Clear
    ROW(2, 1, 1, 1, 2, 1, 255, 255, 2, 2, 2, 1, 2, 1, 2, 2, 2, 1, 255, 255, 2, 2, 2, 1),                     // City
    ROW(1, 1, 1, 1, 1, 1, 255, 255, 1, 1, 3, 1, 1, 1, 2, 2, 1, 1, 255, 255, 1, 1, 3, 1),                     // Airfield
    ROW(3, 2, 3, 2, 2, 1, 255, 255, 2, 2, 1, 1, 3, 2, 254, 2, 2, 1, 255, 255, 2, 2, 1, 1),                   // Forest
    ROW(254, 254, 254, 3, 4, 1, 255, 255, 3, 4, 1, 2, 254, 254, 254, 3, 4, 1, 255, 255, 3, 4, 1, 2),         // Jungle
    ROW(2, 2, 2, 3, 1, 1, 255, 255, 3, 3, 1, 1, 2, 3, 3, 4, 1, 1, 255, 255, 3, 4, 1, 1),                     // Hill
    ROW(254, 254, 4, 254, 3, 1, 255, 255, 4, 254, 1, 2, 255, 254, 254, 254, 4, 1, 255, 255, 254, 254, 2, 4), // Mountain
    ROW(1, 1, 3, 2, 1, 1, 255, 255, 2, 1, 2, 2, 1, 1, 3, 2, 1, 1, 255, 255, 2, 1, 2, 2),                     // Sand
    ROW(254, 4, 254, 3, 254, 1, 255, 255, 4, 2, 1, 2, 254, 2, 254, 2, 2, 1, 255, 255, 2, 3, 1, 1),           // Swamp
    ROW(255, 255, 255, 255, 255, 1, 1, 2, 255, 254, 255, 255, 255, 255, 255, 255, 255, 1, 1, 2, 255, 255, 255,
        255),                                                                                      // Ocean
    ROW(254, 254, 254, 254, 254, 1, 255, 1, 4, 2, 2, 4, 254, 2, 3, 2, 2, 1, 255, 255, 2, 2, 2, 2), // River
    ROW(3, 1, 2, 2, 2, 1, 255, 255, 2, 2, 3, 1, 3, 1, 3, 3, 2, 1, 255, 255, 3, 3, 3, 1),           // Fortification
    ROW(2, 1, 1, 1, 1, 1, 4, 1, 1, 1, 2, 1, 2, 1, 2, 2, 1, 1, 4, 1, 1, 1, 2, 1),                   // Port
    ROW(2, 2, 2, 1, 1, 1, 255, 255, 1, 1, 1, 1, 2, 2, 3, 1, 1, 1, 255, 255, 1, 1, 1, 1),           // Stream
    ROW(255, 255, 255, 255, 255, 1, 255, 255, 255, 255, 255, 254, 255, 255, 255, 255, 255, 1, 255, 255, 255, 255, 255,
        254), // Escarpment
    ROW(255, 255, 255, 255, 255, 1, 255, 255, 255, 255, 255, 255, 255, 255, 255, 254, 254, 1, 255, 255, 255, 255, 2,
        3),                                                                                // Impassable River
    ROW(2, 2, 3, 2, 1, 1, 255, 255, 3, 3, 1, 1, 2, 3, 254, 2, 1, 1, 255, 255, 3, 3, 1, 1), // Rough
    ROW(255, 255, 255, 255, 255, 1, 255, 1, 255, 2, 255, 255, 255, 255, 254, 254, 255, 1, 255, 1, 255, 254, 2,
        3),                                                                              // Lake
    ROW(1, 4, 2, 2, 2, 1, 255, 255, 2, 2, 1, 1, 1, 2, 3, 2, 1, 1, 255, 255, 2, 2, 1, 1), // Rice Fields
    ROW(255, 255, 255, 255, 255, 1, 255, 1, 255, 3, 255, 255, 255, 255, 255, 255, 255, 1, 255, 1, 255, 254, 255,
        255),                                                                            // Lake Region
    ROW(1, 1, 1, 1, 1, 1, 255, 255, 1, 1, 3, 1, 1, 1, 2, 1, 1, 1, 255, 255, 1, 1, 3, 1), // road step
#undef ROW
};

// Indexed [row][col]. The low byte of a cell's flags holds the points left on reaching it and the
// high byte holds marks such as friend or enemy zone. The two layers of occupants, ground and air,
// sit beside them, so one grid serves both the fill and the lookups of who stands where.
MoveCell gMoveMap[MOVE_MAP_SIZE][MOVE_MAP_SIZE];
uint16_t gUnmovedMP = 0;
// A path is stored backwards: entry 0 is the hex where the move ends and the last entry is the
// start. Shortening a move therefore means dropping entries from the front.
PathStep gPathTable[PATH_SLOTS][PATH_STEPS];
// Counts steps, not hexes: a path of length n uses entries 0 to n, and length 0 is the start hex
// alone.
uint16_t gPathLength[PATH_SLOTS];
AmbushRecord gAmbush = {};
uint8_t gAirMoveStopped = 0;
Unit* gMissionCargoUnit = nullptr;
uint32_t gMoveMapFillCount = 0;

// The fill's queue: one first-in first-out list per point value, taken from the highest, so a pop
// gives the largest points and the oldest among equals; entries live in one pool of
// MOVE_QUEUE_SIZE and a push into a full pool is dropped. Links hold an entry's index + 1, 0 none.
struct QueueEntry {
    // The points double as the bucket number, so they must fit a byte; 256 buckets cover every
    // value.
    uint8_t col, row, mp;
    uint16_t next;
};
constexpr int QUEUE_BUCKETS = 256;
static QueueEntry sMoveQueue[MOVE_QUEUE_SIZE];
// A bucket's tail is meaningful while its head is non-zero. Popping the last entry leaves the old
// tail behind, and the next push overwrites it.
static uint16_t sBucketHead[QUEUE_BUCKETS], sBucketTail[QUEUE_BUCKETS];
static uint16_t sFreeEntry = 0; // the pool past sPoolUsed is free too
static int sPoolUsed = 0;
static int sTopBucket = 0; // no bucket above it holds an entry
static int sMoveQueueCount = 0;
static int sBlockCol = -1, sBlockRow = -1; // the hex behind the cut of the last GetUnitPath

constexpr uint8_t MODE_AIR = MOVE_MODE_AIR;

// Out-of-range terrain is costed as clear and an unknown mode as tracked, so the lookup stays
// inside the table. Any non-zero ground condition reads the second column: forest in mode 2 costs
// 3 under condition 0 and 254 otherwise.
uint8_t GetMoveCost(int terrain, int mode, int groundCondition) {
    if (terrain < 0 || terrain > ROAD_COST_ROW)
        terrain = TERRAIN_CLEAR;
    if (mode < 0 || mode >= MOVE_MODE_COUNT)
        mode = MOVE_MODE_TRACK;
    return gMoveCostTable[terrain][mode][groundCondition ? 1 : 0];
}

// Tests the bounds of the grid, which can be larger than the loaded map; code that reads map cells
// tests IsHexOnMap as well.
static bool InGrid(int col, int row) { return GetMoveCell(col, row) != nullptr; }

// A unit without equipment gets mode 0, and a mode beyond the table becomes tracked, so the result
// can index the cost table directly.
static int UnitMode(const Unit* u) {
    int m = u->equipment ? u->equipment->moveMode : 0;
    return m < MOVE_MODE_COUNT ? m : MOVE_MODE_TRACK;
}
static bool UnitFlies(const Unit* u) { return u->equipment && u->equipment->medium == MEDIUM_AIR; }
static bool IsBigShip(int cls) { return cls == CLASS_BATTLESHIP || cls == CLASS_CARRIER; }

// The map's own size is clamped to 0..MAP_COLUMNS, and the rows likewise below, so loops over
// these counts stay inside gMap.cells and the fixed arrays here whatever size a map claims.
int MoveMapCols() { return gMap.width < 0 ? 0 : gMap.width < MAP_COLUMNS ? gMap.width : MAP_COLUMNS; }
int MoveMapRows() { return gMap.height < 0 ? 0 : gMap.height < MAP_ROWS ? gMap.height : MAP_ROWS; }

void ClearMoveMap() { memset(gMoveMap, 0xFF, sizeof gMoveMap); }

static bool OnMapUnit(const Unit& u) { return u.status == UNIT_ON_MAP && InGrid(u.col, u.row); }

// Does no bounds check, so callers test OnMapUnit first. A cell has room for one unit per layer; a
// second one in the same layer replaces the first. Unit indices stay below 100 and fit the byte.
static inline void RecordOccupant(const Unit& u) {
    MoveCell& c = gMoveMap[u.row][u.col];
    if (UnitFlies(&u)) {
        c.airPlayer = u.player;
        c.airUnit = uint8_t(u.unitIx);
    } else {
        c.groundPlayer = u.player;
        c.groundUnit = uint8_t(u.unitIx);
    }
}

static void RecordPlayingOccupants() {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        // Slots that are not playing may still hold unit records; they must not show up as
        // occupants.
        if (!gPlayerTable[p].playing)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (OnMapUnit(u))
                RecordOccupant(u);
    }
}

// The occupants of every on-map unit of the playing slots, the cells' move flags kept.
static void RecordAllOccupants() {
    for (auto& row : gMoveMap)
        for (MoveCell& c : row)
            c.groundPlayer = c.groundUnit = c.airPlayer = c.airUnit = NO_OCCUPANT;
    RecordPlayingOccupants();
}

void RebuildUnitGrid() {
    ClearMoveMap(); // every cell empty already: only the occupants are written
    RecordPlayingOccupants();
}

// The cap matters because the result is stored in the low byte of a cell's flags and used as a
// queue bucket. A unit with UNIT_FULL_MOVE_MAP counts as having 40 points, whatever it has left.
int GetUnmovedMP(const Unit* unit) {
    if (!unit)
        return 0;
    int mp = (unit->flags & UNIT_FULL_MOVE_MAP) ? 40 : unit->movePoints;
    return mp > MAX_MOVE_POINTS ? MAX_MOVE_POINTS : mp;
}

// The cheap terrain test comes first, so the leader is looked up for the five rough kinds alone.
bool LeaderIgnoresRoughTerrain(const Unit* unit, int terrain) {
    bool rough = terrain == TERRAIN_FOREST || terrain == TERRAIN_JUNGLE || terrain == TERRAIN_HILL ||
                 terrain == TERRAIN_MOUNTAIN || terrain == TERRAIN_ROUGH;
    return rough && HasLeaderPower(unit, LEADER_POWER_ROUGH_AS_CLEAR);
}

// Zeroed heads mean empty buckets, since links are index + 1. The entries themselves need no
// clearing: with sPoolUsed at 0 each is rewritten before it is read.
static void ResetMoveQueue() {
    memset(sBucketHead, 0, sizeof sBucketHead);
    sFreeEntry = 0;
    sPoolUsed = 0;
    sTopBucket = 0;
    sMoveQueueCount = 0;
}

void PushMoveQueue(int col, int row, int mp) {
    if (sMoveQueueCount >= MOVE_QUEUE_SIZE)
        return;
    // Recycled entries are used before the pool grows. When the free list is empty, each entry
    // handed out so far is queued, so a count below MOVE_QUEUE_SIZE guarantees that the next pool
    // entry exists.
    uint16_t link = sFreeEntry ? sFreeEntry : uint16_t(++sPoolUsed);
    QueueEntry& e = sMoveQueue[link - 1];
    // A freshly taken entry has a link of at least 1 while sFreeEntry is 0, so this is true for
    // recycled entries alone. The next link must be read here, before the entry is overwritten
    // below.
    if (link == sFreeEntry)
        sFreeEntry = e.next;
    int b = uint8_t(mp);
    e = {uint8_t(col), uint8_t(row), uint8_t(mp), 0};
    // Appending at the tail keeps equal values in order of arrival, which decides which of two
    // equally good routes claims a hex first.
    if (sBucketHead[b])
        sMoveQueue[sBucketTail[b] - 1].next = link;
    else
        sBucketHead[b] = link;
    sBucketTail[b] = link;
    if (b > sTopBucket)
        sTopBucket = b;
    sMoveQueueCount++;
}

bool PopMoveQueue(int* col, int* row, int* mp) {
    if (sMoveQueueCount <= 0)
        return false;
    // The queue is not empty and no bucket above sTopBucket is in use, so the search must find a
    // head before it runs below 0. With entries at 7 and 4, two pops step the top from 7 down to
    // 4.
    while (!sBucketHead[sTopBucket])
        sTopBucket--;
    uint16_t link = sBucketHead[sTopBucket];
    QueueEntry& e = sMoveQueue[link - 1];
    *col = e.col;
    *row = e.row;
    *mp = e.mp;
    sBucketHead[sTopBucket] = e.next;
    // The entry was copied out and the head moved on before this, because its next link now joins
    // the free list.
    e.next = sFreeEntry;
    sFreeEntry = link;
    if (--sMoveQueueCount == 0)
        ResetMoveQueue();
    return true;
}

int GetMoveQueueCount() { return sMoveQueueCount; }

// Marks add up, so one cell can be a friend's hex and an enemy zone at once. Hexes off the map are
// ignored, which lets callers mark around a unit at the border without checking.
static void OrCell(int col, int row, uint16_t value) {
    if (IsHexOnMap(col, row))
        gMoveMap[row][col].flags |= value;
}

static void OrNeighbours(int col, int row, uint16_t value) {
    for (int d : HEX_NEIGHBOUR_DIRS) {
        int c = col, r = row;
        if (GetAdjacentHex(d, &c, &r))
            OrCell(c, r, value);
    }
}

// The fill runs over every hex: the cost of entering each hex other than by road is looked up
// once per fill into a grid, with the unit's leader, its engineers and the bridging units under
// it applied, and neighbours are stepped to inline.
constexpr int COST_ROWS = ROAD_COST_ROW + 1;
// Kept apart from the block marks because a lower cost does not unblock: a hex that is impassable
// for the mode stays closed even when bridging makes its cost small here.
static uint8_t sEnterCost[MOVE_MAP_SIZE][MOVE_MAP_SIZE];
// Cells where a unit of the current player stands: the only ones a bridging unit can make a road of.
static uint16_t sOwnCells[MAX_PLAYERS * UNITS_PER_PLAYER];
// InitMoveMap fills the list and BridgeRivers reads it within the same fill. Each unit adds at
// most one entry, so the array cannot overflow; a hex may be listed twice, for its ground and its
// air unit.
static int sOwnCellCount = 0;

static uint8_t CostOf(const uint8_t* costs, int terrain) {
    return costs[terrain < COST_ROWS ? terrain : TERRAIN_CLEAR];
}

// Blocks (every hex the unit may not enter, and the outer ring) and the entry costs; the whole
// grid is written, so no separate clear is needed.
static void TerrainPass(const Unit* unit, int m) {
    bool bridges = HasLeaderPower(unit, LEADER_POWER_BRIDGING) || unit->attachment1 == ATTACH_BRIDGE_ENG ||
                   unit->attachment2 == ATTACH_BRIDGE_ENG || (unit->equipment->equipFlags & EQUIP_ENGINEER_4);
    uint8_t blocks[COST_ROWS], enters[COST_ROWS];
    for (int t = 0; t < COST_ROWS; t++) {
        int as = LeaderIgnoresRoughTerrain(unit, t) ? int(TERRAIN_CLEAR) : t;
        // Blocking is judged on the real terrain, without the bridging discount. Aircraft are
        // judged as if all terrain were clear, so the ground below does not stop them.
        blocks[t] = GetMoveCost(m == MODE_AIR ? int(TERRAIN_CLEAR) : as, m, gGroundCondition);
        // With bridging, a river is entered at the cost of rough ground: in mode 0 under condition
        // 0 that is 2 instead of 254.
        enters[t] = GetMoveCost(as == TERRAIN_RIVER && bridges ? int(TERRAIN_ROUGH) : as, m, gGroundCondition);
    }
    int w = MoveMapCols(), h = MoveMapRows();
    for (int r = 0; r < h; r++) {
        MoveCell* row = gMoveMap[r];
        for (int c = 0; c < w; c++) {
            int t = gMap.cells[r][c].terrain;
            bool edge = c == 0 || r == 0 || c == w - 1 || r == h - 1;
            // The blocked outer ring lets the fill skip its bounds checks for inner hexes. This
            // also empties the occupants, so units have to be recorded after this pass.
            StoreEmptyCell(&row[c], CostOf(blocks, t) != COST_IMPASSABLE && !edge ? MOVE_UNREACHED : MOVE_BLOCKED,
                           0xFF);
            sEnterCost[r][c] = CostOf(enters, t);
        }
        // Cells to the right of the map, and the rows below it further down, are filled too, so
        // nothing of an earlier, larger map remains.
        memset(row + w, 0xFF, size_t(MOVE_MAP_SIZE - w) * sizeof(MoveCell));
    }
    memset(gMoveMap[h], 0xFF, size_t(MOVE_MAP_SIZE - h) * sizeof gMoveMap[0]);
}

// Big ships keep one hex clear of blocked hexes: the first pass marks, the second blocks, so
// a block found in this pass does not spread further.
static void KeepShipsOffBlocked() {
    static bool mark[MAP_ROWS][MAP_COLUMNS];
    memset(mark, 0, sizeof mark);
    int w = MoveMapCols(), h = MoveMapRows();
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            // The test is for exactly MOVE_BLOCKED. As this runs before any unit is marked, it
            // spreads terrain blocks and the outer ring; on a map 45 wide, columns 1 and 43
            // therefore close as well as 0 and 44.
            if (gMoveMap[r][c].flags != MOVE_BLOCKED)
                continue;
            for (int d : HEX_NEIGHBOUR_DIRS) {
                int nc = c, nr = r;
                if (GetAdjacentHex(d, &nc, &nr))
                    mark[nr][nc] = true;
            }
        }
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
            if (mark[r][c])
                gMoveMap[r][c].flags = MOVE_BLOCKED;
}

// What the marking of friends and enemies needs to know about the moving unit, worked out once per
// fill rather than for each unit met.
struct Mover {
    Unit* unit;
    int mode;
    int cls;
    bool transportMission;
    bool ignoresZones;
};

// A friend's hex may be crossed but not ended on: the fill keeps expanding through MOVE_FRIEND,
// while GetMoveMapMP reports such a hex as unreachable. Air and ground units do not hinder each
// other, and big ships also reserve the hexes around them.
static void MarkFriend(const Mover& mv, const Unit& u) {
    bool self = SameUnit(mv.unit, &u);
    int v = UnitMode(&u);
    bool blocks = v == mv.mode || (v != MODE_AIR && mv.mode != MODE_AIR) || self;
    if (IsBigShip(mv.cls) || IsBigShip(UnitClass(&u))) {
        if (v == mv.mode || self)
            OrCell(u.col, u.row, MOVE_FRIEND);
        if (blocks)
            OrNeighbours(u.col, u.row, MOVE_FRIEND);
    } else if (blocks) {
        OrCell(u.col, u.row, MOVE_FRIEND);
    } else if (mv.transportMission && v != MODE_AIR) {
        // A transport aircraft may fly over a friendly ground unit and end there, but its cargo
        // cannot be dropped on an occupied hex.
        OrCell(u.col, u.row, MOVE_NO_DROP);
    }
}

// Marks an enemy's hex with own and its surroundings with zone. A visible enemy blocks or stops
// the fill; a hidden one leaves marks that the fill passes, so that the map does not give it away,
// and CutAtHiddenContact stops the move on reaching them.
static void MarkEnemy(const Mover& mv, const Unit& u) {
    const Unit* me = mv.unit;
    int v = UnitMode(&u);
    int mission = me->airMission;
    // An air defence unit with ammunition acts on helicopters and transport flights although it
    // stands on the ground. One with EQUIP_DEF_HELI counts here just for mission 2, and one in the
    // mover's own hex does not count.
    bool adZone = mv.mode == MODE_AIR && (mv.cls == CLASS_HELICOPTER || mv.transportMission) &&
                  UnitClass(&u) == CLASS_AIR_DEFENSE && u.ammo > 0 && !(u.col == me->col && u.row == me->row) &&
                  (!(u.equipment->equipFlags & EQUIP_DEF_HELI) || mission == 2);
    // Treating it as an air unit from here on gets it past the test that lets air and ground units
    // ignore each other.
    if (adZone)
        v = MODE_AIR;
    bool adBlocks = adZone && (mission == 2 || mission == 3);
    if (!(v == mv.mode || (v != MODE_AIR && mv.mode != MODE_AIR) || mv.transportMission))
        return;
    // Without fog of war no enemy is hidden, whatever its spotted level.
    bool hidden = gFogOfWar && SpottedLevel(&u) < SPOT_PRESENT;
    uint16_t own, zone;
    if (hidden) {
        own = MOVE_HIDDEN_ENEMY;
        zone = MOVE_HIDDEN_ZONE;
        if (adZone)
            own = zone = MOVE_HIDDEN_ZONE;
        if (mv.transportMission)
            own = zone = MOVE_NO_DROP;
    } else {
        own = MOVE_BLOCKED;
        zone = MOVE_ENEMY_ZONE;
        if (adBlocks)
            own = zone = MOVE_BLOCKED;
        else if (adZone)
            own = zone = MOVE_ENEMY_ZONE;
        // These override the marks chosen above. For a transport flight a visible ground enemy can
        // be crossed but neither ended on nor dropped on, while enemy aircraft and active air
        // defence close the hex.
        if (mv.transportMission)
            own = zone = uint16_t(v == MODE_AIR ? MOVE_BLOCKED : MOVE_FRIEND | MOVE_NO_DROP);
    }
    // The enemy's own hex keeps its mark: ignoring zones does not let a unit walk through the
    // enemy.
    if (mv.ignoresZones)
        zone = 0;
    OrCell(u.col, u.row, own);
    // These air defence units act over their whole fire range instead of the neighbouring hexes.
    // With a range of 3, every hex up to distance 3 gets the mark, the unit's own included.
    if (adZone && (hidden || adBlocks)) {
        int range = GetFireRange(&u);
        for (int r = 0; r < MoveMapRows(); r++)
            for (int c = 0; c < MoveMapCols(); c++)
                if (HexDistance(u.col, u.row, c, r) <= range)
                    gMoveMap[r][c].flags |= zone;
        return;
    }
    bool ships = IsBigShip(mv.cls) || IsBigShip(UnitClass(&u));
    for (int d : HEX_NEIGHBOUR_DIRS) {
        int c = u.col, r = u.row;
        if (!GetAdjacentHex(d, &c, &r))
            continue;
        // Near big ships the neighbours get the same mark as the enemy's hex, so its ring is as
        // closed as the hex itself, even for a mover that ignores zones.
        if (ships) {
            OrCell(c, r, own);
            continue;
        }
        // Landing at a friendly airfield stays possible with an enemy next to it.
        if (mv.transportMission && GetTerrainType(c, r) == TERRAIN_AIRFIELD && IsAirfieldFriendly(c, r, me->player))
            continue;
        OrCell(c, r, zone);
    }
}

static bool MayMoveNow(const Unit* unit) {
    return !(unit->flags & (UNIT_MOVED | UNIT_ACTED)) && (unit->flags & UNIT_MAY_MOVE);
}

// Terrain, occupants and zones; whether the unit may move at all.
static bool InitMoveMap(Unit* unit, int skipPlayer, int skipUnit) {
    Mover mv = {unit, UnitMode(unit), UnitClass(unit), false, false};
    TerrainPass(unit, mv.mode);
    if (IsBigShip(mv.cls))
        KeepShipsOffBlocked();
    bool mayMove = MayMoveNow(unit);
    bool zoneFree = false;
    // A tactical bomber that is not on mission 2 or 3 is not hindered by any unit, friend or
    // enemy; its fill sees terrain alone.
    if (mv.cls == CLASS_TAC_BOMBER) {
        mv.transportMission = unit->airMission == 2 || unit->airMission == 3;
        zoneFree = !mv.transportMission;
    }
    mv.ignoresZones =
        HasLeaderPower(unit, LEADER_POWER_IGNORES_ZONES) || (unit->equipment->equipFlags & EQUIP_LIGHT_INFANTRY);
    sOwnCellCount = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!gPlayerTable[p].playing)
            continue;
        for (const Unit& u : gUnitTable[p]) {
            // The skipped unit is treated as if it were not on the map. Callers pass 255, 255 to
            // skip nobody, as no player or unit index is that high.
            if (!OnMapUnit(u) || !u.equipment || (u.player == skipPlayer && u.unitIx == skipUnit))
                continue;
            RecordOccupant(u);
            if (u.player == gCurrentPlayer && IsHexOnMap(u.col, u.row))
                sOwnCells[sOwnCellCount++] = uint16_t(u.row * MOVE_MAP_SIZE + u.col);
            if (zoneFree)
                continue;
            if (u.side == unit->side)
                MarkFriend(mv, u);
            else
                MarkEnemy(mv, u);
        }
    }
    return mayMove;
}

// Looks at the ground layer, so an aircraft of the current player over a river does not make a
// bridge.
static bool IsBridgingUnitAt(const MoveCell& n) {
    if (n.groundPlayer != gCurrentPlayer)
        return false;
    const Unit* b = GetUnitPtr(n.groundPlayer, n.groundUnit);
    return b && b->equipment && (b->equipment->equipFlags & EQUIP_ENGINEER_2);
}

// A bridging unit of the mover's player makes its river or stream hex a road to enter.
static void BridgeRivers(int roadCost) {
    for (int i = 0; i < sOwnCellCount; i++) {
        // Undoes the packing used in InitMoveMap: row times MOVE_MAP_SIZE plus column.
        int r = sOwnCells[i] / MOVE_MAP_SIZE, c = sOwnCells[i] % MOVE_MAP_SIZE;
        int t = gMap.cells[r][c].terrain;
        if ((t == TERRAIN_RIVER || t == TERRAIN_STREAM) && IsBridgingUnitAt(gMoveMap[r][c]))
            sEnterCost[r][c] = uint8_t(roadCost);
    }
}

// Spreads from the start in order of most points left. Each step costs at least 1, so the first
// time a hex is taken from the queue its points are final, unless a full queue dropped a push.
static void ExpandMoveMap(Unit* unit) {
    int m = UnitMode(unit);
    int roadCost = GetMoveCost(ROAD_COST_ROW, m, gGroundCondition);
    bool ground = m != MODE_AIR;
    if (ground)
        BridgeRivers(roadCost);
    int unmoved = gUnmovedMP; // a local: the cell stores below would make the compiler reread it
    int w = MoveMapCols(), h = MoveMapRows();
    MoveCell* cells = &gMoveMap[0][0];
    const uint8_t* enterCosts = &sEnterCost[0][0];
    int c, r, mp;
    while (PopMoveQueue(&c, &r, &mp)) {
        int at = r * MOVE_MAP_SIZE + c;
        int mpHere = cells[at].flags & 0xFF;
        // Skips three kinds of entry: one outdated by a better route found later, one with no
        // points left, and one in an enemy zone. A zone hex can thus be entered and ended on, but
        // the move goes no further.
        if (mp < mpHere || mpHere == 0 || (cells[at].flags & MOVE_ENEMY_ZONE))
            continue;
        int roads = ground ? gMap.cells[r][c].roads : 0;
        // The outer ring is blocked, so only a start there has neighbours off the map.
        bool inner = c > 0 && r > 0 && c < w - 1 && r < h - 1;
        // Columns are staggered, so the offsets to the neighbours depend on whether the column is
        // odd or even.
        const int8_t(*steps)[2] = HEX_STEP[c & 1];
#pragma GCC unroll 6
        for (int d : HEX_NEIGHBOUR_DIRS) {
            int nc = c + steps[d][0], nr = r + steps[d][1];
            if (!inner && (nc < 0 || nr < 0 || nc >= w || nr >= h))
                continue;
            int nAt = nr * MOVE_MAP_SIZE + nc;
            MoveCell& n = cells[nAt];
            int nPoints = n.flags & 0xFF;
            if (n.flags == MOVE_BLOCKED || nPoints >= mpHere)
                continue;
            // The road bits belong to the hex being left, one bit per direction, so a road helps
            // just along its own course. Entering the same hex from another side costs the full
            // terrain price.
            int cost = (roads >> d & 1) ? roadCost : enterCosts[nAt];
            int next;
            // A unit with all its points may take one step it cannot afford and ends with 0. With
            // 3 points and a cost of 4 the neighbour is reached with 0 left; after one ordinary
            // step, 2 left against 4 is refused.
            if (unmoved < cost && mpHere == unmoved)
                next = 0;
            else if (mpHere < cost || mpHere - cost < nPoints)
                continue;
            else
                next = mpHere - cost;
            // Points of 0 mean nothing while a hex is still unreached. Without that flag in the
            // test, a first arrival with 0 left would be taken for no improvement and lost.
            if (!(n.flags & MOVE_UNREACHED) && nPoints >= next)
                continue;
            // The marks in the high byte survive, because GetMoveMapMP and the path cutting read
            // them after the fill.
            n.flags = uint16_t((n.flags & 0xFF00 & ~MOVE_UNREACHED) | next);
            // Stores the way back: going out in direction 1 records 5, and going out in 5 records
            // 1. WalkBack follows these to the start.
            n.dir = uint8_t((d + 4) % 8);
            // A hex reached with 0 points cannot lead anywhere, so it is not queued.
            if (next > 0)
                PushMoveQueue(nc, nr, next);
        }
    }
}

// The points a move starts with; a unit that has not moved yet goes back from another mount to
// its own equipment first, unless it rides its transport or may change mounts freely.
static void SetUnmovedPoints(Unit* unit) {
    if (unit->currentEquip != unit->transportEquip && !(unit->flags & (UNIT_MOVED | UNIT_OVERRUN)) &&
        !HasLeaderPower(unit, LEADER_POWER_MOVES_ON) && UnitClass(unit) != CLASS_RECON)
        if (EquipRecord* base = GetEquipRecord(unit->baseEquip)) {
            // The equipment pointer has to follow currentEquip, so both change together, and
            // neither does when the base index has no record.
            unit->currentEquip = unit->baseEquip;
            unit->equipment = base;
        }
    gUnmovedMP = uint16_t(GetUnmovedMP(unit));
}

// If the unit may not move, every open hex stays unreached and GetMoveMapMP answers 255
// everywhere, its own hex included. Otherwise the map describes this unit until the next fill, and
// GetUnitPath relies on that.
void FillMoveMaps(Unit* unit, int skipPlayer, int skipUnit) {
    if (!unit || !OnMapUnit(*unit) || !IsHexOnMap(unit->col, unit->row) || !unit->equipment)
        return;
    gMoveMapFillCount++;
    if (sMoveQueueCount)
        ResetMoveQueue();
    if (!InitMoveMap(unit, skipPlayer, skipUnit))
        return;
    SetUnmovedPoints(unit);
    MoveCell& own = gMoveMap[unit->row][unit->col];
    // A plain assignment wipes whatever the passes put on the start hex: its own friend mark, a
    // block at the map edge or an enemy zone. Without it a unit beginning next to an enemy could
    // not leave.
    own.flags = gUnmovedMP;
    own.dir = DIR_START;
    PushMoveQueue(unit->col, unit->row, gUnmovedMP);
    ExpandMoveMap(unit);
}

void RefillMoveMapsAfterAction(Unit* unit) {
    if (!unit || !OnMapUnit(*unit) || !IsHexOnMap(unit->col, unit->row) || !unit->equipment)
        return;
    if (!(gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS && gPlayerTable[gCurrentPlayer].computer)) {
        FillMoveMaps(unit, 255, 255);
        return;
    }
    // The computer fills the map itself before its next order; what the fill does to the unit and
    // the occupants the rules look up meanwhile stay as a fill leaves them.
    RecordAllOccupants();
    if (MayMoveNow(unit))
        SetUnmovedPoints(unit);
}

// Answers whether a move may end here: 255 for no, else the points left, where 0 is a valid last
// hex. It is stricter than the fill, which goes through friends.
int GetMoveMapMP(int col, int row) {
    if (!IsHexOnMap(col, row))
        return 255;
    uint16_t f = gMoveMap[row][col].flags;
    if (f == MOVE_BLOCKED || (f & (MOVE_UNREACHED | MOVE_FRIEND)))
        return 255;
    return f & 0xFF;
}

static int PathSlotOf(const Unit* unit) { return unit->pathSlot < PATH_SLOTS ? unit->pathSlot : NO_PATH_SLOT; }

// Walks back from the destination along the recorded directions, taking at each step the
// equally good neighbour nearest the start. False on a broken or overlong chain.
static bool WalkBack(int slot, int destCol, int destRow, int startCol, int startRow) {
    PathStep* path = gPathTable[slot];
    int n = 0;
    path[0] = {int16_t(destCol), int16_t(destRow), DIR_START};
    int c = destCol, r = destRow;
    while (c != startCol || r != startRow) {
        int back = gMoveMap[r][c].dir;
        int pc = c, pr = r;
        // Directions run 0 to 7, but 2 and 6 lead to no neighbour. The length test keeps a faulty
        // chain from running past the table or looping for ever.
        if (back >= DIR_COUNT || (back & 3) == 2 || !GetAdjacentHex(back, &pc, &pr) || n + 1 >= PATH_STEPS)
            return false;
        uint16_t parentPoints = gMoveMap[pr][pc].flags & 0xFF;
        int best = abs(startCol - pc) + abs(startRow - pr);
        int chosenDir = back;
        for (int d : HEX_NEIGHBOUR_DIRS) {
            int ac = c, ar = r;
            // The flags must equal the bare points, so a neighbour carrying any mark is not
            // chosen: the detour cannot lead through a friend or a zone that the recorded route
            // avoids.
            if (d == back || !GetAdjacentHex(d, &ac, &ar) || gMoveMap[ar][ac].flags != parentPoints)
                continue;
            int dist = abs(startCol - ac) + abs(startRow - ar);
            // Strictly nearer, so on a tie the recorded parent is kept. Distance is the sum of
            // column and row differences, a rough measure that just straightens the route.
            if (dist < best) {
                best = dist;
                pc = ac;
                pr = ar;
                chosenDir = d;
            }
        }
        path[++n] = {int16_t(pc), int16_t(pr), uint8_t(chosenDir)};
        c = pc;
        r = pr;
    }
    gPathLength[slot] = uint16_t(n);
    return true;
}

// Needs count between 0 and the length. With length 5 and count 2, the 4 entries from index 2 on
// move to the front and the length becomes 3.
static void DropPathFront(int slot, int count) {
    int n = gPathLength[slot];
    memmove(&gPathTable[slot][0], &gPathTable[slot][count], size_t(n - count + 1) * sizeof(PathStep));
    gPathLength[slot] = uint16_t(n - count);
}

// Searches from the start towards the destination, so the first contact on the way ends the move.
// The start hex carries no marks after a fill, which keeps the cut within the path.
static int CutAtHiddenContact(int slot) {
    const PathStep* path = gPathTable[slot];
    for (int k = gPathLength[slot]; k >= 0; k--) {
        uint16_t f = gMoveMap[path[k].row][path[k].col].flags;
        if (!(f & (MOVE_HIDDEN_ZONE | MOVE_HIDDEN_ENEMY)))
            continue;
        // A hidden zone hex is entered and the unit stops there; a hidden enemy's own hex is not,
        // so the unit stops one hex earlier. With 5 steps and a zone at entry 3, the move is cut
        // to 2 steps.
        int cut = (f & MOVE_HIDDEN_ENEMY) ? k + 1 : k;
        int result = PATH_HIDDEN_ZONE;
        // A cut of 0 means the zone is at the destination itself: nothing is dropped, and no
        // blocking hex is recorded.
        if (cut != 0) {
            // Read before DropPathFront, which shifts the entries and loses the hex ahead.
            sBlockCol = path[cut - 1].col;
            sBlockRow = path[cut - 1].row;
            if (gMoveMap[sBlockRow][sBlockCol].flags & MOVE_HIDDEN_ENEMY)
                result = PATH_HIDDEN_ENEMY;
            DropPathFront(slot, cut);
        }
        return result;
    }
    return PATH_FULL;
}

// An air transport backs off to a hex where its cargo may be dropped.
static void BackOffToDropHex(Unit* unit, int slot) {
    if (UnitClass(unit) != CLASS_TAC_BOMBER || (unit->flags & UNIT_ADA_HIT) ||
        (unit->airMission != 2 && unit->airMission != 3) || !gMissionCargoUnit || !gMissionCargoUnit->equipment)
        return;
    // The terrain is tested for the cargo's way of moving, since the aircraft can be over ground
    // where the cargo could not stand. If no hex on the way suits, the path shrinks to the start.
    int cargoMode = UnitMode(gMissionCargoUnit);
    while (gPathLength[slot] > 0) {
        const PathStep& s = gPathTable[slot][0];
        bool ok = !(gMoveMap[s.row][s.col].flags & MOVE_NO_DROP) &&
                  GetMoveCost(GetTerrainType(s.col, s.row), cargoMode, gGroundCondition) != COST_IMPASSABLE &&
                  GetMoveMapMP(s.col, s.row) != 255;
        if (ok)
            return;
        DropPathFront(slot, 1);
    }
}

static bool InPathRange(int col, int row) { return col >= 0 && row >= 0 && col < MAP_COLUMNS && row < MAP_ROWS; }

// Expects gMoveMap to have been filled for this unit. The result lands in the unit's path slot,
// and the return value tells whether the move is complete, was cut short by a hidden enemy or does
// not exist.
int GetUnitPath(int destCol, int destRow, int startCol, int startRow, Unit* unit, bool report) {
    if (!unit || !InPathRange(destCol, destRow) || !InPathRange(startCol, startRow)) {
        if (report)
            DebugPrint("GetUnitPath ERROR in %s at line %d \n", __FILE__, __LINE__);
        return PATH_NONE;
    }
    int slot = PathSlotOf(unit);
    gPathLength[slot] = 0;
    sBlockCol = sBlockRow = -1;
    for (int attempt = 0; GetMoveMapMP(destCol, destRow) == 255; attempt++) {
        // With report set, an unreachable destination gets one new fill and a second look. The
        // fill is for the selected unit of the current player, not for the unit passed in.
        Unit* selected = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
        if (report && selected && attempt == 0) {
            DebugPrint("ERROR : We have failed to move once already \n");
            FillMoveMaps(selected, 255, 255);
            continue;
        }
        if (report)
            DebugPrint("GetUnitPath ERROR in %s at line %d \n", __FILE__, __LINE__);
        return PATH_NONE;
    }
    if (!WalkBack(slot, destCol, destRow, startCol, startRow)) {
        gPathLength[slot] = 0;
        if (report)
            DebugPrint("GetUnitPath ERROR in %s at line %d \n", __FILE__, __LINE__);
        return PATH_NONE;
    }
    // A move cut short by contact ends where it was stopped, so the search for a drop hex is made
    // for complete paths alone.
    int result = CutAtHiddenContact(slot);
    if (result == PATH_FULL)
        BackOffToDropHex(unit, slot);
    return result;
}

// Returns whether an animation track was built, not whether the unit moved: without animate the
// result is false even after a full move. Move points, moved flags and the occupants in gMoveMap
// are left unchanged here.
bool MoveUnit(int player, int unitIx, int destCol, int destRow, MoveOptions options) {
    bool direct = options.direct, animate = options.animate, report = options.report;
    Unit* unit = GetUnitPtr(player, unitIx);
    if (!unit) {
        if (report)
            DebugPrint("MoveUnit ERROR in %s at line %d \n", __FILE__, __LINE__);
        return false;
    }
    // Both results of the previous move are cleared before any test that can end this one early.
    gAmbush = {};
    gAirMoveStopped = 0;
    int slot = HookFindFreeTrack();
    unit->pathSlot = uint8_t(slot);
    if (unit->status != UNIT_ON_MAP) {
        DebugPrint("--- BAD BAD BAD UnitPtr IS OFFMAP ----------------------\n");
        if (unit->status != UNIT_FREE)
            DebugPrint("ERROR unit has bad status %s status = %s \n", GetUnitName(unit), "off map");
        else
            DebugPrint("ERROR ERROR Bad Unit Bad Unit player = %d unitIx = %d \n", player, unitIx);
        DebugPrint("-------------------------\n");
        return false;
    }
    PathStep* path = gPathTable[slot];
    path[0] = {unit->col, unit->row, DIR_START};
    gPathLength[slot] = 0;
    int result;
    if (direct) {
        if (!IsHexOnMap(destCol, destRow)) {
            if (report)
                DebugPrint("MoveUnit ERROR in %s at line %d \n", __FILE__, __LINE__);
            return false;
        }
        // A direct move skips the move map, so costs, units and zones do not count. The two
        // entries imitate a one-step path, with the direction pointing back from the destination
        // as in WalkBack.
        path[1] = {unit->col, unit->row, uint8_t(GetHexDirection(destCol, destRow, unit->col, unit->row))};
        path[0] = {int16_t(destCol), int16_t(destRow), DIR_START};
        gPathLength[slot] = 1;
        result = PATH_FULL;
    } else {
        result = GetUnitPath(destCol, destRow, unit->col, unit->row, unit, report);
    }
    if (result == PATH_HIDDEN_ENEMY) {
        const MoveCell* b = GetMoveCell(sBlockCol, sBlockRow);
        // The ambusher is sought in the mover's own layer. If that layer holds nobody there, no
        // ambush is recorded although the move was still cut.
        uint8_t p = b ? (UnitFlies(unit) ? b->airPlayer : b->groundPlayer) : NO_OCCUPANT;
        if (p < MAX_PLAYERS)
            gAmbush = {1, p, UnitFlies(unit) ? b->airUnit : b->groundUnit};
    }
    int cls = UnitClass(unit);
    if ((result == PATH_HIDDEN_ZONE || result == PATH_HIDDEN_ENEMY) && IsAircraftClass(cls))
        gAirMoveStopped = 1;
    bool built = false;
    if (result <= PATH_HIDDEN_ENEMY) {
        // Entrenchment is lost as soon as a path is accepted, even one that was cut short.
        unit->entrenchment = 0;
        unit->entrenchPoints = 0;
        if (animate) {
            HookBuildMoveTrack(player, unitIx, slot);
            built = true;
        }
    } else {
        // A failed WalkBack has already written the destination to entry 0. Putting the unit's own
        // hex back is what keeps it in place, since its position is taken from that entry below.
        path[0] = {unit->col, unit->row, DIR_START};
        gPathLength[slot] = 0;
    }
    // The unit ends facing along its last step, whatever the animation showed on this machine.
    if (gPathLength[slot] >= 1 && (path[1].col != path[0].col || path[1].row != path[0].row))
        unit->facing = int16_t(FacingTowardHex(path[1].col, path[1].row, path[0].col, path[0].row));
    // Entry 0 is the end of the path after all cuts, so this one assignment serves full, shortened
    // and refused moves. It comes after the track is built, while the unit still stood at its
    // start.
    unit->col = path[0].col;
    unit->row = path[0].row;
    return built;
}
