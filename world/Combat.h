// Combat.h -- combat slots, fire rules, combat values, volleys, losses and experience
#pragma once
#include "world/Unit.h"
#include <cstdint>

constexpr int COMBAT_SLOTS = 3;
enum : int { SLOT_ATTACKER = 0, SLOT_DEFENDER = 1, SLOT_SUPPORT = 2 };
enum : uint8_t { SLOT_GROUND = 0, SLOT_AIR = 1, SLOT_NAVAL = 2, SLOT_SELF = 3, SLOT_EMPTY = 4 };

// The working copy of one unit in an exchange; never stored or sent.
struct CombatSlot {
    EquipRecord* equipment;
    Unit unit;       // every change during combat goes to this copy
    uint16_t attack; // against the opposing slot, from ComputeCombatValues
    uint16_t defence;
    int16_t initiative;  // never computed
    uint16_t value;      // GetUnitCost x (level + 1) / 2
    uint8_t suppression; // pending: fired at this slot, not yet applied
    uint8_t kills;       // pending
    uint8_t strengthLeft;
    uint8_t effectiveStrength; // shots the slot can fire
    uint8_t kind;              // SLOT_GROUND .. SLOT_EMPTY
};

extern CombatSlot gCombatSlots[COMBAT_SLOTS];
extern uint16_t gSuppressThreshold; // 11
extern uint16_t gKillThreshold;     // 15
extern uint8_t gAttackerClampsDice; // set by the attack sequence: the attacker's leader evens the dice

uint16_t GetUnitCost(const Unit* unit);
// nullptr outside 0..2.
CombatSlot* GetCombatSlot(int index);
// False for no unit, a bad index, or a unit off the map (slot 0 takes one while gAircraftIsAttacker).
bool FillCombatSlot(int index, const Unit* unit);
// SLOT_EMPTY for a bad index.
int GetCombatSlotKind(int index);
// True when the slot has no effective strength left; a real call says so and waits.
bool IsAttackCalledOff(int index, bool preview);
bool IsSlotDestroyed(int index);

bool IsGroundEngagement(const Unit* attacker, const Unit* defender, bool allowArtillery, bool allowHelicopter);
bool IsCloseTerrain(int terrain);
bool IsCloseCombat(const Unit* attacker, const Unit* defender, int range, bool ambush);
bool CanFire(const Unit* firer, const Unit* target, int range, bool asAttacker, bool ambush, bool closeCombat);
// Range-2 fire: the hex between blocks; on a line between two directions both must block.
bool HasLineOfFire(int col1, int row1, int col2, int row2, int side);
bool IsHexBlockingFire(int col, int row, int direction, int side);
// 2 entrenchment and terrain count, 1 terrain only, 0 neither.
int GetEntrenchmentRule(const Unit* defendingUnit, const Unit* firingUnit, int terrain);
// 0 stays 0; a subtraction floors at 1.
void AdjustByLevel(uint16_t* value, bool subtract, int amount);
// Attack and defence of slots a and b against each other. False (nothing written) when a
// cannot fire outside an ambush, when neither can fire, or for a bad or empty slot.
// fist: the FIST bonus applies without looking for a FIST unit; quiet: no log line.
struct CombatValueOptions {
    bool ambush = false;
    bool closeCombat = false;
    bool fist = false;
    bool quiet = false;
};
bool ComputeCombatValues(int a, int b, int range, CombatValueOptions options);
uint16_t ShotsPerVolley(int firerSlot, int targetSlot, int range, bool groundEngagement);
// One volley of f at t; kills and suppression go to t's pending counts. False: nothing fired.
bool FireVolley(int firerSlot, int targetSlot, int range, bool groundEngagement, bool preview);
// Rounded mean of a volley's dice.
void ExpectedVolleyResult(int threshold, int difference, int shots, int* kills, int* suppression);
// Applies the slot's pending kills and suppression to its copy; a real call destroys it at 0.
void ApplyCombatLosses(int slot, bool preview, bool lasting);
void ShowVolleyResult(int slot);
void GainExperience(int points, Unit* unit);
