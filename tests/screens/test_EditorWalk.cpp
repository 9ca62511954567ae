// test_EditorWalk.cpp -- an author's walk: a new map painted and saved, a scenario made on it, saved, listed and played
#include "DialogReplies.h"
#include "ScreenFixture.h"
#include "editor/EditorBar.h"
#include "editor/CreateArmy.h"
#include "editor/EditScenario.h"
#include "editor/HexFlags.h"
#include "editor/EditorModes.h"
#include "editor/HexPaint.h"
#include "editor/MapEditor.h"
#include "editor/PlayersScreen.h"
#include "editor/PrestigeSchedule.h"
#include "engine/Dialog.h"
#include "opponent/SelfPlay.h"
#include "platform/Bytes.h"
#include "screens/Purchase.h"
#include "world/Equipment.h"
#include "world/Purchase.h"
#include "world/Values.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    // The saved scenario, loaded as the game loads it, played by the computer on every side to a result.
    static void PlaysToAResult(const std::string& path, int32_t seed) {
        gEditorActive = false;
        ClearPlayerTable();
        gTurn = 0;
        ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, true));
        SelfPlayResult r{};
        EXPECT_TRUE(PlayComputerGame({seed, false, 0}, &r));
        EXPECT_NE(r.result, 255);
        EXPECT_EQ(r.refusedActions, 0u);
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
    ClickHotspot(START_EDITOR);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    EXPECT_NE(strstr(GetText(TEXT_GUI, gHotspotList[CHOOSER_MENU].text), "editor menu"), nullptr)
        << "the help names the button's job";
    ClickHotspot(CHOOSER_MENU);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    ClickHotspot(EDIT_MENU_MAP_EDITOR);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP_EDITOR);

    // The plain picture 0, all Clear, then forest and two cities, and a road.
    gAnswers.push_back([](Dialog* d) {
        DlgSelect(d, PICTURE_COMBO, 0);
        DlgClick(d, DLG_IDOK);
    });
    ClickHotspot(MAP_TOOL_PICTURE);
    ASSERT_EQ(gCurrentMap, 0);
    ASSERT_GT(gMap.width, 8);
    ASSERT_GT(gMap.height, 6);
    gAnswers.push_back([](Dialog* d) {
        DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_CLEAR);
        DlgClick(d, DLG_IDOK);
    });
    ClickHotspot(MAP_TOOL_BRUSH);
    gAnswers.push_back([](Dialog* d) { DlgClick(d, DLG_IDYES); });
    ClickHotspot(MAP_TOOL_FILL);
    gAnswers.push_back([](Dialog* d) {
        DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_CITY);
        DlgClick(d, DLG_IDOK);
    });
    ClickHotspot(MAP_TOOL_BRUSH);
    ClickHexAt(2, 2);
    ClickHexAt(6, 4);
    gAnswers.push_back([](Dialog* d) {
        DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_FOREST);
        DlgClick(d, DLG_IDOK);
    });
    ClickHotspot(MAP_TOOL_BRUSH);
    Drag({{3, 3}, {4, 3}});
    EXPECT_EQ(gMap.cells[2][2].terrain, TERRAIN_CITY);
    EXPECT_EQ(gMap.cells[3][3].terrain, TERRAIN_FOREST);
    EXPECT_EQ(gMap.cells[3][4].terrain, TERRAIN_FOREST);
    EXPECT_EQ(gMap.cells[1][1].terrain, TERRAIN_CLEAR);
    ClickHotspot(MAP_TOOL_ROADS); // roads
    ASSERT_EQ(gMapEditor.mode, MAP_EDIT_ROAD);
    Drag({{2, 2}, {3, 2}, {4, 2}});
    EXPECT_NE(gMap.cells[2][2].roads, 0);
    EXPECT_NE(gMap.cells[2][3].roads, 0);
    EXPECT_NE(gMap.cells[2][4].roads, 0);
    ClickHotspot(MAP_TOOL_ROADS);
    static std::string told;
    gAnswers.push_back(TypeNameAndConfirm("walk"));
    gAnswers.push_back(KeepMessageAndClose(&told));
    ClickHotspot(MAP_TOOL_SAVE);
    EXPECT_EQ(told, std::string("walk.map ") + GetText(TEXT_GUI, 240)) << "the save says it was done";
    MapRecord painted = gMap;
    ClickHotspot(MAP_TOOL_LEAVE);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);

    // The saved map loads back equal.
    ASSERT_TRUE(LoadMapFile("walk.map", true));
    EXPECT_EQ(gMap.picture, 0);
    EXPECT_EQ(gMap.width, painted.width);
    EXPECT_EQ(gMap.height, painted.height);
    EXPECT_EQ(memcmp(gMap.cells, painted.cells, sizeof gMap.cells), 0);

    // Menu -> chooser -> new scenario -> its map.
    ClickHotspot(EDIT_MENU_CHOOSER);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickHotspot(CHOOSER_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_LOAD_MAP);
    int row = -1;
    for (int i = 0; i < LoadMapListCount(); i++)
        if (strcmp(LoadMapListName(i), "walk.map") == 0)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, LOAD_MAP_ROWS);
    ClickHotspot(LOAD_MAP_FIRST_ROW + row);
    ClickHotspot(LOAD_MAP_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);
    EXPECT_STREQ(gScenarioHeader.mapName, "walk.map");

    // The configuration: title, one more turn, side 0 defends.
    Click(100, 110);
    Type("Walk Ridge"); // in place of the new-scenario text
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(ScenarioTitleText(), "Walk Ridge");
    EXPECT_EQ(gScenarioHeader.title, 0);
    ClickHotspot(CONFIG_TOTAL);
    EXPECT_EQ(gScenarioHeader.totalTurns, 11);
    ClickHotspot(CONFIG_OFFENSE0_NO);
    EXPECT_EQ(gScenarioHeader.offense[0], 0);

    // Validation refuses first: the players have no units.
    ClickHotspot(BAR_SAVE);
    ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    ClickAndPump(400, 300);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);

    // Forces come from the players' screens; here each slot gets one unit on its side's city.
    PlaceGroundUnit(0, 2, 3);
    PlaceGroundUnit(1, 6, 5);

    // Player 1's hexes, then player 2's: a victory city each.
    ClickHotspot(BAR_HEXES_1);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    ASSERT_EQ(gCurrentPlayer, 0);
    ClickHotspot(HEX_PAINT_VICTORY); // the victory tool
    ClickHexAt(2, 2);
    EXPECT_EQ(GetHexCell(2, 2).flags & (HEX_VICTORY | HEX_OWNER_MASK), HEX_VICTORY | (1u << HEX_OWNER_SHIFT));
    ClickHotspot(HEX_PAINT_NEXT); // next
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    ASSERT_EQ(gCurrentPlayer, 1);
    ClickHexAt(6, 4);
    EXPECT_EQ(GetHexCell(6, 4).flags & (HEX_VICTORY | HEX_OWNER_MASK), HEX_VICTORY | (2u << HEX_OWNER_SHIFT));
    ClickHotspot(HEX_PAINT_NEXT); // the last slot: validation, then the save screen
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_SCENARIO);

    static uint8_t before[SCENARIO_HEADER_SIZE], after[SCENARIO_HEADER_SIZE];
    Click(300, 249);
    Type("walk_s");
    Key(VK_RETURN);
    Click(400, 300); // the box that says it was saved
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
    PlaysToAResult(path, 1);
}

// The editor menu's import reads an equipment text from the game folder and says it was done.
TEST_F(EditorWalkTest, TheMenuImportsEquipmentAndSaysSo) {
    std::filesystem::copy_file(VORDANE_SOURCE_DIR "/data/equipment.tsv", folder + "/kit.txt");
    Pump();
    ClickHotspot(START_EDITOR);
    ClickHotspot(CHOOSER_MENU);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    static std::string told;
    gAnswers.push_back(TypeNameAndConfirm("kit"));
    gAnswers.push_back(KeepMessageAndClose(&told));
    ClickHotspot(EDIT_MENU_IMPORT_EQUIPMENT);
    EXPECT_EQ(told, std::string("kit.txt ") + GetText(TEXT_GUI, 460));
}

// The editor menu compiles a campaign script chosen from the game folder and saves the result.
TEST_F(EditorWalkTest, TheMenuCompilesACampaignScriptAndSavesIt) {
    std::filesystem::copy_file(VORDANE_SOURCE_DIR "/data/campaigns/democamp.txt", folder + "/mycamp.txt");
    std::ofstream(folder + "/broken.txt") << "BEGIN_CAMPAIGN\nNO_SUCH_WORD 3\n";
    static std::string shown;
    auto message = KeepMessageAndClose(&shown);
    gAnswers.push_back([](Dialog* d) { DlgClick(d, DLG_IDOK); }); // save before compiling: refused
    SaveCampaignCommand();
    gAnswers.push_back(TypeNameAndConfirm("broken"));
    gAnswers.push_back(message);
    CompileCampaignScriptCommand();
    EXPECT_EQ(shown.rfind("Line ", 0), 0u) << shown;
    gAnswers.push_back(TypeNameAndConfirm("mycamp"));
    gAnswers.push_back(message);
    CompileCampaignScriptCommand();
    EXPECT_EQ(shown, "The campaign script compiled. Save it with the next command.");
    gAnswers.push_back(TypeNameAndConfirm("mine"));
    gAnswers.push_back(message);
    SaveCampaignCommand();
    EXPECT_EQ(shown, std::string("mine.cam ") + GetText(TEXT_GUI, 240));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Scenzr1/mine.cam"));
    EXPECT_GT(std::filesystem::file_size(folder + "/Scenzr1/mine.cam"), 0u);
}

// Clear hexes of a band of columns, away from the map's edges: where a ground unit may stand.
static std::vector<std::pair<int, int>> ClearHexesIn(int fromCol, int toCol, size_t n) {
    std::vector<std::pair<int, int>> out;
    for (int r = 2; r < gMap.height - 3 && out.size() < n; r++)
        for (int c = fromCol; c <= toCol && c < gMap.width - 1 && out.size() < n; c++)
            if (gMap.cells[r][c].terrain == TERRAIN_CLEAR && !gMap.cells[r][c].roads)
                out.push_back({c, r});
    return out;
}

// The defined equipment of the name, -1 none.
static int EquipmentNamed(const char* name) {
    for (int i = 1; i < MAX_EQUIP; i++)
        if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && strcmp(GetText(TEXT_EQUIP_NAMES, i), name) == 0)
            return i;
    return -1;
}

// What a saved unit must keep.
struct UnitFacts {
    int equipment, status, col, row, arrival, strength, level;
    std::string name;
    bool operator==(const UnitFacts&) const = default;
};
static std::vector<UnitFacts> UnitsOf(int slot) {
    std::vector<UnitFacts> out;
    for (Unit& u : gUnitTable[slot])
        if (u.status != UNIT_FREE)
            out.push_back({u.baseEquip, u.status, u.col, u.row, u.arrivalTurn, u.strength, u.level, GetUnitName(&u)});
    std::sort(out.begin(), out.end(), [](const UnitFacts& a, const UnitFacts& b) { return a.name < b.name; });
    return out;
}

// From an empty scenario to a saved one of three players, with zones, a prestige schedule and a reinforcement,
// all through the screens and their dialogs; it loads back equal and plays to a result.
TEST_F(EditorWalkTest, ThreePlayersZonesScheduleAndReinforcementsSavedLoadedAndPlayed) {
    Pump();
    ClickHotspot(START_EDITOR);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickHotspot(CHOOSER_OK); // a new scenario: its map first
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_LOAD_MAP);
    int row = -1;
    for (int i = 0; i < LoadMapListCount(); i++)
        if (strcmp(LoadMapListName(i), "harrow.map") == 0)
            row = i;
    ASSERT_GE(row, 0);
    ClickHotspot(LOAD_MAP_FIRST_ROW + row);
    ClickHotspot(LOAD_MAP_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);

    Click(100, 110);
    for (size_t i = 0; i < strlen(GetText(TEXT_GUI, 244)); i++)
        Key(VK_BACK);
    Type("Three Fords");
    Key(VK_RETURN);
    Pump();
    ASSERT_STREQ(ScenarioTitleText(), "Three Fords");

    // Players: a third slot on side 1 with the first slot's country and a second one.
    ClickHotspot(BAR_PLAYERS);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYERS);
    ClickHotspot(PLAYERS_COUNT + 2);
    ASSERT_TRUE(gPlayerTable[2].playing);
    ASSERT_FALSE(gPlayerTable[3].playing);
    ClickHotspot(PLAYERS_PALETTE + 1); // country 1 from the palette
    ClickHotspot(PLAYERS_COUNTRY + 2);
    ClickHotspot(PLAYERS_PALETTE + 2); // and country 2 as its ally
    ClickHotspot(PLAYERS_COUNTRY + 2 + MAX_PLAYERS);
    ClickHotspot(PLAYERS_SIDE + 2 * 2 + 1);
    ClickHotspot(PLAYERS_PRESTIGE_UP + 2); // prestige 5000 -> 5500
    const PlayerSetup& third = gScenarioHeader.players[2];
    EXPECT_EQ(third.nations[0], 1);
    EXPECT_EQ(third.nations[1], 2);
    EXPECT_EQ(third.side, 1);
    EXPECT_EQ(gPlayerTable[2].side, 1);
    EXPECT_EQ(third.startPrestige, 5500);

    // Next: slot 0's hexes, and from there the hex-flag screen.
    ClickHotspot(PLAYERS_NEXT);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    ASSERT_EQ(gCurrentPlayer, 0);
    ClickHotspot(HEX_PAINT_HEX_FLAGS);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);

    // Each slot: a zone, a victory hex for the first slot of each side, a ground unit bought and placed there.
    const int bands[3][2] = {{2, 6}, {gMap.width - 7, gMap.width - 3}, {7, 11}};
    for (int p = 0; p < 3; p++) {
        SCOPED_TRACE(p);
        for (int k = 0; k < 4 && gHexFlags.player != p; k++)
            ClickHotspot(HEX_FLAG_NEXT_PLAYER);
        ASSERT_EQ(gHexFlags.player, p);
        ASSERT_EQ(gCurrentPlayer, p);
        auto hexes = ClearHexesIn(bands[p][0], bands[p][1], 3);
        ASSERT_EQ(hexes.size(), 3u);
        ClickHotspot(HEX_FLAG_ZONE);
        for (auto [c, r] : hexes)
            ClickHex(c, r);
        for (auto [c, r] : hexes)
            EXPECT_EQ(GetHexCell(c, r).flags & HEX_DEPLOY_MASK, uint32_t(p + 1) << HEX_DEPLOY_SHIFT);
        if (p < 2) {
            ClickHotspot(HEX_FLAG_VICTORY);
            ClickHex(hexes[2].first, hexes[2].second);
            EXPECT_TRUE(GetHexCell(hexes[2].first, hexes[2].second).flags & HEX_VICTORY);
        }
        ClickHotspot(HEX_FLAG_OWNER);
        ClickHex(hexes[1].first, hexes[1].second);
        EXPECT_EQ(GetHexCell(hexes[1].first, hexes[1].second).flags & HEX_OWNER_MASK, uint32_t(p + 1)
                                                                                          << HEX_OWNER_SHIFT);

        if (p == 1) { // the schedule: turns 3 and 6 bring prestige
            ClickHotspot(HEX_FLAG_SCHEDULE);
            ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PRESTIGE);
            for (int t : {2, 5, 5})
                ClickHotspot(SCHEDULE_UP + t);
            EXPECT_EQ(gScenarioHeader.players[1].prestigePerTurn[2], 10);
            EXPECT_EQ(gScenarioHeader.players[1].prestigePerTurn[5], 20);
            EXPECT_EQ(gScenarioHeader.players[0].prestigePerTurn[5], 0);
            ClickHotspot(SCHEDULE_BACK);
            ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
            ASSERT_EQ(gHexFlags.player, 1);
        }

        ClickHotspot(HEX_FLAG_PURCHASE);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PURCHASE);
        int card = -1;
        for (int c = 0; c < 10 && gPurchase.buyListTop + c < gBuyCount && card < 0; c++) {
            int cls = gEquipTable[gBuyList[gPurchase.buyListTop + c]].equipClass;
            if (cls == CLASS_INFANTRY || cls == CLASS_TANK || cls == CLASS_RECON)
                card = c;
        }
        ASSERT_GE(card, 0) << "no ground unit to buy";
        int32_t before = gPrestige[p];
        ClickAndPump(180 + 142 * (card % 2), 95 + 86 * (card / 2));
        ClickAndPump(582, 527); // buy
        EXPECT_LT(gPrestige[p], before);
        ClickAndPump(736, 527); // done: the new unit waits for its place
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_DEPLOY);
        ASSERT_EQ(gPlaceCount, 1);
        Unit* bought = GetUnitPtr(p, gPickedPlaceUnit);
        ASSERT_NE(bought, nullptr);
        ClickHex(hexes[0].first, hexes[0].second);
        EXPECT_EQ(bought->status, UNIT_ON_MAP);
        EXPECT_EQ(bought->col, hexes[0].first);
        ClickAndPump(774, 539);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
        EXPECT_EQ(gCurrentPlayer, p);
        ClickHotspot(HEX_PAINT_HEX_FLAGS);
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
    }

    // Reinforcements through the hex-editing screen's create-army dialog: slot 2 gets a named unit on turn 3,
    // slot 1 one on turn 5.
    ClickHotspot(HEX_FLAG_CHOOSER);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickHotspot(CHOOSER_MENU);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    ClickHotspot(EDIT_MENU_HEX_EDIT);
    ASSERT_EQ(gGameMode, GAME_MODE_HEX_EDIT);
    // Slot's first infantry added with the fields: level, strength, arrival turn, X, Y.
    static auto add = [](Dialog* d, int slot, std::array<const char*, 5> fields) {
        DlgClick(d, CA_PLAYER_FIRST + slot);
        int row = -1;
        for (int i = 0; i < DlgCount(d, CA_EQUIPMENT) && row < 0; i++) {
            char text[DIALOG_ROW_SIZE];
            DlgGetRow(d, CA_EQUIPMENT, i, text, sizeof text);
            int e = EquipmentNamed(text);
            if (e > 0 && gEquipTable[e].equipClass == CLASS_INFANTRY)
                row = i;
        }
        ASSERT_GE(row, 0) << "no infantry for slot " << slot;
        DlgSelect(d, CA_EQUIPMENT, row);
        const int ids[5] = {CA_LEVEL, CA_STRENGTH, CA_TURN, CA_COLUMN, CA_ROW};
        for (int k = 0; k < 5; k++)
            DlgType(d, ids[k], fields[k]);
        DlgClick(d, CA_ADD);
    };
    gAnswers.push_back([](Dialog* d) {
        ASSERT_EQ(DlgTemplateId(d), CREATE_ARMY_DIALOG_ID);
        add(d, 2, {"2", "9", "3", "8", "6"});
        DlgClick(d, CA_RENAME); // the new unit is the selected row; the prompt takes the next answer
        add(d, 1, {"0", "10", "5", "20", "9"});
        DlgClick(d, CA_QUIT);
    });
    gAnswers.push_back([](Dialog* d) {
        ASSERT_EQ(DlgTemplateId(d), DIALOG_PROMPT_ID);
        DlgType(d, 100, "Relief Column");
        DlgClick(d, DLG_IDOK);
    });
    ClickHotspot(HEX_TOOL_CREATE_ARMY);
    ASSERT_TRUE(gAnswers.empty());
    int relief = -1, late = -1;
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        if (gUnitTable[2][i].status == UNIT_OFF_MAP)
            relief = i;
        if (gUnitTable[1][i].status == UNIT_OFF_MAP)
            late = i;
    }
    ASSERT_GE(relief, 0);
    ASSERT_GE(late, 0);
    EXPECT_EQ(gUnitTable[2][relief].arrivalTurn, 3);
    EXPECT_EQ(gUnitTable[2][relief].col, 8);
    EXPECT_EQ(gUnitTable[2][relief].row, 6);
    EXPECT_STREQ(GetUnitName(&gUnitTable[2][relief]), "Relief Column");
    EXPECT_EQ(gUnitTable[1][late].arrivalTurn, 5);
    ClickHotspot(HEX_TOOL_LEAVE);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_MENU);
    EXPECT_TRUE(gPlayerTable[2].playing) << "leaving the hex editing keeps the third slot";

    // The menu -> the chooser -> slot 0's hexes; next walks the three slots to the checks and the save screen.
    ClickHotspot(EDIT_MENU_CHOOSER);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_SCENARIO_LIST);
    ClickHotspot(BAR_HEXES_1);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    for (int p = 0; p < 3; p++) {
        ASSERT_EQ(gCurrentPlayer, p);
        ClickHotspot(HEX_PAINT_NEXT);
    }
    ASSERT_EQ(gGameMode, GAME_MODE_SAVE_SCENARIO) << "the checks refused with " << ValidateScenario();
    Click(300, 249);
    Type("fords");
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    ASSERT_NE(gGameMode, GAME_MODE_SAVE_SCENARIO);
    static ScenarioHeader edited;
    edited = gScenarioHeader; // as saved: with the unit counts and the description's name
    std::vector<UnitFacts> units[3] = {UnitsOf(0), UnitsOf(1), UnitsOf(2)};
    std::string path = folder + "/Userzr1/fords.scn";
    ASSERT_TRUE(std::filesystem::exists(path));

    // Loaded back: the header with its player setups, schedule and hex cells, the units and the names.
    ClearScenario();
    ClearPlayerTable();
    gTurn = 0;
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, false));
    static uint8_t before[SCENARIO_HEADER_SIZE], after[SCENARIO_HEADER_SIZE];
    static ScenarioHeader loaded;
    loaded = gScenarioHeader;
    for (ScenarioHeader* h : {&edited, &loaded})
        for (PlayerSetup& setup : h->players)
            setup.airPoints = setup.maxAirPoints;
    ByteWriter w1{before, sizeof before, 0, false}, w2{after, sizeof after, 0, false};
    WriteScenarioHeader(w1, edited);
    WriteScenarioHeader(w2, loaded);
    for (size_t i = 0; i < SCENARIO_HEADER_SIZE; i++)
        EXPECT_EQ(before[i], after[i]) << "header byte " << i;
    EXPECT_EQ(memcmp(edited.hexes, loaded.hexes, sizeof edited.hexes), 0);
    EXPECT_EQ(memcmp(edited.players, loaded.players, sizeof edited.players), 0);
    EXPECT_EQ(loaded.players[1].prestigePerTurn[5], 20);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, gScenarioHeader.title), "Three Fords");
    for (int p = 0; p < 3; p++)
        EXPECT_EQ(UnitsOf(p), units[p]) << "slot " << p;
    EXPECT_TRUE(UnitsOf(3).empty());
    for (int p = 0; p < 3; p++)
        EXPECT_TRUE(gPlayerTable[p].playing) << p;
    EXPECT_EQ(gPlayerTable[2].side, 1);

    // It plays to a result.
    PlaysToAResult(path, 3);
}
