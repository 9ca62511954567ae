// PanelFixture.h -- the demo scenario loaded on a headless screen, with the deployment and unit panel modes
#pragma once
#include "engine/Archive.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Shape.h"
#include "engine/Toolkit.h"
#include "screens/Deploy.h"
#include "tests/HeadlessGame.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"

// The suite step starts the platform and loads the archive and equipment once, then each test gets
// a new display, modes set up again and a freshly loaded demo scenario, and begins in map mode
// with no unit selected.
class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartHeadlessPlatform());
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeInstallPath("zr2vor.dat", path));
        // The archive stays open between suites in one process, so a second suite must not open it
        // again.
        if (!IsArchiveOpen()) {
            ASSERT_TRUE(OpenArchive(path, ARCHIVE_GAME_HANDLES));
        }
        ASSERT_TRUE(MakeInstallPath("zr1-eqp.eqp", path));
        ASSERT_TRUE(LoadEquipmentFile(path));
    }
    void SetUp() override {
        ASSERT_TRUE(OpenHeadlessDisplay());
        ASSERT_TRUE(InitShapeLibrary(gIs555 != 0, gColourKey));
        // The interface shapes also outlive a single test and are loaded only while the table is
        // empty.
        if (gDeployShapes.count == 0) {
            ASSERT_TRUE(LoadInterfaceShapes());
        }
        InitGlobalText();
        PlatformSetWindowProc(WndProcByMode);
        ResetWorldHooks();
        // Cleared before the install, register and init calls that follow, so that anything they
        // set here is kept.
        gSeams = {};
        InstallMapDrawing();
        InitGameModes();
        RegisterToolkitModes();
        RegisterDeployScreens();
        InitTextSeams();
        InitHotspotDrawSeams();
        ArmWatchdog(false);
        gAppActive = 1;
        gStrategicMap = 0;
        gMainPanelFlags = 0;
        gDeploy.panelOpen = 0;
        SetMapWindow(0, 22, 799, 571, false);

        char path[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
        ClearPlayerTable();
        gTurn = 1;
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        // Done after the load, so no slot is left marked as played by the computer, whatever the
        // load put there.
        for (PlayerSlot& s : gPlayerTable)
            s.computer = 0;
        gMySlot = -1;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gAirLayer = 0;
        RebuildUnitGrid();
        // Both mode variables are set directly, so the SetGameMode call below starts from the
        // start screen, whichever mode the previous test ended in.
        gGameMode = GAME_MODE_START_SCREEN;
        gLastGameMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_MAP, false);
    }
    // Googletest runs this even when an assertion in SetUp failed, so it can be reached before the
    // watchdog was armed.
    void TearDown() override {
        DisarmWatchdog();
        CloseHeadlessDisplay();
    }
};
