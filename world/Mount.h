// Mount.h -- boarding and landing: a unit's base equipment and its air or sea transport
#pragma once
#include "world/Unit.h"
#include <cstdint>

constexpr int HEX_LIST_SIZE = 9;

struct HexListEntry {
    int16_t col;
    int16_t row;
};

extern HexListEntry gHexList[HEX_LIST_SIZE];
extern int16_t gHexListCount;

// slot 0 = base equipment, 1 = transport.
bool ChangeMount(Unit* unit, int slot, bool send);
bool CanChangeMount(const Unit* unit, int slot);
bool EmbarkUnit(Unit* unit, bool fromMessage);
bool ListDisembarkHexes(const Unit* unit);
// Refused (false) unless (col, row) is one of ListDisembarkHexes' hexes.
bool DisembarkUnit(Unit* unit, int col, int row, bool moved, bool fromMessage);
// May the base equipment of unit enter the hex (terrain cost not impassable).
bool BaseMayEnter(const Unit* unit, int col, int row);
