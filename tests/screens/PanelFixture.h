// PanelFixture.h -- the demo scenario loaded on a headless screen, with the deployment and unit panel modes
#pragma once
#include "engine/Archive.h"
#include "engine/Draw.h"
#include "engine/Drovik97.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/Gamefile.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "screens/Deploy.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include "world/Unit.h"
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

inline bool gScreenWatchdogFired = false;
inline uint32_t gScreenWatchdogStart = 0;

// A modal loop nobody ends is stopped after a minute of virtual time; the test then fails.
inline void ScreenWatchdog() {
    if (!gScreenWatchdogFired && PlatformTimeMs() - gScreenWatchdogStart > 60000) {
        gScreenWatchdogFired = true;
        PlatformPostQuitMessage(7777);
    }
}

inline void ScreenAlarm(int) {
    static const char text[] = "a screen test hung: killed by the wall-clock alarm\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(3);
}

class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformOptions o = {true, true};
        ASSERT_TRUE(PlatformInit(&o));
        ASSERT_TRUE(CreateGameFont());
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeInstallPath("zr2vor.dat", path));
        if (!IsArchiveOpen())
            ASSERT_TRUE(OpenArchive(path, ARCHIVE_GAME_HANDLES));
        ASSERT_TRUE(MakeInstallPath("zr1-eqp.eqp", path));
        ASSERT_TRUE(LoadEquipmentFile(path));
    }
    void SetUp() override {
        signal(SIGALRM, ScreenAlarm);
        alarm(60);
        PlatformUseVirtualClock(true);
        PlatformAdvanceClock(1000);
        PlatformResetMessages();
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        ASSERT_TRUE(InitShapeLibrary(gIs555 != 0, gColourKey));
        if (gDeployShapes.count == 0)
            ASSERT_TRUE(LoadInterfaceShapes());
        InitGlobalText();
        PlatformSetWindowProc(WndProcByMode);
        ResetWorldHooks();
        gSeams = {};
        InstallMapDrawing();
        InitGameModes();
        RegisterToolkitModes();
        RegisterDeployScreens();
        InitTextSeams();
        InitHotspotDrawSeams();
        gSeams.serveClockRequests = ScreenWatchdog;
        gScreenWatchdogStart = PlatformTimeMs();
        gScreenWatchdogFired = false;
        gAppActive = 1;
        gStrategicMap = 0;
        gMainPanelFlags = 0;
        gDeployPanelOpen = 0;
        SetMapWindow(0, 22, 799, 571, false);

        char path[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
        ClearPlayerTable();
        gTurn = 1;
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        for (PlayerSlot& s : gPlayerTable)
            s.computer = 0;
        gMySlot = -1;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gAirLayer = 0;
        RebuildUnitGrid();
        gGameMode = GAME_MODE_START_SCREEN;
        gLastGameMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_MAP, false);
    }
    void TearDown() override {
        EXPECT_FALSE(gScreenWatchdogFired) << "a modal loop ran without end";
        alarm(0);
        PlatformSetWindowProc(nullptr);
        ReleaseDisplaySurfaces();
    }
    static void Post(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
        ASSERT_TRUE(PlatformPostMessage(message, wParam, lParam));
    }
    // pump false leaves the click queued, so keys queued after it reach the modal it opens.
    static void Click(int x, int y, bool right = false, bool pump = true) {
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        Post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MouseLParam(x, y));
        Post(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MouseLParam(x, y));
        if (pump)
            Pump();
    }
    static void Type(const char* text) {
        for (const char* p = text; *p; p++)
            Post(WM_CHAR, uint8_t(*p));
    }
    static void Key(uint32_t vk) { Post(WM_KEYDOWN, vk); }
    // Main-loop passes until the queue is empty, bounded.
    static void Pump() {
        int code;
        for (int i = 0; i < 50; i++) {
            PlatformAdvanceClock(20);
            MainLoopPass(&code);
            PlatformMessage m;
            if (!PlatformPeekMessage(&m, false))
                break;
        }
    }
    // The screen point of a hex centre.
    static void HexScreen(int col, int row, int* x, int* y) {
        HexToMapPixel(col, row, x, y);
        *x = *x - gMapScrollX + gMapWindowLeft;
        *y = *y - gMapScrollY + gMapWindowTop;
    }
};
