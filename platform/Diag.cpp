// Diag.cpp -- diagnostics: the switched-off logs and their test sink
#include "platform/Diag.h"
#include <cstdarg>
#include <cstdio>

DebugSink gDebugSink = nullptr;
DebugSink gNetDebugSink = nullptr;

static void SendToSink(DebugSink sink, const char* format, va_list args) {
    if (!sink)
        return;
    char line[1024];
    vsnprintf(line, sizeof line, format, args);
    sink(line);
}

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendToSink(gDebugSink, format, args);
    va_end(args);
}

void NetDebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendToSink(gNetDebugSink, format, args);
    va_end(args);
}
