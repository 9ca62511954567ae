// NetTrace.cpp -- network-trace lines, written only while a network game runs
#include "world/NetTrace.h"
#include "platform/Diag.h"
#include "world/State.h"
#include <cstdarg>
#include <cstdio>

void PrintNetTrace(int quiet, const char* format, ...) {
    if (quiet != 0 || !gMultiPlayerActive)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    NetDebugPrint("%s", line);
}
