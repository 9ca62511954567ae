// test_Deploy.cpp -- the deployment panel: picking, placing, taking back, paging, the map window and leaving
#include "PanelFixture.h"
#include "screens/Unitpanel.h"
#include "world/Unitmove.h"

// Opens the deployment panel on the demo scenario and drives it by mouse position, checking unit
// status, the waiting list and the map window. SetUp makes the off-map units due now and turns one
// ground unit into a supply point with the view centred on it, so that there are legal hexes on
// screen. This has to come before the mode is entered, as the tests then expect a filled list.
// FindHex picks a hex by the placement rule and ClickHex turns it into a screen position.
class DeployTest : public PanelTest {
protected:
    Unit* supply = nullptr; // an own unit on the map, placed before the phase: the supply point
    void SetUp() override {
        PanelTest::SetUp();
        for (Unit& u : gUnitTable[0]) {
            if (u.status == UNIT_OFF_MAP)
                u.arrivalTurn = 0; // the demo's later arrivals wait now
            if (!supply && u.status == UNIT_ON_MAP && u.equipment && u.equipment->medium != MEDIUM_AIR)
                supply = &u;
        }
        ASSERT_NE(supply, nullptr);
        // The flag sits in the equipment record, which other units of that equipment use too, so
        // TearDown takes it off again.
        supply->equipment->equipFlags |= EQUIP_CSB;
        // Without this mark the unit counts as placed before the phase, and a click on it must not
        // take it back.
        supply->flags &= ~UNIT_DEPLOY_MARK;
        CentreViewOnHex(supply->col, supply->row);
        gDeployZoneRule = 0;
    }
    void TearDown() override {
        // Skipped when SetUp found no suitable unit.
        if (supply)
            supply->equipment->equipFlags &= ~EQUIP_CSB;
        PanelTest::TearDown();
    }
    // A hex on screen left of the panel where the unit may (or may not) be placed.
    bool FindHex(const Unit* u, bool legal, int* col, int* row) {
        for (int r = 1; r < gMap.height - 1; r++)
            for (int c = 1; c < gMap.width - 1; c++) {
                int x, y;
                HexScreen(c, r, &x, &y);
                if (x < 10 || x > 600 || y < 40 || y > 550 || CanPlaceUnit(c, r, u) != legal)
                    continue;
                // A refused placement needs an empty hex: a click on an occupied one could act on
                // the unit there.
                if (!legal && (gMoveMap[r][c].groundPlayer < MAX_PLAYERS || gMoveMap[r][c].airPlayer < MAX_PLAYERS))
                    continue;
                *col = c;
                *row = r;
                return true;
            }
        return false;
    }
    void ClickHex(int col, int row, bool right = false) {
        int x, y;
        HexScreen(col, row, &x, &y);
        ClickAndPump(x, y, right);
    }
};

TEST_F(DeployTest, PlaceRefuseAndTakeBackWithTheMapWindowNarrowed) {
    SetGameMode(GAME_MODE_DEPLOY, true);
    ASSERT_TRUE(gDeploy.panelOpen);
    EXPECT_EQ(gMapWindowRight, 620);
    ASSERT_GT(gPlaceCount, 0);
    int count = gPlaceCount;
    Pump();
    // The panel's background is drawn right of the map window.
    uint16_t panel = gBackBuffer->pixels[300 * (gBackBuffer->pitch / 2) + 700];
    // The pitch is in bytes and a pixel takes two, hence the division. Column 700 lies right of
    // the window edge at 620, column 300 on the map.
    EXPECT_NE(panel, gBackBuffer->pixels[300 * (gBackBuffer->pitch / 2) + 300]);

    ClickAndPump(690, 95); // the first row: clicking the picked row un-picks it
    EXPECT_EQ(gPickedPlaceUnit, -1);
    ClickAndPump(690, 95);
    int ix = gPickedPlaceUnit;
    ASSERT_GE(ix, 0);
    Unit* u = &gUnitTable[0][ix];

    int col, row;
    // The illegal hex is tried first, while the unit is still waiting and picked.
    ASSERT_TRUE(FindHex(u, false, &col, &row));
    ClickHex(col, row);
    EXPECT_EQ(u->status, UNIT_OFF_MAP) << "an illegal hex places nothing";
    EXPECT_EQ(gPlaceCount, count);

    ASSERT_TRUE(FindHex(u, true, &col, &row));
    ClickHex(col, row);
    ASSERT_EQ(u->status, UNIT_ON_MAP);
    EXPECT_EQ(u->col, col);
    EXPECT_EQ(u->row, row);
    EXPECT_EQ(gPlaceCount, count - 1);
    EXPECT_EQ(gLastPlacedUnit, ix);
    // The placed unit has left the list, so it must not stay picked, or the next click would try
    // to place it again.
    EXPECT_NE(gPickedPlaceUnit, ix);

    // A unit placed before the phase stays where it is.
    ClickHex(supply->col, supply->row);
    EXPECT_EQ(supply->status, UNIT_ON_MAP);

    ClickHex(col, row); // take it back: listed last and picked
    EXPECT_EQ(u->status, UNIT_OFF_MAP);
    EXPECT_EQ(gPlaceCount, count);
    EXPECT_EQ(gPickedPlaceUnit, ix);
    EXPECT_EQ(int(gPlaceTable[gPlaceCount - 1].unitIx), ix);

    ClickHex(col, row); // and place it again, then leave with Escape
    ASSERT_EQ(u->status, UNIT_ON_MAP);
    HandleCommand(CMD_ESCAPE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_FALSE(gDeploy.panelOpen);
    EXPECT_EQ(gMapWindowRight, 799);
    EXPECT_EQ(gSelectedUnit, ix) << "the last placed unit is selected";
}

TEST_F(DeployTest, NothingWaitingShowsGreyedRowsAndOkStillLeaves) {
    // A later arrival turn keeps these units out of the list, so it has to be set before the mode
    // builds it.
    for (Unit& u : gUnitTable[0])
        if (u.status == UNIT_OFF_MAP)
            u.arrivalTurn = 5;
    SetGameMode(GAME_MODE_DEPLOY, true);
    EXPECT_EQ(gPlaceCount, 0);
    EXPECT_EQ(gPickedPlaceUnit, -1);
    for (int r = 0; r < 6; r++) {
        EXPECT_TRUE(gHotspotList[DEPLOY_ROW + r].flags & HOTSPOT_GREYED) << r;
    }
    ClickHotspot(DEPLOY_OK);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gMapWindowRight, 799);
}

TEST_F(DeployTest, PagingKeepsAFullLastPage) {
    SetGameMode(GAME_MODE_DEPLOY, true);
    // The panel shows 6 rows, so 13 units can start at row 7 at the latest. Down from 6 would give
    // 12 and stops at 7; up from 7 gives 1, and up from 1 stops at 0.
    struct Case {
        int count, first, pressDown, expect;
    } cases[] = {
        {0, 0, 1, 0},  {6, 0, 1, 0},  {7, 0, 1, 1},  {13, 0, 1, 6},
        {13, 6, 1, 7}, {13, 7, 1, 7}, {13, 7, 0, 1}, {13, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Only the count and the first row are set, since paging is worked out from these two.
        gPlaceCount = int16_t(c.count);
        gPlaceFirstRow = int16_t(c.first);
        ClickAndPump(694, c.pressDown ? 501 : 46);
        EXPECT_EQ(gPlaceFirstRow, c.expect) << c.count << " from " << c.first;
    }
}

TEST_F(DeployTest, EditorEntrenchmentRisesWithoutWrapping) {
    SetGameMode(GAME_MODE_EDITOR_DEPLOY, true);
    gEntrenchEdit = 1;
    // With a unit picked, the click could be taken as a placement.
    gPickedPlaceUnit = -1;
    for (int start : {3, 255}) {
        supply->entrenchment = uint8_t(start);
        ClickHex(supply->col, supply->row);
        // 3 rises to 4, while 255, the most a byte holds, stays and does not fall to 0.
        EXPECT_EQ(supply->entrenchment, start == 255 ? 255 : start + 1);
    }
    gEntrenchEdit = 0;
}

TEST_F(DeployTest, RightClickOnARowOpensTheUnitPanelAndComesBackUnchanged) {
    SetGameMode(GAME_MODE_DEPLOY, true);
    ASSERT_GT(gPlaceCount, 0);
    // The first row is picked on entry, so the right click on that row must open this very unit.
    int picked = gPickedPlaceUnit;
    ClickAndPump(690, 95, true);
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    EXPECT_EQ(gUnitPanelPtr, &gUnitTable[0][picked]);
    EXPECT_FALSE(gHotspotList[UNIT_PANEL_SUPPLY].flags & HOTSPOT_ACTIVE) << "no orders away from the map";
    ClickAndPump(100, 100, true); // any right click closes
    EXPECT_EQ(gGameMode, GAME_MODE_DEPLOY);
    EXPECT_TRUE(gDeploy.panelOpen);
    EXPECT_EQ(gPickedPlaceUnit, picked);
    EXPECT_EQ(gMapWindowRight, 620);
}
