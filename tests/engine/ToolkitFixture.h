// ToolkitFixture.h -- a headless screen with only the toolkit's modes, for the modal loops
#pragma once
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/Toolkit.h"
#include "tests/HeadlessGame.h"
#include "world/State.h"
#include <cstdio>

class ToolkitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessPlatform()); }
    void SetUp() override {
        ASSERT_TRUE(OpenHeadlessDisplay());
        PlatformSetWindowProc(WndProcByMode);
        InitGameModes();
        RegisterToolkitModes();
        gSeams = {};
        ArmWatchdog(false);
        gAppActive = 1;
        gGameMode = GAME_MODE_TEXT_PAGE;
        gLastGameMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_MAP, false); // the screen under every modal: map over text page
    }
    void TearDown() override {
        DisarmWatchdog();
        CloseHeadlessDisplay();
    }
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
