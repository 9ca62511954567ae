// Diag.h -- diagnostics: the switched-off logs and their test sink
#pragma once

// Where DebugPrint and NetDebugPrint lines go; nullptr (the default) drops them.
// Nothing in the game may depend on what is logged.
typedef void (*DebugSink)(const char* line);
extern DebugSink gDebugSink;
extern DebugSink gNetDebugSink;

void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NetDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
