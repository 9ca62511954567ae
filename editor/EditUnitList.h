// EditUnitList.h -- the editor's unit list (mode 45): twelve rows of name, level and strength, and all units at once
#pragma once

struct Unit;

enum : int { UNIT_LIST_ROWS = 12 };

// The unit list's entries by index in its hotspot list: the rows of steppers, the all-units row,
// the scroll bar, back, the rows' name boxes, the whole screen; first the entries' places in a row.
enum EditUnitListEntry : int {
    UNIT_ROW_LEVEL_VALUE = 0,
    UNIT_ROW_LEVEL_UP,
    UNIT_ROW_LEVEL_DOWN,
    UNIT_ROW_STRENGTH_VALUE,
    UNIT_ROW_STRENGTH_UP,
    UNIT_ROW_STRENGTH_DOWN,
    UNIT_ROW_ENTRIES,
    UNIT_LIST_ALL = UNIT_LIST_ROWS * UNIT_ROW_ENTRIES,
    UNIT_LIST_UP = UNIT_LIST_ALL + UNIT_ROW_ENTRIES,
    UNIT_LIST_DOWN,
    UNIT_LIST_THUMB,
    UNIT_LIST_TRACK,
    UNIT_LIST_BACK,
    UNIT_LIST_NAME,
    UNIT_LIST_SCREEN = UNIT_LIST_NAME + UNIT_LIST_ROWS,
    UNIT_LIST_ENTRIES,
};

// A row's steppers: the level runs 1..5 upward (past 5 back to 1) and 5 after 0 downward, the
// experience following it; the strength 1..10 around, both strength fields together.
void StepUnitListLevel(Unit* unit, bool up);
void StepUnitListStrength(Unit* unit, bool up);
// The all-units row of the slot: its stored level 0..5 or strength 1..10 one step on, around,
// then given to every unit of the slot.
void StepAllUnitsLevel(int player, bool up);
void StepAllUnitsStrength(int player, bool up);
