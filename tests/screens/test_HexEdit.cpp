// test_HexEdit.cpp -- the hex-editing screen: the hex-data dialog and its brush, hex names, the scenario
// properties dialog's fields and buttons, and the toolbar's save, clearing, labels, deployment and exit
#include "DialogReplies.h"
#include "ScreenFixture.h"
#include "editor/CreateArmy.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/HexData.h"
#include "editor/HexDataDialog.h"
#include "editor/HexPaint.h"
#include "editor/MapEditor.h"
#include "editor/ScenarioProperties.h"
#include "engine/Dialog.h"
#include "engine/Toolkit.h"
#include "platform/Memory.h"
#include "platform/Surface.h"
#include "screens/Deploy.h"
#include "world/TextTables.h"
#include <cstring>

// Steps go into gAnswers in the order their dialogs will open, so a step is queued before the
// click that opens its dialog. A running step may queue more steps for boxes opened from inside
// its own dialog. Lambdas that capture by reference need their locals to outlive the dialog.
static void Reply(std::function<void(Dialog*)> step) { gAnswers.push_back(std::move(step)); }
// A message box is expected, answered with button.
static void ReplyBox(int button, int* count = nullptr) {
    // The count pointer is captured by value, since ReplyBox has returned long before the box
    // opens. The int it points to must still exist by then.
    Reply([button, count](Dialog* d) {
        EXPECT_EQ(DlgTemplateId(d), DIALOG_MESSAGE_BOX_ID);
        if (count)
            ++*count;
        DlgClick(d, button);
    });
}

// A tool's screen point, for a click that a question box takes in its own loop.
constexpr int TOOL_X = 774;
// Tools are stacked 30 pixels apart from y 31, and 11 more pixels move the click inside the tool:
// tool 5 gives 31 + 150 + 11 = 192.
static int ToolY(int i) { return 31 + 30 * i + 11; }

// Puts the hex-editing screen up on the demo's map with a new scenario and an unset brush. Dialogs
// are answered from the reply queue, and TearDown fails a test that leaves a reply unused, so an
// expected box that never opens is noticed.
class HexEditTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        // A test that stopped early may have left steps behind, and they would answer this test's
        // first dialog.
        gAnswers.clear();
        SetDialogDriver(AnswerDialog);
        ClearScenario();
        SetNewScenarioDefaults();
        // The map has to be in place before GoTo opens the screen that draws it.
        ASSERT_TRUE(LoadMapFile("demo.map", true));
        // The brush is global and outlives a test. With brushSet at 0 the next left click on a hex
        // opens the dialog instead of painting.
        gHexData.brush = HexCell{};
        gHexData.brushSet = 0;
        gMapEditor.showHexLabels = 0;
        GoTo(GAME_MODE_HEX_EDIT);
    }
    void TearDown() override {
        SetDialogDriver(nullptr);
        // A leftover reply means that a dialog the test counted on did not open.
        EXPECT_TRUE(gAnswers.empty()) << gAnswers.size() << " dialog replies left";
        gMapEditor.showHexLabels = 0;
        ClearScenario();
        gCurrentMap = -1;
        CopiedGameTest::TearDown();
    }
    // The reference points into the map itself, so tests can write flags and names through it. The
    // pointer is not checked, so column and row must lie on the map.
    static HexCell& Cell(int c, int r) { return *GetHexCellPtr(c, r); }
    // The map picture's pixels within half a width of the hex centre, from above to below it.
    static std::vector<uint16_t> MapPixels(int c, int r, int halfWidth, int above, int below) {
        // The block comes back row by row as 2 * halfWidth pixels by above + below rows: 20, 4 and
        // 10 give 40 by 14, or 560 pixels. Nothing is clipped, so the block must lie inside the
        // picture. A failed lock returns an empty vector, which callers must rule out, because two
        // empty blocks compare equal.
        std::vector<uint16_t> out;
        uint16_t* px;
        int pitch;
        if (LockSurface(gMapSurface, &px, &pitch) != 0)
            return out;
        // The pitch counts bytes, not pixels, so the row offset is added to a byte pointer before
        // the cast back to 16-bit pixels.
        for (int y = HexCentreY(c, r) - above; y < HexCentreY(c, r) + below; y++)
            for (int x = HexCentreX(c) - halfWidth; x < HexCentreX(c) + halfWidth; x++)
                out.push_back(reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px) + size_t(y) * pitch)[x]);
        UnlockSurface(gMapSurface);
        return out;
    }
    static std::string UserScenario(const char* name) { return std::string(gUserScenarioFolder) + name; }
};

// Each row writes flags to hex (4, 4), opens the dialog on it, checks what is ticked, makes the
// row's clicks, presses OK, and then compares the hex and the brush with the expected flags.
TEST_F(HexEditTest, TheHexDataDialogShowsAndStoresEveryBit) {
    const uint32_t SIDES = HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    // The ids in shown must be ticked when the dialog opens. A check box missing from shown must
    // be clear, while a missing radio button is not looked at.
    struct Case {
        const char* what;
        uint32_t before;
        std::vector<int> shown, clicks;
        uint32_t after;
    };
    // Nation, owner and zone are stored from 1 with 0 for none, while the buttons count from 0. In
    // the first row nation 7 is HD_COUNTRY_FIRST + 6, owner 2 is HD_OWNER_FIRST + 1 and zone 3 is
    // HD_DEPLOY_FIRST + 2. The marks of side 0 are the eastern boxes and those of side 1 the
    // western ones.
    const Case cases[] = {
        {"everything kept",
         7 | 2u << HEX_OWNER_SHIFT | HEX_SUPPLY | HEX_VICTORY | HEX_REACTION_SIDE0 | HEX_TRIGGER_SIDE1 |
             3u << HEX_DEPLOY_SHIFT,
         {HD_COUNTRY_FIRST + 6, HD_OWNER_FIRST + 1, HD_SUPPLY, HD_VICTORY, HD_REACTION_EAST, HD_TRIGGER_WEST,
          HD_DEPLOY_FIRST + 2},
         {},
         7 | 2u << HEX_OWNER_SHIFT | HEX_SUPPLY | HEX_VICTORY | HEX_REACTION_SIDE0 | HEX_TRIGGER_SIDE1 |
             3u << HEX_DEPLOY_SHIFT},
        {"the other marks",
         HEX_REACTION_SIDE1 | HEX_TRIGGER_SIDE0,
         {HD_REACTION_WEST, HD_TRIGGER_EAST, HD_NO_COUNTRY, HD_OWNER_NONE, HD_DEPLOY_NONE},
         {},
         HEX_REACTION_SIDE1 | HEX_TRIGGER_SIDE0},
        {"a United Nations flag stays", 20, {HD_COUNTRY_FIRST + 19}, {}, 20},
        {"an unknown nation shows none and goes", 25, {HD_OWNER_NONE}, {}, 0},
        {"player 1 takes its western side", 0, {}, {HD_OWNER_FIRST}, 1u << HEX_OWNER_SHIFT | SIDES},
        {"player 2 the eastern one", SIDES, {}, {HD_OWNER_FIRST + 1}, 2u << HEX_OWNER_SHIFT},
        {"no one keeps the side bits", 1u << HEX_OWNER_SHIFT | SIDES, {HD_OWNER_FIRST}, {HD_OWNER_NONE}, SIDES},
        {"no country erases the flag", 5, {HD_COUNTRY_FIRST + 4}, {HD_NO_COUNTRY}, 0},
        {"marks off, zone and nation set",
         HEX_VICTORY | HEX_SUPPLY | HEX_TRIGGER_SIDE1,
         {HD_VICTORY, HD_SUPPLY, HD_TRIGGER_WEST},
         {HD_VICTORY, HD_SUPPLY, HD_TRIGGER_WEST, HD_DEPLOY_FIRST + 3, HD_COUNTRY_FIRST + 2},
         3 | 4u << HEX_DEPLOY_SHIFT},
    };
    // Only the independent check boxes are listed. The country, owner and zone choices exclude one
    // another, so a ticked one already rules out its neighbours.
    static const int ALL_CHECKS[] = {HD_VICTORY,      HD_SUPPLY,        HD_REACTION_EAST,
                                     HD_TRIGGER_EAST, HD_REACTION_WEST, HD_TRIGGER_WEST};
    for (const Case& c : cases) {
        // The dialog is opened directly here and not by a click on the map, so the test itself
        // must say which hex is edited.
        gHexData.editHex[0] = 4;
        gHexData.editHex[1] = 4;
        Cell(4, 4) = {c.before, 0};
        // HEX_CAPTURE_PAID has no control in the clicks below. Starting the brush with it shows
        // that OK merges the edited bits into the brush and does not overwrite the whole cell.
        gHexData.brush = HexCell{HEX_CAPTURE_PAID, 0};
        Reply([&c](Dialog* d) {
            EXPECT_EQ(DlgTemplateId(d), HEX_DATA_DIALOG);
            for (int id : c.shown) {
                EXPECT_TRUE(DlgIsChecked(d, id)) << c.what << ": " << id;
            }
            for (int id : ALL_CHECKS) {
                if (std::find(c.shown.begin(), c.shown.end(), id) == c.shown.end()) {
                    EXPECT_FALSE(DlgIsChecked(d, id)) << c.what << ": " << id;
                }
            }
            // The clicks come after the checks above, which would otherwise see the changed state
            // and not the loaded one.
            for (int id : c.clicks) {
                DlgClick(d, id);
            }
            DlgClick(d, HD_OK);
        });
        OpenHexDataDialog();
        EXPECT_EQ(Cell(4, 4).flags, c.after) << c.what;
        // The brush took every edited bit and kept the others ("No One" leaves each one's sides).
        uint32_t brush = (c.after & HEX_OWNER_MASK) ? c.after : c.after & ~SIDES;
        // In the "no one keeps the side bits" row the hex ends with both side bits and no owner,
        // so the brush is expected to hold HEX_CAPTURE_PAID alone.
        EXPECT_EQ(gHexData.brush.flags, brush | HEX_CAPTURE_PAID) << c.what;
        EXPECT_EQ(gHexData.brushSet, 1);
    }
}

// Follows one name through its life: typed in the dialog, shared by painting, taken off hex by
// hex, and freed with its last user.
TEST_F(HexEditTest, TheFirstClickOpensTheDialogThenTheBrushPaintsFlagsAndTheSharedName) {
    int opened = 0;
    Reply([&opened](Dialog* d) {
        opened++;
        DlgType(d, HD_NAME, "Fort Ash");
        DlgClick(d, HD_COUNTRY_FIRST + 2);
        DlgClick(d, HD_VICTORY);
        DlgClick(d, HD_OWNER_FIRST + 1);
        DlgClick(d, HD_OK);
    });
    ClickHex(5, 5);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(gHexData.brushSet, 1);
    const HexCell painted = Cell(5, 5);
    // Country button 2 stores nation 3 and owner button 1 stores owner 2. That player is on side
    // 0, so no side bit is set.
    EXPECT_EQ(painted.flags, 3 | HEX_VICTORY | 2u << HEX_OWNER_SHIFT);
    // A cell's name is the text entry's index plus one, which leaves 0 to mean no name.
    ASSERT_NE(painted.name, 0);
    ClickHex(6, 5); // no dialog any more: the brush is copied
    ClickHex(7, 6);
    for (auto [c, r] : {std::pair{6, 5}, {7, 6}}) {
        EXPECT_EQ(Cell(c, r).flags, painted.flags);
        EXPECT_EQ(Cell(c, r).name, painted.name);
        EXPECT_STREQ(GetHexName(c, r), "Fort Ash");
    }
    // OK on a painted hex with its name unchanged keeps the name shared.
    Reply([](Dialog* d) { DlgClick(d, HD_OK); });
    // The third argument makes it a right click, which opens the dialog even though the brush is
    // already set.
    ClickHex(6, 5, true);
    EXPECT_EQ(Cell(6, 5).name, painted.name);
    // A right click edits one hex and the brush: the name off.
    Reply([](Dialog* d) {
        // Hex (8, 5) was never painted, so OK with its empty name field also empties the brush's
        // name.
        EXPECT_STREQ(GetHexName(8, 5), nullptr);
        DlgClick(d, HD_OK);
    });
    ClickHex(8, 5, true);
    EXPECT_EQ(gHexData.brush.name, 0);
    // The nameless brush takes the name off; the entry stays while a hex still uses it.
    int entry = painted.name - 1;
    // Three hexes share the entry. These two clicks take away two users, and the text must survive
    // because (5, 5) still refers to it.
    ClickHex(6, 5);
    ClickHex(7, 6);
    EXPECT_EQ(Cell(6, 5).name, 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, entry), "Fort Ash");
    ClickHex(5, 5);
    EXPECT_EQ(Cell(5, 5).name, 0);
    // Losing the last user marks the entry "FREE" and leaves it in its place, so the indices held
    // by other hexes stay valid.
    EXPECT_STREQ(GetText(TEXT_SCENARIO, entry), "FREE");
    EXPECT_FALSE(IsHexNameUsed(entry + 1));
    // A brush whose name was dropped elsewhere paints no name.
    gHexData.brush.name = uint16_t(entry + 1);
    ClickHex(6, 5);
    EXPECT_EQ(Cell(6, 5).name, 0);
}

// A name can be changed in place only while one hex uses its entry. Otherwise the new text needs
// an entry of its own, or the other users would be renamed too.
TEST_F(HexEditTest, RenamingKeepsAnUnsharedEntryAndSplitsASharedOne) {
    ASSERT_TRUE(SetHexName(1, 1, "Aln"));
    int n = Cell(1, 1).name;
    ASSERT_GT(n, 0);
    EXPECT_EQ(gHexData.brush.name, n);
    // Hex (1, 1) is the entry's only user, so the text changes and the index does not.
    ASSERT_TRUE(SetHexName(1, 1, "Bree"));
    EXPECT_EQ(Cell(1, 1).name, n);
    EXPECT_STREQ(GetHexName(1, 1), "Bree");
    Cell(2, 2).name = uint16_t(n); // painted with the same name
    ASSERT_TRUE(SetHexName(2, 2, "Cale"));
    EXPECT_NE(Cell(2, 2).name, n);
    EXPECT_STREQ(GetHexName(1, 1), "Bree");
    EXPECT_STREQ(GetHexName(2, 2), "Cale");
    // The title's entry is never renamed in place.
    ASSERT_TRUE(SetScenarioTitle("Title"));
    // Index 1 is entry 0, which now holds the title. Writing it by hand makes the hex look like a
    // user of the title's entry.
    Cell(3, 3).name = 1;
    ASSERT_TRUE(SetHexName(3, 3, "Dunmore"));
    EXPECT_NE(Cell(3, 3).name, 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Title");
    ClearHexName(3, 3);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Title");
    // A full table: no name, index 0.
    for (char*& entry : gTextTables[TEXT_SCENARIO])
        if (!entry || strcmp(entry, "FREE") == 0) {
            // The loop variable is a reference into the table, so the old text is freed and its
            // slot refilled in place. The new text is an allocated copy, so that it can be freed
            // like the table's other strings.
            TrackedFree(entry);
            entry = CopyOwnedText("x");
        }
    // When no entry is left, the call must fail without leaving a stale index in either the hex or
    // the brush.
    EXPECT_FALSE(SetHexName(4, 4, "Eske"));
    EXPECT_EQ(Cell(4, 4).name, 0);
    EXPECT_EQ(gHexData.brush.name, 0);
}

// Works through the table in one open form. The bad text must be refused on Quit with a box, the
// focus on that field and the header untouched; then the good text is read in and its header field
// checked.
TEST_F(HexEditTest, EveryPropertiesFieldRefusesValuesOutOfItsRange) {
    // The field function reads the header when it is called, so it returns the value stored after
    // the form was read.
    struct Case {
        int id;
        const char* bad;
        const char* good;
        std::function<int()> field;
        int wanted;
    };
    ScenarioHeader& h = gScenarioHeader;
    // The order of the rows matters, because accepted values stay in the form and limit later
    // ones. Month 2 comes before day 29, total turns end at 12 before 13 is tried as a victory
    // limit, and the first limit is 6 before 5 is tried for the second.
    const Case cases[] = {
        {SP_MONTH, "13", "12", [&] { return h.month; }, 12},
        {SP_MONTH, "0", "2", [&] { return h.month; }, 2},
        {SP_DAY, "29", "28", [&] { return h.day; }, 28}, // February 1939
        {SP_YEAR, "128", "127", [&] { return h.year; }, 127},
        {SP_TOTAL_TURNS, "31", "30", [&] { return h.totalTurns; }, 30},
        {SP_TOTAL_TURNS, "0", "12", [&] { return h.totalTurns; }, 12},
        {SP_AIR_LEVEL, "101", "100", [&] { return h.startAirLevel; }, 100},
        {SP_TURNS_FIRST + 2, "13", "12", [&] { return h.victoryTurns[2]; }, 12},
        {SP_TURNS_FIRST, "0", "6", [&] { return h.victoryTurns[0]; }, 6},
        {SP_TURNS_FIRST + 1, "5", "8", [&] { return h.victoryTurns[1]; }, 8}, // below brilliant
        {SP_VICTORY_FIRST + 1, "256", "255", [&] { return h.victoryHexes[1]; }, 255},
        {SP_PRESTIGE_FIRST + 2, "30001", "30000", [&] { return h.players[2].startPrestige; }, 30000},
        {SP_PRESTIGE_FIRST, "-1", "0", [&] { return h.players[0].startPrestige; }, 0},
        {SP_MAX_AIR[3], "96", "95", [&] { return h.players[3].maxAirPoints; }, 95},
        {SP_LOCATION_X, "800", "799", [&] { return h.players[0].locationX; }, 799},
        {SP_LOCATION_Y, "600", "599", [&] { return h.players[0].locationY; }, 599},
        {SP_AIR_COST_FIRST + 1, "256", "255", [&] { return h.airCost[1]; }, 255},
        {SP_TRIGGER_ENDS_FIRST, "31", "30", [&] { return h.triggerEnds[0]; }, 30},
        {SP_TRIGGER_PRESTIGE_FIRST + 1, "30001", "30000", [&] { return h.triggerPrestige[1]; }, 30000},
        {SP_PRESTIGE_FIRST + 1, "-5", "250", [&] { return h.players[1].startPrestige; }, 250},
        {SP_PRESTIGE_FIRST + 1, "", "260", [&] { return h.players[1].startPrestige; }, 260}, // empty is no 0
        {SP_VICTORY_FIRST, "", "0", [&] { return h.victoryHexes[0]; }, 0},
    };
    int boxes = 0;
    std::string said, saidBefore;
    Reply([&](Dialog* d) {
        for (const Case& c : cases) {
            // Compared byte by byte after the refused Quit, this copy shows that one bad field
            // keeps the whole form from being stored.
            ScenarioHeader before = gScenarioHeader;
            DlgSetText(d, c.id, c.bad);
            int shown = boxes;
            saidBefore = said;
            // Queued before the click, because the box opens and is answered while DlgClick is
            // still running.
            Reply([&](Dialog* box) {
                boxes++;
                char text[160];
                DlgGetText(box, 100, text, sizeof text);
                said = text;
                DlgClick(box, DLG_IDOK);
            });
            DlgClick(d, SP_QUIT);
            EXPECT_EQ(boxes, shown + 1) << c.id << " " << c.bad;
            // The row before this one gives the same field "-5", so saidBefore holds the
            // out-of-range message. Moving either row breaks this comparison.
            if (!c.bad[0] && c.id == SP_PRESTIGE_FIRST + 1) { // the same words as for a value out of range
                EXPECT_EQ(said, saidBefore);
            }
            EXPECT_EQ(DlgFocus(d), c.id);
            EXPECT_EQ(memcmp(&before, &gScenarioHeader, sizeof before), 0) << c.id << " changed on " << c.bad;
            DlgSetText(d, c.id, c.good);
            // The form is read directly, since an accepted Quit would close it and end the loop
            // early.
            ASSERT_TRUE(ReadScenarioProperties(d)) << c.id << " " << c.good;
            EXPECT_EQ(c.field(), c.wanted) << c.id;
        }
        char text[8];
        DlgGetText(d, SP_VICTORY_FIRST, text, sizeof text);
        EXPECT_STREQ(text, "0");
        // Names: 19 characters are ignored, 18 are taken; countries close up behind a "None".
        DlgSetText(d, SP_DESC_NAME, "abcdefghijklmnopqrs");
        // The country selectors run five to a player, so entry 5 is the second player's main
        // country and entry 6 the next one. With None in front of country 9, reading the form
        // moves 9 up to nations[0].
        DlgSetSel(d, SP_COUNTRY_FIRST + 5, 0);
        DlgSetSel(d, SP_COUNTRY_FIRST + 6, 9);
        DlgCheck(d, SP_WESTERN_FIRST + 1, true);
        DlgSetSel(d, SP_GROUND, 1);
        DlgSetText(d, SP_TITLE, "Coastal Push");
        ASSERT_TRUE(ReadScenarioProperties(d));
        // The overlong name does not make the read fail; the form is accepted and the field stays
        // empty.
        EXPECT_EQ(h.descName[0], 0);
        DlgSetText(d, SP_DESC_NAME, "abcdefghijklmn.txt");
        DlgClick(d, SP_QUIT);
    });
    OpenScenarioProperties();
    EXPECT_STREQ(h.descName, "abcdefghijklmn.txt");
    EXPECT_EQ(h.players[1].nations[0], 9);
    EXPECT_EQ(h.players[1].nations[1], 0);
    EXPECT_EQ(h.players[1].side, 1);
    EXPECT_EQ(h.ground, 1);
    // The title is stored as an index into the scenario's texts, here entry 0, and not as text in
    // the header.
    EXPECT_EQ(h.title, 0);
    EXPECT_STREQ(ScenarioTitleText(), "Coastal Push");
    // The slot follows the form at once.
    EXPECT_EQ(gPlayerTable[1].side, 1);
}

// One open form goes through a refused save, a clearing answered No and then Yes, a refused Quit,
// and an accepted Quit once the needed fields are filled in.
TEST_F(HexEditTest, SaveWantsATitleAndClearAsksAndEmptiesTheForm) {
    std::string path = UserScenario("untitled.scn");
    int boxes = 0;
    Reply([&](Dialog* d) {
        Reply([&](Dialog* box) {
            boxes++;
            char text[64];
            DlgGetText(box, 100, text, sizeof text);
            EXPECT_STREQ(text, "You must describe scenario before save.");
            DlgClick(box, DLG_IDOK);
        });
        DlgClick(d, SP_SAVE_SCENARIO);
        EXPECT_EQ(boxes, 1);
        ReplyBox(DLG_IDNO);
        DlgClick(d, SP_CLEAR_SCENARIO); // No keeps everything
        // The defaults give the first player nation 1, so a selection of 1 shows that No left the
        // form alone.
        EXPECT_EQ(DlgGetSel(d, SP_COUNTRY_FIRST), 1);
        ReplyBox(DLG_IDYES);
        DlgClick(d, SP_CLEAR_SCENARIO);
        bool ok;
        EXPECT_EQ(DlgGetInt(d, SP_MONTH, &ok), 0);
        EXPECT_EQ(DlgGetInt(d, SP_TOTAL_TURNS, &ok), 0);
        EXPECT_EQ(DlgGetSel(d, SP_COUNTRY_FIRST), 0);
        // The cleared form must be filled in before it closes.
        ReplyBox(DLG_IDOK);
        // The box refuses the Quit and the form stays open, which is why the next lines can go on
        // filling in the same dialog.
        DlgClick(d, SP_QUIT);
        DlgSetText(d, SP_MONTH, "3");
        DlgSetText(d, SP_DAY, "4");
        // Nine everywhere satisfies the limits between these fields, as no victory limit is above
        // the total or below the one before it. The casts give the braced list a single element
        // type, because adding 1 to an enumerator already yields an int.
        for (int id : {int(SP_TOTAL_TURNS), int(SP_TURNS_FIRST), SP_TURNS_FIRST + 1, SP_TURNS_FIRST + 2})
            DlgSetText(d, id, "9");
        DlgClick(d, SP_QUIT);
    });
    OpenScenarioProperties();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(gScenarioHeader.players[0].nations[0], 0);
    EXPECT_EQ(gScenarioHeader.month, 3);
    EXPECT_EQ(gScenarioHeader.totalTurns, 9);
}

// Setting the title has to move a hex name out of entry 0 without losing it, and both texts must
// come back from the saved file.
TEST_F(HexEditTest, ATitleSetAfterAHexNameSurvivesTheSaveAndIsTheCatalogTitle) {
    ASSERT_TRUE(SetHexName(2, 2, "Ridge")); // no title yet: the name takes entry 0
    ASSERT_EQ(Cell(2, 2).name, 1);
    Reply([](Dialog* d) {
        DlgSetText(d, SP_TITLE, "Ridge Battle");
        ReplyBox(DLG_IDYES); // the checks fail (no units): saved anyway
        Reply([](Dialog* chooser) {
            // Field 101 of the chooser takes the file name. It is typed without an extension, and
            // the file is written as hazard.scn.
            DlgType(chooser, 101, "hazard");
            DlgClick(chooser, DLG_IDOK);
        });
        ReplyBox(DLG_IDOK); // the box that says it was saved
        DlgClick(d, SP_SAVE_SCENARIO);
        DlgClick(d, SP_QUIT);
    });
    OpenScenarioProperties();
    std::string path = UserScenario("hazard.scn");
    ASSERT_TRUE(std::filesystem::exists(path));
    char title[256];
    // Reads the title from the file alone, without loading the scenario.
    ASSERT_TRUE(ReadScenarioTitle(path.c_str(), title));
    EXPECT_STREQ(title, "Ridge Battle");
    // Emptying the scenario first means that the texts checked below can only have come from the
    // file.
    ClearScenario();
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    EXPECT_STREQ(ScenarioTitleText(), "Ridge Battle");
    EXPECT_STREQ(GetHexName(2, 2), "Ridge");
}

TEST_F(HexEditTest, TheDemoLoadsIntoTheFormWhichClosesUnchangedAndLoadsItsMap) {
    ScenarioHeader before;
    Reply([&](Dialog* d) {
        Reply([](Dialog* chooser) {
            DlgType(chooser, 101, "demo");
            DlgClick(chooser, DLG_IDOK);
        });
        DlgClick(d, SP_LOAD_SCENARIO);
        // Taken after the load and before Quit, so the comparison at the end covers just what
        // closing the form does to the header.
        before = gScenarioHeader;
        char title[64];
        DlgGetText(d, SP_TITLE, title, sizeof title);
        EXPECT_STRNE(title, "");
        DlgClick(d, SP_QUIT);
    });
    // A stale map number, so that the match with gMap.picture at the end shows a map load and not
    // a value left from before.
    gCurrentMap = 5;
    OpenScenarioProperties();
    EXPECT_EQ(memcmp(&before, &gScenarioHeader, sizeof before), 0);
    EXPECT_EQ(gCurrentMap, gMap.picture); // the scenario's map was loaded
}

// Each question is answered No first and then Yes, to show both that No changes nothing and that
// Yes does the work.
TEST_F(HexEditTest, TheToolbarSaveWarnsOfAFailingCheckAndTheClearingsAskFirst) {
    std::string path = UserScenario("toolbar.scn");
    ReplyBox(DLG_IDNO); // the check's message, then not saved
    ClickHotspot(HEX_TOOL_SAVE);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A save that goes ahead opens three dialogs in turn: the warning, the file chooser and the
    // notice. Their replies must be queued in that order.
    ReplyBox(DLG_IDYES);
    Reply([](Dialog* chooser) {
        DlgType(chooser, 101, "toolbar");
        DlgClick(chooser, DLG_IDOK);
    });
    ReplyBox(DLG_IDOK); // the box that says it was saved
    ClickHotspot(HEX_TOOL_SAVE);
    EXPECT_TRUE(std::filesystem::exists(path));

    // Nation 5 beside the victory flag shows that clearing victory hexes removes only that bit,
    // leaving 5. Clearing the data takes the nation as well.
    Cell(3, 3).flags = HEX_VICTORY | 5;
    Cell(4, 4).flags = HEX_VICTORY;
    ASSERT_TRUE(SetHexName(4, 4, "Kell"));
    ReplyBox(DLG_IDNO);
    ClickHotspot(HEX_TOOL_CLEAR_VICTORY);
    EXPECT_EQ(Cell(3, 3).flags, HEX_VICTORY | 5);
    ReplyBox(DLG_IDYES);
    ClickHotspot(HEX_TOOL_CLEAR_VICTORY);
    EXPECT_EQ(Cell(3, 3).flags, 5u);
    EXPECT_EQ(Cell(4, 4).flags, 0u);
    ReplyBox(DLG_IDNO);
    ClickHotspot(HEX_TOOL_CLEAR_DATA);
    EXPECT_STREQ(GetHexName(4, 4), "Kell");
    ReplyBox(DLG_IDYES);
    ClickHotspot(HEX_TOOL_CLEAR_DATA);
    EXPECT_EQ(Cell(3, 3).flags, 0u);
    EXPECT_EQ(Cell(4, 4).name, 0);
    // Clearing the hex data also frees the names' text entries, so none is left in use.
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO), 0);
}

TEST_F(HexEditTest, LabelsArmiesDeploymentAndTheWayBack) {
    // The deployment zones' labels are drawn onto the map picture and taken off again.
    Cell(3, 3).flags = 2u << HEX_DEPLOY_SHIFT;
    RedrawHexFlags(true, true); // the zone's mark on its hex, as painting it leaves it
    auto pixelsAround = [](int c, int r) { return MapPixels(c, r, 20, 4, 10); };
    auto plain = pixelsAround(3, 3);
    // Two failed locks would give equal empty blocks, and the later comparison with plain would
    // then pass without having looked at a pixel.
    ASSERT_FALSE(plain.empty());
    ClickHotspot(HEX_TOOL_LABELS);
    EXPECT_EQ(gMapEditor.showHexLabels, 1);
    EXPECT_NE(pixelsAround(3, 3), plain);
    // With the labels on, the hex-data dialog labels its hex with the owner and the marks.
    auto unlabelled = pixelsAround(5, 5);
    gHexData.editHex[0] = gHexData.editHex[1] = 5;
    Reply([](Dialog* d) {
        DlgClick(d, HD_OWNER_FIRST);
        DlgClick(d, HD_VICTORY);
        DlgClick(d, HD_OK);
    });
    OpenHexDataDialog();
    EXPECT_NE(pixelsAround(5, 5), unlabelled);
    ClickHotspot(HEX_TOOL_LABELS);
    EXPECT_EQ(gMapEditor.showHexLabels, 0);
    // The labels are drawn into the map picture itself, so switching them off must restore the
    // earlier pixels exactly, the zone's mark included.
    EXPECT_EQ(pixelsAround(3, 3), plain);

    // The create-army dialog.
    Reply([](Dialog* d) {
        EXPECT_EQ(DlgTemplateId(d), CREATE_ARMY_DIALOG_ID);
        DlgClick(d, CA_QUIT);
    });
    ClickHotspot(HEX_TOOL_CREATE_ARMY);
    EXPECT_EQ(gGameMode, GAME_MODE_HEX_EDIT);

    // The editor's deployment, whose OK comes back here.
    ClickHotspot(HEX_TOOL_DEPLOY);
    EXPECT_EQ(gGameMode, GAME_MODE_HEX_EDIT_DEPLOY);
    // Its entrenchment button shows what the rules turned on.
    const Hotspot* entrench = nullptr;
    // The button is found by its top left corner. The walk stops at the entry flagged HOTSPOT_END
    // without looking at it. The pointer stays in the live list, so the checks below see the flags
    // change.
    for (const Hotspot* h = gHotspotList; h && !(h->flags & HOTSPOT_END); h++)
        if (h->left == 762 && h->top == 428)
            entrench = h;
    ASSERT_NE(entrench, nullptr);
    // This point is 12 pixels right of and below the button's corner at (762, 428). The first
    // click turns the mode on and the second turns it off.
    ClickAndPump(774, 440);
    EXPECT_EQ(gEntrenchEdit, 1);
    EXPECT_TRUE(entrench->flags & HOTSPOT_CHECKED);
    ClickAndPump(774, 440);
    EXPECT_FALSE(entrench->flags & HOTSPOT_CHECKED);
    EndDeployment();
    EXPECT_EQ(gGameMode, GAME_MODE_HEX_EDIT);

    // Leaving: every slot with a main country plays, with its side and stance.
    gScenarioHeader.players[2].nations[0] = 4;
    gScenarioHeader.players[2].side = 1;
    gScenarioHeader.players[2].aiStance = 0;
    // The slot is emptied while the header describes the player, so whatever it holds after
    // leaving was copied from the header. Slot 3 has no main country and must stay out of play.
    gPlayerTable[2] = PlayerSlot{};
    ClickHotspot(HEX_TOOL_LEAVE);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    EXPECT_EQ(gPlayerTable[2].playing, 1);
    EXPECT_EQ(gPlayerTable[2].side, 1);
    EXPECT_EQ(gPlayerTable[2].aiStance, 0);
    EXPECT_EQ(gPlayerTable[3].playing, 0);
}

TEST_F(HexEditTest, LoadMapAndLoadDescTakeNamesThatFitFromTheScenarioFolder) {
    std::string scen = folder + "/Scenzr1/";
    // The copy makes the long name a real, readable map, so its length is the only reason left for
    // refusing it.
    std::filesystem::copy_file(scen + "demo.map", scen + "a_very_long_mapname.map");
    // Set to 1 beforehand, so that choosing a description can be seen to reset it.
    gScenarioHeader.plyFlag = 1;
    Reply([](Dialog* d) {
        Reply([](Dialog* chooser) {
            DlgType(chooser, 101, "a_very_long_mapname");
            DlgClick(chooser, DLG_IDOK);
        });
        ReplyBox(DLG_IDOK); // 23 characters do not fit the field
        DlgClick(d, SP_LOAD_MAP);
        // The refused name must not be stored cut short.
        EXPECT_EQ(gScenarioHeader.mapName[0], 0);
        Reply([](Dialog* chooser) {
            DlgType(chooser, 101, "harrow");
            DlgClick(chooser, DLG_IDOK);
        });
        DlgClick(d, SP_LOAD_MAP);
        char name[32];
        DlgGetText(d, SP_MAP_NAME, name, sizeof name);
        EXPECT_STREQ(name, "harrow.map");
        Reply([](Dialog* chooser) { // the install folder's text: refused
            DlgType(chooser, 101, "zr1gui");
            DlgClick(chooser, DLG_IDOK);
        });
        // The refusal box opens after the chooser closes, so its reply is queued second.
        ReplyBox(DLG_IDOK);
        DlgClick(d, SP_LOAD_DESC);
        EXPECT_EQ(gScenarioHeader.descName[0], 0);
        Reply([](Dialog* chooser) {
            DlgClick(chooser, 104); // the scenario folder
            DlgType(chooser, 101, "c01open");
            DlgClick(chooser, DLG_IDOK);
        });
        DlgClick(d, SP_LOAD_DESC);
        DlgClick(d, SP_QUIT);
    });
    int before = gMapPieceReads;
    OpenScenarioProperties();
    EXPECT_STREQ(gScenarioHeader.mapName, "harrow.map");
    EXPECT_STREQ(gScenarioHeader.descName, "c01open.txt");
    EXPECT_EQ(gScenarioHeader.plyFlag, 0);  // the description is that text now
    EXPECT_GT(int(gMapPieceReads), before); // the chosen map was loaded
    // The map is decoded separately to learn its picture number, which spares the test a fixed
    // value.
    MapRecord harrow;
    uint8_t buffer[MAP_FILE_BUFFER_SIZE];
    size_t size;
    ASSERT_TRUE(ReadMapFile("harrow", true, buffer, sizeof buffer, &size));
    ASSERT_TRUE(DecodeMapImage(buffer, size, &harrow, "harrow"));
    EXPECT_EQ(gMap.picture, harrow.picture);
}

// Saving closes gaps in the text table and so changes name indices. The brush holds such an index
// outside the map, and it has to be renumbered along with the hexes.
TEST_F(HexEditTest, TheBrushKeepsItsNameWhenASaveRenumbersTheNames) {
    ASSERT_TRUE(SetScenarioTitle("Renumbered"));
    ASSERT_TRUE(SetHexName(1, 1, "Gone"));
    ASSERT_TRUE(SetHexName(2, 1, "Kept"));
    Reply([](Dialog* d) {
        DlgType(d, HD_NAME, "Fort Ash");
        DlgClick(d, HD_OK);
    });
    ClickHex(5, 5);
    ClearHexName(1, 1); // leaves a gap the save closes
    // Gives the brush the index of "Fort Ash" again, whatever the calls above did to it.
    gHexData.brush.name = Cell(5, 5).name;
    int before = Cell(5, 5).name;
    ReplyBox(DLG_IDYES);
    Reply([](Dialog* chooser) {
        DlgType(chooser, 101, "renumbered");
        DlgClick(chooser, DLG_IDOK);
    });
    ReplyBox(DLG_IDOK); // the box that says it was saved
    ClickHotspot(HEX_TOOL_SAVE);
    // The freed entry lies before "Fort Ash", so its index must drop. Without that the paint below
    // would prove nothing.
    ASSERT_LT(Cell(5, 5).name, before);
    // A brush left with the old index would point past the moved text, and this hex would not get
    // "Fort Ash".
    ClickHex(6, 5);
    EXPECT_STREQ(GetHexName(6, 5), "Fort Ash");
    EXPECT_STREQ(GetHexName(2, 1), "Kept");
}

TEST_F(HexEditTest, ARightClickOnAToolAsksBeforeItQuits) {
    // Emptied first, so that the text compared below must have been set by this question.
    gYesNoText[0] = 0;
    // Both clicks are made before Pump. The right click opens the question, whose own loop then
    // takes the second click as its answer.
    Click(TOOL_X, ToolY(5), true);
    Click(552, 299); // the question's "no"
    Pump();
    EXPECT_STREQ(gYesNoText, GetText(TEXT_GUI, 578));
    EXPECT_EQ(gAppActive, 1);
    EXPECT_EQ(gGameMode, GAME_MODE_HEX_EDIT);
}

// A zone's mark is drawn on its own hex, not on the one above it.
TEST_F(HexEditTest, AZoneMarkSitsOnItsHex) {
    auto block = [](int c, int r) { return MapPixels(c, r, 15, 12, 12); };
    // Both hexes are cleared and redrawn to give a clean picture for comparison. The blocks are 30
    // by 24 pixels around each centre.
    Cell(4, 4).flags = 0;
    Cell(4, 3).flags = 0;
    RedrawHexFlags(true, true);
    auto hex = block(4, 4), above = block(4, 3);
    ASSERT_FALSE(hex.empty());
    Cell(4, 4).flags = 1u << HEX_DEPLOY_SHIFT;
    RedrawHexFlags(true, true);
    EXPECT_NE(block(4, 4), hex);
    EXPECT_EQ(block(4, 3), above);
}
