// test_FirstPlay.cpp -- the demo as a person first meets it: what the fog shows, the selection after
// deployment, the status lines, the next-unit key, the option toggles and the turn panel's keys
#include "ScreenFixture.h"
#include "engine/Mapobj.h"
#include "engine/Text.h"
#include "screens/Deploy.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "screens/TurnScreens.h"
#include "world/Dossier.h"
#include "world/Hex.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FirstPlayTest : public ScreenTest {
protected:
    static uint16_t Pixel(int x, int y) { return gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x]; }
    static std::vector<uint16_t> Strip(int top, int bottom) {
        std::vector<uint16_t> v;
        for (int y = top; y <= bottom; y++)
            for (int x = 0; x < 760; x++)
                v.push_back(Pixel(x, y));
        return v;
    }
    static void Hover(int x, int y) {
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        Pump();
        PlatformAdvanceClock(200); // pointer moves are served at most every 100 ms
        Pump(2);
    }
    static void HoverHex(int col, int row) {
        int x, y;
        HexScreen(col, row, &x, &y);
        Hover(x, y);
    }
    // The lines after hovering a then b are the lines of b alone: nothing of a's longer text stays.
    static void ExpectCleanLinesAfter(int colA, int rowA, int colB, int rowB, const char* where) {
        HoverHex(colA, rowA);
        HoverHex(colB, rowB);
        std::vector<uint16_t> top = Strip(0, 21), bottom = Strip(572, 599);
        RequestRedraw(true);
        Hover(gMapWindowLeft + 5, 300);
        HoverHex(colB, rowB);
        EXPECT_EQ(Strip(0, 21), top) << where;
        EXPECT_EQ(Strip(572, 599), bottom) << where;
    }
};

} // namespace

TEST_F(FirstPlayTest, TheLastPlacedUnitMovesOnTheFirstClickAfterDeployment) {
    StartDemo();
    PlaceAllWaiting();
    int placed = gLastPlacedUnit;
    ASSERT_GE(placed, 0);
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ASSERT_EQ(gSelectedUnit, placed);
    Unit* u = &gUnitTable[gCurrentPlayer][placed];
    int col = -1, row = -1;
    for (int r = 1; r < gMap.height - 1 && col < 0; r++)
        for (int c = 1; c < gMap.width - 1 && col < 0; c++) {
            int p, i;
            if (HexDistance(c, r, u->col, u->row) == 2 && GetMoveMapMP(c, r) != 255 &&
                !GetUnitAtHex(c, r, false, true, &p, &i))
                col = c, row = r;
        }
    ASSERT_GE(col, 0);
    HoverHex(col, row); // the pointer rests on the hex first, as a person's does
    ClickHex(col, row);
    EXPECT_EQ(u->col, col);
    EXPECT_EQ(u->row, row);
}

TEST_F(FirstPlayTest, FogIsOnAndHidesWhatTheViewedSideHasNotSpotted) {
    StartDemoOnTheMap();
    EXPECT_EQ(gFogOfWar, 1);
    EXPECT_EQ(gViewSide, gPlayerTable[gCurrentPlayer].side);
    // A far enemy: not spotted, not drawn, no status on hover, no panel on a right click.
    Unit* far = nullptr;
    for (Unit& u : gUnitTable[1])
        if (u.status == UNIT_ON_MAP && (u.spotted & 0x0F) < 2)
            far = &u;
    ASSERT_NE(far, nullptr) << "every enemy is spotted on turn 1";
    const MapObject* o = GetMapObject(far->mapObject);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->flags & OBJ_DRAWN);
    CentreViewOnHex(far->col, far->row);
    Pump();
    HoverHex(far->col, far->row);
    EXPECT_FALSE(gMapClick.statusUnitPlayer == far->player && gMapClick.statusUnitIndex == far->unitIx);
    Unit* own = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    ASSERT_NE(own, nullptr);
    ClickHex(far->col, far->row, true);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    // An own unit is drawn and its panel opens.
    EXPECT_TRUE(GetMapObject(own->mapObject)->flags & OBJ_DRAWN);
    ClickHex(own->col, own->row, true);
    EXPECT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    ClickAndPump(100, 100, true);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    // Once the enemy stands next to an own unit it is seen.
    int p, i;
    for (int d = 0; d < 8; d++) {
        int col = own->col, row = own->row;
        if (!GetAdjacentHex(d, &col, &row) || GetUnitAtHex(col, row, false, true, &p, &i))
            continue;
        far->col = int16_t(col);
        far->row = int16_t(row);
        break;
    }
    SpotEnemyUnits(gPlayerTable[gCurrentPlayer].side);
    RedrawMapObjects(false, true);
    EXPECT_GE(far->spotted & 0x0F, 2);
    EXPECT_TRUE(GetMapObject(far->mapObject)->flags & OBJ_DRAWN);
}

TEST_F(FirstPlayTest, SlotsTakeTheSidesOfTheLoadedFileAndTheDossiersStartAfresh) {
    // A copy of the game folder whose demo gives slot 1 the side byte 7.
    char dir[] = "/tmp/vordane-sides-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string folder = dir;
    fs::copy(VORDANE_BUILD_DIR "/game", folder, fs::copy_options::recursive);
    {
        std::fstream f(folder + "/Scenzr1/demo.scn", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        f.seekp(std::streamoff(SCN_OFF_PLAYERS + PLAYER_SETUP_SIZE + SETUP_OFF_SIDE));
        f.put(7);
    }
    ASSERT_TRUE(SetDataFoldersAt((folder + "/").c_str()));
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    gScenarioChoice.selection = 0;
    ASSERT_GT(gNumCatalogScenarios, 0);
    EXPECT_EQ(gScenarioCatalog[0].players[1].side, 7) << "the catalog reads the byte as it is";
    gDossierTable[0].captures = 5; // from a game before
    bool started = StartSelectedScenario();
    SetDataFoldersAt(VORDANE_BUILD_DIR "/game/");
    fs::remove_all(folder);
    ASSERT_TRUE(started);
    for (int s = 0; s < MAX_PLAYERS; s++) {
        if (!gPlayerTable[s].playing)
            continue;
        EXPECT_LE(gPlayerTable[s].side, 1) << s;
        EXPECT_EQ(gPlayerTable[s].side, gScenarioHeader.players[s].side) << s;
        EXPECT_EQ(gDossierTable[s].captures, 0) << s;
        if (!gPlayerTable[s].computer) {
            EXPECT_STRNE(gDossierTable[s].commander, "") << "a person's commander is named";
        }
    }
    EXPECT_LE(gViewSide, 1);
}

TEST_F(FirstPlayTest, InformationFromTheOptionsPanelLeadsBackToTheMap) {
    StartDemo();
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    HandleCommand(CMD_ESCAPE); // leave with the unit still waiting
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    BuildPlaceTable(gCurrentPlayer);
    ASSERT_GT(gPlaceCount, 0);
    ClickHotspot(MAIN_BUTTON_OPTIONS);
    ClickHotspot(OPTIONS_SCENARIO_INFO);
    ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    ClickAndPump(400, 300);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    ClickHotspot(OPTIONS_OK);
}

// A campaign's turn information counts what each victory level still needs, one hex in the singular.
TEST_F(FirstPlayTest, TheVictoryLinesReadAsEnglish) {
    StartDemoOnTheMap();
    gCampaignRunning = 1;
    int held = CountHeldVictoryHexes(gPlayerTable[0].side);
    ASSERT_GE(held, 0);
    struct Case {
        int decisive, victory, marginal;
        const char* last; // the line printed last
    } cases[] = {
        {held + 3, held + 2, held + 1, "1 more hex for a marginal victory"},
        {held + 4, held + 3, held + 2, "2 more hexes for a marginal victory"},
        {held + 2, held, held, "Victory reached"},
    };
    for (const Case& c : cases) {
        gScenarioHeader.victoryHexes[0] = uint8_t(c.decisive);
        gScenarioHeader.victoryHexes[1] = uint8_t(c.victory);
        gScenarioHeader.victoryHexes[2] = uint8_t(c.marginal);
        ShowScenarioInfo();
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        EXPECT_STREQ(gTextBuffer, c.last);
        ClickAndPump(400, 300);
    }
    gCampaignRunning = 0;
}

TEST_F(FirstPlayTest, ReturnAndSpaceCloseTheTurnPanelsAsEscapeDoes) {
    for (uint32_t key : {uint32_t(VK_RETURN), uint32_t(VK_SPACE)}) {
        StartDemoOnTheMap();
        ShowScenarioInfo();
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
        Key(key);
        Pump();
        EXPECT_EQ(gGameMode, GAME_MODE_MAP) << key;
        gGameResult = RESULT_VICTORY;
        gWinningSide = 0;
        ShowScenarioResult();
        ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_RESULT);
        Key(key);
        Pump();
        EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN) << key;
    }
}

TEST_F(FirstPlayTest, NextSelectsWithItsOutlineAndTheTogglesShowAtOnce) {
    StartDemoOnTheMap();
    // N: the outline moves to the new unit on the screen at once.
    Unit* before = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    ASSERT_NE(before, nullptr);
    Key('N');
    Pump();
    Unit* after = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);
    int x, y;
    HexScreen(after->col, after->row, &x, &y);
    EXPECT_GE(x, gMapWindowLeft);
    EXPECT_LE(x, gMapWindowRight);
    const uint16_t outline = Pixel(x - 29 + 30, y - 24 + 1); // top edge of the hex outline
    HexScreen(before->col, before->row, &x, &y);
    EXPECT_NE(Pixel(x - 29 + 30, y - 24 + 1), outline) << "the old unit lost its outline";
    // The hex grid and the hidden units show on the map as soon as they are switched.
    ClickHotspot(MAIN_BUTTON_OPTIONS);
    for (int entry : {OPTIONS_HEX_GRID, OPTIONS_HIDE_UNITS}) {
        std::vector<uint16_t> off = Strip(100, 500);
        ClickHotspot(entry);
        std::vector<uint16_t> on = Strip(100, 500);
        EXPECT_NE(on, off) << "entry " << entry;
        ClickHotspot(entry);
        // Hidden and shown again, the map is as it was; the grid switched off leaves no lines.
        if (entry == OPTIONS_HIDE_UNITS) {
            EXPECT_EQ(Strip(100, 500), off) << "shown again";
        } else {
            EXPECT_NE(Strip(100, 500), on) << "grid off";
        }
    }
    ClickHotspot(OPTIONS_OK);
}

TEST_F(FirstPlayTest, StatusLinesLeaveNothingOfTheTextBefore) {
    // In deployment: a named town, then a plain hex.
    StartDemo();
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    CentreViewOnHex(5, 4);
    Pump();
    ExpectCleanLinesAfter(5, 4, 6, 2, "deployment");
    // On the map: two own units with names of different widths.
    PlaceAllWaiting();
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    Unit* units[2] = {nullptr, nullptr};
    for (Unit& u : gUnitTable[gCurrentPlayer])
        if (u.status == UNIT_ON_MAP && u.equipment && u.equipment->medium != MEDIUM_AIR) {
            if (!units[0] || strlen(GetEquipmentName(&u)) > strlen(GetEquipmentName(units[0])))
                units[0] = &u;
            if (!units[1] || strlen(GetEquipmentName(&u)) < strlen(GetEquipmentName(units[1])))
                units[1] = &u;
        }
    ASSERT_TRUE(units[0] && units[1] && units[0] != units[1]);
    CentreViewOnHex(units[0]->col, units[0]->row);
    Pump();
    ExpectCleanLinesAfter(units[0]->col, units[0]->row, units[1]->col, units[1]->row, "map");
}

TEST_F(FirstPlayTest, TheScenarioChoiceNamesBothSidesBeforeAndAfterAPick) {
    auto lit = [](int top) {
        int n = 0;
        for (int y = top; y < top + 13; y++)
            for (int x = 120; x < 300; x++)
                n += Pixel(x, y) != Pixel(119, top);
        return n;
    };
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    Pump();
    EXPECT_GT(lit(458), 30);
    EXPECT_GT(lit(527), 30);
    ClickAndPump(166, 50);
    ASSERT_EQ(gScenarioChoice.selection, 0);
    EXPECT_GT(lit(458), 30);
    EXPECT_GT(lit(527), 30);
}

TEST_F(FirstPlayTest, TheNextPersonSeesWithTheEyesOfTheirOwnSide) {
    StartDemoOnTheMap();
    ClickHotspot(MAIN_BUTTON_END_TURN);
    ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    ASSERT_EQ(gCurrentPlayer, 1);
    ClickAndPump(100, 100);
    if (gGameMode == GAME_MODE_DEPLOY) {
        PlaceAllWaiting();
        ClickHotspot(DEPLOY_OK);
    }
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gViewSide, 1);
    EXPECT_EQ(gFogOfWar, 1);
    int hidden = 0;
    for (int p = 0; p < 2; p++)
        for (const Unit& u : gUnitTable[p]) {
            const MapObject* o = u.status == UNIT_ON_MAP ? GetMapObject(u.mapObject) : nullptr;
            if (!o)
                continue;
            bool seen = p == 1 || (u.spotted & 0x0F) >= 2;
            EXPECT_EQ((o->flags & OBJ_DRAWN) != 0, seen) << GetUnitName(&u);
            hidden += !seen;
        }
    EXPECT_GT(hidden, 0) << "the first side's far units are out of sight";
}
