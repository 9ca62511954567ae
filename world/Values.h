// Values.h -- effective values of units after attachments and leaders, and the small value formulas
#pragma once
#include "world/Unit.h"
#include <cstdint>

constexpr uint16_t MAX_PRESTIGE = 60000;

extern uint8_t gStatBoosted; // the last value asked for was raised by an attachment
extern uint16_t gPrestige[MAX_PLAYERS];
extern const uint8_t gRewardNations[7];

bool UnitHasAttachment(const Unit* unit, int code);
int GetUnitCloseCombat(const Unit* unit);
int GetUnitSoftAttack(const Unit* unit);
int GetUnitHardAttack(const Unit* unit);
int GetUnitAirAttack(const Unit* unit);
int GetUnitHeliAttack(const Unit* unit);
int GetUnitAirDefense(const Unit* unit);
int GetUnitMaxAmmo(const Unit* unit);

int GetFireRange(const Unit* unit);
int GetFullMovePoints(const Unit* unit);
void ResetMovePoints(Unit* unit);
int GetFullStrength(const Unit* unit);
void UseAmmunition(Unit* unit);
bool IsAirUnit(const Unit* unit);
bool IsUnitVisible(const Unit* unit);
bool HasCsbNearby(const Unit* unit);
bool IsAirfieldFriendly(int col, int row, int player);
// May lower maxStrength to full strength + level.
int GetReplacementLimit(Unit* unit);
int GetReplacementCost(const Unit* unit);
int GetUpgradeCost(const Unit* unit, int newEquipment);
void ChangePrestige(int amount, int player, bool subtract);
int SumUnitValues(int player, int mode);
void DeselectUnit();
int PickRewardEquipment();
// Side of the player slot; 2 for a slot outside 0..3 or not in use.
int GetPlayerSide(int player);
// The slot takes part in the scenario.
bool IsPlayingSlot(int player);
