// ToolkitFixture.h -- a headless screen with the toolkit's modes, the virtual clock and a watchdog for modal loops
#pragma once
#include "engine/Draw.h"
#include "engine/Drovik97.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include <csignal>
#include <cstdio>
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

inline void WallClockAlarm(int) {
    static const char text[] = "a modal loop hung: killed by the wall-clock alarm\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(3);
}

class ToolkitTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformOptions o = {true, true};
        ASSERT_TRUE(PlatformInit(&o));
        CreateGameFont();
    }
    void SetUp() override {
        signal(SIGALRM, WallClockAlarm);
        alarm(60);
        PlatformUseVirtualClock(true);
        PlatformAdvanceClock(1000);
        PlatformResetMessages();
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        PlatformSetWindowProc(WndProcByMode);
        InitGameModes();
        RegisterToolkitModes();
        gSeams = {};
        gSeams.serveClockRequests = WatchModalLoop;
        gWatchdogStart = PlatformTimeMs();
        gWatchdogFired = false;
        gAppActive = 1;
        gGameMode = GAME_MODE_TEXT_PAGE;
        gLastGameMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_MAP, false); // the screen under every modal: map over text page
    }
    void TearDown() override {
        EXPECT_FALSE(gWatchdogFired) << "a modal loop ran without end";
        alarm(0);
        PlatformSetWindowProc(nullptr);
        ReleaseDisplaySurfaces();
    }
    static void Post(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
        ASSERT_TRUE(PlatformPostMessage(message, wParam, lParam));
    }
    static void Click(int x, int y, bool right = false) {
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        Post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MouseLParam(x, y));
        Post(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MouseLParam(x, y));
    }
    static void Type(const char* text) {
        for (const char* p = text; *p; p++)
            Post(WM_CHAR, uint8_t(*p));
    }
    static void Key(uint32_t vk) { Post(WM_KEYDOWN, vk); }
    // The caller's screen and its previous mode, exactly as before the modal.
    static void ExpectCallerRestored() {
        EXPECT_EQ(gGameMode, GAME_MODE_MAP);
        EXPECT_EQ(gLastGameMode, GAME_MODE_TEXT_PAGE);
    }
    // Takes the re-posted quit; its code, or -1 when none waits.
    static int TakeQuit() {
        PlatformMessage m;
        while (PlatformPeekMessage(&m, true))
            if (m.message == WM_QUIT)
                return int(m.wParam);
        return -1;
    }
};
