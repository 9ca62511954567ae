// test_Army.cpp -- the army screen's list order and orders, and the inspect-unit screen opened from it
#include "ScreenFixture.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Shape.h"
#include "engine/MainLoop.h"
#include "engine/Toolkit.h"
#include "screens/Army.h"
#include "screens/InspectUnit.h"
#include "world/Campaign.h"
#include "world/State.h"
#include "screens/NewEquipment.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "world/Purchase.h"
#include "world/Values.h"

namespace {
constexpr int YES_X = 510, YES_Y = 300;
} // namespace

class ArmyTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartDemoToDeployment();
        ClickHotspot(DEPLOY_OK);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    void OpenArmy() {
        ClickHotspot(MAIN_BUTTON_ARMY);
        ASSERT_EQ(gGameMode, GAME_MODE_ARMY);
    }
    // A unit of the given class and nation in a fresh slot of player 0, off the map.
    Unit* MakeUnit(int cls, int nation) {
        int equip = EquipmentOfClass(cls, nation);
        EXPECT_GT(equip, 0) << "class " << cls << " nation " << nation;
        NewUnitSpec spec{uint16_t(equip), 0, 0, 0, 0, 0, -1};
        int ix = AddNewUnit(spec);
        EXPECT_GE(ix, 0);
        return GetUnitPtr(0, ix);
    }
};

TEST_F(ArmyTest, SortUnitListOrdersByClassWeightThenNationAndKeepsEqualKeysInPlace) {
    for (Unit& u : gUnitTable[0])
        if (u.status != UNIT_FREE)
            DestroyUnit(&u, false, true);
    int second = gScenarioHeader.players[0].nations[1];
    ASSERT_GT(second, 0);
    struct Row {
        int cls, nation;
    } rows[] = {
        {CLASS_INFANTRY, 1}, {CLASS_TRUCK, 1},         {CLASS_TANK, second},   {CLASS_ARTILLERY, 1},
        {CLASS_TANK, 1},     {CLASS_INFANTRY, second}, {CLASS_RECON, 1},       {CLASS_HELICOPTER, 1},
        {CLASS_TANK, 1},     {CLASS_ANTITANK, 1},      {CLASS_AIR_DEFENSE, 1},
    };
    UnitListEntry list[16];
    int n = 0;
    for (const Row& r : rows) {
        Unit* u = MakeUnit(r.cls, r.nation);
        ASSERT_NE(u, nullptr);
        list[n++] = {u->unitIx, 0};
    }
    gCurrentPlayer = 0;
    SortUnitList(list, n);
    // Expected: truck (-10), tank 1, tank 1 (in their order), tank 2, antitank, artillery, recon,
    // air defence, infantry 1, infantry 2, helicopter.
    const int expected[] = {1, 4, 8, 2, 9, 3, 6, 10, 0, 5, 7};
    for (int i = 0; i < n; i++)
        EXPECT_EQ(int(list[i].unitIx), expected[i]) << "position " << i;
    EXPECT_EQ(gClassFirstIndex[CLASS_TANK], 1);
    EXPECT_EQ(gClassFirstIndex[CLASS_HELICOPTER], 10);
    EXPECT_EQ(gClassFirstIndex[CLASS_FIGHTER], -1);

    // The army list leaves trucks, aircraft and ships out, in the same order otherwise.
    BuildArmyList();
    ASSERT_EQ(gArmy.count, n - 1);
    for (int i = 0; i < gArmy.count; i++)
        EXPECT_EQ(int(gArmy.list[i].unitIx), expected[i + 1]);
}

// Beside each card, in the strip of its two name lines, the panel shows bare: no name runs out of its card.
TEST_F(ArmyTest, CardNamesStayInsideTheirCards) {
    Unit* tank = &gUnitTable[0][1];
    ASSERT_STREQ(GetUnitName(tank), "Halvard Main Battle Tank");
    OpenArmy();
    gRedrawNeeded = 1;
    Pump(1);
    EraseCursor();
    int beyond = 0;
    for (int row = 0; row < 3; row++)
        for (int y = 65 + 88 * row + 56; y < 65 + 88 * row + 88; y++)
            for (int x : {439, 440, 448, 456, 461, 581, 584, 590})
                beyond += gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x] !=
                          gScreenSaveSurface->pixels[y * (gScreenSaveSurface->pitch / 2) + x];
    EXPECT_EQ(beyond, 0) << "name pixels beside the cards";
}

TEST_F(ArmyTest, TheListSkipsTrucksAircraftAndShipsAndInspectShowsTheCounters) {
    OpenArmy();
    for (int i = 0; i < gArmy.count; i++) {
        const Unit* u = GetUnitPtr(0, gArmy.list[i].unitIx);
        int cls = GetUnitBaseClass(u);
        EXPECT_TRUE(cls != CLASS_TRUCK && cls != CLASS_FIGHTER && cls != CLASS_TAC_BOMBER && cls < CLASS_AIRTRANS)
            << GetUnitName(u);
    }
    ASSERT_GT(gArmy.count, 1);
    ClickHotspot(ARMY_CARD_ENTRY); // the first card
    Unit* u = GetUnitPtr(0, gArmy.panelUnit);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(gPanelUnit.unitIx, u->unitIx);
    u->kills[0] = 3;
    u->kills[5] = 255;
    ClickHotspot(ARMY_INSPECT);
    ASSERT_EQ(gGameMode, GAME_MODE_INSPECT_UNIT);
    EXPECT_EQ(gInspectUnitPtr, u);
    Pump();
    // A counter that is not 0 shows its coloured icon, one that is 0 its grey one.
    const uint16_t* px = gBackBuffer->pixels;
    int pitch = gBackBuffer->pitch / 2;
    EXPECT_NE(px[(393 + 7) * pitch + 268 + 7], px[(393 + 7) * pitch + 336 + 7]);
    // A core unit's campaign career: one mark per level reached, under its heading.
    auto careerArea = [&] {
        uint32_t sum = 0;
        for (int y = 232; y < 268; y++)
            for (int x = 299; x < 480; x++)
                sum = sum * 31 + px[y * pitch + x];
        return sum;
    };
    uint32_t without = careerArea();
    uint8_t running = gCampaignRunning;
    gCampaignRunning = 1;
    u->flags &= ~UNIT_AUXILIARY;
    memset(gCampaignProgress.levelHistory[u->unitIx], 0, CAMPAIGN_LEVELS);
    gCampaignProgress.levelHistory[u->unitIx][0] = 1;
    snprintf(gCampaignProgress.titles[0], CAMPAIGN_TITLE_SIZE, "%s", "Harrowgate Opening");
    RequestRedraw(true);
    Pump();
    EXPECT_NE(careerArea(), without);
    gCampaignRunning = running;
    gCampaignProgress.levelHistory[u->unitIx][0] = 0;
    // The unit panel from here returns to the army screen, not to the inspection.
    ClickHotspot(INSPECT_PANEL);
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    ClickHotspot(UNIT_PANEL_CLOSE);
    EXPECT_EQ(gGameMode, GAME_MODE_ARMY);
    // Back to inspect (the list was built afresh: the card is chosen again), then a right click
    // anywhere closes it.
    ClickHotspot(ARMY_CARD_ENTRY);
    ClickHotspot(ARMY_INSPECT);
    ASSERT_EQ(gGameMode, GAME_MODE_INSPECT_UNIT);
    ClickAndPump(700, 300, true);
    EXPECT_EQ(gGameMode, GAME_MODE_ARMY);
    // And outside the purchase phase a right click leaves the army screen too.
    ClickAndPump(700, 300, true);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(ArmyTest, ReinforceAndReduceInThePurchasePhaseAndDisbandRefundsOnlyThere) {
    Unit* u = MakeUnit(CLASS_TANK, 1);
    ASSERT_NE(u, nullptr);
    u->level = 3;
    gCampaignPurchasePhase = 1;
    gPrestige[0] = 5000;
    OpenArmy();
    int row = -1;
    for (int i = 0; i < gArmy.count; i++)
        if (gArmy.list[i].unitIx == u->unitIx)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 10);
    ClickHotspot(ARMY_CARD_ENTRY + row);
    ASSERT_EQ(gArmy.panelUnit, u->unitIx);
    // Both buttons are the size of their places in every state, and their help says what they do.
    for (int entry : {ARMY_REINFORCE, ARMY_REDUCE}) {
        const Hotspot& h = gHotspotList[entry];
        EXPECT_TRUE(h.flags & HOTSPOT_VISIBLE);
        int base = h.picture;
        const ShapeSet* set = ResolveButtonFrame(&base);
        ASSERT_NE(set, nullptr);
        for (int offset : {gNormalOffset, gPressedOffset, gGreyedOffset}) {
            int frame = base + offset;
            int w = 0, hh = 0;
            ASSERT_TRUE(GetShapeSize(set, frame, &w, &hh)) << "entry " << entry << " frame " << frame;
            EXPECT_EQ(w, h.right - h.left + 1) << "entry " << entry << " frame " << frame;
            EXPECT_EQ(hh, h.bottom - h.top + 1) << "entry " << entry << " frame " << frame;
        }
    }
    EXPECT_STREQ(GetText(TEXT_GUI, gHotspotList[ARMY_REINFORCE].text), "Reinforce by one strength point");
    EXPECT_STREQ(GetText(TEXT_GUI, gHotspotList[ARMY_REDUCE].text), "Reduce by one strength point");
    int cost = GetReinforceCost(u);
    for (int i = 0; i < 5; i++)
        ClickHotspot(ARMY_REINFORCE);
    EXPECT_EQ(u->strength, 13) << "full strength + level is the most";
    EXPECT_EQ(u->maxStrength, 13);
    EXPECT_EQ(gPrestige[0], 5000 - 3 * cost);
    for (int i = 0; i < 5; i++)
        ClickHotspot(ARMY_REDUCE);
    EXPECT_EQ(u->strength, 10) << "reducing stops at full strength";
    EXPECT_EQ(gPrestige[0], 5000);
    // A unit without a value can do neither.
    u->flags |= UNIT_NO_VALUE;
    ClickHotspot(ARMY_REINFORCE);
    EXPECT_EQ(u->strength, 10);
    u->flags &= ~UNIT_NO_VALUE;

    // Right click does not leave in the purchase phase; disband refunds the worth here.
    ClickAndPump(700, 300, true);
    EXPECT_EQ(gGameMode, GAME_MODE_ARMY);
    int worth = GetUnitWorth(u), ix = u->unitIx;
    PostHotspotClick(ARMY_DISBAND);
    Click(YES_X, YES_Y);
    Pump();
    EXPECT_EQ(gUnitTable[0][ix].status, UNIT_FREE);
    EXPECT_EQ(gPrestige[0], 5000 + worth);
    gCampaignPurchasePhase = 0;
}

TEST_F(ArmyTest, DisbandOutsideThePurchasePhaseGivesNoPrestigeAndRenameNamesTheUnit) {
    Unit* u = MakeUnit(CLASS_TANK, 1);
    ASSERT_NE(u, nullptr);
    int ix = u->unitIx;
    OpenArmy();
    int row = -1;
    for (int i = 0; i < gArmy.count; i++)
        if (gArmy.list[i].unitIx == ix)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 10);
    ClickHotspot(ARMY_CARD_ENTRY + row);
    PostHotspotClick(ARMY_RENAME); // the entry starts with the unit's name
    for (int i = 0; i < 30; i++)
        Key(VK_BACK);
    Type("Iron Duke");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(GetUnitName(u), "Iron Duke");
    EXPECT_TRUE(u->flags & UNIT_RENAMED);
    int prestige = gPrestige[0];
    PostHotspotClick(ARMY_DISBAND);
    Click(YES_X, YES_Y);
    Pump();
    EXPECT_EQ(gUnitTable[0][ix].status, UNIT_FREE);
    EXPECT_EQ(gPrestige[0], prestige);
    EXPECT_EQ(gArmy.panelUnit, -1);
}

TEST_F(ArmyTest, LeavingThePurchasePhaseStartsTheFirstRoundWithoutMovingTheDate) {
    gCampaignPurchasePhase = 1;
    OpenArmy();
    int day = gScenarioHeader.day, month = gScenarioHeader.month, year = gScenarioHeader.year;
    ClickHotspot(ARMY_DONE);
    EXPECT_EQ(gCampaignPurchasePhase, 0);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gScenarioHeader.day, day);
    EXPECT_EQ(gScenarioHeader.month, month);
    EXPECT_EQ(gScenarioHeader.year, year);
    EXPECT_NE(gGameMode, GAME_MODE_ARMY);
}

TEST_F(ArmyTest, TheNextCampaignScenarioShowsTheNationsNewEquipmentFirst) {
    // United States equipment that came into service in 1920 and 1921 (years counted from 1900).
    ListNewEquipmentAndStartTurn(1, 119, 12, 121, 12);
    ASSERT_EQ(gGameMode, GAME_MODE_NEW_EQUIPMENT);
    ASSERT_GT(gNewEquipmentCount, 0);
    for (int k = 0; k < gNewEquipmentCount; k++) {
        const EquipRecord& e = gEquipTable[gNewEquipment[k]];
        EXPECT_EQ(e.nation, 1);
        EXPECT_GE(e.startYear * 12 + e.startMonth, 120 * 12 + 1);
        EXPECT_LE(e.startYear * 12 + e.startMonth, 121 * 12 + 12);
    }
    Pump();
    gFogOfWar = 0;
    ClickHotspot(NEW_EQUIPMENT_OK);
    EXPECT_NE(gGameMode, GAME_MODE_NEW_EQUIPMENT);
    EXPECT_EQ(gPlayerTable[1].computer, 1) << "the campaign's enemy is the computer";
    EXPECT_EQ(gFogOfWar, 1) << "a campaign scenario is played under fog of war";
    EXPECT_EQ(gTurn, 1);
    gPlayerTable[1].computer = 0;
    // Nothing new in the range: the scenario starts at once.
    EXPECT_FALSE(ListNewEquipment(1, 140, 1, 141, 1));
}

TEST_F(ArmyTest, TheUnitPanelsInspectOrderOpensTheInspectionAndItsCloseGoesBackPastThePanel) {
    Unit* u = nullptr;
    for (Unit& v : gUnitTable[0])
        if (!u && v.status == UNIT_ON_MAP)
            u = &v;
    ASSERT_NE(u, nullptr);
    OpenUnitPanel(u);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    ClickHotspot(UNIT_PANEL_INSPECT);
    ASSERT_EQ(gGameMode, GAME_MODE_INSPECT_UNIT);
    EXPECT_EQ(gInspectUnitPtr, u);
    EXPECT_EQ(gHotspotList[INSPECT_FLAG].text, u->nation - 1) << "the big flag's help names the nation";
    ClickHotspot(INSPECT_OK);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);

    // A unit without a nation: no flag and no help over where it would be.
    uint8_t nation = u->nation;
    u->nation = 0;
    gInspectUnitPtr = u;
    SetGameMode(GAME_MODE_INSPECT_UNIT, true);
    Pump();
    EXPECT_EQ(gHotspotList[0].text, -1);
    EXPECT_EQ(gHotspotList[0].flags, 0);
    u->nation = nation;
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}
