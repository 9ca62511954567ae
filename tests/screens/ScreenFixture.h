// ScreenFixture.h -- the game started headless once on the built game folder, each test from the start screen
#pragma once
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "tests/HeadlessGame.h"
#include "world/State.h"
#include "world/Turn.h"

class ScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessGame()); }
    void SetUp() override {
        PlatformResetMessages();
        ArmWatchdog(true);
        gSeams.playMovie = nullptr;
        gAppActive = 1;
        gCurrentPlayer = -1;
        gMySlot = -1;
        gMultiPlayerActive = false;
        gCampaignRunning = 0;
        GoTo(GAME_MODE_START_SCREEN);
    }
    void TearDown() override { DisarmWatchdog(); }
    // Enters mode afresh, as from a screen that is no modal box.
    static void GoTo(int mode) {
        gGameMode = GAME_MODE_MAP_BACKDROP;
        gLastGameMode = GAME_MODE_MAP_BACKDROP;
        SetGameMode(mode, true);
    }
};
