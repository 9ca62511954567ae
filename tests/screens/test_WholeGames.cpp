// test_WholeGames.cpp -- whole games played twice, once straight through and once saved, emptied and
// loaded through the start screen's load button after every player turn: the two games are one; and
// each way a game ends is told alike without a screen and on the result screen
#include "ScreenFixture.h"
#include "tests/WholeWorld.h"
#include "engine/Mapobj.h"
#include "opponent/SelfPlay.h"
#include "screens/LoadSave.h"
#include "world/Campaign.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/SaveGame.h"
#include "world/ScenarioVictory.h"
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int LOAD_BUTTON_X = 370 + 38 * 6 + 12, LOAD_BUTTON_Y = 555;
constexpr int FILE_OK_X = 526, FILE_OK_Y = 483;
int RowY(int row) { return 249 + 27 * row; }

// What one game left behind: the world after every player turn, and after every load.
struct Played {
    SelfPlayResult r;
    std::vector<WorldHash> turns, loads;
    WorldHash end;
};

Played* sGame = nullptr;
bool sRoundTrips = false;
bool sPersonSeat = false; // slot 0 counts as a person's, so the rules keep fog on for its side
WorldHooks sEngineHooks;  // the game's own, for the load through the screens
std::string sSaveName;
bool sLoadFailed = false;

int ListIndexOf(const char* name) {
    for (int i = 0; i < gLoadSave.count; i++)
        if (gLoadSave.files[i].name && strcmp(gLoadSave.files[i].name, name) == 0)
            return i;
    return -1;
}

// The army screen before a later scenario, left at once: the first round begins.
void LeavePurchaseAtOnce() {
    gCampaignPurchasePhase = 0;
    InitWeather();
    gTurn = 1;
    gFirstTurn = 1;
    StartNewRound(true, false);
}

// The computer plays without the screens, but the map takes its size from its picture as in the game;
// a campaign goes from scenario to scenario without its army screen.
void UsePlayHooks() {
    ResetWorldHooks();
    gHooks.loadMapPicture = sEngineHooks.loadMapPicture;
    gHooks.openCampaignPurchase = LeavePurchaseAtOnce;
    gHooks.endCampaign = [](bool) {};
}

// As a person does it: the start screen's load button, the file's row, OK.
void LoadThroughTheStartScreen() {
    gHooks = sEngineHooks;
    gGameMode = GAME_MODE_MAP_BACKDROP;
    gLastGameMode = GAME_MODE_MAP_BACKDROP;
    SetGameMode(GAME_MODE_START_SCREEN, true);
    ClickAndPump(LOAD_BUTTON_X, LOAD_BUTTON_Y);
    int entry = ListIndexOf(sSaveName.c_str());
    sLoadFailed = gGameMode != GAME_MODE_LOAD_GAME || entry < 0 || entry >= 8;
    if (!sLoadFailed) {
        ClickAndPump(300, RowY(entry));
        ClickAndPump(FILE_OK_X, FILE_OK_Y);
        sLoadFailed = gGameMode != GAME_MODE_MAP;
    }
    UsePlayHooks();
}

void BetweenTurns() {
    if (sPersonSeat && gPlayerTable[0].computer) {
        // From here on a person sits at slot 0, as from the start of this turn: fog on, their eyes.
        gPlayerTable[0].computer = 0;
        gMySlot = 0;
        gFogOfWar = 1;
        SetViewSide(gCurrentPlayer);
    }
    sGame->turns.push_back(HashWholeWorld());
    if (!sRoundTrips || sLoadFailed)
        return;
    char path[PATH_SIZE];
    bool saved = MakeSavePath(sSaveName.c_str(), path) && SaveGame(path, gCampaignRunning, false);
    ClearWorldAsAtStartUp();
    ClearMapObjects(); // the play ran without the screens: their objects are dropped as start-up does
    if (saved)
        LoadThroughTheStartScreen();
    sLoadFailed = sLoadFailed || !saved;
    sGame->loads.push_back(HashWholeWorld());
}

class WholeGameTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        fs::remove_all(folder + "/save");
        fs::create_directories(folder + "/save");
        sEngineHooks = gHooks;
        UsePlayHooks();
        gForcedResult = 255;
        sLoadFailed = false;
    }
    void TearDown() override {
        gHooks = sEngineHooks;
        RemoveAllUnits(false);
        gCampaignRunning = 0;
        gCampaignBlock = 0;
        gFogOfWar = 0;
        CopiedGameTest::TearDown();
    }
    static void Play(Played* game, bool roundTrips, const SelfPlayOptions& options) {
        sGame = game;
        sRoundTrips = roundTrips;
        EXPECT_TRUE(PlayComputerGame(options, &game->r, BetweenTurns));
        game->end = HashWholeWorld();
    }
    // The first game straight through, the second with the round trips; both from the same start.
    static void ExpectOneGame(const Played& straight, const Played& tripped) {
        ASSERT_FALSE(sLoadFailed) << "a save or a load through the screens failed";
        ASSERT_EQ(tripped.loads.size(), tripped.turns.size());
        for (size_t i = 0; i < tripped.turns.size(); i++)
            EXPECT_EQ(WorldDifferences(tripped.turns[i], tripped.loads[i]), "") << "changed by load " << i + 1;
        ASSERT_EQ(straight.turns.size(), tripped.turns.size());
        for (size_t i = 0; i < straight.turns.size(); i++)
            ASSERT_EQ(WorldDifferences(straight.turns[i], tripped.turns[i]), "") << "after player turn " << i + 1;
        EXPECT_EQ(WorldDifferences(straight.end, tripped.end), "") << "at the end";
        EXPECT_EQ(straight.r.result, tripped.r.result);
        EXPECT_EQ(straight.r.winningSide, tripped.r.winningSide);
        EXPECT_EQ(straight.r.gameTurns, tripped.r.gameTurns);
        EXPECT_EQ(straight.r.playerTurns, tripped.r.playerTurns);
    }
};

struct Case {
    const char* scenario;
    bool personSeat;
};

class EveryDemoScenario : public WholeGameTest, public testing::WithParamInterface<Case> {};

TEST_P(EveryDemoScenario, SavedAndLoadedAfterEveryTurnPlaysAsTheGameStraightThrough) {
    const Case& c = GetParam();
    sPersonSeat = c.personSeat;
    sSaveName = "roundtrip.sav";
    Played straight, tripped;
    ASSERT_TRUE(LoadSelfPlayScenario(c.scenario));
    Play(&straight, false, SelfPlayOptions{5, true, 0});
    ASSERT_TRUE(LoadSelfPlayScenario(c.scenario));
    Play(&tripped, true, SelfPlayOptions{5, true, 0});
    EXPECT_GE(tripped.loads.size(), 3u);
    ExpectOneGame(straight, tripped);
    sPersonSeat = false;
}

INSTANTIATE_TEST_SUITE_P(Demos, EveryDemoScenario,
                         testing::Values(Case{"demo.scn", false}, Case{"demo.scn", true}, Case{"demo01.scn", false},
                                         Case{"demo02.scn", false}, Case{"demo03.scn", true}, Case{"demo3p.scn", false},
                                         Case{"demo3p.scn", true}, Case{"demo4p.scn", false}),
                         [](const auto& info) {
                             std::string name = info.param.scenario;
                             name = name.substr(0, name.find('.'));
                             return name + (info.param.personSeat ? "WithAPersonsSeat" : "");
                         });

struct CampaignRun {
    std::vector<std::pair<int, int>> path; // each block's result and the block it leads to
    std::vector<Played> blocks;
    std::vector<WorldHash> coreArmies; // the world as each next block opens
};

CampaignRun PlayDemoCampaign(bool roundTrips) {
    CampaignRun run;
    memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
    ClearPlayerTable();
    gPlayerTable[1].computer = 1;
    char cam[PATH_SIZE];
    EXPECT_TRUE(MakeScenarioPath("democamp.cam", cam) && LoadCampaignFile(cam));
    strcpy(gCampaignProgress.campaignFile, "democamp.cam");
    // The commander's name is drawn at the start: from the same dice in both runs.
    SetRandomSeed(2, __LINE__, __FILE__);
    SetRandomSeed(1, __LINE__, __FILE__);
    if (!StartCampaign())
        return run;
    run.blocks.reserve(8);
    for (int step = 0; step < 8 && gCampaignBlock < CAMPAIGN_WON; step++) {
        int block = gCampaignBlock;
        run.blocks.emplace_back();
        sGame = &run.blocks.back();
        sRoundTrips = roundTrips;
        EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{31 + step, true, 0}, &sGame->r, BetweenTurns)) << block;
        int result = CampaignResultOfScenario();
        gPlayerTable[0].computer = 0; // the campaign's person keeps the core army
        gPlayerTable[1].computer = 1;
        AdvanceCampaign(block, result);
        run.path.push_back({result, gCampaignBlock});
        run.coreArmies.push_back(HashWholeWorld());
    }
    return run;
}

TEST_F(WholeGameTest, TheDemoCampaignSavedAtEveryTurnTakesTheSamePathWithTheSameArmy) {
    sSaveName = "roundtrip.csv";
    CampaignRun straight = PlayDemoCampaign(false);
    CampaignRun tripped = PlayDemoCampaign(true);
    ASSERT_FALSE(straight.path.empty());
    EXPECT_GE(straight.path.back().second, CAMPAIGN_WON) << "the campaign ends";
    EXPECT_EQ(straight.path, tripped.path);
    ASSERT_EQ(straight.blocks.size(), tripped.blocks.size());
    for (size_t b = 0; b < straight.blocks.size(); b++) {
        SCOPED_TRACE("block " + std::to_string(b));
        ExpectOneGame(straight.blocks[b], tripped.blocks[b]);
        EXPECT_EQ(WorldDifferences(straight.coreArmies[b], tripped.coreArmies[b]), "");
    }
}

// How the demo ends, brought about after the first round's first turn: slot 0, a person's seat on
// the attacking side, takes every hex it must take; the turns run out; the computer's slot leaves.
enum Ending { OBJECTIVES_TAKEN, TIME_LIMIT, COMPUTER_QUITS };
Ending sEnding;
bool sEnded = false;

void BringAboutTheEnd() {
    BetweenTurns();
    if (sEnded)
        return;
    sEnded = true;
    switch (sEnding) {
    case OBJECTIVES_TAKEN:
        for (int i = 0; i < gNumVictoryHexes[0]; i++) {
            HexCell* cell = GetHexCellPtr(gVictoryHexes[0][i].col, gVictoryHexes[0][i].row);
            cell->flags = (cell->flags & ~(HEX_OWNER_MASK | HEX_CURRENT_SIDE)) | (1u << HEX_OWNER_SHIFT);
        }
        if (CheckVictory() != RESULT_UNDECIDED) // as after a capture
            FinishScenario(gGameResult);
        break;
    case TIME_LIMIT: gScenarioHeader.totalTurns = uint8_t(gTurn); break;
    case COMPUTER_QUITS: EndScenarioByQuit(1); break;
    }
}

TEST_F(WholeGameTest, EachWayTheDemoEndsIsToldAlikeWithoutAScreenAndOnTheResultScreen) {
    struct Case {
        Ending ending;
        uint8_t result, told;
    } cases[] = {
        {OBJECTIVES_TAKEN, RESULT_VICTORY, 0},
        {TIME_LIMIT, RESULT_LOST, 0}, // the attacker that took too little, not the defender that held all
        {COMPUTER_QUITS, RESULT_BRILLIANT, 0},
    };
    sPersonSeat = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ending));
        sEnding = c.ending;
        sEnded = false;
        Played game;
        sGame = &game;
        sRoundTrips = false;
        ASSERT_TRUE(LoadSelfPlayScenario("demo.scn"));
        SelfPlayResult& r = game.r;
        EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{7, true, 0}, &r, BringAboutTheEnd));
        EXPECT_LE(r.gameTurns, 2);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.winningSide, c.told);
        // The person's game shows the same on its result screen.
        gHooks = sEngineHooks;
        gGameMode = gLastGameMode = GAME_MODE_MAP;
        FinishScenario(gGameResult);
        EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_RESULT);
        Pump(1);
        EXPECT_EQ(gGameResult, c.result);
        EXPECT_EQ(gWinningSide, c.told);
        UsePlayHooks();
    }
    sPersonSeat = false;
}

} // namespace
