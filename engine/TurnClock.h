// TurnClock.h -- the clock thread: the time limit of network turns, held-button repeat, the chat blink
#pragma once
#include <atomic>
#include <cstdint>

// The clock's values; the thread and SetTurnTimeLimit change them together under one lock.
extern std::atomic<int32_t> gClockArmed; // minutes armed, 0 when no clock runs
extern std::atomic<int32_t> gClockMinutes;
extern std::atomic<int32_t> gClockSeconds;
extern std::atomic<uint32_t> gClockLastTick; // 0 restarts the timing
extern std::atomic<int16_t> gRepeatHeld;     // the entry held at the previous pass, -1 none
// Requests the main thread serves and clears.
extern std::atomic<uint8_t> gClockShowDue;
extern std::atomic<uint8_t> gChatBlinkDue;
// The turn time limit of a network game in minutes, 0 none.
extern int16_t gTimeLimitMinutes;
// The cursor shape of the last PublishClockView (main thread only).
extern int16_t gClockSawShape;

constexpr uint32_t CLOCK_SLEEP_MS = 1000;
constexpr uint32_t REPEAT_FIRST_MS = 400;
constexpr uint32_t REPEAT_NEXT_MS = 100;

// Arms minutes - 1 : 60 for minutes above 0; 0 leaves the clock as it is. Returns minutes - 1.
int SetTurnTimeLimit(int minutes);
void DisarmTurnClock();
// What the thread may know of the main thread's state, copied from it on the main thread.
void PublishClockView();
// One pass of the thread at time now (ms): returns how long to sleep before the next. While
// the game is inactive (its window in the background) only the turn time is counted.
uint32_t ClockPass(uint32_t now);
// The main thread's part, in every refresh step: publishes the view and serves the requests.
void ServeClockRequests();
// The thread: started once; stopped at shut-down.
void StartClockThread();
void StopClockThread();
void InstallTurnClockSeams();
