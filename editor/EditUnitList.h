// EditUnitList.h -- the editor's unit list (mode 45): twelve rows of name, level and strength, and all units at once
#pragma once

struct Unit;

enum : int { UNIT_LIST_ROWS = 12 };

// A row's steppers: the level runs 1..5 upward (past 5 back to 1) and 5 after 0 downward, the
// experience following it; the strength 1..10 around, both strength fields together.
void StepUnitListLevel(Unit* unit, bool up);
void StepUnitListStrength(Unit* unit, bool up);
// The all-units row of the slot: its stored level 0..5 or strength 1..10 one step on, around,
// then given to every unit of the slot.
void StepAllUnitsLevel(int player, bool up);
void StepAllUnitsStrength(int player, bool up);
