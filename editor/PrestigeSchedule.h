// PrestigeSchedule.h -- the prestige schedule: the 30 per-turn prestige values of the current player
#pragma once
#include <cstdint>

enum : int { SCHEDULE_STEP = 10, SCHEDULE_TOP = 9990 };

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
