// The demo campaign played through its branches on the demo data: the core army carried from one
// scenario to the next, the purchase phase before later ones, the campaign saved game, the end.
#include "world/Campaign.h"
#include "ScenarioDriver.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "opponent/SelfPlay.h"
#include "world/Dossier.h"
#include "world/Equipment.h"
#include "world/HighScores.h"
#include "world/Hooks.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int gPurchasePhases = 0;
int gCampaignEnd = -1;

// The army screen's purchase phase as the person leaves it at once: the first round begins.
void LeavePurchaseAtOnce() {
    gPurchasePhases++;
    gCampaignPurchasePhase = 0;
    InitWeather();
    gTurn = 1;
    gFirstTurn = 1;
    StartNewRound(true, false);
}

struct CampaignPlay : ::testing::Test {
    std::string root;
    void SetUp() override {
        ResetWorldHooks();
        gHooks.openCampaignPurchase = LeavePurchaseAtOnce;
        gHooks.endCampaign = [](bool won) { gCampaignEnd = won ? 1 : 0; };
        gPurchasePhases = 0;
        gCampaignEnd = -1;
        char tmpl[] = "/tmp/campaign-play-XXXXXX";
        root = std::string(mkdtemp(tmpl)) + "/";
        fs::copy(std::string(VORDANE_BUILD_DIR) + "/game/Scenzr1", root + "Scenzr1", fs::copy_options::recursive);
        fs::copy(std::string(VORDANE_BUILD_DIR) + "/game/zr1-eqp.eqp", root + "zr1-eqp.eqp");
        fs::create_directories(root + "save");
        char eqp[PATH_SIZE];
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
        ASSERT_TRUE(MakeInstallPath("zr1-eqp.eqp", eqp) && LoadEquipmentFile(eqp));
        memset(gHighScoreTable, 0, sizeof gHighScoreTable);
        memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
        ClearPlayerTable();
        gPlayerTable[1].computer = 1;
        char cam[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath("democamp.cam", cam) && LoadCampaignFile(cam));
        strcpy(gCampaignProgress.campaignFile, "democamp.cam");
    }
    void TearDown() override {
        RemoveAllUnits(false);
        gCampaignRunning = 0;
        gCampaignBlock = 0;
        ResetWorldHooks();
        fs::remove_all(root);
    }
    static int CoreUnits() {
        int n = 0;
        for (const Unit& u : gUnitTable[0])
            n += u.status != UNIT_FREE && !(u.flags & UNIT_AUXILIARY);
        return n;
    }
    // The scenario in play to its end by the turn limit, every turn ended at once.
    static void PlayBlock() {
        gPlayerTable[1].computer = 0; // the driver's persons end every turn
        DriverPlayToEnd(nullptr, nullptr, 200);
        EXPECT_TRUE(DriverScenarioEnded());
    }
};

TEST_F(CampaignPlay, TheDemoCampaignRunsThroughItsBranchesToTheHighScores) {
    ASSERT_TRUE(StartCampaign()) << gLoadRefusal;
    EXPECT_EQ(gCampaignRunning, 1);
    EXPECT_EQ(gCampaignBlock, 0);
    EXPECT_EQ(gPrestige[0], 800);
    EXPECT_STREQ(gCampaignProgress.titles[0], "Harrowgate Opening");
    // The person's units in his own deployment zone become the core army.
    int core = CoreUnits();
    EXPECT_EQ(core, 6);
    PlayBlock();
    EXPECT_EQ(gPurchasePhases, 0); // none before the first scenario

    // A core unit that reached level 2 and fourteen points comes back at twelve.
    Unit* veteran = nullptr;
    for (Unit& u : gUnitTable[0])
        if (u.status != UNIT_FREE && !(u.flags & UNIT_AUXILIARY))
            veteran = &u;
    ASSERT_TRUE(veteran);
    int veteranIx = veteran->unitIx;
    veteran->level = 2;
    veteran->maxStrength = 14;
    veteran->strength = 3;
    veteran->ammo = 4; // two shots left
    int fullLoad = 2 * GetUnitMaxAmmo(veteran);
    ASSERT_GT(fullLoad, 8);

    // Opening, a minor victory: on to the holdout with 600 prestige, the core army kept off the map.
    gPlayerTable[1].computer = 1;
    ASSERT_TRUE(AdvanceCampaign(gCampaignBlock, 2)) << gLoadRefusal;
    EXPECT_EQ(gCampaignBlock, 2);
    EXPECT_STREQ(gCampaignProgress.titles[2], "Holdout at Harrowgate");
    EXPECT_EQ(CoreUnits(), core);
    EXPECT_EQ(gUnitTable[0][veteranIx].strength, 12);
    EXPECT_EQ(gUnitTable[0][veteranIx].ammo, fullLoad) << "refilled to its full load, no further";
    EXPECT_EQ(gUnitTable[0][veteranIx].status, UNIT_OFF_MAP);
    EXPECT_EQ(gDossierTable[0].results[2], 1);
    EXPECT_EQ(gDossierTable[0].campaignResults[0], 2);
    EXPECT_STREQ(gDossierTable[0].citations[0], "Harrowgate Opening");

    // Saved and loaded as a campaign game between the scenarios' starts.
    char path[PATH_SIZE];
    ASSERT_TRUE(MakeSavePath("camp.csv", path));
    ASSERT_TRUE(SaveGame(path, true, false));
    static CampaignProgress kept;
    kept = gCampaignProgress;
    memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
    memset(&gCampaign, 0, sizeof gCampaign);
    gCampaignBlock = 0;
    ASSERT_TRUE(LoadGameFile(path, false)) << gLoadRefusal;
    EXPECT_EQ(memcmp(&kept, &gCampaignProgress, sizeof kept), 0);
    EXPECT_EQ(gCampaignBlock, 2);
    EXPECT_EQ(gCampaign.blockCount, 3); // the campaign file the progress names, loaded again
    EXPECT_EQ(CoreUnits(), core);

    // Later scenarios open with the purchase phase; the holdout, a brilliant victory, leads to the
    // pursuit because the opening was played.
    PlayBlock();
    EXPECT_EQ(gPurchasePhases, 1);
    gPlayerTable[1].computer = 1;
    ASSERT_TRUE(AdvanceCampaign(gCampaignBlock, 0));
    EXPECT_EQ(gCampaignBlock, 1);
    EXPECT_LE(gPrestige[0], 2400);
    PlayBlock();
    EXPECT_EQ(gPurchasePhases, 2);
    gPlayerTable[1].computer = 1;
    EXPECT_FALSE(AdvanceCampaign(gCampaignBlock, 1));
    EXPECT_EQ(gCampaignEnd, 1);
    EXPECT_EQ(gCampaignBlock, CAMPAIGN_WON);
    ASSERT_TRUE(gHighScoreTable[0].used);
    EXPECT_EQ(gHighScoreTable[0].score, (300 + 200 + 100) / 3);
    EXPECT_TRUE(fs::exists(root + "high.scr"));
}

TEST_F(CampaignPlay, ALostHoldoutEndsTheCampaign) {
    ASSERT_TRUE(StartCampaign());
    PlayBlock();
    gPlayerTable[1].computer = 1;
    ASSERT_TRUE(AdvanceCampaign(gCampaignBlock, 3)); // a lost opening falls back to the holdout
    EXPECT_EQ(gCampaignBlock, 2);
    PlayBlock();
    gPlayerTable[1].computer = 1;
    EXPECT_FALSE(AdvanceCampaign(gCampaignBlock, 3));
    EXPECT_EQ(gCampaignEnd, 0);
    EXPECT_EQ(gCampaignBlock, CAMPAIGN_LOST);
    EXPECT_FALSE(gHighScoreTable[0].used);
}

// The path a campaign takes with the computer on both sides: each block's result from play, and
// the block it leads to.
std::vector<std::pair<int, int>> SelfPlayCampaign(int seed) {
    std::vector<std::pair<int, int>> path;
    if (!StartCampaign())
        return path;
    for (int step = 0; step < 8 && gCampaignBlock < CAMPAIGN_WON; step++) {
        static SelfPlayResult r;
        int block = gCampaignBlock;
        EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{seed + step, false, 0}, &r)) << "block " << block;
        EXPECT_GT(r.playerTurns, 0);
        int result = CampaignResultOfScenario();
        EXPECT_EQ(result, r.winningSide == gPlayerTable[0].side ? r.result : 3);
        int expected = ChooseNextBlock(block, result);
        gPlayerTable[0].computer = 0; // the campaign's person keeps the core army
        gPlayerTable[1].computer = 1;
        bool next = AdvanceCampaign(block, result);
        EXPECT_EQ(gCampaignBlock, expected);
        EXPECT_EQ(next, expected < CAMPAIGN_WON) << gLoadRefusal;
        path.push_back({result, gCampaignBlock});
    }
    return path;
}

TEST_F(CampaignPlay, ComputerSidesPlayTheWholeDemoCampaignToItsEnd) {
    std::vector<std::pair<int, int>> first = SelfPlayCampaign(11);
    ASSERT_FALSE(first.empty());
    EXPECT_GE(first.back().second, CAMPAIGN_WON) << "the campaign ends";
    EXPECT_EQ(gCampaignEnd, first.back().second == CAMPAIGN_WON ? 1 : 0);
    EXPECT_EQ(gCampaignRunning, 0);
    std::string steps;
    for (auto [result, next] : first)
        steps += std::to_string(result) + "->" + std::to_string(next) + " ";
    RecordProperty("path", steps);

    // The same seed takes the same path.
    RemoveAllUnits(false);
    memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
    strcpy(gCampaignProgress.campaignFile, "democamp.cam");
    ClearPlayerTable();
    gPlayerTable[1].computer = 1;
    EXPECT_EQ(SelfPlayCampaign(11), first) << steps;
}

} // namespace
