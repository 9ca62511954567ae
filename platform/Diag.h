// Diag.h -- diagnostics: the switched-off logs, the debug message boxes and display error names
#pragma once
#include <cstdint>

// Where DebugPrint and NetDebugPrint lines go; nullptr (the default) drops them.
// Nothing in the game may depend on what is logged.
typedef void (*DebugSink)(const char* line);
extern DebugSink gDebugSink;
extern DebugSink gNetDebugSink;

void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NetDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Answers of a message box.
constexpr int ANSWER_OK = 1;
constexpr int ANSWER_YES = 6;
constexpr int ANSWER_NO = 7;

// Draws a blocking message box (OK, or Yes and No) and returns its answer; set by the engine
// at start-up. While it is null the text goes to DebugPrint and OK or No is assumed.
typedef int (*MessageBoxFn)(const char* caption, const char* text, bool yesNo);
extern MessageBoxFn gMessageBox;
int ShowMessageBox(const char* caption, const char* text, bool yesNo);

// Shared by OutputDebugText, ShowDebugMessage and DebugMessage; longer texts are cut to it.
constexpr int DEBUG_TEXT_SIZE = 1024;
extern char gDebugText[DEBUG_TEXT_SIZE];

// Debugger output: formats into gDebugText and hands it to DebugPrint.
void OutputDebugText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into gDebugText, logs it and shows it in a "Debug Message" box with OK.
void ShowDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same box with Yes and No; returns ANSWER_YES or ANSWER_NO.
int DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Display result codes that callers act on.
constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_GENERIC = int32_t(0x80004005);
constexpr int32_t DDERR_SURFACELOST = int32_t(0x887601C2);
constexpr int32_t DDERR_WASSTILLDRAWING = int32_t(0x8876021C);

// Logs the name of a display error code with the calling line and source file; two codes
// that only mean "mode not available" are passed over, unknown ones are logged by number.
void OutputError(int32_t result, int line, const char* file);
