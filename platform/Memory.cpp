// Memory.cpp -- allocations counted in one running total
#include "platform/Memory.h"
#include "platform/Diag.h"
#include <cstdlib>

// Sums the bytes asked for by successful allocations through TrackedMalloc and TrackedCalloc;
// TrackedFree gets no size and leaves the sum as it is.
size_t gTrackedBytes = 0;

void* TrackedMalloc(size_t size, int line, const char* file) {
    if (size == 0)
        return nullptr;
    void* p = malloc(size);
    if (!p) {
        DebugPrint("ERROR : malloc of %zu bytes failed at %d from %s\n", size, line, file);
        return nullptr;
    }
    gTrackedBytes += size;
    return p;
}

void* TrackedCalloc(size_t count, size_t size, int line, const char* file) {
    if (count == 0 || size == 0)
        return nullptr;
    void* p = calloc(count, size);
    if (!p) {
        DebugPrint("ERROR : calloc of %zu x %zu bytes failed at %d from %s\n", count, size, line, file);
        return nullptr;
    }
    // The product cannot overflow here, as calloc fails when count times size does not fit.
    gTrackedBytes += count * size;
    return p;
}

void TrackedFree(void* p) { free(p); }
