// The save and load screens, the in-game menu, the quick save and the e-mail turn, through the message queue.
#include "ScreenFixture.h"
#include "editor/EditScenario.h"
#include "editor/HexFlags.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "screens/LoadSave.h"
#include "screens/Start.h"
#include "world/SaveGame.h"
#include "world/SlotPassword.h"
#include "world/TextTables.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int MENU_BUTTON_X = 774, MENU_BUTTON_Y = 539;
constexpr int END_TURN_X = 774, END_TURN_Y = 450;
constexpr int FILE_OK_X = 526, FILE_OK_Y = 483;
constexpr int MENU_OK_X = 513, MENU_OK_Y = 304;
constexpr int YES_X = 513, YES_Y = 304;

int RowY(int row) { return 249 + 27 * row; }

class LoadSaveTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        fs::remove_all(folder + "/save");
        fs::create_directories(folder + "/save");
        gStart.emailGame = 0;
        ClearSidePasswords();
    }
    void TearDown() override {
        gStart.emailGame = 0;
        ClearSidePasswords();
        CopiedGameTest::TearDown();
    }
    std::string Save(const char* name) { return folder + "/save/" + name; }
    // The demo from the scenario choice (reached from the start screen, or there already) with both
    // slots played by persons, then the map screen.
    void StartDemo() {
        if (gGameMode == GAME_MODE_START_SCREEN)
            ClickHotspot(START_PLAY_SCENARIO);
        ASSERT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
        if (!gStart.emailGame)
            ClickHotspot(CHOICE_PERSON_2);
        ClickAndPump(166, 50);
        ClickHotspot(CHOICE_START);
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        AddStartDeployment(); // the turns below pass through each side's deployment
        GoTo(GAME_MODE_MAP);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    // A row double-clicked on the load screen.
    static void LoadRow(int row) {
        Click(300, RowY(row));
        Click(300, RowY(row));
        Pump();
    }
    static int ListIndexOf(const char* name) {
        for (int i = 0; i < gLoadSave.count; i++)
            if (gLoadSave.files[i].name && strcmp(gLoadSave.files[i].name, name) == 0)
                return i;
        return -1;
    }
};

TEST_F(LoadSaveTest, SaveFromTheMenuWithADescriptionThenLoadFromTheStartScreen) {
    StartDemo();
    Unit& tank = gUnitTable[0][1];
    ASSERT_NE(tank.status, UNIT_FREE);
    int col = tank.col, row = tank.row, strength = tank.strength;

    // The in-game menu: Save, OK.
    ClickAndPump(MENU_BUTTON_X, MENU_BUTTON_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_GAME_MENU);
    EXPECT_TRUE(gHotspotList[GAME_MENU_LOAD].flags & HOTSPOT_ACTIVE);
    EXPECT_TRUE(gHotspotList[GAME_MENU_SAVE].flags & HOTSPOT_ACTIVE);
    ClickHotspot(GAME_MENU_SAVE);
    EXPECT_EQ(gLoadSave.menuChoice, GAME_MENU_SAVE);
    ClickAndPump(MENU_OK_X, MENU_OK_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    EXPECT_EQ(gLoadSave.count, 1) << "only the new-file row";

    // The new-file row: a name, a description, and the confirmation box.
    Click(300, RowY(0));
    Type("ridge");
    Key(VK_RETURN);
    Type("Tank waits at the ford");
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    ASSERT_TRUE(fs::exists(Save("ridge.sav"))) << "the kind's extension added";

    // The game moves on; then the menu's Quit to the start screen.
    tank.strength = uint8_t(strength - 3);
    gTurn = 5;
    ClickAndPump(MENU_BUTTON_X, MENU_BUTTON_Y);
    ClickHotspot(GAME_MENU_NEW_GAME);
    Click(MENU_OK_X, MENU_OK_Y);
    Click(YES_X, YES_Y); // the game changed since its save: leave it all the same
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_START_SCREEN);

    // The start screen's load button: the list shows the save with its description.
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    int entry = ListIndexOf("ridge.sav");
    ASSERT_GE(entry, 0);
    ASSERT_NE(gLoadSave.files[entry].description, nullptr);
    EXPECT_STREQ(gLoadSave.files[entry].description, "Tank waits at the ford");
    ClickAndPump(300, RowY(entry));
    EXPECT_STREQ(gSaveDescription, "Tank waits at the ford");
    ClickAndPump(FILE_OK_X, FILE_OK_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(tank.col, col);
    EXPECT_EQ(tank.row, row);
    EXPECT_EQ(tank.strength, strength);

    // Saving over the same file: its row clicked twice saves at once, without a description.
    Command(CMD_SAVE_GAME);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    int again = ListIndexOf("ridge.sav");
    ASSERT_EQ(again, 1);
    gTurn = 3;
    Click(300, RowY(1));
    Click(300, RowY(1)); // ends the name entry on its own row: saved under the name shown, once asked
    Click(YES_X, YES_Y);
    Click(400, 300);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    char description[SAVE_DESCRIPTION_SIZE] = {};
    std::ifstream f(Save("ridge.sav"), std::ios::binary);
    f.seekg(SAVE_OFF_DESCRIPTION);
    f.read(description, sizeof description - 1);
    EXPECT_STREQ(description, "Tank waits at the ford") << "the description stays";
    EXPECT_EQ(fs::directory_iterator(folder + "/save")->path().filename(), "ridge.sav");

    // A new name for a chosen save: the new file is written, then the chosen one goes. A name
    // taken from a file with an inner dot is cut at its last dot.
    fs::copy_file(Save("ridge.sav"), Save("a.b.sav"));
    Command(CMD_SAVE_GAME);
    Pump();
    ASSERT_EQ(ListIndexOf("a.b.sav"), 1);
    Click(300, RowY(1));
    Key(VK_RETURN); // the name as it stands: "a.b"
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    EXPECT_TRUE(fs::exists(Save("a.sav")));
    EXPECT_FALSE(fs::exists(Save("a.b.sav")));
    Command(CMD_SAVE_GAME);
    Pump();
    Click(300, RowY(ListIndexOf("ridge.sav")));
    for (int i = 0; i < 5; i++)
        Key(VK_BACK);
    Type("hill");
    Key(VK_RETURN);
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    EXPECT_TRUE(fs::exists(Save("hill.sav")));
    EXPECT_FALSE(fs::exists(Save("ridge.sav")));
    // Escape in the name entry saves nothing and drops the selection.
    Command(CMD_SAVE_GAME);
    Pump();
    Click(300, RowY(0));
    Type("never");
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    EXPECT_EQ(gLoadSave.selection, -1);
    EXPECT_FALSE(fs::exists(Save("never.sav")));
}

TEST_F(LoadSaveTest, AnEmptyLoadListSaysSo) {
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    const Hotspot& row = gHotspotList[0];
    int said = TextPixels(row.left, row.top, row.right, row.bottom, 9);
    Key(VK_ESCAPE);
    Pump();
    std::ofstream(Save("a.sav")) << "x";
    ClickHotspot(START_LOAD_GAME);
    EXPECT_GT(said, 50);
    EXPECT_EQ(gLoadSave.count, 1);
    EXPECT_EQ(TextPixels(row.left + 60, row.top, row.right, row.bottom, 9), 0) << "a list with a file does not";
    Key(VK_ESCAPE);
    Pump();
}

// A file that cannot be loaded says on screen which it is and why; a click goes back to the list,
// and a named pipe among the saves neither hangs the list nor the load.
TEST_F(LoadSaveTest, ARefusedSaveIsNamedOnScreenWithTheReason) {
    std::ofstream(Save("a-short.sav")) << "x";
    std::ofstream(Save("b-short.csv")) << std::string(20000, 'y');
    ASSERT_EQ(mkfifo(Save("c-pipe.sav").c_str(), 0644), 0);
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    ASSERT_EQ(gLoadSave.count, 3);
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {{"a-short.sav", "damaged"}, {"b-short.csv", "damaged"}, {"c-pipe.sav", "not a file"}};
    // Beside the file panel, where a long refusal's box reaches.
    auto besidePanel = [] { return gBackBuffer->pixels[300 * gBackBuffer->width + 160]; };
    const uint16_t before = besidePanel();
    for (int row = 0; row < 3; row++) {
        SCOPED_TRACE(cases[row].file);
        LoadRow(row);
        ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
        EXPECT_NE(strstr(gPanelText, cases[row].file), nullptr) << gPanelText;
        EXPECT_NE(strstr(gPanelText, cases[row].why), nullptr) << gPanelText;
        ClickAndPump(400, 300);
        EXPECT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
        EXPECT_EQ(gLoadSave.count, 3);
        EXPECT_EQ(gCurrentPlayer, -1) << "nothing was loaded";
        EXPECT_EQ(besidePanel(), before) << "the box leaves nothing behind";
    }
}

// A file that stands under the name is replaced only after a Yes, whether its row was picked or its name typed.
TEST_F(LoadSaveTest, SavingOverAFileAsksFirst) {
    StartDemo();
    ASSERT_TRUE(QuickSaveGame());
    std::string quick = std::string(GetText(TEXT_GUI, 449)) + ".sav";
    auto bytes = [&] {
        std::ifstream f(Save(quick.c_str()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string before = bytes();
    gTurn = 4; // the game moves on
    struct Way {
        const char* what;
        bool typed;
        bool yes;
    };
    const Way ways[] = {{"picked, No", false, false}, {"typed, No", true, false}, {"typed, Yes", true, true}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        Command(CMD_SAVE_GAME);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
        int row = w.typed ? 0 : ListIndexOf(quick.c_str());
        ASSERT_GE(row, 0);
        Click(300, RowY(row));
        if (w.typed) {
            Type(GetText(TEXT_GUI, 449));
            Key(VK_RETURN);
            Key(VK_RETURN); // the description as it stands
        } else {
            Click(300, RowY(row)); // the picked row again: its name as it stands
        }
        gYesNoText[0] = 0;
        if (w.yes) {
            Click(YES_X, YES_Y);
            Click(400, 300); // the confirmation
        } else {
            Key(VK_ESCAPE); // the question's No
        }
        Pump();
        if (!w.yes) {
            EXPECT_EQ(std::string(gYesNoText), quick + " " + GetText(TEXT_GUI, 598));
            EXPECT_EQ(gGameMode, GAME_MODE_SAVE_GAME) << "No keeps the save screen";
            EXPECT_EQ(bytes(), before);
            Key(VK_ESCAPE);
            Pump();
            EXPECT_EQ(gGameMode, GAME_MODE_MAP);
        }
    }
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_NE(bytes(), before);
}

// Closing the window, Ctrl+Q and the menu's New game ask while the game differs from its last save;
// No leaves everything as it was.
TEST_F(LoadSaveTest, LeavingAChangedGameAsksFirst) {
    StartDemo();
    // Each way of quitting, answered No.
    for (uint32_t message : {uint32_t(WM_COMMAND), uint32_t(WM_CLOSE)}) {
        gYesNoText[0] = 0;
        Post(message, message == WM_COMMAND ? uint32_t(CMD_QUIT) : 0);
        Key(VK_ESCAPE); // the question's No
        Pump();
        EXPECT_STREQ(gYesNoText, GetText(TEXT_GUI, 578)) << message;
        EXPECT_EQ(gGameMode, GAME_MODE_MAP) << message;
    }
    ASSERT_TRUE(QuickSaveGame());
    gMapScrollX += 40; // the view and the selection are no change
    gSelectedUnit = 1;
    EXPECT_FALSE(GameChangedSinceSave());
    EXPECT_EXIT(
        {
            Command(CMD_QUIT);
            Pump();
            _exit(5);
        },
        testing::ExitedWithCode(0), "")
        << "saved: no question";

    // The game moves on: the menu's New game asks; No keeps the menu and the game.
    Unit& tank = gUnitTable[0][1];
    tank.strength = uint8_t(tank.strength - 1);
    ASSERT_TRUE(GameChangedSinceSave());
    ClickAndPump(MENU_BUTTON_X, MENU_BUTTON_Y);
    ClickHotspot(GAME_MENU_NEW_GAME);
    gYesNoText[0] = 0;
    Click(MENU_OK_X, MENU_OK_Y);
    Key(VK_ESCAPE); // the question's No
    Pump();
    EXPECT_STREQ(gYesNoText, GetText(TEXT_GUI, 599));
    EXPECT_EQ(gGameMode, GAME_MODE_GAME_MENU);
    EXPECT_TRUE(GameChangedSinceSave());
    Click(MENU_OK_X, MENU_OK_Y);
    Click(YES_X, YES_Y);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    EXPECT_EXIT(
        {
            Command(CMD_QUIT);
            Pump();
            _exit(5);
        },
        testing::ExitedWithCode(0), "")
        << "no game: no question";

    // A game just loaded has nothing to lose.
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    int entry = ListIndexOf((std::string(GetText(TEXT_GUI, 449)) + ".sav").c_str());
    ASSERT_GE(entry, 0);
    LoadRow(entry);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_FALSE(GameChangedSinceSave());
}

TEST_F(LoadSaveTest, UndoIsGreyedAfterALoad) {
    StartDemo();
    Unit& tank = gUnitTable[0][1];
    gSelectedUnit = int16_t(tank.unitIx);
    ASSERT_TRUE(QuickSaveGame());
    gUndoAllowed = 1; // a move made before the load
    Command(CMD_LOAD_GAME);
    Pump();
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    int entry = ListIndexOf((std::string(GetText(TEXT_GUI, 449)) + ".sav").c_str());
    ASSERT_GE(entry, 0);
    LoadRow(entry);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ASSERT_EQ(gSelectedUnit, tank.unitIx) << "the saved selection is back";
    EXPECT_EQ(gUndoAllowed, 0);
    EXPECT_FALSE(gHotspotList[2].flags & HOTSPOT_ACTIVE) << "undo is greyed";
}

TEST_F(LoadSaveTest, QuittingOverTheStrategicMapKeepsTheGridSetting) {
    StartDemo();
    if (!gHexGridOn)
        Command(CMD_HEX_GRID);
    Command(CMD_STRATEGIC_MAP);
    Pump();
    ASSERT_TRUE(gStrategicMap);
    ASSERT_FALSE(gHexGridOn) << "the strategic map hides the grid";
    ASSERT_TRUE(QuickSaveGame());
    EXPECT_EXIT(
        {
            Command(CMD_QUIT);
            Pump();
            _exit(5);
        },
        testing::ExitedWithCode(0), "");
    std::ifstream f(folder + "/ostrels.int", std::ios::binary);
    std::string settings((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GT(settings.size(), 10u);
    EXPECT_EQ(settings[10], 1) << "the grid stays on for the next start";
}

TEST_F(LoadSaveTest, TheLoadListSortsBothKindsAndPagesByEight) {
    for (const char* name : {"b.sav", "A.csv", "c.SAV", "d.csv", "E.sav", "f.sav", "g.sav", "h.csv", "i.sav", "J.sav",
                             "skip.eml", "skip.txt"})
        std::ofstream(Save(name)) << "x";
    ClickHotspot(START_LOAD_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    ASSERT_EQ(gLoadSave.count, 10);
    const char* order[] = {"A.csv", "b.sav", "c.SAV", "d.csv", "E.sav", "f.sav", "g.sav", "h.csv", "i.sav", "J.sav"};
    for (int i = 0; i < 10; i++)
        EXPECT_STREQ(gLoadSave.files[i].name, order[i]) << i;
    Command(CMD_SCROLL_DOWN);
    Pump();
    EXPECT_EQ(gLoadSave.top, 2);
    ClickHotspot(SAVE_PAGE_DOWN);
    EXPECT_EQ(gLoadSave.top, 2);
    ClickHotspot(SAVE_PAGE_UP);
    EXPECT_EQ(gLoadSave.top, 0);
    // A damaged file is refused with a word: the screen stays and nothing is loaded.
    LoadRow(0);
    EXPECT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    ClickAndPump(400, 300);
    EXPECT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);

    for (const char* name : {"b.sav", "c.SAV", "d.csv", "E.sav", "f.sav"})
        fs::remove(Save(name));
    ClickHotspot(START_LOAD_GAME);
    EXPECT_EQ(gLoadSave.count, 5);
    ClickHotspot(SAVE_PAGE_DOWN);
    EXPECT_EQ(gLoadSave.top, 0);
    // A single click 500 ms after the previous one on the same row only selects it.
    ClickAndPump(300, RowY(0));
    PlatformAdvanceClock(500);
    ClickAndPump(300, RowY(0));
    EXPECT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    EXPECT_EQ(gLoadSave.selection, 0);
    Key(VK_ESCAPE);
    Pump();

    // Files beyond the list's 500 entries are not listed.
    for (int i = 0; i < 501; i++)
        std::ofstream(Save(("many" + std::to_string(i) + ".sav").c_str())) << "x";
    ClickHotspot(START_LOAD_GAME);
    EXPECT_EQ(gLoadSave.count, SAVE_LIST_SIZE);
}

TEST_F(LoadSaveTest, MenuGreysWhatTheGameKindForbids) {
    StartDemo();
    gStart.emailGame = 1;
    ClickAndPump(MENU_BUTTON_X, MENU_BUTTON_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_GAME_MENU);
    EXPECT_TRUE(gHotspotList[GAME_MENU_LOAD].flags & HOTSPOT_ACTIVE);
    EXPECT_FALSE(gHotspotList[GAME_MENU_SAVE].flags & HOTSPOT_ACTIVE) << "an e-mail game is saved by END TURN";
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    gStart.emailGame = 0;
    gMultiPlayerActive = true;
    ClickAndPump(MENU_BUTTON_X, MENU_BUTTON_Y);
    EXPECT_FALSE(gHotspotList[GAME_MENU_LOAD].flags & HOTSPOT_ACTIVE);
    EXPECT_FALSE(gHotspotList[GAME_MENU_SAVE].flags & HOTSPOT_ACTIVE);
    gMultiPlayerActive = false;
    ClickHotspot(GAME_MENU_CANCEL);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(LoadSaveTest, AGameLoadedInTheEditorOpensTheHexFlagScreen) {
    StartDemo();
    Command(CMD_QUICK_SAVE);
    Pump();
    std::string quick = std::string(GetText(TEXT_GUI, 449)) + ".sav";
    ASSERT_TRUE(fs::exists(Save(quick.c_str())));
    gEditorActive = true;
    GoTo(GAME_MODE_EDITOR_HEX_FLAGS);
    ClickHotspot(HEX_FLAG_MENU); // the in-game menu, then its Load
    ASSERT_EQ(gGameMode, GAME_MODE_GAME_MENU);
    ClickHotspot(GAME_MENU_LOAD);
    ClickAndPump(MENU_OK_X, MENU_OK_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
    int entry = ListIndexOf(quick.c_str());
    ASSERT_GE(entry, 0) << "the editor's load screen lists the saved games";
    ClickAndPump(300, RowY(entry));
    ClickAndPump(FILE_OK_X, FILE_OK_Y);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
    gEditorActive = false;
    ClearScenario();
}

TEST_F(LoadSaveTest, EndTurnAndItsKeyWriteTheQuickSave) {
    StartDemo();
    std::string quick = Save((std::string(GetText(TEXT_GUI, 449)) + ".sav").c_str());
    Command(CMD_QUICK_SAVE);
    Pump();
    ASSERT_TRUE(fs::exists(quick));
    fs::remove(quick);
    ClickAndPump(END_TURN_X, END_TURN_Y);
    EXPECT_TRUE(fs::exists(quick));
    EXPECT_EQ(gCurrentPlayer, 1);
}

TEST_F(LoadSaveTest, EmailTurnsPassTheFileAndCheckEachSlotsPassword) {
    // The first person: a new e-mail game with a password, one turn, saved as the e-mail file.
    // Long passwords, so the checks below cannot find them by chance in a verifier's random salt.
    ClickHotspot(START_EMAIL_GAME);
    ASSERT_EQ(gGameMode, GAME_MODE_EMAIL_CHOICE);
    ClickHotspot(EMAIL_NEW_GAME);
    Click(513, 300);
    Type("firstsecret");
    Key(VK_RETURN);
    Pump(40);
    ASSERT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
    StartDemo();
    ClickAndPump(END_TURN_X, END_TURN_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    EXPECT_EQ(gLoadSave.fileKind, SAVE_KIND_EMAIL);
    Click(300, RowY(0));
    Type("turn1");
    Key(VK_RETURN);
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN) << "the turn goes to the other person";
    ASSERT_TRUE(fs::exists(Save("turn1.eml")));

    auto openEmail = [&](const char* file, const char* password) {
        ClickHotspot(START_EMAIL_GAME);
        ClickHotspot(EMAIL_LOAD_GAME);
        ClickHotspot(EMAIL_OK);
        ASSERT_EQ(gGameMode, GAME_MODE_LOAD_GAME);
        int entry = ListIndexOf(file);
        ASSERT_GE(entry, 0);
        Click(300, RowY(entry));
        Click(300, RowY(entry));
        Type(password);
        Key(VK_RETURN);
        Click(400, 300); // the refusal's box, or the turn information screen
        Pump(80);
    };
    // The second person opens it: slot 1 has no password yet and takes the typed one.
    openEmail("turn1.eml", "secondsecret");
    EXPECT_EQ(gCurrentPlayer, 1);
    EXPECT_EQ(gStart.emailGame, 1);
    EXPECT_EQ(strstr(gEntryBuffer, "secondsecret"), nullptr);
    GoTo(GAME_MODE_MAP);
    ClickAndPump(END_TURN_X, END_TURN_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    Click(300, RowY(0));
    Type("turn2");
    Key(VK_RETURN);
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    ASSERT_TRUE(fs::exists(Save("turn2.eml")));
    std::ifstream f(Save("turn2.eml"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("secondsecret"), std::string::npos);
    EXPECT_EQ(bytes.find("firstsecret"), std::string::npos);

    // A wrong password for slot 0: refused before the file replaces anything, so what this machine
    // held (the second person's game as sent) stays as it was, its turn's end included.
    int units = CountAllUnits();
    openEmail("turn2.eml", "firstsecreu");
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    EXPECT_EQ(gStart.emailGame, 0);
    EXPECT_EQ(CountAllUnits(), units);
    EXPECT_EQ(gCurrentPlayer, 1);
    EXPECT_EQ(gPlayerTable[1].done, 1);
    // The right one: the new round starts with slot 0.
    openEmail("turn2.eml", "firstsecret");
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gTurn, 2);
    EXPECT_GT(CountAllUnits(), 0);
}

} // namespace
