// ScreenFixture.h -- the game started headless once on the built game folder, each test from the start screen
#pragma once
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/Init.h"
#include "engine/Text.h"
#include "tests/HeadlessGame.h"
#include "screens/Deploy.h"
#include "screens/MapScreen.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "world/State.h"
#include "world/Scenario.h"
#include "world/CombatAttack.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Unit.h"
#include "world/Equipment.h"
#include "world/Purchase.h"
#include "world/Values.h"
#include "world/Unitmove.h"
#include "world/Turn.h"
#include "world/Equipment.h"
#include "world/TextTables.h"
#include "world/Values.h"
#include <cstring>
#include <filesystem>
#include <string>

// The first defined equipment of the class and nation, -1 none.
inline int EquipmentOfClass(int cls, int nation) {
    for (int i = 1; i < MAX_EQUIP; i++)
        if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && gEquipTable[i].equipClass == cls &&
            gEquipTable[i].nation == nation)
            return i;
    return -1;
}

// A click on an entry of the map screen's button column, whichever list is current.
inline void PressMainColumn(int entry) {
    const Hotspot& b = gMainColumnList[entry];
    ClickAndPump((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

// The first ground unit on the map of a side other than the current player's.
inline Unit* FirstGroundEnemy() {
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.equipment && u.equipment->medium != MEDIUM_AIR &&
                GetPlayerSide(u.player) != GetPlayerSide(gCurrentPlayer))
                return &u;
    return nullptr;
}

// Pixels of the back buffer in the inclusive rectangle that have text colour index colour.
inline int TextPixels(int left, int top, int right, int bottom, int colour) {
    uint16_t ink = ColorToPixel(colour);
    int n = 0;
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            n += gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x] == ink;
    return n;
}

class ScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessGame()); }
    void SetUp() override {
        PlatformResetMessages();
        ArmWatchdog(true);
        if (gSeams.playMovie) // put back afterwards: the seams stay as start-up left them
            startUpMovie = gSeams.playMovie;
        gSeams.playMovie = nullptr;
        gAppActive = 1;
        gCurrentPlayer = -1;
        gMySlot = -1;
        gMultiPlayerActive = false;
        gCampaignRunning = 0;
        GoTo(GAME_MODE_START_SCREEN);
    }
    void TearDown() override {
        DisarmWatchdog();
        gSeams.playMovie = startUpMovie;
    }
    decltype(gSeams.playMovie) startUpMovie = nullptr;
    // Enters mode afresh, as from a screen that is no modal box.
    static void GoTo(int mode) {
        gGameMode = GAME_MODE_MAP_BACKDROP;
        gLastGameMode = GAME_MODE_MAP_BACKDROP;
        SetGameMode(mode, true);
    }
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
    // A click that leads onto the map screen, and one more for the arrival notice it may show.
    static void ClickToMap(int x, int y) {
        Click(x, y);
        if (gCurrentPlayer >= 0 && gArrivals[gCurrentPlayer].arrived)
            Click(400, 300);
        Pump();
    }
    // The first hex, row by row, where the unit may be placed; false when there is none.
    static bool FirstPlaceHex(const Unit* u, int* col, int* row) {
        for (int r = 1; r < gMap.height - 1; r++)
            for (int c = 1; c < gMap.width - 1; c++)
                if (CanPlaceUnit(c, r, u)) {
                    *col = c;
                    *row = r;
                    return true;
                }
        return false;
    }
    // A ground unit of the slot's main nation bought and put on (col, row), or with col -1 on the
    // first hex that takes it; its index.
    static int PlaceGroundUnit(int player, int col, int row) {
        int16_t list[64];
        int n = BuildEquipmentList(gScenarioHeader.players[player].nations[0], -1, list, 64);
        int equipment = -1;
        for (int i = 0; i < n && equipment < 0; i++)
            if (gEquipTable[list[i]].equipClass < 10)
                equipment = list[i];
        EXPECT_GE(equipment, 0) << "no ground unit of nation " << int(gScenarioHeader.players[player].nations[0]);
        gPrestige[player] = 60000;
        int ix = BuyUnit({uint16_t(equipment < 0 ? 0 : equipment), 0, 0, uint16_t(player), 0, 0, 1});
        EXPECT_GE(ix, 0);
        Unit* u = GetUnitPtr(player, ix);
        if (col >= 0) {
            EXPECT_TRUE(PlaceUnit(col, row, u, true, false, false));
            return ix;
        }
        for (int r = 1; r < gMap.height - 2; r++)
            for (int c = 1; c < gMap.width - 1; c++)
                if (PlaceUnit(c, r, u, true, false, false))
                    return ix;
        ADD_FAILURE() << "no hex takes the unit";
        return ix;
    }
    // In deployment: every waiting unit placed on the first hex where it may go.
    static void PlaceAllWaiting() {
        ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
        for (int n = 0; n < 10 && gPlaceCount > 0; n++) {
            Unit* u = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
            ASSERT_NE(u, nullptr);
            int col, row;
            ASSERT_TRUE(FirstPlaceHex(u, &col, &row)) << "no legal hex for " << GetUnitName(u);
            ClickHex(col, row);
            ASSERT_EQ(u->status, UNIT_ON_MAP);
            EXPECT_EQ(u->col, col);
            EXPECT_EQ(u->row, row);
        }
        EXPECT_EQ(gPlaceCount, 0);
    }
    // A deployment at the start: each side's scout waits off the map, without an arrival turn, for its
    // player to place it. The editor's screens never save such units (the demo has none); the dialog route can.
    static void AddStartDeployment() {
        const struct {
            int player;
            const char* name;
        } scouts[] = {{0, "Kestrel Scout Car"}, {1, "Jackal Recon Buggy"}};
        for (const auto& s : scouts) {
            int equip = -1;
            for (int i = 1; i < gEquipCount && equip < 0; i++)
                if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && strcmp(GetText(TEXT_EQUIP_NAMES, i), s.name) == 0)
                    equip = i;
            ASSERT_GE(equip, 0) << s.name;
            int before = SumUnitValues(s.player, 2);
            int ix = AddNewUnit({uint16_t(equip), 0, 0, uint16_t(s.player), 1, 0, -1});
            ASSERT_GE(ix, 0);
            Unit& u = gUnitTable[s.player][ix];
            u.col = OFF_MAP_COL;
            u.row = OFF_MAP_ROW;
            u.arrivalTurn = 0;
            u.status = UNIT_OFF_MAP;
            u.facing = int16_t(gPlayerTable[s.player].side ? 6 : 2);
            ChangePrestige(SumUnitValues(s.player, 2) - before, s.player, true); // its worth, as the start takes it
        }
    }
    // The demo from the scenario choice, both slots played by persons, up to the map or deployment.
    static void StartDemo() {
        GoTo(GAME_MODE_CHOOSE_SCENARIO);
        ClickHotspot(CHOICE_PERSON_2); // slot 1 a person
        gScenarioChoice.selection = 0;
        ASSERT_TRUE(StartSelectedScenario());
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        AddStartDeployment();
        ClickAndPump(100, 100);
        if (gCurrentPlayer >= 0 && gArrivals[gCurrentPlayer].arrived)
            ClickAndPump(400, 300);
    }
    // The demo up to its map screen, its waiting units placed and the deployment's OK pressed.
    static void StartDemoOnTheMap() {
        StartDemo();
        if (gGameMode == GAME_MODE_DEPLOY) {
            PlaceAllWaiting();
            ClickHotspot(DEPLOY_OK);
        }
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    // From the start screen into the demo scenario with two persons, up to its deployment.
    static void StartDemoToDeployment() {
        Pump();
        ClickHotspot(START_PLAY_SCENARIO);
        ClickHotspot(CHOICE_PERSON_2);
        ClickAndPump(166, 50);
        ClickHotspot(CHOICE_START);
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        AddStartDeployment();
        ClickToMap(100, 100);
        ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    }
};

// Entry by entry: another test's game may write in the folder meanwhile (its settings through a
// temporary file), and a file renamed or removed during the copy is left out, not a failure here.
inline void CopyGameFolder(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code skip;
        fs::path target = fs::path(to) / fs::relative(it->path(), from, skip);
        if (it->is_directory(skip))
            fs::create_directories(target, skip);
        else
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, skip);
    }
}

// The game on a copy of its folder, so what it writes (saves, captures) stays out of the build.
class CopiedGameTest : public ScreenTest {
protected:
    std::string folder;
    void SetUp() override {
        char dir[] = "/tmp/vordane-game-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        CopyGameFolder(VORDANE_BUILD_DIR "/game", folder);
        ASSERT_TRUE(SetDataFoldersAt((folder + "/").c_str()));
        ScreenTest::SetUp();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        SetDataFoldersAt(VORDANE_BUILD_DIR "/game/");
        std::filesystem::remove_all(folder);
    }
};
