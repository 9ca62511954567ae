// test_HexFlags.cpp -- the hex-flag screen: each tool for the flag player, the shading rule, the flag-player
// cycle, the way in from the player-hex screen, the routes out, and deployment zones saved and loaded back
#include "ScreenFixture.h"
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/HexFlags.h"
#include "editor/HexPaint.h"
#include "world/Values.h"
#include <cstring>

// The owner is stored as the player plus one, so that 0 can mean nobody. Owned(1, 0, 3) is owner 2
// with nation 3 and no side bits, while Owned(0, 1, 1) is owner 1 with nation 1 and both side bits
// set.
static uint32_t Owned(int player, int side, int nation) {
    return uint32_t(player + 1) << HEX_OWNER_SHIFT | (side ? HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE : 0) |
           uint32_t(nation);
}
// Zones use the same shift by one: Zone(0) stores 1, and 0 means no zone.
static uint32_t Zone(int player) { return uint32_t(player + 1) << HEX_DEPLOY_SHIFT; }

// Tests the painting rules on a blank map of 10 by 10 hexes, without opening the editor's screens.
// The flag player starts as slot 0 on side 1.
class HexFlagRulesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClearScenario();
        SetNewScenarioDefaults(); // slot 0: side 1, nation 1; slot 1: side 0, nation 3
        gMap = MapRecord{};
        gMap.width = 10;
        gMap.height = 10;
        gHexFlags.player = 0;
    }
    void TearDown() override {
        ClearScenario();
        ScreenTest::TearDown();
    }
};

// Each row sets one hex's flags, paints it once as player 0, and checks the new flags, the cleared
// report and the return value.
TEST_F(HexFlagRulesTest, EachToolClaimsOrClearsForTheFlagPlayer) {
    // THEIRS is on side 0 and so has no side bits. That is why clearing such a hex can leave 0,
    // while clearing one of MINE leaves SIDE1.
    const uint32_t MINE = Owned(0, 1, 1), THEIRS = Owned(1, 0, 3), SIDE1 = HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    struct Case {
        const char* what;
        uint8_t tool;
        uint32_t before;
        bool cleared;
        uint32_t after;
    };
    // Clearing takes owner, nation, supply, victory and zone together but keeps the side bits and
    // the trigger and reaction marks. The zone tool never claims a hex: it adds or removes the
    // zone, and clears only when the hex belongs to the other side.
    const Case cases[] = {
        {"supply claims an empty hex", FLAG_TOOL_SUPPLY, 0, false, MINE | HEX_SUPPLY},
        {"supply on own victory hex adds", FLAG_TOOL_SUPPLY, MINE | HEX_VICTORY, false,
         MINE | HEX_VICTORY | HEX_SUPPLY},
        {"supply again clears, sides kept", FLAG_TOOL_SUPPLY, MINE | HEX_SUPPLY | HEX_VICTORY | Zone(0), true, SIDE1},
        {"supply on another's hex clears it", FLAG_TOOL_SUPPLY, THEIRS | HEX_VICTORY | HEX_TRIGGER_SIDE0, true,
         HEX_TRIGGER_SIDE0},
        {"victory claims an empty hex", FLAG_TOOL_VICTORY, 0, false, MINE | HEX_VICTORY},
        {"victory retakes the nation", FLAG_TOOL_VICTORY, Owned(0, 1, 10) | HEX_SUPPLY, false,
         MINE | HEX_SUPPLY | HEX_VICTORY},
        {"victory again clears", FLAG_TOOL_VICTORY, MINE | HEX_VICTORY, true, SIDE1},
        {"victory on another's hex clears it", FLAG_TOOL_VICTORY, THEIRS | HEX_SUPPLY, true, 0},
        {"owner claims an empty hex", FLAG_TOOL_OWNER, HEX_REACTION_SIDE1, false, MINE | HEX_REACTION_SIDE1},
        {"owner clears its own hex", FLAG_TOOL_OWNER, MINE | HEX_SUPPLY, true, SIDE1},
        {"owner clears another's hex", FLAG_TOOL_OWNER, THEIRS, true, 0},
        {"deployment adds a zone, no claim", FLAG_TOOL_DEPLOY, 0, false, Zone(0)},
        {"deployment on its own side's hex", FLAG_TOOL_DEPLOY, MINE, false, MINE | Zone(0)},
        {"deployment again removes it", FLAG_TOOL_DEPLOY, MINE | Zone(0), false, MINE},
        {"deployment removes another's zone", FLAG_TOOL_DEPLOY, Zone(1), false, 0},
        {"deployment on the other side's hex clears all", FLAG_TOOL_DEPLOY, THEIRS | HEX_VICTORY | Zone(1), true, 0},
    };
    for (const Case& c : cases) {
        gHexFlags.tool = c.tool;
        GetHexCellPtr(4, 4)->flags = c.before;
        // Starts as the opposite of the expected answer, so the check fails if PaintHexFlag does
        // not write it.
        bool cleared = !c.cleared;
        // The return value tells whether the hex's flags changed, which is separate from whether
        // it was cleared.
        EXPECT_EQ(PaintHexFlag(4, 4, &cleared), c.before != c.after) << c.what;
        EXPECT_EQ(cleared, c.cleared) << c.what;
        EXPECT_EQ(GetHexCell(4, 4).flags, c.after) << c.what;
    }
    bool cleared;
    // The map is 10 columns wide, so 9 is the last valid column and 10 the first one outside.
    EXPECT_FALSE(PaintHexFlag(10, 4, &cleared)) << "outside the map";
    EXPECT_FALSE(PaintHexFlag(-1, 0, &cleared));
}

TEST_F(HexFlagRulesTest, AHexShowsNormalWhenItMatchesTheTool) {
    gHexFlags.player = 1; // side 0
    struct Case {
        const char* what;
        uint8_t tool;
        uint32_t flags;
        bool shown;
    };
    // The victory tool works the other way round from the rest: it shows the hexes that the flag
    // player's side still has to take, not those it holds. For the zone tool only the zone's
    // player counts, so owning a hex in another's zone does not help.
    const Case cases[] = {
        {"own hex, owner tool", FLAG_TOOL_OWNER, Owned(1, 0, 3), true},
        {"another's hex, owner tool", FLAG_TOOL_OWNER, Owned(0, 1, 1), false},
        {"own zone", FLAG_TOOL_DEPLOY, Zone(1), true},
        {"another's zone", FLAG_TOOL_DEPLOY, Zone(0) | Owned(1, 0, 3), false},
        {"a victory hex side 0 must take", FLAG_TOOL_VICTORY, Owned(0, 1, 1) | HEX_VICTORY, true},
        {"a victory hex side 0 holds", FLAG_TOOL_VICTORY, Owned(1, 0, 3) | HEX_VICTORY, false},
        {"own supply hex", FLAG_TOOL_SUPPLY, Owned(1, 0, 3) | HEX_SUPPLY, true},
        {"the other side's supply hex", FLAG_TOOL_SUPPLY, Owned(0, 1, 1) | HEX_SUPPLY, false},
        {"an owned hex without supply", FLAG_TOOL_SUPPLY, Owned(1, 0, 3), false},
    };
    for (const Case& c : cases) {
        gHexFlags.tool = c.tool;
        GetHexCellPtr(3, 3)->flags = c.flags;
        EXPECT_EQ(HexFlagShown(3, 3), c.shown) << c.what;
    }
}

// Only slots that are playing take part, and the search wraps round at both ends.
TEST_F(HexFlagRulesTest, TheFlagPlayerCyclesThePlayingSlots) {
    gPlayerTable[1].playing = 0;
    SetPlayerSlot(2, 0, 1);
    gHexFlags.player = 0;
    EXPECT_EQ(StepFlagPlayer(true), 2) << "the unused slot 1 is skipped";
    // With slots 0 and 2 playing, both directions lead from 0 to 2. This call still starts from 0,
    // so the one before it returned the next player without storing it.
    EXPECT_EQ(StepFlagPlayer(false), 2);
    gHexFlags.player = 2;
    EXPECT_EQ(StepFlagPlayer(true), 0);
    EXPECT_EQ(StepFlagPlayer(false), 0);
}

// Reaches the hex-flag screen as a user would, by clicking through the start screen, the scenario
// list and the configuration. TearDown switches the editor off again, because that flag is global.
class HexFlagScreenTest : public CopiedGameTest {
protected:
    void TearDown() override {
        gEditorActive = false;
        ClearScenario();
        gCurrentMap = -1;
        CopiedGameTest::TearDown();
    }
    // The demo loaded into the editor: its configuration screen.
    void OpenDemoInEditor() {
        Pump();
        ClickHotspot(START_EDITOR);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
        int demo = -1;
        // The demo is looked up by its title, since its place in the catalog depends on which
        // other scenarios are found. The loop ends at the first match.
        for (int i = 0; i < gNumCatalogScenarios && demo < 0; i++)
            if (gScenarioCatalog[i].title && strcmp(gScenarioCatalog[i].title, "Crossing at Vordane") == 0)
                demo = i;
        ASSERT_GE(demo, 0);
        // The catalog index is added to the first row's entry below, which works only for the 11
        // rows the list shows before scrolling.
        ASSERT_LT(demo, 11);
        ClickHotspot(CHOOSER_FIRST_ROW + demo);
        ClickHotspot(CHOOSER_OK);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);
    }
    // Then the first player's hexes, then the hex-flag screen.
    void OpenDemoHexFlags() {
        // An ASSERT inside a helper leaves only that helper. This wrapper stops the caller too, so
        // it does not go on clicking in the wrong screen.
        ASSERT_NO_FATAL_FAILURE(OpenDemoInEditor());
        ClickHotspot(BAR_HEXES_1);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
        ClickHotspot(HEX_PAINT_HEX_FLAGS);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
        // An unscrolled map keeps the low columns and rows that the tests click within view.
        gMapScrollX = gMapScrollY = 0;
        Pump();
    }
};

TEST_F(HexFlagScreenTest, ClicksPaintEachKindForTheChosenPlayer) {
    gHexFlags.player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenDemoHexFlags());
    EXPECT_EQ(gHexFlags.tool, FLAG_TOOL_OWNER);
    EXPECT_TRUE(gHexGridOn);
    ClickHotspot(HEX_FLAG_NEXT_PLAYER);
    ASSERT_EQ(gHexFlags.player, 1);
    EXPECT_EQ(gCurrentPlayer, 1);
    // Side and nation come from the loaded scenario, so the expected flags follow whatever the
    // demo gives its second player.
    const int side = GetPlayerSide(1), nation = gScenarioHeader.players[1].nations[0];
    const uint32_t mine = Owned(1, side, nation);
    struct Step {
        int toolEntry, col, row;
        uint32_t mask, want;
    };
    const uint32_t MARKS = HEX_OWNER_MASK | HEX_NATION_MASK | HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE | HEX_SUPPLY |
                           HEX_VICTORY | HEX_DEPLOY_MASK;
    // The steps build on each other. The first zone lands on the hex claimed in the first step,
    // and the last step clears the victory hex painted in the third, leaving just the side bits if
    // the player's side is 1.
    const Step steps[] = {
        {HEX_FLAG_OWNER, 3, 3, MARKS, mine},
        {HEX_FLAG_SUPPLY, 4, 3, MARKS, mine | HEX_SUPPLY},
        {HEX_FLAG_VICTORY, 5, 3, MARKS, mine | HEX_VICTORY},
        {HEX_FLAG_ZONE, 3, 3, MARKS, mine | Zone(1)},                                      // a zone on the owned hex
        {HEX_FLAG_ZONE, 2, 4, HEX_DEPLOY_MASK, Zone(1)},                                   // and on an open one
        {HEX_FLAG_VICTORY, 5, 3, MARKS, side ? HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE : 0u}, // victory again clears
    };
    // The demo's own flags are wiped from the clicked hexes, because an owned hex would be cleared
    // where the step expects a claim.
    for (int c : {2, 3, 4, 5})
        for (int r : {3, 4})
            GetHexCellPtr(c, r)->flags = 0;
    for (const Step& s : steps) {
        ClickHotspot(s.toolEntry);
        // The tools' screen entries start at 2 while the tool values start at 0.
        ASSERT_EQ(gHexFlags.tool, s.toolEntry - 2);
        EXPECT_EQ(gDeployZoneRule, s.toolEntry == HEX_FLAG_ZONE) << "only the zone tool shows the zones' flags";
        ClickHex(s.col, s.row);
        EXPECT_EQ(GetHexCell(s.col, s.row).flags & s.mask, s.want) << "tool " << s.toolEntry;
    }
    ClickHotspot(HEX_FLAG_PREVIOUS_PLAYER); // back to player 0
    EXPECT_EQ(gHexFlags.player, 0);
}

// Leaves the hex-flag screen by each of its buttons in turn, and checks that the chosen player
// goes along and the screen's shading stays behind.
TEST_F(HexFlagScreenTest, TheRoutesOutCarryTheFlagPlayer) {
    gHexFlags.player = 1;
    // Set to a wrong figure, so the amount checked below must have been worked out on entering the
    // screen.
    gPrestige[1] = 0;
    ASSERT_NO_FATAL_FAILURE(OpenDemoHexFlags());
    EXPECT_EQ(gCurrentPlayer, 1);
    const ShadingHook flagShading = gShadingHook;
    // The purchase spends what the flag player has left, not a figure from another screen.
    int32_t left = gScenarioHeader.players[1].startPrestige - SumUnitValues(1, 2);
    // What is left is the starting prestige less the value of the player's units, but not below 0:
    // with 500 to start and units worth 620 it would be 0, not -120.
    EXPECT_EQ(gPrestige[1], left < 0 ? 0 : left);
    const struct {
        int entry, mode;
    } routes[] = {
        {HEX_FLAG_PURCHASE, GAME_MODE_EDITOR_PURCHASE},     {HEX_FLAG_UNIT_LIST, GAME_MODE_EDITOR_UNIT_LIST},
        {HEX_FLAG_DEPLOY, GAME_MODE_EDITOR_DEPLOY},         {HEX_FLAG_SCHEDULE, GAME_MODE_EDITOR_PRESTIGE},
        {HEX_FLAG_CHOOSER, GAME_MODE_EDITOR_SCENARIO_LIST}, {HEX_FLAG_MENU, GAME_MODE_GAME_MENU},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.entry);
        // The first round begins on the screen already; later rounds have to come back from
        // wherever the last button led.
        if (gGameMode != GAME_MODE_EDITOR_HEX_FLAGS)
            GoTo(GAME_MODE_EDITOR_HEX_FLAGS);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
        Pump();
        ClickHotspot(r.entry);
        EXPECT_EQ(gGameMode, r.mode);
        EXPECT_EQ(gCurrentPlayer, 1);
        EXPECT_NE(gShadingHook, flagShading) << "no other screen inherits the darkening";
        if (r.mode == GAME_MODE_GAME_MENU) {
            EXPECT_EQ(gMenuReturnMode, GAME_MODE_EDITOR_HEX_FLAGS);
        }
        if (r.mode == GAME_MODE_EDITOR_SCENARIO_LIST || r.mode == GAME_MODE_GAME_MENU) {
            EXPECT_EQ(gFogOfWar, 1);
        }
        // Set again for the next round, since a route out of the editor may have switched it off.
        gEditorActive = true;
    }
}

TEST_F(HexFlagScreenTest, DeploymentZonesAreSavedAndLoadBack) {
    gHexFlags.player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenDemoHexFlags());
    ClickHotspot(HEX_FLAG_ZONE);
    ASSERT_EQ(gHexFlags.tool, FLAG_TOOL_DEPLOY);
    // Owner and zone are removed first. On an unowned hex without a zone a click can only add one,
    // whereas an existing zone would be taken off.
    for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {4, 2}})
        GetHexCellPtr(c, r)->flags &= ~(HEX_DEPLOY_MASK | HEX_OWNER_MASK);
    ClickHex(2, 2);
    ClickHex(3, 2);
    ClickHex(4, 2);
    ClickHex(4, 2); // taken off again
    ClickHotspot(HEX_FLAG_NEXT_PLAYER);
    ASSERT_EQ(gHexFlags.player, 1);
    GetHexCellPtr(5, 2)->flags &= ~(HEX_DEPLOY_MASK | HEX_OWNER_MASK);
    ClickHex(5, 2);
    // The whole stretch from column 0 to 5 is recorded, so the comparison after loading also
    // covers two columns that were not painted.
    uint32_t zones[6];
    for (int c = 0; c < 6; c++)
        zones[c] = GetHexCell(c, 2).flags & HEX_DEPLOY_MASK;
    EXPECT_EQ(zones[2], Zone(0));
    EXPECT_EQ(zones[3], Zone(0));
    EXPECT_EQ(zones[4], 0u);
    EXPECT_EQ(zones[5], Zone(1));
    std::string path = folder + "/Userzr1/zones.scn";
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), true));
    // Emptied before loading, so that zones still in memory cannot pass for loaded ones.
    ClearScenario();
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    for (int c = 0; c < 6; c++)
        EXPECT_EQ(GetHexCell(c, 2).flags & HEX_DEPLOY_MASK, zones[c]) << "column " << c;
}

// The shipped demo, opened in the editor and saved again at once, passes the checks and is written.
TEST_F(HexFlagScreenTest, TheDemoOpenedInTheEditorSavesAsItIs) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoInEditor());
    // A result of 0 means the checks found nothing to report, so the save below has no warning to
    // answer first.
    EXPECT_EQ(ValidateScenario(), 0);
    ClickHotspot(BAR_SAVE); // the bar's save
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_SCENARIO);
    Click(300, 249);
    // The name is typed without an extension, and the file appears in the user scenario folder as
    // demo_copy.scn.
    Type("demo_copy");
    Key(VK_RETURN);
    Click(400, 300); // the box that says it was saved
    Pump();
    EXPECT_TRUE(std::filesystem::exists(folder + "/Userzr1/demo_copy.scn"));
}
