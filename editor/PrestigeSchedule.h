// PrestigeSchedule.h -- the prestige schedule: the 30 per-turn prestige values of the current player
#pragma once
#include <cstdint>

enum : int { SCHEDULE_STEP = 10, SCHEDULE_TOP = 9990 };

// The schedule's entries by index in its hotspot list: the turns' values (the turn is the index),
// the all-turns value, the turns' + buttons, all +, the turns' - buttons, all -, back.
enum ScheduleEntry : int {
    SCHEDULE_ALL = 30,
    SCHEDULE_UP = 31,
    SCHEDULE_ALL_UP = 61,
    SCHEDULE_DOWN = 62,
    SCHEDULE_ALL_DOWN = 92,
    SCHEDULE_BACK = 93,
    SCHEDULE_ENTRIES = 94,
};

// The prestige schedule screen's state.
struct PrestigeScheduleState {
    int16_t allValue = 0; // what the all-turns buttons set; 0 on every entry
};
extern PrestigeScheduleState gPrestigeSchedule;

// Turn 0..29 of gCurrentPlayer's schedule one step up or down, kept in 0..9990; false when
// nothing changed (no such turn or slot, or the value at its limit).
bool StepScheduleTurn(int turn, bool up);
// The all-turns value one step up or down (kept in 0..9990), then set into all 30 turns.
bool StepScheduleAll(bool up);
