// TextEntry.h -- the modal text and number entry of mode 29
#pragma once
#include <cstdint>

enum : int { ENTRY_BUFFER_SIZE = 512 }; // room for the longest text a screen edits, a description

extern char gEntryBuffer[ENTRY_BUFFER_SIZE]; // the text being edited; kept until the next entry
extern int16_t gEntryCaret, gEntryLength;
extern int16_t gEntryMaxLength; // the most characters a text entry takes
extern uint8_t gEntryNumeric;
extern int32_t gEntryMin, gEntryMax;
extern uint8_t gEntryNamesOnly; // letters, digits, '_' and spaces not in the first place
extern uint8_t gEntryInsert;    // toggled by the Insert key
extern uint8_t gEntryRunning;
extern uint8_t gEntryCancelled; // Esc (or a quit) ended the entry
extern uint8_t gEntryClicked;   // a button release ended it; kept for ReplayTextEntryClick
extern uint32_t gEntryClickMessage;
extern int16_t gEntryClickX, gEntryClickY;

// Draws the field; called with gEntryBuffer.
typedef void (*EntryRedraw)(const char* text);

// Edits text in gEntryBuffer until Enter, Esc or a click. maxLength is cut to the buffer's room.
// false without a callback or when a WM_QUIT ended it (gEntryCancelled is then set too).
bool EnterText(int maxLength, bool namesOnly, const char* initial, EntryRedraw redraw);
// Edits a number; the result is never above max while typing and is raised to min at the end.
int32_t EnterNumber(int32_t initial, int32_t min, int32_t max, EntryRedraw redraw, bool caretAtEnd);
// Hands the click that ended an entry to scanbuttons; true when there was none.
bool ReplayTextEntryClick();
int32_t TextEntryWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
