// test_MainRoad.cpp -- two persons play the demo scenario from the start screen to the result and back,
// with mouse and keyboard input only
#include "ScreenFixture.h"
#include "opponent/TurnDriver.h"
#include "engine/Capture.h"
#include "screens/LoadSave.h"
#include "screens/Purchase.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "screens/Unitpanel.h"
#include "world/CombatAttack.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Values.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int END_TURN_X = 774, END_TURN_Y = 450; // column button 11
constexpr int DEPLOY_OK_X = 774, DEPLOY_OK_Y = 539;

class MainRoadTest : public CopiedGameTest {
protected:
    static uint16_t Pixel(int x, int y) { return gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x]; }
    // Distinct colours on a grid of points in the rectangle: 1 means blank.
    static size_t Colours(int left, int top, int right, int bottom) {
        std::set<uint16_t> seen;
        for (int y = top; y <= bottom; y += 7)
            for (int x = left; x <= right; x += 7)
                seen.insert(Pixel(x, y));
        return seen.size();
    }
    // Places every waiting unit on the first legal hex, then OK.
    static void DeployAll() {
        PlaceAllWaiting();
        ClickToMap(DEPLOY_OK_X, DEPLOY_OK_Y);
        EXPECT_EQ(gGameMode, GAME_MODE_MAP);
        EXPECT_EQ(gMapWindowRight, 799) << "the map window is whole again";
    }
    // The empty hex the unit can reach that lies nearest (at least 1 away) to the target.
    static bool NearestReachable(Unit* u, const Unit* target, int* col, int* row) {
        FillMoveMaps(u, 255, 255);
        int best = 1000;
        for (int r = 0; r < gMap.height; r++)
            for (int c = 0; c < gMap.width; c++) {
                int p, i, d = HexDistance(c, r, target->col, target->row);
                if (GetMoveMapMP(c, r) == 255 || d < 1 || d >= best || GetUnitAtHex(c, r, false, true, &p, &i))
                    continue;
                best = d;
                *col = c;
                *row = r;
            }
        return best < 1000;
    }
    static void MoveNextTo(Unit* u, const Unit* target) {
        ClickHex(u->col, u->row);
        ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), u);
        int col, row;
        ASSERT_TRUE(NearestReachable(u, target, &col, &row));
        ClickHex(col, row);
        EXPECT_EQ(u->col, col);
        EXPECT_EQ(u->row, row);
    }
    // END TURN, then the next turn's information screen closed (and its deployment done).
    static void EndTurnAndOpenNext(int expectPlayer) {
        ClickAndPump(END_TURN_X, END_TURN_Y);
        if (gGameMode == GAME_MODE_SCENARIO_RESULT)
            return;
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        EXPECT_EQ(gCurrentPlayer, expectPlayer);
        ClickToMap(100, 100);
        if (gGameMode == GAME_MODE_DEPLOY)
            DeployAll();
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    // The person plays the other slot; each of the computer's turns runs on the map between the
    // person's, opened and closed by the turn information screen.
    // The computer's attacks wait out their messages on the virtual clock: let it run faster, and
    // count the watchdog's minute from each computer turn.
    static void FastClockFromNow() {
        ArmWatchdog(true);
        gSeams.serveClockRequests = [] {
            WatchModalLoop();
            PlatformAdvanceClock(40);
        };
    }
    static void PlayAgainstTheComputer(int computerSlot, int computerTurns) {
        int person = 1 - computerSlot;
        Pump();
        ClickHotspot(START_PLAY_SCENARIO);
        ASSERT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
        if (computerSlot == 0) {
            ClickHotspot(CHOICE_COMPUTER_1); // slot 0: the computer
            ClickHotspot(CHOICE_PERSON_2);   // slot 1: a person
        }
        ClickAndPump(166, 50);
        ClickHotspot(CHOICE_START);
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        EXPECT_EQ(gPlayerTable[computerSlot].computer, 1);
        EXPECT_EQ(gPlayerTable[person].computer, 0);
        EXPECT_EQ(gMySlot, person);

        uint32_t computerMoves = 0, refused = 0;
        int played = 0;
        for (int n = 0; n < 40 && played < computerTurns && gGameMode != GAME_MODE_SCENARIO_RESULT; n++) {
            SCOPED_TRACE(n);
            ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
            if (gCurrentPlayer == computerSlot) {
                played++;
                // Closed, the computer plays on the map, and the person's turn opens.
                int turn = gTurn;
                gAiCounters = {};
                FastClockFromNow();
                ClickAndPump(100, 100);
                Pump(1); // the pass after the click hands the turn to the computer
                computerMoves += gAiCounters.moves;
                refused += gAiCounters.refusedActions;
                EXPECT_EQ(gAnimating, 0);
                if (gGameMode == GAME_MODE_SCENARIO_RESULT)
                    break;
                ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
                EXPECT_EQ(gCurrentPlayer, person);
                EXPECT_EQ(int(gTurn), turn + computerSlot);
            } else {
                ASSERT_EQ(gCurrentPlayer, person);
                ClickToMap(100, 100);
                if (gGameMode == GAME_MODE_DEPLOY)
                    DeployAll();
                ASSERT_EQ(gGameMode, GAME_MODE_MAP);
                ClickAndPump(END_TURN_X, END_TURN_Y);
            }
        }
        EXPECT_GT(computerMoves, 0u);
        EXPECT_EQ(refused, 0u);
    }
};

TEST_F(MainRoadTest, TwoPersonsPlayTheDemoToItsEndAndComeBack) {
    // The start screen is drawn, and a capture of it is written.
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    EXPECT_GT(Colours(0, 0, 799, 599), 4u);
    ASSERT_TRUE(CaptureScreen());
    EXPECT_EQ(fs::file_size(folder + "/screen0.bmp"), uintmax_t(CAPTURE_FILE_SIZE));

    // Scenario choice: slot 1 played by a person, the demo row, start.
    ClickHotspot(START_PLAY_SCENARIO);
    ASSERT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
    ClickHotspot(CHOICE_PERSON_2);
    ClickAndPump(166, 50);
    ASSERT_EQ(gScenarioChoice.selection, 0);
    ClickHotspot(CHOICE_START);
    ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    AddStartDeployment();
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gMySlot, -1);
    EXPECT_EQ(gPlayerTable[0].computer + gPlayerTable[1].computer, 0);

    // The information screen closes on a click into the deployment of the waiting unit.
    ClickToMap(100, 100);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    EXPECT_EQ(gMapWindowRight, 620);
    EXPECT_EQ(gPlaceCount, 1);

    // A unit bought from the deployment panel joins the waiting one and is deployed with it.
    ClickAndPump(775, 152);
    ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    EXPECT_GT(Colours(124, 68, 383, 500), 4u) << "the buy cards are drawn";
    int prestige = gPrestige[0], card = -1;
    for (int c = 0; c < 10 && c < gBuyCount && card < 0; c++)
        if (GetUnitPrice(gBuyList[c], 0, 0) <= prestige)
            card = c;
    ASSERT_GE(card, 0) << "the demo leaves prestige to buy with";
    int equipment = gBuyList[card];
    ClickHotspot(PURCHASE_BUY_CARD + card);
    ClickHotspot(PURCHASE_BUY);
    EXPECT_EQ(gPrestige[0], prestige - GetUnitPrice(equipment, 0, 0));
    ClickHotspot(PURCHASE_DONE);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    ASSERT_EQ(gPlaceCount, 2);
    Unit* bought = nullptr;
    for (int i = 0; i < gPlaceCount; i++)
        if (Unit* u = GetUnitPtr(0, gPlaceTable[i].unitIx); u->baseEquip == equipment && !(u->flags & UNIT_AUXILIARY))
            bought = u;
    ASSERT_NE(bought, nullptr);
    DeployAll();
    EXPECT_EQ(bought->status, UNIT_ON_MAP);
    EXPECT_GT(Colours(0, 22, 760, 571), 4u) << "the map is drawn";

    Unit* tank = &gUnitTable[0][1];
    Unit* recon = &gUnitTable[1][2];
    ASSERT_STREQ(GetEquipmentName(tank), "Halvard Main Battle Tank");
    ASSERT_STREQ(GetEquipmentName(recon), "Jackal Recon Buggy");
    int startCol = tank->col;
    MoveNextTo(tank, recon);
    EXPECT_GT(tank->col, startCol) << "the tank drove toward the enemy";

    EndTurnAndOpenNext(1);
    EXPECT_EQ(gTurn, 1);
    MoveNextTo(recon, tank);
    ASSERT_EQ(HexDistance(tank->col, tank->row, recon->col, recon->row), 1);

    EndTurnAndOpenNext(0);
    EXPECT_EQ(gTurn, 2);
    ClickHex(tank->col, tank->row);
    int reconStrength = recon->strength;
    ClickHex(recon->col, recon->row);
    EXPECT_TRUE(tank->flags & UNIT_FIRED);
    EXPECT_LT(recon->strength, reconStrength) << "the attack hit";

    // The unit panel from a right click: rename the tank, then close.
    ClickHex(tank->col, tank->row, true);
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    PostHotspotClick(UNIT_PANEL_RENAME);
    for (int i = 0; i < 30; i++)
        Key(VK_BACK);
    Type("Iron Wake");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(GetUnitName(tank), "Iron Wake");
    ClickHotspot(UNIT_PANEL_CLOSE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);

    // Saved on the save screen in the middle of the game, to be loaded once it is over.
    Command(CMD_SAVE_GAME);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    Click(300, 249);
    Type("road");
    Key(VK_RETURN);
    Type("the second turn");
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    const int savedTurn = gTurn, savedCol = tank->col, savedRow = tank->row, savedStrength = recon->strength;

    // Ends of turn, both players, until the last turn is over.
    int expect = 1;
    for (int n = 0; n < 40 && gGameMode != GAME_MODE_SCENARIO_RESULT; n++, expect = 1 - expect) {
        SCOPED_TRACE(n);
        EndTurnAndOpenNext(expect);
    }
    ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_RESULT);
    EXPECT_GT(int(gTurn), int(gScenarioHeader.totalTurns));
    EXPECT_NE(gGameResult, 255);
    // The result panel is blended over the map in its rectangle.
    EXPECT_GT(Colours(134, 193, 660, 400), 4u);
    ASSERT_TRUE(CaptureScreen());
    EXPECT_TRUE(fs::exists(folder + "/screen1.bmp"));

    ClickAndPump(400, 100);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);

    // The start screen's load button brings the second turn back as it was saved.
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    int entry = -1;
    for (int i = 0; i < gLoadSave.count; i++)
        if (gLoadSave.files[i].name && strcmp(gLoadSave.files[i].name, "road.sav") == 0)
            entry = i;
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, 8);
    ClickAndPump(300, 249 + 27 * entry);
    EXPECT_STREQ(gSaveDescription, "the second turn");
    ClickAndPump(526, 483);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gTurn, savedTurn);
    EXPECT_EQ(gGameResult, 255);
    EXPECT_EQ(tank->col, savedCol);
    EXPECT_EQ(tank->row, savedRow);
    EXPECT_EQ(recon->strength, savedStrength);
    EXPECT_STREQ(GetUnitName(tank), "Iron Wake");
}

TEST_F(MainRoadTest, APersonPlaysTheDemoAgainstTheComputerToItsEnd) {
    PlayAgainstTheComputer(1, 40); // slot 1, as the screen opens
    ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_RESULT);
    EXPECT_NE(gGameResult, 255);
    ClickAndPump(400, 100);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
}

TEST_F(MainRoadTest, TheComputerMayPlayTheFirstSlot) { PlayAgainstTheComputer(0, 3); }

} // namespace
