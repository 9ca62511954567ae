// test_SelfPlay.cpp -- scenarios played between computer sides to a result, and the same game for the same seed
#include "GeneratedScenario.h"
#include "opponent/SelfPlay.h"
#include "opponent/TurnDriver.h"
#include "platform/Files.h"
#include "world/CombatAttack.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <tuple>
#include <vector>

namespace {

// Plays whole games between computer sides and checks that they end, that no action is refused and
// that a seed fixes the outcome. A test hands Play a game folder, either the built demo or one
// made by Generate; Play loads the scenario, runs the game and copies the unit table into a byte
// image. The units live in a global table, so the image has to be taken before the next game or
// TearDown changes it. Comparing two images compares the final state of every unit slot, not just
// the winner.
std::vector<uint8_t> UnitTableImage() {
    // Dividing by the size of a Unit counts the slots of all players together, so the buffer has
    // room for one image per slot.
    std::vector<uint8_t> image(sizeof gUnitTable / sizeof(Unit) * UNIT_IMAGE_SIZE);
    ByteWriter w = MakeWriter(image.data(), image.size());
    for (const auto& player : gUnitTable)
        for (const Unit& u : player)
            WriteUnitImage(w, u);
    return image;
}

struct Played {
    SelfPlayResult r;
    std::vector<uint8_t> units;
};

struct SelfPlay : ::testing::Test {
    std::string folder;
    void SetUp() override {
        // Hooks and dice modes are global and outlive a test; without the reset, the purchase
        // counter set by one test could still be called in the next.
        ResetWorldHooks();
        StopDiceModes();
        gForcedResult = 255;
        gCampaignRunning = 0;
    }
    void TearDown() override {
        RemoveAllUnits(false);
        FreeAllText();
        // Only Generate fills folder, so tests on the demo never delete the built game.
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    // The checks are EXPECTs because a method that returns a value cannot use ASSERT, so a failed
    // load still goes on to the game.
    Played Play(const std::string& gameFolder, const char* scenario, int seed, bool fog = false) {
        Played p{};
        EXPECT_TRUE(SetDataFoldersAt(gameFolder.c_str()));
        EXPECT_TRUE(LoadSelfPlayScenario(scenario));
        EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{seed, fog, 0}, &p.r)) << scenario << " seed " << seed;
        p.units = UnitTableImage();
        return p;
    }
    std::string Generate(const char* name, const GeneratedScenarioSpec& spec) {
        // One folder serves the whole test: a second generated scenario is written beside the
        // first.
        if (folder.empty())
            folder = MakeGeneratedGameFolder(VORDANE_BUILD_DIR, "selfplay");
        EXPECT_FALSE(folder.empty());
        EXPECT_TRUE(WriteGeneratedScenario(folder, name, spec));
        return folder;
    }
};

void ExpectSoundGame(const SelfPlayResult& r) {
    EXPECT_NE(r.result, RESULT_UNDECIDED);
    EXPECT_LE(r.winningSide, 1);
    EXPECT_EQ(r.refusedActions, 0u);
    EXPECT_GT(r.moves, 0u);
    EXPECT_GT(r.attacks, 0u);
    EXPECT_EQ(gAttackInProgress, 0);
}

int sPurchases = 0;

TEST_F(SelfPlay, TheDemoPlaysToAResultTwiceAlikeForOneSeed) {
    std::string demo = std::string(VORDANE_BUILD_DIR) + "/game/";
    sPurchases = 0;
    // A lambda without captures can only count in a static. The hook stays set for the second game
    // too, so the count is checked before that game begins.
    gHooks.sendPurchase = [](int, int, int, int, int, int) { sPurchases++; };
    Played a = Play(demo, "demo.scn", 21);
    ExpectSoundGame(a.r);
    EXPECT_GT(sPurchases, 0) << "the computer spends its prestige";
    EXPECT_EQ(a.r.foggedTurns, 0); // no person plays: no fog
    Played b = Play(demo, "demo.scn", 21);
    EXPECT_EQ(a.units, b.units);
    EXPECT_EQ(a.r.result, b.r.result);
    EXPECT_EQ(a.r.winningSide, b.r.winningSide);
    EXPECT_EQ(a.r.moves, b.r.moves);
    EXPECT_EQ(a.r.attacks, b.r.attacks);
}

TEST_F(SelfPlay, GeneratedScenariosOfOtherSizesPlayToAResult) {
    struct Case {
        const char* name;
        GeneratedScenarioSpec spec;
    } cases[] = {
        {"gensmall", {16, 12, 8, 8, 3}},
        {"genlarge", {34, 26, 40, 10, 5}},
    };
    for (const Case& c : cases) {
        std::string f = Generate(c.name, c.spec);
        Played p = Play(f, (std::string(c.name) + ".scn").c_str(), 9);
        SCOPED_TRACE(c.name);
        ExpectSoundGame(p.r);
        EXPECT_LE(p.r.gameTurns, c.spec.totalTurns + 1);
    }
}

TEST_F(SelfPlay, AGeneratedGameRepeatsForItsSeed) {
    std::string f = Generate("genrepeat", {24, 20, 20, 8, 7});
    Played a = Play(f, "genrepeat.scn", 4);
    Played b = Play(f, "genrepeat.scn", 4);
    EXPECT_EQ(a.units, b.units);
    EXPECT_EQ(a.r.result, b.r.result);
    EXPECT_EQ(a.r.winningSide, b.r.winningSide);
    // Equal preview counts show that the computer weighed as many attacks in both games, which the
    // same winner alone would not show.
    EXPECT_EQ(a.r.attackPreviews, b.r.attackPreviews);
}

TEST_F(SelfPlay, FogKeptOnStillPlaysLegallyToAResult) {
    Played p = Play(std::string(VORDANE_BUILD_DIR) + "/game/", "demo.scn", 13, true);
    EXPECT_NE(p.r.result, RESULT_UNDECIDED);
    EXPECT_EQ(p.r.refusedActions, 0u);
    EXPECT_EQ(p.r.foggedTurns, p.r.playerTurns);
}

// Every demo scenario over the first thirty seeds, with and without fog: the computer decides on
// nothing the rules refuse.
struct DemoSweep : SelfPlay, ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(DemoSweep, NoSeedLeadsToARefusedAction) {
    auto [scenario, fog] = GetParam();
    std::string demo = std::string(VORDANE_BUILD_DIR) + "/game/";
    for (int seed = 1; seed <= 30; seed++) {
        Played p = Play(demo, scenario, seed, fog);
        EXPECT_EQ(p.r.refusedActions, 0u) << scenario << " seed " << seed << (fog ? " with fog" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoSweep,
                         ::testing::Combine(::testing::Values("demo.scn", "demo01.scn", "demo02.scn", "demo03.scn",
                                                              "demo3p.scn", "demo4p.scn"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the dot: demo01.scn with fog becomes demo01Fog.
                             std::string name = std::get<0>(info.param);
                             name = name.substr(0, name.find('.'));
                             return name + (std::get<1>(info.param) ? "Fog" : "");
                         });

TEST_F(SelfPlay, AScenarioWithNoSlotsIsRefused) {
    std::string demo = std::string(VORDANE_BUILD_DIR) + "/game/";
    ASSERT_TRUE(SetDataFoldersAt(demo.c_str()));
    ASSERT_TRUE(LoadSelfPlayScenario("demo.scn"));
    // The slots are emptied after a successful load, so the refusal comes from PlayComputerGame
    // and not from the loader.
    for (PlayerSetup& s : gScenarioHeader.players)
        s.nations[0] = 0;
    SelfPlayResult r;
    EXPECT_FALSE(PlayComputerGame(SelfPlayOptions{1, false, 0}, &r));
    EXPECT_FALSE(LoadSelfPlayScenario("no-such-scenario.scn"));
}

} // namespace
