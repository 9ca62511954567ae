// Memory.h -- allocations counted in one running total
#pragma once
#include <cstddef>

extern size_t gTrackedBytes;

// Returns nullptr for a zero size and logs a failed allocation; line and file only name the caller.
void* TrackedMalloc(size_t size, int line, const char* file);
void* TrackedCalloc(size_t count, size_t size, int line, const char* file);
void TrackedFree(void* p);
