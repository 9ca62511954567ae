// The turn clock: passes driven with a given time, the held-button repeat, the chat blink, the
// time-up pressing END TURN in the main loop, and the real thread started and stopped.
#include "engine/Cursor.h"
#include "engine/Hotspot.h"
#include "engine/Modes.h"
#include "engine/TurnClock.h"
#include "tests/HeadlessGame.h"
#include "world/Hooks.h"
#include "world/Turn.h"
#include <chrono>
#include <thread>

static Hotspot sList[10];

class TurnClockTest : public testing::Test {
protected:
    void SetUp() override {
        for (Hotspot& h : sList)
            h = {
                HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 0, 0, 10, 10, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
        sList[0].flags |= HOTSPOT_REPEAT;
        sList[8].flags |= HOTSPOT_BLINK;
        sList[9].flags = HOTSPOT_END;
        gHotspotList = sList;
        gHotspotCount = 9;
        gMultiPlayerActive = true;
        gMySlot = 1;
        gCurrentPlayer = 1;
        gGameMode = GAME_MODE_MAP;
        gAppActive = 1;
        gCursorShape = 0;
        gLeftButtonDown = 0;
        gActiveButton = -1;
        gChatWindowOpen = 1;
        gTurnTimeUp = gRepeatPressDue = gClockShowDue = gChatBlinkDue = 0;
        gHooks.armTurnClock = nullptr; // as before start-up
        DisarmTurnClock();
        PublishClockView();
        ClockPass(1);
    }
    void TearDown() override {
        gMultiPlayerActive = false;
        gMySlot = gCurrentPlayer = -1;
        gHotspotList = nullptr;
        gHotspotCount = 0;
        gChatWindowOpen = 0;
        DisarmTurnClock();
    }
    // Passes a second apart from now on until the time is up; the number of counted seconds.
    static int SecondsUntilTimeUp(uint32_t* now) {
        int seconds = 0;
        while (!gTurnTimeUp && seconds < 10000) {
            *now += 1001;
            ClockPass(*now);
            seconds++;
        }
        return seconds;
    }
};

TEST_F(TurnClockTest, ALimitCountsOnlyThisMachinesTurnsAndRunsOut) {
    EXPECT_EQ(SetTurnTimeLimit(3), 2);
    uint32_t now = 5000;
    ClockPass(now); // the timing starts
    EXPECT_EQ(gClockSeconds, 60);
    now += 1001;
    ClockPass(now);
    EXPECT_EQ(gClockMinutes, 2);
    EXPECT_EQ(gClockSeconds, 59);
    EXPECT_EQ(gClockShowDue, 1) << "the map screen shows 2:59";

    // SetTurnTimeLimit(0) leaves the running clock.
    EXPECT_EQ(SetTurnTimeLimit(0), -1);
    EXPECT_EQ(gClockSeconds, 59);
    EXPECT_EQ(gClockArmed, 3);

    // Another slot's turn and a game without network cost nothing.
    gCurrentPlayer = 0;
    PublishClockView();
    for (int i = 0; i < 5; i++)
        ClockPass(now += 1001);
    gCurrentPlayer = 1;
    gMultiPlayerActive = false;
    PublishClockView();
    for (int i = 0; i < 5; i++)
        ClockPass(now += 1001);
    EXPECT_EQ(gClockSeconds, 59);
    gMultiPlayerActive = true;
    PublishClockView();
    ClockPass(now += 1001); // the timing restarts where this turn goes on
    EXPECT_EQ(gClockSeconds, 59);

    // 2:59 left: just past 0:00, 180 seconds later, the time is up.
    EXPECT_EQ(SecondsUntilTimeUp(&now), 180);
    EXPECT_EQ(gClockArmed, 0);
    EXPECT_EQ(gClockMinutes, 0);
    EXPECT_EQ(gClockSeconds, 0);
}

// A player whose window is in the background is timed out all the same, by the running thread;
// a held button there repeats nothing.
TEST_F(TurnClockTest, TheClockRunsOutWhileTheWindowIsInTheBackground) {
    gAppActive = 0;
    gLeftButtonDown = 1;
    gActiveButton = 0;
    PublishClockView();
    ClockPass(10);
    ClockPass(1000);
    EXPECT_EQ(gRepeatPressDue, 0);
    gLeftButtonDown = 0;
    gActiveButton = -1;
    SetTurnTimeLimit(1);
    gClockSeconds = 1; // a second before the end
    PublishClockView();
    StartClockThread();
    // Two passes a second apart run the clock out; a slow machine gets time to spare.
    auto start = std::chrono::steady_clock::now();
    while (!gTurnTimeUp && std::chrono::steady_clock::now() - start < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    StopClockThread();
    EXPECT_EQ(gTurnTimeUp, 1);
    gAppActive = 1;
}

TEST_F(TurnClockTest, ALongPassCountsEverySecondAndLoadingCountsNone) {
    SetTurnTimeLimit(2);
    uint32_t now = 1000;
    ClockPass(now);
    ClockPass(now += 75000); // seventy-five seconds at once: two minutes - 1:15
    EXPECT_EQ(gClockMinutes, 0);
    EXPECT_EQ(gClockSeconds, 45);
    gCursorShape = 5; // the busy cursor while a scenario loads
    PublishClockView();
    ClockPass(now += 30000);
    gCursorShape = 0;
    PublishClockView();
    ClockPass(now += 500);
    ClockPass(now += 1001);
    EXPECT_EQ(gClockSeconds, 44) << "the loading time is not charged";
    ClockPass(now += 100000);
    EXPECT_EQ(gTurnTimeUp, 1);
}

TEST_F(TurnClockTest, AHeldRepeatButtonFiresAfter400ThenEvery100) {
    gMultiPlayerActive = false;
    gLeftButtonDown = 1;
    gActiveButton = 0;
    PublishClockView();
    EXPECT_EQ(ClockPass(10), REPEAT_FIRST_MS);
    EXPECT_EQ(gRepeatPressDue, 0);
    EXPECT_EQ(ClockPass(410), REPEAT_NEXT_MS);
    EXPECT_EQ(gRepeatPressDue, 1);
    gRepeatPressDue = 0;
    EXPECT_EQ(ClockPass(510), REPEAT_NEXT_MS);
    EXPECT_EQ(gRepeatPressDue, 1);
    gRepeatPressDue = 0;

    gActiveButton = 2; // onto a button without repeat: the delay starts again, and it never fires
    PublishClockView();
    EXPECT_EQ(ClockPass(610), REPEAT_FIRST_MS);
    ClockPass(1010);
    ClockPass(1110);
    EXPECT_EQ(gRepeatPressDue, 0);

    gLeftButtonDown = 0;
    PublishClockView();
    ClockPass(1210);
    EXPECT_EQ(gRepeatHeld, -1);
    gLeftButtonDown = 1;
    gActiveButton = 0;
    gCursorShape = 7;
    PublishClockView();
    ClockPass(1310);
    ClockPass(1710);
    EXPECT_EQ(gRepeatPressDue, 0) << "no repeat under the busy cursor";
    gCursorShape = 0;
    gLeftButtonDown = 0;
    gActiveButton = -1;
}

TEST_F(TurnClockTest, TheChatButtonBlinksOnlyOnTheMapWithTheChatClosed) {
    ClockPass(100);
    EXPECT_EQ(gChatBlinkDue, 0) << "chat window open";
    gChatWindowOpen = 0;
    PublishClockView();
    ClockPass(200);
    EXPECT_EQ(gChatBlinkDue, 1);
    gChatBlinkDue = 0;
    sList[8].flags &= ~HOTSPOT_VISIBLE;
    PublishClockView();
    ClockPass(300);
    EXPECT_EQ(gChatBlinkDue, 0) << "hidden chat button";
    sList[8].flags |= HOTSPOT_VISIBLE;
    gGameMode = GAME_MODE_DEPLOY;
    PublishClockView();
    ClockPass(400);
    EXPECT_EQ(gChatBlinkDue, 0) << "another screen";
}

TEST_F(TurnClockTest, TheArmingAtATurnStartFollowsTheGamesLimit) {
    gTimeLimitMinutes = 5;
    HookArmTurnClock();
    EXPECT_EQ(gClockArmed, 0) << "the hook is installed at start-up";
    InstallTurnClockSeams();
    HookArmTurnClock();
    EXPECT_EQ(gClockArmed, 5);
    EXPECT_EQ(gClockMinutes, 4);
    gTimeLimitMinutes = 0;
    HookArmTurnClock();
    EXPECT_EQ(gClockArmed, 0) << "a game without a limit keeps no clock of an earlier one";
    gHooks.armTurnClock = nullptr;
    gSeams.startClockThread = nullptr;
    gSeams.serveClockRequests = nullptr;
}

static int sPressed = -1;
TEST_F(TurnClockTest, TimeUpPressesEndTurnInTheMainLoop) {
    ASSERT_TRUE(OpenHeadlessDisplay());
    gSeams.pressMainButton = [] { sPressed = gActiveButton; };
    SetTurnTimeLimit(1);
    uint32_t now = 100;
    ClockPass(now);
    EXPECT_EQ(SecondsUntilTimeUp(&now), 61) << "0:60 down to below 0:00";
    int code;
    ASSERT_TRUE(MainLoopPass(&code));
    EXPECT_EQ(sPressed, 11);
    EXPECT_EQ(gTurnTimeUp, 0);
    gSeams.pressMainButton = nullptr;
    CloseHeadlessDisplay();
}

TEST_F(TurnClockTest, TheThreadRepeatsAHeldButtonAndOutlivesADeactivation) {
    gMultiPlayerActive = false;
    StartClockThread();
    auto waitForRepeat = [] {
        for (int i = 0; i < 200 && !gRepeatPressDue; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return gRepeatPressDue.exchange(0) != 0;
    };
    gLeftButtonDown = 1;
    gActiveButton = 0;
    auto pressed = std::chrono::steady_clock::now();
    PublishClockView(); // wakes the thread
    EXPECT_TRUE(waitForRepeat());
    auto first = std::chrono::steady_clock::now() - pressed;
    EXPECT_LT(first, std::chrono::milliseconds(900)) << "about 400 ms, not a whole sleep later";
    gLeftButtonDown = 0;
    gAppActive = 0;
    PublishClockView();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gAppActive = 1;
    gLeftButtonDown = 1;
    PublishClockView();
    EXPECT_TRUE(waitForRepeat()) << "the thread lives on after the game was inactive";
    StopClockThread();
    gLeftButtonDown = 0;
    gActiveButton = -1;
    PublishClockView();
}

TEST_F(TurnClockTest, TheBusyCursorStopsTheClockWithoutARefreshStep) {
    ASSERT_TRUE(StartHeadlessGame());
    SetUp(); // start-up left the start screen's state
    gCursorShape = -1;
    SetCursorShape(0);
    SetTurnTimeLimit(2);
    uint32_t now = 1000;
    ClockPass(now);
    ClockPass(now += 1001);
    ASSERT_EQ(gClockSeconds, 59);
    StartBusyCursor(); // the main thread now loads and serves nothing
    ClockPass(now += 20000);
    EXPECT_EQ(gClockSeconds, 59);
    SetCursorShape(0);
    ClockPass(now += 300);
    ClockPass(now += 1001);
    EXPECT_EQ(gClockSeconds, 58);
}
