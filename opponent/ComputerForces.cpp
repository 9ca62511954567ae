// ComputerForces.cpp -- the computer's purchases, deployment, airfields, dismounting, artillery and recon placement
#include "opponent/ComputerForces.h"
#include "opponent/KeptMoveMaps.h"
#include "opponent/TurnDriver.h"
#include "opponent/UnitOrders.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Mount.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Unitmove.h"
#include "world/Values.h"

//                                                     roll 1 .. 10
const uint8_t gAiBuyClasses[2][AI_BUY_ROLLS] = {
    {CLASS_ANTITANK, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_ARTILLERY, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_TANK,
     CLASS_TANK, CLASS_AIR_DEFENSE, CLASS_AIR_DEFENSE},
    {CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_ARTILLERY, CLASS_ANTITANK,
     CLASS_ANTITANK, CLASS_ARTILLERY},
};

// A pass buys at most one unit per objective, so this also caps an objective's purchases in one
// call at seven.
constexpr int AI_BUY_PASSES = 7;
constexpr int RECON_SEEN_WELL = 5; // a hot spot spotted this well needs no recon
constexpr int THREAT_REACH = 4;    // hexes beyond its fire range an enemy still threatens
// High enough that the first reachable hex with an ordinary threat sum replaces it.
constexpr uint16_t NO_THREAT_YET = 0xFFFF;

// Limited by the fixed map dimensions as well as the loaded map's size, so loops over hexes stay
// within both.
static int MapCols() { return gMap.width < MAP_COLUMNS ? gMap.width : MAP_COLUMNS; }
static int MapRows() { return gMap.height < MAP_ROWS ? gMap.height : MAP_ROWS; }
static bool UsedSlot(int p) { return p >= 0 && p < MAX_PLAYERS && gPlayerTable[p].playing == 1; }
static bool OnMap(const Unit& u) { return u.status == UNIT_ON_MAP && u.equipment; }
static bool ValidEquipment(int index) { return index >= 0 && index < MAX_EQUIP; }

// The unit standing in the layer of (col, row), nullptr none; except is left out.
static const Unit* UnitInLayer(int col, int row, bool air, const Unit* except) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p))
            continue;
        for (const Unit& u : gUnitTable[p])
            if (OnMap(u) && &u != except && u.col == col && u.row == row && (u.equipment->medium == MEDIUM_AIR) == air)
                return &u;
    }
    return nullptr;
}

// Purchases

static int16_t EquipmentScore(const EquipRecord& e, int cls, int mode) {
    // Mode 0 doubles ground defence, while mode 1 rewards a tank's movement. A tank with ground
    // defence 10, soft attack 8, hard attack 12 and move 6 scores 20 + 8 + 24 = 52 in mode 0 and
    // 10 + 8 + 24 + 12 = 54 in mode 1.
    int base = e.groundDefense * (mode == 0 ? 2 : 1);
    int extra;
    switch (cls) {
    case CLASS_INFANTRY: extra = e.closeCombat + e.hardAttack; break;
    case CLASS_TANK: extra = e.softAttack + 2 * e.hardAttack + (mode == 1 ? 2 * e.move : 0); break;
    case CLASS_RECON: extra = e.move + 8 * e.spotting; break;
    case CLASS_ANTITANK: extra = 2 * e.hardAttack; break;
    case CLASS_ARTILLERY: extra = e.hardAttack + 2 * e.range; break;
    case CLASS_AIR_DEFENSE: extra = 2 * e.range + e.airAttack; break;
    case CLASS_FIGHTER: extra = e.airAttack; break;
    case CLASS_TAC_BOMBER:
    case CLASS_HELICOPTER: extra = e.hardAttack; break;
    default: extra = e.softAttack; break;
    }
    return int16_t(base + extra);
}

// An invalid index loses to a valid one, and two invalid ones give -1. On equal scores a is kept,
// so the order of the arguments matters.
int BetterEquipment(int a, int b, int mode) {
    if (!ValidEquipment(a))
        return ValidEquipment(b) ? b : -1;
    if (!ValidEquipment(b))
        return a;
    // Both candidates are scored with the formula for a's class, which keeps the two numbers
    // comparable.
    int cls = gEquipTable[a].equipClass;
    return EquipmentScore(gEquipTable[a], cls, mode) < EquipmentScore(gEquipTable[b], cls, mode) ? b : a;
}

// The equipment could stand on the hex: its terrain is passable for it and its layer is free.
static bool CanBuyAt(const EquipRecord& e, int col, int row) {
    if (!IsHexOnMap(col, row) || GetMoveCost(GetTerrainType(col, row), e.moveMode, gGroundCondition) == COST_IMPASSABLE)
        return false;
    // A player number of MAX_PLAYERS or more marks an empty layer. The cell is only as current as
    // the last RebuildUnitGrid, which ComputerPurchases calls before buying.
    const MoveCell& cell = gMoveMap[row][col];
    return (e.medium == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer) >= MAX_PLAYERS;
}

// Tries the wanted hex, then its neighbours in the order of HEX_NEIGHBOUR_DIRS. On failure the
// outputs still hold the wanted hex, so the result must be checked.
static bool FindBuyHex(const EquipRecord& e, int col, int row, int* outCol, int* outRow) {
    *outCol = col;
    *outRow = row;
    if (CanBuyAt(e, col, row))
        return true;
    for (int d : HEX_NEIGHBOUR_DIRS) {
        // Reset for each direction, because GetAdjacentHex steps the coordinates it is given.
        int c = col, r = row;
        if (GetAdjacentHex(d, &c, &r) && CanBuyAt(e, c, r)) {
            *outCol = c;
            *outRow = r;
            return true;
        }
    }
    return false;
}

// The dearest-first list's best affordable equipment for the stance, -1 none.
static int ChooseAffordable(int prestige, int stance) {
    int choice = -1;
    for (int i = 0; i < gBuyCount; i++) {
        int eq = gBuyList[i];
        if (GetUnitPrice(eq, 1, 0) > prestige)
            continue;
        // The newer entry is passed first, so it wins a tie; in a dearest-first list that favours
        // the later entry, which costs no more.
        if (choice < 0 || BetterEquipment(eq, choice, stance) == eq)
            choice = eq;
    }
    return choice;
}

// One objective's purchase; false when it was skipped.
static bool BuyForObjective(int player, int objective, bool firstPass, int stance, int* prestigeRead) {
    AiObjective& o = gAiObjectives[objective];
    if (FindFreeUnitSlot(player) < 0)
        return false;
    int holderSlot, bestSlot, holderPref, bestPref;
    bool rated = RateObjectiveHolders(objective, &holderSlot, &bestSlot, &holderPref, &bestPref);
    // A fully assigned objective is still considered when its holders were rated and bestPref is 2
    // or lower.
    if (o.assigned >= o.wanted && !(rated && bestPref <= 2))
        return false;
    // The caller's value changes only from here on; an objective skipped above leaves it as it
    // was.
    int prestige = gPrestige[player];
    *prestigeRead = prestige;
    // If either preference is above 3, the class is rolled: with stance 1, a roll of 7 reads index
    // 6 and gives artillery. Otherwise it is infantry for close holder preferences or later
    // passes, and anti-tank on the first pass.
    int cls;
    if (holderPref > 3 || bestPref > 3)
        cls = gAiBuyClasses[stance][ROLL_DICE(1, AI_BUY_ROLLS) - 1];
    else
        cls = (o.prefs == gAiCloseHolderPrefs || !firstPass) ? CLASS_INFANTRY : CLASS_ANTITANK;
    const PlayerSetup& setup = gScenarioHeader.players[player];
    // ChooseAffordable reads gBuyList and gBuyCount, so the list must be made for this class right
    // before it.
    ListNationEquipment(cls, setup.nations[0], gScenarioHeader.year, gScenarioHeader.month, true);
    int eq = ChooseAffordable(prestige, stance);
    if (eq < 0)
        return false;
    int col, row;
    if (!FindBuyHex(gEquipTable[eq], o.col, o.row, &col, &row))
        return false;
    // PURCHASE carries no auxiliary mark: in a network game the others buy a core unit, so this machine does too.
    BuyUnitRecord record{uint16_t(eq), 0, 0, uint16_t(player), uint8_t(gMultiPlayerActive ? 0 : 1), 0, 0};
    // The result is an index into this player's row of the unit table, negative when nothing was
    // bought.
    int index = BuyUnit(record);
    if (index < 0)
        return false;
    Unit* unit = &gUnitTable[player][index];
    // The others ready it as PLACE_UNIT says; in a network game this machine does the same.
    if (gMultiPlayerActive && CanPlaceUnit(col, row, unit))
        ReadyForPlacement(unit);
    // Refused, the unit waits off the map and deploys at the start of a later turn.
    if (!PlaceUnit(col, row, unit, false, true, true))
        return false;
    // The task hex is where the unit was placed, which may be a neighbour of the objective.
    unit->aiTask = AI_TASK_OBJECTIVE;
    unit->aiTaskCol = int16_t(col);
    unit->aiTaskRow = int16_t(row);
    unit->nation = setup.nations[0];
    // The bound protects the units array. The count raised here is what the next pass compares
    // with the number wanted.
    if (o.assigned < AI_OBJECTIVE_UNITS)
        o.units[o.assigned++] = unit;
    return true;
}

void ComputerPurchases(int player) {
    if (!UsedSlot(player) || gPrestige[player] == 0)
        return;
    int stance = gPlayerTable[player].aiStance == AI_STANCE_OFFENSIVE ? 1 : 0;
    // CanBuyAt judges free layers by the grid, which must therefore match the unit tables before
    // the first purchase.
    RebuildUnitGrid();
    // Holds the prestige read before the latest attempt, not what is left after it. If a purchase
    // uses up the last prestige, another objective has to read zero before the passes end.
    int prestigeRead = gPrestige[player];
    for (int pass = 0; pass < AI_BUY_PASSES && prestigeRead != 0; pass++)
        for (int i = 0; i < gAiObjectiveCount; i++)
            if (gAiObjectives[i].supplySource)
                BuyForObjective(player, i, pass == 0, stance, &prestigeRead);
}

// Deployment and airfields

bool DeployComputerUnit(Unit* unit) {
    if (!unit || unit->status != UNIT_OFF_MAP || !unit->equipment)
        return false;
    RebuildUnitGrid();
    // Goes down each column from the left and tries the first legal hex only; a failed placement
    // there is returned without trying another.
    for (int c = 0; c < MapCols(); c++)
        for (int r = 0; r < MapRows(); r++)
            if (CanPlaceUnit(c, r, unit)) {
                if (gMultiPlayerActive)
                    ReadyForPlacement(unit);
                return PlaceUnit(c, r, unit, false, true, true);
            }
    return false;
}

// Chooses among airfields owned by the unit's player and writes the choice to the task hex; aiTask
// is left to the caller. When none is owned, the task hex stays unchanged.
bool FindAirfieldTarget(Unit* unit, bool wantsCargo) {
    if (!unit)
        return false;
    int best = -1, bestRank = -1, bestDistance = 0;
    for (int i = 0; i < gNumAirfields && i < MAX_AIRFIELDS; i++) {
        const AirfieldEntry& a = gAirfieldList[i];
        // The flag bits hold the owner's slot plus one, so slot 0 is stored as 1 and a field of 0
        // matches no player.
        uint32_t owner = (GetHexCell(a.ownerCol, a.ownerRow).flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT;
        if (owner != uint32_t(unit->player) + 1)
            continue;
        // The unit itself does not make its own airfield taken.
        int rank = 2;
        if (UnitInLayer(a.col, a.row, true, unit))
            rank = 0;
        else if (wantsCargo && !UnitInLayer(a.col, a.row, false, unit))
            rank = 1;
        int distance = HexDistance(unit->col, unit->row, a.col, a.row);
        // Rank outweighs distance. With cargo wanted, a free airfield 12 hexes away with a unit on
        // the ground (rank 2) beats an empty one 3 hexes away (rank 1). One whose air layer is
        // taken (rank 0) is still chosen if nothing better exists.
        if (rank > bestRank || (rank == bestRank && distance < bestDistance)) {
            best = i;
            bestRank = rank;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return false;
    unit->aiTaskCol = gAirfieldList[best].col;
    unit->aiTaskRow = gAirfieldList[best].row;
    return true;
}

// Applies to air transports without a task whose base equipment is not of the airborne transport
// type.
bool SendAirtransToAirfield(Unit* unit) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!base || unit->aiTask != AI_TASK_NONE || UnitClass(unit) != CLASS_AIRTRANS ||
        base->transportType == TRANSPORT_AIRBORNE)
        return false;
    if (!FindAirfieldTarget(unit, true))
        return false;
    // Set only once a target hex has been written, so the task does not point at an old hex.
    unit->aiTask = AI_TASK_TARGET;
    return true;
}

bool DismountForCombat(Unit* unit, int slot, bool send) {
    // Already on the mount asked for: changing to it again would refill the movement points.
    if (!unit || (unit->transportEquip && unit->currentEquip == unit->transportEquip) ||
        unit->currentEquip == (slot ? unit->transportEquip : unit->baseEquip))
        return false;
    return CanChangeMount(unit, slot) && ChangeMount(unit, slot, send);
}

// Threats and ranges

bool EnemyInRange(const Unit* unit, int col, int row, int range) {
    if (!unit || !unit->equipment)
        return false;
    int cls = UnitClass(unit);
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p) || p == unit->player)
            continue;
        for (const Unit& e : gUnitTable[p]) {
            // Under fog of war, an enemy not spotted at least as present is ignored, so the answer
            // rests on what has been spotted.
            if (!OnMap(e) || (gFogOfWar && SpottedLevel(&e) < SPOT_PRESENT))
                continue;
            bool flies = e.equipment->medium == MEDIUM_AIR;
            if (cls == CLASS_ARTILLERY && flies)
                continue;
            // Air defence counts only flying enemies, and leaves out helicopters when its own
            // equipment has EQUIP_DEF_HELI. ThreatToUnitAt likewise gives no points to an attacker
            // flagged against the target's type.
            if (cls == CLASS_AIR_DEFENSE && (!flies || (e.equipment->equipClass == CLASS_HELICOPTER &&
                                                        (unit->equipment->equipFlags & EQUIP_DEF_HELI))))
                continue;
            if (ApproxHexDistance(e.col, e.row, col, row) <= range)
                return true;
        }
    }
    return false;
}

// Looks at the same player's units only, leaving out helicopters and the unit itself, which would
// otherwise satisfy the test at its own hex.
bool FriendInRange(const Unit* unit, int col, int row, int range) {
    if (!unit || unit->player >= MAX_PLAYERS)
        return false;
    for (const Unit& f : gUnitTable[unit->player])
        if (OnMap(f) && &f != unit && f.equipment->equipClass != CLASS_HELICOPTER &&
            ApproxHexDistance(f.col, f.row, col, row) <= range)
            return true;
    return false;
}

// Strict like ArtilleryReaches in the air missions: a fire range of 4 covers distances up to 3.
bool OwnAirDefenseCovers(int col, int row, int player) {
    if (player < 0 || player >= MAX_PLAYERS)
        return false;
    for (const Unit& u : gUnitTable[player])
        if (OnMap(u) && u.equipment->equipClass == CLASS_AIR_DEFENSE &&
            ApproxHexDistance(u.col, u.row, col, row) < GetFireRange(&u))
            return true;
    return false;
}

static int AttackAgainst(const EquipRecord& e, int targetType) {
    switch (targetType) {
    case TARGET_SOFT: return e.softAttack;
    case TARGET_HARD: return e.hardAttack;
    case TARGET_AIR: return e.airAttack;
    default: return e.heliAttack;
    }
}

// Must sort target types as AttackAgainst does, because ThreatToUnitAt combines the attack value
// of one with the flag of the other.
static uint32_t DefenceFlagOf(int targetType) {
    switch (targetType) {
    case TARGET_SOFT: return EQUIP_DEF_SOFT;
    case TARGET_HARD: return EQUIP_DEF_HARD;
    case TARGET_AIR: return EQUIP_DEF_AIR;
    default: return EQUIP_DEF_HELI;
    }
}

// Adds up points for the enemies that could trouble the unit if it stood on the hex; the unit is
// not moved. Spotting is not consulted, unlike in EnemyInRange.
uint16_t ThreatToUnitAt(const Unit* unit, int col, int row, bool skipArtillery) {
    if (!unit || !unit->equipment)
        return 0;
    const EquipRecord& own = *unit->equipment;
    int tt = own.targetType;
    bool ground = tt == TARGET_SOFT || tt == TARGET_HARD;
    bool close = IsCloseTerrain(GetTerrainType(col, row));
    uint16_t sum = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!UsedSlot(p) || p == unit->player)
            continue;
        for (const Unit& e : gUnitTable[p]) {
            if (!OnMap(e))
                continue;
            const EquipRecord& eq = *e.equipment;
            bool artillery = eq.equipClass == CLASS_ARTILLERY, heli = eq.equipClass == CLASS_HELICOPTER;
            if ((skipArtillery && artillery) || AttackAgainst(eq, tt) == 0)
                continue;
            int range = GetFireRange(&e);
            int distance = ApproxHexDistance(e.col, e.row, col, row);
            // Enemies up to four hexes beyond their fire range still count, at half points further
            // down.
            if (distance > range + THREAT_REACH)
                continue;
            // Helicopters keep away from ground units under their own air defence.
            if (heli && tt != TARGET_HELI && OwnAirDefenseCovers(col, row, unit->player))
                continue;
            int a = AttackAgainst(eq, tt), d;
            // The attacker's class decides which defence answers: indirect defence against
            // artillery, air defence against helicopters, otherwise ground defence. Against ground
            // units in close terrain, both sides use close combat instead, and terrain cover is
            // added to the defence.
            if (artillery) {
                d = ground ? own.indirectDefense : AI_THREAT_IMMUNE;
            } else if (heli) {
                d = own.airDefense;
            } else if (ground) {
                if (close)
                    a = eq.closeCombat;
                d = (close ? own.closeCombat : own.groundDefense) + TerrainCoverValue(col, row);
            } else {
                d = own.groundDefense;
            }
            if (d >= a + 4)
                continue;
            // With attack 10, a defence of 14 or more has already been skipped, 10 to 13 gives 2
            // points, 6 to 9 gives 4, and 5 or less gives 6. Beyond fire range these become 1, 2
            // and 3.
            int points = d >= a ? 2 : a - d <= 4 ? 4 : 6;
            if (distance > range)
                points /= 2;
            if (!(eq.equipFlags & DefenceFlagOf(tt)))
                sum = uint16_t(sum + points);
        }
    }
    return sum;
}

// Artillery, air defence and recon placement

bool MoveArtillery(Unit* unit, bool afterAttack) {
    // Refuses a unit that has acted or may not move, so callers can try it after other orders
    // without checking first.
    if (!unit || !OnMap(*unit) || !(unit->flags & UNIT_MAY_MOVE) || (unit->flags & UNIT_ACTED))
        return false;
    int cls = UnitClass(unit);
    // Recon units also come through here. They have no tiers, so threat and cover alone decide
    // their hex.
    bool tiered = cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE;
    int range = tiered ? GetFireRange(unit) : 1;
    // Must run before the scan, which reads the reachable hexes from the maps filled here; 255
    // marks a hex the unit cannot reach.
    AiFillMoveMaps(unit, 255, 255);
    int tier = 0, bestCol = -1, bestRow = -1, bestCover = -1;
    uint16_t bestThreat = NO_THREAT_YET;
    for (int c = 0; c < MapCols(); c++)
        for (int r = 0; r < MapRows(); r++) {
            // After an attack the unit's own hex is left out, so staying put is no candidate;
            // otherwise it competes like any other hex.
            if (GetMoveMapMP(c, r) == 255 || (afterAttack && c == unit->col && r == unit->row))
                continue;
            int t = 1;
            // Tier 3 has an enemy within fire range, tier 2 a friend, and tier 1 neither.
            if (tiered)
                t = EnemyInRange(unit, c, r, range) ? 3 : FriendInRange(unit, c, r, range) ? 2 : 1;
            if (t < tier)
                continue;
            // A higher tier discards the best hex so far, however little threatened it was; threat
            // and cover are compared only within one tier.
            if (t > tier) {
                tier = t;
                bestCol = -1;
                bestThreat = NO_THREAT_YET;
                bestCover = -1;
            }
            uint16_t threat = ThreatToUnitAt(unit, c, r, false);
            int cover = TerrainCoverValue(c, r);
            // Threat lower by more than 2 wins outright; a smaller gain must not cost cover.
            // Against a best of threat 10 and cover 2, a hex with threat 7 wins at any cover,
            // threat 8 needs cover 2 or more, and threat 10 needs cover 3. Full ties keep the
            // earlier hex.
            if (threat + 2 < bestThreat ||
                (threat <= bestThreat && (cover > bestCover || (cover == bestCover && threat < bestThreat)))) {
                bestCol = c;
                bestRow = r;
                bestThreat = threat;
                bestCover = cover;
            }
        }
    return bestCol >= 0 && MoveUnitTo(unit, bestCol, bestRow);
}

// Sends unmoved recon units toward enemy hot spots that their side does not yet see well.
void ComputerReconPhase(int player) {
    if (!UsedSlot(player) || gAiEnemyHotSpotCount == 0)
        return;
    int side = gPlayerTable[player].side ? 1 : 0;
    for (Unit& u : gUnitTable[player]) {
        // Checked again for each unit, so the phase ends as soon as the action budget is used up.
        if (gAiActionBudget == 0)
            return;
        if (!OnMap(u) || (u.flags & (UNIT_MOVED | UNIT_ACTED)) || UnitClass(&u) != CLASS_RECON)
            continue;
        for (int h = 0; h < gAiEnemyHotSpotCount && h < AI_HOT_SPOTS; h++) {
            const AiHotSpot& spot = gAiEnemyHotSpots[h];
            // Distance must be below the movement points: with 6 points left, a spot 5 hexes away
            // qualifies and one 6 away does not.
            if (GetSpotCell(spot.col, spot.row)->spot[side] >= RECON_SEEN_WELL ||
                HexDistance(u.col, u.row, spot.col, spot.row) >= u.movePoints)
                continue;
            // The move routines below are given no coordinates, so the task hex must be set first.
            u.aiTaskCol = spot.col;
            u.aiTaskRow = spot.row;
            if (!MoveNearTaskHex(&u, true, true))
                MoveTowardTaskHex(&u, true);
            // Any movement still allowed goes into a less threatened or better covered hex; the
            // current hex is a candidate too.
            MoveArtillery(&u, false);
            // A unit takes the first suitable spot in list order, not the nearest, even if neither
            // move succeeded.
            break;
        }
        // The moves above may have settled the game, in which case the remaining units stay where
        // they are.
        if (AiResultDecided())
            return;
    }
}
