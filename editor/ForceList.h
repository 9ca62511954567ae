// ForceList.h -- the editor's force list (mode 42) and leader screen (mode 43): one slot's units edited in place
#pragma once
#include "screens/Army.h"
#include <cstdint>

struct Unit;

enum : int { LEADER_POWER_LIST_MAX = 44, LEADER_POWER_ROWS = 13 };

// The force list's entries (mode 42) and the leader screen's (mode 43) by index in their hotspot
// lists. Both end in the same edit entries (strength, level and name, back, the whole screen), named
// by their place after FORCE_EDIT or DETAIL_EDIT. The force list has the army screen's layout, then
// the leader button; the leader screen the detail card's part of that layout, then the power rows
// and their scroll buttons.
enum ForceScreenEntry : int {
    EDIT_STRENGTH_UP = 0,
    EDIT_STRENGTH_DOWN,
    EDIT_STRENGTH_PICTURE,
    EDIT_LEVEL_UP,
    EDIT_LEVEL_DOWN,
    EDIT_STARS,
    EDIT_NAME,
    EDIT_BACK,
    EDIT_SCREEN,
    EDIT_ENTRIES,
    FORCE_LEADER = ARMY_LAYOUT_ENTRIES,
    FORCE_EDIT,
    FORCE_ENTRIES = FORCE_EDIT + EDIT_ENTRIES,
    DETAIL_HELP = 0,
    DETAIL_CARD = 4,
    DETAIL_NATION = 5,
    DETAIL_CELLS = 6,
    DETAIL_ROW = 26,
    DETAIL_UP = DETAIL_ROW + LEADER_POWER_ROWS,
    DETAIL_DOWN,
    DETAIL_EDIT,
    DETAIL_ENTRIES = DETAIL_EDIT + EDIT_ENTRIES,
};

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
