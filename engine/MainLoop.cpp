// MainLoop.cpp -- the program's main loop, window procedures, refresh decision and the exits
#include "engine/MainLoop.h"
#include "engine/Dialog.h"
#include "engine/Capture.h"
#include "engine/Draw.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Instance.h"
#include "platform/sdl/Messages.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/Turn.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs the program from the instance lock to the exit. GameMain starts everything through DoInit
// and repeats MainLoopPass, which serves flags raised by other threads, lets the computer play,
// takes at most one window message, handles a held-back pointer move and then draws through
// RefreshStep. Messages go through WndProcByMode to a dialog, the mode's own procedure or
// MainWndProc, which record the input that scrolling and the hotspots use later. gRedrawNeeded and
// the edge-scroll state decide whether a frame is drawn and how long an idle pass may sleep.
// endgame is the regular way out and uses gDisplayOpen to run only once.
uint8_t gComputerPlaysOwnSlot = 0;
uint8_t gAppActive = 1;
int16_t gMouseX = 0, gMouseY = 0;
int32_t gLeftButtonDown = 0;
int32_t gRightButtonDown = 0;
uint32_t gLastWindowMessage = 0;
uint32_t gFrameTime = 0;
// Both flags are raised outside the loop's thread. The loop takes them with exchange(0), so
// reading and clearing are one step and a flag raised in between is not lost.
std::atomic<uint8_t> gTurnTimeUp{0};
std::atomic<uint8_t> gRepeatPressDue{0};
uint8_t gRedrawNeeded = 1;
int16_t gFullRedraw = 0;
uint8_t gScrollStep = 8;
uint8_t gAnimating = 0;
uint16_t gMainPanelFlags = 0;
uint8_t gStrategicMap = 0;
uint8_t gDisplayOpen = 0;

// Pointer moves are passed to the hotspots at most once per this interval; the moves between only
// update gMouseX and gMouseY.
constexpr uint32_t MOVE_INTERVAL_MS = 100;
static uint32_t sLastMoveTime = 0;

int GameMain(int argc, char** argv) {
    // Comes first because every install path, that of the lock file included, is built from these
    // folders.
    if (!SetDataFolders()) {
        PlatformFatalMessage("The game cannot find its own folder.");
        return 1;
    }
    char lock[PATH_SIZE];
    if (!MakeInstallPath("vordane.lock", lock)) {
        PlatformFatalMessage("The game folder's path is too long.");
        return 1;
    }
    // Taken before DoInit, so a second start neither opens a window nor touches the data files.
    // Finding the game already running is no error and returns 0.
    switch (PlatformAcquireInstanceLock(lock)) {
    case INSTANCE_OWNED: break;
    case INSTANCE_RUNNING:
        if (PlatformAskRunningInstanceToRaise(lock))
            fprintf(stderr, "vordane: the game is running already; its window was brought to the front\n");
        else
            fprintf(stderr, "vordane: the game is running already (lock file %s)\n", lock);
        return 0;
    default: {
        char text[PATH_SIZE + 80];
        snprintf(text, sizeof text, "The lock file %s cannot be opened or locked: %s.", lock, strerror(errno));
        PlatformFatalMessage(text);
        return 1;
    }
    }
    sLastMoveTime = 0;
    if (!DoInit())
        return 1;
    // The window is active once it exists; the loop never ends without endgame's clean-up.
    gAppActive = 1;
    CallSeam(gSeams.startClockThread);
    CallSeam(gSeams.playMusicTrack, 2);
    int code = 0;
    // The code is filled in by the pass that meets the quit message; a normal end through endgame
    // exits the process and does not come back here.
    while (MainLoopPass(&code)) {}
    return code;
}

bool ComputerPlaysSlot(int player) {
    // Guards the table access, so callers may pass a slot number such as -1 and get false.
    if (player < 0 || player >= MAX_PLAYERS)
        return false;
    // In a multiplayer game each machine answers only for its own slot. The computer flag of other
    // slots is ignored here, or several machines would play the same turn.
    if (gMultiPlayerActive)
        return gComputerPlaysOwnSlot && player == gMySlot;
    return gPlayerTable[player].computer;
}

static void ComputerTurn() {
    // Works only on the map, so an open screen holds the computer's turn back. A gGameResult of
    // 255 means the game is still undecided.
    if (!gSeams.playComputerTurn || gGameMode != GAME_MODE_MAP || !ComputerPlaysSlot(gCurrentPlayer) ||
        (gMultiPlayerActive && gGameResult != 255))
        return;
    gSeams.playComputerTurn(gCurrentPlayer);
    // The turn just played may have decided the game; then no further turn or round may be
    // started.
    if (gGameResult != 255)
        return;
    if (gMultiPlayerActive) {
        // The others learn of the turn's end as of a person's: through the end-turn button.
        gActiveButton = MAIN_COLUMN_END_TURN;
        CallSeam(gSeams.pressMainButton);
        return;
    }
    // -1 means no player is left in this round, and a new one begins.
    if (AskSeam(gSeams.startNextPlayerTurn, -1, false) == -1)
        CallSeam(gSeams.startNewRound, true, false);
}

bool MainLoopPass(int* exitCode) {
    // When the turn time has run out, the loop returns to the map, whatever screen is open, and
    // presses the end-turn button for the player.
    if (gTurnTimeUp.exchange(0)) {
        SetGameMode(GAME_MODE_MAP, true);
        gActiveButton = MAIN_COLUMN_END_TURN;
        CallSeam(gSeams.pressMainButton);
    }
    if (gGameMode != GAME_MODE_MOVIE_STREAM && gGameMode != GAME_MODE_MOVIE)
        CallSeam(gSeams.alternateMusicTrack);
    ComputerTurn();
    // Taken after the computer's turn, which may last long, so the time checks below work with a
    // current clock.
    gFrameTime = PlatformTimeMs();
    if (gGameMode == GAME_MODE_MULTIPLAYER_SETUP)
        CallSeam(gSeams.refreshSessionList);

    PlatformMessage msg;
    // Only looks for a message; PlatformGetMessage below takes it from the queue. Without this
    // look the loop would wait for input instead of going on to draw.
    bool handled = PlatformPeekMessage(&msg, false);
    if (handled) {
        // False stands for the quit message, whose wParam carries the exit code.
        if (!PlatformGetMessage(&msg)) {
            *exitCode = int(msg.wParam);
            return false;
        }
        // A key that matches an accelerator is used up here and must not be dispatched as well, or
        // it would act twice.
        if (!PlatformTranslateAccelerator(gAccelTable, ACCELERATOR_COUNT, &msg)) {
            PlatformTranslateMessage(&msg);
            PlatformDispatchMessage(&msg);
        }
    }

    // The comparison is strict: after a move handled at 1000, the next is due from 1101. Clearing
    // gLastWindowMessage keeps one move from being handled again in later passes.
    if (gLastWindowMessage == WM_MOUSEMOVE && sLastMoveTime + MOVE_INTERVAL_MS < gFrameTime) {
        HandleMouseMove(WM_MOUSEMOVE);
        gLastWindowMessage = 0;
        sLastMoveTime = PlatformTimeMs();
    }
    CallSeam(gSeams.receiveGameMessages);
    if (gRepeatPressDue.exchange(0)) {
        scanbuttons(SCAN_REPEAT, gMouseX, gMouseY);
        handled = true;
    }

    // Compared after RefreshStep to learn whether this pass showed anything, since drawing can
    // happen on several paths.
    uint32_t presents = PlatformPresentCount();
    RefreshStep();
    // A pass that took no message and showed nothing sleeps until input, a timer, the held-back
    // pointer move, the next edge-scroll step or the idle limit (flags that other threads raise are seen by then).
    if (!handled && PlatformPresentCount() == presents && !gAnimating && !gTurnTimeUp && !gRepeatPressDue) {
        uint32_t wait = IDLE_WAIT_MS;
        if (gLastWindowMessage == WM_MOUSEMOVE) {
            // The extra 1 matches the strict comparison above; without it the loop would wake one
            // millisecond early and find nothing due. The signed difference turns a moment already
            // past into a value of 0 or less, also when the clock wraps.
            int32_t left = int32_t(sLastMoveTime + MOVE_INTERVAL_MS + 1 - PlatformTimeMs());
            wait = left <= 0 ? 0 : uint32_t(left);
        }
        uint32_t edge = IdleWait();
        // The shorter wait wins, so neither a pending pointer move nor the next scroll step is
        // late.
        if (edge < IDLE_WAIT_MS && edge < wait)
            wait = edge;
        if (wait)
            PlatformWaitMessage(wait);
    }
    return true;
}

void RefreshStep() {
    CallSeam(gSeams.serveClockRequests);
    if (CheckScrollAndRedraw()) {
        // Scroll positions never fall below 0, so -1 matches no view and neither page's record
        // agrees with the current one.
        if (gRedrawNeeded)
            gDrawnScrollX[0] = gDrawnScrollX[1] = -1;
        // Nothing is drawn while the application is inactive; do not spin meanwhile.
        if (!DrawFrame())
            PlatformSleep(10);
    } else {
        // No frame is needed, but the chat overlay and the cursor may have changed; the cursor is
        // drawn after the overlay to lie on top, and only the dirty rectangles are shown.
        CallSeam(gSeams.redrawChatOverlay);
        CallSeam(gSeams.drawCursor);
        PresentDirtyRects(false);
    }
}

int32_t WndProcByMode(uint32_t message, uint32_t wParam, int32_t lParam) {
    // An open dialog takes the input before the mode does. Timers and commands still pass to the
    // mode's procedure.
    if (DialogDepth() > 0 && message != WM_TIMER && message != WM_COMMAND)
        return DialogWndProc(message, wParam, lParam);
    // Mode numbers start at 1 and run up to GAME_MODE_COUNT itself, so the table is indexed by the
    // mode directly. Modes without a procedure of their own fall through to MainWndProc.
    if (gGameMode >= 1 && gGameMode <= GAME_MODE_COUNT && gModeTable[gGameMode].proc)
        return gModeTable[gGameMode].proc(message, wParam, lParam);
    return MainWndProc(message, wParam, lParam);
}

int32_t MainWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    // Recorded for MainLoopPass, which looks for WM_MOUSEMOVE here to handle the move later, at
    // its own pace.
    gLastWindowMessage = message;
    switch (message) {
    case WM_DESTROY: endgame(__LINE__, "MainLoop"); break;
    case WM_CLOSE:
        if (!AskSeam(gSeams.confirmQuit, true))
            return 0; // the window stays
        break;
    case WM_ACTIVATEAPP:
        gAppActive = uint8_t(wParam & 0xFF);
        if (gAppActive) // nothing was drawn while inactive: what changed meanwhile shows now
            RequestRedraw(false);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_F11)
            CaptureScreen();
        break;
    case WM_COMMAND: HandleCommand(int(wParam & 0xFFFF)); break;
    case WM_MOUSEMOVE:
        // x is in the low half of lParam and y in the high half: 0x00120005 is x 5, y 18. The
        // casts to int16_t keep negative positions negative.
        gMouseX = int16_t(lParam & 0xFFFF);
        gMouseY = int16_t(uint32_t(lParam) >> 16);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // Set before scanbuttons, so code run by the press sees the new state. The position used
        // is that of the last move, not the one in this message.
        gLeftButtonDown = message == WM_LBUTTONDOWN;
        scanbuttons(message, gMouseX, gMouseY);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        gRightButtonDown = message == WM_RBUTTONDOWN;
        scanbuttons(message, gMouseX, gMouseY);
        break;
    }
    return PlatformDefWindowProc(message, wParam, lParam);
}

void HandleMouseMove(uint32_t message) {
    // Read before scanbuttons, which may change gActiveButton. Without the old value it could not
    // be told that the pointer has just left a button.
    int16_t before = gActiveButton;
    if (scanbuttons(message, gMouseX, gMouseY))
        return;
    CallSeam(gSeams.setCursorShape, 0);
    // With no button active before, there is no pop-up or help text to take away, so plain moves
    // over empty ground cost nothing more.
    if (before == -1)
        return;
    CallSeam(gSeams.hidePopupText);
    CallSeam(gSeams.setHelpHotspot, -1);
    switch (gGameMode) {
    case GAME_MODE_MAP:
    case GAME_MODE_AIR_MISSION_TARGET:
        gHoverCol = -1; // forgotten, as everywhere else
        CallSeam(gSeams.clearScreenBars);
        break;
    case GAME_MODE_PURCHASE:
    case GAME_MODE_UPGRADE:
    case GAME_MODE_EDITOR_PURCHASE:
    case GAME_MODE_INSPECT_UNIT:
    case GAME_MODE_ARMY: CallSeam(gSeams.clearTextBox, 2); break;
    }
}

static int ClampScroll(int value, int pictureSize, int windowSize) {
    // With a picture of 1000 and a window of 640 the limit is 359, so 400 becomes 359. With a
    // picture of 500 the limit is -141, which the last line raises to 0.
    int limit = pictureSize - windowSize - 1;
    if (value > limit)
        value = limit;
    // A picture smaller than the window keeps the view at its origin.
    return value < 0 ? 0 : value;
}

// The window's edges are inclusive, hence the + 1 for its size. Each axis is clamped on its own,
// so a diagonal scroll keeps sliding along an edge it has reached.
void ScrollMap(int dx, int dy) {
    gMapScrollX = ClampScroll(gMapScrollX + dx, gMapPixelWidth, gMapWindowRight - gMapWindowLeft + 1);
    gMapScrollY = ClampScroll(gMapScrollY + dy, gMapPixelHeight, gMapWindowBottom - gMapWindowTop + 1);
}

static bool ScrollingMode() {
    // The strategic map rules out scrolling in every mode, so this check comes first.
    if (gStrategicMap)
        return false;
    // The comparison with GAME_MODE_AIR_MISSION_TARGET takes in all modes numbered above it: a new
    // mode appended there will scroll. Text entry counts only for the chat window opened over the
    // map.
    return (gGameMode == GAME_MODE_MAP && !(gMainPanelFlags & MAIN_PANEL_SOUND)) || gGameMode == GAME_MODE_FINAL_MAP ||
           gGameMode == GAME_MODE_DEPLOY || gGameMode >= GAME_MODE_AIR_MISSION_TARGET ||
           (gChatWindowOpen && gGameMode == GAME_MODE_TEXT_ENTRY && gLastGameMode == GAME_MODE_MAP);
}

// Edge scrolling moves gScrollStep pixels per display frame, whatever the pass rate: a run starts
// with one step when the pointer reaches an edge, and then steps as the frames of its time fall due.
static bool sEdgeRun = false; // the pointer rests on an edge of a scrolling mode
static int sEdgeDirX = 0, sEdgeDirY = 0;
static uint32_t sEdgeStart = 0; // clock when the run started
static uint32_t sEdgeSteps = 0; // steps the run has taken
static bool sEdgeMoved = false; // the run's last step moved the view

// Steps due now for a run in this direction (at most EDGE_CATCH_UP after a slow pass).
static int EdgeStepsDue(int dirX, int dirY) {
    uint32_t now = PlatformTimeMs();
    // A new run or a change of direction restarts the clock and the count, so the first step comes
    // at once.
    if (!sEdgeRun || dirX != sEdgeDirX || dirY != sEdgeDirY) {
        sEdgeRun = true;
        sEdgeDirX = dirX;
        sEdgeDirY = dirY;
        sEdgeStart = now;
        sEdgeSteps = 0;
    }
    // Steps due since the start, the first at time 0. If DISPLAY_HZ is 60, 50 ms into the run
    // gives 50 * 60 / 1000 + 1 = 4; with 1 taken, 3 are left. The 64-bit product does not overflow
    // in a long run.
    uint32_t due = uint32_t(uint64_t(now - sEdgeStart) * DISPLAY_HZ / 1000) + 1;
    uint32_t steps = due - sEdgeSteps;
    // Counts all due steps as taken, even those cut by EDGE_CATCH_UP, so a slow pass is not made
    // up for by a jump later.
    sEdgeSteps = due;
    return int(steps > EDGE_CATCH_UP ? EDGE_CATCH_UP : steps);
}

uint32_t IdleWait() {
    // At the scroll limit the pointer may rest on the edge without moving the view; then the loop
    // may sleep for the full idle time.
    if (!sEdgeRun || !sEdgeMoved)
        return IDLE_WAIT_MS;
    // Rounded up to the first millisecond at which EdgeStepsDue finds another step. With 60 Hz and
    // 4 steps taken this is 67 ms; at 66 ms the count would still be 4 and the wake-up wasted.
    uint32_t next = sEdgeStart + uint32_t((uint64_t(sEdgeSteps) * 1000 + DISPLAY_HZ - 1) / DISPLAY_HZ);
    int32_t left = int32_t(next - PlatformTimeMs());
    return left <= 0 ? 0 : uint32_t(left) < IDLE_WAIT_MS ? uint32_t(left) : IDLE_WAIT_MS;
}

// Besides answering whether a frame is needed, this moves the view, so it should be called once
// per refresh.
bool CheckScrollAndRedraw() {
    if (!ScrollingMode()) {
        sEdgeRun = false;
        return gRedrawNeeded || gAnimating == 2;
    }
    // Only the outermost pixel row or column counts as an edge; in a corner both directions are
    // set and the map moves diagonally.
    int dirX = gMouseX == 0 ? -1 : gMouseX == SCREEN_WIDTH - 1 ? 1 : 0;
    int dirY = gMouseY == 0 ? -1 : gMouseY == SCREEN_HEIGHT - 1 ? 1 : 0;
    bool scrolled = false;
    if (dirX || dirY) {
        int steps = EdgeStepsDue(dirX, dirY);
        if (steps > 0) {
            int x = gMapScrollX, y = gMapScrollY;
            ScrollMap(dirX * steps * gScrollStep, dirY * steps * gScrollStep);
            // At the scroll limit the edge asks for no frame.
            sEdgeMoved = scrolled = x != gMapScrollX || y != gMapScrollY;
        }
    } else {
        sEdgeRun = false;
    }
    // Two pages are in use, each with the scroll position it was drawn at. After a scroll, frames
    // are asked for until both hold the same position.
    bool pagesAgree = gDrawnScrollX[0] == gDrawnScrollX[1] && gDrawnScrollY[0] == gDrawnScrollY[1];
    return gRedrawNeeded || gAnimating == 2 || scrolled || !pagesAgree;
}

// Without now the request is only noted and the next RefreshStep draws it; the result is then
// true. With now the result is that of DrawFrame.
bool RequestRedraw(bool now) {
    gRedrawNeeded = 1;
    gFullRedraw = 1;
    gDirtyOverflow = 1;
    return now ? DrawFrame() : true;
}

void RebuildAfterSurfacesRestored() {
    int map = gCurrentMap;
    // Cleared so that asking for the same map counts as a change of map and its picture is built
    // anew.
    gCurrentMap = -1;
    HookLoadMapPicture(map);
    if (gHexGridOn)
        DrawHexGrid(false);
    PlatformShowSystemCursor(false);
    HookRedrawMapObjects(true, false);
    CallSeam(gSeams.setCursorShape, 0);
    int mode = gGameMode, last = gLastGameMode;
    DebugPrint("before gGameMode = %d gLastGameMode = %d \n", mode, last);
    // The mode is entered again as if coming from the previous one. Both values are then written
    // back, because SetGameMode may have changed them.
    gGameMode = last;
    SetGameMode(mode, true);
    gGameMode = mode;
    gLastGameMode = last;
    DebugPrint("after gGameMode = %d gLastGameMode = %d \n", gGameMode, gLastGameMode);
}

void endgame(int line, const char* file, int code) {
    // Stops a second run: ReleaseAll clears the flag, so the WM_DESTROY sent during the clean-up
    // returns here. It also means the function does nothing, and returns, before the display is
    // open.
    if (!gDisplayOpen)
        return;
    DebugPrint("endgame called for %s at line %d \n", file, line);
    // Nobody is left to tell on screen: the log keeps it.
    if (!SaveSettings())
        DebugPrint("ERROR : the settings file ostrels.int could not be written \n");
    gAppActive = 0;
    CallSeam(gSeams.closeSession);
    CallSeam(gSeams.stopSound);
    ReleaseAll();
    PlatformPostQuitMessage(0);
    PlatformDestroyWindow(); // its WM_DESTROY comes back here and finds the display closed
    PlatformShutdown();
    PlatformReleaseInstanceLock();
    exit(code);
}

void ExitError(const char* text) {
    DebugPrint("ExitError : %s\n", text);
    fprintf(stderr, "vordane: %s\n", text);
    endgame(__LINE__, "MainLoop", 1);
    // Reached when endgame returned because the display was not open; the caller relies on this
    // function not coming back.
    exit(1);
}
