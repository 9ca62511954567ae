// Leader.cpp -- the leader table, leader creation by chance and the leader powers
#include "world/Leader.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Values.h"

// Units refer to an entry by player and by leaderSlot, which is the entry's index plus one, so 0
// can mean no leader. Moving entries without rewriting the units' leaderSlot would hand units the
// wrong leaders.
Leader gLeaderTable[MAX_PLAYERS][LEADERS_PER_PLAYER] = {};

// Indexed by equipment class, so the order must follow the class numbers. An entry of 0 also bars
// that class from getting a leader in TryCreateLeader.
const uint8_t gLeaderClassPower[CLASS_COUNT] = {
    LEADER_POWER_NONE,
    LEADER_CLASS_POWER_GOOD_CLOSE_ATTACK,
    LEADER_CLASS_POWER_EXTRA_MOVE,
    LEADER_CLASS_POWER_FAR_SIGHT,
    LEADER_CLASS_POWER_FULL_RANGE_FIRE,
    LEADER_POWER_NONE,
    LEADER_POWER_NONE,
    LEADER_POWER_NONE,
    LEADER_CLASS_POWER_FIRES_AGAIN,
    LEADER_CLASS_POWER_LONG_RANGE,
    LEADER_POWER_NONE,
    LEADER_CLASS_POWER_SAFE_AMBUSH,
    LEADER_CLASS_POWER_NO_SUPREMACY_CUT,
};

// Fields are read one by one in exactly the order WriteLeaderImage puts them; a change to one
// routine needs the same change in the other.
void ReadLeaderImage(ByteReader& from, Leader& l) {
    uint8_t image[LEADER_IMAGE_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    l.flags = ReadU16(r);
    ReadBytes(r, l.zero, sizeof l.zero);
    l.nameIndex = ReadI16(r);
    l.randomPower = ReadU8(r);
    l.classPower = ReadU8(r);
}

void WriteLeaderImage(ByteWriter& w, const Leader& l) {
    WriteU16(w, l.flags);
    WriteBytes(w, l.zero, sizeof l.zero);
    WriteI16(w, l.nameIndex);
    WriteU8(w, l.randomPower);
    WriteU8(w, l.classPower);
}

// Slot 1 gives entry 0. A null unit, a player out of range or a slot outside 1..LEADERS_PER_PLAYER
// gives null. LEADER_IN_USE isn't consulted, because the unit's slot alone decides.
Leader* GetUnitLeader(const Unit* unit) {
    if (!unit || unit->player >= MAX_PLAYERS || unit->leaderSlot == 0 || unit->leaderSlot > LEADERS_PER_PLAYER)
        return nullptr;
    return &gLeaderTable[unit->player][unit->leaderSlot - 1];
}

bool HasLeaderPower(const Unit* unit, LeaderPower power) {
    const Leader* l = GetUnitLeader(unit);
    return l && (l->classPower == power || l->randomPower == power);
}

// Each nation draws from its own run of the leader name texts, and some nations share one. Nation
// 20's run, 103 to 212, spans those of nations 8, 9, 10 and 13. Nations without a case use 373 to
// 455. Every call costs one die roll, which matters when dice are replayed.
void PickLeaderNameIndex(int16_t* index, int nation) {
    int first = 373, count = 83;
    switch (nation) {
    case 2:
    case 17:
        first = 273;
        count = 40;
        break;
    case 3:
    case 16:
        first = 0;
        count = 67;
        break;
    case 4:
        first = 343;
        count = 30;
        break;
    case 5:
    case 6:
        first = 67;
        count = 36;
        break;
    case 7:
        first = 313;
        count = 30;
        break;
    case 8:
        first = 163;
        count = 30;
        break;
    case 9:
        first = 103;
        count = 30;
        break;
    case 10:
        first = 133;
        count = 30;
        break;
    case 11:
        first = 213;
        count = 30;
        break;
    case 12:
    case 19:
        first = 486;
        count = 23;
        break;
    case 13:
        first = 193;
        count = 20;
        break;
    case 14:
        first = 456;
        count = 30;
        break;
    case 15:
        first = 243;
        count = 30;
        break;
    case 18:
        first = 509;
        count = 20;
        break;
    case 20:
        first = 103;
        count = 110;
        break;
    default: break;
    }
    *index = int16_t(first + ROLL_DICE(1, count) - 1);
}

// Rolls afresh on each call, so two calls for one nation can return different names.
const char* GetLeaderName(int nation) {
    int16_t index;
    PickLeaderNameIndex(&index, nation);
    return GetText(TEXT_LEADER_NAMES, index);
}

// Returns a zero-based index, or -1 for a bad player or a full table. Only the mark and the name
// are set here; the caller must fill both powers and store the index plus one in the unit.
int AllocLeader(int player) {
    if (player < 0 || player >= MAX_PLAYERS)
        return -1;
    Leader* table = gLeaderTable[player];
    // The marks are rebuilt from the units before the search, so an entry whose unit has left the
    // table becomes free again without a call to FreeLeader.
    for (int i = 0; i < LEADERS_PER_PLAYER; i++)
        table[i].flags &= uint16_t(~LEADER_IN_USE);
    for (const Unit& u : gUnitTable[player])
        if (u.status != UNIT_FREE && u.leaderSlot >= 1 && u.leaderSlot <= LEADERS_PER_PLAYER)
            table[u.leaderSlot - 1].flags |= LEADER_IN_USE;
    for (int i = 0; i < LEADERS_PER_PLAYER; i++) {
        if (table[i].flags & LEADER_IN_USE)
            continue;
        table[i].flags |= LEADER_IN_USE;
        PickLeaderNameIndex(&table[i].nameIndex, gScenarioHeader.players[player].nations[0]);
        return i;
    }
    return -1;
}

// Takes the zero-based index, not leaderSlot. Only the mark is cleared: a unit still holding the
// slot keeps its leader, and the next AllocLeader marks the entry again.
void FreeLeader(int player, int index) {
    if (player >= 0 && player < MAX_PLAYERS && index >= 0 && index < LEADERS_PER_PLAYER)
        gLeaderTable[player][index].flags &= uint16_t(~LEADER_IN_USE);
}

// Filters the random draw so that a leader doesn't get a power its unit's class, equipment or the
// game mode rules out. Powers without a case suit every unit that has equipment.
bool LeaderPowerSuitsUnit(int power, const Unit* unit) {
    if (!unit || !unit->equipment)
        return false;
    int c = UnitClass(unit);
    uint32_t flags = unit->equipment->equipFlags;
    bool air = IsAircraftClass(c);
    bool ada = c == CLASS_AIR_DEFENSE, arty = c == CLASS_ARTILLERY;
    switch (power) {
    case LEADER_POWER_SAFE_AMBUSH:
    case LEADER_POWER_FIRES_FIRST:
    case LEADER_POWER_WEARS_DOWN: return !ada && !arty;
    // An upgrade discount is offered only in a campaign or the editor, and not to units flagged
    // UNIT_NO_VALUE.
    case LEADER_POWER_CHEAP_UPGRADE: return (gCampaignRunning || gEditorActive) && !(unit->flags & UNIT_NO_VALUE);
    case LEADER_POWER_MORE_SUPPRESSION:
    case LEADER_POWER_STREET_FIGHTER:
    case LEADER_POWER_NEVER_RETREATS: return !air && !ada && !arty;
    case LEADER_POWER_ROUGH_AS_CLEAR:
    case LEADER_POWER_BEATS_ARTILLERY_SUPPORT: return c == CLASS_INFANTRY;
    case LEADER_POWER_ALL_WEATHER:
    case LEADER_POWER_STRAFFER:
    case LEADER_POWER_CLOSE_AIR_SUPPORT: return air;
    case LEADER_POWER_OVERRUN: return c != CLASS_TANK && !arty && !ada;
    case LEADER_POWER_ENGINEER: return c == CLASS_INFANTRY && !(flags & EQUIP_ENGINEER_2);
    case LEADER_POWER_MOVES_ON: return c != CLASS_RECON && c != CLASS_HELICOPTER;
    case LEADER_POWER_SHARPSHOOTER: return !air && !ada;
    case LEADER_POWER_IGNORES_ZONES: return !ada && !arty && !(flags & EQUIP_LIGHT_INFANTRY);
    case LEADER_POWER_KEEPS_COVER: return c == CLASS_INFANTRY || c == CLASS_ANTITANK || ada;
    case LEADER_POWER_OPPORTUNITY_FIRE: return c == CLASS_TANK;
    case LEADER_POWER_BRIDGING:
    case LEADER_POWER_DOUBLE_CAPTURE_PRESTIGE: return !air;
    case LEADER_POWER_FULL_RANGE_FIRE:
        return c != CLASS_ANTITANK && unit->equipment->range >= 2 && !air && !ada && !arty;
    case LEADER_POWER_NO_COUNTER_BATTERY: return arty;
    default: return true;
    }
}

// The random power of a new leader. Each draw costs a die roll; past LEADER_MAX_DRAWS (replayed
// dice past the record give one constant value) the first suitable power upward from the last
// draw is taken, so every machine ends with the same choice.
static int DrawLeaderPower(const Unit* unit, int power) {
    bool forced = power != 0 && power != LEADER_POWER_RANDOM;
    int p = LEADER_POWER_FIRST;
    for (int pass = 0; pass < LEADER_MAX_DRAWS; pass++) {
        p = ROLL_DICE(1, 35) + 8;
        // Tested after the roll, so a forced power still uses one die, and it is returned without
        // the suitability check.
        if (forced)
            return power;
        if (LeaderPowerSuitsUnit(p, unit))
            return p;
    }
    int span = LEADER_POWER_LAST - LEADER_POWER_FIRST + 1;
    for (int i = 0; i < span; i++) {
        // Steps upward from the last draw and wraps from the last power to the first. With a span
        // of 35 and p at offset 34, i = 1 gives (34 + 1 + 35) % 35 = 0, the first power.
        int q = LEADER_POWER_FIRST + (p - LEADER_POWER_FIRST + i + span) % span;
        if (LeaderPowerSuitsUnit(q, unit))
            return q;
    }
    return 0;
}

// A power of 0 means a chance roll and a random power; any other value makes success certain. Dice
// are used in a fixed order, first chance, then name, then power, and reordering them would break
// replay.
void TryCreateLeader(Unit* unit, int power, bool announce) {
    if (!unit || unit->leaderSlot)
        return;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    if (!base || base->equipClass >= CLASS_COUNT)
        return;
    int c = base->equipClass;
    // Forts, EQUIP_CSB equipment, aircraft other than helicopters and classes from CLASS_UBOAT up
    // never get a leader. They leave before any die is rolled.
    if (c == CLASS_FORT || (base->equipFlags & EQUIP_CSB) || (IsAircraftClass(c) && c != CLASS_HELICOPTER) ||
        c >= CLASS_UBOAT || gLeaderClassPower[c] == 0)
        return;
    // With leaderChance 25 the chance is 35, so a roll of 35 succeeds and 36 fails. The 120 lies
    // above any roll of 1 to 100, yet the die is still rolled.
    int chance = power ? 120 : unit->leaderChance + 10;
    if (ROLL_DICE(1, 100) > chance) {
        // Each failure raises the unit's later chance by 1 to 10, capped at 255 so the byte can't
        // wrap back to a small value.
        int grown = unit->leaderChance + ROLL_DICE(1, 10);
        unit->leaderChance = uint8_t(grown > 255 ? 255 : grown);
        return;
    }
    int index = AllocLeader(unit->player);
    if (index >= 0) {
        Leader& l = gLeaderTable[unit->player][index];
        unit->leaderSlot = uint8_t(index + 1);
        l.classPower = gLeaderClassPower[c];
        l.randomPower = uint8_t(DrawLeaderPower(unit, power));
    }
    if (announce)
        HookPlaySoundEffect(unit->side == 1 ? 3 : 4);
}
