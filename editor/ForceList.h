// ForceList.h -- the editor's force list (mode 42) and leader screen (mode 43): one slot's units edited in place
#pragma once
#include <cstdint>

struct Unit;

enum : int { LEADER_POWER_LIST_MAX = 44, LEADER_POWER_ROWS = 13 };

// The force list's and the leader screen's state.
struct ForceListState {
    int16_t selection = -1;    // the unit in the detail card, an index of gCurrentPlayer's table, -1 none
    int16_t selectionRow = -1; // its place in gArmy.list
    uint8_t panelValid = 0;    // kept when the leader screen returns, rebuilt on any other entry
    // The leader screen's rows: no leader, a random one, then the powers that suit the unit.
    uint8_t leaderPowers[LEADER_POWER_LIST_MAX] = {};
    int16_t leaderPowerCount = 0;
    int16_t leaderPowerFirst = 0;
};
extern ForceListState gForceList;

void BuildLeaderPowerList(const Unit* unit);
// A leader of that power (0: none) for the unit; false when it changed nothing, or when no
// Leader record is free for a unit that has none.
bool ChooseLeaderPower(Unit* unit, int power);
// The force list's edits of strength and experience level; false when refused.
bool StepForceStrength(Unit* unit, bool up);
bool StepForceLevel(Unit* unit, bool up);
