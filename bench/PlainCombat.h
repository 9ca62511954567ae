// PlainCombat.h -- the floor of a combat value, for the combat benchmarks' baselines
#pragma once
#include "world/Equipment.h"
#include "world/Mapfile.h"
#include "world/Unit.h"

// What any combat value must read and combine, written without our helpers: the attack the
// target's type calls for against the defence with entrenchment and the hex's terrain, each
// scaled by strength, and their ratio.
inline int PlainCombatValue(const Unit& a, const Unit& d) {
    const EquipRecord& ea = *a.equipment;
    const EquipRecord& ed = *d.equipment;
    int attack = (ed.targetType == TARGET_HARD ? ea.hardAttack : ea.softAttack) * a.strength;
    int terrain =
        d.col >= 0 && d.row >= 0 && d.col < MAP_COLUMNS && d.row < MAP_ROWS ? gMap.cells[d.row][d.col].terrain : 0;
    int defence = (ed.groundDefense + d.entrenchment + (terrain == TERRAIN_CLEAR ? 0 : 1)) * d.strength;
    return attack * 16 / (defence + 1);
}
