// test_EditScenario.cpp -- the scenario being edited: configuration steppers, defaults, clearing, title, checks
#include "ScreenFixture.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "platform/Memory.h"
#include "world/Equipment.h"
#include "world/Purchase.h"
#include "world/TextTables.h"
#include <cstring>

// Checks the scenario being edited through the shared state its functions change: the scenario
// header, the player table, the units, the text tables and the current map. Each test starts from
// a cleared scenario with the new-scenario defaults laid over it, then sets the fields its case
// needs. Steppers, choices, clearing, title and validation are called directly; the last test
// types into the configuration screen and pumps the messages before it reads the results.
class EditScenarioTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClearScenario();
        SetNewScenarioDefaults();
    }
};

// Entries of the configuration screen: 12/13 day, 15/16 month, 18/19 year, 34/35 total,
// 37/38 brilliant, 40/41 victory, 43/44 air +5/-5, 46/47 side 0's view -5/+5.
TEST_F(EditScenarioTest, SteppersKeepEveryValueInItsRange) {
    struct Case {
        const char* what;
        int day, month, year, total, brilliant, victory, air;
        int entry;
        bool changes;
        // The year comes last here, after the air level, though it stands third among the inputs,
        // so a new row must follow both orders.
        int wantDay, wantMonth, wantTotal, wantBrilliant, wantVictory, wantAir, wantYear;
    };
    // The rows keep brilliant <= victory <= total: raising brilliant from 11 to 12 lifts the other
    // two to 12, and lowering victory from 8 to 7 takes brilliant down to 7. Day, month and year
    // wrap, while turns stop at 1 and 30 and air at 0 and 100. Air moves to the next multiple of
    // 5, so 52 becomes 55 or 50.
    const Case cases[] = {
        {"day + wraps on the 31st", 31, 1, 39, 10, 10, 10, 50, CONFIG_DAY, true, 1, 1, 10, 10, 10, 50, 39},
        {"day - at 1 gives the last", 1, 2, 40, 10, 10, 10, 50, CONFIG_DAY + CONFIG_LOWER, true, 29, 2, 10, 10, 10, 50,
         40},
        {"month + cuts the day (28)", 31, 1, 39, 10, 10, 10, 50, CONFIG_MONTH, true, 28, 2, 10, 10, 10, 50, 39},
        {"month + cuts the day (leap)", 31, 1, 40, 10, 10, 10, 50, CONFIG_MONTH, true, 29, 2, 10, 10, 10, 50, 40},
        {"month + cuts the day (year 0)", 31, 1, 0, 10, 10, 10, 50, CONFIG_MONTH, true, 29, 2, 10, 10, 10, 50, 0},
        {"month - wraps to 12", 5, 1, 39, 10, 10, 10, 50, CONFIG_MONTH + CONFIG_LOWER, true, 5, 12, 10, 10, 10, 50, 39},
        {"year + wraps to 0", 5, 3, 127, 10, 10, 10, 50, CONFIG_YEAR, true, 5, 3, 10, 10, 10, 50, 0},
        {"year - wraps to 127", 5, 3, 0, 10, 10, 10, 50, CONFIG_YEAR + CONFIG_LOWER, true, 5, 3, 10, 10, 10, 50, 127},
        {"total + at 30", 9, 1, 39, 30, 10, 10, 50, CONFIG_TOTAL, false, 9, 1, 30, 10, 10, 50, 39},
        {"total - at 1", 9, 1, 39, 1, 1, 1, 50, CONFIG_TOTAL + CONFIG_LOWER, false, 9, 1, 1, 1, 1, 50, 39},
        {"total - lowers the limits", 9, 1, 39, 10, 10, 10, 50, CONFIG_TOTAL + CONFIG_LOWER, true, 9, 1, 9, 9, 9, 50,
         39},
        {"brilliant above the total", 9, 1, 39, 11, 11, 11, 50, CONFIG_BRILLIANT, true, 9, 1, 12, 12, 12, 50, 39},
        {"brilliant - at 1", 9, 1, 39, 10, 1, 10, 50, CONFIG_BRILLIANT + CONFIG_LOWER, false, 9, 1, 10, 1, 10, 50, 39},
        {"victory - lowers brilliant", 9, 1, 39, 10, 8, 8, 50, CONFIG_VICTORY + CONFIG_LOWER, true, 9, 1, 10, 7, 7, 50,
         39},
        {"victory + at 30", 9, 1, 39, 30, 10, 30, 50, CONFIG_VICTORY, false, 9, 1, 30, 10, 30, 50, 39},
        {"air 52 + rounds", 9, 1, 39, 10, 10, 10, 52, CONFIG_AIR, true, 9, 1, 10, 10, 10, 55, 39},
        {"air 52 - rounds", 9, 1, 39, 10, 10, 10, 52, CONFIG_AIR + CONFIG_LOWER, true, 9, 1, 10, 10, 10, 50, 39},
        {"air 0 -", 9, 1, 39, 10, 10, 10, 0, CONFIG_AIR + CONFIG_LOWER, false, 9, 1, 10, 10, 10, 0, 39},
        {"air 100 +", 9, 1, 39, 10, 10, 10, 100, CONFIG_AIR, false, 9, 1, 10, 10, 10, 100, 39},
        {"side 0's + lowers the byte", 9, 1, 39, 10, 10, 10, 50, CONFIG_AIR_SIDE0, true, 9, 1, 10, 10, 10, 45, 39},
        {"side 0's - raises it", 9, 1, 39, 10, 10, 10, 50, CONFIG_AIR_SIDE0 + CONFIG_LOWER, true, 9, 1, 10, 10, 10, 55,
         39},
    };
    for (const Case& c : cases) {
        ScenarioHeader& h = gScenarioHeader;
        h.day = int16_t(c.day);
        h.month = int16_t(c.month);
        h.year = int16_t(c.year);
        h.totalTurns = uint8_t(c.total);
        h.victoryTurns[0] = uint8_t(c.brilliant);
        h.victoryTurns[1] = uint8_t(c.victory);
        h.victoryTurns[2] = uint8_t(c.total);
        h.startAirLevel = uint8_t(c.air);
        // No total in the table has 3 as its half, so an unwanted recalculation shows: a refused
        // step at 30 would give 15, one at 1 would give 0.
        h.triggerEnds[0] = h.triggerEnds[1] = 3;
        EXPECT_EQ(ApplyConfigEntry(c.entry), c.changes) << c.what;
        EXPECT_EQ(h.day, c.wantDay) << c.what;
        EXPECT_EQ(h.month, c.wantMonth) << c.what;
        EXPECT_EQ(h.year, c.wantYear) << c.what;
        EXPECT_EQ(h.totalTurns, c.wantTotal) << c.what;
        EXPECT_EQ(h.victoryTurns[2], c.wantTotal) << c.what << ": the minor limit follows the total";
        EXPECT_EQ(h.victoryTurns[0], c.wantBrilliant) << c.what;
        EXPECT_EQ(h.victoryTurns[1], c.wantVictory) << c.what;
        EXPECT_EQ(h.startAirLevel, c.wantAir) << c.what;
        // Side 0's view is the complement of the stored byte: a byte of 45 shows as 55, which is
        // why its plus lowers the byte.
        EXPECT_EQ(ConfigValueOf(CONFIG_AIR_SIDE0 + CONFIG_VALUE), 100 - c.wantAir) << c.what;
        // Only the total's own steppers move the trigger ends.
        bool totalStep = (c.entry == CONFIG_TOTAL || c.entry == CONFIG_TOTAL + CONFIG_LOWER) && c.changes;
        // Integer division: a total stepped from 10 to 9 puts the end at 4. Brilliant pushing the
        // total up to 12 leaves it at 3.
        EXPECT_EQ(h.triggerEnds[0], totalStep ? c.wantTotal / 2 : 3) << c.what;
    }
}

TEST_F(EditScenarioTest, ChoicesAndTheSideOffenseRule) {
    // The offset from the first entry of a group is the value stored, so entry CONFIG_LATITUDE + 3
    // stores 3.
    EXPECT_TRUE(ApplyConfigEntry(CONFIG_LATITUDE + 3));
    EXPECT_EQ(gScenarioHeader.latitude, 3);
    EXPECT_TRUE(ApplyConfigEntry(CONFIG_SKY + 3));
    EXPECT_EQ(gScenarioHeader.sky, 3);
    EXPECT_TRUE(ApplyConfigEntry(CONFIG_GROUND + 1));
    EXPECT_EQ(gScenarioHeader.ground, 1);
    EXPECT_TRUE(ApplyConfigEntry(CONFIG_FIRST_DAY_NO));
    EXPECT_EQ(gScenarioHeader.firstTurnDay, 0);
    EXPECT_TRUE(ApplyConfigEntry(CONFIG_OFFENSE0_NO)); // side 0 defends
    EXPECT_EQ(gScenarioHeader.offense[0], 0);
    EXPECT_EQ(gPlayerTable[1].aiStance, 0); // slot 1 plays side 0
    // Slot 0 plays side 1, which this entry does not touch, so its stance keeps the default 1.
    EXPECT_EQ(gPlayerTable[0].aiStance, 1);
    EXPECT_FALSE(ApplyConfigEntry(CONFIG_NEXT));
}

TEST_F(EditScenarioTest, NewScenarioDefaults) {
    const ScenarioHeader& h = gScenarioHeader;
    EXPECT_EQ(h.title, -1);
    EXPECT_STREQ(gScenarioTitleBuffer, GetText(TEXT_GUI, 244));
    EXPECT_STREQ(gScenarioDescription, GetText(TEXT_GUI, 138));
    EXPECT_EQ(h.sky, 0);
    EXPECT_EQ(h.ground, 0);
    EXPECT_EQ(h.latitude, 3);
    EXPECT_EQ(h.day, 9);
    EXPECT_EQ(h.month, 1);
    EXPECT_EQ(h.year, 39);
    EXPECT_EQ(h.firstTurnDay, 1);
    EXPECT_EQ(h.totalTurns, 10);
    EXPECT_EQ(h.victoryTurns[0] + h.victoryTurns[1] + h.victoryTurns[2] + h.victoryHexes[0], 40);
    EXPECT_EQ(h.startAirLevel, 50);
    EXPECT_EQ(h.airSupremacy, 50);
    EXPECT_EQ(h.triggerEnds[0] + h.triggerEnds[1], 10);
    EXPECT_EQ(h.triggerPrestige[0] + h.triggerPrestige[1], 1000);
    EXPECT_EQ(h.offense[0] + h.offense[1], 2);
    EXPECT_EQ(h.plyFlag, 1);
    // Slots and sides are crossed by default: slot 0 plays side 1 and slot 1 plays side 0, so a
    // slot number cannot index per-side fields such as offense.
    EXPECT_EQ(h.players[0].nations[0], 1);
    EXPECT_EQ(h.players[0].side, 1);
    EXPECT_EQ(h.players[1].nations[0], 3);
    EXPECT_EQ(h.players[1].side, 0);
    for (const PlayerSetup& s : h.players) {
        EXPECT_EQ(s.aiStance, 1);
        EXPECT_EQ(s.maxAirPoints, 20);
        EXPECT_EQ(s.startPrestige, 5000);
    }
    EXPECT_TRUE(gPlayerTable[0].playing && gPlayerTable[1].playing);
    EXPECT_FALSE(gPlayerTable[2].playing || gPlayerTable[3].playing);
    EXPECT_EQ(gPlayerTable[0].side, 1);
    EXPECT_EQ(gPlayerTable[1].side, 0);
}

TEST_F(EditScenarioTest, ClearingFreesHexNamesOnceAndDestroysUnitsQuietly) {
    int n = AllocTextEntry(TEXT_SCENARIO, 8);
    ASSERT_GE(n, 0);
    strcpy(gTextTables[TEXT_SCENARIO][n], "Ford");
    // A cell stores its name as entry + 1, with 0 for no name. Both cells point to the same entry,
    // which must be freed once and not once per cell.
    gScenarioHeader.hexes[2][3].name = uint16_t(n + 1);
    gScenarioHeader.hexes[2][4].name = uint16_t(n + 1); // shared
    gScenarioHeader.hexes[5][5].flags = HEX_VICTORY;
    Unit* u = GetUnitPtr(0, 0);
    ASSERT_NE(u, nullptr);
    // The unit has to be in use, or clearing would have nothing to destroy and a count of 0 would
    // prove nothing.
    u->status = UNIT_OFF_MAP;
    int sent = 0;
    auto saved = gHooks.sendDestroyUnit;
    // A lambda without captures can use a static local but not sent itself. The pointer is set in
    // its own statement because a static initializer runs only once and would keep an old address
    // if the test were repeated.
    static int* counter;
    counter = &sent;
    gHooks.sendDestroyUnit = [](int, int, bool) { (*counter)++; };
    ClearScenario();
    gHooks.sendDestroyUnit = saved;
    EXPECT_EQ(gTextTables[TEXT_SCENARIO][n], nullptr);
    // The array is indexed row first and GetHexCell column first: hexes[2][3] is GetHexCell(3, 2).
    EXPECT_EQ(GetHexCell(3, 2).name, 0);
    EXPECT_EQ(GetHexCell(5, 5).flags, 0u);
    EXPECT_EQ(u->status, 0);
    EXPECT_EQ(sent, 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, 0), "dummy");
}

TEST_F(EditScenarioTest, TheTitleIsEntryZeroAndAnEmptyOneShowsTheNewText) {
    EXPECT_TRUE(SetScenarioTitle(""));
    EXPECT_EQ(gScenarioHeader.title, -1);
    EXPECT_STREQ(ScenarioTitleText(), GetText(TEXT_GUI, 244));
    // A hex name in entry 0 moves out of the title's way, with its hexes.
    int n = AllocTextEntry(TEXT_SCENARIO, 8);
    // The name must land in entry 0, or the title would not have to move it.
    ASSERT_EQ(n, 0);
    strcpy(gTextTables[TEXT_SCENARIO][0], "Ford");
    gScenarioHeader.hexes[2][3].name = 1;
    ASSERT_TRUE(SetScenarioTitle("Winter Line"));
    EXPECT_EQ(gScenarioHeader.title, 0);
    EXPECT_STREQ(ScenarioTitleText(), "Winter Line");
    int moved = GetHexCell(3, 2).name - 1;
    ASSERT_GT(moved, 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, moved), "Ford");
    ASSERT_TRUE(SetScenarioTitle("Spring Line"));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Spring Line");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, moved), "Ford");
}

TEST_F(EditScenarioTest, ValidationWalksItsChecksInOrder) {
    // The result is the number of the first failed check, 0 when all pass. The steps below repair
    // what the last result reported, and some break the next check on purpose, so they must stay
    // in this order.
    EXPECT_EQ(ValidateScenario(), 369);
    gCurrentMap = 1;
    gMap.width = 10;
    gMap.height = 10;
    EXPECT_EQ(ValidateScenario(), 370);
    ASSERT_TRUE(SetScenarioTitle("Checks"));
    gPlayerTable[1].side = 1;
    EXPECT_EQ(ValidateScenario(), 371);
    gPlayerTable[1].side = 0;
    gScenarioHeader.players[1].nations[0] = 0;
    EXPECT_EQ(ValidateScenario(), 372);
    gScenarioHeader.players[1].nations[0] = 3;
    EXPECT_EQ(ValidateScenario(), 373);
    Unit* a = GetUnitPtr(0, 0);
    Unit* b = GetUnitPtr(1, 0);
    a->status = UNIT_OFF_MAP;
    // This unit already fails the arrival-turn check, yet 376 is returned first: the numbers do
    // not follow the order of the checks.
    a->arrivalTurn = 0;
    b->status = UNIT_ON_MAP;
    EXPECT_EQ(ValidateScenario(), 376); // slot 0 has no unit on the map
    Unit* a2 = GetUnitPtr(0, 1);
    a2->status = UNIT_ON_MAP;
    EXPECT_EQ(ValidateScenario(), 374); // a waiting unit without an arrival turn
    a->arrivalTurn = 3;
    // A victory hex without an owner counts for nobody.
    gScenarioHeader.hexes[4][4].flags = HEX_VICTORY | HEX_CURRENT_SIDE;
    // The owner bits hold slot + 1, so 2 is slot 1. With the first hex unowned, slot 0 has no
    // victory hex and 375 results until its owner is set to 1 below.
    gScenarioHeader.hexes[6][6].flags = HEX_VICTORY | (2u << HEX_OWNER_SHIFT);
    EXPECT_EQ(ValidateScenario(), 375);
    gScenarioHeader.hexes[4][4].flags |= 1u << HEX_OWNER_SHIFT;
    EXPECT_EQ(ValidateScenario(), 0);
    ClearScenario();
    // The map was set by hand above; -1 puts back the state without a map, so that later tests do
    // not see it.
    gCurrentMap = -1;
}

// A new scenario keeps its default date: the purchase screen must still offer both default nations a force.
TEST_F(EditScenarioTest, ANewScenarioOffersBothDefaultNationsEquipmentOnItsDate) {
    const ScenarioHeader& h = gScenarioHeader;
    for (int p = 0; p < 2; p++) {
        ListBuyableEquipment(0, h.players[p].nations[0], h.year, h.month, false, false);
        int ground = 0;
        for (int i = 0; i < gBuyCount; i++)
            ground += gEquipTable[gBuyList[i]].medium == MEDIUM_SURFACE && gEquipTable[gBuyList[i]].equipClass < 10;
        EXPECT_GE(ground, 2) << "slot " << p << ", nation " << int(h.players[p].nations[0]);
    }
}

// The new-scenario title and description are replaced by what is typed; Escape with nothing typed keeps them.
TEST_F(EditScenarioTest, TypingReplacesTheNewScenarioTexts) {
    GoTo(GAME_MODE_EDITOR_CONFIG);
    Pump();
    Click(100, 110); // the title
    // Nothing was typed, so the field still holds the new-scenario text and the next click can
    // replace it again.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_STREQ(ScenarioTitleText(), GetText(TEXT_GUI, GUI_NEW_SCENARIO_TITLE));
    Click(100, 110);
    Type("Ridge");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(ScenarioTitleText(), "Ridge");
    Click(530, 170); // the description: Enter with nothing typed adds no line
    Key(VK_RETURN);
    Type("Hold the bridge");
    Key(VK_ESCAPE);
    Pump();
    EXPECT_STREQ(gScenarioDescription, "Hold the bridge");
    // The text is no longer the new-scenario one, so typing appends: the full stop lands behind
    // the last word.
    Click(530, 170); // a written description is carried on
    Type(".");
    Key(VK_ESCAPE);
    Pump();
    EXPECT_STREQ(gScenarioDescription, "Hold the bridge.");
    // The Escapes ended the text fields only; the screen itself stays open.
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);
}
