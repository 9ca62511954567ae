// Supply.cpp -- the units' turn start and end, digging in, ammunition and replacements
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Supply.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Purchase.h"
#include "world/Spotting.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/Values.h"

// Resets a player's units at turn start and end, lets them dig in, and works out how much
// ammunition and how many replacement points a unit may take. The panel's questions and the
// actions share ComputeSupply and ComputeReplacements, which refuse a unit with enemies adjacent
// and, unless anywhere is set, aircraft and ships away from a base or port. Digging in, supplying
// and replacing set UNIT_ACTED and take away the right to move and attack, so the order of these
// steps decides what a unit still gets.
static bool IsShip(int c) { return c >= CLASS_UBOAT && c <= CLASS_LIGHT_CRUISER; }
static bool NoAmmo(const Unit& u) { return gAmmoRule && u.ammo == 0; }

void StartUnitsTurn(int player) {
    if (!IsPlayingSlot(player))
        return;
    for (Unit& u : gUnitTable[player]) {
        if (u.status != UNIT_ON_MAP)
            continue;
        if (EquipClass(u.equipment) == CLASS_TAC_BOMBER) {
            // A cover aircraft left over its hex goes home at its owner's next turn.
            StoreMissionExperience(&u);
            // The pointer is cleared before the unit goes, or it would still name a destroyed
            // unit.
            if (gMissionAircraft == &u)
                gMissionAircraft = nullptr;
            DestroyUnit(&u, false, true);
            continue;
        }
        u.flags &= ~(UNIT_FIRED_THIS_TURN | UNIT_MOVED_THIS_TURN | UNIT_FIRED | UNIT_MOVED | UNIT_ACTED |
                     UNIT_EXTRA_ATTACK_USED | UNIT_OVERRUN | UNIT_SKIP_READY | UNIT_SUPPORT_FIRED);
        u.flags |= UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
        ResetMovePoints(&u);
        // The viewed side knows its own units; in a network game each machine views another side, and the
        // level stays the other side's spotting, alike on every machine.
        if (GetPlayerSide(player) == gViewSide && !gMultiPlayerActive)
            SetSpottedLevel(&u, SPOT_IDENTIFIED);
        // This has to follow the line that grants UNIT_MAY_ATTACK, which would otherwise hand the
        // right back to a unit without ammunition.
        if (NoAmmo(u))
            u.flags &= ~UNIT_MAY_ATTACK;
        u.suppression = 0;
    }
    UpdateSpotting(player);
}

// Digging in tests UNIT_MOVED, and automatic supply tests UNIT_MOVED, UNIT_FIRED and the move
// points, all reset here; run after this, both would also serve units that moved. UNIT_ACTED is
// left alone and cleared by StartUnitsTurn.
void EndUnitsTurn(int player) {
    if (!IsPlayingSlot(player))
        return;
    for (Unit& u : gUnitTable[player]) {
        if (u.status != UNIT_ON_MAP)
            continue;
        u.timesAttacked = 0;
        u.flags &=
            ~(UNIT_MOVED | UNIT_SUPPORT_FIRED | UNIT_FIRED | UNIT_EXTRA_ATTACK_USED | UNIT_OVERRUN | UNIT_DEPLOY_MARK);
        u.flags |= UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
        ResetMovePoints(&u);
    }
}

void AddEntrenchmentForPlayer(int player) {
    if (!IsPlayingSlot(player))
        return;
    for (Unit& u : gUnitTable[player])
        if (u.status == UNIT_ON_MAP)
            GrowEntrenchment(&u);
}

void GrowEntrenchment(Unit* unit) {
    if (!unit || !unit->equipment)
        return;
    int c = EquipClass(unit->equipment);
    int rate = c < CLASS_COUNT ? gEntrenchRate[c] : 0;
    int cap = c == CLASS_TANK ? 2 : MAX_ENTRENCHMENT;
    if (rate == 0 || unit->entrenchment >= cap || (unit->flags & (UNIT_MOVED | UNIT_OVERRUN)))
        return;
    int cover = gTerrainCover[GetCoverTerrain(unit->col, unit->row)];
    bool engineer = (unit->equipment->equipFlags & EQUIP_ENGINEER_8) || HasLeaderPower(unit, LEADER_POWER_ENGINEER) ||
                    UnitHasAttachment(unit, ATTACH_COMBAT_ENG);
    // Rate 2, cover 3, no engineer, unit level 1 and nothing saved give 2 * (3 + 1) + 1 = 9
    // points. The first level costs 4 and leaves 5, short of the 13 for the second, so
    // entrenchment goes from 0 to 1 and 5 points are kept.
    int points = unit->entrenchPoints + rate * (cover + (engineer ? 3 : 1)) + unit->level;
    int level = unit->entrenchment;
    while (level < cap && points >= 9 * level + 4) {
        points -= 9 * level + 4;
        level++;
    }
    unit->entrenchment = uint8_t(level);
    unit->entrenchPoints = uint8_t(points > 255 ? 255 : points);
    // Set even when the points did not reach a new level: saving up counts as the unit's action.
    unit->flags |= UNIT_ACTED;
    unit->flags &= ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE);
}

// Run after AddEntrenchmentForPlayer, this passes over the units that just dug in, since those
// carry UNIT_ACTED.
void AutoSupplyPlayer(int player) {
    if (!IsPlayingSlot(player))
        return;
    for (Unit& u : gUnitTable[player])
        if (u.status == UNIT_ON_MAP && u.movePoints >= GetFullMovePoints(&u) &&
            !(u.flags & (UNIT_ACTED | UNIT_FIRED | UNIT_MOVED)))
            SupplyUnit(&u, false);
}

void RefillAmmunition(int player) {
    if (!IsPlayingSlot(player))
        return;
    for (Unit& u : gUnitTable[player])
        if (u.status != UNIT_FREE) {
            int full = 2 * GetUnitMaxAmmo(&u);
            u.ammo = uint8_t(full > 255 ? 255 : full);
        }
}

// Refusals shared by both panel questions.
static bool MayResupplyNow(const Unit* unit) {
    if (!unit || unit->status != UNIT_ON_MAP || !unit->equipment ||
        (unit->flags & (UNIT_ACTED | UNIT_FIRED | UNIT_OVERRUN)))
        return false;
    // A unit that has moved or spent move points can still be served, but only when HasCsbNearby
    // agrees.
    if ((unit->flags & UNIT_MOVED) || unit->movePoints < GetFullMovePoints(unit))
        return HasCsbNearby(unit);
    return true;
}

bool CheckSupply(const Unit* unit) {
    int amount = 0;
    return MayResupplyNow(unit) &&
           ComputeSupply(unit, CountAdjacentEnemies(unit->col, unit->row, unit), &amount, false) && amount > 0;
}

bool CheckReplacements(const Unit* unit) {
    if (!MayResupplyNow(unit))
        return false;
    Unit probe = *unit; // asking must not lower the unit's maximum strength
    int experience, cost;
    return ComputeReplacements(&probe, CountAdjacentEnemies(unit->col, unit->row, unit), &experience, &cost, false) > 0;
}

// Does not ask MayResupplyNow: TakeReplacements calls this right after ApplyReplacements has set
// UNIT_ACTED, which that test would refuse. A caller that needs the test must make it first.
void SupplyUnit(Unit* unit, bool) {
    int amount = 0;
    if (!unit || !ComputeSupply(unit, CountAdjacentEnemies(unit->col, unit->row, unit), &amount, false))
        return;
    int ammo = unit->ammo + amount;
    unit->ammo = uint8_t(ammo > 255 ? 255 : ammo);
    unit->flags |= UNIT_ACTED | UNIT_FIRED;
    unit->flags &= ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE);
}

void ApplyReplacements(Unit* unit, int points, int experience, int cost) {
    if (!unit || points <= 0)
        return;
    int strength = unit->strength + points;
    unit->strength = uint8_t(strength > 255 ? 255 : strength);
    if (unit->replacementsTaken < 255)
        unit->replacementsTaken++;
    ChangePrestige(cost, unit->player, true);
    unit->experience = uint16_t(experience < 0 ? 0 : experience);
    // One level per 100 experience, dropping the rest, so 350 gives level 3. The level can fall as
    // well as rise, because replacements may lower the experience.
    int level = unit->experience / 100;
    unit->level = uint8_t(level > MAX_UNIT_LEVEL ? MAX_UNIT_LEVEL : level);
    unit->flags |= UNIT_ACTED;
    unit->flags &= ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE);
}

void TakeReplacements(Unit* unit, bool fromMessage) {
    int experience = 0, cost = 0;
    if (!unit)
        return;
    // Must run before ApplyReplacements, since the new experience is weighted by the strength
    // before the points are added.
    int n = ComputeReplacements(unit, CountAdjacentEnemies(unit->col, unit->row, unit), &experience, &cost, false);
    if (n <= 0)
        return;
    ApplyReplacements(unit, n, experience, cost);
    SupplyUnit(unit, fromMessage);
    if (!fromMessage)
        HookSendReplacements(unit->player, unit->unitIx, n, cost);
}

// A Port hex owned by the unit's side.
static bool InOwnPort(const Unit* unit) {
    const HexCell* hex = GetHexCellPtr(unit->col, unit->row);
    // A clear HEX_CURRENT_SIDE reads as side 0, so without the test of the owner bits a port
    // nobody owns could pass for that side's.
    return GetTerrainType(unit->col, unit->row) == TERRAIN_PORT && hex && (hex->flags & HEX_OWNER_MASK) &&
           int((hex->flags & HEX_CURRENT_SIDE) ? 1 : 0) == unit->side;
}

bool ComputeSupply(const Unit* unit, int adjacentEnemies, int* amount, bool anywhere) {
    *amount = 0;
    if (!unit || !unit->equipment || adjacentEnemies)
        return false;
    int c = EquipClass(unit->equipment);
    if (!anywhere) {
        if (IsAircraftClass(c) && !IsNearOwnAirfield(unit))
            return false;
        if (IsShip(c) && !InOwnPort(unit))
            return false;
    }
    *amount =
        ClampSupply(unit->ammo, 2 * GetUnitMaxAmmo(unit), IsAircraftClass(c), GetCoverTerrain(unit->col, unit->row));
    return *amount > 0;
}

int ClampSupply(int ammo, int full, bool isAir, int terrain) {
    if (ammo >= full)
        return 0;
    // Normally one supply fills the unit up. On sand all but aircraft get a quarter of full, at
    // least 1: full 10 gives 2 at a time, full 3 gives 1.
    int step = full;
    if (!isAir && terrain == TERRAIN_SAND)
        step = full / 4 ? full / 4 : 1;
    return ammo + step > full ? full - ammo : step;
}

bool IsNearOwnAirfield(const Unit* unit) {
    if (!unit)
        return false;
    if (IsAirfieldFriendly(unit->col, unit->row, unit->player))
        return true;
    for (int dir : HEX_NEIGHBOUR_DIRS) {
        int c = unit->col, r = unit->row;
        if (GetAdjacentHex(dir, &c, &r) && IsAirfieldFriendly(c, r, unit->player))
            return true;
    }
    // Fighters and tactical bombers may also use a carrier of any playing player on their side,
    // but it must be in the same hex.
    int cls = EquipClass(unit->equipment);
    if (cls != CLASS_FIGHTER && cls != CLASS_TAC_BOMBER)
        return false;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) != unit->side)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && EquipClass(u.equipment) == CLASS_CARRIER && u.col == unit->col &&
                u.row == unit->row)
                return true;
    }
    return false;
}

int ComputeReplacements(Unit* unit, int adjacentEnemies, int* experience, int* cost, bool anywhere) {
    *experience = unit ? unit->experience : 0;
    *cost = 0;
    if (!unit || adjacentEnemies)
        return 0;
    int c = EquipClass(GetEquipRecord(unit->baseEquip));
    if (!anywhere) {
        if (IsAircraftClass(c) && !IsNearOwnAirfield(unit))
            return 0;
        if (IsShip(c) && GetTerrainType(unit->col, unit->row) != TERRAIN_PORT)
            return 0;
    }
    int n = GetReplacementLimit(unit);
    // With n above 0 the division below cannot be by zero. Strength 6 with experience 300 taking 4
    // points of grade 1 gives (300 * 6 + 1 * 100 * 4) / 10 = 220. Computer players pay nothing.
    if (n <= 0)
        return 0;
    *cost = (unit->player < MAX_PLAYERS && gPlayerTable[unit->player].computer) ? 0 : n * GetReplacementCost(unit);
    *experience = (unit->experience * unit->strength + GetUnitGrade(unit) * 100 * n) / (unit->strength + n);
    return n;
}
