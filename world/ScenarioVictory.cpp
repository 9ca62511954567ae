// ScenarioVictory.cpp -- victory hexes, airfields, the victory test and the scenario start rules
#include "world/ScenarioVictory.h"
#include "platform/Diag.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstring>

// Turns the ownership of marked map hexes into the outcome of a scenario. Each side has a list of
// hexes it must take, picked by the victory and original-side bits, so the lists match the map
// only if built after SetHexSides has run. CheckVictory is the centre: a forced result comes
// first, then campaign grading or the free-play goal, and last the turn limit, and it leaves its
// verdict in gGameResult and gWinningSide. The quit and finish paths go through it too. The rest
// prepares a start: airfields, port supply and prestige.
VictoryHex gVictoryHexes[2][MAX_VICTORY_HEXES];
uint16_t gNumVictoryHexes[2];
AirfieldEntry gAirfieldList[MAX_AIRFIELDS];
int16_t gNumAirfields = 0;
uint8_t gWinningSide = 2;
uint8_t gForcedLevel = RESULT_LOST;
int32_t gPrestigePercent[4] = {100, 100, 100, 100};

// Clamped to the array bounds, since the map's own size comes with the data; a size of zero or
// less simply makes the loops run empty.
static int Width() { return gMap.width < MAP_COLUMNS ? gMap.width : MAP_COLUMNS; }
static int Height() { return gMap.height < MAP_ROWS ? gMap.height : MAP_ROWS; }

// Side of the hex's owner; 2 without an owner or when the owner's slot is not in use, so such
// hexes never write a side bit.
static int OwnerSide(const HexCell& cell) {
    int owner = int((cell.flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT);
    return owner ? GetPlayerSide(owner - 1) : 2;
}

// Anything but 1 clears the bit, so callers must weed out side 2 first or an unowned hex would be
// recorded as side 0's.
static void SetSideBit(HexCell& cell, uint32_t bit, int side) {
    if (side == 1)
        cell.flags |= bit;
    else
        cell.flags &= ~bit;
}

static int CurrentSide(const HexCell& cell) { return (cell.flags & HEX_CURRENT_SIDE) ? 1 : 0; }

static int VictorySide(const HexCell& cell) {
    if (!(cell.flags & HEX_VICTORY))
        return 2;
    // The list belongs to the side opposite the original one: a hex that started with side 1 has
    // the bit set and is for side 0 to take.
    return (cell.flags & HEX_ORIGINAL_SIDE) ? 0 : 1;
}

int GetVictoryHexSide(int col, int row) {
    const HexCell* cell = GetHexCellPtr(col, row);
    return cell ? VictorySide(*cell) : 2;
}

void BuildVictoryHexLists() {
    memset(gVictoryHexes, 0, sizeof gVictoryHexes);
    memset(gNumVictoryHexes, 0, sizeof gNumVictoryHexes);
    gGameResult = RESULT_UNDECIDED;
    gWinningSide = 2; // no side is told a result before there is one
    // One pass fills both lists: each still runs in map order, and a hex is on one list at most.
    int width = Width(), height = Height();
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            HexCell& cell = gScenarioHeader.hexes[row][col];
            int side = VictorySide(cell);
            // The side test has to come first, because side 2 would index past the two counters.
            // Once a side has 50 entries its further victory hexes are skipped and their
            // current-side bit is not refreshed.
            if (side > 1 || gNumVictoryHexes[side] >= MAX_VICTORY_HEXES)
                continue;
            gVictoryHexes[side][gNumVictoryHexes[side]++] = VictoryHex{int16_t(col), int16_t(row), 1};
            int owner = OwnerSide(cell);
            // A hex without a usable owner keeps its old bit. For one with no owner at all this
            // does no harm, as CountHeldVictoryHexes also asks for an owner.
            if (owner < 2)
                SetSideBit(cell, HEX_CURRENT_SIDE, owner);
        }
}

static bool IsOwnedAirfield(int col, int row) {
    const HexCell* cell = GetHexCellPtr(col, row);
    return cell && (cell->flags & HEX_OWNER_MASK) && GetTerrainType(col, row) == TERRAIN_AIRFIELD;
}

void BuildAirfieldList() {
    static const int DIRS[6] = {DIR_N, DIR_NE, DIR_SE, DIR_S, DIR_SW, DIR_NW};
    gNumAirfields = 0;
    int width = Width(), height = Height();
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            if (gMap.cells[row][col].terrain != TERRAIN_AIRFIELD || gNumAirfields >= MAX_AIRFIELDS)
                continue;
            // An airfield first counts as its own owner hex. If nobody owns it, the first owned
            // airfield hex next to it, tried clockwise from north, stands in; with none found the
            // entry keeps pointing at itself.
            AirfieldEntry e{int16_t(col), int16_t(row), int16_t(col), int16_t(row)};
            if (!IsOwnedAirfield(col, row))
                for (int d : DIRS) {
                    // Copied afresh for each direction, as GetAdjacentHex gets them by address and
                    // every step must start from the airfield itself.
                    int c = col, r = row;
                    if (GetAdjacentHex(d, &c, &r) && IsOwnedAirfield(c, r)) {
                        e.ownerCol = int16_t(c);
                        e.ownerRow = int16_t(r);
                        break;
                    }
                }
            gAirfieldList[gNumAirfields++] = e;
        }
}

// Only adds the bit, so a port without an owner keeps whatever supply flag it had.
void MarkPortSupplyHexes() {
    for (int row = 0; row < Height(); row++)
        for (int col = 0; col < Width(); col++) {
            HexCell* cell = GetHexCellPtr(col, row);
            if ((cell->flags & HEX_OWNER_MASK) && GetTerrainType(col, row) == TERRAIN_PORT)
                cell->flags |= HEX_SUPPLY;
        }
}

void SetHexSides() {
    for (int row = 0; row < Height(); row++)
        for (int col = 0; col < Width(); col++) {
            HexCell* cell = GetHexCellPtr(col, row);
            int side = OwnerSide(*cell);
            if (side > 1)
                continue;
            // Both bits get the same value, which makes the present owner the original one. Run
            // after captures, this would move captured victory hexes to the other side's list at
            // the next build.
            SetSideBit(*cell, HEX_ORIGINAL_SIDE, side);
            SetSideBit(*cell, HEX_CURRENT_SIDE, side);
        }
}

bool IsSupplyHexFor(int col, int row, int player, bool alsoUnits) {
    const HexCell* cell = GetHexCellPtr(col, row);
    int side = GetPlayerSide(player);
    if (!cell || side > 1)
        return false;
    // A captured supply hex does not serve its captor unless it is a port. With side 0 holding a
    // hex that was originally side 1's, the bits give 1 against 0, so only port terrain lets it
    // pass.
    if ((cell->flags & HEX_SUPPLY) && OwnerSide(*cell) == side &&
        (int((cell->flags & HEX_ORIGINAL_SIDE) ? 1 : 0) == side || GetTerrainType(col, row) == TERRAIN_PORT))
        return true;
    // The unit stands in for the hex, which then needs neither the supply flag nor an owner. Only
    // the player's own units are searched, not those of an ally.
    if (alsoUnits)
        for (const Unit& u : gUnitTable[player])
            if (u.status == UNIT_ON_MAP && u.col == col && u.row == row && u.equipment &&
                (u.equipment->equipFlags & EQUIP_CSB) && !(u.flags & UNIT_DEPLOY_MARK))
                return true;
    return false;
}

int CountHeldVictoryHexes(int side) {
    if (side < 0 || side > 1)
        return 0;
    // The other side's list holds this side's original hexes, so one of them in enemy hands
    // outweighs any number of gains and is tested before counting.
    int other = 1 - side;
    for (int i = 0; i < gNumVictoryHexes[other]; i++) {
        const HexCell* cell = GetHexCellPtr(gVictoryHexes[other][i].col, gVictoryHexes[other][i].row);
        if (cell && (cell->flags & HEX_OWNER_MASK) && CurrentSide(*cell) == other)
            return HELD_OWN_HEX_LOST;
    }
    int held = 0;
    for (int i = 0; i < gNumVictoryHexes[side]; i++) {
        const HexCell* cell = GetHexCellPtr(gVictoryHexes[side][i].col, gVictoryHexes[side][i].row);
        if (cell && (cell->flags & HEX_OWNER_MASK) && CurrentSide(*cell) == side)
            held++;
    }
    return held;
}

static bool IsHumanSlot(int p) { return IsPlayingSlot(p) && !gPlayerTable[p].computer; }

// Campaign grading for player slot 0's side.
static uint8_t CampaignResult(int side0) {
    const ScenarioHeader& h = gScenarioHeader;
    int held = CountHeldVictoryHexes(side0);
    if (held == HELD_OWN_HEX_LOST)
        return RESULT_LOST;
    // Zero here selects grading by speed once the whole list is held; any other value selects
    // grading by the number of hexes held.
    if (h.victoryHexes[0] == 0) {
        // An empty list is never "all held": such a scenario ends by the other rules only.
        if (side0 > 1 || gNumVictoryHexes[side0] == 0 || held < gNumVictoryHexes[side0])
            return RESULT_UNDECIDED;
        // The index doubles as the result code, so the codes 0 to 2 must stay in this order. With
        // limits 10, 15 and 20, taking everything on turn 12 gives 1, RESULT_VICTORY; after turn
        // 20 even a full list is graded as lost.
        for (int g = 0; g < 3; g++)
            if (gTurn <= h.victoryTurns[g])
                return uint8_t(g);
        return RESULT_LOST;
    }
    if (held >= h.victoryHexes[0])
        return RESULT_BRILLIANT;
    // The lesser grades wait until the turns have run out. With goals of 5, 3 and 2 hexes, holding
    // 4 stays undecided during play and becomes RESULT_VICTORY afterwards.
    if (gTurn <= h.totalTurns)
        return RESULT_UNDECIDED;
    if (held >= h.victoryHexes[1])
        return RESULT_VICTORY;
    if (held >= h.victoryHexes[2])
        return RESULT_MINOR;
    return RESULT_LOST;
}

// Free play: the first side that meets its goal; *side gets the side the result is told for.
static uint8_t FreePlayResult(int* resultSide) {
    // Both sides cannot win in the same test: a win needs at least one held hex of the own list,
    // and that very hex makes the other side's count HELD_OWN_HEX_LOST. The loop order therefore
    // favours nobody.
    for (int s = 0; s < 2; s++) {
        int held = CountHeldVictoryHexes(s);
        if (held == HELD_OWN_HEX_LOST)
            continue;
        // A side on offence needs its whole list, and an empty list is no win; any other side
        // needs just one hex. With 3 of 4 held, the first plays on and the second has won.
        bool wins =
            gScenarioHeader.offense[s] == 1 ? gNumVictoryHexes[s] > 0 && held >= gNumVictoryHexes[s] : held >= 1;
        if (!wins)
            continue;
        // The result is worded for a person. One on the winning side makes it a victory for that
        // side; otherwise the side of the first human slot is told it lost.
        int firstHuman = -1;
        for (int p = 0; p < MAX_PLAYERS; p++) {
            if (IsHumanSlot(p) && GetPlayerSide(p) == s) {
                *resultSide = s;
                return RESULT_VICTORY;
            }
            if (IsHumanSlot(p) && firstHuman < 0)
                firstHuman = p;
        }
        // With no person in the game at all the result is told for the side that won.
        *resultSide = firstHuman >= 0 ? GetPlayerSide(firstHuman) : s;
        return firstHuman >= 0 ? RESULT_LOST : RESULT_VICTORY;
    }
    return RESULT_UNDECIDED;
}

// Out of turns, the side told it lost is the one that did not reach its objectives: in a campaign
// player slot 0's, in free play the side on offence; with both or neither on offence, the side
// opposite slot 0.
static int TimeLimitLoser(int side0) {
    // Caught before the subtraction at the end, which would turn side 2 into -1.
    if (side0 > 1)
        return 1;
    if (gCampaignRunning)
        return side0;
    bool attacks0 = gScenarioHeader.offense[0] == 1, attacks1 = gScenarioHeader.offense[1] == 1;
    if (attacks0 != attacks1)
        return attacks0 ? 0 : 1;
    return 1 - side0;
}

uint8_t CheckVictory() {
    int side0 = GetPlayerSide(0);
    int resultSide = side0;
    uint8_t result = RESULT_UNDECIDED;
    // Values other than 0 and 1 mean nothing is forced. A forced result skips the hex tests
    // altogether.
    if (gForcedResult == 0 || gForcedResult == 1) {
        result = gForcedLevel;
        resultSide = gForcedResult;
    } else if (gCampaignRunning) {
        result = CampaignResult(side0);
    } else {
        result = FreePlayResult(&resultSide);
    }
    // The last turn is still played in full: with 20 turns the limit bites from turn 21, and only
    // if nothing else decided the game.
    if (result == RESULT_UNDECIDED && gTurn > gScenarioHeader.totalTurns) {
        result = RESULT_LOST;
        resultSide = TimeLimitLoser(side0);
    }
    // An undecided pass hands back what was stored before, so an earlier decision survives; a new
    // decision overwrites both globals together.
    if (result == RESULT_UNDECIDED)
        return gGameResult;
    gGameResult = result;
    gWinningSide = uint8_t(resultSide);
    return result;
}

// Before the turn limit this only reads the stored result, so a captured hex ends nothing until
// CheckVictory has run. Past the limit it runs that test itself and so may change the globals.
bool IsScenarioOver() {
    if (gGameResult != RESULT_UNDECIDED)
        return true;
    if (gTurn <= gScenarioHeader.totalTurns)
        return false;
    if (CheckVictory() == RESULT_UNDECIDED)
        DebugPrint("End of scenario. But CheckVictory got nothing");
    return true;
}

// The result is decided here, for a game with a screen and one without alike; the result screen
// only reads it again.
bool FinishScenario(int) {
    CheckVictory();
    HookShowScenarioResult();
    return true;
}

void EndScenarioByQuit(int slot) {
    int side = GetPlayerSide(slot);
    if (side > 1)
        return;
    // Side and level must both be set before FinishScenario, because CheckVictory reads them
    // there. The side is the remaining one: a player of side 1 leaving forces 0.
    gForcedResult = uint8_t(1 - side);
    gForcedLevel = RESULT_BRILLIANT;
    FinishScenario(0);
    // The verdict now lives in gGameResult, so the forcing can be lifted without losing it.
    gForcedResult = 255;
}

void HandOverVictoryHexes(int emptiedSide) {
    if (emptiedSide < 0 || emptiedSide > 1)
        return;
    int other = 1 - emptiedSide;
    int taker = -1;
    for (int p = 0; p < MAX_PLAYERS && taker < 0; p++)
        if (IsPlayingSlot(p) && GetPlayerSide(p) == other)
            taker = p;
    if (taker < 0)
        return;
    for (int i = 0; i < gNumVictoryHexes[other]; i++) {
        const VictoryHex& v = gVictoryHexes[other][i];
        HexCell* cell = GetHexCellPtr(v.col, v.row);
        uint32_t owner = cell ? (cell->flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT : 0;
        // Hexes nobody owns stay that way and do not count as held. Those of the taker's allies do
        // change hands, since only the taker's own are skipped.
        if (!v.inUse || !owner || owner == uint32_t(taker + 1))
            continue;
        // The owner field holds slot plus one, with 0 for no owner, so slot 2 is written as 3. The
        // side bit must follow, because the count looks at both.
        cell->flags = (cell->flags & ~HEX_OWNER_MASK) | (uint32_t(taker + 1) << HEX_OWNER_SHIFT);
        SetSideBit(*cell, HEX_CURRENT_SIDE, other);
    }
}

void ApplyStartPrestige(bool campaign) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        long prestige;
        int deduction;
        // Only a human in a campaign carries prestige over; everybody else starts from the
        // scenario's figure.
        if (!campaign || gPlayerTable[p].computer) {
            prestige = gScenarioHeader.players[p].startPrestige & 0xFFFF;
            deduction = SumUnitValues(p, 2);
        } else {
            prestige = gPrestige[p];
            // Only the unit value above the trigger amount is charged: 900 against 700 gives 200,
            // while 600 gives a negative number that is raised to 0.
            deduction = gCampaignBlock == 0 ? 0 : SumUnitValues(p, 0) - gCampaignTriggerPrestige;
            if (deduction < 0)
                deduction = 0;
        }
        // 150 percent of 400 gives 600, with fractions cut off. A negative percentage skips the
        // cap as well as the scaling.
        if (gPrestigePercent[p] >= 0) {
            prestige = prestige * gPrestigePercent[p] / 100;
            if (prestige > MAX_PRESTIGE)
                prestige = MAX_PRESTIGE;
        }
        // The scaled amount is stored first, so the deduction reaches ChangePrestige unscaled.
        gPrestige[p] = uint16_t(prestige);
        ChangePrestige(deduction, p, true);
    }
}
