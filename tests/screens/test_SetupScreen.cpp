// The multiplayer set-up screen on one machine: the page flows and Cancel, the name field's length, the
// session refresh, a closed session's fresh start, and the game page's host-only controls and log.
#include "ScreenFixture.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Session.h"
#include "multiplayer/SetupScreen.h"
#include "engine/TurnClock.h"
#include "platform/sdl/Net.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "tests/multiplayer/Loopback.h"
#include "world/ScenarioVictory.h"
#include <enet/enet.h>
#include <string>
#include <vector>

namespace {
// Walks the set-up pages by clicks and typing, then checks the page stack, the session state in
// gNet and the names that were entered. SetupScreenTest gives each test loopback settings and
// closes its session afterwards. ToHostOrJoin brings a test to the second page, and from there the
// test clicks by page position through OnPage and fills fields with Replace. GamePageTest skips
// that walk: it creates a session directly and enters the screen with gStayInSession set, which
// opens the game page at once. The tests share globals, so what one leaves set can reach the next.
struct Point {
    int x, y;
};
// The position is the page's place in the stack, not its page number: each page lies 13 right of
// and 37 below the one before it. OnPage(1, 209, 163) is (13 + 53 + 209, 37 + 94 + 163) = (275,
// 294).
Point OnPage(int position, int x, int y) { return {13 * position + 53 + x, 37 * position + 94 + y}; }
} // namespace

class SetupScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        enet_initialize();
        gNetSettings = {"127.0.0.1", FreePort(), FreePort(), 50, 2000};
        // A global that outlives a test; left at 1 it would open the game page or end on the start
        // screen instead of showing page 0.
        gStayInSession = 0;
    }
    void TearDown() override {
        // The session is closed before the base fixture takes down the game it runs in.
        CloseSession();
        gStayInSession = 0;
        gMultiPlayerActive = false;
        ScreenTest::TearDown();
    }
    static void At(Point p) { ClickAndPump(p.x, p.y); }
    static std::vector<int> Stack() {
        std::vector<int> pages;
        // pageDepth is the index of the top page, not a count, so the loop includes it: depth 0
        // still gives one page.
        for (int i = 0; i <= gSetup.pageDepth; i++)
            pages.push_back(gSetup.pageStack[i]);
        return pages;
    }
    // From the start screen to the host-or-join page over the connection (0 LAN, 1 TCP/IP).
    static void ToHostOrJoin(int connection) {
        ClickHotspot(START_NETWORK_GAME);
        ASSERT_EQ(gGameMode, GAME_MODE_MULTIPLAYER_SETUP);
        ASSERT_EQ(Stack(), std::vector<int>{0});
        // The connection rows are 30 pixels apart: TCP/IP, connection 1, is clicked at y 90 of the
        // page.
        At(OnPage(0, 60, 60 + 30 * connection));
        At(OnPage(0, 209, 163));
        ASSERT_EQ(TopSetupPage(), 5);
    }
    static void Replace(const char* text) {
        // The field opens with the old text in it, so forty backspaces empty it before the new
        // text is typed. The Return then ends this entry, and a second Replace fills the next one.
        for (int i = 0; i < 40; i++)
            Post(WM_KEYDOWN, VK_BACK);
        Type(text);
        Key(VK_RETURN);
    }
};

TEST_F(SetupScreenTest, TheHostAndJoinRoutesGoThroughTheirPages) {
    ToHostOrJoin(0);
    // Click and not At: the clicks and the typing are all sent before the one Pump, so the entry
    // finds its keys waiting.
    Click(OnPage(1, 60, 60).x, OnPage(1, 60, 60).y); // join over the LAN: the name, then the sessions
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    Replace("Bob");
    Pump();
    EXPECT_EQ(Stack(), (std::vector<int>{0, 5, 2, 6}));
    EXPECT_STREQ(gPlayerName, "Bob");
    EXPECT_EQ(SessionCount(), 0);
    // The session list is the fourth page on this route, hence position 3; over TCP/IP the address
    // page pushes it to position 4.
    At(OnPage(3, 209, 217)); // OK with no session chosen joins nothing
    EXPECT_EQ(TopSetupPage(), 6);

    GoTo(GAME_MODE_START_SCREEN);
    ToHostOrJoin(1); // join over TCP/IP: the name, the address, then the sessions
    Click(OnPage(1, 60, 60).x, OnPage(1, 60, 60).y);
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    Replace("Bob");
    Replace("127.0.0.1");
    Pump();
    EXPECT_EQ(Stack(), (std::vector<int>{0, 5, 2, 3, 6}));
    EXPECT_STREQ(gSetup.addressText, "127.0.0.1");

    GoTo(GAME_MODE_START_SCREEN);
    ToHostOrJoin(0); // host: the session's name, the player's, the number of players, the game page
    Click(OnPage(1, 60, 90).x, OnPage(1, 60, 90).y);
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    Replace("Sunday game");
    Replace("Ann");
    Pump();
    EXPECT_EQ(Stack(), (std::vector<int>{0, 5, 1, 2, 4}));
    At(OnPage(4, 125, 75)); // three players
    At(OnPage(4, 209, 163));
    EXPECT_EQ(Stack(), (std::vector<int>{0, 5, 1, 2, 4, SETUP_PAGE_GAME}));
    EXPECT_STREQ(gSessionName, "Sunday game");
    EXPECT_EQ(gNet->numPlayers, 3);
    EXPECT_EQ(gMySlot, 0);
    EXPECT_STREQ(gNet->players[0].name, "Ann");
    // Slot 2 is within the three seats but nobody has joined it, so the swap is refused for want
    // of a player and the host keeps slot 0.
    EXPECT_FALSE(SwapMultiPlayer(0, 2, false)) << "slot 2 is free";
    EXPECT_STREQ(gNet->players[0].name, "Ann");
    // Only three-player scenarios are listed; with none, nothing is chosen.
    EXPECT_EQ(gScenarioChoice.selection, gNumCatalogScenarios > 0 ? 0 : -1);
    for (int i = 0; i < gNumCatalogScenarios; i++)
        EXPECT_EQ(gScenarioCatalog[i].players[2].nations[0] != 0 && gScenarioCatalog[i].players[3].nations[0] == 0,
                  true)
            << gScenarioCatalog[i].fileName;
}

TEST_F(SetupScreenTest, CancelStepsBackAPageAndFromTheFirstToTheStartScreen) {
    ToHostOrJoin(0);
    Click(OnPage(1, 60, 60).x, OnPage(1, 60, 60).y);
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    Key(VK_ESCAPE); // the name's entry ends without a change
    Pump();
    ASSERT_EQ(TopSetupPage(), 2);
    At(OnPage(2, 243, 163)); // Cancel
    EXPECT_EQ(Stack(), (std::vector<int>{0, 5}));
    // Taking a page off the stack must also hide its hotspots, or they would still stand among
    // those of the page below.
    EXPECT_FALSE(gHotspotList[9].flags & HOTSPOT_VISIBLE) << "page 2's entries are hidden";
    At(OnPage(1, 243, 163));
    EXPECT_EQ(Stack(), std::vector<int>{0});
    At(OnPage(0, 243, 163));
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
}

TEST_F(SetupScreenTest, ThePlayerNameTakesTwelveCharacters) {
    ToHostOrJoin(0);
    Click(OnPage(1, 60, 60).x, OnPage(1, 60, 60).y);
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    // Thirteen letters are typed; the thirteenth is dropped, and the Return still accepts the
    // first twelve.
    Replace("Abcdefghijklm");
    Pump();
    EXPECT_STREQ(gPlayerName, "Abcdefghijkl");
}

TEST_F(SetupScreenTest, TheSessionListIsAskedAgainEveryTenSecondsWhileItIsOnTop) {
    ToHostOrJoin(0);
    Click(OnPage(1, 60, 60).x, OnPage(1, 60, 60).y);
    Click(OnPage(1, 209, 163).x, OnPage(1, 209, 163).y);
    Key(VK_RETURN);
    Pump();
    ASSERT_EQ(TopSetupPage(), 6);
    uint32_t shown = gSetup.lastSessionRefresh;
    // Half a second short of the period nothing is asked; the further second below goes half a
    // second past it.
    PlatformAdvanceClock(SESSION_REFRESH_MS - 500);
    RefreshSessionList();
    EXPECT_EQ(gSetup.lastSessionRefresh, shown);
    // Cleared first, so that a redraw asked for by the refresh itself would show.
    gRedrawNeeded = 0;
    PlatformAdvanceClock(1000);
    RefreshSessionList();
    EXPECT_NE(gSetup.lastSessionRefresh, shown);
    EXPECT_EQ(gRedrawNeeded, 0) << "still no session: nothing to redraw";
}

TEST_F(SetupScreenTest, AfterAClosedSessionTheScreenStartsAfresh) {
    gStayInSession = 1; // left over from a game whose session then closed
    gNet->sessionClosed = 1;
    // The closed session wins over gStayInSession: entering the screen falls back to the start
    // screen, and only the next entry shows page 0, with no slot held.
    SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    EXPECT_EQ(gStayInSession, 0);
    ClickHotspot(START_NETWORK_GAME);
    EXPECT_EQ(Stack(), std::vector<int>{0});
    EXPECT_EQ(gNet->sessionClosed, 0);
    EXPECT_EQ(gMySlot, -1);
}

// The host alone in a two-player session on its game page.
class GamePageTest : public SetupScreenTest {
protected:
    void SetUp() override {
        SetupScreenTest::SetUp();
        ASSERT_TRUE(GetServiceProvider(1));
        gNet->numPlayers = 2;
        ASSERT_TRUE(CreateNewSession());
        // With this set, the screen opens on the game page of the session just made instead of on
        // page 0.
        gStayInSession = 1;
        GoTo(GAME_MODE_MULTIPLAYER_SETUP);
        Pump();
        ASSERT_EQ(TopSetupPage(), SETUP_PAGE_GAME);
        ASSERT_GT(gNumCatalogScenarios, 0);
    }
};

TEST_F(GamePageTest, PrestigeWrapsAndTheMinutesStopAtTheirEnds) {
    const Point up = {435, 262}, down = {435, 297}, timeLimit = {736, 467}, more = {435, 538}, less = {435, 573};
    // The count must land exactly on 500, because the value wraps: one click more gives 0, and one
    // click down from there gives 500 again.
    for (int i = 0; i < 40; i++)
        Click(up.x, up.y);
    Pump(200);
    EXPECT_EQ(gPrestigePercent[0], 500);
    At(up);
    EXPECT_EQ(gPrestigePercent[0], 0);
    At(down);
    EXPECT_EQ(gPrestigePercent[0], 500);
    At(timeLimit);
    EXPECT_TRUE(gGamePage.timeLimitPanelOpen);
    At(less);
    EXPECT_EQ(gTimeLimitMinutes, 0);
    // Unlike the prestige, the minutes do not wrap: clicks beyond TIME_LIMIT_MAX leave it there,
    // as the click on less left 0.
    for (int i = 0; i < 61; i++)
        Click(more.x, more.y);
    Pump(400);
    EXPECT_EQ(gTimeLimitMinutes, TIME_LIMIT_MAX);
    // The limit is global and would otherwise run on in later tests.
    SetTurnTimeLimit(0);
    gTimeLimitMinutes = 0;
}

TEST_F(GamePageTest, TheLogKeepsTwentyFiveLinesAndShowsTheLastSeven) {
    for (int i = 1; i <= 26; i++)
        AddMessageLogLine(("line " + std::to_string(i)).c_str(), i % 2);
    EXPECT_EQ(gChat.count, 25);
    EXPECT_STREQ(reinterpret_cast<const char*>(gChat.lines[0]), "line 2");
    EXPECT_STREQ(reinterpret_cast<const char*>(gChat.lines[24]), "line 26");
    // The offset is the index of the first line shown, so the view ends on the newest line.
    EXPECT_EQ(gChat.offset, 25 - LOG_LINES_SHOWN);
    AddMessageLogLine("from nobody yet", -1); // a machine without a slot: drawn in the plain colour
    Pump();
}

TEST_F(GamePageTest, AJoiningMachineCannotChooseChangeOrStart) {
    // The fixture's host is turned into a joining machine by this flag alone; the redraw then sets
    // the controls for it.
    gNet->isHost = 0;
    RequestRedraw(false);
    Pump();
    int chosen = gScenarioChoice.selection;
    int32_t percent = gPrestigePercent[0];
    ClickAndPump(100, 327); // the second scenario row
    ClickAndPump(435, 262);
    ClickAndPump(736, 467);
    Command(CMD_ESCAPE);
    Pump();
    EXPECT_EQ(gScenarioChoice.selection, chosen);
    EXPECT_EQ(gPrestigePercent[0], percent);
    EXPECT_FALSE(gGamePage.timeLimitPanelOpen);
    EXPECT_EQ(gGameMode, GAME_MODE_MULTIPLAYER_SETUP);
    // It sees the turn time limit all the same, but cannot change it.
    const int minutes = 72, minutesUp = 73;
    EXPECT_TRUE(gSetupList[minutes].flags & HOTSPOT_VISIBLE);
    EXPECT_FALSE(gSetupList[minutesUp].flags & (HOTSPOT_VISIBLE | HOTSPOT_ACTIVE));
    int limit = gTimeLimitMinutes;
    ClickAndPump(435, 538);
    EXPECT_EQ(gTimeLimitMinutes, limit);
    // The session is still this machine's own, so it is host again before TearDown closes it.
    gNet->isHost = 1;
}
