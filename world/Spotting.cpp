// Spotting.cpp -- the per-side spot map, recon screening and the spotted level of units
#include "world/Spotting.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/Values.h"

// Works out how well each side sees the other's units. SpotAround spreads values over a shared map
// in two layers, what a side sees and how its recon units screen it, and each cell keeps the
// strongest value. SpottedLevelAt sets the enemy's spotting against the own screen, terrain and
// profile to get a level from 0 to 4. UpdateSpotting must rebuild the layers before it rates the
// units, and between its runs UpdateUnitSpotted can only raise a level.
SpotCell gSpotMap[MAP_ROWS][MAP_COLUMNS] = {};
uint8_t gReconMissionSpotting = 0;

const uint8_t gTerrainCover[TERRAIN_COUNT] = {0, 3, 0, 2, 2, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 2, 0, 0, 0};
const uint8_t gConcealment[TERRAIN_COUNT] = {0, 3, 0, 2, 3, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 0, 0, 0};
const uint8_t gEntrenchRate[CLASS_COUNT] = {0, 3, 1, 2, 2, 1, 1, 1, 2, 2};

void ReadSpotMap(ByteReader& r, SpotCell (&map)[MAP_ROWS][MAP_COLUMNS]) {
    // The map is read as one raw block, so SpotCell's layout is part of the stored format;
    // WriteSpotCell puts out the same data field by field.
    static_assert(sizeof map == SPOT_MAP_IMAGE_SIZE);
    ReadBytes(r, map, sizeof map);
}

void WriteSpotCell(ByteWriter& w, const SpotCell& c) {
    WriteBytes(w, c.spot, 2);
    WriteBytes(w, c.recon, 2);
    WriteU8(w, c.reconIx);
    WriteU8(w, c.reconPlayer);
}

SpotCell* GetSpotCell(int col, int row) {
    // A position outside the array yields the corner cell rather than null, so callers need no
    // test but must not write through it for such a position.
    if (col < 0 || row < 0 || col >= MAP_COLUMNS || row >= MAP_ROWS)
        return &gSpotMap[0][0];
    return &gSpotMap[row][col];
}

// Terrain outside the tables counts as clear, which keeps the result usable as an index.
int GetCoverTerrain(int col, int row) {
    int t = GetTerrainType(col, row);
    return t >= 0 && t < TERRAIN_COUNT ? t : TERRAIN_CLEAR;
}

static int MapWidth() { return gMap.width > 0 && gMap.width <= MAP_COLUMNS ? gMap.width : MAP_COLUMNS; }
static int MapHeight() { return gMap.height > 0 && gMap.height <= MAP_ROWS ? gMap.height : MAP_ROWS; }

// With a unit the recon layer is written and the unit is noted as the screener; without one the
// spot layer is written.
void SpotAround(int radius, int col, int row, int side, int weight, const Unit* unit, int base) {
    if (side < 0 || side > 1 || radius < 0)
        return;
    // Weight 10 spreads like weight 2 but leaves out the sure spotting of the centre and its
    // neighbours.
    int w = weight == 10 ? 2 : weight;
    int c0 = col - radius < 0 ? 0 : col - radius, c1 = col + radius >= MapWidth() ? MapWidth() - 1 : col + radius;
    int r0 = row - radius < 0 ? 0 : row - radius, r1 = row + radius >= MapHeight() ? MapHeight() - 1 : row + radius;
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) {
            int d = HexDistance(col, row, c, r);
            if (d > radius)
                continue;
            // Falls off evenly with distance: base 1, weight 2 and radius 3 give 9 at the centre
            // and 3 at the rim.
            int value = base + w * (radius - d + 1);
            SpotCell& cell = gSpotMap[r][c];
            if (unit) {
                value = value > 255 ? 255 : value;
                // On a tie the unit noted first stays the screener.
                if (cell.recon[side] < value) {
                    cell.recon[side] = uint8_t(value);
                    cell.reconIx = uint8_t(unit->unitIx);
                    cell.reconPlayer = unit->player;
                }
            } else {
                if (d <= 1 && weight != 10)
                    value = SPOT_SURE;
                value = value > 255 ? 255 : value;
                if (cell.spot[side] < value)
                    cell.spot[side] = uint8_t(value);
            }
        }
}

int GetSpottingRange(const Unit* unit, bool ignoreConditions) {
    // Reset on every call and set only by the two attachments; leader bonuses do not show in it.
    gStatBoosted = 0;
    if (!unit || !unit->equipment)
        return 1;
    int r = unit->equipment->spotting;
    if (HasLeaderPower(unit, LEADER_CLASS_POWER_FAR_SIGHT))
        r += 2;
    if (HasLeaderPower(unit, LEADER_POWER_FAR_SIGHT))
        r += 1;
    if (UnitHasAttachment(unit, ATTACH_CAV)) {
        r += 1;
        gStatBoosted = 1;
    }
    if (UnitHasAttachment(unit, ATTACH_ATTACK_HELI)) {
        r += 1;
        gStatBoosted = 1;
    }
    if (!ignoreConditions) {
        // Halvings add up and round down: a fighter with range 5 drops to 2 on a same-day turn and
        // to 1 if it is overcast too. Overcast leaves the other classes alone.
        if (gSameDayTurn)
            r /= 2;
        if (gWeatherEffects) {
            int c = unit->equipment->equipClass;
            bool wet = gWeather == WEATHER_RAIN || gWeather == WEATHER_SNOW;
            if (c == CLASS_FIGHTER || c == CLASS_TAC_BOMBER || c == CLASS_AIRTRANS) {
                if (gWeather == WEATHER_OVERCAST)
                    r /= 2;
                else if (wet)
                    r = 1;
            } else if (wet) {
                r /= 2;
            }
        }
    }
    return r < 1 ? 1 : r;
}

static bool IsOnPlayingMap(const Unit& u) { return u.status == UNIT_ON_MAP && IsPlayingSlot(u.player); }

// Rebuilds the screen of the player's opponents, not his own, since theirs is what his spotting
// has to beat.
void UpdateReconLayer(int player) {
    int side = GetPlayerSide(player);
    if (side < 0 || side > 1)
        return;
    int other = 1 - side;
    for (auto& line : gSpotMap)
        for (SpotCell& cell : line)
            cell.recon[other] = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) != other)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.equipment && u.equipment->equipClass == CLASS_RECON)
                SpotAround(GetSpottingRange(&u, false), u.col, u.row, other, 1, &u, u.level);
    }
}

void UpdateSpotting(int player) {
    if (!IsPlayingSlot(player))
        return;
    // Comes first, because the levels worked out at the end compare the spot layer with this one.
    UpdateReconLayer(player);
    int c = GetPlayerSide(player);
    if (c > 1)
        return;
    for (auto& line : gSpotMap)
        for (SpotCell& cell : line)
            cell.spot[c] = 0;
    for (int r = 0; r < MapHeight(); r++)
        for (int col = 0; col < MapWidth(); col++) {
            const HexCell* hex = GetHexCellPtr(col, r);
            int t = GetTerrainType(col, r);
            // With radius 1 every hex reached is sure, so an owned city, airfield or port always
            // sees its neighbours.
            if (hex && (hex->flags & HEX_OWNER_MASK) && int((hex->flags & HEX_CURRENT_SIDE) ? 1 : 0) == c &&
                (t == TERRAIN_CITY || t == TERRAIN_AIRFIELD || t == TERRAIN_PORT))
                SpotAround(1, col, r, c, 2, nullptr, 0);
        }
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        for (Unit& u : gUnitTable[p]) {
            if (u.status != UNIT_ON_MAP)
                continue;
            if (GetPlayerSide(p) == c)
                SpotAround(GetSpottingRange(&u, false), u.col, u.row, c, 2, nullptr, u.level);
            else
                SetSpottedLevel(&u, SPOT_UNSEEN);
        }
    }
    SpotEnemyUnits(0);
    SpotEnemyUnits(1);
}

bool SpotEnemyUnits(int side) {
    bool revealed = false;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
            continue;
        // Goes through every unit even after the first reveal, so that all levels are brought up
        // to date.
        for (Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && UpdateUnitSpotted(&u))
                revealed = true;
    }
    return revealed;
}

bool UpdateUnitSpotted(Unit* unit) {
    if (!unit || !IsOnPlayingMap(*unit))
        return false;
    int level = GetSpottedLevel(unit, unit->col, unit->row, unit->flags & UNIT_MOVED_THIS_TURN,
                                unit->flags & UNIT_FIRED_THIS_TURN);
    if (level <= SpottedLevel(unit))
        return false;
    SetSpottedLevel(unit, level);
    // A rise that stays below SPOT_PRESENT is stored but not reported.
    return level >= SPOT_PRESENT;
}

int GetSpottedLevel(const Unit* unit, int col, int row, bool moved, bool fired) {
    if (unit && IsOnPlayingMap(*unit) && unit->equipment && unit->side <= 1 &&
        unit->equipment->equipClass != CLASS_TAC_BOMBER) {
        const SpotCell* cell = GetSpotCell(col, row);
        int s = unit->side;
        // Screening has a price: where the enemy spots a hex covered by a recon unit, that unit
        // itself is raised to SPOT_SEEN. SpottedLevelAt gives the same level without this effect.
        if (!gReconMissionSpotting && cell->recon[s] && cell->spot[1 - s]) {
            Unit* recon = GetUnitPtr(cell->reconPlayer, cell->reconIx);
            if (recon && recon->status == UNIT_ON_MAP && SpottedLevel(recon) < SPOT_SEEN)
                SetSpottedLevel(recon, SPOT_SEEN);
        }
    }
    return SpottedLevelAt(unit, col, row, moved, fired);
}

int SpottedLevelAt(const Unit* unit, int col, int row, bool moved, bool fired) {
    if (!unit || !IsOnPlayingMap(*unit) || !unit->equipment || unit->side > 1)
        return 0;
    if (unit->equipment->equipClass == CLASS_TAC_BOMBER)
        return 4;
    int s = unit->side;
    int profile = unit->equipment->profile;
    if (UnitHasAttachment(unit, ATTACH_CAV))
        profile = profile <= 1 ? 0 : profile - 1;
    const SpotCell* cell = GetSpotCell(col, row);
    // During a recon mission the screen counts as nothing.
    int own = gReconMissionSpotting ? 0 : cell->recon[s];
    int enemy = cell->spot[1 - s];
    int level = 0;
    if (own < enemy) {
        int d = enemy - own;
        int t = GetCoverTerrain(col, row);
        // With spotting 9 against a screen of 3, d is 6. Unentrenched on terrain 0, level 1 and no
        // leader power give a cover of 11; profile 3 leaves v at 8, so x is 2 and the level 4. A
        // screen of 5 makes x 4 and the level 3.
        int cover = gConcealment[t] + (!moved && unit->entrenchment > gTerrainCover[t] ? 1 : 0) + unit->level + 10 +
                    (HasLeaderPower(unit, LEADER_POWER_CONCEALED) ? 2 : 0);
        int v = cover - profile < 0 ? 0 : cover - profile;
        int x = d > v ? 0 : v - d;
        level = x <= 2 ? 4 : x <= 4 ? 3 : x <= 6 ? 2 : x <= 8 ? 1 : 0;
    }
    // Added even when the screen holds, so a unit that moved and fired reaches 3 without being
    // spotted otherwise.
    level += (moved ? 1 : 0) + (fired ? 2 : 0);
    return level > 4 ? 4 : level;
}

int CountAdjacentEnemies(int col, int row, const Unit* unit) {
    if (!unit)
        return 0;
    bool air = IsAirUnit(unit);
    int count = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) == unit->side)
            continue;
        for (const Unit& u : gUnitTable[p]) {
            // Aircraft count only aircraft and ground units only ground units. How well the enemy
            // is spotted plays no part, so hidden units are counted too.
            if (u.status != UNIT_ON_MAP || IsAirUnit(&u) != air)
                continue;
            if (HexDistance(col, row, u.col, u.row) <= 1)
                count++;
        }
    }
    return count;
}
