// MainLoop.h -- the program's main loop, window procedures, refresh decision and the exits
#pragma once
#include <atomic>
#include <cstdint>

extern uint8_t gAppActive;       // cleared by endgame; the frame draw and the turn clock stop while 0
extern int16_t gMouseX, gMouseY; // pointer position of the last mouse move; clicks are tested here
extern int32_t gLeftButtonDown;
extern int32_t gRightButtonDown;
extern uint32_t gLastWindowMessage;
extern uint32_t gFrameTime;                  // clock at the start of the current pass
extern std::atomic<uint8_t> gTurnTimeUp;     // raised by the turn clock's thread
extern std::atomic<uint8_t> gRepeatPressDue; // raised by the turn clock's thread while a repeat button is held
extern uint8_t gRedrawNeeded;
extern int16_t gFullRedraw;
extern uint8_t gScrollStep;
extern uint8_t gAnimating;       // 2: a sprite moved, so the next pass redraws whole
extern uint16_t gMainPanelFlags; // bit 1: the sound panel is open
extern uint8_t gStrategicMap;
extern uint8_t gDisplayOpen;          // the display and its surfaces exist (endgame's guard)
extern uint8_t gComputerPlaysOwnSlot; // in a network game the computer plays this machine's slot

constexpr uint16_t MAIN_PANEL_SOUND = 0x0002;
// The longest sleep of an idle loop pass.
constexpr uint32_t IDLE_WAIT_MS = 100;
// Edge scrolling takes gScrollStep pixels per display frame (DISPLAY_HZ), and makes up at most
// this many frames at once after a slow pass.
constexpr uint32_t EDGE_CATCH_UP = 4;

// The computer plays the slot: outside a network game when the slot says so; in one, this machine's
// own slot when gComputerPlaysOwnSlot is set (the networked self-play).
bool ComputerPlaysSlot(int player);

// The program: single-instance check, start-up, main loop. Returns the exit code.
int GameMain(int argc, char** argv);
// One pass of the main loop; false when WM_QUIT ended it (its code in *exitCode).
bool MainLoopPass(int* exitCode);
// The drawing between messages: the turn clock's requests, then a whole frame when one is
// due, else the cursor and the dirty rectangles. The modal loops share it.
void RefreshStep();

int32_t WndProcByMode(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t MainWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void HandleMouseMove(uint32_t message);
// true when this pass must redraw the whole screen; scrolls the map at a screen edge.
bool CheckScrollAndRedraw();
// How long a pass that showed nothing may sleep (the main loop's and the modal loops'): the
// longest idle wait, or less when the next edge-scroll step falls due sooner.
uint32_t IdleWait();
// Moves the map view, kept within 0..max(0, picture size - window size - 1) on each axis.
void ScrollMap(int dx, int dy);
bool RequestRedraw(bool now);
// The end of a surface recovery: map picture, objects and the current mode rebuilt.
void RebuildAfterSurfacesRestored();

// The orderly exit: settings saved, everything released, the process ends with code.
// Does nothing while the display is not open.
void endgame(int line, const char* file, int code = 0);
[[noreturn]] void ExitError(const char* text);
