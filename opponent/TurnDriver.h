// TurnDriver.h -- the computer player's turn: planning (force grid, objectives, targets, tasks) and the phases
#pragma once
#include "world/Equipment.h"
#include "world/Unit.h"
#include <cstdint>

// Unit task byte (Unit::aiTask); 2 and 3 count as objective tasks, only 1 is written.
enum : uint8_t {
    AI_TASK_NONE = 0,
    AI_TASK_OBJECTIVE = 1,
    AI_TASK_TARGET = 4,
    AI_TASK_REPLACE = 5,
    AI_TASK_RESUPPLY = 6,
};
enum : uint8_t { AI_STANCE_DEFENSIVE = 0, AI_STANCE_OFFENSIVE = 1 };

constexpr int AI_OBJECTIVES = 30;
constexpr int AI_TARGETS = 30;
constexpr int AI_HOT_SPOTS = 4;
constexpr int AI_OBJECTIVE_UNITS = 5;
constexpr int AI_PREF_CLASSES = 24;
constexpr int AI_FORCE_GRID = 50;
constexpr uint16_t AI_ACTION_BUDGET = 10000;
constexpr uint8_t AI_NO_ENEMY = 255;
constexpr uint8_t AI_NO_SLOT = 255;
constexpr uint32_t HEX_AI_TARGET = 1u << 30; // a target that ships go for; set by scenario files only

struct AiObjective {
    int16_t col;
    int16_t row;
    uint8_t supplySource; // IsSupplyHexFor the computer player: purchases may go here
    uint8_t value;        // 1..3
    uint8_t wanted;       // 0..3
    uint8_t assigned;     // 0..5
    uint8_t nearestEnemy; // AI_NO_ENEMY none
    uint8_t enemiesNear;
    Unit* units[AI_OBJECTIVE_UNITS];
    const uint8_t* prefs; // holder preferences for the first holder
};

struct AiTarget {
    int16_t col;
    int16_t row;
    uint16_t nearestCount;
    uint16_t votes;
    uint8_t marked; // HEX_AI_TARGET
};

struct AiHotSpot {
    int16_t col;
    int16_t row;
    uint16_t weight;
};

extern AiObjective gAiObjectives[AI_OBJECTIVES];
extern uint8_t gAiObjectiveCount;
extern AiTarget gAiTargets[AI_TARGETS];
extern uint8_t gAiTargetCount;
extern AiHotSpot gAiEnemyHotSpots[AI_HOT_SPOTS];
extern AiHotSpot gAiFriendlyHotSpots[AI_HOT_SPOTS];
extern uint8_t gAiEnemyHotSpotCount;
extern uint8_t gAiFriendlyHotSpotCount;
extern uint8_t gAiForceGrid[AI_FORCE_GRID][AI_FORCE_GRID][2]; // [row][col]{enemies, friends}
extern int8_t gAiUnitTarget[MAX_PLAYERS][UNITS_PER_PLAYER];
extern uint16_t gAiIdleCount[CLASS_COUNT]; // carried from turn to turn; cleared at a scenario start
extern uint16_t gAiActionBudget;
extern uint8_t gAiPlanning;
extern const uint8_t gAiCloseHolderPrefs[AI_PREF_CLASSES];
extern const uint8_t gAiOpenHolderPrefs[AI_PREF_CLASSES];
extern const uint8_t gAiSupportPrefs[AI_PREF_CLASSES];

// What one computer turn cost: for the benchmark and the tests.
struct AiTurnCounters {
    uint32_t moveMapFills;   // FillMoveMaps calls made by the computer's orders
    uint32_t moveMapsReused; // asks served by a kept move map
    uint32_t attackPreviews;
    uint32_t moves;
    uint32_t attacks;
    uint32_t refusedActions; // a move or attack that failed the checks a person's click goes through
    uint32_t airMissions;    // missions flown
};
extern AiTurnCounters gAiCounters;

// Plays the whole turn of a computer slot; returns at once for a bad or unused slot.
void PlayComputerTurn(int player);
// A new scenario or a loaded game: clears what carries over between turns.
void ResetComputerOpponent();

// 0..3; ownSide keeps only hexes held by the player's side, else only the others.
int GetObjectiveValue(int col, int row, int player, bool ownSide);
// True when the hex is held (owner bits set) and its side bit is side.
bool IsHexHeldBySide(int col, int row, int side);
bool InsertObjective(int col, int row, int value, int player);
void BuildObjectiveList(int player);
void CountObjectiveThreats(int player);
void SetObjectiveWants(int player);
void AssignObjectiveHolders(int player);
void AssignUnitsToObjective(int objective, int side, bool firstPass);
void FillObjectives(int player);
// Slots default to AI_OBJECTIVE_UNITS (none), preferences to 0.
bool RateObjectiveHolders(int objective, int* holderSlot, int* bestSlot, int* holderPref, int* bestPref);
// Slot among the first count units that reaches (col, row) ignoring holder; AI_NO_SLOT none.
int PickReachingUnit(Unit* const* units, const uint8_t* prefs, int count, const Unit* holder, int col, int row);
// Preference of a unit in a table, by the class of its base equipment.
int HolderPreference(const uint8_t* prefs, const Unit* unit);

void BuildForceGrid(int player);
bool AddEnemyHotSpot(int col, int row, int weight);
bool IsNearEnemyHotSpot(int objective);

void InitUnitTasks(int player);
void MarkResupplyTasks(int player);
void BuildTargetList(int player);
void AssignTargets(int player);
void CountIdleUnits(int player);
void DispatchIdleUnits(int player);

void ImproveObjectiveHolders(int player);
void SwapObjectiveHolders(int player);
void HoldObjectives(int player);
void MoveToObjectives(int player);
void MoveRemainingUnits(int player);

// Moves through the checked move path; true when the unit stands on (col, row) afterwards.
bool MoveUnitTo(Unit* unit, int col, int row);
// Leaves the hex for a safe one (firing first); true when done or already safe.
bool StepAside(Unit* unit);
// One step off the budget; stays at 0.
void SpendAiBudget();
// The result is decided: the turn stops.
bool AiResultDecided();
