// TextEntry.cpp -- the modal text and number entry: editing keys, character filters, bounds and the click replay
#include "engine/TextEntry.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/Toolkit.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Lets the player edit one line of text or a number in a modal loop, with the whole state in the
// gEntry globals, so only one entry can run at a time. EnterText and EnterNumber fill the buffer,
// choose the filter and run the loop until gEntryRunning drops to 0. TextEntryWndProc edits the
// buffer from key and character messages. Return ends the entry, Escape also marks it cancelled,
// and a mouse click ends it and is kept for ReplayTextEntryClick. Callers read gEntryCancelled
// afterwards, as the return values do not report Escape.
char gEntryBuffer[ENTRY_BUFFER_SIZE];
// Between edits 0 <= caret <= length <= ENTRY_ROOM holds, and the byte at length is 0. The caret
// equals length when it stands after the last character.
int16_t gEntryCaret = 0, gEntryLength = 0;
int16_t gEntryMaxLength = 0;
uint8_t gEntryNumeric = 0;
int32_t gEntryMin = 0, gEntryMax = 0;
uint8_t gEntryNamesOnly = 0;
uint8_t gEntryInsert = 0;
uint8_t gEntryRunning = 0;
uint8_t gEntryCancelled = 0;
uint8_t gEntryClicked = 0;
// Zero means that no click is waiting.
uint32_t gEntryClickMessage = 0;
int16_t gEntryClickX = 0, gEntryClickY = 0;

constexpr int ENTRY_ROOM = ENTRY_BUFFER_SIZE - 1;

// The buffer's value, saturated far beyond any 32-bit bound instead of overflowing.
static int64_t EntryValue() {
    const char* p = gEntryBuffer;
    bool negative = *p == '-';
    if (negative)
        p++;
    int64_t v = 0;
    // Stops at the first character that is not a digit, so an empty buffer gives 0. Digits are
    // taken only while v is below 10^11, which keeps it under 10^12: too large for any 32-bit
    // bound, but far from overflowing.
    for (; *p >= '0' && *p <= '9'; p++)
        if (v < 100000000000LL)
            v = v * 10 + (*p - '0');
    return negative ? -v : v;
}

static void SetEntryNumber(int32_t value) {
    snprintf(gEntryBuffer, sizeof gEntryBuffer, "%d", int(value));
    gEntryLength = gEntryCaret = int16_t(strlen(gEntryBuffer));
}

// Runs after each edit of a number. With a maximum of 50, typing 7 after "5" makes 57, which is
// rewritten as "50" with the caret at the end.
static void ApplyNumberBound() {
    if (gEntryNumeric && EntryValue() > gEntryMax)
        SetEntryNumber(gEntryMax);
}

// Removes the character at index, keeping the terminator after the text.
static void RemoveAt(int index) {
    // The last character needs no move, only the new terminator. Removing index 1 of "abcd" moves
    // two characters. The index must lie inside the text.
    if (index < gEntryLength - 1)
        memmove(gEntryBuffer + index, gEntryBuffer + index + 1, size_t(gEntryLength - index - 1));
    gEntryLength--;
    gEntryBuffer[gEntryLength] = 0;
}

// Writes c at the caret (overwriting, or shifting the rest right in insert mode), never past limit.
static void WriteAtCaret(char c, int limit) {
    // Inserting is limited by the length, overwriting by the caret, since overwriting inside the
    // text does not lengthen it. The limit may not exceed ENTRY_ROOM, or the terminator would fall
    // outside the buffer.
    if (gEntryInsert) {
        if (gEntryLength >= limit)
            return;
        memmove(gEntryBuffer + gEntryCaret + 1, gEntryBuffer + gEntryCaret, size_t(gEntryLength - gEntryCaret));
        gEntryLength++;
    } else if (gEntryCaret >= limit) {
        return;
    }
    gEntryBuffer[gEntryCaret++] = c;
    if (gEntryCaret > gEntryLength)
        gEntryLength = gEntryCaret;
    gEntryBuffer[gEntryLength] = 0;
}

static bool TakesCharacter(uint8_t c) {
    if (!IsPrintableByte(c))
        return false;
    if (!gEntryNamesOnly)
        return true;
    if (c == ' ')
        return gEntryCaret > 0;
    // The range test comes first so that isalnum sees only ASCII and the locale cannot let other
    // letters in.
    return c == '_' || (c < 0x80 && isalnum(c));
}

static void OnKey(uint32_t key) {
    switch (key) {
    case VK_BACK:
        if (gEntryLength > 0) {
            // Removes the character at the caret, the last one when the caret stands at the end.
            RemoveAt(gEntryCaret < gEntryLength ? gEntryCaret : gEntryLength - 1);
            if (gEntryCaret > 0)
                gEntryCaret--;
            ApplyNumberBound();
        }
        break;
    case VK_DELETE:
        if (gEntryCaret < gEntryLength - 1) {
            RemoveAt(gEntryCaret);
            ApplyNumberBound();
        }
        break;
    case VK_RETURN: gEntryRunning = 0; break;
    case VK_ESCAPE:
        gEntryCancelled = 1;
        gEntryRunning = 0;
        break;
    case VK_HOME: gEntryCaret = 0; break;
    // Puts the caret on the last character, not after it, so in overwrite mode the next typed one
    // replaces it.
    case VK_END: gEntryCaret = int16_t(gEntryLength > 0 ? gEntryLength - 1 : 0); break;
    case VK_INSERT: gEntryInsert = !gEntryInsert; break;
    }
}

int32_t TextEntryWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case WM_CHAR: {
        uint8_t c = uint8_t(wParam);
        if (gEntryNumeric) {
            if (c >= '0' && c <= '9') {
                // Numbers use the whole buffer as their limit, because the bound applied next
                // shortens them. A minus sign cannot be typed, only come from the initial value.
                WriteAtCaret(char(c), ENTRY_ROOM);
                ApplyNumberBound();
            }
        } else if (TakesCharacter(c)) {
            WriteAtCaret(char(c), gEntryMaxLength);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        gEntryClicked = 1;
        gEntryRunning = 0;
        gEntryClickMessage = message;
        // The low word is x and the high word y, both signed: 0x0064000A means x = 10, y = 100.
        gEntryClickX = int16_t(lParam & 0xFFFF);
        gEntryClickY = int16_t(uint32_t(lParam) >> 16);
        return 0;
    case WM_MOUSEMOVE:
        gMouseX = int16_t(lParam & 0xFFFF);
        gMouseY = int16_t(uint32_t(lParam) >> 16);
        return 0;
    case WM_DESTROY: PlatformPostQuitMessage(0); return 0;
    }
    return PlatformDefWindowProc(message, wParam, lParam);
}

static void StartEntry() {
    gEntryRunning = 1;
    gEntryCancelled = 0;
    gEntryClicked = 0;
    gEntryClickMessage = 0;
}

bool EnterText(int maxLength, bool namesOnly, const char* initial, EntryRedraw redraw) {
    if (!redraw)
        return false;
    memset(gEntryBuffer, 0, sizeof gEntryBuffer);
    snprintf(gEntryBuffer, sizeof gEntryBuffer, "%s", initial ? initial : "");
    gEntryLength = gEntryCaret = int16_t(strlen(gEntryBuffer));
    int32_t saved;
    bool switched = EnterModalMode(GAME_MODE_TEXT_ENTRY, false, &saved);
    gEntryNumeric = 0;
    gEntryNamesOnly = namesOnly;
    // Clamped to 0 to ENTRY_ROOM, which WriteAtCaret relies on.
    gEntryMaxLength = int16_t(maxLength < 0 ? 0 : maxLength > ENTRY_ROOM ? ENTRY_ROOM : maxLength);
    StartEntry();
    ModalLoop loop = {GAME_MODE_TEXT_ENTRY, &gEntryRunning, nullptr, false, true, true, redraw, redraw, gEntryBuffer};
    int code;
    bool quit = RunModalLoop(&loop, &code);
    // A quit or the end of the turn counts as cancelled, but only a quit makes the function return
    // false.
    if (quit || gTurnTimeUp)
        gEntryCancelled = 1;
    // The typed characters go from the queue's memory; the caller decides what to keep.
    PlatformWipeTakenMessages();
    LeaveModalMode(GAME_MODE_TEXT_ENTRY, switched, saved);
    return !quit;
}

int32_t EnterNumber(int32_t initial, int32_t min, int32_t max, EntryRedraw redraw, bool caretAtEnd) {
    memset(gEntryBuffer, 0, sizeof gEntryBuffer);
    SetEntryNumber(initial);
    // With the caret on the last digit the first typed digit replaces it.
    if (!caretAtEnd && gEntryLength > 0)
        gEntryCaret = int16_t(gEntryLength - 1);
    gEntryMin = min;
    gEntryMax = max;
    int32_t saved;
    bool switched = EnterModalMode(GAME_MODE_TEXT_ENTRY, false, &saved);
    gEntryNumeric = 1;
    StartEntry();
    ModalLoop loop = {GAME_MODE_TEXT_ENTRY, &gEntryRunning, nullptr, false, false, true, redraw, nullptr, gEntryBuffer};
    int code;
    if (RunModalLoop(&loop, &code) || gTurnTimeUp)
        gEntryCancelled = 1;
    gEntryNumeric = 0;
    int64_t v = EntryValue();
    // Brought into 32 bits before the minimum is applied. The minimum waits until the end because
    // a bound of 10 during typing would turn the first digit of 15 into 10.
    int32_t result = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
    if (result < min)
        result = min;
    LeaveModalMode(GAME_MODE_TEXT_ENTRY, switched, saved);
    return result;
}

bool ReplayTextEntryClick() {
    if (!gEntryClickMessage)
        return true;
    uint32_t message = gEntryClickMessage;
    // Cleared before the click is handled, so it is replayed once and a click stored by an entry
    // that the handler opens is not wiped.
    gEntryClickMessage = 0;
    return scanbuttons(message, gEntryClickX, gEntryClickY);
}
