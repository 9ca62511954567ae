// Army.h -- the army screen (mode 25): the player's units, their detail card and orders; the unit-list order
#pragma once
#include <cstdint>
#include "world/Equipment.h"

struct UnitListEntry;

constexpr int ARMY_LIST_SIZE = 100;
extern UnitListEntry gArmyList[ARMY_LIST_SIZE];
extern int16_t gArmyCount, gArmyFirst;
extern int16_t gArmyPanelUnit;             // -1 none
extern int16_t gClassFirstIndex[CLASS_COUNT]; // first list position of each class after SortUnitList, -1 none

// Keys and a stable ascending sort of gCurrentPlayer's units in list.
void SortUnitList(UnitListEntry* list, int count);
void BuildArmyList();
void InitArmyScreen();
void DrawArmyScreen();
void LeaveArmyScreen();

void RegisterArmyScreen();
