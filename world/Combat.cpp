// Combat.cpp -- combat slots, fire rules, combat values, volleys, losses and experience
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Combat.h"
#include "platform/Diag.h"
#include "world/Campaign.h"
#include "world/Dossier.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

// Resolves fights on copies of the units held in a small set of slots. A fight fills the slots,
// computes attack and defence for a pair of them, fires volleys that gather pending kills and
// suppression, and then applies those losses, which may destroy a unit. Each stage reads what the
// one before it left in the slots, so the order matters. A preview runs through the same
// arithmetic but takes expected results instead of dice and leaves out the display calls,
// experience and destruction.
CombatSlot gCombatSlots[COMBAT_SLOTS];
// A modified roll from this value up to the kill threshold suppresses, and one at or above the
// kill threshold kills. With no modifier that makes four suppressing faces, 11 to 14, and six
// killing faces, 15 to 20.
uint16_t gSuppressThreshold = 11;
uint16_t gKillThreshold = 15;
// When set, dice results are held against the expected result in FireVolley, in favour of the unit
// in the attacker slot.
uint8_t gAttackerClampsDice = 0;

static bool ValidSlot(int index) { return index >= 0 && index < COMBAT_SLOTS; }

static bool FliesInAir(const Unit* u) { return u && u->equipment && u->equipment->medium == MEDIUM_AIR; }

// The equipment's own attack value against a target type; -1 for an unknown type.
static int EquipAttackFor(const EquipRecord* e, int targetType) {
    switch (targetType) {
    case TARGET_SOFT: return e->softAttack;
    case TARGET_HARD: return e->hardAttack;
    case TARGET_AIR: return e->airAttack;
    case TARGET_HELI: return e->heliAttack;
    }
    return -1;
}

// One bit per hex direction. The map test comes first because the cell array must not be indexed
// outside the map.
static int TerrainRoads(int col, int row) { return IsHexOnMap(col, row) ? gMap.cells[row][col].roads : 0; }

// Each attachment adds 3 for side 1 and 5 for any other side. A base equipment worth 20 with both
// attachments costs 26 or 30. A base equipment of 0 or out of range adds nothing.
uint16_t GetUnitCost(const Unit* unit) {
    if (!unit)
        return 0;
    int cost = 0;
    if (unit->baseEquip != 0 && unit->baseEquip < gEquipCount)
        cost = GetEquipRecord(unit->baseEquip)->value;
    int each = unit->side == 1 ? 3 : 5;
    if (unit->attachment1)
        cost += each;
    if (unit->attachment2)
        cost += each;
    return uint16_t(cost);
}

CombatSlot* GetCombatSlot(int index) { return ValidSlot(index) ? &gCombatSlots[index] : nullptr; }

// Relies on the naval classes being adjacent in the class order. The defender is recognised as the
// same unit as in slot 0 if that slot is already filled, so slot 0 has to be filled first.
int GetCombatSlotKind(int index) {
    if (!ValidSlot(index) || !gCombatSlots[index].equipment)
        return SLOT_EMPTY;
    const CombatSlot& s = gCombatSlots[index];
    if (index == SLOT_DEFENDER && gCombatSlots[0].equipment && SameUnit(&s.unit, &gCombatSlots[0].unit))
        return SLOT_SELF;
    int c = s.equipment->equipClass;
    if (c >= CLASS_UBOAT && c <= CLASS_LIGHT_CRUISER)
        return SLOT_NAVAL;
    return IsAircraftClass(c) ? SLOT_AIR : SLOT_GROUND;
}

bool FillCombatSlot(int index, const Unit* unit) {
    if (!unit || !ValidSlot(index))
        return false;
    // An attacking aircraft may be off the map; any other unit must have reached it.
    if (unit->status < UNIT_ON_MAP && !(index == SLOT_ATTACKER && gAircraftIsAttacker))
        return false;
    CombatSlot& s = gCombatSlots[index];
    // Wipes pending kills, suppression and combat values left from an earlier fight.
    s = CombatSlot{};
    s.unit = *unit;
    s.equipment = unit->equipment;
    // Rises with level: a cost of 20 gives 10 at level 0 and 40 at level 3.
    s.value = uint16_t(GetUnitCost(unit) * (unit->level + 1) / 2);
    s.strengthLeft = unit->strength;
    // Suppressed points do not fire, so strength 10 with suppression 3 leaves 7. Suppression at or
    // above strength gives 0 instead of wrapping.
    s.effectiveStrength = unit->suppression < unit->strength ? uint8_t(unit->strength - unit->suppression) : 0;
    // Comes last because GetCombatSlotKind reads the unit and equipment just stored in the slot.
    s.kind = uint8_t(GetCombatSlotKind(index));
    return true;
}

bool IsSlotDestroyed(int index) { return ValidSlot(index) && gCombatSlots[index].strengthLeft == 0; }

// A unit can have strength left and still be unable to attack, when suppression covers all of it.
// A preview gets the same answer without the message and the wait.
bool IsAttackCalledOff(int index, bool preview) {
    if (!ValidSlot(index))
        return true; // no slot, nothing to attack with
    if (gCombatSlots[index].effectiveStrength != 0)
        return false;
    if (!preview) {
        HookPrintTextBox(2, GetText(TEXT_GUI, GUI_NO_EFFECT));
        HookClearTextBox(1);
        HookClearTextBox(3);
        HookTimedWaitSeconds(1);
    }
    return true;
}

// Uses the order of the classes: ground targets run up to CLASS_AIR_DEFENSE and ground attackers
// lie below CLASS_FIGHTER. Artillery and helicopters count as attackers when the caller allows
// them.
bool IsGroundEngagement(const Unit* attacker, const Unit* defender, bool allowArtillery, bool allowHelicopter) {
    if (!attacker || !defender || attacker->status != UNIT_ON_MAP || defender->status != UNIT_ON_MAP)
        return false;
    if (UnitClass(defender) > CLASS_AIR_DEFENSE)
        return false;
    int c = UnitClass(attacker);
    if (allowHelicopter && c == CLASS_HELICOPTER)
        return true;
    if (c == CLASS_ARTILLERY)
        return allowArtillery;
    return c < CLASS_FIGHTER;
}

bool IsCloseTerrain(int terrain) {
    return terrain == TERRAIN_CITY || terrain == TERRAIN_FOREST || terrain == TERRAIN_JUNGLE ||
           terrain == TERRAIN_MOUNTAIN;
}

bool IsCloseCombat(const Unit* attacker, const Unit* defender, int range, bool ambush) {
    if (!attacker || !defender || range != 1)
        return false;
    // Artillery is drawn into close combat when it is ambushed, not by its own attack.
    if (UnitClass(attacker) == CLASS_ARTILLERY && !ambush)
        return false;
    if (FliesInAir(attacker) || FliesInAir(defender))
        return false;
    int terrain = GetTerrainType(defender->col, defender->row);
    if (!IsCloseTerrain(terrain))
        return false;
    // In a city every ground attacker that got this far fights at close quarters; in the other
    // close terrain infantry does so without regard to roads.
    if (terrain == TERRAIN_CITY || UnitClass(attacker) == CLASS_INFANTRY)
        return true;
    // Other classes avoid close combat when a road leaves the attacker's hex towards the defender.
    int dir = GetHexDirection(attacker->col, attacker->row, defender->col, defender->row);
    return !(TerrainRoads(attacker->col, attacker->row) & (1 << dir));
}

// Looks at the neighbour in the given direction; col and row are local copies that the step
// overwrites. Close terrain blocks, and so does a unit of another side on the map there, unless it
// is an aircraft. A direction that leads nowhere does not block.
bool IsHexBlockingFire(int col, int row, int direction, int side) {
    if (direction < 0 || direction >= DIR_COUNT || !GetAdjacentHex(direction, &col, &row))
        return false;
    if (IsCloseTerrain(GetTerrainType(col, row)))
        return true;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.col == col && u.row == row && !IsAircraftClass(UnitClass(&u)))
                return true;
    }
    return false;
}

bool HasLineOfFire(int col1, int row1, int col2, int row2, int side) {
    int dir = GetHexDirection(col1, row1, col2, row2);
    // Belongs to the direction just computed, so it is read before anything else is called. When
    // set, it holds the two directions the line runs between.
    uint8_t pair = gDirectionPair;
    if (!pair)
        return !IsHexBlockingFire(col1, row1, dir, side);
    // One open hex of the two is enough for the shot.
    for (int d = 0; d < DIR_COUNT; d++)
        if ((pair & (1 << d)) && !IsHexBlockingFire(col1, row1, d, side))
            return true;
    return false;
}

// A chain of vetoes used for both the attack and the return fire, told apart by asAttacker.
// Whatever is not ruled out may fire.
bool CanFire(const Unit* firer, const Unit* target, int range, bool asAttacker, bool ambush, bool closeCombat) {
    if (!firer || !target || !firer->equipment || !target->equipment)
        return false;
    const EquipRecord* e = firer->equipment;
    int targetClass = target->equipment->equipClass;
    if (firer->side == target->side)
        return false;
    if (gAmmoRule && firer->ammo == 0)
        return false;
    if (asAttacker && (firer->flags & UNIT_FIRED))
        return false;
    if (ambush && asAttacker &&
        (HasLeaderPower(target, LEADER_CLASS_POWER_SAFE_AMBUSH) || HasLeaderPower(target, LEADER_POWER_SAFE_AMBUSH)))
        return false;
    // The flag stops return fire at ground targets, not at aircraft or in an ambush.
    if (!asAttacker && !ambush && (e->equipFlags & EQUIP_NO_RETURN_FIRE) && targetClass < CLASS_FIGHTER)
        return false;
    // A unit that has moved into a river hex without a road cannot attack from it, unless it flies
    // or has one of the two bridging abilities.
    if (asAttacker && (firer->flags & UNIT_MOVED) && !UnitHasAttachment(firer, ATTACH_BRIDGE_ENG) &&
        !(e->equipFlags & EQUIP_ENGINEER_4) && e->medium != MEDIUM_AIR && !HasRoad(firer->col, firer->row) &&
        GetTerrainType(firer->col, firer->row) == TERRAIN_RIVER)
        return false;
    if (closeCombat)
        range = 1;
    if (GetFireRange(firer) < range)
        return false;
    // Artillery normally fires over obstacles, since IsGroundEngagement refuses it here. In an
    // ambush it is let in and needs a clear line as well.
    if (range == 2 && asAttacker && IsGroundEngagement(firer, target, ambush, false) &&
        !HasLineOfFire(firer->col, firer->row, target->col, target->row, firer->side))
        return false;
    int tt = target->equipment->targetType;
    // Also turns away an unknown target type, whose attack value is -1, before the type is used as
    // an index below.
    if (closeCombat ? e->closeCombat == 0 : EquipAttackFor(e, tt) <= 0)
        return false;
    if (asAttacker && !ambush) {
        // Indexed by target type, so the order has to be soft, hard, air, helicopter.
        static const uint32_t defOnly[4] = {EQUIP_DEF_SOFT, EQUIP_DEF_HARD, EQUIP_DEF_AIR, EQUIP_DEF_HELI};
        if (closeCombat ? (e->equipFlags & EQUIP_NO_CLOSE_ATTACK) != 0 : (e->equipFlags & defOnly[tt]) != 0)
            return false;
    }
    bool attackerOrAmbush = asAttacker || ambush;
    // Artillery cannot be hit by ordinary return fire. The next test gives air defence the same
    // protection, except from helicopters.
    if (targetClass == CLASS_ARTILLERY && !attackerOrAmbush)
        return false;
    if (targetClass == CLASS_AIR_DEFENSE && !attackerOrAmbush && e->equipClass != CLASS_HELICOPTER)
        return false;
    if (targetClass == CLASS_UBOAT && GetTerrainType(target->col, target->row) != TERRAIN_PORT &&
        e->equipClass != CLASS_TAC_BOMBER && e->equipClass != CLASS_DESTROYER)
        return false;
    return true;
}

// 2 lets the defender keep entrenchment and terrain cover, 1 leaves cover alone and 0 takes both.
// The defender's own power is tested first, so it beats the powers of the firing unit.
int GetEntrenchmentRule(const Unit* defendingUnit, const Unit* firingUnit, int terrain) {
    if (HasLeaderPower(defendingUnit, LEADER_POWER_KEEPS_COVER))
        return 2;
    if (HasLeaderPower(firingUnit, LEADER_POWER_STREET_FIGHTER) && (terrain == TERRAIN_CITY || terrain == TERRAIN_PORT))
        return 0;
    if ((firingUnit && firingUnit->equipment && (firingUnit->equipment->equipFlags & EQUIP_ENGINEER_1)) ||
        HasLeaderPower(firingUnit, LEADER_POWER_ENGINEER))
        return 1;
    return 2;
}

// Zero stays zero, so a unit that cannot attack gains nothing from later bonuses. A reduction
// stops at 1: 5 raised by 4 gives 9, and 3 lowered by 4 gives 1.
void AdjustByLevel(uint16_t* value, bool subtract, int amount) {
    if (!value || *value == 0)
        return;
    if (!subtract)
        *value = uint16_t(*value + amount);
    else
        *value = *value > amount ? uint16_t(*value - amount) : 1;
}

// Attack of u against a target type (close combat: its close-combat value), raised by its level.
static uint16_t AttackValue(const Unit* u, int targetType, bool closeCombat) {
    int v = 0;
    if (closeCombat)
        v = GetUnitCloseCombat(u);
    else
        switch (targetType) {
        case TARGET_SOFT: v = GetUnitSoftAttack(u); break;
        case TARGET_HARD: v = GetUnitHardAttack(u); break;
        case TARGET_AIR: v = GetUnitAirAttack(u); break;
        case TARGET_HELI: v = GetUnitHeliAttack(u); break;
        default: DebugPrint("ERROR : ATTACK Bad Defense Type\n"); break;
        }
    // A negative value becomes 0 before the level is added, and AdjustByLevel then leaves it
    // there.
    uint16_t att = uint16_t(v < 0 ? 0 : v);
    AdjustByLevel(&att, false, u->level);
    return att;
}

static uint16_t CoverValue(const Unit* u, int terrain) {
    // A terrain outside the table gives no cover; helicopters get half, rounded down.
    int cover = terrain >= 0 && terrain < TERRAIN_COUNT ? gTerrainCover[terrain] : 0;
    return uint16_t(UnitClass(u) == CLASS_HELICOPTER ? cover / 2 : cover);
}

// Units of the side standing next to u in its layer whose leader has power 20 raise u's values.
static void AddLeaderNeighbours(const Unit* u, uint16_t* attack, uint16_t* defence) {
    // Aircraft look for neighbours in the air layer and the rest in the ground layer, so the two
    // never help each other.
    bool air = FliesInAir(u);
    for (int dir : HEX_NEIGHBOUR_DIRS) {
        int col = u->col, row = u->row;
        if (!GetAdjacentHex(dir, &col, &row))
            continue;
        const MoveCell* cell = GetMoveCell(col, row);
        if (!cell)
            continue;
        const Unit* n = GetUnitPtr(air ? cell->airPlayer : cell->groundPlayer, air ? cell->airUnit : cell->groundUnit);
        if (n && n->status == UNIT_ON_MAP && n->side == u->side && HasLeaderPower(n, LEADER_POWER_LEADER)) {
            // The attack goes through AdjustByLevel and may stay 0, while the defence is raised in
            // any case.
            AdjustByLevel(attack, false, n->level);
            *defence = uint16_t(*defence + n->level);
        }
    }
}

// Works out both directions of the exchange, a firing at b and b firing back. The totals are
// gathered in local variables and stored at the end, so a false result leaves the values in the
// slots as they were.
bool ComputeCombatValues(int a, int b, int range, CombatValueOptions options) {
    bool ambush = options.ambush, closeCombat = options.closeCombat, fist = options.fist, quiet = options.quiet;
    if (!ValidSlot(a) || !ValidSlot(b) || a == b || !gCombatSlots[a].equipment || !gCombatSlots[b].equipment)
        return false;
    CombatSlot& sa = gCombatSlots[a];
    CombatSlot& sb = gCombatSlots[b];
    const Unit* A = &sa.unit;
    const Unit* D = &sb.unit;
    int aClass = UnitClass(A), dClass = UnitClass(D);
    bool aArtillery = aClass == CLASS_ARTILLERY;

    // Artillery in the attacker slot gets the bonus when a unit of its side with this attachment
    // stands in the target's hex or next to it. The search is skipped if the caller has already
    // set the option.
    if (a == SLOT_ATTACKER && aArtillery && !fist)
        for (int p = 0; p < MAX_PLAYERS && !fist; p++) {
            if (!IsPlayingSlot(p) || GetPlayerSide(p) != A->side)
                continue;
            for (const Unit& u : gUnitTable[p])
                if (u.status == UNIT_ON_MAP && UnitHasAttachment(&u, ATTACH_FIST) &&
                    HexDistance(u.col, u.row, D->col, D->row) < 2) {
                    fist = true;
                    break;
                }
        }

    int aTerrain = 0, dTerrain = 0;
    bool aRoad = false, dRoad = false;
    if (sa.kind != SLOT_AIR) {
        aTerrain = GetTerrainType(A->col, A->row);
        aRoad = HasRoad(A->col, A->row);
    }
    // A defending helicopter does use the terrain below it, unlike other aircraft, which keep
    // terrain 0.
    if (sb.kind != SLOT_AIR || dClass == CLASS_HELICOPTER) {
        dTerrain = GetTerrainType(D->col, D->row);
        dRoad = HasRoad(D->col, D->row);
    }
    // Close combat takes place in the defender's hex, so the attacker takes over its terrain and
    // roads.
    if (closeCombat) {
        aTerrain = dTerrain;
        aRoad = dRoad;
    }

    uint16_t aAtt = 0, dAtt = 0, aDef, dDef;
    // An ambushed unit may be unable to shoot and the fight still goes on with its attack at 0;
    // outside an ambush that ends the matter.
    if (CanFire(A, D, range, true, ambush, closeCombat))
        aAtt = AttackValue(A, D->equipment->targetType, closeCombat);
    else if (!ambush)
        return false;
    if (CanFire(D, A, range, false, ambush, closeCombat))
        dAtt = AttackValue(D, A->equipment->targetType, closeCombat);
    if (aAtt == 0 && dAtt == 0)
        return false;

    if (!closeCombat) {
        bool dFlies = dClass >= CLASS_FIGHTER && dClass <= CLASS_HELICOPTER;
        bool aFlies = aClass >= CLASS_FIGHTER && aClass <= CLASS_HELICOPTER;
        // Each side defends according to what is firing at it: air defence against aircraft,
        // ground defence against the rest, and for the defender a separate value against
        // artillery.
        aDef = uint16_t(dFlies ? GetUnitAirDefense(A) : A->equipment->groundDefense);
        if (aArtillery)
            dDef = D->equipment->indirectDefense;
        else if (aFlies)
            dDef = uint16_t(GetUnitAirDefense(D));
        else {
            dDef = D->equipment->groundDefense;
            if (dClass == CLASS_TAC_BOMBER && D->airMission == 4)
                dDef += 6;
            // The bonus holds in the defender slot, not for an anti-tank unit that is the target
            // in another slot.
            if (dClass == CLASS_ANTITANK && b == SLOT_DEFENDER)
                dDef += 4;
        }
    } else {
        // Here the close-combat rating takes the place of the ground, air and indirect defence.
        aDef = A->equipment->closeCombat;
        dDef = D->equipment->closeCombat;
        if (HasLeaderPower(A, LEADER_CLASS_POWER_GOOD_CLOSE_ATTACK)) {
            aDef += 4;
            AdjustByLevel(&aAtt, false, 4);
        }
        if (HasLeaderPower(D, LEADER_CLASS_POWER_GOOD_CLOSE_ATTACK)) {
            dDef += 4;
            AdjustByLevel(&dAtt, false, 4);
        }
    }
    // The level is added to the defences here; the attacks already received theirs in AttackValue.
    aDef += A->level;
    dDef += D->level;
    if (fist)
        AdjustByLevel(&aAtt, false, 4);
    // A ground unit standing in a river or stream without a road gives its opponent 4 on both
    // attack and defence. The next test does the same for the other side.
    if (!dRoad && !FliesInAir(D) && (dTerrain == TERRAIN_RIVER || dTerrain == TERRAIN_STREAM)) {
        aDef += 4;
        AdjustByLevel(&aAtt, false, 4);
    }
    if (!aRoad && !FliesInAir(A) && (aTerrain == TERRAIN_RIVER || aTerrain == TERRAIN_STREAM)) {
        AdjustByLevel(&dAtt, false, 4);
        dDef += 4;
    }
    // In an ambush b is the side lying in wait, so the bonus goes to it.
    if (ambush) {
        AdjustByLevel(&dAtt, false, 4);
        dDef += 4;
    }
    // Bad weather makes both sides harder to hit at a distance. The test after it starts at milder
    // weather and helps air defence units against air targets.
    if (!closeCombat && gWeather > WEATHER_OVERCAST && gWeatherEffects) {
        aDef += 3;
        dDef += 3;
    }
    if (gWeather > WEATHER_FAIR && gWeatherEffects) {
        if (aClass == CLASS_AIR_DEFENSE && D->equipment->targetType == TARGET_AIR)
            AdjustByLevel(&aAtt, false, 2);
        if (dClass == CLASS_AIR_DEFENSE && A->equipment->targetType == TARGET_AIR)
            AdjustByLevel(&dAtt, false, 2);
    }
    if (aClass == CLASS_INFANTRY && dClass == CLASS_ANTITANK)
        aDef += 2;
    // Comes on top of the general ambush bonus, so ambushed artillery faces 7 more defence in all.
    if (aArtillery && ambush)
        dDef += 3;
    if (dClass == CLASS_ARTILLERY)
        aDef += 3;
    // Artillery firing at a target that is not fully spotted loses accuracy, expressed as extra
    // defence: 2 when it is seen, 4 when its presence alone is known.
    if (aArtillery && !ambush) {
        int spotted = SpottedLevel(D);
        if (spotted == SPOT_SEEN)
            dDef += 2;
        else if (spotted == SPOT_PRESENT)
            dDef += 4;
    }
    // Entrenchment counts double against artillery, so a level of 3 adds 6 instead of 3.
    int rule = GetEntrenchmentRule(D, A, dTerrain);
    if (rule == 2)
        dDef += uint16_t(D->entrenchment * (aArtillery ? 2 : 1));
    if (rule >= 1)
        dDef += CoverValue(D, dTerrain);
    // The attacker benefits from its own position if it has not moved. The two units change places
    // in the call because a is now the one being shot at.
    if (!ambush && !closeCombat && !(A->flags & UNIT_MOVED)) {
        rule = GetEntrenchmentRule(A, D, aTerrain);
        if (rule == 2)
            aDef += A->entrenchment;
        if (rule >= 1)
            aDef += CoverValue(A, aTerrain);
    }
    if (sa.kind == SLOT_AIR && sb.kind == SLOT_GROUND && HasLeaderPower(A, LEADER_POWER_STRAFFER))
        AdjustByLevel(&aAtt, false, 4);
    if (HasLeaderPower(A, LEADER_POWER_ATTACK)) {
        AdjustByLevel(&aAtt, false, 2);
        aDef += 2;
    }
    if (HasLeaderPower(D, LEADER_POWER_DEFEND)) {
        AdjustByLevel(&dAtt, false, 2);
        dDef += 2;
    }
    // Repeated attacks wear a defender down by 2 each. A defence of 7 after four attacks would
    // fall to -1 and is held at 0, since the value is unsigned. Artillery and tactical bombers do
    // not profit from this.
    if (a == SLOT_ATTACKER && !aArtillery && aClass != CLASS_TAC_BOMBER) {
        int less = 2 * D->timesAttacked;
        dDef = dDef > less ? uint16_t(dDef - less) : 0;
    }
    // Comes after the reduction above, so help from neighbours still counts when the defence has
    // dropped to 0. The supporting unit receives no such help itself.
    if (a != SLOT_SUPPORT)
        AddLeaderNeighbours(A, &aAtt, &aDef);
    AddLeaderNeighbours(D, &dAtt, &dDef);

    sa.attack = aAtt;
    sa.defence = aDef;
    sb.attack = dAtt;
    sb.defence = dDef;
    if (!quiet)
        DebugPrint("combat %d/%d: attack %u defence %u against attack %u defence %u\n", a, b, aAtt, aDef, dAtt, dDef);
    return true;
}

// Starts from the effective strength and halves it for each handicap, rounding down each time. At
// range 2 in a ground engagement a strength of 10 gives a tank 5 shots and infantry 2. A unit with
// no effective strength gets none, any other at least one.
uint16_t ShotsPerVolley(int firerSlot, int targetSlot, int range, bool groundEngagement) {
    if (!ValidSlot(firerSlot) || !ValidSlot(targetSlot))
        return 0;
    const CombatSlot& f = gCombatSlots[firerSlot];
    int shots = f.effectiveStrength;
    if (shots == 0)
        return 0;
    int c = UnitClass(&f.unit);
    if (c == CLASS_ARTILLERY && firerSlot == SLOT_SUPPORT && range > 1)
        shots /= 2;
    if (gWeatherEffects && gWeather > WEATHER_OVERCAST && f.kind == SLOT_AIR &&
        !HasLeaderPower(&f.unit, LEADER_POWER_ALL_WEATHER))
        shots /= 2;
    if (range > 1 && groundEngagement && !HasLeaderPower(&f.unit, LEADER_POWER_FULL_RANGE_FIRE) &&
        !HasLeaderPower(&f.unit, LEADER_CLASS_POWER_FULL_RANGE_FIRE)) {
        shots /= 2;
        if (c != CLASS_TANK && c != CLASS_HELICOPTER && c != CLASS_ANTITANK)
            shots /= 2;
    }
    return uint16_t(shots < 1 ? 1 : shots);
}

// Counts faces of a 20-sided die instead of rolling, each worth 5 percent. With thresholds 15 and
// 11, difference 0 and 10 shots, 6 killing faces give 3 kills and 4 suppressing faces give 4 half
// points, so the suppression result is 7. It is in half points, as in FireVolley's dice loop.
void ExpectedVolleyResult(int threshold, int difference, int shots, int* kills, int* suppression) {
    int killFaces = 21 - threshold + difference;
    int firstSuppress = threshold - gSuppressThreshold;
    int suppressFaces = firstSuppress;
    // A natural 20 kills whatever the difference, so one killing face remains. The shortfall comes
    // off the suppressing faces: a difference of -8 gives -2 killing faces, corrected to 1, and
    // leaves 1 suppressing face.
    if (killFaces < 1) {
        suppressFaces += killFaces - 1;
        killFaces = 1;
    }
    int bound = 19 - firstSuppress;
    // At a high difference the suppressing range runs into the natural 1, which has no effect. A
    // difference of 10 gives 16 killing faces against a bound of 15, so one of the four
    // suppressing faces is lost.
    if (killFaces > bound)
        suppressFaces -= killFaces - bound;
    if (killFaces > 19)
        killFaces = 19;
    if (suppressFaces < 0)
        suppressFaces = 0;
    int k = (killFaces * shots * 5 + 50) / 100;
    if (kills)
        *kills = k;
    if (suppression)
        *suppression = k + (suppressFaces * shots * 5 + 25) / 50;
}

// Adds to the pending kills and suppression of the target without touching its strength, which
// ApplyCombatLosses does later. False means that no shot was fired.
bool FireVolley(int firerSlot, int targetSlot, int range, bool groundEngagement, bool preview) {
    if (!ValidSlot(firerSlot) || !ValidSlot(targetSlot) || firerSlot == targetSlot)
        return false;
    CombatSlot& f = gCombatSlots[firerSlot];
    CombatSlot& t = gCombatSlots[targetSlot];
    int shots = ShotsPerVolley(firerSlot, targetSlot, range, groundEngagement);
    if (f.attack == 0 || shots == 0 || !f.equipment)
        return false;
    if (!preview) {
        if (gAmmoRule)
            UseAmmunition(&f.unit);
        f.unit.flags |= UNIT_FIRED_THIS_TURN;
        UpdateUnitSpotted(&f.unit);
        HookCentreViewOnPair(f.unit.col, f.unit.row, t.unit.col, t.unit.row);
    }
    // An advantage beyond 4 counts at two fifths, so 14 becomes 8. The leader powers are applied
    // afterwards and keep their full weight of 2.
    int difference = int(f.attack) - int(t.defence);
    if (difference > 4)
        difference = (2 * difference - 8) / 5 + 4;
    if (HasLeaderPower(&t.unit, LEADER_POWER_HARD_TO_HIT))
        difference -= 2;
    if (HasLeaderPower(&f.unit, LEADER_POWER_SHARPSHOOTER))
        difference += 2;

    int kills = 0, suppression = 0;
    if (!preview) {
        if (f.unit.col == t.unit.col && f.unit.row == t.unit.row) {
            HideHexOccupant(f.unit.col, f.unit.row, FliesInAir(&f.unit) ? 1 : 0);
            HookRedrawMapObjects(false, true);
        }
        HookRotateUnitToward(f.unit.mapObject, t.unit.col, t.unit.row);
        HookAnimateFiring(f.unit.mapObject, 2000 + f.equipment->fireSound);
        int expectKills = 0, expectSuppression = 0;
        if (gAttackerClampsDice)
            ExpectedVolleyResult(gKillThreshold, difference, shots, &expectKills, &expectSuppression);
        for (int i = 0; i < shots; i++) {
            int roll = ROLL_DICE(1, 20);
            // The extreme faces take no modifier, which leaves every shot a chance to fail and a
            // chance to kill.
            if (roll != 1 && roll != 20)
                roll += difference;
            // Suppression is counted in half points, one for a kill and two for a suppressing hit,
            // and halved further down. Three kills and two suppressing hits make 7, which becomes
            // 3.
            if (roll >= gKillThreshold) {
                kills++;
                suppression++;
            } else if (roll >= gSuppressThreshold)
                suppression += 2;
        }
        // The attacker suffers at most the expected losses, and a target in another slot at least
        // the expected ones.
        if (gAttackerClampsDice) {
            if (targetSlot == SLOT_ATTACKER) {
                kills = kills < expectKills ? kills : expectKills;
                suppression = suppression < expectSuppression ? suppression : expectSuppression;
            } else {
                kills = kills > expectKills ? kills : expectKills;
                suppression = suppression > expectSuppression ? suppression : expectSuppression;
            }
        }
    } else
        ExpectedVolleyResult(gKillThreshold, difference, shots, &kills, &suppression);

    // A defending recon unit turns half of its kills into suppression. Of 5 kills 3 remain, and
    // the other 2 add 4 half points, or 2 suppression after the halving.
    if (targetSlot == SLOT_DEFENDER && groundEngagement && UnitClass(&t.unit) == CLASS_RECON) {
        int half = kills / 2;
        kills -= half;
        suppression += 2 * half;
    }
    // The strength that earlier volleys of this fight have not already claimed.
    int room = t.strengthLeft > t.kills ? t.strengthLeft - t.kills : 0;
    if (kills >= room) {
        // The test for room enters the kill once, for the volley that finishes the unit.
        if (!preview && room > 0)
            UpdateDossier(&f.unit, &t.unit);
        kills = room;
    }
    t.kills = uint8_t(t.kills + kills);
    suppression /= 2;
    if (HasLeaderPower(&f.unit, LEADER_POWER_MORE_SUPPRESSION))
        suppression = suppression * 3 / 2;
    // Held at 255 because the slot stores it in a byte.
    int pending = t.suppression + suppression;
    t.suppression = uint8_t(pending > 255 ? 255 : pending);

    if (!preview && kills > 0) {
        int threat = 0;
        // How dangerous the target was to the firer. A supporting unit is not shot back at by it,
        // and a target without an attack is no threat, so both give 0.
        if (t.attack != 0 && firerSlot != SLOT_SUPPORT) {
            int edge = int(t.attack) + 6 - int(f.defence);
            threat = (edge < 1 ? 1 : edge) * t.effectiveStrength / 10;
        }
        int difficulty = int(t.defence) + 6 - int(f.attack);
        if (difficulty < 1)
            difficulty = 1;
        // Each kill is worth at most 15 points before the division. A threat of 8 and a difficulty
        // of 3 with 2 kills make 22, which gives 11 experience, or 4 for a tactical bomber.
        int points = (threat + difficulty < 15 ? threat + difficulty : 15) * kills;
        if (points) {
            points /= UnitClass(&f.unit) == CLASS_TAC_BOMBER ? 5 : 2;
            if (points < 1)
                points = 1;
        }
        GainExperience(points, &f.unit);
        GainExperience(2 * kills, &t.unit);
    }
    return true;
}

// Reads the pending results, so it has to run before ApplyCombatLosses clears them.
void ShowVolleyResult(int slot) {
    if (!ValidSlot(slot))
        return;
    const CombatSlot& s = gCombatSlots[slot];
    char text[128];
    snprintf(text, sizeof text, "%s=%d, %s=%d", GetText(TEXT_GUI, GUI_LOSSES), s.kills,
             GetText(TEXT_GUI, GUI_SUPPRESSED), s.suppression);
    // Both tables are indexed by slot; the first and third slots share a text box.
    static const int box[COMBAT_SLOTS] = {1, 3, 1};
    static const int flagLeft[COMBAT_SLOTS] = {30, 70, 20};
    HookPrintTextBox(box[slot], text);
    HookDrawVolleyFlag(box[slot], s.unit.nation, flagLeft[slot]);
}

// Settles the pending results of one slot. A preview changes the numbers in the slot as well, but
// shows nothing and destroys nothing.
void ApplyCombatLosses(int slot, bool preview, bool lasting) {
    if (!ValidSlot(slot) || !gCombatSlots[slot].equipment)
        return;
    CombatSlot& s = gCombatSlots[slot];
    Unit& u = s.unit;
    int kills = s.kills, suppression = s.suppression;
    // Kills and suppression together cannot exceed the strength, and kills take precedence.
    // Strength 8 with 5 kills and 6 suppression leaves 3 suppression.
    if (kills + suppression > u.strength) {
        if (kills >= u.strength) {
            kills = u.strength;
            suppression = 0;
        } else
            suppression = u.strength - kills;
    }
    s.kills = uint8_t(kills);
    s.suppression = uint8_t(suppression);
    int eff = s.effectiveStrength - kills - suppression;
    s.effectiveStrength = uint8_t(eff < 0 ? 0 : eff);
    u.strength = uint8_t(u.strength - kills);
    s.strengthLeft = uint8_t(s.strengthLeft > kills ? s.strengthLeft - kills : 0);
    // Suppression stays with a defender when the caller asks for it; otherwise it lowers the
    // effective strength in the slot and nothing more.
    if (lasting && slot == SLOT_DEFENDER) {
        int lastingSuppression = u.suppression + suppression;
        u.suppression = uint8_t(lastingSuppression > 255 ? 255 : lastingSuppression);
    }
    if (!preview) {
        CountAirMissionLosses(&u, kills);
        ShowVolleyResult(slot);
    }
    // Cleared so that a later volley starts from zero and these losses are not taken twice.
    s.kills = 0;
    s.suppression = 0;
    if (preview || u.strength != 0)
        return;
    if (UnitClass(&u) == CLASS_TAC_BOMBER) {
        // The unit being carried is lost with the aircraft, and the pointer is cleared so that
        // nothing refers to it afterwards.
        if ((u.airMission == 2 || u.airMission == 3) && gMissionCargoUnit) {
            DestroyUnit(gMissionCargoUnit, false, true);
            gMissionCargoUnit = nullptr;
        }
        ShowHexOccupant(u.col, u.row, 0);
        StoreMissionExperience(&u);
        // Copied because the hex is needed again after the unit has been passed to DestroyUnit.
        int col = u.col, row = u.row;
        // Cleared first: the aircraft's slot is free once it is destroyed.
        if (gMissionAircraft && SameUnit(gMissionAircraft, &u))
            gMissionAircraft = nullptr;
        DestroyUnit(&u, true, true);
        ShowHexOccupant(col, row, 1);
    } else
        DestroyUnit(&u, true, true);
}

// Experience stops at 65535 instead of wrapping, and levels stop at MAX_UNIT_LEVEL. One gain can
// raise several levels.
void GainExperience(int points, Unit* unit) {
    if (!unit || points <= 0)
        return;
    int experience = unit->experience + points;
    unit->experience = uint16_t(experience > 65535 ? 65535 : experience);
    // Level 0 needs 100 and level 2 needs 300. A unit at level 0 with startLevel 3 and 150
    // experience keeps the threshold of 100 and climbs straight to 3, where the threshold becomes
    // 400 and stops it.
    int threshold = (unit->level + 1) * 100;
    // Below startLevel (after replacements) the unit climbs back on the entry threshold; from
    // startLevel on every level needs its own hundred.
    while (unit->experience >= threshold && unit->level < MAX_UNIT_LEVEL) {
        unit->level++;
        // Passed for levels the unit has not held before. Raising startLevel along with the level
        // keeps a regained level from being recorded, or tried for a leader, a second time.
        if (unit->level > unit->startLevel) {
            RecordCampaignLevel(unit->player, unit->unitIx, unit->level);
            TryCreateLeader(unit, 0, true);
            unit->startLevel = unit->level;
        }
        if (unit->level >= unit->startLevel)
            threshold = (unit->level + 1) * 100;
    }
}
