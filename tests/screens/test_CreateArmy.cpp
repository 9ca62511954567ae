// test_CreateArmy.cpp -- the create-army dialog through the driver: its commands, ranges, slots and saved arrivals
#include "ScreenFixture.h"
#include "editor/CreateArmy.h"
#include "editor/EditScenario.h"
#include "engine/Dialog.h"
#include "platform/Diag.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/TextTables.h"
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Demo equipment: 1 US infantry, 2 US tank, 3 US recon, 13 Chinese infantry, 14 Chinese tank.
constexpr int US_INFANTRY = 1, US_TANK = 2, US_RECON = 3, CH_INFANTRY = 13, CH_TANK = 14;
// These set the limits of the arrival hex: X runs from 0 to 19 and Y from 0 to 14.
constexpr int MAP_WIDTH = 20, MAP_HEIGHT = 15;
constexpr char CANCEL[] = "\x1b"; // a prompt answer that presses Cancel

// The driver receives nothing but the dialog, so the script, the prompt answers and the collected
// messages reach it through these file-wide variables.
static std::function<void(Dialog*)> gArmyScript;
// Taken from the front, one for each name prompt. TearDown fails the test if any are left, which
// means an expected prompt never opened.
static std::deque<std::string> gPromptAnswers;
// Message box texts in the order they appeared, kept across several runs of the dialog until a
// test clears them.
static std::vector<std::string> gMessages;

// Called for each dialog that opens, also from inside a script: a click on Add with a bad value
// opens a message box, which comes back here and is answered before the click returns. Each known
// dialog is left through one of its buttons.
static void Drive(Dialog* d) {
    switch (DlgTemplateId(d)) {
    case DIALOG_MESSAGE_BOX_ID: {
        char text[320];
        DlgGetText(d, 100, text, sizeof text);
        gMessages.push_back(text);
        DlgClick(d, DLG_IDOK);
        break;
    }
    case DIALOG_PROMPT_ID: {
        // A failed ASSERT returns from this function at once, so front() is not called on an empty
        // queue.
        ASSERT_FALSE(gPromptAnswers.empty()) << "a name prompt nobody answers";
        std::string answer = gPromptAnswers.front();
        gPromptAnswers.pop_front();
        // Cancel is kept apart from an empty answer: "" goes on below and is typed and confirmed
        // with OK.
        if (answer == CANCEL) {
            DlgClick(d, DLG_IDCANCEL);
            break;
        }
        DlgType(d, 100, answer.c_str());
        DlgClick(d, DLG_IDOK);
        break;
    }
    case CREATE_ARMY_DIALOG_ID:
        gArmyScript(d);
        // Pressed even when a failed ASSERT ended the script early, so scripts need no closing
        // click of their own.
        DlgClick(d, CA_QUIT);
        break;
    default: ADD_FAILURE() << "dialog " << DlgTemplateId(d) << " opened unexpectedly";
    }
}

// Returns a std::string so that comparisons look at the characters. Two plain char pointers would
// be compared by address.
static std::string Row(const Dialog* d, int id, int row) {
    char text[DIALOG_ROW_SIZE];
    DlgGetRow(d, id, row, text, sizeof text);
    return text;
}
static std::string Text(const Dialog* d, int id) {
    char text[DIALOG_TEXT_SIZE];
    DlgGetText(d, id, text, sizeof text);
    return text;
}
// The equipment combo's row of the record, chosen as a person picks it.
static void PickEquipment(Dialog* d, int equipment) {
    // The row of a record depends on the filters, so it is looked up by the name shown, and the
    // first match wins. A record hidden by a filter is reported as a failure, and the selection
    // stays as it was.
    for (int i = 0; i < DlgCount(d, CA_EQUIPMENT); i++)
        if (Row(d, CA_EQUIPMENT, i) == GetText(TEXT_EQUIP_NAMES, equipment)) {
            DlgSelect(d, CA_EQUIPMENT, i);
            return;
        }
    ADD_FAILURE() << "equipment " << equipment << " is not listed";
}
// Texts rather than numbers, so that "" and "-1" can be typed too. Braces fill from the front and
// the rest keep these valid defaults: {"3", "13"} is level 3, strength 13, turn 0, with X and Y at
// 0.
struct Fields {
    const char* level = "0";
    const char* strength = "10";
    const char* turn = "0";
    const char* x = "0";
    const char* y = "0";
};
// Leader and attachment combos are not touched here; a test that needs them selects them itself.
static void Type(Dialog* d, const Fields& f) {
    DlgType(d, CA_LEVEL, f.level);
    DlgType(d, CA_STRENGTH, f.strength);
    DlgType(d, CA_TURN, f.turn);
    DlgType(d, CA_COLUMN, f.x);
    DlgType(d, CA_ROW, f.y);
}
// A refusal is not returned: it shows as a message in gMessages and an unchanged row count, which
// the caller has to check.
static void Add(Dialog* d, int equipment, const Fields& f = {}) {
    PickEquipment(d, equipment);
    Type(d, f);
    DlgClick(d, CA_ADD);
}
// Counts by status over the whole slot, because a deleted unit leaves a gap between used ones.
static int UsedUnits(int slot) {
    int n = 0;
    for (const Unit& u : gUnitTable[slot])
        n += u.status != UNIT_FREE;
    return n;
}

// Gives each test an empty scenario with a small known map and answers every dialog through Drive.
// A test hands its clicks to Run as a script, then checks the unit tables after the dialog has
// closed.
class CreateArmyTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        ClearScenario();
        SetNewScenarioDefaults();
        // Set after the scenario defaults, so the range checks work with this size.
        gMap.width = MAP_WIDTH;
        gMap.height = MAP_HEIGHT;
        // The dialog opens on the slot of the current player, so a test that wants the other slot
        // changes this before Run.
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gMessages.clear();
        gPromptAnswers.clear();
        SetDialogDriver(Drive);
    }
    void TearDown() override {
        SetDialogDriver(nullptr);
        EXPECT_TRUE(gPromptAnswers.empty());
        ClearScenario();
        CopiedGameTest::TearDown();
    }
    // Runs the dialog with the script; the driver presses QUIT after it.
    static bool Run(std::function<void(Dialog*)> script) {
        // The dialog runs to its end inside this call, so a script may capture the caller's locals
        // by reference.
        gArmyScript = std::move(script);
        // The tests expect true after a unit was added, and false when every command was refused
        // or had nothing to act on.
        return RunCreateArmyDialog();
    }
    // The dialog adds one unit of each equipment to the current slot.
    static void AddUnits(std::initializer_list<int> equipment) {
        Run([&](Dialog* d) {
            for (int e : equipment)
                Add(d, e);
        });
    }
};

TEST_F(CreateArmyTest, AddStoresTheFieldsAndTheArrivalOnlyForALaterTurn) {
    EXPECT_TRUE(Run([](Dialog* d) {
        EXPECT_EQ(Text(d, CA_PLAYER_FIRST + 0), "United States");
        EXPECT_EQ(Text(d, CA_PLAYER_FIRST + 1), "China");
        EXPECT_EQ(Text(d, CA_PLAYER_FIRST + 2), "None");
        EXPECT_EQ(Text(d, CA_VALUE_FIRST + 0), "0/5000");
        EXPECT_EQ(Text(d, CA_VALUE_FIRST + 2), "n/a");
        EXPECT_EQ(DlgGetSel(d, CA_EQUIPMENT), 1);      // row 1 on opening
        // Column 30 lies outside the map of 20 and would be refused if it were read, so the
        // missing message shows that turn 0 skips both fields.
        Add(d, US_TANK, {"1", "11", "0", "30", "30"}); // no arrival: X and Y are not read
        Add(d, US_INFANTRY, {"2", "12", "3", "10", "12"});
        EXPECT_EQ(DlgCount(d, CA_UNITS), 2);
        EXPECT_EQ(Row(d, CA_UNITS, 1), GetText(TEXT_EQUIP_NAMES, US_INFANTRY));
        EXPECT_EQ(DlgGetSel(d, CA_UNITS), 1); // the new unit's row
        EXPECT_EQ(Row(d, CA_UNIT_INFO, 4), std::string(GetText(TEXT_MISC, 33)) + " 12");
        // The value text must move away from its opening state once units are added.
        EXPECT_NE(Text(d, CA_VALUE_FIRST + 0), "0/5000");
    }));
    EXPECT_TRUE(gMessages.empty());
    // Units fill the slot in the order they were added: the tank is unit 0, the infantry unit 1.
    const Unit& tank = gUnitTable[0][0];
    EXPECT_EQ(tank.status, UNIT_OFF_MAP);
    EXPECT_EQ(tank.baseEquip, US_TANK);
    EXPECT_EQ(tank.arrivalTurn, 0);
    EXPECT_NE(tank.col, 30);
    EXPECT_EQ(tank.level, 1);
    EXPECT_EQ(tank.flags & (UNIT_GRADE_1 | UNIT_GRADE_2), 0u); // level 1: no grade
    EXPECT_TRUE(tank.flags & UNIT_AUXILIARY);
    const Unit& rifles = gUnitTable[0][1];
    EXPECT_EQ(rifles.arrivalTurn, 3);
    EXPECT_EQ(rifles.col, 10);
    EXPECT_EQ(rifles.row, 12);
    EXPECT_EQ(rifles.level, 2);
    EXPECT_EQ(rifles.startLevel, 2);
    // Level 2 is stored with 200 experience and, in the next check, with the first grade bit
    // alone.
    EXPECT_EQ(rifles.experience, 200);
    EXPECT_EQ(rifles.flags & (UNIT_GRADE_1 | UNIT_GRADE_2), UNIT_GRADE_1);
    EXPECT_EQ(rifles.strength, 12);
    EXPECT_EQ(rifles.maxStrength, 12);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gSelectedUnit, 1); // both keep what the dialog left
    // The army list ties a row of the dialog to a unit index. Both are 1 here because nothing was
    // deleted; after a deletion they can differ.
    EXPECT_EQ(gCreateArmyList[0][1].unit, 1);
    EXPECT_EQ(gCreateArmyList[0][1].row, 1);
    // A double click shows the unit's values in a box titled with its equipment.
    static std::string title;
    // The old box function is put back after the run. Otherwise later messages would end in the
    // lambda and not in Drive.
    MessageBoxFn box = gMessageBox;
    // The lambda has no captures; title is static so that it can be written all the same.
    gMessageBox = [](const char* caption, const char*, bool) {
        title = caption;
        return ANSWER_OK;
    };
    Run([](Dialog* d) { DlgDoubleClick(d, CA_UNITS, 0); });
    gMessageBox = box;
    EXPECT_EQ(title, GetText(TEXT_EQUIP_NAMES, US_TANK));
}

// Each field refuses what lies outside its range with a message naming it; nothing is added or changed.
TEST_F(CreateArmyTest, EveryFieldRefusesValuesOutsideItsRange) {
    // One bad field and the message it must bring. Left-out fields keep the defaults of Fields.
    struct Case {
        Fields f;
        const char* message;
    };
    // The upper strength limit moves with the level: level 2 stops at 12, while the edge case
    // below takes 16 at level 6, so 10 plus the level in both. The X and Y cases use turn 3, since
    // turn 0 would leave those fields unread.
    static const Case cases[] = {
        {{"7", "10"}, "Exp Level must be a number from 0 to 6."},
        {{"-1", "10"}, "Exp Level must be a number from 0 to 6."},
        {{"", "10"}, "Exp Level must be a number from 0 to 6."},
        {{"2", "0"}, "Under Strength must be a number from 1 to 12."},
        {{"2", "13"}, "Under Strength must be a number from 1 to 12."},
        {{"0", "10", "11"}, "Turn must be a number from 0 to 10."},
        {{"0", "10", "-1"}, "Turn must be a number from 0 to 10."},
        {{"0", "10", "3", "20", "5"}, "X must be a number from 0 to 19."},
        {{"0", "10", "3", "-1", "5"}, "X must be a number from 0 to 19."},
        {{"0", "10", "3", "5", "15"}, "Y must be a number from 0 to 14."},
    };
    // One unit is put in first so that Replace has a row to work on.
    AddUnits({US_TANK});
    // A copy of the whole record: a refused Replace must not change a single field, not even one
    // typed correctly.
    Unit before = gUnitTable[0][0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        gMessages.clear();
        EXPECT_FALSE(Run([&](Dialog* d) {
            Add(d, US_INFANTRY, c.f);
            EXPECT_EQ(DlgCount(d, CA_UNITS), 1);
            // Selecting a row also brings the unit's own equipment into the combo, so the recon
            // has to be picked after it, not before.
            DlgSelect(d, CA_UNITS, 0);
            PickEquipment(d, US_RECON);
            Type(d, c.f);
            DlgClick(d, CA_REPLACE);
        }));
        // One message from Add and one from Replace: each stops with a single message for the bad
        // field.
        ASSERT_EQ(gMessages.size(), 2u);
        EXPECT_EQ(gMessages[0], c.message);
        EXPECT_EQ(gMessages[1], c.message);
        EXPECT_EQ(UsedUnits(0), 1);
        EXPECT_EQ(memcmp(&gUnitTable[0][0], &before, sizeof before), 0);
    }
    // The edges themselves are taken.
    gMessages.clear();
    // The highest value of every field at once: level 6, strength 16, turn 10, column 19, row 14.
    EXPECT_TRUE(Run([](Dialog* d) { Add(d, US_INFANTRY, {"6", "16", "10", "19", "14"}); }));
    EXPECT_TRUE(gMessages.empty());
    EXPECT_EQ(gUnitTable[0][1].maxStrength, 16);
    EXPECT_EQ(gUnitTable[0][1].col, 19);
}

TEST_F(CreateArmyTest, ReplaceChangesTheEquipmentAndKeepsAGivenName) {
    AddUnits({US_INFANTRY, US_INFANTRY});
    gPromptAnswers = {"Iron Guard"};
    Run([](Dialog* d) {
        // Only the second unit gets a name. After the same Replace on both, row 0 must follow the
        // new equipment and row 1 must not.
        DlgSelect(d, CA_UNITS, 1);
        DlgClick(d, CA_RENAME);
        for (int row : {0, 1}) {
            DlgSelect(d, CA_UNITS, row);
            PickEquipment(d, CH_TANK);
            Type(d, {"3", "13"});
            DlgClick(d, CA_REPLACE);
        }
        EXPECT_EQ(Row(d, CA_UNITS, 0), GetText(TEXT_EQUIP_NAMES, CH_TANK));
        EXPECT_EQ(Row(d, CA_UNITS, 1), "Iron Guard");
    });
    // The braces copy the two units, which is enough for reading; a write through u would not
    // reach the table.
    for (const Unit& u : {gUnitTable[0][0], gUnitTable[0][1]}) {
        EXPECT_EQ(u.baseEquip, CH_TANK);
        EXPECT_EQ(u.currentEquip, CH_TANK);
        // The pointer to the equipment record has to change together with the two equipment
        // numbers.
        EXPECT_EQ(u.equipment, &gEquipTable[CH_TANK]);
        EXPECT_EQ(u.nation, gEquipTable[CH_TANK].nation);
        // Ammunition is set anew from the new equipment, to twice its maximum.
        EXPECT_EQ(u.ammo, 2 * gEquipTable[CH_TANK].maxAmmo);
        EXPECT_EQ(u.level, 3);
        EXPECT_EQ(u.maxStrength, 13);
    }
    // An unnamed unit takes its name from the equipment, so its name index has to follow the
    // replacement.
    EXPECT_EQ(gUnitTable[0][0].nameIndex, gEquipTable[CH_TANK].equipIndex);
    EXPECT_STREQ(GetUnitName(&gUnitTable[0][1]), "Iron Guard");
    // Without a selected row Replace, Delete and Rename change nothing; Rename says why.
    Unit before = gUnitTable[0][0];
    EXPECT_FALSE(Run([](Dialog* d) {
        DlgClick(d, CA_REPLACE);
        DlgClick(d, CA_DELETE);
        DlgClick(d, CA_RENAME);
    }));
    EXPECT_EQ(memcmp(&gUnitTable[0][0], &before, sizeof before), 0);
    EXPECT_EQ(UsedUnits(0), 2);
    // Nothing cleared the messages since SetUp, so this one is Rename's alone: neither the adds
    // nor the replacements brought any.
    ASSERT_EQ(gMessages.size(), 1u);
}

TEST_F(CreateArmyTest, DeleteMovesLaterRowsUpAndDeleteArmyEmptiesOnlyTheSlot) {
    AddUnits({US_INFANTRY, US_TANK, US_RECON});
    // Fills the second slot too, so that Delete Army can be seen to leave it alone.
    gCurrentPlayer = 1;
    AddUnits({CH_INFANTRY});
    gCurrentPlayer = 0;
    Run([](Dialog* d) {
        DlgSelect(d, CA_UNITS, 1);
        DlgClick(d, CA_DELETE);
        // After a deletion no unit is selected; the next row does not take over by itself.
        EXPECT_EQ(gSelectedUnit, -1);
        ASSERT_EQ(DlgCount(d, CA_UNITS), 2);
        EXPECT_EQ(Row(d, CA_UNITS, 1), GetText(TEXT_EQUIP_NAMES, US_RECON));
        // The rows and the army list agree: row 1 is the recon, and it is what a click selects.
        DlgSelect(d, CA_UNITS, 1);
        // Rows move up but units stay where they are in the table: the recon is now row 1 and
        // still unit 2, with unit 1 free between them.
        EXPECT_EQ(gSelectedUnit, 2);
        EXPECT_EQ(Row(d, CA_UNIT_INFO, 2), GetText(TEXT_EQUIP_NAMES, US_RECON));
        // A unit added now takes the free slot and its place in the list.
        Add(d, US_TANK);
        EXPECT_EQ(gSelectedUnit, 1);
        // The row is read from the selection, because the new unit need not be the last row.
        EXPECT_EQ(Row(d, CA_UNITS, DlgGetSel(d, CA_UNITS)), GetText(TEXT_EQUIP_NAMES, US_TANK));
        EXPECT_EQ(DlgCount(d, CA_UNITS), 3);
    });
    EXPECT_EQ(gUnitTable[0][1].baseEquip, US_TANK);
    EXPECT_EQ(UsedUnits(0), 3);
    Run([](Dialog* d) {
        DlgClick(d, CA_DELETE_ARMY);
        EXPECT_EQ(DlgCount(d, CA_UNITS), 0);
        EXPECT_EQ(Text(d, CA_VALUE_FIRST + 0), "0/5000");
        // Clicking a player switches the list to that slot, and the choice outlives the dialog, as
        // the last check shows.
        DlgClick(d, CA_PLAYER_FIRST + 1);
        EXPECT_EQ(DlgCount(d, CA_UNITS), 1);
    });
    EXPECT_EQ(UsedUnits(0), 0);
    EXPECT_EQ(UsedUnits(1), 1);
    EXPECT_EQ(gCurrentPlayer, 1);
}

TEST_F(CreateArmyTest, RenameTakesAtMost19CharactersReusesItsEntryAndCancelChangesNothing) {
    AddUnits({US_INFANTRY, US_TANK});
    // One answer for each of the four clicks on Rename: too long, a normal name, Cancel and empty.
    // The last two must leave the second name standing.
    gPromptAnswers = {"Highland Rifle Brigade", "Second Name", CANCEL, ""};
    Run([](Dialog* d) {
        DlgSelect(d, CA_UNITS, 0);
        DlgClick(d, CA_RENAME);
        // The answer has 22 characters and is cut after 19, in the middle of the last word.
        EXPECT_EQ(Row(d, CA_UNITS, 0), "Highland Rifle Brig");
        DlgClick(d, CA_RENAME);
        DlgClick(d, CA_RENAME); // cancelled
        DlgClick(d, CA_RENAME); // empty
        EXPECT_EQ(Row(d, CA_UNITS, 0), "Second Name");
    });
    const Unit& u = gUnitTable[0][0];
    EXPECT_STREQ(GetUnitName(&u), "Second Name");
    EXPECT_TRUE(u.flags & UNIT_SCENARIO_NAME);
    EXPECT_FALSE(u.flags & UNIT_RENAMED);
    // A second entry for the second name would give 3 here.
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO_UNIT_NAMES), 2); // "dummy" and the unit's one entry
}

TEST_F(CreateArmyTest, LeaderAndAttachmentCombosMapToTheirCodes) {
    Run([](Dialog* d) {
        // The random leader is the last row, so the count is its row number plus one.
        EXPECT_EQ(DlgCount(d, CA_LEADER_POWER), CA_LEADER_RANDOM_ENTRY + 1);
        EXPECT_EQ(DlgCount(d, CA_ATTACHMENT_1), ATTACH_COUNT);
        PickEquipment(d, US_INFANTRY);
        DlgSelect(d, CA_LEADER_POWER, 5);
        DlgSelect(d, CA_ATTACHMENT_1, ATTACH_FIST);
        DlgSelect(d, CA_ATTACHMENT_2, ATTACH_MUNITION);
        DlgClick(d, CA_ADD);
        DlgSelect(d, CA_LEADER_POWER, CA_LEADER_RANDOM_ENTRY);
        DlgSelect(d, CA_ATTACHMENT_1, 0);
        DlgClick(d, CA_ADD);
        // Moves the combo away first, so that the 5 found below must come from the selected unit
        // and not from an earlier choice.
        DlgSelect(d, CA_LEADER_POWER, 0);
        DlgSelect(d, CA_UNITS, 0);
        EXPECT_EQ(DlgGetSel(d, CA_LEADER_POWER), 5);
        EXPECT_EQ(DlgGetSel(d, CA_ATTACHMENT_2), ATTACH_MUNITION);
        DlgSelect(d, CA_UNITS, 1);
        EXPECT_EQ(DlgGetSel(d, CA_LEADER_POWER), CA_LEADER_RANDOM_ENTRY);
        EXPECT_EQ(DlgGetSel(d, CA_ATTACHMENT_1), 0);
    });
    // The stored power is a code and not the row: row 5 is kept as 13, and selecting the unit
    // turns 13 back into row 5.
    EXPECT_EQ(gUnitTable[0][0].leaderPower, 13);
    EXPECT_EQ(gUnitTable[0][0].attachment1, ATTACH_FIST);
    EXPECT_EQ(gUnitTable[0][0].attachment2, ATTACH_MUNITION);
    EXPECT_EQ(gUnitTable[0][1].leaderPower, LEADER_POWER_RANDOM);
    // A leader record made for the old power goes when the power changes.
    Unit& u = gUnitTable[0][0];
    int leader = AllocLeader(0);
    ASSERT_GE(leader, 0);
    // The unit keeps the index plus one, so that 0 can mean no leader: record 0 is stored as 1.
    u.leaderSlot = uint8_t(leader + 1);
    Run([](Dialog* d) {
        DlgSelect(d, CA_UNITS, 0);
        DlgSelect(d, CA_LEADER_POWER, 0);
        DlgClick(d, CA_REPLACE);
    });
    EXPECT_EQ(u.leaderPower, 0);
    EXPECT_EQ(u.leaderSlot, 0);
    // Clearing the unit's link is not enough; the record itself must be free for another leader.
    EXPECT_FALSE(gLeaderTable[0][leader].flags & LEADER_IN_USE);
}

TEST_F(CreateArmyTest, ChoosingAUnitHiddenByTheFiltersResetsOnlyTheDifferingOne) {
    gCurrentPlayer = 1;
    AddUnits({CH_TANK});
    Run([](Dialog* d) {
        // These two filters hide the Chinese tank, which is the unit in the list.
        DlgSelect(d, CA_NATION_FILTER, gEquipTable[US_TANK].nation);
        DlgSelect(d, CA_CLASS_FILTER, CLASS_TANK);
        int16_t tanks[MAX_EQUIP];
        // The same list the combo should show, built directly, gives both the expected count and
        // the name in row 1.
        int listed = BuildEquipmentList(gEquipTable[US_TANK].nation, CLASS_TANK, tanks, MAX_EQUIP);
        ASSERT_EQ(DlgCount(d, CA_EQUIPMENT), listed);
        EXPECT_EQ(Row(d, CA_EQUIPMENT, DlgGetSel(d, CA_EQUIPMENT)), GetText(TEXT_EQUIP_NAMES, tanks[1])); // row 1
        DlgSelect(d, CA_UNITS, 0);
        // The unit is of another nation, so this filter goes back to 0. It is a tank, so the class
        // filter stays as set.
        EXPECT_EQ(DlgGetSel(d, CA_NATION_FILTER), 0);
        EXPECT_EQ(DlgGetSel(d, CA_CLASS_FILTER), CLASS_TANK);
        EXPECT_EQ(Row(d, CA_EQUIPMENT, DlgGetSel(d, CA_EQUIPMENT)), GetText(TEXT_EQUIP_NAMES, CH_TANK));
        // A nation with no equipment of the class leaves nothing to add.
        DlgSelect(d, CA_NATION_FILTER, 20);
        EXPECT_EQ(DlgCount(d, CA_EQUIPMENT), 0);
        DlgClick(d, CA_ADD);
        DlgClick(d, CA_REPLACE);
    });
    // With an empty equipment list neither Add nor Replace may touch the slot.
    EXPECT_EQ(UsedUnits(1), 1);
    EXPECT_EQ(gUnitTable[1][0].baseEquip, CH_TANK);
}

// The arrival turn and hex go into the scenario file and come back with the unit.
TEST_F(CreateArmyTest, ArrivalsAreSavedWithTheScenarioAndLoadedBack) {
    ASSERT_TRUE(SetScenarioTitle("Arrivals"));
    gPromptAnswers = {"Late Column"};
    Run([](Dialog* d) {
        Add(d, US_TANK, {"2", "11"});
        Add(d, US_INFANTRY, {"1", "9", "4", "7", "8"});
        // Add leaves the new unit selected, so the name goes to the infantry without a click on
        // its row.
        DlgClick(d, CA_RENAME);
        DlgClick(d, CA_PLAYER_FIRST + 1);
        // An arrival at the limits: last turn, first column, last row.
        Add(d, CH_INFANTRY, {"0", "10", "10", "0", "14"});
    });
    std::string path = folder + "/Userzr1/arrivals.scn";
    // The folder has to exist before the save can create a file in it.
    std::filesystem::create_directories(folder + "/Userzr1");
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), false));
    // Emptied before loading, so that no unit found below can be left over from the dialog.
    ClearScenario();
    ASSERT_EQ(UsedUnits(0) + UsedUnits(1), 0);
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    ASSERT_EQ(UsedUnits(0), 2);
    ASSERT_EQ(UsedUnits(1), 1);
    // Found by its equipment, so the check does not depend on which place the loaded unit took.
    const Unit* late = nullptr;
    for (const Unit& u : gUnitTable[0])
        if (u.status != UNIT_FREE && u.baseEquip == US_INFANTRY)
            late = &u;
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->arrivalTurn, 4);
    EXPECT_EQ(late->col, 7);
    EXPECT_EQ(late->row, 8);
    EXPECT_EQ(late->level, 1);
    EXPECT_EQ(late->maxStrength, 9);
    EXPECT_STREQ(GetUnitName(late), "Late Column");
    EXPECT_EQ(gUnitTable[1][0].arrivalTurn, 10);
    EXPECT_EQ(gUnitTable[1][0].row, 14);
}
