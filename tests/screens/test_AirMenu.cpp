// test_AirMenu.cpp -- the map's air button, the mission menu, the target click and the supremacy screen
#include "ScreenFixture.h"
#include "screens/AirMenu.h"
#include "screens/MapScreen.h"
#include "screens/Start.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Values.h"
#include "world/Hex.h"
#include "engine/Cursor.h"
#include "screens/Mapclick.h"

namespace {

// Drives the air missions through clicks and keys on the real screens, checking the modes passed,
// the points spent and the state left. A mission goes from the map's air button to the menu, where
// a slot is chosen and flown, then to targeting. There a click on a hex carries it out, while a
// right click or Escape leads back to the menu. gMissionAircraft is set while aiming and must be
// null once the mission has ended. The supremacy screen is entered directly and tested on prestige
// instead of air points.
class AirMenuTest : public ScreenTest {
protected:
    static void PressAirButton() { PressMainColumn(MAIN_BUTTON_AIR_MISSIONS); }
};

TEST_F(AirMenuTest, AReconnaissanceAndAStrikeFromTheAirButton) {
    StartDemoOnTheMap();
    int player = gCurrentPlayer;
    // SetUp leaves the current player at -1, and the number indexes gPlayerTable below.
    ASSERT_GE(player, 0);
    int points = GetAirPoints(player);
    // Enough for both missions flown here: 2 for the reconnaissance and 10 for the strike.
    ASSERT_GE(points, 12) << "the demo gives both sides air points";
    PressAirButton();
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    // Reconnaissance: queue one more, then fly it.
    ClickHotspot(AIR_SLOT + 2);
    EXPECT_EQ(gSelectedMissionSlot, 2);
    ClickHotspot(AIR_MORE + 2); // one more
    EXPECT_EQ(gPlayerTable[player].queuedMissions[MISSION_RECON], 1);
    EXPECT_EQ(gAirPointsUsed, 2);
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    Unit* enemy = FirstGroundEnemy();
    ASSERT_NE(enemy, nullptr);
    ClickHex(enemy->col, enemy->row);
    Settle();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    // The mission queued and then flown is paid for once: 2 points, not 4.
    EXPECT_EQ(GetAirPoints(player), points - 2);
    EXPECT_EQ(gMissionAircraft, nullptr);
    // A strike on the enemy unit.
    PressAirButton();
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    ClickHotspot(AIR_SLOT + 1);
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    // Set outright, so that the click on a ground unit does not depend on the layer left by
    // earlier steps.
    gAirLayer = 0;
    ClickHex(enemy->col, enemy->row);
    Settle();
    EXPECT_EQ(GetAirPoints(player), points - 12);
    EXPECT_EQ(gMissionAircraft, nullptr);
    // Only the end of targeting is required; which screen follows the strike is left open.
    EXPECT_NE(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
}

TEST_F(AirMenuTest, AReconnaissanceOfAnEmptyHexUnderThePointer) {
    StartDemoOnTheMap();
    int player = gCurrentPlayer, points = GetAirPoints(player);
    PressAirButton();
    ClickHotspot(AIR_SLOT + 2);
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    ASSERT_NE(gMissionAircraft, nullptr);
    // A fixed screen point, not ClickHex, so the view is not centred anew. The flight costs the
    // same 2 points as one over a unit.
    ClickAndPump(700, 300);
    Settle();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(GetAirPoints(player), points - 2);
}

TEST_F(AirMenuTest, AimingAStrikePreviewsItAndTheCursorTellsLegalHexes) {
    StartDemoOnTheMap();
    PressAirButton();
    ClickHotspot(AIR_SLOT + 1);
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    Unit* enemy = FirstGroundEnemy();
    ASSERT_NE(enemy, nullptr);
    // Replaces the low four bits with 4 and keeps the high four: 0x31 would become 0x34.
    enemy->spotted = uint8_t((enemy->spotted & 0xF0) | 4);
    CentreViewOnHex(enemy->col, enemy->row);
    Pump();
    // A copy, not a pointer, so the strength can be compared after the preview has run.
    Unit before = *enemy;
    int x, y;
    HexScreen(enemy->col, enemy->row, &x, &y);
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    PlatformAdvanceClock(150);
    Pump(3);
    EXPECT_EQ(gMapClick.previewShown, 1) << "the strike's expected result";
    EXPECT_EQ(enemy->strength, before.strength);
    EXPECT_EQ(gAircraftIsAttacker, 0);
    ASSERT_NE(gMissionAircraft, nullptr);
    EXPECT_NE(gMissionAircraft->status, UNIT_ON_MAP) << "the aircraft is only set there for the preview";
    // An empty hex next to it is no strike target.
    int ec = -1, er = -1;
    // The six neighbour directions; 2 and 6 are not among them. GetAdjacentHex moves c and r, so
    // each turn starts again from the enemy's hex, and a failed step gives a null cell that is
    // passed over.
    for (int d : {0, 1, 3, 4, 5, 7}) {
        int c = enemy->col, r = enemy->row;
        const MoveCell* m = GetAdjacentHex(d, &c, &r) ? GetMoveCell(c, r) : nullptr;
        if (m && m->groundPlayer == NO_OCCUPANT && m->airPlayer == NO_OCCUPANT) {
            ec = c;
            er = r;
            break;
        }
    }
    ASSERT_GE(ec, 0);
    HexScreen(ec, er, &x, &y);
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    PlatformAdvanceClock(150);
    Pump(3);
    EXPECT_EQ(gCursorShape, CURSOR_ILLEGAL_TARGET);
    // Ends the aimed mission, as the next test runs in the same game.
    CancelAirMission();
}

TEST_F(AirMenuTest, CancelClearAndCloseLeaveThePointsAlone) {
    StartDemoOnTheMap();
    int player = gCurrentPlayer, points = GetAirPoints(player);
    PressAirButton();
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    ClickHotspot(AIR_MORE + 2);
    ClickHotspot(AIR_MORE + 2);
    // Two reconnaissance missions at 2 points each.
    EXPECT_EQ(gAirPointsUsed, 4);
    ClickHotspot(AIR_FEWER + 2); // one fewer
    EXPECT_EQ(gPlayerTable[player].queuedMissions[MISSION_RECON], 1);
    ClickHotspot(AIR_CLEAR);
    EXPECT_EQ(gAirPointsUsed, 0);
    ClickHotspot(AIR_SLOT + 2);
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    ClickAndPump(400, 300, true); // a right click off any unit cancels
    Settle();
    EXPECT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    EXPECT_EQ(gMissionAircraft, nullptr);
    // No slot is clicked again, so the menu must come back from the cancel with a mission ready to
    // fly.
    ClickHotspot(AIR_FLY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    Key(VK_ESCAPE); // Escape cancels too
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_AIR_MISSION);
    EXPECT_EQ(gMissionAircraft, nullptr);
    ClickHotspot(AIR_CLOSE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(GetAirPoints(player), points);
}

TEST_F(AirMenuTest, TheSupremacySliderBuysAndRefundsSteps) {
    StartDemoOnTheMap();
    // Known costs and levels make the sums below exact, whichever side player 0 is on.
    gScenarioHeader.airCost[0] = gScenarioHeader.airCost[1] = 20;
    gScenarioHeader.startAirLevel = gScenarioHeader.airSupremacy = 50;
    gPrestige[0] = 100;
    int side = gPlayerTable[0].side;
    GoTo(GAME_MODE_AIR_SUPREMACY);
    ASSERT_EQ(gGameMode, GAME_MODE_AIR_SUPREMACY);
    int before = GetAirSupremacy(side);
    // A step is 5 points of supremacy. From 50, step 50 / 5 + 3 = 13 stands for 65, and three
    // steps at 20 take prestige from 100 to 40.
    ClickAndPump(503, SupremacyStepTop(before / 5 + 3) + 13); // three steps up
    EXPECT_EQ(GetAirSupremacy(side), before + 15);
    EXPECT_EQ(gPrestige[0], 40);
    // One step down refunds its full 20.
    ClickAndPump(503, SupremacyStepTop(before / 5 + 2) + 13);
    EXPECT_EQ(GetAirSupremacy(side), before + 10);
    EXPECT_EQ(gPrestige[0], 60);
    ClickAndPump(503, 430); // below the starting level: held there
    // The two steps still held are refunded, 60 + 40 = 100, and nothing is paid out below the
    // start.
    EXPECT_EQ(GetAirSupremacy(side), before);
    EXPECT_EQ(gPrestige[0], 100);
    ClickAndPump(100, 100, true);
    EXPECT_EQ(gGameMode, GAME_MODE_ARMY);
}

} // namespace
