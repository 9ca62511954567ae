// test_WholeGames.cpp -- whole games played twice, once straight through and once saved, emptied and
// loaded through the start screen's load button after every player turn: the two games are one; an
// e-mail game whose every turn travels through its file and its slot's password is the same game; and
// each way a game ends is told alike without a screen and on the result screen
#include "ScreenFixture.h"
#include "tests/WholeWorld.h"
#include "engine/Mapobj.h"
#include "engine/Toolkit.h"
#include "opponent/SelfPlay.h"
#include "screens/LoadSave.h"
#include "world/Campaign.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/SaveGame.h"
#include "world/ScenarioVictory.h"
#include "world/SlotPassword.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        ExpectSameGame(straight, tripped);
    }
    static void ExpectSameGame(const Played& straight, const Played& tripped) {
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

// ---- e-mail games ----

// Both slots are persons with their own passwords; the computer plays at each person's keyboard.
const char* const SLOT_PASSWORDS[2] = {"westerncommand", "easterncommand"};
bool sEmail = false;                // every turn travels as an .eml file
std::vector<std::string> sRefusals; // what went wrong on the e-mail path, turn by turn

std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// From the first turn's end on, in both games alike, both slots are persons at one machine as in an
// e-mail game: the rules then keep fog on, view the side whose turn it is (the computer's turns kept
// fog on and that view already) and treat the forces as persons'. The first turn was played under
// the computer's flags, as the person's seat of the games above takes over after it.
void SeatPersons() {
    for (PlayerSlot& s : gPlayerTable)
        if (s.playing)
            s.computer = 0;
    gMySlot = -1;
    gFogOfWar = 1;
}

void ShowStartScreen() {
    gGameMode = gLastGameMode = GAME_MODE_MAP_BACKDROP;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

// As the receiving person does it: the start screen's e-mail button, "load game", OK, the file's
// row twice and the password. A refusal's box takes a click; an admitted turn stays on its
// information screen, the game as the turn's start leaves it, before the person's hand is on it.
bool OpenEmailFile(const char* name, const char* password, bool refused) {
    ClickHotspot(START_EMAIL_GAME);
    ClickHotspot(EMAIL_LOAD_GAME);
    ClickHotspot(EMAIL_OK);
    int entry = ListIndexOf(name);
    if (gGameMode != GAME_MODE_LOAD_GAME || entry < 0 || entry >= 8)
        return false;
    Click(300, RowY(entry));
    Click(300, RowY(entry));
    Type(password);
    Key(VK_RETURN);
    if (refused)
        Click(400, 300);
    Pump(80);
    return true;
}

// END TURN on the map screen as a person presses it: the slot is done, the save screen takes a new
// file's name and description, the box says it was saved and the start screen follows.
bool SendTurnByEmail(const std::string& name) {
    // The person met the turn's arrivals on the map when it opened; they are no news by its end.
    gArrivals[gCurrentPlayer].arrived = 0;
    gGameMode = gLastGameMode = GAME_MODE_MAP_BACKDROP;
    SetGameMode(GAME_MODE_MAP, true);
    PressMainColumn(MAIN_BUTTON_END_TURN);
    if (gGameMode != GAME_MODE_SAVE_GAME || gLoadSave.fileKind != SAVE_KIND_EMAIL)
        return false;
    Click(300, RowY(0));
    Type(name.c_str());
    Key(VK_RETURN);
    Type(("after player turn " + std::to_string(sGame->turns.size() + 1)).c_str());
    Key(VK_RETURN);
    Click(400, 300);
    Pump();
    return gGameMode == GAME_MODE_START_SCREEN;
}

bool EndEmailTurn() {
    SeatPersons();
    if (!sEmail) {
        if (StartNextPlayerTurn(false) == -1)
            StartNewRound(true, false);
        return true;
    }
    size_t turn = sGame->turns.size() + 1;
    ArmWatchdog(true); // each turn's screens get their own minute of virtual time
    std::string name = "turn" + std::to_string(turn), file = name + ".eml";
    char path[PATH_SIZE];
    int next = 1 - gCurrentPlayer; // the demo's two slots take turns
    gHooks = sEngineHooks;
    bool sent = SendTurnByEmail(name) && MakeSavePath(file.c_str(), path);
    ClearWorldAsAtStartUp();
    ClearMapObjects();
    ClearSidePasswords(); // nothing of the sender's machine is on the receiver's
    std::string refusal;
    if (!sent) {
        refusal = "END TURN did not send the file";
    } else if (turn == 2 || turn == 3) {
        // A wrong password for a slot that has one, once for each: refused on screen, nothing changed.
        std::string bytes = ReadFileBytes(path);
        WorldHash before = HashWholeWorld();
        gYesNoText[0] = 0;
        if (!OpenEmailFile(file.c_str(), "notthepassword", true))
            refusal = "the file was not listed";
        else if (strcmp(gYesNoText, GetText(TEXT_GUI, GUI_WRONG_PASSWORD)) != 0 ||
                 gGameMode != GAME_MODE_START_SCREEN || gStart.emailGame)
            refusal = "a wrong password was not refused on screen";
        else if (WorldDifferences(before, HashWholeWorld()) != "")
            refusal = "a wrong password changed " + WorldDifferences(before, HashWholeWorld());
        else if (ReadFileBytes(path) != bytes)
            refusal = "a wrong password changed the file";
    }
    if (refusal.empty() && !OpenEmailFile(file.c_str(), SLOT_PASSWORDS[next], false))
        refusal = "the file was not listed";
    if (refusal.empty() && (!gStart.emailGame || gCurrentPlayer != next))
        refusal = "the right password did not resume slot " + std::to_string(next);
    if (!refusal.empty())
        sRefusals.push_back("turn " + std::to_string(turn) + ": " + refusal);
    fs::remove(path); // read: the receiver's next file is the only one listed
    UsePlayHooks();
    return refusal.empty();
}

TEST_F(WholeGameTest, AnEmailGameWhoseEveryTurnTravelsThroughItsFilePlaysAsTheGameStraightThrough) {
    sSaveName.clear();
    sRefusals.clear();
    Played straight, mailed;
    ASSERT_TRUE(LoadSelfPlayScenario("demo.scn"));
    sEmail = false;
    sGame = &straight;
    sRoundTrips = false;
    EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{5, true, 0}, &straight.r, BetweenTurns, EndEmailTurn));
    straight.end = HashWholeWorld();

    // The first person: a new e-mail game and slot 0's password, then the demo from the choice.
    ShowStartScreen();
    gHooks = sEngineHooks;
    ClickHotspot(START_EMAIL_GAME);
    ClickHotspot(EMAIL_NEW_GAME);
    PostHotspotClick(EMAIL_OK);
    Type(SLOT_PASSWORDS[0]);
    Key(VK_RETURN);
    Pump(40);
    ASSERT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
    ASSERT_EQ(gStart.emailGame, 1);
    FreeScenarioCatalog(); // the game starts headless in the choice's place
    UsePlayHooks();
    ASSERT_TRUE(LoadSelfPlayScenario("demo.scn"));
    sEmail = true;
    sGame = &mailed;
    EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{5, true, 0}, &mailed.r, BetweenTurns, EndEmailTurn));
    mailed.end = HashWholeWorld();
    sEmail = false;
    gStart.emailGame = 0;
    ClearSidePasswords();

    EXPECT_EQ(sRefusals, std::vector<std::string>{});
    EXPECT_GE(mailed.turns.size(), 3u);
    ExpectSameGame(straight, mailed);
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
