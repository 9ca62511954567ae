// Values.cpp -- effective values of units after attachments and leaders, and the small value formulas
#include "world/Airpower.h"
#include "world/Values.h"
#include "world/ScenarioVictory.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Random.h"
#include "world/Mapfile.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/Spotting.h"
#include "world/Unitmove.h"

// Derives a unit's working numbers from its equipment record, then adjusts them for attachments
// and leader powers. It also handles ownership and visibility checks, replacement and upgrade
// limits, prestige and reward draws. The combat and ammunition getters go through Boosted and
// share gStatBoosted: each clears it on entry, so a caller must read the flag before asking for
// another value. Side comparisons go through GetPlayerSide, which answers 2 for an unused slot, a
// value that matches neither side.
uint8_t gStatBoosted = 0;
uint16_t gPrestige[MAX_PLAYERS] = {};
const uint8_t gRewardNations[7] = {2, 12, 1, 8, 4, 3, 9};

// IsPlayingSlot runs first because it also checks the range, so gPlayerTable is not indexed with a
// bad slot.
int GetPlayerSide(int player) {
    return IsPlayingSlot(player) && gPlayerTable[player].side < 2 ? gPlayerTable[player].side : 2;
}

bool IsPlayingSlot(int player) { return player >= 0 && player < MAX_PLAYERS && gPlayerTable[player].playing == 1; }

bool UnitHasAttachment(const Unit* unit, int code) {
    return unit && (unit->attachment1 == code || unit->attachment2 == code);
}

// base + bonus for the attachment; a zero base stays zero unless fromZero.
static int Boosted(const Unit* unit, int base, int attachment, int bonus, bool fromZero) {
    if ((base || fromZero) && UnitHasAttachment(unit, attachment)) {
        gStatBoosted = 1;
        return base + bonus;
    }
    return base;
}

// Reads 0 for a null unit or one without equipment. The unit argument is evaluated more than once,
// so pass it without side effects.
#define EQUIP_VALUE(unit, field) ((unit) && (unit)->equipment ? (unit)->equipment->field : 0)

int GetUnitCloseCombat(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, closeCombat), ATTACH_COMBAT_ENG, 2, false);
}

int GetUnitSoftAttack(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, softAttack), ATTACH_MUNITION, 2, false);
}

// The bonuses add up across the two attachment slots: a base of 6 with ATTACH_MUNITION and
// ATTACH_ANTITANK gives 6 + 2 + 4 = 12. A base of zero leaves early, so attachments cannot create
// a hard attack.
int GetUnitHardAttack(const Unit* unit) {
    gStatBoosted = 0;
    int v = EQUIP_VALUE(unit, hardAttack);
    if (!v)
        return 0;
    v = Boosted(unit, v, ATTACH_MUNITION, 2, false);
    v = Boosted(unit, v, ATTACH_ATTACK_HELI, 2, false);
    return Boosted(unit, v, ATTACH_ANTITANK, 4, false);
}

int GetUnitAirAttack(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, airAttack), ATTACH_AIR_DEFENSE, 2, false);
}

int GetUnitHeliAttack(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, heliAttack), ATTACH_AIR_DEFENSE, 2, false);
}

// The one getter that passes fromZero: a unit with no air defense of its own still gets 2 from the
// attachment.
int GetUnitAirDefense(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, airDefense), ATTACH_AIR_DEFENSE, 2, true);
}

int GetUnitMaxAmmo(const Unit* unit) {
    gStatBoosted = 0;
    return Boosted(unit, EQUIP_VALUE(unit, maxAmmo), ATTACH_CSU, 3, false);
}

int GetFireRange(const Unit* unit) {
    int range = EQUIP_VALUE(unit, range);
    return range && HasLeaderPower(unit, LEADER_CLASS_POWER_LONG_RANGE) ? range + 1 : range;
}

int GetFullMovePoints(const Unit* unit) {
    int move = EQUIP_VALUE(unit, move);
    if (!move)
        return 0;
    // A quarter of the move is kept and the rest scales with the side's air supremacy in percent.
    // A move of 10 at 50 gives 2 + 8 * 50 / 100 = 6. The leader bonuses come afterwards, so they
    // are not scaled down.
    if (unit->equipment->equipClass == CLASS_HELICOPTER && !HasLeaderPower(unit, LEADER_CLASS_POWER_NO_SUPREMACY_CUT))
        move = move / 4 + (move - move / 4) * GetAirSupremacy(unit->side) / 100;
    if (HasLeaderPower(unit, LEADER_CLASS_POWER_EXTRA_MOVE))
        move++;
    if (HasLeaderPower(unit, LEADER_POWER_EXTRA_MOVE))
        move++;
    return move;
}

void ResetMovePoints(Unit* unit) {
    if (unit)
        unit->movePoints = uint8_t(GetFullMovePoints(unit));
}

int GetFullStrength(const Unit*) { return FULL_STRENGTH; }

void UseAmmunition(Unit* unit) {
    if (!unit || !gAmmoRule)
        return;
    int use = HasLeaderPower(unit, LEADER_POWER_SAVES_AMMO) ? 1 : 2;
    // Stops at zero, since a unit with 1 round using 2 would otherwise wrap around in the byte.
    unit->ammo = uint8_t(unit->ammo > use ? unit->ammo - use : 0);
}

bool IsAirUnit(const Unit* unit) { return IsAircraftClass(UnitClass(unit)); }

bool IsUnitVisible(const Unit* unit) {
    if (!unit)
        return false;
    return unit->side == gViewSide || SpottedLevel(unit) >= SPOT_PRESENT || !gFogOfWar;
}

// Looks through the playing slots of the unit's side, allies included, for a carrier of EQUIP_CSB
// within 2 hexes. The unit itself counts if it is on the map and has the flag.
bool HasCsbNearby(const Unit* unit) {
    if (!unit)
        return false;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) != unit->side)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.equipment && (u.equipment->equipFlags & EQUIP_CSB) &&
                HexDistance(u.col, u.row, unit->col, unit->row) <= 2)
                return true;
    }
    return false;
}

bool IsAirfieldFriendly(int col, int row, int player) {
    int side = GetPlayerSide(player);
    if (side > 1)
        return false;
    for (int i = 0; i < gNumAirfields; i++) {
        const AirfieldEntry& a = gAirfieldList[i];
        if (a.col != col || a.row != row)
            continue;
        // Ownership is read from the entry's owner hex, which need not be the hex asked about.
        // With no owner bits set the airfield belongs to neither side.
        const HexCell* cell = GetHexCellPtr(a.ownerCol, a.ownerRow);
        return cell && (cell->flags & HEX_OWNER_MASK) && int((cell->flags & HEX_CURRENT_SIDE) ? 1 : 0) == side;
    }
    return false;
}

int GetReplacementLimit(Unit* unit) {
    if (!unit || !unit->equipment)
        return 0;
    bool csu = UnitHasAttachment(unit, ATTACH_CSU);
    int taken = unit->replacementsTaken > 3 ? 3 : unit->replacementsTaken;
    if (HasLeaderPower(unit, LEADER_POWER_FULL_REPLACEMENTS) || csu)
        taken = 0;
    int full = GetFullStrength(unit);
    // Must come before top is worked out, which reads the lowered maxStrength.
    if (unit->maxStrength > full + unit->level)
        unit->maxStrength = uint8_t(full + unit->level);
    // Strength above full is refilled only with ATTACH_CSU; otherwise the ceiling is full
    // strength, or maxStrength when that is lower. With a ceiling of 10, 2 taken and strength 5, n
    // is 3.
    int top = (unit->maxStrength < full || csu) ? unit->maxStrength : full;
    int n = top - taken - unit->strength;
    if (n < 0)
        n = 0;
    // A computer player is held to a flat 1000 here instead of its own gPrestige.
    int prestige = gPlayerTable[unit->player % MAX_PLAYERS].computer ? 1000 : gPrestige[unit->player % MAX_PLAYERS];
    while (n > 0 && n * GetReplacementCost(unit) > prestige)
        n--;
    // Sand quarters the amount but leaves at least 1: 9 becomes 2 and 3 becomes 1. The test on n
    // keeps a zero from turning into 1.
    if (!gEditorActive && !gCampaignPurchasePhase && GetTerrainType(unit->col, unit->row) == TERRAIN_SAND && n)
        n = n / 4 ? n / 4 : 1;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    int c = base ? base->equipClass : 0;
    if ((c == CLASS_UBOAT || c == CLASS_DESTROYER) && n > 2)
        n = 2;
    if ((c == CLASS_BATTLESHIP || c == CLASS_CARRIER) && n > 1)
        n = 1;
    return n;
}

int GetReplacementCost(const Unit*) { return 0; }

int GetUpgradeCost(const Unit* unit, int newEquipment) {
    const EquipRecord* next = GetEquipRecord(newEquipment);
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!unit || !newEquipment || !next || !base)
        return 0;
    bool halve = HasLeaderPower(unit, LEADER_POWER_CHEAP_UPGRADE);
    // Factor on the value difference, 10 being the plain rate. A maxStrength of 8 below full gives
    // 8, and 12 above it gives (12 - 10) * 2 + 10 = 14. The cheap-upgrade power drops that
    // surcharge and also halves the final cost.
    int f;
    if (unit->maxStrength < GetFullStrength(unit))
        f = unit->maxStrength * 10 / 10;
    else if (halve)
        f = 10;
    else
        f = (unit->maxStrength - 10) * 2 + 10;
    int cost = ApplyGradeMarkup(GetUnitGrade(unit), f * (next->value - base->value));
    return halve ? cost / 2 : cost;
}

void ChangePrestige(int amount, int player, bool subtract) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    // Worked out in a signed long so both ends can be clamped before narrowing: 100 less 250 gives
    // 0, not a wrapped value.
    long v = gPrestige[player];
    v = subtract ? v - amount : v + amount;
    gPrestige[player] = uint16_t(v < 0 ? 0 : v > MAX_PRESTIGE ? MAX_PRESTIGE : v);
}

// Mode 0 leaves out auxiliaries. Mode 1 counts only on-map units standing in the player's own
// deployment hexes, where the cell stores player + 1. Other modes apply neither filter.
int SumUnitValues(int player, int mode) {
    if (!IsPlayingSlot(player))
        return 0;
    int sum = 0;
    for (const Unit& u : gUnitTable[player]) {
        if (u.status == UNIT_FREE || (u.flags & UNIT_NO_VALUE))
            continue;
        if (mode == 0 && (u.flags & UNIT_AUXILIARY))
            continue;
        if (mode == 1) {
            const HexCell* cell = u.status == UNIT_ON_MAP ? GetHexCellPtr(u.col, u.row) : nullptr;
            if (!cell || int((cell->flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT) != player + 1)
                continue;
        }
        sum += GetUnitWorth(&u);
    }
    return sum;
}

void DeselectUnit() {
    gSelectedUnit = -1;
    RebuildUnitGrid();
}

int PickRewardEquipment() {
    // The gate rises by 20 per call, capped to fit its byte, and a roll must be below it. Starting
    // from 0, the first call passes on 1 to 19 and the sixth, at 120, on every roll.
    gRewardGate = uint8_t(gRewardGate + 20 > 255 ? 255 : gRewardGate + 20);
    if (ROLL_DICE(1, 100) >= gRewardGate)
        return 0;
    int chosen = 0;
    int start = ROLL_DICE(1, 7) - 1;
    int year = gScenarioHeader.year, month = gScenarioHeader.month;
    // Starts at a random nation and wraps around the list, stopping at the first one that yields a
    // choice.
    for (int t = 0; t < 7 && !chosen; t++) {
        int nation = gRewardNations[(start + t) % 7];
        ListBuyableEquipment(0, nation, 15, 12, false, true);
        int earliestYear = 15, earliestMonth = 13, best = -1;
        for (int i = 0; i < gBuyCount; i++) {
            const EquipRecord& e = gEquipTable[gBuyList[i]];
            // Only equipment that starts after the scenario's month qualifies.
            if (!(e.startYear > year || (e.startYear == year && e.startMonth > month)))
                continue;
            bool noBuy = e.equipFlags & EQUIP_NO_BUY;
            // A buyable entry must start strictly earlier than the last buyable one chosen for
            // this nation. EQUIP_NO_BUY entries skip this test and do not tighten it.
            if (!noBuy &&
                !(e.startYear < earliestYear || (e.startYear == earliestYear && e.startMonth < earliestMonth)))
                continue;
            int draw = ROLL_DICE(1, 1000) & 0xFF;
            // With best at -1 the first candidate is always taken; later ones need a higher draw
            // to replace it.
            if (draw > best) {
                best = draw;
                chosen = gBuyList[i];
                if (!noBuy) {
                    earliestYear = e.startYear;
                    earliestMonth = e.startMonth;
                }
            }
        }
    }
    // The gate is reset only when something was found, so a passed roll without a candidate keeps
    // the built-up chance.
    if (chosen)
        gRewardGate = 0;
    return chosen;
}
