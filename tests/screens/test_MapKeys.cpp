// test_MapKeys.cpp -- the map screen's keyboard commands, reached through the mode table's command column
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "screens/MapKeys.h"
#include "world/Hex.h"
#include "world/State.h"
#include "world/Turn.h"
#include <gtest/gtest.h>

// Sends commands through HandleCommand and reads the effect from the globals for scrolling and
// weather. SetUp first rebuilds the mode table and then enters the map's handler, since the other
// order would lose it; TearDown rebuilds the table again. Each test sets the mode and the current
// player before its first command and leaves the player at -1.
class MapKeysTest : public testing::Test {
protected:
    void SetUp() override {
        InitGameModes();
        gModeTable[GAME_MODE_MAP].command = MapScreenCommand;
    }
    void TearDown() override { InitGameModes(); }
};

TEST_F(MapKeysTest, CommandsOnlyOnALocalTurn) {
    gGameMode = GAME_MODE_MAP;
    gCurrentPlayer = 0;
    gPlayerTable[0].computer = 1;
    gScrollStep = 8;
    HandleCommand(CMD_SCROLL_FASTER);
    EXPECT_EQ(gScrollStep, 8) << "a computer turn ignores keys";
    gPlayerTable[0].computer = 0;
    // The step must stop at exactly 80, and the slower commands must bring it back to exactly 8.
    for (int i = 0; i < 12; i++)
        HandleCommand(CMD_SCROLL_FASTER);
    EXPECT_EQ(gScrollStep, 80);
    for (int i = 0; i < 12; i++)
        HandleCommand(CMD_SCROLL_SLOWER);
    EXPECT_EQ(gScrollStep, 8);
    gMySlot = 1; // a remote player's turn
    uint8_t weather = gWeatherEffects;
    HandleCommand(CMD_WEATHER_RULE);
    EXPECT_EQ(gWeatherEffects, weather);
    // With -1 the turn of player 0 counts as local again.
    gMySlot = -1;
    HandleCommand(CMD_WEATHER_RULE);
    EXPECT_NE(gWeatherEffects, weather);
    gCurrentPlayer = -1;
}

TEST_F(MapKeysTest, ArrowKeysScrollAtLeastAHexAndTheFasterStepBeyond) {
    gGameMode = GAME_MODE_MAP;
    gCurrentPlayer = 0;
    gPlayerTable[0].computer = 0;
    // A scroll of 1000 on a 4000 pixel map with an 800 by 600 window leaves room in all
    // directions, so the map's edges don't shorten a move.
    gMapPixelWidth = gMapPixelHeight = 4000;
    gMapWindowLeft = gMapWindowTop = 0;
    gMapWindowRight = 799, gMapWindowBottom = 599;
    // The move is the larger of the step and the hex spacing, 45 across and 50 down: step 8 gives
    // 45, step 80 gives 80.
    struct {
        uint8_t step;
        int command, dx, dy;
    } cases[] = {{8, CMD_SCROLL_RIGHT, 45, 0}, {8, CMD_SCROLL_DOWN, 0, 50},   {8, CMD_SCROLL_LEFT, -45, 0},
                 {8, CMD_SCROLL_UP, 0, -50},   {80, CMD_SCROLL_RIGHT, 80, 0}, {80, CMD_SCROLL_UP, 0, -80}};
    for (auto& c : cases) {
        gScrollStep = c.step;
        gMapScrollX = gMapScrollY = 1000;
        HandleCommand(c.command);
        EXPECT_EQ(gMapScrollX - 1000, c.dx) << c.command << " step " << int(c.step);
        EXPECT_EQ(gMapScrollY - 1000, c.dy) << c.command << " step " << int(c.step);
    }
    gScrollStep = 8;
    gMapScrollX = gMapScrollY = 0;
    gCurrentPlayer = -1;
}
