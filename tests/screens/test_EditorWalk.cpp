// test_EditorWalk.cpp -- an author's walk: a new map painted and saved, a scenario made on it, saved, listed and played
#include "DialogReplies.h"
#include "ScreenFixture.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/HexPaint.h"
#include "editor/MapEditor.h"
#include "engine/Dialog.h"
#include "opponent/SelfPlay.h"
#include "platform/Bytes.h"
#include "world/Equipment.h"
#include "world/Purchase.h"
#include "world/Values.h"
#include <cstring>
#include <fstream>


// The map editor's toolbar and the editor menu's column: 22 x 22 buttons 30 apart from y 31.
static int ToolY(int i) { return 31 + 30 * i + 11; }
constexpr int TOOL_X = 621, MENU_X = 774;

class EditorWalkTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        gAnswers.clear();
        SetDialogDriver(AnswerDialog);
    }
    void TearDown() override {
        SetDialogDriver(nullptr);
        EXPECT_TRUE(gAnswers.empty()) << gAnswers.size() << " dialog answers left";
        ClearScenario();
        gCurrentMap = -1;
        CopiedGameTest::TearDown();
    }
    // A press on the first hex, moves over the others, the release on the last.
    static void Drag(std::initializer_list<std::pair<int, int>> hexes) {
        bool first = true;
        int x = 0, y = 0;
        for (auto [c, r] : hexes) {
            HexScreen(c, r, &x, &y);
            Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
            if (first)
                Post(WM_LBUTTONDOWN, 0, MouseLParam(x, y));
            first = false;
            Pump(); // the queue keeps only the latest of moves in a row

        }
        Post(WM_LBUTTONUP, 0, MouseLParam(x, y));
        Pump();
    }
    static void ClickHexAt(int c, int r) {
        int x, y;
        HexScreen(c, r, &x, &y);
        ClickAndPump(x, y);
    }
};

TEST_F(EditorWalkTest, NewMapThenNewScenarioSavedListedAndPlayed) {
    // Start screen -> scenario chooser -> editor menu -> map editor.
    Pump();
    ClickAndPump(572, 555);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickAndPump(298, 565);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    ClickAndPump(MENU_X, ToolY(1));
    ASSERT_EQ(gGameMode, GAME_MODE_MAP_EDITOR);

    // The plain picture 0, all Clear, then forest and two cities, and a road.
    gAnswers.push_back([](Dialog* d) { DlgSelect(d, PICTURE_COMBO, 0); DlgClick(d, DLG_IDOK); });
    ClickAndPump(TOOL_X, ToolY(3));
    ASSERT_EQ(gCurrentMap, 0);
    ASSERT_GT(gMap.width, 8);
    ASSERT_GT(gMap.height, 6);
    gAnswers.push_back([](Dialog* d) { DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_CLEAR); DlgClick(d, DLG_IDOK); });
    ClickAndPump(TOOL_X, ToolY(0));
    gAnswers.push_back([](Dialog* d) { DlgClick(d, DLG_IDYES); });
    ClickAndPump(TOOL_X, ToolY(6));
    gAnswers.push_back([](Dialog* d) { DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_CITY); DlgClick(d, DLG_IDOK); });
    ClickAndPump(TOOL_X, ToolY(0));
    ClickHexAt(2, 2);
    ClickHexAt(6, 4);
    gAnswers.push_back([](Dialog* d) { DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_FOREST); DlgClick(d, DLG_IDOK); });
    ClickAndPump(TOOL_X, ToolY(0));
    Drag({{3, 3}, {4, 3}});
    EXPECT_EQ(gMap.cells[2][2].terrain, TERRAIN_CITY);
    EXPECT_EQ(gMap.cells[3][3].terrain, TERRAIN_FOREST);
    EXPECT_EQ(gMap.cells[3][4].terrain, TERRAIN_FOREST);
    EXPECT_EQ(gMap.cells[1][1].terrain, TERRAIN_CLEAR);
    ClickAndPump(TOOL_X, ToolY(7)); // roads
    ASSERT_EQ(gMapEditMode, MAP_EDIT_ROAD);
    Drag({{2, 2}, {3, 2}, {4, 2}});
    EXPECT_NE(gMap.cells[2][2].roads, 0);
    EXPECT_NE(gMap.cells[2][3].roads, 0);
    EXPECT_NE(gMap.cells[2][4].roads, 0);
    ClickAndPump(TOOL_X, ToolY(7));
    gAnswers.push_back([](Dialog* d) { DlgType(d, 101, "walk"); DlgClick(d, DLG_IDOK); });
    ClickAndPump(TOOL_X, ToolY(1));
    MapRecord painted = gMap;
    ClickAndPump(TOOL_X, ToolY(13));
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);

    // The saved map loads back equal.
    ASSERT_TRUE(LoadMapFile("walk.map", true));
    EXPECT_EQ(gMap.picture, 0);
    EXPECT_EQ(gMap.width, painted.width);
    EXPECT_EQ(gMap.height, painted.height);
    EXPECT_EQ(memcmp(gMap.cells, painted.cells, sizeof gMap.cells), 0);

    // Menu -> chooser -> new scenario -> its map.
    ClickAndPump(MENU_X, ToolY(0));
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickAndPump(334, 565);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_LOAD_MAP);
    int row = -1;
    for (int i = 0; i < LoadMapListCount(); i++)
        if (strcmp(LoadMapListName(i), "walk.map") == 0)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, LOAD_MAP_ROWS);
    ClickAndPump(200, 119 + 33 * row + 13);
    ClickAndPump(334, 565);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);
    EXPECT_STREQ(gScenarioHeader.mapName, "walk.map");

    // The configuration: title, one more turn, side 0 defends.
    Click(100, 110);
    for (size_t i = 0; i < strlen(GetText(TEXT_GUI, 244)); i++)
        Key(VK_BACK); // the entry starts from the new-scenario text
    Type("Walk Ridge");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(ScenarioTitleText(), "Walk Ridge");
    EXPECT_EQ(gScenarioHeader.title, 0);
    ClickAndPump(668, 287);
    EXPECT_EQ(gScenarioHeader.totalTurns, 11);
    ClickAndPump(700, 524);
    EXPECT_EQ(gScenarioHeader.offense[0], 0);

    // Validation refuses first: the players have no units.
    ClickAndPump(520, 45);
    ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    ClickAndPump(400, 300);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);

    // Forces come from the players' screens; here each slot gets one unit on its side's city.
    PlaceGroundUnit(0, 2, 3);
    PlaceGroundUnit(1, 6, 5);

    // Player 1's hexes, then player 2's: a victory city each.
    ClickAndPump(343, 45);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    ASSERT_EQ(gCurrentPlayer, 0);
    ClickAndPump(774, 105); // the victory tool
    ClickHexAt(2, 2);
    EXPECT_EQ(GetHexCell(2, 2).flags & (HEX_VICTORY | HEX_OWNER_MASK), HEX_VICTORY | (1u << HEX_OWNER_SHIFT));
    ClickAndPump(774, 539); // next
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    ASSERT_EQ(gCurrentPlayer, 1);
    ClickHexAt(6, 4);
    EXPECT_EQ(GetHexCell(6, 4).flags & (HEX_VICTORY | HEX_OWNER_MASK), HEX_VICTORY | (2u << HEX_OWNER_SHIFT));
    ClickAndPump(774, 539); // the last slot: validation, then the save screen
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_SCENARIO);

    static uint8_t before[SCENARIO_HEADER_SIZE], after[SCENARIO_HEADER_SIZE];
    Click(300, 249);
    Type("walk_s");
    Key(VK_RETURN);
    Pump();
    ASSERT_NE(gGameMode, GAME_MODE_SAVE_SCENARIO);
    std::string path = folder + "/Userzr1/walk_s.scn";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Userzr1/walk_s.ply"));
    // The file keeps each player's base air pool, not the points of a running game.
    static ScenarioHeader edited;
    edited = gScenarioHeader;
    for (PlayerSetup& setup : edited.players)
        setup.airPoints = setup.maxAirPoints;
    ByteWriter w1{before, sizeof before, 0, false};
    WriteScenarioHeader(w1, edited);

    // The file holds the edited header; loaded back, the header and the title are the edited ones.
    std::ifstream in(path, std::ios::binary);
    static uint8_t stored[SCENARIO_HEADER_SIZE];
    in.read(reinterpret_cast<char*>(stored), sizeof stored);
    ASSERT_EQ(size_t(in.gcount()), sizeof stored);
    EXPECT_EQ(memcmp(before, stored, sizeof before), 0);
    ClearPlayerTable();
    gTurn = 0;
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    edited = gScenarioHeader;
    for (PlayerSetup& setup : edited.players)
        setup.airPoints = setup.maxAirPoints; // a load rolls the points of the first turn
    ByteWriter w2{after, sizeof after, 0, false};
    WriteScenarioHeader(w2, edited);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Walk Ridge");
    BuildScenarioCatalog(2);
    bool listed = false;
    for (int i = 0; i < gNumCatalogScenarios; i++)
        listed |= gScenarioCatalog[i].title && strcmp(gScenarioCatalog[i].title, "Walk Ridge") == 0;
    FreeScenarioCatalog();
    EXPECT_TRUE(listed);
    gEditorActive = false;
    ClearPlayerTable();
    gTurn = 0;
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, true));
    SelfPlayResult r{};
    EXPECT_TRUE(PlayComputerGame({1, false, 0}, &r));
    EXPECT_NE(r.result, 255);
    EXPECT_EQ(r.refusedActions, 0u);
}

// The editor menu compiles a campaign script chosen from the game folder and saves the result.
TEST_F(EditorWalkTest, TheMenuCompilesACampaignScriptAndSavesIt) {
    std::filesystem::copy_file(VORDANE_SOURCE_DIR "/data/campaigns/democamp.txt", folder + "/mycamp.txt");
    std::ofstream(folder + "/broken.txt") << "BEGIN_CAMPAIGN\nNO_SUCH_WORD 3\n";
    static std::string shown;
    auto open = [](const char* stem) {
        return [stem](Dialog* d) { DlgType(d, 101, stem); DlgClick(d, DLG_IDOK); };
    };
    auto message = [](Dialog* d) {
        char text[220];
        DlgGetText(d, 100, text, sizeof text);
        shown = text;
        DlgClick(d, DLG_IDOK);
    };
    gAnswers.push_back([](Dialog* d) { DlgClick(d, DLG_IDOK); }); // save before compiling: refused
    SaveCampaignCommand();
    gAnswers.push_back(open("broken"));
    gAnswers.push_back(message);
    CompileCampaignScriptCommand();
    EXPECT_EQ(shown.rfind("Line ", 0), 0u) << shown;
    gAnswers.push_back(open("mycamp"));
    gAnswers.push_back(message);
    CompileCampaignScriptCommand();
    EXPECT_EQ(shown, "The campaign script compiled. Save it with the next command.");
    gAnswers.push_back(open("mine"));
    SaveCampaignCommand();
    EXPECT_TRUE(std::filesystem::exists(folder + "/Scenzr1/mine.cam"));
    EXPECT_GT(std::filesystem::file_size(folder + "/Scenzr1/mine.cam"), 0u);
}
