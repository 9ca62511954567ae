// Clock.h -- the millisecond clock, sleeps, the virtual clock for tests, and thread-raised tick flags
#pragma once
#include <cstdint>

// Milliseconds since start-up (wraps after 49 days), or the virtual clock when it is on.
uint32_t PlatformTimeMs();
// Waits ms milliseconds; with the virtual clock it only moves the clock on.
void PlatformSleep(uint32_t ms);

// With the virtual clock on, time moves only through PlatformSleep and PlatformAdvanceClock,
// so waits, pacing and animations take no wall time.
void PlatformUseVirtualClock(bool on);
bool PlatformVirtualClock();
void PlatformAdvanceClock(uint32_t ms);

// A tick flag is raised every periodMs by a timer thread and taken (tested and cleared) by the
// main thread, which does the drawing. With the virtual clock the flag follows virtual time.
// Returns the flag's index, or -1 when all are in use or the period is 0.
int PlatformStartTickFlag(uint32_t periodMs);
void PlatformStopTickFlag(int index);
// true once per raised tick; false for a stopped or unknown index.
bool PlatformTakeTickFlag(int index);
