// NetTrace.h -- network-trace lines, written only while a network game runs
#pragma once

// Hands the formatted line to NetDebugPrint when quiet is 0 and a network game runs.
void PrintNetTrace(int quiet, const char* format, ...) __attribute__((format(printf, 2, 3)));
