// test_TurnScreens.cpp -- the long date, the turn information screen's exits and the result screens
#include "ScreenFixture.h"
#include "screens/MapScreen.h"
#include "platform/Memory.h"
#include "engine/MainLoop.h"
#include "engine/Toolkit.h"
#include "multiplayer/MessageLayer.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "screens/TurnScreens.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include <string>

// Checks the date and text formatters directly, then drives the turn information and result
// screens through real clicks. The screen tests share StartDemo, which leaves the demo on its
// information screen; from there they set the global game state a case needs, click, and read
// gGameMode to see where the exit led. That state is global, so what a test sets for a network
// game has to be put back by hand.
TEST(LongDate, ThreeLanguagesWithOurOwnNames) {
    // Accented letters are written as single bytes. A hex escape runs on through every hex digit
    // after it: \xE4 stops at the r of "rz", but an \xE9 before "cembre" would swallow the c and
    // e, so split the literal there. The row for language 10 expects the same English wording as
    // 9.
    struct Case {
        int day, month, year, language;
        const char* text;
    } cases[] = {
        {12, 1, 2027, 9, "Tuesday, January 12, 2027"},   {12, 1, 2027, 7, "Dienstag, 12. Januar 2027"},
        {12, 1, 2027, 12, "mardi 12 janvier 2027"},      {1, 3, 2024, 7, "Freitag, 1. M\xE4rz 2024"},
        {29, 2, 2024, 9, "Thursday, February 29, 2024"}, {15, 8, 2026, 12, "samedi 15 ao\xFBt 2026"},
        {31, 12, 1999, 10, "Friday, December 31, 1999"},
    };
    char out[64];
    for (const Case& c : cases) {
        EXPECT_TRUE(FormatLongDate(c.day, c.month, c.year, c.language, out, sizeof out));
        EXPECT_STREQ(out, c.text);
    }
    // 2023 is no leap year, so the 29 February accepted for 2024 above is refused here.
    EXPECT_FALSE(FormatLongDate(29, 2, 2023, 9, out, sizeof out));
    EXPECT_FALSE(FormatLongDate(1, 13, 2023, 9, out, sizeof out));
    EXPECT_FALSE(FormatLongDate(0, 1, 2023, 9, out, sizeof out));
    // The loop left the 1999 date in the buffer, so an empty string proves that a refused date
    // clears the old text.
    EXPECT_STREQ(out, "");
}

TEST(FormatText, TakesOnlyItsOwnArguments) {
    char out[64];
    const char* names[] = {"Blue"};
    int numbers[] = {3, 10};
    FormatText(out, sizeof out, "%s: turn %d of %d", names, 1, numbers, 2);
    EXPECT_STREQ(out, "Blue: turn 3 of 10");
    // One name and one number are passed. The first %d becomes 3 and the first %s Blue; the second
    // %s and the last %d find nothing left and stay as written, as do %n and %x, while %% becomes
    // a single %.
    FormatText(out, sizeof out, "%d more for %s %s %n %x %d%%", names, 1, numbers, 1);
    EXPECT_STREQ(out, "3 more for Blue %s %n %x %d%");
    // Five bytes hold "Blue" and its terminator, so the rest is cut. A null number array goes with
    // a count of 0.
    FormatText(out, 5, "%s forces", names, 1, nullptr, 0);
    EXPECT_STREQ(out, "Blue");
}

class TurnScreensTest : public ScreenTest {
protected:
    // A failed ASSERT here only leaves this helper; the calling test still runs on.
    void StartDemo() {
        GoTo(GAME_MODE_CHOOSE_SCENARIO);
        gScenarioChoice.selection = 0;
        ASSERT_TRUE(StartSelectedScenario());
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    }
};

TEST_F(TurnScreensTest, InformationFromTheOptionsNeverOpensDeployment) {
    StartDemo();
    RequestRedraw(true); // the screen draws its boxes over the panel
    ShowScenarioInfo();
    // Mode 14 already: entering it again from the map shows the screen without the turn start.
    SetGameMode(GAME_MODE_MAP, true);
    ShowScenarioInfo();
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    ClickAndPump(400, 100);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    // At a turn start with waiting units on turn 1, deployment opens with the zone rule.
    SetGameMode(GAME_MODE_MAP_BACKDROP, false);
    // Cleared first, so that a 1 at the end can only have been set on the way out of the turn
    // screen.
    gDeployZoneRule = 0;
    ShowTurnInfo(false);
    BuildPlaceTable(gCurrentPlayer);
    // Taken before the click, because the demo's units decide which exit is right: with waiting
    // units on turn 1 the test expects deployment and rule 1, with none the map and rule 0.
    bool waiting = gPlaceCount != 0;
    ClickAndPump(400, 100);
    EXPECT_EQ(gGameMode, waiting ? GAME_MODE_DEPLOY : GAME_MODE_MAP);
    EXPECT_EQ(gDeployZoneRule, waiting && gTurn == 1 ? 1 : 0);
}

// The options panel's "Read the scenario text" shows the scenario's own text; key 2 opens the key commands.
TEST_F(TurnScreensTest, ReadTheScenarioTextShowsItAndKeyTwoTheKeyCommands) {
    StartDemo();
    ClickAndPump(400, 100);
    if (gGameMode == GAME_MODE_DEPLOY)
        ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    char* text = LoadPlayedScenarioDescription();
    ASSERT_NE(text, nullptr) << "the demo has a text";
    // Copied, because the loaded text belongs to the caller and is freed at once.
    std::string expected(text);
    TrackedFree(text);
    // Emptied so that the comparison below cannot pass on text left from an earlier panel.
    gPanelText[0] = 0;
    ClickHotspot(MAIN_BUTTON_OPTIONS);
    ASSERT_TRUE(gMainPanelFlags & MAIN_PANEL_OPTIONS);
    EXPECT_STREQ(GetText(TEXT_GUI, gHotspotList[OPTIONS_SCENARIO_TEXT].text), "Read the scenario text");
    Click(775, 161);
    Click(400, 300); // the panel waits for a click
    Pump();
    // The panel keeps one byte for the terminator, so a longer text is cut to PANEL_TEXT_SIZE - 1
    // characters; substr leaves a shorter one whole.
    EXPECT_EQ(std::string(gPanelText), expected.substr(0, PANEL_TEXT_SIZE - 1));
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    Key('2');
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_TEXT_PAGE);
}

TEST_F(TurnScreensTest, RemoteTurnClosesItselfAfterASecond) {
    StartDemo();
    SetGameMode(GAME_MODE_MAP, false);
    gMultiPlayerActive = true;
    gMySlot = 1;
    uint32_t before = PlatformTimeMs();
    // No click is sent: the call itself must come back with the map already showing.
    ShowTurnInfo(false);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_GE(PlatformTimeMs() - before, 1000u);
    gMultiPlayerActive = false;
}

TEST_F(TurnScreensTest, EveryResultReturnsToTheStartScreen) {
    // The last two rows try a bare result 4 and a side that is neither 0 nor 1; they must find the
    // way back as well.
    struct Case {
        uint8_t result, side;
    } cases[] = {{RESULT_BRILLIANT, 0}, {RESULT_VICTORY, 1}, {RESULT_MINOR, 0}, {RESULT_LOST, 1}, {4, 0},
                 {RESULT_LOST, 2}};
    for (const Case& c : cases) {
        StartDemo();
        SetGameMode(GAME_MODE_MAP, true);
        gGameResult = c.result;
        gWinningSide = c.side;
        ShowScenarioResult();
        EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_RESULT);
        RequestRedraw(true);
        ClickAndPump(100, 100);
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN) << int(c.result);
    }
    StartDemo();
    SetGameMode(GAME_MODE_MAP, true);
    gGameResult = RESULT_VICTORY;
    gWinningSide = 0;
    ShowScenarioResult();
    ClickHotspot(RESULT_FINAL_MAP);
    EXPECT_EQ(gGameMode, GAME_MODE_FINAL_MAP);
    for (const Unit& u : gUnitTable[1])
        if (u.status != UNIT_FREE) {
            // Only the low four bits are compared, so 0x14 would pass and 0x03 would not.
            EXPECT_EQ(u.spotted & 0x0F, 4);
        }
}

// A network game's result leads back to the session's game page while the session is open, and
// to the start screen once it was closed.
TEST_F(TurnScreensTest, NetworkResultGoesBackToTheSessionWhileItIsOpen) {
    for (bool closed : {false, true}) {
        StartDemo();
        SetGameMode(GAME_MODE_MAP, true);
        gMultiPlayerActive = true;
        gNet->transport = {nullptr, [](void*, uint32_t, const uint8_t*, int) { return true; },
                           [](void*, uint32_t*, uint8_t*, int) { return 0; }, [](void*) { return 0u; }};
        gNet->numPlayers = 2;
        // The one setting that differs between the two passes, so it alone accounts for the
        // different exits.
        gNet->sessionClosed = uint8_t(closed);
        ShowScenarioResult();
        ClickAndPump(100, 100);
        EXPECT_EQ(gGameMode, closed ? GAME_MODE_START_SCREEN : GAME_MODE_MULTIPLAYER_SETUP) << closed;
        EXPECT_EQ(gStayInSession, closed ? 0 : 1) << closed;
        gNet->transport = {};
        gNet->sessionClosed = 0;
        // The open session leaves a 1 here; the closed pass must start from 0 again.
        gStayInSession = 0;
        gMultiPlayerActive = false;
    }
}
