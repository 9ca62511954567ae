// LoadReport.h -- why a data file was refused, and what a load went on without, worded once for the player
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int LOAD_REPORT_SIZE = 512;

// "file: reason" of the first refusal since ClearLoadReport, the innermost cause; "" when none.
extern char gLoadRefusal[LOAD_REPORT_SIZE];
// What the loads since ClearLoadReport went on without (a missing picture or text file), one line each.
extern char gLoadNotice[LOAD_REPORT_SIZE];

// Called by each loader a screen or start-up starts (a scenario, a map, the equipment file)
// before it reads anything, so the screen shows only what this load found.
void ClearLoadReport();
// Records why file (shown by its name without folders) was refused, unless a refusal is recorded
// already; logs it. Returns false, so a loader can return it.
bool RefuseFile(const char* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Adds one line to gLoadNotice (dropped when it would not fit) and logs it.
void NoteLoad(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Refuses file with the reason ReadWholeFile(name, kind, ..., capacity) returned nothing:
// missing, empty, larger than capacity (0: no limit) or unreadable. Returns false.
bool RefuseUnreadableFile(const char* name, uint8_t kind, size_t capacity);
