// test_Main.cpp -- the main loop: clicks, move throttling, edge scrolling, turn clock, exits, recovery, capture, the real program
#include "tests/HeadlessGame.h"
#include "engine/Capture.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/Seams.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/Turn.h"
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

static std::string gLog;
static void Clicked() { gLog += "c" + std::to_string(gActiveButton); }
static void Hovered() { gLog += "h"; }

// Two boxes centred on (100, 100) and (300, 300) that share their callbacks. A click logs the
// entry's index, c0 or c1, but a hover logs a bare h for either box. HOTSPOT_END closes the list.
static Hotspot gButtons[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 90, 90, 110, 110, 0, -1, 0, nullptr, nullptr, Clicked, nullptr, Hovered},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 290, 290, 310, 310, 0, -1, 0, nullptr, nullptr, Clicked, nullptr, Hovered},
    {HOTSPOT_END, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

class MainTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        PlatformUseVirtualClock(true);
        // A full second is longer than the 100 ms move interval, so a move tested in an earlier
        // test does not hold back the first move of this one.
        PlatformAdvanceClock(1000);
        PlatformResetMessages();
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        PlatformSetWindowProc(WndProcByMode);
        InitGameModes();
        gSeams = {};
        ResetWorldHooks();
        gGameMode = GAME_MODE_TEXT_PAGE;
        gLastGameMode = 0;
        gHotspotList = nullptr;
        SetHotspotList(gButtons);
        gLog.clear();
        gAppActive = 1;
        gStrategicMap = 0;
        gMainPanelFlags = 0;
        gAnimating = 0;
        // With no current player a pass plays no computer turn, and 255 below stands for a
        // scenario not yet decided.
        gCurrentPlayer = -1;
        gGameResult = 255;
    }
    void TearDown() override {
        PlatformSetWindowProc(nullptr);
        ReleaseDisplaySurfaces();
    }
    // Runs n passes and expects the loop to go on after each. A failed ASSERT here leaves only
    // this helper, not the calling test, so the test's own checks still run.
    static void Passes(int n) {
        int code;
        for (int i = 0; i < n; i++) {
            ASSERT_TRUE(MainLoopPass(&code));
        }
    }
};

TEST_F(MainTest, AClickIsTestedAtTheLastMovePosition) {
    PlatformInjectMouseMotion(100, 100);
    Passes(1);
    EXPECT_EQ(gMouseX, 100);
    EXPECT_EQ(gMouseY, 100);
    // The button messages say (300, 300), over the other entry; the move said (100, 100).
    PlatformPostMessage(WM_LBUTTONDOWN, 0, MouseLParam(300, 300));
    PlatformPostMessage(WM_LBUTTONUP, 0, MouseLParam(300, 300));
    Passes(2);
    // The h comes from the move; the down and up together make one click, on entry 0. A test at
    // the buttons' own position would have logged c1.
    EXPECT_EQ(gLog, "hc0");
}

TEST_F(MainTest, MovesAreTestedAtMostEveryHundredMilliseconds) {
    PlatformInjectMouseMotion(100, 100);
    Passes(1);
    EXPECT_EQ(gLog, "h");
    PlatformAdvanceClock(50);
    PlatformInjectMouseMotion(101, 101);
    Passes(1); // too soon: left pending
    PlatformPostMessage(WM_KEYUP, 'Z', 0);
    // Together with the 50 ms above this makes 250 ms since the tested move, so the interval no
    // longer explains a missing h: the pending move was dropped when the key message came.
    PlatformAdvanceClock(200);
    Passes(1); // another message reached the handler after it: never tested
    EXPECT_EQ(gLog, "h");
    // Still inside the first box, yet it logs again: the hover callback runs for a tested move,
    // not just on entering a box.
    PlatformInjectMouseMotion(102, 102);
    Passes(1);
    EXPECT_EQ(gLog, "hh");
}

TEST_F(MainTest, IdlePassesSleepUntilTheNextDeadline) {
    Passes(1);
    // A sleep moves the virtual clock on, so the difference in PlatformTimeMs is the sleep the
    // pass chose.
    uint32_t t = PlatformTimeMs();
    Passes(1);
    EXPECT_EQ(PlatformTimeMs() - t, IDLE_WAIT_MS) << "nothing to do: the longest sleep";
    ASSERT_TRUE(PlatformSetTimer(9, 30));
    t = PlatformTimeMs();
    Passes(1);
    EXPECT_EQ(PlatformTimeMs() - t, 30u) << "woken for the timer";
    // Left running, this timer would go on cutting the later sleeps short.
    PlatformKillTimer(9);
    PlatformPostMessage(WM_KEYUP, 'Z', 0);
    t = PlatformTimeMs();
    Passes(1);
    EXPECT_EQ(PlatformTimeMs() - t, 0u) << "a pass that handled a message goes on at once";
    gRedrawNeeded = 1;
    uint32_t presents = PlatformPresentCount();
    Passes(1);
    EXPECT_EQ(PlatformPresentCount(), presents + 1);
    // A pointer move held back by the 100 ms rule is the deadline.
    PlatformInjectMouseMotion(100, 100);
    Passes(1);
    PlatformInjectMouseMotion(300, 300);
    Passes(1); // taken, too soon to test
    t = PlatformTimeMs();
    Passes(1);
    // The first move was tested just before, so what remains of its 100 ms is slept: at least 1
    // ms, at most 100 and one more for rounding.
    EXPECT_GE(PlatformTimeMs() - t, 1u);
    EXPECT_LE(PlatformTimeMs() - t, 101u);
    Passes(1);

    EXPECT_EQ(gLog, "hh") << "the held-back move was tested after the sleep";
}

TEST_F(MainTest, EdgeScrollingTable) {
    // One step is 8 pixels and is cut short at the limit: from 20 the left edge gives 12, but from
    // 5 it gives 0, and from 1115 the right edge gives 1119 = 1920 - 800 - 1. An axis whose edge
    // is not touched keeps its value.
    struct Case {
        int mode, mouseX, mouseY, width, height, fromX, fromY, toX, toY;
        bool redraw;
    } cases[] = {
        {5, 0, 300, 1920, 1920, 20, 20, 12, 20, true},
        {5, 0, 300, 1920, 1920, 5, 20, 0, 20, true},       // stops at 0
        {5, 799, 300, 1920, 1920, 1115, 0, 1119, 0, true}, // map width - window width - 1
        {5, 400, 599, 1920, 1920, 0, 1365, 0, 1369, true}, // 1920 - 550 - 1
        {5, 0, 0, 1920, 1920, 16, 16, 8, 8, true},         // corners go diagonally
        {26, 799, 599, 1920, 1920, 0, 0, 8, 8, true},
        {16, 799, 300, 640, 480, 0, 0, 0, 0, false},      // a map smaller than the window: no frame
        {5, 0, 300, 1920, 1920, 0, 20, 0, 20, false},     // at the limit the edge asks for no frame
        {5, 400, 300, 1920, 1920, 40, 40, 40, 40, false}, // not at an edge
        {3, 0, 300, 1920, 1920, 40, 40, 40, 40, false},   // not a scrolling mode
    };
    for (const Case& c : cases) {
        // The division rounds down, so the added millisecond makes sure a whole frame has passed.
        PlatformAdvanceClock(1000 / DISPLAY_HZ + 1); // one display frame: one step due
        gGameMode = c.mode;
        gMouseX = int16_t(c.mouseX);
        gMouseY = int16_t(c.mouseY);
        gMapPixelWidth = c.width;
        gMapPixelHeight = c.height;
        gMapScrollX = c.fromX;
        gMapScrollY = c.fromY;
        gRedrawNeeded = 0;
        // Equal values for both pages leave the edge as the only reason for a redraw. They are
        // compared with each other, not with the scroll: the rows at 40 ask for none although the
        // pages say 0.
        gDrawnScrollX[0] = gDrawnScrollX[1] = gDrawnScrollY[0] = gDrawnScrollY[1] = 0;
        EXPECT_EQ(CheckScrollAndRedraw(), c.redraw) << c.mode << " " << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(gMapScrollX, c.toX) << c.mode << " " << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(gMapScrollY, c.toY) << c.mode << " " << c.mouseX << "," << c.mouseY;
    }
    // Mode 5 with the pointer at the left edge would scroll from 40 to 32. The panel flag and the
    // strategic map are tried one after the other, and each must stop that.
    gGameMode = 5;
    gMouseX = 0;
    gMapScrollX = 40;
    gMainPanelFlags = MAIN_PANEL_SOUND;
    EXPECT_FALSE(CheckScrollAndRedraw());
    gMainPanelFlags = 0;
    gStrategicMap = 1;
    EXPECT_FALSE(CheckScrollAndRedraw());
    EXPECT_EQ(gMapScrollX, 40);
    gStrategicMap = 0;
    gDrawnScrollX[1] = 8;
    // Off the edge again, so the redraw can come only from the pages differing, 0 against 8.
    gMouseX = 400;
    EXPECT_TRUE(CheckScrollAndRedraw()) << "the pages show different positions";
}

static int gPressed = -1, gComputerTurns = 0, gNextTurns = 0, gRounds = 0;
static void PressMain() { gPressed = gActiveButton; }
// The first call decides the scenario and later calls leave it open at 255, so two passes take
// both ways out of a computer turn.
static void ComputerPlays(int) {
    gComputerTurns++;
    gGameResult = gComputerTurns == 1 ? 1 : 255;
}
// Returning -1 means no player is left in this round, which makes the loop start a new one.
static int NextPlayer(bool) {
    gNextTurns++;
    return -1;
}
static bool NewRound(bool, bool) {
    gRounds++;
    return true;
}

TEST_F(MainTest, TurnClockAndComputerTurn) {
    gPressed = -1;
    gComputerTurns = gNextTurns = gRounds = 0;
    gSeams.pressMainButton = PressMain;
    // The expired clock makes the next pass switch to the map, press button 11 through the seam
    // and clear the flag, so the press happens once.
    gTurnTimeUp = 1;
    Passes(1);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gPressed, 11);
    EXPECT_EQ(gTurnTimeUp, 0);

    gSeams.playComputerTurn = ComputerPlays;
    gSeams.startNextPlayerTurn = NextPlayer;
    gSeams.startNewRound = NewRound;
    gCurrentPlayer = 0;
    gPlayerTable[0].computer = 1;
    Passes(1); // the turn decided the scenario: nobody else starts
    EXPECT_EQ(gComputerTurns, 1);
    EXPECT_EQ(gNextTurns, 0);
    Passes(1);
    EXPECT_EQ(gNextTurns, 1);
    EXPECT_EQ(gRounds, 1);
    // SetUp does not reset the player table, so a flag left here would reach later tests.
    gPlayerTable[0].computer = 0;
    gCurrentPlayer = -1;
}

static int gFullDraws = 0;
// Adds the flag itself, so a partial draw counts as 0 and a full one as 1.
static void CountFullDraw() { gFullDraws += gFullRedraw; }

// Nothing is drawn while the window is inactive; coming back draws the whole page, so a button
// whose state changed meanwhile does not keep its old look.
TEST_F(MainTest, ComingBackActiveDrawsTheWholePage) {
    DrawRoutine keep = gModeTable[GAME_MODE_TEXT_PAGE].draw;
    gModeTable[GAME_MODE_TEXT_PAGE].draw = CountFullDraw;
    gFullDraws = 0;
    PlatformPostMessage(WM_ACTIVATEAPP, 0, 0);
    Passes(2);
    EXPECT_EQ(gAppActive, 0);
    RequestRedraw(false);
    Passes(2);
    EXPECT_EQ(gFullDraws, 0);
    // Cleared so that the full draw counted below can come only from the activation, not from a
    // request left over.
    gFullRedraw = 0;
    PlatformPostMessage(WM_ACTIVATEAPP, 1, 0);
    Passes(2);
    EXPECT_EQ(gFullDraws, 1);
    gModeTable[GAME_MODE_TEXT_PAGE].draw = keep;
}

TEST_F(MainTest, QuitMessageEndsTheLoopWithItsCode) {
    PlatformPostQuitMessage(3);
    int code = -1;
    // The loop runs until a pass returns false and has filled in the code. A lost quit message
    // would hang the test here rather than fail it.
    while (MainLoopPass(&code)) {}
    EXPECT_EQ(code, 3);
}

TEST_F(MainTest, ExitsBeforeTheDisplayExists) {
    gDisplayOpen = 0;
    endgame(__LINE__, "test"); // nothing to end yet
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // empty pattern accepts any error text.
    EXPECT_EXIT(ExitError("Were Done \n"), testing::ExitedWithCode(1), "");
}

static int gMapLoads = -100, gEntries = 0;
// Takes the place of the picture load and sets gCurrentMap as a successful load would; -100 in
// gMapLoads means no load was asked for.
static bool LoadMap(int number) {
    gMapLoads = number;
    gCurrentMap = int16_t(number);
    return true;
}
static void CountEntry() { gEntries++; }

TEST_F(MainTest, SurfaceRecoveryKeepsTheModes) {
    gSeams.afterSurfacesRestored = RebuildAfterSurfacesRestored;
    gHooks.loadMapPicture = LoadMap;
    RegisterGameMode(GAME_MODE_TEXT_PAGE, CountEntry, nullptr, nullptr, nullptr);
    gCurrentMap = 4;
    gGameMode = 3;
    gLastGameMode = 17;
    gEntries = 0;
    SimulateSurfaceLoss(gMapSurface);
    SurfaceRect part = {0, 0, 10, 10};
    // The copy returns false although the recovery has run by then, as the checks below show, so
    // its caller must draw again. The two modes differ here, so the counted entry runs once, and
    // both still hold 3 and 17 afterwards.
    EXPECT_FALSE(BltToScreen(0, 0, gMapSurface, &part, 0, 0));
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gLastGameMode, 17);
    EXPECT_EQ(gEntries, 1);
    EXPECT_EQ(gMapLoads, 4);
    EXPECT_EQ(gCurrentMap, 4);
    gLastGameMode = 3;
    // Reset because the next load is also of map 4 and could not be told from the first.
    gMapLoads = -100;
    EXPECT_EQ(RestoreLostSurfaces(), SURFACE_OK);
    EXPECT_EQ(gEntries, 1) << "equal modes: the entry does not run again";
    EXPECT_EQ(gMapLoads, 4) << "but the map picture is rebuilt";
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gLastGameMode, 3);
}

static std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first: 36 F9 15 00 gives 0x0015F936 = 1440054. The top byte is widened
// before the shift, as a value from 0x80 up would not fit an int. There is no bounds check, so the
// size must be checked first.
static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(MainTest, CaptureWritesBottomRowFirstInBothFormats) {
    fs::path dir = fs::temp_directory_path() / ("vordane-capture-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(SetDataFoldersAt((dir.string() + "/").c_str()));
    // The counter numbers the files, so starting at 0 makes screen0.bmp and screen1.bmp match n
    // below.
    gCaptureCount = 0;
    // Channels are widened by shifting: five full bits give 31 * 8 = 0xF8, the six green bits of
    // 565 give 63 * 4 = 0xFC. In 555, 0x03FF is full green and full blue. The file stores blue,
    // green, red.
    struct Case {
        bool is555;
        uint16_t top, bottom;
        uint8_t topBgr[3], bottomBgr[3];
    } cases[] = {
        {false, 0xF800, 0x07E0, {0, 0, 0xF8}, {0, 0xFC, 0}},
        {true, 0x7C00, 0x03FF, {0, 0, 0xF8}, {0xF8, 0xF8, 0}},
    };
    for (int n = 0; n < 2; n++) {
        const Case& c = cases[n];
        gIs555 = c.is555;
        FillSurface(gBackBuffer, nullptr, 0x0000);
        // Right and bottom are exclusive, so these are single pixels: top left, bottom left and
        // bottom right.
        SurfaceRect top = {0, 0, 1, 1}, bottom = {0, 599, 1, 600}, last = {799, 599, 800, 600};
        FillSurface(gBackBuffer, &top, c.top);
        FillSurface(gBackBuffer, &bottom, c.bottom);
        FillSurface(gBackBuffer, &last, 0x001F);
        ASSERT_TRUE(CaptureScreen());
        std::vector<uint8_t> b = ReadAll(dir / ("screen" + std::to_string(n) + ".bmp"));
        // 54 bytes of headers (14 + 40) and 600 rows of 800 * 3 = 2400 bytes. 2400 divides by
        // four, so the rows need no padding.
        ASSERT_EQ(b.size(), 1440054u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), 1440054u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), 800u);
        EXPECT_EQ(U32(b, 22), 600u);
        EXPECT_EQ(b[26] | b[27] << 8, 1);
        EXPECT_EQ(b[28] | b[29] << 8, 24);
        for (int i = 30; i < 54; i++) {
            EXPECT_EQ(b[i], 0);
        }
        // The first stored row is the screen's bottom row.
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 57),
                  std::vector<uint8_t>(c.bottomBgr, c.bottomBgr + 3));
        EXPECT_EQ(b[54 + 799 * 3], 0xF8) << "bottom-right pixel is blue";
        // The screen's top row is stored last, at 54 + 599 * 2400 = 1437654.
        size_t topRow = 54 + 599 * 2400;
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + topRow, b.begin() + topRow + 3),
                  std::vector<uint8_t>(c.topBgr, c.topBgr + 3));
    }
    EXPECT_EQ(gCaptureCount, 2);
    gIs555 = 0;
    fs::remove_all(dir);
}

// A game folder with the program, the built archive and a small equipment file.
static fs::path PrepareGameFolder(const char* tag) {
    fs::path game = fs::path(VORDANE_BUILD_DIR) / "game";
    fs::path dir = fs::temp_directory_path() / (std::string("vordane-") + tag + "-" + std::to_string(getpid()));
    // Process numbers come round again, and copy_file throws when its target exists, so a folder
    // left by an earlier run must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(game / "vordane", dir / "vordane");
    fs::copy_file(game / "zr2vor.dat", dir / "zr2vor.dat");
    gEquipTable[1] = {};
    gEquipTable[1].equipIndex = 1;
    gEquipTable[1].equipClass = 1;
    // Five bytes: the four letters and the closing zero.
    memcpy(gEquipTable[1].iconName, "inf1", 5);
    memcpy(gEquipTable[1].moveIconName, "inf1", 5);
    EXPECT_TRUE(SaveEquipmentFile(2, (dir / "zr1-eqp.eqp").c_str()));
    return dir;
}

// Starts the program of dir headless, its stderr into dir/stderr.txt (appended).
static pid_t StartProgram(const fs::path& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Two copies of the program may write to this file in one test; O_APPEND keeps either from
        // overwriting the other's lines.
        int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0)
            dup2(err, 2);
        execl((dir / "vordane").c_str(), "vordane", (char*)nullptr);
        // Reached only when execl fails. _exit skips the exit handlers copied from the test
        // process, and without it the child would go on running the tests.
        _exit(127);
    }
    return pid;
}

static std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RealProgram, StartsAndQuitsCleanlyWhenTheWindowCloses) {
    fs::path dir = PrepareGameFolder("run");
    pid_t pid = StartProgram(dir);
    ASSERT_GE(pid, 0);
    // The lock file appears just before start-up; a moment later the window is open.
    for (int i = 0; i < 100 && !fs::exists(dir / "vordane.lock"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has ended.
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
    // A second copy finds the first, asks it for its window and ends without touching anything.
    pid_t second = StartProgram(dir);
    ASSERT_GE(second, 0);
    int secondStatus = -1;
    ASSERT_EQ(waitpid(second, &secondStatus, 0), second);
    // The second copy must end by itself with 0: finding the game already running is not an error.
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
    EXPECT_NE(ReadText(dir / "stderr.txt").find("running already; its window was brought to the front"),
              std::string::npos)
        << ReadText(dir / "stderr.txt");
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the first copy goes on";
    kill(pid, SIGTERM); // the window system's close request
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A program that did not handle SIGTERM would be killed by it and fail here; handling it as a
    // close request gives an ordinary exit, which also writes the settings file checked below.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(dir / "ostrels.int"), 40u) << "the settings are written at exit";
    fs::remove_all(dir);
}

TEST(RealProgram, FatalStartUpErrorsSayWhyAndEndNonZero) {
    struct Case {
        const char* tag;
        const char* spoil; // the file removed, or made a folder when it is the lock file
        const char* says;
    };
    const Case cases[] = {
        {"noarchive", "zr2vor.dat", "The data archive zr2vor.dat is missing or damaged."},
        {"noequip", "zr1-eqp.eqp",
         "The equipment file cannot be used.\nzr1-eqp.eqp: the file is missing (start-up failed, code 15)"},
        {"nolock", "vordane.lock", "cannot be opened or locked"},
    };
    for (const Case& c : cases) {
        fs::path dir = PrepareGameFolder(c.tag);
        // The fresh folder has no lock file yet; for that case remove finds nothing, which is no
        // error.
        fs::remove(dir / c.spoil);
        if (std::string(c.spoil) == "vordane.lock")
            fs::create_directory(dir / c.spoil);
        pid_t pid = StartProgram(dir);
        ASSERT_GE(pid, 0);
        int status = -1;
        // Waits without a limit, so a program that started in spite of the damage would hang here.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.tag;
        // A failed execl also gives a non-zero status, 127; the message looked for in stderr tells
        // the two apart.
        EXPECT_NE(WEXITSTATUS(status), 0) << c.tag;
        std::string err = ReadText(dir / "stderr.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << c.tag << ": " << err;
        fs::remove_all(dir);
    }
}
