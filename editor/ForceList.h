// ForceList.h -- the editor's force list (mode 42) and leader screen (mode 43): one slot's units edited in place
#pragma once
#include <cstdint>

struct Unit;

enum : int { LEADER_POWER_LIST_MAX = 44, LEADER_POWER_ROWS = 13 };

// The unit in the detail card, an index of gCurrentPlayer's table (-1 none), with its place in
// gArmy.list; kept when the leader screen returns, rebuilt on any other entry of the force list.
extern int16_t gForceSelection, gForceSelectionRow;
extern uint8_t gForcePanelValid;

// The leader screen's rows: no leader, a random one, then the powers that suit the unit.
extern uint8_t gLeaderPowerList[LEADER_POWER_LIST_MAX];
extern int16_t gLeaderPowerCount, gLeaderPowerFirst;

void BuildLeaderPowerList(const Unit* unit);
// A leader of that power (0: none) for the unit; false when it changed nothing, or when no
// Leader record is free for a unit that has none.
bool ChooseLeaderPower(Unit* unit, int power);
// The force list's edits of strength and experience level; false when refused.
bool StepForceStrength(Unit* unit, bool up);
bool StepForceLevel(Unit* unit, bool up);
