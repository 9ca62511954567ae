// ScreenFixture.h -- the game started headless once on the built game folder, with a virtual clock and input helpers
#pragma once
#include "engine/Draw.h"
#include "engine/Drovik97.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "platform/Gamefile.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include "world/Turn.h"
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

inline uint32_t gScreenWatchStart = 0;
inline bool gScreenWatchFired = false;

// A modal loop that nobody ends is stopped after a minute of virtual time.
inline void WatchScreenLoop() {
    if (!gScreenWatchFired && PlatformTimeMs() - gScreenWatchStart > 60000) {
        gScreenWatchFired = true;
        PlatformPostQuitMessage(7777);
    }
    PlatformAdvanceClock(5);
}

class ScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (started)
            return;
        started = true;
        PlatformUseVirtualClock(true);
        PlatformAdvanceClock(1000);
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        gSeams = {};
        ASSERT_TRUE(DoInit());
    }
    void SetUp() override {
        alarm(60);
        PlatformResetMessages();
        gSeams.serveClockRequests = WatchScreenLoop;
        gSeams.playMovie = nullptr;
        gScreenWatchStart = PlatformTimeMs();
        gScreenWatchFired = false;
        gAppActive = 1;
        gCurrentPlayer = -1;
        gMySlot = -1;
        gMultiPlayerActive = false;
        gCampaignRunning = 0;
        GoTo(GAME_MODE_START_SCREEN);
    }
    void TearDown() override {
        EXPECT_FALSE(gScreenWatchFired) << "a modal loop ran without end";
        alarm(0);
    }
    // Enters mode afresh, as from a screen that is no modal box.
    static void GoTo(int mode) {
        gGameMode = GAME_MODE_MAP_BACKDROP;
        gLastGameMode = GAME_MODE_MAP_BACKDROP;
        SetGameMode(mode, true);
    }
    static void Post(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
        ASSERT_TRUE(PlatformPostMessage(message, wParam, lParam));
    }
    static void Click(int x, int y) {
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        Post(WM_LBUTTONDOWN, 0, MouseLParam(x, y));
        Post(WM_LBUTTONUP, 0, MouseLParam(x, y));
    }
    static void Type(const char* text) {
        for (const char* p = text; *p; p++)
            Post(WM_CHAR, uint8_t(*p));
    }
    static void Key(uint32_t vk) { Post(WM_KEYDOWN, vk); }
    static void Command(int command) { Post(WM_COMMAND, uint32_t(command)); }
    // Runs main-loop passes until the queue is empty (bounded).
    static void Pump(int passes = 20) {
        int code;
        for (int i = 0; i < passes; i++) {
            PlatformAdvanceClock(20);
            ASSERT_TRUE(MainLoopPass(&code));
        }
    }
    static void ClickAndPump(int x, int y) {
        Click(x, y);
        Pump();
    }
};
