// test_IdleLoop.cpp -- the main loop at rest on the real screens: it sleeps and shows nothing new, and edge scrolling keeps the display's pace
#include "ScreenFixture.h"
#include "screens/AirMenu.h"
#include "screens/MapScreen.h"
#include "world/AirMission.h"
#include "world/Airpower.h"

namespace {

struct Rest {
    int passes;
    uint32_t presents;
};

class IdleLoopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Only the loop's own waits move the clock on: a loop that never waits runs out of passes.
        gSeams.serveClockRequests = WatchModalLoop;
    }
    // Main-loop passes over ms of virtual time with no input.
    static Rest RestFor(uint32_t ms) {
        uint32_t start = PlatformTimeMs(), presents = PlatformPresentCount();
        int passes = 0, code;
        while (PlatformTimeMs() - start < ms && passes < 100000) {
            EXPECT_TRUE(MainLoopPass(&code));
            passes++;
        }
        return {passes, PlatformPresentCount() - presents};
    }
    // After what the last input asked for has been shown, five seconds at rest: the loop sleeps
    // through them (a pass a tenth of a second at most) and shows nothing.
    static void ExpectAtRest(const char* state) {
        RestFor(500);
        Rest r = RestFor(5000);
        EXPECT_LE(r.passes, int(5000 / IDLE_WAIT_MS) + 5) << state << ": the loop does not sleep";
        EXPECT_EQ(r.presents, 0u) << state << ": frames shown with nothing changed";
    }
    static void PointerAt(int x, int y) {
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        Pump(3);
    }
};

TEST_F(IdleLoopTest, TheStartScreenAndTheMapRest) {
    ExpectAtRest("start screen");
    StartDemoOnTheMap();
    PointerAt(400, 300);
    ExpectAtRest("map screen");
}

// The pointer on an edge where the view cannot go further asks for no frame, on the map and with
// a panel over it.
TEST_F(IdleLoopTest, AnEdgeAtTheScrollLimitRests) {
    StartDemoOnTheMap();
    gMapScrollX = gMapScrollY = 0;
    RequestRedraw(false);
    PointerAt(0, 300);
    ExpectAtRest("pointer on the left edge at the limit");
    PointerAt(0, 0);
    ExpectAtRest("pointer in the top left corner at the limit");
    PointerAt(400, 300);
    PressMainColumn(MAIN_BUTTON_AIR_MISSIONS);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    ExpectAtRest("the air mission panel open");
    PointerAt(0, 300);
    ExpectAtRest("the air mission panel open, pointer on the edge");
    Key(VK_ESCAPE);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    for (int entry : {MAIN_BUTTON_PURCHASE, MAIN_BUTTON_ARMY}) {
        PointerAt(400, 300);
        PressMainColumn(entry);
        ASSERT_NE(gGameMode, GAME_MODE_MAP) << "main button " << entry;
        ExpectAtRest("a screen opened from the button column");
        Key(VK_ESCAPE);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_MAP) << "main button " << entry;
    }
}

// Each kind of mission, flown at an enemy unit (or called off when it takes no such target),
// leaves a map that rests.
TEST_F(IdleLoopTest, TheMapRestsAfterEachAirMission) {
    StartDemoOnTheMap();
    for (int slot = 0; slot < 4; slot++) {
        SCOPED_TRACE(testing::Message() << "mission slot " << slot);
        PointerAt(400, 300);
        PressMainColumn(MAIN_BUTTON_AIR_MISSIONS);
        ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
        ClickHotspot(AIR_SLOT + slot);
        ClickHotspot(AIR_FLY);
        if (gGameMode == GAME_MODE_AIR_MISSION_TARGET) {
            Unit* enemy = FirstGroundEnemy();
            ASSERT_NE(enemy, nullptr);
            ClickHex(enemy->col, enemy->row);
            Settle();
        }
        // A mission that this target does not take is called off.
        for (int i = 0; i < 3 && (gGameMode == GAME_MODE_AIR_MISSION || gGameMode == GAME_MODE_AIR_MISSION_TARGET);
             i++) {
            Key(VK_ESCAPE);
            Pump();
        }
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        PointerAt(420, 320);
        ExpectAtRest("after the mission");
    }
}

// Held on an edge, the view moves gScrollStep pixels per display frame however fast the machine
// runs its passes, and the frames shown follow the display's rate.
TEST_F(IdleLoopTest, EdgeScrollingCrossesTheMapAtTheDisplaysPace) {
    StartDemoOnTheMap();
    int window = gMapWindowRight - gMapWindowLeft + 1;
    int limit = gMapPixelWidth - window - 1;
    ASSERT_GT(limit, 200) << "the demo map is wider than the window";
    gMapScrollX = int16_t(limit);
    RequestRedraw(false);
    PointerAt(400, 300);
    RestFor(200);
    Post(WM_MOUSEMOVE, 0, MouseLParam(0, 300));
    uint32_t start = PlatformTimeMs(), presents = PlatformPresentCount();
    int code, passes = 0;
    while (gMapScrollX > 0 && passes < 100000) {
        ASSERT_TRUE(MainLoopPass(&code));
        passes++;
    }
    uint32_t took = PlatformTimeMs() - start;
    ASSERT_EQ(gMapScrollX, 0);
    uint32_t frames = uint32_t((limit + gScrollStep - 1) / gScrollStep);
    uint32_t expected = (frames - 1) * 1000 / DISPLAY_HZ;
    EXPECT_GE(took + 20, expected) << "crossed " << limit << " pixels too fast";
    EXPECT_LE(took, expected + 100) << "crossed " << limit << " pixels too slowly";
    EXPECT_LE(PlatformPresentCount() - presents, frames + 3) << "a frame for each step at most";
    // The same run with passes that each take 50 ms: the view makes up the frames it missed.
    gMapScrollX = int16_t(limit);
    Post(WM_MOUSEMOVE, 0, MouseLParam(400, 300));
    RestFor(200);
    Post(WM_MOUSEMOVE, 0, MouseLParam(0, 300));
    start = PlatformTimeMs();
    for (passes = 0; gMapScrollX > 0 && passes < 100000; passes++) {
        ASSERT_TRUE(MainLoopPass(&code));
        PlatformAdvanceClock(50);
    }
    took = PlatformTimeMs() - start;
    EXPECT_LE(took, expected + 150) << "a slow machine scrolls no slower";
    PointerAt(400, 300);
}

} // namespace
