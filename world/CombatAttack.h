// CombatAttack.h -- the attack sequence, retreat, advance, hex capture, trigger rewards and hidden air defence
#pragma once
#include "world/Unit.h"
#include <cstdint>

enum : int { FIRE_ATTACKER_FIRST = 0, FIRE_DEFENDER_FIRST = 1, FIRE_SIMULTANEOUS = 2 };
enum : int { RETREAT_NONE = 0, RETREAT_DONE = 1, RETREAT_DESTROYED = 2 };

extern uint8_t gAttackInProgress;          // a real attack (or hidden air-defence fire) holds the combat slots
extern uint8_t gPreviewDefenderEntrenched; // the last preview's defender was dug in
extern const int8_t gRetreatDirectionPairs[8][2];

// The one entry to an attack. range is the hex distance (0 in an ambush, where the moving unit is
// the attacker); recordDice records the rolls (local) or plays them back (from a message). False
// when the attack could not be made, and for a preview while a real attack holds the slots.
struct AttackOptions {
    bool ambush = false;
    bool preview = false; // only works out the outcome, changing no unit
    bool showMessages = false;
    bool recordDice = false;
    bool fromMessage = false;
};
bool PerformAttack(Unit* attacker, Unit* defender, int range, AttackOptions options);
// Works on slot 0; real attacks only.
void MarkAttackerActed(bool preview);
// RETREAT_NONE, RETREAT_DONE or RETREAT_DESTROYED for the unit in slot defenderSlot.
int RetreatDefender(int attackerSlot, int defenderSlot, bool closeCombat, bool forced, bool fromMessage);
bool FindRetreatHex(const Unit* unit, const Unit* attacker, int* col, int* row);
// Slot 0 moves into (col, row) when it is a City.
void AdvanceAfterCombat(int col, int row, bool fromMessage);
// The unit has entered its hex; true when the hex changed hands.
bool CaptureHex(Unit* unit, bool fromMessage);
void GiveTriggerReward(int col, int row, Unit* unit, bool fromMessage);
bool FireHiddenADA(bool fromAirMission, bool fromMessage);
void FireOpportunityAttacks(Unit* unit);
