// Supply.h -- the units' turn start and end, digging in, ammunition and replacements
#pragma once
#include "world/Unit.h"

void StartUnitsTurn(int player);
void EndUnitsTurn(int player);
void AddEntrenchmentForPlayer(int player);
void GrowEntrenchment(Unit* unit);
void AutoSupplyPlayer(int player);
void RefillAmmunition(int player);

// The unit panel's questions: may the unit take ammunition / replacements now.
bool CheckSupply(const Unit* unit);
bool CheckReplacements(const Unit* unit);
void SupplyUnit(Unit* unit, bool fromMessage);
void TakeReplacements(Unit* unit, bool fromMessage);
// Applies n replacement points with the new experience and cost (shared with the REPLACEMENTS applier).
void ApplyReplacements(Unit* unit, int points, int experience, int cost);
bool ComputeSupply(const Unit* unit, int adjacentEnemies, int* amount, bool anywhere);
int ClampSupply(int ammo, int full, bool isAir, int terrain);
bool IsNearOwnAirfield(const Unit* unit);
int ComputeReplacements(Unit* unit, int adjacentEnemies, int* experience, int* cost, bool anywhere);
