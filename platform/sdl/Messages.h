// Messages.h -- the game's message queue: window messages, keys, accelerators and timers
#pragma once
#include <cstdint>

// Message numbers as the window procedures and the hotspot scanner test them.
enum : uint32_t {
    WM_DESTROY = 0x0002,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
};

// Virtual-key codes; digits and letters are their ASCII codes ('0'..'9', 'A'..'Z').
enum : uint32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
};

// Modifier bits of a key message and of an accelerator.
enum : uint8_t { KEYMOD_SHIFT = 1, KEYMOD_CONTROL = 2, KEYMOD_ALT = 4 };

struct PlatformMessage {
    uint32_t message;
    uint32_t wParam; // key: virtual key; WM_CHAR: Windows-1252 code; WM_COMMAND: command id; WM_TIMER: timer id
    int32_t lParam;  // mouse: (y << 16) | x in logical pixels
    uint32_t time;
    uint8_t mods; // key messages: the modifiers held when the key went down
    uint8_t text; // key-down: the character it typed (Windows-1252), 0 none
};

// One entry of an accelerator table: key with exactly these modifiers -> WM_COMMAND(command).
struct Accelerator {
    uint8_t mods;
    uint16_t key;
    uint16_t command;
};

typedef int32_t (*WindowProc)(uint32_t message, uint32_t wParam, int32_t lParam);

inline int32_t MouseLParam(int x, int y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

// The procedure that DispatchMessage, SendMessage and the accelerators call.
void PlatformSetWindowProc(WindowProc proc);
// The Windows-1252 code of a Unicode code point, as the game's texts hold it; 0 when it has none.
uint8_t PlatformCp1252(uint32_t cp);

// true when a message waits; copies it, and takes it out with remove. Timer messages come only
// when nothing else waits; WM_QUIT after the posted messages.
bool PlatformPeekMessage(PlatformMessage* msg, bool remove);
// Waits for the next message; 0 for WM_QUIT, else 1.
int PlatformGetMessage(PlatformMessage* msg);
// An idle loop's sleep: returns when a message waits, a timer is due or maxMs have passed
// (with the virtual clock the clock moves on by that wait). Input wakes it at once.
void PlatformWaitMessage(uint32_t maxMs);
// false when the queue is full.
bool PlatformPostMessage(uint32_t message, uint32_t wParam, int32_t lParam);
void PlatformPostQuitMessage(int code);
int32_t PlatformSendMessage(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t PlatformDispatchMessage(const PlatformMessage* msg);
// A key-down that typed a character posts its WM_CHAR.
void PlatformTranslateMessage(const PlatformMessage* msg);
// A key-down (or sys-key-down, repeats included) matching an entry with exactly its modifiers
// sends WM_COMMAND(command) at once and returns true: the key is then not dispatched.
bool PlatformTranslateAccelerator(const Accelerator* table, int count, const PlatformMessage* msg);
// WM_CLOSE destroys the window; everything else is ignored.
int32_t PlatformDefWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
// Sends WM_DESTROY once.
void PlatformDestroyWindow();
// Empties the queue, timers and the quit flag (start-up and tests).
void PlatformResetMessages();
// Zeroes every slot of the queue whose message was taken already, so typed text (a password)
// does not stay in memory after it was read. The text entry calls it when an entry ends.
void PlatformWipeTakenMessages();
// Tests: true when any slot of the queue, pending or taken, holds message with wParam.
bool PlatformQueueHolds(uint32_t message, uint32_t wParam);

// Timers of up to 16 ids; a running id is restarted.
bool PlatformSetTimer(uint32_t id, uint32_t ms);
void PlatformKillTimer(uint32_t id);

// The application is active from start-up until the window loses focus or is minimised.
bool PlatformAppActive();

// Test input: each goes through the same translation as the system's events; mouse points are
// window pixels, mapped through the window's scaling.
void PlatformInjectMouseMotion(int windowX, int windowY);
void PlatformInjectMouseButton(bool right, bool down, int windowX, int windowY);
// text: the UTF-8 text the key typed, or nullptr.
void PlatformInjectKey(uint32_t vk, uint8_t mods, bool down, const char* text);
void PlatformInjectFocus(bool gained);
void PlatformInjectPointerLeave();
void PlatformInjectClose();
