// test_ForceList.cpp -- the editor's force list, leader screen and unit list over one slot's units
#include "ScreenFixture.h"
#include "editor/EditScenario.h"
#include "editor/HexPaint.h"
#include "editor/EditUnitList.h"
#include "editor/ForceList.h"
#include "screens/Army.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "world/Leader.h"
#include "world/Purchase.h"
#include "world/TextTables.h"
#include "world/Values.h"
#include <cstring>
#include <string>

namespace {
// Mode 42: the first card, the name box.
constexpr int CARD_X = 378, CARD_Y = 92, NAME_X = 250, BUTTON_Y = 521;
// Mode 45: the entry of that kind in row r, and row r's name box.
int RowEntry(int r, int kind) { return r * UNIT_ROW_ENTRIES + kind; }
int ListRowY(int r) { return 86 + 25 * r + 4; }
} // namespace

class ForceListTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        StartDemo();
        gEditorActive = true;
        gCurrentPlayer = 0;
        for (Unit& u : gUnitTable[0])
            if (u.status != UNIT_FREE)
                DestroyUnit(&u, false, true);
        for (Leader& l : gLeaderTable[0])
            l.flags = 0;
        nation = gScenarioHeader.players[0].nations[0];
        gScenarioHeader.players[0].startPrestige = 20000;
    }
    void TearDown() override {
        gEditorActive = false;
        ClearScenario();
        CopiedGameTest::TearDown();
    }
    int nation = 1;
    Unit* MakeUnit(int cls, int ofNation = 0) {
        int equip = EquipmentOfClass(cls, ofNation ? ofNation : nation);
        EXPECT_GT(equip, 0) << "class " << cls;
        int ix = AddNewUnit({uint16_t(equip), 0, 0, 0, 0, 0, -1});
        EXPECT_GE(ix, 0);
        return GetUnitPtr(0, ix);
    }
    static void OpenForceList() {
        GoTo(GAME_MODE_EDITOR_PLAYER_HEXES);
        ClickHotspot(HEX_PAINT_FORCES);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_FORCE_LIST);
    }
    // The force list with the one unit selected.
    void SelectOnly(Unit* u) {
        OpenForceList();
        ASSERT_EQ(gArmy.count, 1);
        ClickAndPump(CARD_X, CARD_Y);
        ASSERT_EQ(gForceList.selection, u->unitIx);
        ASSERT_EQ(gPanelUnit.unitIx, u->unitIx);
    }
    static void Rename(int x, int y, const char* text) {
        // The entry's own loop takes what is queued behind the click.
        Click(x, y);
        for (int i = 0; i < 25; i++)
            Key(VK_BACK);
        Type(text);
        Key(VK_RETURN);
        Pump();
    }
};

TEST_F(ForceListTest, TheListKeepsArmyOrderWithWaitingUnitsAndWithoutTrucksOrAircraft) {
    int second = gScenarioHeader.players[0].nations[1];
    ASSERT_GT(second, 0);
    Unit* infantry = MakeUnit(CLASS_INFANTRY);
    MakeUnit(CLASS_TRUCK);
    MakeUnit(CLASS_FIGHTER);
    Unit* foreignTank = MakeUnit(CLASS_TANK, second);
    Unit* tankA = MakeUnit(CLASS_TANK);
    Unit* waiting = MakeUnit(CLASS_TANK);
    waiting->arrivalTurn = 3;
    Unit* tankB = MakeUnit(CLASS_TANK);
    OpenForceList();
    const int16_t want[] = {tankA->unitIx, waiting->unitIx, tankB->unitIx, foreignTank->unitIx, infantry->unitIx};
    ASSERT_EQ(gArmy.count, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(int(gArmy.list[i].unitIx), want[i]) << "position " << i;
    BuildArmyList(); // the army screen's list leaves the reinforcement out
    EXPECT_EQ(gArmy.count, 4);
    for (int i = 0; i < gArmy.count; i++)
        EXPECT_NE(int(gArmy.list[i].unitIx), waiting->unitIx);
}

TEST_F(ForceListTest, StrengthAndLevelStayInTheirRangesAndThePrestigeFollows) {
    Unit* u = MakeUnit(CLASS_TANK);
    u->level = 3;
    u->experience = 300;
    u->strength = u->maxStrength = 13;
    SelectOnly(u);
    ClickHotspot(FORCE_EDIT + EDIT_STRENGTH_UP); // at full strength + level
    EXPECT_EQ(u->maxStrength, 13);
    ClickHotspot(FORCE_EDIT + EDIT_LEVEL_DOWN);
    EXPECT_EQ(u->level, 2);
    EXPECT_EQ(u->experience, 200);
    EXPECT_EQ(u->strength, 12);
    EXPECT_EQ(u->maxStrength, 12);
    EXPECT_EQ(gPanelUnit.maxStrength, 12);
    EXPECT_EQ(gPrestige[0], 20000 - SumUnitValues(0, 2));
    ClickHotspot(FORCE_EDIT + EDIT_STRENGTH_DOWN);
    EXPECT_EQ(u->strength, 11);
    EXPECT_EQ(gPrestige[0], 20000 - SumUnitValues(0, 2));
    // Too dear: refused, then paid once the prestige covers it.
    gScenarioHeader.players[0].startPrestige = SumUnitValues(0, 2) + GetReinforceCost(u) - 1;
    SetEditorPrestige(0);
    ClickHotspot(FORCE_EDIT + EDIT_STRENGTH_UP);
    EXPECT_EQ(u->strength, 11);
    gScenarioHeader.players[0].startPrestige += 1;
    SetEditorPrestige(0);
    ClickHotspot(FORCE_EDIT + EDIT_STRENGTH_UP);
    EXPECT_EQ(u->strength, 12);
    int left = gScenarioHeader.players[0].startPrestige - SumUnitValues(0, 2);
    EXPECT_EQ(gPrestige[0], left < 0 ? 0 : left);
    // The level tops out at 6, and the strength goes no lower than 1.
    u->level = 6;
    ClickHotspot(FORCE_EDIT + EDIT_LEVEL_UP);
    EXPECT_EQ(u->level, 6);
    u->strength = u->maxStrength = 1;
    ClickHotspot(FORCE_EDIT + EDIT_STRENGTH_DOWN);
    EXPECT_EQ(u->maxStrength, 1);
    // Back to the player-hex screen, and by a right click too.
    ClickHotspot(FORCE_EDIT + EDIT_BACK);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    OpenForceList();
    ClickAndPump(700, 300, true);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
}

TEST_F(ForceListTest, TheLeaderScreenListsSuitablePowersAndAssignsOrFreesARecord) {
    Unit* u = MakeUnit(CLASS_INFANTRY);
    SelectOnly(u);
    ClickHotspot(FORCE_LEADER);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_UNIT_DETAIL);
    ASSERT_GE(gForceList.leaderPowerCount, 3);
    EXPECT_EQ(gForceList.leaderPowers[0], 0);
    EXPECT_EQ(gForceList.leaderPowers[1], LEADER_POWER_RANDOM);
    bool sawInfantryOnly = false;
    for (int i = 2; i < gForceList.leaderPowerCount; i++) {
        EXPECT_TRUE(LeaderPowerSuitsUnit(gForceList.leaderPowers[i], u)) << int(gForceList.leaderPowers[i]);
        if (i > 2) {
            EXPECT_GT(gForceList.leaderPowers[i], gForceList.leaderPowers[i - 1]);
        }
        sawInfantryOnly |= gForceList.leaderPowers[i] == 17;
        EXPECT_NE(gForceList.leaderPowers[i], 31) << "a tank power";
    }
    EXPECT_TRUE(sawInfantryOnly);
    ClickHotspot(DETAIL_ROW + 1); // a random leader
    EXPECT_EQ(u->leaderPower, LEADER_POWER_RANDOM);
    ASSERT_GE(u->leaderSlot, 1);
    const Leader& l = gLeaderTable[0][u->leaderSlot - 1];
    EXPECT_TRUE(l.flags & LEADER_IN_USE);
    EXPECT_EQ(l.randomPower, 9);
    EXPECT_EQ(l.classPower, gLeaderClassPower[CLASS_INFANTRY]);
    EXPECT_EQ(gPanelUnit.leaderSlot, u->leaderSlot);
    // Over the leader mark of the unit's card in the force list: the class power, then the wanted one.
    ClickAndPump(700, 300, true);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_FORCE_LIST);
    Post(WM_MOUSEMOVE, 0, MouseLParam(330, 102));
    PlatformAdvanceClock(150); // past the pointer-move throttle
    Pump();
    std::string both =
        std::string(GetText(TEXT_GUI, 269 + gLeaderClassPower[CLASS_INFANTRY])) + "/" + GetText(TEXT_GUI, 313);
    EXPECT_TRUE(gPopupMessages[0].shown);
    EXPECT_EQ(std::string(gPopupMessages[0].text), both);
    ClickHotspot(FORCE_LEADER);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_UNIT_DETAIL);
    // The list opens at the chosen row, lowered to keep thirteen rows filled.
    int first = gForceList.leaderPowerCount - LEADER_POWER_ROWS;
    EXPECT_EQ(gForceList.leaderPowerFirst, first < 1 ? (first < 0 ? 0 : first) : 1);
    auto clickPower = [](int i) { ClickHotspot(DETAIL_ROW + i - gForceList.leaderPowerFirst); };
    int slot = u->leaderSlot;
    clickPower(2); // another power keeps the record
    EXPECT_EQ(u->leaderSlot, slot);
    EXPECT_EQ(gLeaderTable[0][slot - 1].randomPower, gForceList.leaderPowers[2]);
    ClickHotspot(DETAIL_UP); // up to the first row
    EXPECT_EQ(gForceList.leaderPowerFirst, 0);
    clickPower(0); // no leader frees it
    EXPECT_EQ(u->leaderSlot, 0);
    EXPECT_EQ(u->leaderPower, 0);
    EXPECT_FALSE(gLeaderTable[0][slot - 1].flags & LEADER_IN_USE);
    // Back to the force list, which keeps its selection.
    ClickHotspot(DETAIL_EDIT + EDIT_BACK);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_FORCE_LIST);
    EXPECT_EQ(gForceList.selection, u->unitIx);
    EXPECT_TRUE(gForceList.panelValid);
}

TEST_F(ForceListTest, NoFreeLeaderRecordRefusesTheLeaderAndThePowerStays) {
    Unit* u = MakeUnit(CLASS_INFANTRY);
    for (int i = 0; i < LEADERS_PER_PLAYER; i++) {
        Unit* other = MakeUnit(CLASS_TANK);
        other->leaderSlot = uint8_t(i + 1);
    }
    EXPECT_FALSE(ChooseLeaderPower(u, LEADER_POWER_RANDOM));
    EXPECT_EQ(u->leaderSlot, 0);
    EXPECT_EQ(u->leaderPower, 0);
    // Nor does the force list open the leader screen for it.
    OpenForceList();
    for (int i = 0; i < gArmy.count; i++)
        if (gArmy.list[i].unitIx == u->unitIx)
            gArmy.first = int16_t(i);
    ClickAndPump(CARD_X, CARD_Y);
    ASSERT_EQ(gForceList.selection, u->unitIx);
    ClickHotspot(FORCE_LEADER);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_FORCE_LIST);
}

TEST_F(ForceListTest, ScenarioNamesAreKeptWithTheScenarioAndAnEmptyNameChangesNothing) {
    Unit* u = MakeUnit(CLASS_TANK);
    SelectOnly(u);
    std::string equipmentName = GetUnitName(u);
    Rename(NAME_X, BUTTON_Y, "");
    EXPECT_EQ(GetUnitName(u), equipmentName);
    EXPECT_FALSE(u->flags & UNIT_SCENARIO_NAME);
    u->flags |= UNIT_RENAMED; // a name a player gave is dropped for the scenario's
    Rename(NAME_X, BUTTON_Y, "Iron Guard");
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_FORCE_LIST);
    EXPECT_STREQ(GetUnitName(u), "Iron Guard");
    EXPECT_TRUE(u->flags & UNIT_SCENARIO_NAME);
    EXPECT_FALSE(u->flags & UNIT_RENAMED);
    EXPECT_STREQ(GetUnitName(&gPanelUnit), "Iron Guard");
    int entry = u->nameIndex;
    Rename(NAME_X, BUTTON_Y, "Twenty One Characters");
    EXPECT_EQ(u->nameIndex, entry);
    EXPECT_STREQ(GetUnitName(u), "Twenty One Character"); // 20 characters at most
    // A name entry two units share (a file may do that) is left to the other one.
    Unit* twin = MakeUnit(CLASS_TANK);
    twin->flags |= UNIT_SCENARIO_NAME;
    twin->nameIndex = u->nameIndex;
    ASSERT_TRUE(NameScenarioUnit(twin, "Twin"));
    EXPECT_NE(twin->nameIndex, u->nameIndex);
    EXPECT_STREQ(GetUnitName(u), "Twenty One Character");
    DestroyUnit(twin, false, true);
    // Saved with the scenario and read back.
    std::string path = folder + "/Scenzr1/named.scn";
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), false));
    RemoveAllUnits(false);
    FreeScenarioText();
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    int named = 0;
    for (const Unit& back : gUnitTable[0])
        if (back.status != UNIT_FREE) {
            EXPECT_TRUE(back.flags & UNIT_SCENARIO_NAME);
            EXPECT_STREQ(GetUnitName(&back), "Twenty One Character");
            named++;
        }
    EXPECT_EQ(named, 1);
}

TEST_F(ForceListTest, TheUnitListSteppersWrapAndTheAllUnitsRowSetsEveryUnit) {
    Unit* a = MakeUnit(CLASS_TANK);
    Unit* b = MakeUnit(CLASS_TANK);
    Unit* waiting = MakeUnit(CLASS_TANK);
    waiting->arrivalTurn = 2;
    a->level = 5;
    b->level = 0;
    a->strength = a->maxStrength = 10;
    b->strength = b->maxStrength = 1;
    GoTo(GAME_MODE_EDITOR_UNIT_LIST);
    Pump();
    ASSERT_EQ(gArmy.count, 2); // the waiting unit is not listed
    ASSERT_EQ(int(gArmy.list[0].unitIx), a->unitIx);
    ClickHotspot(RowEntry(0, UNIT_ROW_LEVEL_UP));
    EXPECT_EQ(a->level, 1);
    EXPECT_EQ(a->experience, 100);
    ClickHotspot(RowEntry(1, UNIT_ROW_LEVEL_DOWN));
    EXPECT_EQ(b->level, 5);
    EXPECT_EQ(b->experience, 500);
    ClickHotspot(RowEntry(0, UNIT_ROW_STRENGTH_UP));
    EXPECT_EQ(a->strength, 1);
    EXPECT_EQ(a->maxStrength, 1);
    ClickHotspot(RowEntry(1, UNIT_ROW_STRENGTH_DOWN));
    EXPECT_EQ(b->maxStrength, 10);
    ClickHotspot(RowEntry(2, UNIT_ROW_STRENGTH_UP)); // an empty row
    // All units: level 5 + gives 0, strength 1 - gives 10, for the waiting unit too.
    gScenarioHeader.players[0].listLevel = 5;
    gScenarioHeader.players[0].listStrength = 1;
    ClickHotspot(UNIT_LIST_ALL + UNIT_ROW_LEVEL_UP);
    ClickHotspot(UNIT_LIST_ALL + UNIT_ROW_STRENGTH_DOWN);
    EXPECT_EQ(gScenarioHeader.players[0].listLevel, 0);
    EXPECT_EQ(gScenarioHeader.players[0].listStrength, 10);
    for (const Unit* u : {a, b, waiting}) {
        EXPECT_EQ(u->level, 0);
        EXPECT_EQ(u->experience, 0);
        EXPECT_EQ(u->strength, 10);
        EXPECT_EQ(u->maxStrength, 10);
    }
    ClickHotspot(UNIT_LIST_ALL + UNIT_ROW_LEVEL_DOWN);
    ClickHotspot(UNIT_LIST_ALL + UNIT_ROW_STRENGTH_UP);
    EXPECT_EQ(a->level, 5);
    EXPECT_EQ(a->strength, 1);
    // A rename gives the unit a scenario name.
    Rename(200, ListRowY(1) + 5, "Rearguard");
    EXPECT_STREQ(GetUnitName(b), "Rearguard");
    EXPECT_TRUE(b->flags & UNIT_SCENARIO_NAME);
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_UNIT_LIST);
    ClickHotspot(UNIT_LIST_BACK);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
}

TEST_F(ForceListTest, TheUnitListScrollsByRowsAndByItsThumb) {
    for (int i = 0; i < 20; i++)
        MakeUnit(CLASS_TANK);
    GoTo(GAME_MODE_EDITOR_UNIT_LIST);
    Pump();
    ASSERT_EQ(gArmy.count, 20);
    ClickHotspot(UNIT_LIST_UP); // up at the top: nothing
    EXPECT_EQ(gArmy.first, 0);
    ClickHotspot(UNIT_LIST_DOWN);
    EXPECT_EQ(gArmy.first, 1);
    ClickAndPump(563, 350); // the track's bottom: the last full page
    EXPECT_EQ(gArmy.first, 8);
    ClickAndPump(563, 106);
    EXPECT_EQ(gArmy.first, 0);
    // Dragged by the left button: the list follows the thumb.
    Post(WM_MOUSEMOVE, 0, MouseLParam(563, 110));
    Post(WM_LBUTTONDOWN, 0, MouseLParam(563, 110));
    Pump();
    Post(WM_MOUSEMOVE, 0, MouseLParam(563, 230));
    Pump();
    Post(WM_LBUTTONUP, 0, MouseLParam(563, 230));
    Pump();
    EXPECT_GT(gArmy.first, 2);
    EXPECT_LT(gArmy.first, 6);
    ClickAndPump(563, 106);
    EXPECT_EQ(gArmy.first, 0);
    for (int i = 0; i < 10; i++)
        ClickHotspot(UNIT_LIST_DOWN);
    EXPECT_EQ(gArmy.first, 8);
    // A stepper on row 0 now edits the ninth unit of the list.
    Unit* ninth = GetUnitPtr(0, gArmy.list[8].unitIx);
    int level = ninth->level;
    ClickHotspot(RowEntry(0, UNIT_ROW_LEVEL_UP));
    EXPECT_EQ(ninth->level, level + 1);
}
