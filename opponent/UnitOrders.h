// UnitOrders.h -- the computer's unit orders: safe hexes, steps toward a task, attacks rated by preview, phases
#pragma once
#include "world/Equipment.h"
#include "world/Unit.h"
#include <cstdint>

enum : uint8_t { AI_LAYER_GROUND = 0, AI_LAYER_AIR = 1, AI_LAYER_NONE = 2 };
enum : int { AI_MODE_FROM_PLACE = 0, AI_MODE_HOLDING = 1, AI_MODE_OFFENSIVE = 2, AI_MODE_STRONG = 4 };
constexpr int AI_GRADES = 8;
constexpr int AI_MODES = 5;
constexpr int AI_CLASS_PASSES = 5;
constexpr uint8_t AI_PASS_NEVER = 5;

struct AttackRating {
    Unit* attacker;
    Unit* defender;
    uint8_t attackerGrade; // 1 attacker destroyed .. 8 no loss
    uint8_t defenderGrade; // 1 destroyed .. 8 unhurt
    uint16_t distance;
    uint8_t holding;
    uint8_t mode; // AI_MODE_
    uint8_t victoryHex;
};

// What a preview left of both sides, for grading.
struct AttackOutcome {
    int attackerBefore, attackerLeft;
    int defenderBefore, defenderLeft;
    uint32_t attackerValue, defenderValue; // the combat slots' unit values
    bool defenderEntrenched;               // the preview found the defender dug in, and it is
    int defenderBaseClass;
};

extern const uint8_t gAiOddsTable[AI_GRADES][AI_MODES];
extern const uint8_t gAiLayerByClass[CLASS_COUNT];
extern const uint8_t gAiClassPasses[CLASS_COUNT];

// The checked actions: the checks a person's click goes through, then the rule. A refused check
// counts in gAiCounters.refusedActions and does nothing.
bool ComputerMoveUnit(Unit* unit, int col, int row);
bool ComputerAttack(Unit* attacker, Unit* defender);
// Fire first (a unit with ammunition that has not fired attacks from its hex, 1 budget step),
// then the move order (a completed move costs a step unless the unit has fired). True when the
// unit is gone after firing, already there or moved; false when the move is refused or the hex
// is out of reach after the attack.
bool FireThenMove(Unit* unit, int col, int row);

// Terrain cover of a hex, and as the unit's class takes it.
int TerrainCoverValue(int col, int row);
int AdjustedCover(const Unit* unit, int col, int row);

bool FindSafeHex(Unit* unit, int* col, int* row, bool wide);
bool IsHexThreatened(int col, int row, int side, bool wide);
bool EnemyThreatensHex(const Unit* enemy, int col, int row, int side, bool wide);

void OccupyOpenObjectives(int player, int value);
void ComputerReplacementPhase(int player);
void ComputerSupplyPhase(int player);

bool AttackFromPlace(Unit* unit);
void ComputerStrongAttackPhase(int player);
void ComputerClassAttackPhase(int player);
Unit* FindAttackTarget(Unit* unit, bool holding, int mode, int* attackerGrade, int* defenderGrade);
Unit* MoveToAttack(Unit* unit, int mode);
bool RateAttack(AttackRating& rating);
// The grades of an outcome and whether the odds table admits the attack.
bool GradeAttack(const AttackOutcome& outcome, AttackRating& rating);

bool MoveTowardTaskHex(Unit* unit, bool halfMP);
bool MoveNearTaskHex(Unit* unit, bool wide, bool halfMP);
bool FindStepToward(Unit* unit, int col, int row, int* outCol, int* outRow, bool threatCheck, int minMP);
bool CanStepTo(int col, int row, int side, bool threatCheck, int minMP);
bool IsOnObjective(const Unit* unit);
