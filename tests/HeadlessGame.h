// HeadlessGame.h -- what the engine and screen tests share: the modal-loop watchdog and wall-clock alarm,
// the headless display or the whole game started on the built game folder, and input through the
// platform message queue with bounded main-loop passes
#pragma once
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/MainLoop.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "engine/TurnClock.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "multiplayer/Install.h"
#include "screens/ScreenModes.h"
#include "editor/EditorModes.h"
#include "world/Hex.h"
#include "world/State.h"
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

// A modal loop that nobody ends is stopped after a minute of virtual time by a quit with this
// code, and the test fails; a loop that stops drawing too is killed by the wall-clock alarm.
constexpr int WATCHDOG_QUIT = 7777;
constexpr uint32_t WATCHDOG_MS = 60000;
inline uint32_t gWatchdogStart = 0;
inline bool gWatchdogFired = false;

inline void WatchModalLoop() {
    if (!gWatchdogFired && PlatformTimeMs() - gWatchdogStart > WATCHDOG_MS) {
        gWatchdogFired = true;
        PlatformPostQuitMessage(WATCHDOG_QUIT);
    }
}

// The watchdog, and virtual time moves on, so loops that wait on the clock end.
inline void WatchModalLoopTicking() {
    WatchModalLoop();
    PlatformAdvanceClock(5);
}

inline void WallClockAlarm(int) {
    static const char text[] = "a test hung: killed by the wall-clock alarm\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(3);
}

// After gSeams is set up: the turn clock's requests go to the watchdog.
inline void ArmWatchdog(bool ticking) {
    signal(SIGALRM, WallClockAlarm);
    alarm(60);
    gWatchdogStart = PlatformTimeMs();
    gWatchdogFired = false;
    gSeams.serveClockRequests = ticking ? WatchModalLoopTicking : WatchModalLoop;
}

inline void DisarmWatchdog() {
    EXPECT_FALSE(gWatchdogFired) << "a modal loop ran without end";
    alarm(0);
}

// The platform with no window and no sound.
inline bool InitHeadlessPlatform() {
    PlatformOptions o = {true, true};
    return PlatformInit(&o);
}

// The platform and the game font, once per process.
inline bool StartHeadlessPlatform() {
    static int started = -1;
    if (started < 0) {
        started = InitHeadlessPlatform() ? 1 : 0;
        CreateGameFont();
    }
    return started == 1;
}

// Fresh display surfaces on the virtual clock, with an empty queue.
inline bool OpenHeadlessDisplay() {
    if (!StartHeadlessPlatform())
        return false;
    PlatformUseVirtualClock(true);
    PlatformAdvanceClock(1000);
    PlatformResetMessages();
    return CreateDisplaySurfaces() == SURFACE_OK && InitDrawTargets();
}

inline void CloseHeadlessDisplay() {
    PlatformSetWindowProc(nullptr);
    ReleaseDisplaySurfaces();
}

// The whole start-up of the program on the built game folder, once per process, and again after a
// test of another fixture released the display or the shapes.
inline bool StartHeadlessGame() {
    static int started = -1;
    if (started == 1 && (!gDisplayOpen || !gBackBuffer || !gMouseShapes.frames))
        started = -1;
    if (started < 0) {
        PlatformUseVirtualClock(true);
        PlatformAdvanceClock(1000);
        gSeams = {};
        gSeams.registerScreenModes = RegisterScreenModes;
        gSeams.registerEditorModes = RegisterEditorModes;
        gSeams.registerNetworkPlay = InstallNetworkPlay;
        InstallSoundSeams();
        InstallMovieSeams();
        InstallTurnClockSeams();
        started = SetDataFoldersAt(VORDANE_BUILD_DIR "/game/") && DoInit() ? 1 : 0;
    }
    return started == 1;
}

inline void Post(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
    ASSERT_TRUE(PlatformPostMessage(message, wParam, lParam));
}

// Queues a move, press and release at (x, y); nothing runs until the next pass.
inline void Click(int x, int y, bool right = false) {
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    Post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MouseLParam(x, y));
    Post(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MouseLParam(x, y));
}

inline void Type(const char* text) {
    for (const char* p = text; *p; p++)
        Post(WM_CHAR, uint8_t(*p));
}

inline void Key(uint32_t vk) { Post(WM_KEYDOWN, vk); }
inline void Command(int command) { Post(WM_COMMAND, uint32_t(command)); }

// Main-loop passes, 20 ms of virtual time each, until the queue is empty (at most passes); a quit fails.
inline void Pump(int passes = 50) {
    int code;
    for (int i = 0; i < passes; i++) {
        PlatformAdvanceClock(20);
        ASSERT_TRUE(MainLoopPass(&code)) << "quit with " << code;
        PlatformMessage m;
        if (!PlatformPeekMessage(&m, false))
            break;
    }
}

inline void ClickAndPump(int x, int y, bool right = false) {
    Click(x, y, right);
    Pump();
}

// A click on the centre of an entry of the current hotspot list (the screen's enum names it), only
// posted: for a button whose modal box (a yes/no, a text entry) the events posted next answer.
inline void PostHotspotClick(int index, bool right = false) {
    ASSERT_TRUE(gHotspotList && index >= 0 && index < gHotspotCount) << "the current list has no entry " << index;
    const Hotspot& h = gHotspotList[index];
    Click((h.left + h.right) / 2, (h.top + h.bottom) / 2, right);
}

// The same click, then passes until the queue is empty.
inline void ClickHotspot(int index, bool right = false) {
    PostHotspotClick(index, right);
    Pump();
}

// The screen point of a hex centre in the current view.
inline void HexScreen(int col, int row, int* x, int* y) {
    HexToMapPixel(col, row, x, y);
    *x = *x - gMapScrollX + gMapWindowLeft;
    *y = *y - gMapScrollY + gMapWindowTop;
}
