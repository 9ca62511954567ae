// TurnDriver.cpp -- the computer player's turn: planning (force grid, objectives, targets, tasks) and the phases
#include "opponent/TurnDriver.h"
#include "opponent/ComputerAir.h"
#include "opponent/ComputerForces.h"
#include "opponent/KeptMoveMaps.h"
#include "opponent/UnitOrders.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Mount.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdlib>

// Kept in falling order of value by InsertObjective; the first gAiObjectiveCount entries are in
// use. The walks below go front to back, so the dearest objectives get first pick of the units.
AiObjective gAiObjectives[AI_OBJECTIVES];
uint8_t gAiObjectiveCount;
AiTarget gAiTargets[AI_TARGETS];
uint8_t gAiTargetCount;
AiHotSpot gAiEnemyHotSpots[AI_HOT_SPOTS];
AiHotSpot gAiFriendlyHotSpots[AI_HOT_SPOTS];
uint8_t gAiEnemyHotSpotCount;
uint8_t gAiFriendlyHotSpotCount;
// Indexed [row][col][kind], with kind 0 for the enemy and 1 for the player's own side. The counts
// stop at 255.
uint8_t gAiForceGrid[AI_FORCE_GRID][AI_FORCE_GRID][2];
// An index into gAiTargets, or -1 for a unit without one. The signed byte ends at 127, so
// AI_TARGETS must not grow past 128.
int8_t gAiUnitTarget[MAX_PLAYERS][UNITS_PER_PLAYER];
// Idle units per base class: CountIdleUnits adds and DispatchIdleUnits takes away. A rest stays
// for the next turn, since only ResetComputerOpponent clears the counts.
uint16_t gAiIdleCount[CLASS_COUNT];
// Actions left in the execution phases. PlayComputerTurn refills it after planning, and its phase
// loop ends when it reaches 0.
uint16_t gAiActionBudget;
// When 0, PlayComputerTurn skips planning and the phases work with the tasks, objectives and
// targets already stored.
uint8_t gAiPlanning = 1;
AiTurnCounters gAiCounters;

//                                          -  Inf Tank Rec AT  Flk Frt Trk Art AD
const uint8_t gAiCloseHolderPrefs[AI_PREF_CLASSES] = {0, 5, 2, 2, 4, 0, 0, 0, 1, 1};
// One column per base class, in the order of the heading above. A higher number is preferred and 0
// rules the class out: in open ground anti-tank (5) beats a tank (3), while in close terrain
// infantry (5) comes first.
const uint8_t gAiOpenHolderPrefs[AI_PREF_CLASSES] = {0, 2, 3, 1, 5, 0, 0, 0, 1, 1};
// Used for the units beside the holder, whatever the terrain: air defence (5) comes first, then
// anti-tank (3).
const uint8_t gAiSupportPrefs[AI_PREF_CLASSES] = {0, 2, 1, 1, 3, 0, 0, 0, 1, 5};

constexpr int ENEMY = 0;
constexpr int FRIEND = 1;

// Cut to the array size, so that a loop over the map never indexes past the columns the tables
// have.
static int MapCols() { return gMap.width < MAP_COLUMNS ? gMap.width : MAP_COLUMNS; }
static int MapRows() { return gMap.height < MAP_ROWS ? gMap.height : MAP_ROWS; }
static bool UsedSlot(int p) { return p >= 0 && p < MAX_PLAYERS && gPlayerTable[p].playing == 1; }
static int SideOf(int p) { return gPlayerTable[p].side; }
static bool OnMap(const Unit& u) { return u.status == UNIT_ON_MAP; }
// Takes the base equipment, so a gun riding a transport still counts by its own movement.
// CurrentMove below gives that of the equipment in use.
static int BaseMove(const Unit* u) {
    const EquipRecord* e = GetEquipRecord(u->baseEquip);
    return e ? e->move : 0;
}
static int CurrentMove(const Unit* u) { return u->equipment ? u->equipment->move : 0; }

// Searches the used slots in order and returns the first match, nullptr for a hex without a ground
// unit. A unit it returns has equipment, and CandidateClass relies on that.
static Unit* GroundUnitAt(int col, int row) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p))
            continue;
        for (Unit& u : gUnitTable[p])
            if (OnMap(u) && u.col == col && u.row == row && u.equipment && u.equipment->medium != MEDIUM_AIR)
                return &u;
    }
    return nullptr;
}

// The test keeps the unsigned counter from wrapping from 0 to 65535, which would let the phases
// run on.
void SpendAiBudget() {
    if (gAiActionBudget > 0)
        gAiActionBudget--;
}

bool AiResultDecided() { return gGameResult != RESULT_UNDECIDED; }

void ResetComputerOpponent() {
    for (uint16_t& n : gAiIdleCount)
        n = 0;
    gAiCounters = {};
}

// Goes by the base class, so a mounted unit is rated as what it is once dismounted. No table, or a
// class outside it, gives 0, which callers read as unsuitable.
int HolderPreference(const uint8_t* prefs, const Unit* unit) {
    int cls = GetUnitBaseClass(unit);
    return prefs && cls >= 0 && cls < AI_PREF_CLASSES ? prefs[cls] : 0;
}

// Objectives

bool IsHexHeldBySide(int col, int row, int side) {
    // A hex with no owner is held by neither side, whatever its side bit says, hence the owner
    // test first.
    uint32_t f = GetHexCell(col, row).flags;
    return (f & HEX_OWNER_MASK) && int((f & HEX_CURRENT_SIDE) ? 1 : 0) == side;
}

// Gives 0 to 3, where 0 means no objective. With ownSide true only hexes held by the player's side
// count, with false only the others, neutral ones included.
int GetObjectiveValue(int col, int row, int player, bool ownSide) {
    if (player < 0 || player >= MAX_PLAYERS)
        return 0;
    uint32_t f = GetHexCell(col, row).flags;
    bool held = IsHexHeldBySide(col, row, SideOf(player));
    if (ownSide != held)
        return 0;
    // Both victory tests come before the owner test, so with ownSide false an unowned victory hex
    // is still worth 3, while an unowned supply hex falls through to 0.
    if (f & HEX_VICTORY)
        return 3;
    if (f & HEX_AI_VICTORY_LIKE)
        return 3;
    if (!(f & HEX_OWNER_MASK))
        return 0;
    // Must come before the supply test: a supply hex with this flag is worth 1, not 2.
    if (f & HEX_CAPTURE_PAID)
        return 1;
    if (f & HEX_SUPPLY)
        return 2;
    return 1;
}

// Inserts behind entries of equal value, so ties keep the order of the map scan. With values 3, 3,
// 1 a new 2 lands at index 2 and the 1 moves to index 3. Returns false only when the list is full
// of entries worth at least as much.
bool InsertObjective(int col, int row, int value, int player) {
    int at = 0;
    while (at < gAiObjectiveCount && gAiObjectives[at].value >= value)
        at++;
    if (at >= AI_OBJECTIVES)
        return false;
    // In a full list the shift starts at the last slot and overwrites it, so the least valuable
    // objective drops out and the count stays.
    int last = gAiObjectiveCount < AI_OBJECTIVES ? gAiObjectiveCount : AI_OBJECTIVES - 1;
    for (int i = last; i > at; i--)
        gAiObjectives[i] = gAiObjectives[i - 1];
    AiObjective& o = gAiObjectives[at];
    o = {};
    o.col = int16_t(col);
    o.row = int16_t(row);
    o.value = uint8_t(value);
    // Starts at the no-enemy mark because CountObjectiveThreats only ever lowers it; a zeroed
    // entry would read as an enemy on the hex.
    o.nearestEnemy = AI_NO_ENEMY;
    o.supplySource = IsSupplyHexFor(col, row, player, true) ? 1 : 0;
    o.prefs = IsCloseTerrain(GetTerrainType(col, row)) ? gAiCloseHolderPrefs : gAiOpenHolderPrefs;
    if (gAiObjectiveCount < AI_OBJECTIVES)
        gAiObjectiveCount++;
    return true;
}

void BuildObjectiveList(int player) {
    for (AiObjective& o : gAiObjectives)
        o = {};
    gAiObjectiveCount = 0;
    for (int c = 0; c < MapCols(); c++)
        for (int r = 0; r < MapRows(); r++)
            if (int v = GetObjectiveValue(c, r, player, true))
                InsertObjective(c, r, v, player);
}

// Needs a freshly built list, since it adds to the counts InsertObjective zeroed. It does not look
// at spotting, so enemies the player cannot see count as well.
void CountObjectiveThreats(int player) {
    if (gAiObjectiveCount == 0)
        return;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p) || SideOf(p) == SideOf(player))
            continue;
        for (const Unit& u : gUnitTable[p]) {
            int cls = GetUnitBaseClass(&u);
            if (!OnMap(u) || cls < CLASS_INFANTRY || cls > CLASS_AIR_DEFENSE || cls == CLASS_FORT)
                continue;
            for (int i = 0; i < gAiObjectiveCount; i++) {
                AiObjective& o = gAiObjectives[i];
                int d = ApproxHexDistance(u.col, u.row, o.col, o.row);
                // Every counted class within 5 hexes adds to enemiesNear, artillery and air
                // defence included. The distance below takes classes only up to anti-tank, so a
                // lone gun 3 hexes away raises the count but leaves nearestEnemy alone.
                if (d <= 5 && o.enemiesNear < 255)
                    o.enemiesNear++;
                if (d < o.nearestEnemy && cls <= CLASS_ANTITANK)
                    o.nearestEnemy = uint8_t(d);
            }
        }
    }
}

// Sets how many units each objective should get, from its value, the stance and the threat. It
// reads the enemy hot spots and the threat counts, so BuildForceGrid and CountObjectiveThreats
// must have run. A stance other than the two tested leaves every want at 0.
void SetObjectiveWants(int player) {
    int stance = gPlayerTable[player].aiStance;
    for (int i = 0; i < gAiObjectiveCount; i++) {
        AiObjective& o = gAiObjectives[i];
        // Either an enemy up to anti-tank class within 5 hexes, or at least four counted enemies
        // within 5.
        bool pressed = o.nearestEnemy < 6 || o.enemiesNear > 3;
        o.wanted = 0;
        if (stance == AI_STANCE_DEFENSIVE) {
            if (o.value == 1)
                o.wanted = o.nearestEnemy <= 5 ? 1 : 0;
            else if (o.value == 2)
                o.wanted = IsNearEnemyHotSpot(i) ? 3 : pressed ? 1 : 0;
            else
                o.wanted = 3;
        } else if (stance == AI_STANCE_OFFENSIVE) {
            // On the offensive, objectives of value 1 keep a want of 0, so their units stay free
            // for targets. A value 2 hex gets one unit under pressure, and a value 3 hex gets one,
            // or three near an enemy hot spot.
            if (o.value == 2)
                o.wanted = pressed ? 1 : 0;
            else if (o.value == 3)
                o.wanted = IsNearEnemyHotSpot(i) ? 3 : 1;
        }
    }
}

// Class key of a holder candidate: long-range air defence stands in as artillery.
static int CandidateClass(const Unit* u) {
    // In the support pass this lowers such a unit from 5 to 1, so shorter-ranged air defence is
    // taken first. In the holder tables both classes rate 1 and nothing changes.
    if (UnitClass(u) == CLASS_AIR_DEFENSE && u->equipment->range > 4)
        return CLASS_ARTILLERY;
    return GetUnitBaseClass(u);
}

// The task takes the unit out of later searches, which want AI_TASK_NONE. When the objective's
// list is full the task is still set, but the unit is not recorded in it.
static void AssignTo(AiObjective& o, Unit* u) {
    u->aiTask = AI_TASK_OBJECTIVE;
    u->aiTaskCol = o.col;
    u->aiTaskRow = o.row;
    if (o.assigned < AI_OBJECTIVE_UNITS)
        o.units[o.assigned++] = u;
}

// Collects the side's ground units without a task around the objective, those of allied slots too,
// and assigns the best by class. The first pass takes one holder by the terrain table; the second
// fills the remaining wants by the support table.
void AssignUnitsToObjective(int objective, int side, bool firstPass) {
    if (objective < 0 || objective >= gAiObjectiveCount)
        return;
    AiObjective& o = gAiObjectives[objective];
    if (o.assigned >= o.wanted)
        return;
    const uint8_t* prefs = firstPass ? o.prefs : gAiSupportPrefs;
    constexpr int MAX_CANDIDATES = 100;
    Unit* cand[MAX_CANDIDATES];
    int key[MAX_CANDIDATES];
    int n = 0;
    // Three columns and rows each way, cut to 1 .. size - 2, so units on the map's outermost hexes
    // are not considered. An objective in column 2 is searched from column 1 to 5.
    int c0 = o.col - 3 < 1 ? 1 : o.col - 3, c1 = o.col + 3 > gMap.width - 2 ? gMap.width - 2 : o.col + 3;
    int r0 = o.row - 3 < 1 ? 1 : o.row - 3, r1 = o.row + 3 > gMap.height - 2 ? gMap.height - 2 : o.row + 3;
    // The box has at most 7 x 7 = 49 hexes and gives one unit for each, so the 100 places are
    // enough.
    for (int c = c0; c <= c1 && n < MAX_CANDIDATES; c++)
        for (int r = r0; r <= r1 && n < MAX_CANDIDATES; r++) {
            Unit* u = GroundUnitAt(c, r);
            if (!u || SideOf(u->player) != side || u->aiTask != AI_TASK_NONE)
                continue;
            bool here = c == o.col && r == o.row;
            // A unit already standing on another objective worth at least as much stays there if
            // it suits that hex well. Above 4 means a rating of 5: infantry in close terrain,
            // anti-tank in open.
            bool heldElsewhere = false;
            for (int k = 0; k < gAiObjectiveCount && !here && !heldElsewhere; k++) {
                const AiObjective& other = gAiObjectives[k];
                int cls = UnitClass(u);
                heldElsewhere = k != objective && other.col == c && other.row == r && other.value >= o.value &&
                                cls < AI_PREF_CLASSES && other.prefs[cls] > 4;
            }
            if (heldElsewhere)
                continue;
            cand[n] = u;
            key[n] = CandidateClass(u);
            n++;
        }
    // Each round rescans the candidates; the one just assigned has a task now and is skipped, so
    // the loop ends by filling the wants or by running out.
    while (o.assigned < o.wanted) {
        int best = -1, bestPref = 0;
        for (int i = 0; i < n; i++) {
            if (cand[i]->aiTask != AI_TASK_NONE)
                continue;
            int pref = key[i] >= 0 && key[i] < AI_PREF_CLASSES ? prefs[key[i]] : 0;
            bool onHex = cand[i]->col == o.col && cand[i]->row == o.row;
            // The first free candidate is taken even at preference 0, which the test after the
            // loop then turns away. On a tie the first pass favours a unit already on the hex,
            // saving a move; otherwise the earlier one stays.
            if (best < 0 || pref > bestPref || (firstPass && pref == bestPref && onHex)) {
                best = i;
                bestPref = pref;
            }
        }
        if (best < 0 || bestPref == 0)
            return;
        AssignTo(o, cand[best]);
        // One holder per objective in this pass, so that the first objectives do not use up units
        // as support before later ones have a holder.
        if (firstPass)
            return;
    }
}

void AssignObjectiveHolders(int player) {
    int side = SideOf(player);
    for (int i = 0; i < gAiObjectiveCount; i++)
        AssignUnitsToObjective(i, side, true);
    for (int i = 0; i < gAiObjectiveCount; i++)
        AssignUnitsToObjective(i, side, false);
}

// Finds the assigned unit standing on the objective and the best of the others, and returns true
// when the hex could do with a better holder. A slot of AI_OBJECTIVE_UNITS means there is none. An
// objective that wants nobody gives false.
bool RateObjectiveHolders(int objective, int* holderSlot, int* bestSlot, int* holderPref, int* bestPref) {
    *holderSlot = *bestSlot = AI_OBJECTIVE_UNITS;
    *holderPref = *bestPref = 0;
    if (objective < 0 || objective >= gAiObjectiveCount)
        return false;
    const AiObjective& o = gAiObjectives[objective];
    if (o.wanted == 0)
        return false;
    int n = o.assigned < AI_OBJECTIVE_UNITS ? o.assigned : AI_OBJECTIVE_UNITS;
    for (int i = 0; i < n; i++) {
        const Unit* u = o.units[i];
        if (!u)
            continue;
        // A unit is passed over only if it can do nothing now and also has no movement. One that
        // has merely moved this turn still counts, as holder or as rival.
        bool idle = !OnMap(*u) || (u->flags & (UNIT_ACTED | UNIT_MOVED)) || !(u->flags & UNIT_MAY_MOVE);
        if (idle && CurrentMove(u) == 0)
            continue;
        int pref = HolderPreference(o.prefs, u);
        if (u->col == o.col && u->row == o.row) {
            *holderSlot = i;
            *holderPref = pref;
        } else if (*bestSlot == AI_OBJECTIVE_UNITS || pref > *bestPref) {
            *bestSlot = i;
            *bestPref = pref;
        }
    }
    // A tank in close terrain (2) is weak even with no rival. In open ground (3) it passes, unless
    // an anti-tank unit (5) is also assigned. An empty hex rates 0 and is weak too.
    return *holderPref < 3 || *holderPref < *bestPref;
}

// Returns the slot of the best-rated unit that can reach the hex this turn, or AI_NO_SLOT. Units
// rated 0 are never picked. The shared move map is left holding the last unit tried, not
// necessarily the one picked.
int PickReachingUnit(Unit* const* units, const uint8_t* prefs, int count, const Unit* holder, int col, int row) {
    int kept = AI_NO_SLOT, best = 0;
    for (int i = 0; i < count && i < AI_OBJECTIVE_UNITS; i++) {
        Unit* u = units[i];
        if (!u || !OnMap(*u) || u == holder)
            continue;
        int pref = HolderPreference(prefs, u);
        if (pref <= best)
            continue;
        // The map is filled without the holder, as if it had already stepped aside; otherwise its
        // own hex would count as occupied. 255 twice leaves nobody out. Testing the preference
        // first spares a fill for units that could not win.
        AiFillMoveMaps(u, holder ? holder->player : 255, holder ? holder->unitIx : 255);
        if (GetMoveMapMP(col, row) != 255) {
            kept = i;
            best = pref;
        }
    }
    return kept;
}

// Tops up each objective from the player's own units, including those just bought, choosing the
// nearest that meets a minimum preference. AssignUnitsToObjective, by contrast, looks only close
// by but at the whole side.
void FillObjectives(int player) {
    for (int i = 0; i < gAiObjectiveCount; i++) {
        AiObjective& o = gAiObjectives[i];
        while (o.assigned < AI_OBJECTIVE_UNITS) {
            int hs, bs, hp, bp;
            bool weak = RateObjectiveHolders(i, &hs, &bs, &hp, &bp);
            int minPref;
            const uint8_t* prefs;
            // The number is met, but an extra unit is still sought when the holder is weak and no
            // other assigned unit rates above 2. It must rate 4 or more: infantry or anti-tank in
            // close terrain, only anti-tank in open.
            if (o.assigned >= o.wanted) {
                if (!(weak && bp <= 2))
                    break;
                minPref = 4;
                prefs = o.prefs;
            } else if (o.assigned > 0) {
                // With a holder present, 3 in the support table admits anti-tank and air defence
                // only.
                minPref = 3;
                prefs = gAiSupportPrefs;
            } else {
                minPref = 1;
                prefs = o.prefs;
            }
            Unit* pick = nullptr;
            int bestD = 1 << 30;
            for (Unit& u : gUnitTable[player]) {
                int cls = GetUnitBaseClass(&u);
                if (!OnMap(u) || u.aiTask != AI_TASK_NONE || cls < CLASS_INFANTRY || cls > CLASS_AIR_DEFENSE ||
                    BaseMove(&u) == 0 || HolderPreference(prefs, &u) < minPref)
                    continue;
                int d = ApproxHexDistance(u.col, u.row, o.col, o.row);
                // A straight-line estimate against the unit's points, with no move map, so terrain
                // may still keep the unit from arriving this turn. Ties go to the unit earlier in
                // the table.
                if (d <= u.movePoints && d < bestD) {
                    bestD = d;
                    pick = &u;
                }
            }
            if (!pick)
                break;
            AssignTo(o, pick);
        }
    }
}

// Force grid and hot spots

static void AddForce(int col, int row, int kind) {
    if (col < 0 || col >= AI_FORCE_GRID || row < 0 || row >= AI_FORCE_GRID)
        return;
    uint8_t& n = gAiForceGrid[row][col][kind];
    if (n < 255)
        n++;
}

// Keeps one spot per neighbourhood of 5 columns and rows, and returns true when the list changed.
// Beside a spot at (10, 10) of weight 6, a weight 8 at (13, 12) takes its place, while a spot at
// (16, 10) is 6 columns off and gets its own entry.
static bool AddHotSpot(AiHotSpot* list, uint8_t* count, int col, int row, int weight) {
    for (int i = 0; i < *count; i++)
        if (std::abs(list[i].col - col) <= 5 && std::abs(list[i].row - row) <= 5) {
            if (list[i].weight >= weight)
                return false;
            list[i] = {int16_t(col), int16_t(row), uint16_t(weight)};
            return true;
        }
    int at = 0;
    while (at < *count && list[at].weight >= weight)
        at++;
    if (at >= AI_HOT_SPOTS)
        return false;
    int last = *count < AI_HOT_SPOTS ? *count : AI_HOT_SPOTS - 1;
    for (int i = last; i > at; i--)
        list[i] = list[i - 1];
    list[at] = {int16_t(col), int16_t(row), uint16_t(weight)};
    if (*count < AI_HOT_SPOTS)
        (*count)++;
    return true;
}

bool AddEnemyHotSpot(int col, int row, int weight) {
    return AddHotSpot(gAiEnemyHotSpots, &gAiEnemyHotSpotCount, col, row, weight);
}

// A candidate must exceed this. While there is room that means a force of at least 3; once the
// list is full it must beat the last entry.
static int HotSpotThreshold(const AiHotSpot* list, int count) {
    return count == AI_HOT_SPOTS ? list[AI_HOT_SPOTS - 1].weight : 2;
}

static void FindHotSpots(int kind, AiHotSpot* list, uint8_t* count) {
    int threshold = HotSpotThreshold(list, *count);
    for (int c = 0; c < MapCols(); c++)
        for (int r = 0; r < MapRows(); r++)
            if (gAiForceGrid[r][c][kind] > threshold && AddHotSpot(list, count, c, r, gAiForceGrid[r][c][kind]))
                threshold = HotSpotThreshold(list, *count);
}

// Adds one point per ground combat unit to its own hex and to the two rings around it, then finds
// the hot spots of both sides. Forts are left out. SetObjectiveWants and BuildTargetList depend on
// the result.
void BuildForceGrid(int player) {
    gAiEnemyHotSpotCount = gAiFriendlyHotSpotCount = 0;
    if (!UsedSlot(player))
        return;
    for (auto& row : gAiForceGrid)
        for (auto& cell : row)
            cell[0] = cell[1] = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p))
            continue;
        int kind = SideOf(p) == SideOf(player) ? FRIEND : ENEMY;
        for (const Unit& u : gUnitTable[p]) {
            int cls = GetUnitBaseClass(&u);
            if (!OnMap(u) || cls < CLASS_INFANTRY || cls > CLASS_AIR_DEFENSE || cls == CLASS_FORT)
                continue;
            AddForce(u.col, u.row, kind);
            // Each direction gives three hexes: the neighbour, the one straight behind it, and the
            // one beside that in the second ring. Well inside the map that makes 1 + 6 x 3 = 19
            // hexes, each counted once.
            for (int dir : HEX_NEIGHBOUR_DIRS) {
                int ac = u.col, ar = u.row;
                if (!GetAdjacentHex(dir, &ac, &ar))
                    continue;
                AddForce(ac, ar, kind);
                int bc = ac, br = ar;
                if (GetAdjacentHex(dir, &bc, &br))
                    AddForce(bc, br, kind);
                // The next hex direction clockwise or round the eight-part compass, of which 2 and
                // 6 are stepped over: 1 gives 3, 5 gives 7, and 7 wraps to 0.
                int next = (dir + ((dir & 3) == 1 ? 2 : 1)) & 7;
                int nc = ac, nr = ar;
                if (GetAdjacentHex(next, &nc, &nr))
                    AddForce(nc, nr, kind);
            }
        }
    }
    FindHotSpots(ENEMY, gAiEnemyHotSpots, &gAiEnemyHotSpotCount);
    FindHotSpots(FRIEND, gAiFriendlyHotSpots, &gAiFriendlyHotSpotCount);
    RebuildUnitGrid();
}

bool IsNearEnemyHotSpot(int objective) {
    if (objective < 0 || objective >= gAiObjectiveCount)
        return false;
    const AiObjective& o = gAiObjectives[objective];
    for (int i = 0; i < gAiEnemyHotSpotCount; i++)
        if (ApproxHexDistance(gAiEnemyHotSpots[i].col, gAiEnemyHotSpots[i].row, o.col, o.row) <= 5)
            return true;
    return false;
}

// Tasks and targets

void InitUnitTasks(int player) {
    // Overwrites the tasks of the last turn, so it must run before anything assigns units. A unit
    // with a replacement limit of 4 or more is set aside for that and so is no candidate for
    // objectives; an aircraft also needs an airfield, whose hex FindAirfieldTarget stores as its
    // task hex.
    for (Unit& u : gUnitTable[player]) {
        if (u.status == UNIT_FREE)
            continue;
        if (GetReplacementLimit(&u) < 4 || (IsAircraftClass(UnitClass(&u)) && !FindAirfieldTarget(&u, false)))
            u.aiTask = AI_TASK_NONE;
        else
            u.aiTask = AI_TASK_REPLACE;
    }
}

// Runs after the objectives are filled, so units with a task keep it unless they have no
// ammunition at all. It covers every slot of the side, not just the player's.
void MarkResupplyTasks(int player) {
    if (!gAmmoRule)
        return;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p) || SideOf(p) != SideOf(player))
            continue;
        for (Unit& u : gUnitTable[p]) {
            if (!OnMap(u) || (u.aiTask != AI_TASK_NONE && u.ammo != 0))
                continue;
            // Only the low seven bits are taken as the maximum. A result of 0 means the unit
            // carries no ammunition count to refill.
            int full = GetUnitMaxAmmo(&u) & 0x7F;
            if (full != 0 && u.ammo < full)
                u.aiTask = AI_TASK_RESUPPLY;
            // Once a unit has to resupply, any replacement limit above 0 is enough, where
            // InitUnitTasks asks for 4.
            if (u.aiTask == AI_TASK_RESUPPLY && GetReplacementLimit(&u) > 0)
                u.aiTask = AI_TASK_REPLACE;
            if (IsAircraftClass(UnitClass(&u)) && !FindAirfieldTarget(&u, false))
                u.aiTask = AI_TASK_NONE;
        }
    }
}

// The last field marks hexes with HEX_AI_TARGET, the only ones DispatchIdleUnits sends the classes
// from CLASS_UBOAT on to.
static bool AddTarget(int col, int row) {
    if (gAiTargetCount >= AI_TARGETS)
        return false;
    gAiTargets[gAiTargetCount++] = {int16_t(col), int16_t(row), 0, 0,
                                    uint8_t((GetHexCell(col, row).flags & HEX_AI_TARGET) ? 1 : 0)};
    return true;
}

// Defenders get hexes their own side holds, attackers those it does not, neutral ones included;
// another stance takes both. Hot spots come after the map hexes, so they are the first to miss out
// when the list is full.
void BuildTargetList(int player) {
    for (AiTarget& t : gAiTargets)
        t = {};
    gAiTargetCount = 0;
    if (!UsedSlot(player))
        return;
    int stance = gPlayerTable[player].aiStance;
    int side = SideOf(player);
    for (int c = 0; c < MapCols() && gAiTargetCount < AI_TARGETS; c++)
        for (int r = 0; r < MapRows() && gAiTargetCount < AI_TARGETS; r++) {
            bool ours = IsHexHeldBySide(c, r, side);
            if ((stance == AI_STANCE_DEFENSIVE && !ours) || (stance == AI_STANCE_OFFENSIVE && ours))
                continue;
            uint32_t f = GetHexCell(c, r).flags;
            if ((f & HEX_VICTORY) || ((f & HEX_SUPPLY) && !(f & HEX_CAPTURE_PAID)))
                AddTarget(c, r);
        }
    if (stance == AI_STANCE_OFFENSIVE) {
        for (int i = 0; i < gAiEnemyHotSpotCount; i++)
            AddTarget(gAiEnemyHotSpots[i].col, gAiEnemyHotSpots[i].row);
        return;
    }
    for (int i = 0; i < gAiFriendlyHotSpotCount && gAiTargetCount < AI_TARGETS; i++) {
        const AiHotSpot& f = gAiFriendlyHotSpots[i];
        // A friendly concentration becomes a target only with an enemy one less than 5 hexes away.
        // The break adds it once, however many are near.
        for (int k = 0; k < gAiEnemyHotSpotCount; k++)
            if (ApproxHexDistance(f.col, f.row, gAiEnemyHotSpots[k].col, gAiEnemyHotSpots[k].row) < 5) {
                AddTarget(f.col, f.row);
                break;
            }
    }
}

// The slots whose units the target planning looks at.
static bool TargetSlot(int p, int player) {
    int stance = gPlayerTable[player].aiStance;
    bool sided = stance == AI_STANCE_DEFENSIVE || stance == AI_STANCE_OFFENSIVE;
    return UsedSlot(p) && (!sided || SideOf(p) == SideOf(player));
}

// Finds each idle unit's nearest target, then drops targets that are nobody's nearest and lie in
// the same direction as nearer ones for four units. This keeps DispatchIdleUnits from spreading
// units over places they would pass towards later.
void AssignTargets(int player) {
    for (auto& row : gAiUnitTarget)
        for (int8_t& t : row)
            t = -1;
    if (gAiTargetCount == 0)
        return;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!TargetSlot(p, player))
            continue;
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            const Unit& u = gUnitTable[p][i];
            int cls = GetUnitBaseClass(&u);
            if (u.aiTask != AI_TASK_NONE || !OnMap(u) || cls < CLASS_INFANTRY || cls > CLASS_ANTITANK)
                continue;
            int best = 0, bestD = 1 << 30;
            for (int k = 0; k < gAiTargetCount; k++) {
                int d = ApproxHexDistance(u.col, u.row, gAiTargets[k].col, gAiTargets[k].row);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            gAiUnitTarget[p][i] = int8_t(best);
            gAiTargets[best].nearestCount++;
        }
    }
    bool voting = true;
    for (int p = 0; p < MAX_PLAYERS && voting; p++) {
        if (!TargetSlot(p, player))
            continue;
        for (int i = 0; i < UNITS_PER_PLAYER && voting; i++) {
            int k = gAiUnitTarget[p][i];
            if (k < 0)
                continue;
            const Unit& u = gUnitTable[p][i];
            int d0 = GetHexDirection(u.col, u.row, gAiTargets[k].col, gAiTargets[k].row);
            bool elsewhere = false;
            for (int j = 0; j < gAiTargetCount; j++) {
                // A target that is someone's nearest, or has its four votes, is settled and
                // skipped. If no open target lies in another direction for this unit, the voting
                // ends for all.
                AiTarget& t = gAiTargets[j];
                if (j == k || t.nearestCount != 0 || t.votes >= 4)
                    continue;
                if (GetHexDirection(u.col, u.row, t.col, t.row) == d0)
                    t.votes++;
                else
                    elsewhere = true;
            }
            voting = elsewhere;
        }
    }
    for (int i = 0; i < gAiTargetCount;) {
        AiTarget& t = gAiTargets[i];
        if (t.nearestCount == 0 && t.votes >= 4) {
            // The last target fills the gap, so i stays put and the moved entry is tested next.
            t = gAiTargets[gAiTargetCount - 1];
            gAiTargetCount--;
        } else {
            t.nearestCount = t.votes = 0;
            i++;
        }
    }
}

// SendAirtransToAirfield acts inside the condition: an Airtrans it gives a task is not counted as
// idle.
void CountIdleUnits(int player) {
    for (Unit& u : gUnitTable[player])
        if (OnMap(u) && u.aiTask == AI_TASK_NONE && !SendAirtransToAirfield(&u)) {
            int cls = GetUnitBaseClass(&u);
            if (cls >= 0 && cls < CLASS_COUNT && gAiIdleCount[cls] < 0xFFFF)
                gAiIdleCount[cls]++;
        }
}

// Hands out targets in turn, class by class, each to the nearest idle unit of the class. With
// three targets, five infantry units go to 0, 1, 2, 0, 1, and the next class goes on at 2. The
// classes from CLASS_UBOAT on use marked targets only.
void DispatchIdleUnits(int player) {
    int cursor = 0, marked = 0, firstMarked = -1;
    for (int cls = CLASS_INFANTRY; cls < CLASS_COUNT; cls++) {
        bool ships = cls >= CLASS_UBOAT;
        if (cls == CLASS_UBOAT) {
            for (int k = 0; k < gAiTargetCount; k++)
                if (gAiTargets[k].marked) {
                    if (firstMarked < 0)
                        firstMarked = k;
                    marked++;
                }
            // All classes still to come need marked targets, so nothing is left to do. Past this
            // point firstMarked is a valid index and the search for the next marked target is sure
            // to end.
            if (marked == 0)
                return;
        }
        if (ships)
            cursor = firstMarked;
        while (gAiIdleCount[cls] > 0 && gAiTargetCount > 0) {
            const AiTarget& t = gAiTargets[cursor];
            Unit* pick = nullptr;
            int bestD = 1 << 30;
            // The counts come from the player's own units, but the nearest one is sought in the
            // whole side, so an ally's unit may be taken.
            for (int p = 0; p < MAX_PLAYERS; p++) {
                if (!UsedSlot(p) || SideOf(p) != SideOf(player))
                    continue;
                for (Unit& u : gUnitTable[p]) {
                    if (!OnMap(u) || u.aiTask != AI_TASK_NONE || GetUnitBaseClass(&u) != cls)
                        continue;
                    int d = ApproxHexDistance(u.col, u.row, t.col, t.row);
                    if (d < bestD) {
                        bestD = d;
                        pick = &u;
                    }
                }
            }
            if (!pick)
                break;
            pick->aiTask = AI_TASK_TARGET;
            pick->aiTaskCol = t.col;
            pick->aiTaskRow = t.row;
            gAiIdleCount[cls]--;
            if (!ships) {
                cursor = (cursor + 1) % gAiTargetCount;
            } else if (marked > 1) {
                int next = cursor;
                do
                    next = (next + 1) % gAiTargetCount;
                while (!gAiTargets[next].marked);
                cursor = next;
            }
        }
    }
}

// Moves

bool MoveUnitTo(Unit* unit, int col, int row) {
    if (!unit || unit->status != UNIT_ON_MAP)
        return false;
    // Already there counts as success and costs no action.
    if (unit->col == col && unit->row == row)
        return true;
    if (!ComputerMoveUnit(unit, col, row))
        return false;
    // Charged once the move was made, even if the unit ended short of the hex. The result is read
    // from the unit itself, as it may have stopped early or be gone.
    SpendAiBudget();
    return unit->status == UNIT_ON_MAP && unit->col == col && unit->row == row;
}

bool StepAside(Unit* unit) {
    int col, row;
    if (!unit || !FindSafeHex(unit, &col, &row, false))
        return false;
    return FireThenMove(unit, col, row);
}

// Execution phases

static bool HolderBlocks(const Unit* holder, int player) {
    // True for a holder that cannot be asked to leave: another slot's unit, one that has moved or
    // acted, or one unable to move. An empty hex does not block.
    return holder && (holder->player != player || (holder->flags & (UNIT_MOVED | UNIT_ACTED)) ||
                      !(holder->flags & UNIT_MAY_MOVE) || CurrentMove(holder) == 0);
}

static bool NamesAssignedUnit(const AiObjective& o, int m, const Unit* holder) {
    return m != AI_NO_SLOT && m < o.assigned && o.units[m] && o.units[m] != holder;
}

static void FillEmptyObjective(const AiObjective& o) {
    // Picks afresh instead of using the caller's choice, since a holder that stepped aside now
    // stands elsewhere and can change who reaches the hex.
    int m = PickReachingUnit(o.units, o.prefs, o.assigned, nullptr, o.col, o.row);
    if (NamesAssignedUnit(o, m, nullptr))
        MoveUnitTo(o.units[m], o.col, o.row);
}

// The walk of the two holder phases; swap compares the newcomer with the holder.
static void ReviewHolders(int player, bool swap) {
    for (int i = 0; i < gAiObjectiveCount; i++) {
        AiObjective& o = gAiObjectives[i];
        int hs, bs, hp, bp;
        if (RateObjectiveHolders(i, &hs, &bs, &hp, &bp) && bs != AI_OBJECTIVE_UNITS) {
            Unit* holder = GroundUnitAt(o.col, o.row);
            if (HolderBlocks(holder, player))
                continue;
            bool empty = holder == nullptr;
            // Only in the first walk: a holder waiting for replacements takes them and stays,
            // instead of being exchanged.
            if (holder && !swap && holder->aiTask == AI_TASK_REPLACE && CheckReplacements(holder)) {
                TakeReplacements(holder, false);
                SpendAiBudget();
            } else if (holder && gAiActionBudget > 1) {
                // The budget must cover two actions here, one to step aside and one to move in.
                // The successor is found before the holder leaves, so the hex is not given up with
                // nobody able to reach it.
                int m = PickReachingUnit(o.units, o.prefs, o.assigned, holder, o.col, o.row);
                // The first walk accepts any reaching unit the table allows; the swap walk wants a
                // strictly better one, such as infantry (5) for a tank (2) in close terrain.
                bool better = !swap || (NamesAssignedUnit(o, m, holder) && HolderPreference(o.prefs, o.units[m]) > hp);
                // The hex is looked up again, because a successful step aside is not taken as
                // proof that it is free.
                if (NamesAssignedUnit(o, m, holder) && better && StepAside(holder))
                    empty = GroundUnitAt(o.col, o.row) == nullptr;
            }
            if (empty)
                FillEmptyObjective(o);
        }
        if (AiResultDecided())
            return;
    }
}

void ImproveObjectiveHolders(int player) { ReviewHolders(player, false); }

void SwapObjectiveHolders(int player) { ReviewHolders(player, true); }

// Clears the may-move flag of units on objectives that have not acted, so that they count as held
// in place. It runs after the strong attacks, which may still use them, and before the class
// attacks and the last moves.
void HoldObjectives(int player) {
    for (Unit& u : gUnitTable[player]) {
        if (gAiActionBudget == 0)
            return;
        if (OnMap(u) && !(u.flags & UNIT_ACTED) && IsOnObjective(&u))
            u.flags &= ~UNIT_MAY_MOVE;
    }
}

void MoveToObjectives(int player) {
    for (Unit& u : gUnitTable[player]) {
        if (gAiActionBudget == 0)
            return;
        // Covers the tasks from AI_TASK_OBJECTIVE to 3; the airfield task, 4, is left out.
        if (OnMap(u) && !(u.flags & UNIT_ACTED) && u.aiTask >= AI_TASK_OBJECTIVE && u.aiTask <= 3 &&
            !(u.col == u.aiTaskCol && u.row == u.aiTaskRow))
            MoveNearTaskHex(&u, true, false);
    }
}

void MoveRemainingUnits(int player) {
    for (Unit& u : gUnitTable[player]) {
        if (gAiActionBudget == 0 || AiResultDecided())
            return;
        // In the defensive stance a unit dug in at least as deep as the turn number stays put: on
        // turn 3 that is entrenchment 3 or more. Later turns ask for more.
        if (!OnMap(u) || (u.flags & UNIT_ACTED) || (u.entrenchment >= gTurn && gPlayerTable[player].aiStance == 0))
            continue;
        if (UnitClass(&u) == CLASS_ARTILLERY)
            MoveArtillery(&u, false);
        else if (!MoveNearTaskHex(&u, true, false))
            MoveTowardTaskHex(&u, false);
    }
}

// The turn

static void DeployArrivedUnits(int player) {
    for (Unit& u : gUnitTable[player])
        if (u.status == UNIT_OFF_MAP && u.arrivalTurn == 0)
            DeployComputerUnit(&u);
}

static void LandMountedUnits(int player) {
    for (Unit& u : gUnitTable[player])
        if (OnMap(u) && u.transportEquip && u.currentEquip == u.transportEquip && CanChangeMount(&u, 0) &&
            gHexListCount > 0)
            DisembarkUnit(&u, gHexList[0].col, gHexList[0].row, false, false);
}

// Plans, then acts. The planning calls build on each other: arrivals and landings come before the
// force count, hot spots before the wants, the task reset before any assignment, and purchases
// before FillObjectives so that new units can be used. Idle units are counted last, once the
// others have their tasks.
void PlayComputerTurn(int player) {
    gSelectedUnit = -1;
    if (!UsedSlot(player))
        return;
    HookCloseMainPanels();
    // Kept maps are stored by unit number without the player, so those of the previous player
    // occupy the same places.
    ForgetComputerMoveMaps();
    if (gAiPlanning) {
        DeployArrivedUnits(player);
        LandMountedUnits(player);
        BuildForceGrid(player);
        InitUnitTasks(player);
        BuildObjectiveList(player);
        CountObjectiveThreats(player);
        SetObjectiveWants(player);
        AssignObjectiveHolders(player);
        ComputerPurchases(player);
        FillObjectives(player);
        MarkResupplyTasks(player);
        BuildTargetList(player);
        AssignTargets(player);
        CountIdleUnits(player);
        DispatchIdleUnits(player);
    }
    // Set after planning, so the phases start with the full number whatever was spent before.
    gAiActionBudget = AI_ACTION_BUDGET;
    ImproveObjectiveHolders(player);
    void (*const phases[])(int) = {
        [](int p) { OccupyOpenObjectives(p, 3); },
        SwapObjectiveHolders,
        ComputerReplacementPhase,
        [](int p) {
            // Supply objectives, value 2, are taken before the lesser ones. Value 3 had its own
            // phase earlier.
            OccupyOpenObjectives(p, 2);
            OccupyOpenObjectives(p, 1);
        },
        ComputerSupplyPhase,
        ComputerReconPhase,
        [](int p) {
            FlyComputerAirDefenceStrikes(p);
            FlyComputerReconMissions(p);
            FlyComputerAirDefenceStrikes(p);
        },
        [](int p) {
            bool offensive = gPlayerTable[p].aiStance == AI_STANCE_OFFENSIVE;
            // One die is rolled in either case. An attacker flies on 1 or 2 of 4, half the turns;
            // any other stance on 1 of 5, a fifth of them.
            int roll = offensive ? ROLL_DICE(1, 4) : ROLL_DICE(1, 5);
            if (roll == 1 || (offensive && roll == 2))
                FlyComputerSupportStrikes(p);
        },
        ComputerStrongAttackPhase,
        HoldObjectives,
        ComputerClassAttackPhase,
        ComputerClassAttackPhase,
        [](int p) {
            FlyComputerAirDefenceStrikes(p);
            FlyComputerStrikeMissions(p);
        },
        MoveToObjectives,
        MoveRemainingUnits,
    };
    // The budget is tested before each phase and the result after it, as any phase may use up the
    // one or settle the other.
    for (auto phase : phases) {
        if (gAiActionBudget == 0)
            return;
        phase(player);
        if (AiResultDecided())
            return;
    }
}
