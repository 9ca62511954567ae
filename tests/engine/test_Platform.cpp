// test_Platform.cpp -- the message queue, accelerators, pointer mapping, clocks and the instance lock
#include "tests/HeadlessGame.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Instance.h"
#include "platform/sdl/Messages.h"
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives the headless platform layer: each test injects input or moves the clock, then takes
// messages off the queue and checks their ids, order and parameters. The platform is started once
// for the suite, so its state carries over from test to test; SetUp goes back to the virtual
// clock, empties the queue and removes the window procedure, but leaves the window size alone. Two
// file-level recorders, gCommands and gDestroys, collect what a window procedure was called with
// and have to be cleared before use. The lock test also forks a child to play the second copy of
// the program.
class PlatformTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        PlatformUseVirtualClock(true);
        PlatformResetMessages();
        PlatformSetWindowProc(nullptr);
    }
    // The size is tested after the peek, so a queue that keeps refilling ends the loop with 100
    // messages kept and one more taken out and dropped.
    static std::vector<PlatformMessage> Drain() {
        std::vector<PlatformMessage> all;
        PlatformMessage m;
        while (PlatformPeekMessage(&m, true) && all.size() < 100)
            all.push_back(m);
        return all;
    }
};

TEST_F(PlatformTest, MouseMovesCoalesceButKeepTheirPlaceBeforeAClick) {
    // A motion replaces the one queued just before it, but not across a button message: (10,10)
    // gives way to (20,30) and (40,50) to (799,599), so eight events leave six messages.
    PlatformInjectMouseMotion(10, 10);
    PlatformInjectMouseMotion(20, 30);
    PlatformInjectMouseButton(false, true, 20, 30);
    PlatformInjectMouseMotion(40, 50);
    PlatformInjectMouseMotion(799, 599);
    PlatformInjectMouseButton(false, false, 799, 599);
    PlatformInjectMouseButton(true, true, 799, 599);
    PlatformInjectMouseButton(true, false, 799, 599);
    auto m = Drain();
    ASSERT_EQ(m.size(), 6u);
    const uint32_t ids[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(m[i].message, ids[i]) << i << " (a double click stays two plain clicks)";
    }
    EXPECT_EQ(m[0].lParam, MouseLParam(20, 30));
    EXPECT_EQ(m[2].lParam, MouseLParam(799, 599));
}

TEST_F(PlatformTest, TimersOnlyWhenNothingElseWaitsAndQuitBeforeThem) {
    ASSERT_TRUE(PlatformSetTimer(7, 100));
    PlatformMessage m;
    EXPECT_FALSE(PlatformPeekMessage(&m, false));
    // 150 ms is past the 100 ms deadline, so the timer is already due when the command is posted;
    // the command coming out first shows the ranking.
    PlatformAdvanceClock(150);
    PlatformPostMessage(WM_COMMAND, 5, 0);
    ASSERT_TRUE(PlatformPeekMessage(&m, true));
    EXPECT_EQ(m.message, WM_COMMAND);
    // The timer is still overdue here. The quit overtakes it, makes PlatformGetMessage return 0
    // and carries the exit code in wParam; the timer message then comes out at the next peek.
    PlatformPostQuitMessage(3);
    EXPECT_EQ(PlatformGetMessage(&m), 0);
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PlatformPeekMessage(&m, true));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PlatformPeekMessage(&m, false)) << "rescheduled, not due again at once";
    // GetMessage with only a timer left moves the virtual clock to its deadline.
    uint32_t before = PlatformTimeMs();
    EXPECT_EQ(PlatformGetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    // The period is 100 ms; the bound of 99 leaves one millisecond of slack.
    EXPECT_GE(PlatformTimeMs() - before, 99u);
    PlatformKillTimer(7);
    PlatformAdvanceClock(500);
    EXPECT_FALSE(PlatformPeekMessage(&m, false));
}

static std::vector<uint32_t> gCommands;
// Keeps the low 16 bits of wParam, where the command id sits. In Win32 the upper half tells a menu
// from an accelerator, and the test does not care which it was.
static int32_t RecordCommands(uint32_t message, uint32_t wParam, int32_t) {
    if (message == WM_COMMAND)
        gCommands.push_back(wParam & 0xFFFF);
    return 0;
}

TEST_F(PlatformTest, AcceleratorsMatchModifiersExactly) {
    // 'R' stands here three times, so a lookup by key alone would find the wrong entry.
    const Accelerator table[] = {
        {0, 'R', 40010},    {KEYMOD_SHIFT, 'R', 40017}, {KEYMOD_ALT, 'R', 40033}, {KEYMOD_CONTROL, 'S', 40036},
        {0, VK_ADD, 40048}, {0, VK_LEFT, 40044},
    };
    struct Case {
        uint32_t vk;
        uint8_t mods;
        uint32_t message;
        int command; // -1: not translated
    };
    // Control+R and Shift+Control+R have no entry and stay untranslated although R and Shift+R
    // exist: an entry matching part of the held modifiers is not enough. Alt arrives as
    // WM_SYSKEYDOWN, which has to be looked up too.
    const Case cases[] = {
        {'R', 0, WM_KEYDOWN, 40010},
        {'R', KEYMOD_SHIFT, WM_KEYDOWN, 40017},
        {'R', KEYMOD_ALT, WM_SYSKEYDOWN, 40033},
        {'R', KEYMOD_CONTROL, WM_KEYDOWN, -1},
        {'R', KEYMOD_SHIFT | KEYMOD_CONTROL, WM_KEYDOWN, -1},
        {'S', KEYMOD_CONTROL, WM_KEYDOWN, 40036},
        {'S', 0, WM_KEYDOWN, -1},
        {VK_ADD, 0, WM_KEYDOWN, 40048},
        {VK_LEFT, 0, WM_KEYDOWN, 40044},
    };
    PlatformSetWindowProc(RecordCommands);
    for (const Case& c : cases) {
        gCommands.clear();
        // Text goes along with the plain key, yet only one message may be queued: the character
        // must wait for PlatformTranslateMessage.
        PlatformInjectKey(c.vk, c.mods, true, c.mods ? nullptr : "r");
        auto m = Drain();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].message, c.message);
        EXPECT_EQ(m[0].wParam, c.vk);
        // The 6 is the length of the table and has to follow it. The window procedure runs inside
        // this call, as gCommands is read right after it with no further drain.
        bool took = PlatformTranslateAccelerator(table, 6, &m[0]);
        EXPECT_EQ(took, c.command >= 0) << c.vk << "/" << int(c.mods);
        if (c.command >= 0) {
            ASSERT_EQ(gCommands.size(), 1u);
            EXPECT_EQ(gCommands[0], uint32_t(c.command));
        }
    }
}

TEST_F(PlatformTest, TypedCharacterFollowsOnlyAnUntranslatedKey) {
    // Two UTF-8 bytes end as one code-page byte. The first drain gives the key alone; WM_CHAR is
    // queued by PlatformTranslateMessage, so a loop that skips that call for accelerator keys gets
    // no character.
    PlatformInjectKey('A', KEYMOD_SHIFT, true, "\xC3\x84"); // A-umlaut -> 0xC4 in Windows-1252
    auto m = Drain();
    ASSERT_EQ(m.size(), 1u);
    PlatformTranslateMessage(&m[0]);
    auto c = Drain();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].message, WM_CHAR);
    EXPECT_EQ(c[0].wParam, 0xC4u);
}

TEST_F(PlatformTest, WindowPointsMapThroughTheScalingClamped) {
    struct Case {
        int wx, wy, ww, wh, x, y;
    };
    // The 800 x 600 picture is scaled to fit and centred. In 1920 x 1080 the scale is 1080 / 600 =
    // 1.8 and the picture 1440 wide, with bars of 240: x = 960 gives (960 - 240) / 1.8 = 400,
    // while x = 100 lies in the bar and is clamped to 0.
    const Case cases[] = {
        {0, 0, 800, 600, 0, 0},
        {799, 599, 800, 600, 799, 599},
        {1600, 1200, 1600, 1200, 799, 599},
        {800, 600, 1600, 1200, 400, 300},
        {-5, 900, 800, 600, 0, 599}, // outside the window
        {100, 0, 1920, 1080, 0, 0},  // in the left bar of a wide screen
        {1919, 1079, 1920, 1080, 799, 599},
        {960, 540, 1920, 1080, 400, 300},
        {512, 384, 1024, 768, 400, 300},
        {1023, 767, 1024, 768, 799, 599}, // a whole 1024 x 768 screen
    };
    for (const Case& c : cases) {
        PlatformResizeWindow(c.ww, c.wh);
        PlatformInjectMouseMotion(c.wx, c.wy);
        // Draining inside the loop keeps the motions of two cases from merging.
        auto m = Drain();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].lParam, MouseLParam(c.x, c.y)) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
    }
    PlatformResizeWindow(1600, 1200);
    PlatformInjectMouseButton(false, true, 1000, 500);
    auto m = Drain();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].lParam, MouseLParam(500, 250)) << "clicks go through the same scaling";
    // Back to one window pixel per game pixel, which the later pointer tests count on.
    PlatformResizeWindow(800, 600);
}

TEST_F(PlatformTest, WindowScaleComesFromTheEnvironmentThenTheSettingsAndFits) {
    struct Chosen {
        int stored;
        const char* env;
        int scale;
    };
    // A usable number in the environment wins, even "0" over a stored 3. An empty text, "two",
    // "-1" and "100" are passed over and the stored value stays.
    const Chosen chosen[] = {{0, nullptr, 0}, {2, nullptr, 2}, {2, "", 2},    {0, "1", 1},  {3, "0", 0},
                             {1, "two", 1},   {1, "-1", 1},    {1, "100", 1}, {0, "12", 12}};
    for (const Chosen& c : chosen) {
        EXPECT_EQ(PlatformChosenWindowScale(c.stored, c.env), c.scale) << c.stored << " " << (c.env ? c.env : "-");
    }
    struct Fit {
        int wanted, w, h, scale;
    };
    // The result is the largest whole multiple of 800 x 600 that fits both ways, at most the wish
    // and at least 1. For 3840 x 2160 that is the smaller of 4 and 3; 1600 x 1199 misses 2 by one
    // row.
    const Fit fits[] = {{1, 1024, 768, 1},  {2, 1024, 768, 1},  {2, 1920, 1200, 2}, {3, 1920, 1200, 2},
                        {9, 3840, 2160, 3}, {2, 1600, 1199, 1}, {1, 640, 480, 1},   {0, 1920, 1200, 1}};
    for (const Fit& f : fits) {
        EXPECT_EQ(PlatformFittingWindowScale(f.wanted, f.w, f.h), f.scale) << f.wanted << " in " << f.w << "x" << f.h;
    }
}

static int gDestroys = 0;
// Destroys the window again while WM_DESTROY is being handled. If the nested call sent the message
// once more, this would recurse without end; a count of 1 shows that it does not.
static int32_t CountDestroys(uint32_t message, uint32_t, int32_t) {
    if (message == WM_DESTROY) {
        gDestroys++;
        PlatformDestroyWindow(); // as the exit does from inside WM_DESTROY
    }
    return 0;
}

// A pointer leaving the window across its left edge stops one pixel inside: no edge scrolling
// while it is over another window.
TEST_F(PlatformTest, APointerThatLeavesStopsInsideTheEdgeItCrossed) {
    PlatformInjectMouseMotion(-30, 300);
    PlatformInjectPointerLeave();
    auto m = Drain(); // moves coalesce: the last position stands
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
    // x sits in the low 16 bits and y above them. Clamping alone would have given x = 0.
    EXPECT_EQ(m[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(m[0].lParam >> 16, 300);
}

TEST_F(PlatformTest, CloseAndFocusBecomeMessages) {
    EXPECT_TRUE(PlatformAppActive());
    // Only a change of state is queued: the second loss adds nothing, so four events leave three
    // messages.
    PlatformInjectFocus(false);
    PlatformInjectFocus(false);
    PlatformInjectFocus(true);
    PlatformInjectClose();
    auto m = Drain();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(m[0].wParam, 0u);
    EXPECT_EQ(m[1].wParam, 1u);
    EXPECT_EQ(m[2].message, WM_CLOSE);
    gDestroys = 0;
    PlatformSetWindowProc(CountDestroys);
    // The default answer to WM_CLOSE destroys the window and calls the window procedure directly,
    // so the count can be read without a drain.
    PlatformDefWindowProc(WM_CLOSE, 0, 0);
    EXPECT_EQ(gDestroys, 1);
}

TEST_F(PlatformTest, VirtualClockWaitsTakeNoWallTime) {
    auto start = std::chrono::steady_clock::now();
    uint32_t t0 = PlatformTimeMs();
    PlatformSleep(1000);
    EXPECT_EQ(PlatformTimeMs() - t0, 1000u);
    int flag = PlatformStartTickFlag(100);
    ASSERT_GE(flag, 0);
    EXPECT_FALSE(PlatformTakeTickFlag(flag));
    // Two periods of 100 ms pass, but the flag holds one raise and does not count ticks.
    PlatformSleep(250);
    EXPECT_TRUE(PlatformTakeTickFlag(flag));
    EXPECT_FALSE(PlatformTakeTickFlag(flag)) << "raised once per take";
    PlatformStopTickFlag(flag);
    EXPECT_FALSE(PlatformTakeTickFlag(flag));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(PlatformTest, TickFlagIsRaisedByItsThread) {
    PlatformUseVirtualClock(false);
    int flag = PlatformStartTickFlag(2);
    ASSERT_GE(flag, 0);
    bool raised = false;
    // At most 500 sleeps of 2 ms, about a second, so a thread that fails to tick ends in a failed
    // check and not a hang.
    for (int i = 0; i < 500 && !raised; i++) {
        PlatformSleep(2);
        raised = PlatformTakeTickFlag(flag);
    }
    PlatformStopTickFlag(flag);
    EXPECT_TRUE(raised);
}

TEST_F(PlatformTest, InstanceLockRefusesASecondHolderAndLetsItRaiseTheFirst) {
    char path[] = "/tmp/vordane-lock-XXXXXX";
    int tmp = mkstemp(path);
    ASSERT_GE(tmp, 0);
    close(tmp);
    ASSERT_EQ(PlatformAcquireInstanceLock(path), INSTANCE_OWNED);
    // flock belongs to the open file description, so a second open in this same process conflicts
    // as another process would.
    int other = open(path, O_RDWR);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "another process would be refused";
    EXPECT_FALSE(PlatformAskRunningInstanceToRaise(path)) << "the holder does not signal itself";
    EXPECT_FALSE(PlatformTakeRaiseRequest());
    // A second copy of this program: it cannot lock, so it asks the holder to raise its window.
    pid_t child = fork();
    if (child == 0) {
        bool running = PlatformAcquireInstanceLock(path) == INSTANCE_RUNNING;
        // _exit skips the exit handlers and stream flushing inherited from the parent, which would
        // otherwise run twice. Status 0 means both steps worked.
        _exit(running && PlatformAskRunningInstanceToRaise(path) ? 0 : 1);
    }
    int status = -1;
    // Waiting first also fixes the order: the child has sent its request before the parent looks
    // for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(PlatformTakeRaiseRequest());
    EXPECT_FALSE(PlatformTakeRaiseRequest()) << "once per request";
    PlatformReleaseInstanceLock();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    // An id that is stale or names another program gets no signal.
    for (long pid : {1L, long(getppid()), 0L}) {
        FILE* f = fopen(path, "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "%ld\n", pid);
        fclose(f);
        EXPECT_FALSE(PlatformAskRunningInstanceToRaise(path)) << pid;
    }
    unlink(path);
    EXPECT_EQ(PlatformAcquireInstanceLock("/nonexistent-folder/vordane.lock"), INSTANCE_FAILED);
}

TEST_F(PlatformTest, HeadlessMessageBoxAnswersAtOnce) {
    gHeadlessMessageBoxAnswer = 0;
    EXPECT_EQ(PlatformMessageBox("Ostrel's Vordane", "Quit?", true), 0);
    gHeadlessMessageBoxAnswer = 1;
    EXPECT_EQ(PlatformMessageBox("Ostrel's Vordane", "Saved.", false), 1);
}
