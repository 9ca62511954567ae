// KeptMoveMaps.cpp -- the computer's move maps, each unit's kept while nothing it depends on changes
#include "opponent/KeptMoveMaps.h"
#include "opponent/TurnDriver.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstring>

bool gAiReuseMoveMaps = true;

// Move maps of the current player's units, kept while nothing they depend on changes: the
// unit itself, the units around the hexes it reaches (the rings whose zones and blocks reach into
// them) and the rule globals. A kept map is put back whole, with the occupants of now, so the
// tables look exactly as a fresh FillMoveMaps leaves them. Only the flags and directions of the
// map's hexes are kept: a fill leaves every other byte empty but the occupants.
struct KeptMoveMap {
    uint16_t flags[MAP_ROWS][MAP_COLUMNS];
    uint8_t dir[MAP_ROWS][MAP_COLUMNS];
    int cols, rows;
    uint16_t unmovedMP;
    uint64_t key;
    uint64_t near[MOVE_MAP_SIZE]; // by row, a bit per column: the hexes whose units count, the reached
    int reach;                    // ones and two rings around, no farther than the points allow and two
    int skipPlayer, skipUnit;
    uint16_t friendCells[MAX_PLAYERS * UNITS_PER_PLAYER]; // cells marked by plain friends, when patched
    int friendCount;
    bool friendsPatched;
    bool valid;
};
static_assert(MAP_COLUMNS + 4 <= 64, "a row of KeptMoveMap::near, and of the rings grown for it, is one 64-bit word");
static KeptMoveMap sKept[UNITS_PER_PLAYER][2]; // [unit][0 none left out, 1 one left out]

static int MoveModeOf(const Unit* u) {
    int m = u->equipment ? u->equipment->moveMode : 0;
    return m < MOVE_MODE_COUNT ? m : MOVE_MODE_TRACK;
}

static bool IsBigShipUnit(const Unit& u) {
    return u.equipment && (u.equipment->equipClass == CLASS_BATTLESHIP || u.equipment->equipClass == CLASS_CARRIER);
}

// A friend of the mover that marks nothing but its own hex (no big ship, no bridging engineer):
// where it stands changes the map only by that mark, so a kept map takes its moves as a patch.
static bool IsPlainFriend(const Unit* mover, const Unit& u, int skipPlayer, int skipUnit) {
    return &u != mover && u.side == mover->side && u.equipment && !IsBigShipUnit(u) &&
           !(u.equipment->equipFlags & EQUIP_ENGINEER_2) && !(u.player == skipPlayer && u.unitIx == skipUnit);
}

// The plain friend's hex is marked, as FillMoveMaps marks it, when the two share a layer or
// neither flies; on the mover's own hex the start overwrites the mark.
static MoveCell* FriendMarkCell(const Unit* mover, const Unit& u) {
    int mu = MoveModeOf(&u), mm = MoveModeOf(mover);
    if (!(mu == mm || (mu != MOVE_MODE_AIR && mm != MOVE_MODE_AIR)) || !IsHexOnMap(u.col, u.row) ||
        (u.col == mover->col && u.row == mover->row))
        return nullptr;
    MoveCell* m = GetMoveCell(u.col, u.row);
    return m && m->flags != MOVE_BLOCKED ? m : nullptr;
}

// Patching holds for a mover whose friends all mark only their own hexes.
static bool FriendsPatchable(const Unit* mover) {
    int cls = UnitClass(mover);
    if (cls == CLASS_TAC_BOMBER || IsBigShipUnit(*mover))
        return false;
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gPlayerTable[p].playing)
            for (const Unit& u : gUnitTable[p])
                if (u.status == UNIT_ON_MAP && u.side == mover->side && IsBigShipUnit(u))
                    return false;
    return true;
}

static void Mix(uint64_t* h, uint64_t v) { *h = (*h ^ v) * 1099511628211ull; }

static uint64_t MoveMapKey(const Unit* unit, const KeptMoveMap& k) {
    uint64_t h = 14695981039346656037ull;
    // Of the unit's own flags only those FillMoveMaps reads.
    uint32_t flags = unit->flags & (UNIT_MOVED | UNIT_ACTED | UNIT_MAY_MOVE | UNIT_OVERRUN | UNIT_FULL_MOVE_MAP);
    for (uint64_t v :
         {uint64_t(unit->col), uint64_t(unit->row), uint64_t(flags), uint64_t(unit->movePoints),
          uint64_t(unit->currentEquip), uint64_t(unit->baseEquip), uint64_t(unit->transportEquip),
          uint64_t(unit->airMission), uint64_t(unit->leaderPower), uint64_t(unit->leaderSlot),
          uint64_t(unit->attachment1), uint64_t(unit->attachment2), uint64_t(unit->side), uint64_t(gFogOfWar),
          uint64_t(gGroundCondition), uint64_t(gCurrentPlayer), uint64_t(k.skipPlayer), uint64_t(k.skipUnit)})
        Mix(&h, v);
    bool flies = unit->equipment && unit->equipment->moveMode == MOVE_MODE_AIR;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        Mix(&h, uint64_t(gPlayerTable[p].playing));
        if (!gPlayerTable[p].playing)
            continue;
        for (const Unit& u : gUnitTable[p]) {
            if (u.status != UNIT_ON_MAP || &u == unit || u.col < 0 || u.col >= MOVE_MAP_SIZE || u.row < 0 ||
                u.row >= MOVE_MAP_SIZE || !(k.near[u.row] >> u.col & 1) ||
                HexDistance(unit->col, unit->row, u.col, u.row) > k.reach ||
                (k.friendsPatched && IsPlainFriend(unit, u, k.skipPlayer, k.skipUnit)))
                continue;
            // Spotting marks hidden enemies only under fog; ammunition makes air defence a zone only
            // for what flies.
            for (uint64_t v :
                 {uint64_t(p), uint64_t(u.unitIx), uint64_t(u.col), uint64_t(u.row), uint64_t(u.side),
                  uint64_t(gFogOfWar ? u.spotted : 0), uint64_t(u.currentEquip), uint64_t(flies && u.ammo > 0)})
                Mix(&h, v);
        }
    }
    return h;
}

static void KeepCells(KeptMoveMap* k) {
    k->cols = MoveMapCols();
    k->rows = MoveMapRows();
    for (int r = 0; r < k->rows; r++)
        for (int c = 0; c < k->cols; c++) {
            k->flags[r][c] = gMoveMap[r][c].flags;
            k->dir[r][c] = gMoveMap[r][c].dir;
        }
}

// The kept cells with no occupants.
static void PutBackCells(const KeptMoveMap& k) {
    for (int r = 0; r < k.rows; r++) {
        MoveCell* row = gMoveMap[r];
        for (int c = 0; c < k.cols; c++)
            StoreEmptyCell(&row[c], k.flags[r][c], k.dir[r][c]);
        memset(row + k.cols, 0xFF, size_t(MOVE_MAP_SIZE - k.cols) * sizeof(MoveCell));
    }
    memset(gMoveMap[k.rows], 0xFF, size_t(MOVE_MAP_SIZE - k.rows) * sizeof gMoveMap[0]);
}

static void ForgetMoveMaps() {
    for (auto& unit : sKept)
        for (KeptMoveMap& k : unit)
            k.valid = false;
}

// Adds every hex next to one in the set, rows of bits with a column's bit set for each column:
// a hex steps to both sides in its own row, and an even column one row up, an odd one a row down.
static void GrowByARing(uint64_t* set, int rows) {
    constexpr uint64_t EVEN = 0x5555555555555555ull; // bit = column + 2 keeps the parity
    uint64_t above = 0, here = set[0];
    for (int r = 0; r < rows; r++) {
        uint64_t below = r + 1 < rows ? set[r + 1] : 0;
        uint64_t sideways = here | (below & EVEN) | (above & ~EVEN);
        set[r] = here | above | below | sideways << 1 | sideways >> 1;
        above = here;
        here = below;
    }
}

void AiFillMoveMaps(Unit* unit, int skipPlayer, int skipUnit) {
    int ix = unit ? unit->unitIx : -1;
    bool keep = gAiReuseMoveMaps && unit && unit->player == gCurrentPlayer && ix >= 0 && ix < UNITS_PER_PLAYER &&
                unit->status == UNIT_ON_MAP && unit->equipment && IsHexOnMap(unit->col, unit->row);
    KeptMoveMap* k = keep ? &sKept[ix][skipPlayer == 255 && skipUnit == 255 ? 0 : 1] : nullptr;
    if (k && k->valid && k->skipPlayer == skipPlayer && k->skipUnit == skipUnit &&
        (!k->friendsPatched || FriendsPatchable(unit)) && k->key == MoveMapKey(unit, *k)) {
        // The kept cells, and the occupants of now recorded as a fill records them (all but the one
        // left out).
        PutBackCells(*k);
        // The marks of the plain friends of then off, those of now on.
        for (int i = 0; i < k->friendCount; i++)
            gMoveMap[k->friendCells[i] / MOVE_MAP_SIZE][k->friendCells[i] % MOVE_MAP_SIZE].flags &=
                uint16_t(~MOVE_FRIEND);
        for (int p = 0; p < MAX_PLAYERS; p++) {
            if (!gPlayerTable[p].playing)
                continue;
            for (const Unit& u : gUnitTable[p]) {
                if (u.status != UNIT_ON_MAP || !u.equipment || (p == skipPlayer && u.unitIx == skipUnit))
                    continue;
                if (k->friendsPatched && IsPlainFriend(unit, u, skipPlayer, skipUnit))
                    if (MoveCell* m = FriendMarkCell(unit, u))
                        m->flags |= MOVE_FRIEND;
                if (MoveCell* m = GetMoveCell(u.col, u.row)) {
                    bool air = u.equipment->medium == MEDIUM_AIR;
                    (air ? m->airPlayer : m->groundPlayer) = u.player;
                    (air ? m->airUnit : m->groundUnit) = uint8_t(u.unitIx);
                }
            }
        }
        gUnmovedMP = k->unmovedMP;
        gAiCounters.moveMapsReused++;
        return;
    }
    gAiCounters.moveMapFills++;
    uint16_t equipBefore = unit ? unit->currentEquip : 0;
    FillMoveMaps(unit, skipPlayer, skipUnit);
    if (!k)
        return;
    KeepCells(k);
    k->unmovedMP = gUnmovedMP;
    k->skipPlayer = skipPlayer;
    k->skipUnit = skipUnit;
    // Friends were marked for the equipment the unit had before the fill put it on its base one.
    k->friendsPatched = unit->currentEquip == equipBefore && FriendsPatchable(unit);
    k->friendCount = 0;
    for (int p = 0; p < MAX_PLAYERS && k->friendsPatched; p++)
        for (const Unit& u : gUnitTable[p])
            if (gPlayerTable[p].playing && u.status == UNIT_ON_MAP && IsPlainFriend(unit, u, skipPlayer, skipUnit))
                if (FriendMarkCell(unit, u))
                    k->friendCells[k->friendCount++] = uint16_t(u.row * MOVE_MAP_SIZE + u.col);
    memset(k->near, 0, sizeof k->near);
    // Reached hexes lie within the unit's points of it (every step costs at least 1, and the first
    // step may take them all).
    int w = k->cols, h = k->rows;
    int mp = GetUnmovedMP(unit) + 1;
    int sc0 = unit->col - mp < 0 ? 0 : unit->col - mp, sc1 = unit->col + mp >= w ? w - 1 : unit->col + mp;
    int sr0 = unit->row - mp < 0 ? 0 : unit->row - mp, sr1 = unit->row + mp >= h ? h - 1 : unit->row + mp;
    // Two rings around them, grown a ring at a time on row bit sets, two spare rows and columns each
    // way (bit = column + 2) so a ring may pass off the map.
    uint64_t set[MAP_ROWS + 4] = {};
    for (int r = sr0; r <= sr1; r++)
        for (int c = sc0; c <= sc1; c++)
            if (!(gMoveMap[r][c].flags & MOVE_UNREACHED) || (c == unit->col && r == unit->row))
                set[r + 2] |= uint64_t(1) << (c + 2);
    for (int ring = 0; ring < 2; ring++)
        GrowByARing(set, h + 4);
    uint64_t cols = (uint64_t(1) << w) - 1;
    for (int r = 0; r < h; r++)
        k->near[r] = set[r + 2] >> 2 & cols;
    k->reach = GetUnmovedMP(unit) + 2;
    k->key = MoveMapKey(unit, *k); // after the fill, which may have put the unit on its base equipment
    k->valid = true;
}

void ForgetComputerMoveMaps() { ForgetMoveMaps(); }
