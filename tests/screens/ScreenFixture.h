// ScreenFixture.h -- the game started headless once on the built game folder, each test from the start screen
#pragma once
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "tests/HeadlessGame.h"
#include "world/CombatAttack.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Unit.h"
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
    // Waits, on the virtual clock, for a move or combat to finish.
    static void Settle() {
        for (int i = 0; i < 1000 && (gAnimating || gAttackInProgress); i++)
            Pump(1);
    }
    // A click on a hex; the view is centred on it first when it lies near the window's edge.
    static void ClickHex(int col, int row, bool right = false) {
        int x, y;
        HexScreen(col, row, &x, &y);
        if (x < gMapWindowLeft + 20 || x > gMapWindowRight - 60 || y < gMapWindowTop + 20 ||
            y > gMapWindowBottom - 20) {
            CentreViewOnHex(col, row);
            Pump();
            HexScreen(col, row, &x, &y);
        }
        ClickAndPump(x, y, right);
        Settle();
    }
    // In deployment: every waiting unit placed on the first hex where it may go.
    static void PlaceAllWaiting() {
        ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
        for (int n = 0; n < 10 && gPlaceCount > 0; n++) {
            Unit* u = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
            ASSERT_NE(u, nullptr);
            int col = -1, row = -1;
            for (int r = 1; r < gMap.height - 1 && col < 0; r++)
                for (int c = 1; c < gMap.width - 1 && col < 0; c++)
                    if (CanPlaceUnit(c, r, u))
                        col = c, row = r;
            ASSERT_GE(col, 0) << "no legal hex for " << GetUnitName(u);
            ClickHex(col, row);
            ASSERT_EQ(u->status, UNIT_ON_MAP);
            EXPECT_EQ(u->col, col);
            EXPECT_EQ(u->row, row);
        }
        EXPECT_EQ(gPlaceCount, 0);
    }
    // Enters mode afresh, as from a screen that is no modal box.
    static void GoTo(int mode) {
        gGameMode = GAME_MODE_MAP_BACKDROP;
        gLastGameMode = GAME_MODE_MAP_BACKDROP;
        SetGameMode(mode, true);
    }
};
