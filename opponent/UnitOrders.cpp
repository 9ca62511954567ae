// UnitOrders.cpp -- the computer's unit orders: safe hexes, steps toward a task, attacks rated by preview, phases
#include "opponent/UnitOrders.h"
#include "opponent/KeptMoveMaps.h"
#include "opponent/ComputerForces.h"
#include "opponent/TurnDriver.h"
#include "platform/Diag.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/EndAction.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstring>
#include <initializer_list>

// The row is the defender grade and the column the mode; the entry is the lowest attacker grade
// GradeAttack accepts. Low defender grades mean heavy damage to the target, so the first rows ask
// for little. In row 4 the third mode accepts an attacker grade of 2, while the last one wants 7.
const uint8_t gAiOddsTable[AI_GRADES][AI_MODES] = {
    {2, 2, 2, 2, 2}, {4, 4, 2, 4, 4}, {5, 4, 4, 5, 4}, {5, 4, 4, 5, 4},
    {6, 6, 2, 4, 7}, {5, 6, 4, 5, 7}, {7, 7, 4, 5, 7}, {7, 7, 5, 5, 7},
};

// Indexed by the unit's current class, this gives the occupant layer in which FindTargetHere looks
// for targets. AI_LAYER_NONE ends the search at once, so such a class finds no target of its own.
const uint8_t gAiLayerByClass[CLASS_COUNT] = {
    AI_LAYER_NONE,   AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND,
    AI_LAYER_GROUND, AI_LAYER_NONE,   AI_LAYER_GROUND, AI_LAYER_AIR,    AI_LAYER_AIR,    AI_LAYER_GROUND,
    AI_LAYER_GROUND, AI_LAYER_NONE,   AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND,
    AI_LAYER_NONE,   AI_LAYER_GROUND, AI_LAYER_GROUND, AI_LAYER_GROUND,
};

// The pass of ComputerClassAttackPhase in which a base class gets its turn; lower passes run
// through the whole unit table before higher ones start. In the class order used here, the entry 0
// goes first and the entries 4 last.
const uint8_t gAiClassPasses[CLASS_COUNT] = {
    AI_PASS_NEVER, 4, 3, 4, 3, 4, 2, AI_PASS_NEVER, 1, 0, 1, 2, 2, AI_PASS_NEVER, 3, 3, 2, AI_PASS_NEVER,
    AI_PASS_NEVER, 2, 2, 2,
};

// Units on the map by hex and layer, rebuilt from the unit table before a scan. Only the cells
// filled by the last rebuild are cleared: the scans run hundreds of times a turn.
static Unit* sOccupant[2][MAP_ROWS][MAP_COLUMNS];
// One entry per unit slot is enough, because a rebuild writes at most one cell for each unit. A
// cell listed twice, from two units on one hex and layer, is merely cleared twice.
static Unit** sFilledCells[MAX_PLAYERS * UNITS_PER_PLAYER];
static int sFilledCount = 0;
static bool sKeepOccupants; // MoveToAttack: the unit stands elsewhere for a moment

// Must run after units have moved or died and before OccupantAt is trusted. The table holds raw
// unit pointers and is not updated by moves itself.
static void RefreshOccupants() {
    if (sKeepOccupants)
        return;
    for (int i = 0; i < sFilledCount; i++)
        *sFilledCells[i] = nullptr;
    sFilledCount = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!gPlayerTable[p].playing)
            continue;
        // The bounds test protects the array index below, since the cell is addressed straight
        // from the unit's own column and row.
        for (Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.equipment && u.col >= 0 && u.col < MAP_COLUMNS && u.row >= 0 &&
                u.row < MAP_ROWS) {
                // Aircraft go to layer 1 and everything else to layer 0, so a plane and a ground
                // unit can share a hex. If two units share both hex and layer, the later one in
                // the unit table replaces the earlier.
                Unit*& cell = sOccupant[u.equipment->medium == MEDIUM_AIR ? 1 : 0][u.row][u.col];
                cell = &u;
                sFilledCells[sFilledCount++] = &cell;
            }
    }
}

// Coordinates or layers outside the table give null instead of a bad read, so AI_LAYER_NONE or a
// hex off the map needs no test by the caller.
static Unit* OccupantAt(int col, int row, int layer) {
    if (col < 0 || col >= MAP_COLUMNS || row < 0 || row >= MAP_ROWS || layer < 0 || layer > 1)
        return nullptr;
    return sOccupant[layer][row][col];
}

static bool RidesTransport(const Unit* u) { return u->transportEquip && u->currentEquip == u->transportEquip; }

// Without fog of war every unit counts as shown; with it the spotting level must reach
// SPOT_PRESENT.
static bool IsShownTo(const Unit* u) { return !gFogOfWar || SpottedLevel(u) >= SPOT_PRESENT; }

// Box of radius r around (col, row), kept off the outer ring of the map.
struct Box {
    int c0, c1, r0, r1;
};

// The bounds are inclusive and the two radii may differ. Column 0 with radius 2 gives columns 1 to
// 2, so a centre on the outer ring is not in its own box. With radius 0 there the first column
// passes the last, and the callers' loops simply do not run.
static Box BoxAround(int col, int row, int rc, int rr) {
    Box b{col - rc, col + rc, row - rr, row + rr};
    if (b.c0 < 1)
        b.c0 = 1;
    if (b.r0 < 1)
        b.r0 = 1;
    if (b.c1 > gMap.width - 2)
        b.c1 = gMap.width - 2;
    if (b.r1 > gMap.height - 2)
        b.r1 = gMap.height - 2;
    return b;
}

// The checks of a person's move click: the current player's unit on the map, and the hex on a
// fresh move map.
bool ComputerMoveUnit(Unit* unit, int col, int row) {
    // Already standing on the hex is success and costs nothing: no move map is filled and no move
    // is counted.
    if (!unit)
        return false;
    if (unit->col == col && unit->row == row)
        return true;
    // The map is filled afresh because GetMoveMapMP below reads the shared move map, which may
    // still belong to another unit. There 255 means the hex cannot be reached.
    AiFillMoveMaps(unit, 255, 255);
    if (unit->player != gCurrentPlayer || unit->status != UNIT_ON_MAP || !IsHexOnMap(col, row) ||
        GetMoveMapMP(col, row) == 255) {
        gAiCounters.refusedActions++;
        DebugPrint("computer move refused: unit %d,%d to %d,%d\n", unit->player, unit->unitIx, col, row);
        return false;
    }
    // Counted before the move runs, so the counter also rises when the move then reports failure.
    // TakeOpenHex compares it to learn whether units may have shifted.
    gAiCounters.moves++;
    return HookMoveUnitComplete(unit, col, row, true, false);
}

// The checks of a person's attack click: the current player's unit, a target the side can see,
// CanFire at the distance; then the attack and the follow-up of every action.
bool ComputerAttack(Unit* attacker, Unit* defender) {
    // Returns true only when the attack was carried out. A failed check counts as a refused
    // action, while an attack that PerformAttack itself turns down returns false without being
    // counted.
    if (!attacker || !defender)
        return false;
    int range = HexDistance(attacker->col, attacker->row, defender->col, defender->row);
    if (attacker->player != gCurrentPlayer || attacker->status != UNIT_ON_MAP || defender->status != UNIT_ON_MAP ||
        defender->side == attacker->side || !IsShownTo(defender) ||
        !CanFire(attacker, defender, range, true, false, false)) {
        gAiCounters.refusedActions++;
        DebugPrint("computer attack refused: unit %d,%d on %d,%d\n", attacker->player, attacker->unitIx,
                   defender->player, defender->unitIx);
        return false;
    }
    gSelectedUnit = attacker->unitIx;
    if (!PerformAttack(attacker, defender, range, {.showMessages = true, .recordDice = true}))
        return false;
    // Raised only after a performed attack, which lets FireThenMove tell whether its opening shot
    // happened by comparing the value before and after.
    gAiCounters.attacks++;
    EndUnitAction(attacker, false, false);
    return true;
}

int TerrainCoverValue(int col, int row) {
    switch (GetTerrainType(col, row)) {
    case TERRAIN_CITY: return 3;
    case TERRAIN_FOREST: return 2;
    case TERRAIN_JUNGLE: return 2;
    case TERRAIN_HILL: return 1;
    case TERRAIN_MOUNTAIN: return 2;
    case TERRAIN_FORTIFICATION: return 4;
    case TERRAIN_PORT: return 1;
    case TERRAIN_ROUGH: return 2;
    default: return 0;
    }
}

// Cover weighted by who uses it. Where IsCloseTerrain holds, infantry doubles the value and the
// classes of the default branch halve it, rounding down: a cover of 3 becomes 6 or 1. The gun
// classes and helicopters take the plain value everywhere.
int AdjustedCover(const Unit* unit, int col, int row) {
    int cover = TerrainCoverValue(col, row);
    bool close = IsCloseTerrain(GetTerrainType(col, row));
    switch (UnitClass(unit)) {
    case CLASS_INFANTRY: return close ? 2 * cover : cover;
    case CLASS_ARTILLERY:
    case CLASS_AIR_DEFENSE:
    case CLASS_HELICOPTER: return cover;
    default: return close ? cover / 2 : cover;
    }
}

// Only enemies spotted better than SPOT_SENSED count, so the computer does not react to units it
// has barely noticed. Without wide there is no distance test here: the caller's box is the limit.
// With wide the enemy's spotting range must reach the hex.
bool EnemyThreatensHex(const Unit* enemy, int col, int row, int side, bool wide) {
    if (!enemy || enemy->status != UNIT_ON_MAP || enemy->side == side || SpottedLevel(enemy) <= SPOT_SENSED)
        return false;
    if (!wide)
        return true;
    return GetSpottingRange(enemy, false) >= ApproxHexDistance(enemy->col, enemy->row, col, row);
}

// Reads the occupant table as it stands, so the caller must have refreshed it; FindSafeHex does
// that once for its whole scan. The box of 2 or 6 hexes limits the search, so an enemy farther
// away is ignored even if its spotting range would reach.
static bool HexThreatenedNow(int col, int row, int side, bool wide) {
    int r = wide ? 6 : 2;
    Box b = BoxAround(col, row, r, r);
    for (int c = b.c0; c <= b.c1; c++)
        for (int w = b.r0; w <= b.r1; w++)
            if (EnemyThreatensHex(OccupantAt(c, w, 0), col, row, side, wide) ||
                EnemyThreatensHex(OccupantAt(c, w, 1), col, row, side, wide))
                return true;
    return false;
}

bool IsHexThreatened(int col, int row, int side, bool wide) {
    RefreshOccupants();
    return HexThreatenedNow(col, row, side, wide);
}

// On failure the column is -1 and the row is left unset, so the caller must look at the result
// before using either.
bool FindSafeHex(Unit* unit, int* col, int* row, bool wide) {
    *col = -1;
    if (!unit || unit->status != UNIT_ON_MAP)
        return false;
    AiFillMoveMaps(unit, 255, 255);
    RefreshOccupants();
    Box b = BoxAround(unit->col, unit->row, unit->movePoints, unit->movePoints);
    // The first fitting hex is taken, so the direction of the scan decides which one it is. The
    // roll picks one of four scans, from the low or the high corner, by columns or by rows, so
    // that units do not all drift the same way.
    int order = ROLL_DICE(1, 4);
    int nc = b.c1 - b.c0 + 1, nr = b.r1 - b.r0 + 1;
    // One counter walks the whole box. With 3 columns and 5 rows, i = 7 in order 1 is the second
    // column (7 / 5 = 1) and the third row (7 % 5 = 2).
    for (int i = 0; i < nc * nr; i++) {
        int c, r;
        switch (order) {
        case 1:
            c = b.c0 + i / nr;
            r = b.r0 + i % nr;
            break;
        case 2:
            r = b.r0 + i / nc;
            c = b.c0 + i % nc;
            break;
        case 3:
            c = b.c1 - i / nr;
            r = b.r1 - i % nr;
            break;
        default:
            r = b.r1 - i / nc;
            c = b.c1 - i % nc;
            break;
        }
        if (GetMoveMapMP(c, r) != 255 && !HexThreatenedNow(c, r, unit->side, wide)) {
            *col = c;
            *row = r;
            return true;
        }
    }
    return false;
}

bool IsOnObjective(const Unit* unit) {
    return unit && unit->aiTask >= AI_TASK_OBJECTIVE && unit->aiTask <= 3 && unit->col == unit->aiTaskCol &&
           unit->row == unit->aiTaskRow;
}

// Fire first: true when the unit is gone afterwards, which ends the order with success.
static bool FireFirst(Unit* unit) {
    // The last round of ammunition is kept: with 1 left the unit does not fire first. The budget
    // step is spent even when no target is found.
    if (unit->ammo > 1 && !(unit->flags & UNIT_FIRED)) {
        AttackFromPlace(unit);
        SpendAiBudget();
        return unit->status != UNIT_ON_MAP;
    }
    return false;
}

// The move of an order: success when already there.
static bool MoveOrder(Unit* unit, int col, int row) {
    if (unit->col == col && unit->row == row)
        return true;
    if (!ComputerMoveUnit(unit, col, row))
        return false;
    // A unit marked as having fired moves without a further budget step, so an order that opened
    // with a shot is not charged twice.
    if (!(unit->flags & UNIT_FIRED))
        SpendAiBudget();
    return true;
}

// True means the order is finished, which includes the unit being lost in its own attack. Callers
// must check the status again before using the unit.
bool FireThenMove(Unit* unit, int col, int row) {
    uint32_t attacks = gAiCounters.attacks;
    if (FireFirst(unit))
        return true;
    // The attack may have changed what the unit can reach (a retreat, an enemy now seen): the
    // hex chosen before it is looked at again, and one out of reach ends the order as a
    // refused move does.
    if (gAiCounters.attacks != attacks && !(unit->col == col && unit->row == row)) {
        AiFillMoveMaps(unit, 255, 255);
        if (GetMoveMapMP(col, row) == 255)
            return false;
    }
    return MoveOrder(unit, col, row);
}

// One unit of the box around an open hex: an eligible one that reaches it moves there. True
// when it stands on the hex afterwards.
static bool TakeOpenHex(Unit* u, int player, int value, int col, int row) {
    if (!u || u->player != player || u->status != UNIT_ON_MAP || RidesTransport(u) ||
        (u->flags & (UNIT_MOVED | UNIT_ACTED)))
        return false;
    // A unit holding an objective worth more than this one stays there; one on an objective of
    // equal or lower value may be drawn away.
    if (IsOnObjective(u) && GetObjectiveValue(u->aiTaskCol, u->aiTaskRow, player, true) > value)
        return false;
    int cls = GetUnitBaseClass(u);
    if (cls < CLASS_INFANTRY || cls > CLASS_ANTITANK)
        return false;
    // Done before the reach tests, because the distance shortcut below applies only to a unit on
    // its base equipment, and the move map should show what it can reach dismounted.
    DismountForCombat(u, 0, true);
    // Every step costs a point or more (a first step may take them all), so a hex farther than the
    // unit's points is out of reach: no map is needed, where filling one would leave the unit as it is.
    if (u->currentEquip == u->baseEquip && HexDistance(u->col, u->row, col, row) > GetUnmovedMP(u))
        return false;
    AiFillMoveMaps(u, 255, 255);
    if (GetMoveMapMP(col, row) == 255)
        return false;
    // The caller goes on scanning the same occupant table, so it is rebuilt as soon as a move was
    // started, even if the unit did not arrive on the wanted hex.
    uint32_t movesBefore = gAiCounters.moves;
    MoveUnitTo(u, col, row);
    if (gAiCounters.moves != movesBefore)
        RefreshOccupants();
    return u->status == UNIT_ON_MAP && u->col == col && u->row == row;
}

// Handles a single objective value per call, so the caller sets the priority by the order of its
// calls. For each matching hex without a ground unit it tries the units within 5 columns and rows
// until one stands there.
void OccupyOpenObjectives(int player, int value) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    RefreshOccupants();
    // The map size is capped by the table size, since the occupant table has fixed dimensions.
    int width = gMap.width < MAP_COLUMNS ? gMap.width : MAP_COLUMNS;
    int height = gMap.height < MAP_ROWS ? gMap.height : MAP_ROWS;
    for (int col = 0; col < width && gAiActionBudget > 0; col++) {
        for (int row = 0; row < height && gAiActionBudget > 0; row++) {
            if (OccupantAt(col, row, 0) || GetObjectiveValue(col, row, player, false) != value)
                continue;
            Box b = BoxAround(col, row, 5, 5);
            bool taken = false;
            for (int c = b.c0; c <= b.c1 && !taken && gAiActionBudget > 0; c++)
                for (int r = b.r0; r <= b.r1 && !taken && gAiActionBudget > 0; r++) {
                    taken = TakeOpenHex(OccupantAt(c, r, 0), player, value, col, row);
                    if (AiResultDecided())
                        return;
                }
        }
    }
}

// The walk of the replacement and supply phases.
static void ResupplyPhase(int player, bool (*check)(const Unit*), void (*take)(Unit*, bool), uint8_t task) {
    // Units that pass the check take their replacements or supplies where they stand. Ground units
    // that fail it step aside only if this phase is their task and they are not on an own
    // objective of value 3. Aircraft try to get near their task hex, then toward it.
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    for (int i = 0; i < UNITS_PER_PLAYER && gAiActionBudget > 0; i++) {
        Unit* u = &gUnitTable[player][i];
        if (u->status == UNIT_ON_MAP && !(u->flags & UNIT_ACTED)) {
            int cls = UnitClass(u);
            if (check(u)) {
                take(u, false);
                SpendAiBudget();
            } else if (!IsAircraftClass(cls)) {
                if (u->aiTask == task && GetObjectiveValue(u->col, u->row, player, true) != 3)
                    StepAside(u);
            } else if (!MoveNearTaskHex(u, false, false)) {
                // MoveTowardTaskHex rejects tasks above AI_TASK_TARGET, so an aircraft with a
                // replacement or supply task gets only the attempt above.
                MoveTowardTaskHex(u, false);
            }
        }
        // Tested after every slot, since a step aside or an aircraft's move can include an attack
        // that decides the game.
        if (AiResultDecided())
            return;
    }
}

void ComputerReplacementPhase(int player) {
    ResupplyPhase(player, CheckReplacements, TakeReplacements, AI_TASK_REPLACE);
}

// A supply order, as the unit panel gives it: the others supply the unit too.
static void OrderSupply(Unit* unit, bool) {
    // The unnamed parameter is there only so that the function fits the take pointer of
    // ResupplyPhase, which passes false.
    SupplyUnit(unit, false);
    HookSendSupply(unit->player, unit->unitIx);
}

void ComputerSupplyPhase(int player) { ResupplyPhase(player, CheckSupply, OrderSupply, AI_TASK_RESUPPLY); }

// True only when an attack was really made. A unit riding its transport may find a target but does
// not fire, as nothing here dismounts it.
bool AttackFromPlace(Unit* unit) {
    int ag, dg;
    Unit* target = FindAttackTarget(unit, false, AI_MODE_FROM_PLACE, &ag, &dg);
    if (target && unit->currentEquip == unit->baseEquip)
        return ComputerAttack(unit, target);
    return false;
}

// After an attack the unit gets out of the way: artillery to its best hex, a weak unit on
// toward its task, others to a safe hex.
static void AfterAttack(Unit* unit) {
    // The attacker may have been lost in the attack, and none of the moves below applies to a unit
    // that is off the map.
    if (unit->status != UNIT_ON_MAP)
        return;
    int cls = UnitClass(unit);
    if (cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE)
        MoveArtillery(unit, true);
    else if (GetReplacementLimit(unit) < 4)
        MoveTowardTaskHex(unit, false);
    else
        StepAside(unit);
}

// The attack of a phase with its target; false when the unit could not attack.
static void AttackAndFollow(Unit* unit, Unit* target) {
    // The target was found before this call, so the unit gets off its transport first and then
    // fights with its own equipment. The budget step is spent even if the attack is refused, which
    // keeps the phases finite.
    DismountForCombat(unit, 0, true);
    ComputerAttack(unit, target);
    SpendAiBudget();
    AfterAttack(unit);
}

static void MoveThenAttack(Unit* unit, int mode) {
    Unit* target = MoveToAttack(unit, mode);
    // The move can change everything, so status and fired mark are read again. The attack costs no
    // budget step of its own, because MoveToAttack has already spent one for the move.
    if (target && unit->status == UNIT_ON_MAP && !(unit->flags & UNIT_FIRED))
        ComputerAttack(unit, target);
}

// A unit that overran may act again in the later phases: the follow-up of its attack
// (EndUnitAction) has already freed it, unless it has moved since; the mark goes. No message says so,
// so in a network game the mark stays, as it does for a person's unit.
static void RearmAfterOverrun(Unit* unit) {
    if (!gMultiPlayerActive)
        unit->flags &= ~UNIT_OVERRUN;
}

// Each unit first looks for a strong attack from where it stands and moves only if there is none.
// The strong mode accepts defender grades up to 2, which mostly means a target destroyed or left
// with one strength point.
void ComputerStrongAttackPhase(int player) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    for (int i = 0; i < UNITS_PER_PLAYER && gAiActionBudget > 0; i++) {
        Unit* u = &gUnitTable[player][i];
        if (u->status == UNIT_ON_MAP && !(u->flags & (UNIT_ACTED | UNIT_FIRED))) {
            int ag, dg;
            if (Unit* target = FindAttackTarget(u, false, AI_MODE_STRONG, &ag, &dg))
                AttackAndFollow(u, target);
            else
                MoveThenAttack(u, AI_MODE_STRONG);
            RearmAfterOverrun(u);
        }
        if (AiResultDecided())
            return;
    }
}

void ComputerClassAttackPhase(int player) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    // The player's stance sets how much risk the units take; guns and units on an objective
    // override it below.
    int phaseMode = gPlayerTable[player].aiStance == AI_STANCE_OFFENSIVE ? AI_MODE_OFFENSIVE : AI_MODE_HOLDING;
    for (int pass = 0; pass < AI_CLASS_PASSES && gAiActionBudget > 0; pass++) {
        for (int i = 0; i < UNITS_PER_PLAYER && gAiActionBudget > 0; i++) {
            Unit* u = &gUnitTable[player][i];
            // The range of the base class is tested before it indexes the pass table. The base
            // class is used so that a unit keeps its pass while it rides a transport.
            int base = GetUnitBaseClass(u);
            if (u->status == UNIT_ON_MAP && !(u->flags & (UNIT_ACTED | UNIT_FIRED)) && base >= 0 &&
                base < CLASS_COUNT && gAiClassPasses[base] == pass) {
                int cls = UnitClass(u);
                bool gun = cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE;
                int mode = gun ? AI_MODE_OFFENSIVE : phaseMode;
                int ag, dg;
                // A unit on its objective is rated as holding, which leaves out the bonus point
                // for the attacker grade, and so it needs a better result before it attacks.
                Unit* target = IsOnObjective(u) ? FindAttackTarget(u, true, AI_MODE_HOLDING, &ag, &dg)
                                                : FindAttackTarget(u, false, mode, &ag, &dg);
                // A gun without a target first moves to a new hex and looks again from there. The
                // second search returns null if the unit did not survive the move.
                if (!target && gun) {
                    MoveArtillery(u, false);
                    target = FindAttackTarget(u, false, mode, &ag, &dg);
                }
                if (target)
                    AttackAndFollow(u, target);
                else
                    MoveThenAttack(u, mode);
            }
            if (AiResultDecided())
                return;
        }
    }
}

// Picks the target with the lowest defender grade among those RateAttack accepts. It reads the
// occupant table without rebuilding it, which MoveToAttack needs while it tries out hexes. Both
// grades are written only when a target is returned.
static Unit* FindTargetHere(Unit* unit, bool holding, int mode, int* attackerGrade, int* defenderGrade) {
    if (!unit || unit->status != UNIT_ON_MAP || !unit->equipment || GetMountIndex(unit) == 1)
        return nullptr;
    int cls = UnitClass(unit);
    // A tactical bomber searches only its own hex, where the ground layer holds the unit below it.
    int range = cls == CLASS_TAC_BOMBER ? 0 : GetFireRange(unit);
    int layer = cls < CLASS_COUNT ? int(gAiLayerByClass[cls]) : int(AI_LAYER_NONE);
    if (layer == AI_LAYER_NONE)
        return nullptr;
    // Marks a unit that stands on a victory hex, for which GradeAttack lowers the attacker grade
    // so that it risks less. Artillery, air defence and classes from CLASS_AIRTRANS upward are
    // left out.
    bool victory = (GetHexCell(unit->col, unit->row).flags & HEX_VICTORY) && cls != CLASS_ARTILLERY &&
                   cls != CLASS_AIR_DEFENSE && cls < CLASS_AIRTRANS;
    // The box has one row more on each side than the fire range; the exact hex distance below
    // drops what is too far.
    Box b = BoxAround(unit->col, unit->row, range, range + 1);
    Unit* best = nullptr;
    int bestD = AI_GRADES;
    for (int c = b.c0; c <= b.c1; c++)
        for (int r = b.r0; r <= b.r1; r++) {
            // A fighter looks for enemies in the air except on its own hex, where only the ground
            // layer can hold another unit.
            int l = (cls == CLASS_FIGHTER && c == unit->col && r == unit->row) ? AI_LAYER_GROUND : layer;
            Unit* d = OccupantAt(c, r, l);
            if (!d || d->side == unit->side || d->status != UNIT_ON_MAP || !IsShownTo(d))
                continue;
            int dist = HexDistance(unit->col, unit->row, c, r);
            if (dist > range)
                continue;
            AttackRating rating{unit, d, 0, 0, uint16_t(dist), uint8_t(holding), uint8_t(mode), uint8_t(victory)};
            // The strict comparison keeps the first target found among equal grades, in order of
            // column and then row.
            if (RateAttack(rating) && rating.defenderGrade < bestD) {
                bestD = rating.defenderGrade;
                best = d;
                *attackerGrade = rating.attackerGrade;
                *defenderGrade = rating.defenderGrade;
            }
        }
    return best;
}

Unit* FindAttackTarget(Unit* unit, bool holding, int mode, int* attackerGrade, int* defenderGrade) {
    RefreshOccupants();
    return FindTargetHere(unit, holding, mode, attackerGrade, defenderGrade);
}

bool RateAttack(AttackRating& rt) {
    Unit* a = rt.attacker;
    Unit* d = rt.defender;
    // The worst grades are set first, so a refused attack leaves defined values in the rating.
    rt.defenderGrade = 8;
    rt.attackerGrade = 7;
    if (!a || !d || !CanFire(a, d, rt.distance, true, false, false))
        return false;
    gAiCounters.attackPreviews++;
    // The preview leaves its result in the combat slots, which are shared by all attacks. They
    // must be read before the next preview; the strengths before the fight come from the units
    // themselves.
    if (!PerformAttack(a, d, rt.distance, {.preview = true, .recordDice = true}))
        return false;
    const CombatSlot& sa = gCombatSlots[SLOT_ATTACKER];
    const CombatSlot& sd = gCombatSlots[SLOT_DEFENDER];
    AttackOutcome o{a->strength,
                    sa.unit.strength,
                    d->strength,
                    sd.unit.strength,
                    sa.value,
                    sd.value,
                    gPreviewDefenderEntrenched && d->entrenchment > 0,
                    GetUnitBaseClass(d)};
    return GradeAttack(o, rt);
}

// Turns losses into two grades: a high attacker grade is good for the attacker, a low defender
// grade is bad for the defender. The grades then meet the odds table. Both are stored even when
// the attack is refused.
bool GradeAttack(const AttackOutcome& o, AttackRating& rt) {
    int aLeft = o.attackerLeft, dLeft = o.defenderLeft;
    // A strength that did not fall counts as no loss, so the unsigned products below never start
    // from a negative number.
    int aLoss = o.attackerBefore > aLeft ? o.attackerBefore - aLeft : 0;
    int dLoss = o.defenderBefore > dLeft ? o.defenderBefore - dLeft : 0;
    // In 32 bits: dear, experienced units pass 65535 and would flip the comparisons.
    uint32_t aVal = o.attackerValue, dVal = o.defenderValue;
    // Each loss is priced one step too low (X, Z) and one too high (Y, W) as a margin for luck. At
    // value 100 each, losses of 2 and 5 give X 100, Y 300, Z 400, W 600. Z beats Y, so the
    // attacker grade is 6 and the defender grade 3.
    uint32_t X = uint32_t(aLoss > 0 ? aLoss - 1 : 0) * aVal, Y = uint32_t(aLoss + 1) * aVal;
    uint32_t Z = uint32_t(dLoss > 0 ? dLoss - 1 : 0) * dVal, W = uint32_t(dLoss + 1) * dVal;
    // A bad trade even in the kindest reading. At equal values of 100, losses of 6 against 2 give
    // X 500 over W 300, and 6 is more than 2 + 2.
    bool bigLoss = X > W && aLoss > dLoss + 2;

    int ag;
    // The order of the tests matters: destruction comes before any comparison of losses. A unit
    // that began with one strength point and lost nothing is not counted as crippled, because the
    // second test also asks for a loss.
    if (aLeft == 0)
        ag = 1;
    else if (aLeft == 1 && aLoss > 0)
        ag = 2;
    else if (aLoss == 0)
        ag = 7;
    else if (dLoss == 0)
        ag = 4;
    else if (bigLoss)
        ag = aLoss >= 5 ? 3 : 4;
    else if (Z > Y)
        ag = 6;
    else
        ag = 5;
    if (!rt.holding)
        ag++;
    // Two points come off, but never below 0. The grade is at least 1 here, so only the second
    // step needs the test.
    if (rt.victoryHex) {
        ag--;
        if (ag != 0)
            ag--;
    }

    int dg;
    // A target without losses gets 7 if entrenched and otherwise 8, which is refused below. An
    // artillery or recon target has one point taken off, so even an 8 becomes 7 and reaches the
    // last row of the table.
    if (dLeft == 0)
        dg = 1;
    else if (dLeft == 1 && dLoss > 0)
        dg = 2;
    else if (dLoss == 0)
        dg = o.defenderEntrenched ? 7 : 8;
    else if (aLoss == 0)
        dg = 4;
    else if (bigLoss)
        dg = 6;
    else if (Z > Y)
        dg = dLoss >= 5 ? 3 : 4;
    else
        dg = 5;

    // Artillery is a preferred target, so both grades shift in favour of the attack; for recon
    // only the defender grade does.
    if (o.defenderBaseClass == CLASS_ARTILLERY) {
        if (dg != 0)
            dg--;
        ag++;
    } else if (o.defenderBaseClass == CLASS_RECON && dg != 0) {
        dg--;
    }
    rt.attackerGrade = uint8_t(ag);
    rt.defenderGrade = uint8_t(dg);
    // These tests must come before the lookup, as they keep both indexes inside the odds table.
    if (dg > 7 || (rt.mode == AI_MODE_STRONG && dg > 2) || rt.mode >= AI_MODES)
        return false;
    return ag >= gAiOddsTable[dg][rt.mode];
}

// Tries the unit on every hex it can reach, moves it to the one with the best attack and returns
// the target without attacking. Null means there is nothing to attack, or the unit was lost on the
// way. Units on an objective stay there.
Unit* MoveToAttack(Unit* unit, int mode) {
    if (!unit || unit->status != UNIT_ON_MAP || RidesTransport(unit) || (unit->flags & UNIT_MOVED) ||
        !(unit->flags & UNIT_MAY_MOVE) || IsOnObjective(unit))
        return nullptr;
    int base = GetUnitBaseClass(unit);
    if (base == CLASS_FLAK || base == CLASS_FORT || base == CLASS_ARTILLERY)
        return nullptr;
    AiFillMoveMaps(unit, 255, 255);
    RefreshOccupants();
    int mp = unit->movePoints;
    Box b = BoxAround(unit->col, unit->row, mp, mp);
    int bestD = AI_GRADES, bestC = -1, bestR = -1;
    Unit* bestTarget = nullptr;
    // Position, flags and move points are changed for each trial hex below, so all four are saved
    // and must be put back before the real move.
    int16_t homeCol = unit->col, homeRow = unit->row;
    uint32_t homeFlags = unit->flags;
    uint8_t homeMP = unit->movePoints;
    // A rebuild during the trials would enter the unit at its pretended hex. The frozen table
    // keeps it at home, where it does no harm because units of its own side are not targets.
    sKeepOccupants = true;
    for (int c = b.c0; c <= b.c1; c++)
        for (int r = b.r0; r <= b.r1; r++) {
            int left = GetMoveMapMP(c, r);
            if (left == 255)
                continue;
            // Rated as the move would leave it: a unit that has moved may not fire from every hex.
            unit->col = int16_t(c);
            unit->row = int16_t(r);
            // Flags and points start from the saved values for each hex, so that the effects of
            // one trial do not carry over to the next.
            unit->flags = homeFlags;
            unit->movePoints = homeMP;
            if (c != homeCol || r != homeRow)
                ApplyMovePointsLeft(unit, left);
            int ag, dg = AI_GRADES;
            Unit* t = FindTargetHere(unit, true, mode, &ag, &dg);
            if (t && dg < bestD) {
                bestD = dg;
                bestC = c;
                bestR = r;
                bestTarget = t;
            }
        }
    // Restored before the early return and before MoveUnitTo, which must start from where the unit
    // really stands.
    unit->col = homeCol;
    unit->row = homeRow;
    unit->flags = homeFlags;
    unit->movePoints = homeMP;
    sKeepOccupants = false;
    if (!bestTarget)
        return nullptr;
    MoveUnitTo(unit, bestC, bestR);
    SpendAiBudget();
    if (unit->status != UNIT_ON_MAP)
        return nullptr;
    // The rating holds only if the unit arrived and the target is still there. Otherwise the
    // search is repeated from where the unit ended up.
    if (unit->col == bestC && unit->row == bestR && bestTarget->status == UNIT_ON_MAP)
        return bestTarget;
    int ag, dg;
    return FindAttackTarget(unit, true, mode, &ag, &dg);
}

// A unit that has moved or acted, or may not move, reaches no hex: a move map would offer it none.
static bool MayMoveNow(const Unit* u) { return !(u->flags & (UNIT_MOVED | UNIT_ACTED)) && (u->flags & UNIT_MAY_MOVE); }

// Reads the shared move map, so it must have been filled for the moving unit. The threat scan
// comes last because it rebuilds the occupant table on each call.
bool CanStepTo(int col, int row, int side, bool threatCheck, int minMP) {
    int mp = GetMoveMapMP(col, row);
    if (mp == 255 || mp < minMP)
        return false;
    return !(threatCheck && IsHexThreatened(col, row, side, false));
}

bool FindStepToward(Unit* unit, int col, int row, int* outCol, int* outRow, bool threatCheck, int minMP) {
    *outCol = -1;
    if (!unit || unit->status != UNIT_ON_MAP)
        return false;
    if (!MayMoveNow(unit))
        return false;
    // The present distance is the mark to beat, so the unit never takes a step that leaves it as
    // far away or farther.
    int best = ApproxHexDistance(unit->col, unit->row, col, row);
    AiFillMoveMaps(unit, 255, 255);
    Box b = BoxAround(unit->col, unit->row, unit->movePoints, unit->movePoints);
    // The box leaves out the outer ring, so the unit's own place is pulled into it before it
    // serves as a sector edge.
    int uc = unit->col < b.c0 ? b.c0 : unit->col > b.c1 ? b.c1 : unit->col;
    int ur = unit->row < b.r0 ? b.r0 : unit->row > b.r1 ? b.r1 : unit->row;
    // Columns and rows of the sector toward the destination, each as first, last and step.
    int c0 = b.c0, c1 = b.c1, dc = 1, r0 = b.r0, r1 = b.r1, dr = 1;
    // Even directions keep half of the box, 0 toward low rows, 2 high columns, 4 high rows and 6
    // low columns; the others keep a quarter. Scans start at the far edge: from column 10 with 3
    // move points, direction 2 tries columns 13 down to 10.
    switch (GetHexDirection(unit->col, unit->row, col, row)) {
    case 0: r1 = ur; break;
    case 1:
        c0 = b.c1;
        c1 = uc;
        dc = -1;
        r1 = ur;
        break;
    case 2:
        c0 = b.c1;
        c1 = uc;
        dc = -1;
        break;
    case 3:
        c0 = b.c1;
        c1 = uc;
        dc = -1;
        r0 = b.r1;
        r1 = ur;
        dr = -1;
        break;
    case 4:
        r0 = b.r1;
        r1 = ur;
        dr = -1;
        break;
    case 5:
        c1 = uc;
        r0 = b.r1;
        r1 = ur;
        dr = -1;
        break;
    case 6: c1 = uc; break;
    default:
        c1 = uc;
        r1 = ur;
        break;
    }
    for (int c = c0; dc > 0 ? c <= c1 : c >= c1; c += dc)
        for (int r = r0; dr > 0 ? r <= r1 : r >= r1; r += dr) {
            int d = ApproxHexDistance(c, r, col, row);
            // Distance is compared first, so the threat scan is spared for hexes that would not be
            // an improvement. On equal distance the first hex visited is kept.
            if (d < best && CanStepTo(c, r, unit->side, threatCheck, minMP)) {
                best = d;
                *outCol = c;
                *outRow = r;
            }
        }
    return *outCol != -1;
}

bool MoveTowardTaskHex(Unit* unit, bool halfMP) {
    if (!unit || unit->status != UNIT_ON_MAP || IsOnObjective(unit) || unit->aiTask == AI_TASK_NONE ||
        unit->aiTask > AI_TASK_TARGET)
        return false;
    // With halfMP the hex must leave at least half of the move points, rounded down: with 7
    // points, 3 must remain.
    int minMP = halfMP ? unit->movePoints / 2 : 0;
    int col, row;
    if (!FindStepToward(unit, unit->aiTaskCol, unit->aiTaskRow, &col, &row, false, minMP))
        return false;
    return FireThenMove(unit, col, row);
}

bool MoveNearTaskHex(Unit* unit, bool wide, bool halfMP) {
    // A unit without a task has no task hex to go near.
    if (!unit || unit->status != UNIT_ON_MAP || unit->aiTask == AI_TASK_NONE ||
        !IsHexOnMap(unit->aiTaskCol, unit->aiTaskRow) || !MayMoveNow(unit))
        return false;
    int minMP = halfMP ? unit->movePoints / 2 : 0;
    int radius = wide ? 3 : 1;
    int tc = unit->aiTaskCol, tr = unit->aiTaskRow;
    // Cover has to beat what the unit already has, including its entrenchment, if it stands within
    // the radius. From farther away the mark is 0, so an open hex without cover is still not
    // chosen.
    int best = 0;
    if (HexDistance(unit->col, unit->row, tc, tr) <= radius)
        best = AdjustedCover(unit, unit->col, unit->row) + unit->entrenchment;
    AiFillMoveMaps(unit, 255, 255);
    int destC = -1, destR = -1;
    int mp = GetMoveMapMP(tc, tr);
    // The task hex itself is taken whenever it can be reached with enough points left, whatever
    // its cover. Nearby hexes are looked at only if it cannot, and only while the present score is
    // 3 or less; a better placed unit stays.
    if (mp != 255 && mp >= minMP) {
        destC = tc;
        destR = tr;
    } else if (best <= 3) {
        Box b = BoxAround(tc, tr, radius, radius);
        for (int c = b.c0; c <= b.c1; c++)
            for (int r = b.r0; r <= b.r1; r++) {
                if (c == unit->col && r == unit->row)
                    continue;
                int m = GetMoveMapMP(c, r);
                if (m == 255 || m < minMP)
                    continue;
                if (AdjustedCover(unit, c, r) > best) {
                    destC = c;
                    destR = r;
                    best = TerrainCoverValue(c, r);
                }
            }
    }
    if (destC < 0)
        return false;
    return FireThenMove(unit, destC, destR);
}
