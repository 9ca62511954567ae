// Networked self-play: whole games between computer players over the real network layer on 127.0.0.1,
// every machine's state compared with the host's after every message that changes the world.
#include "tests/multiplayer/NetSelfPlay.h"
#include <gtest/gtest.h>
#include <string>

using netselfplay::Game;
using netselfplay::Outcome;

namespace {
// Every machine played the game to its result with the session open, through the same turn ends.
void ExpectWholeGamePlayed(const Outcome& o, int machines) {
    ASSERT_EQ(int(o.endings.size()), machines);
    for (int m = 0; m < machines; m++) {
        const netselfplay::Ending& e = o.endings[size_t(m)];
        EXPECT_EQ(e.code, 0) << "machine " << m << " after " << e.turnEnds << " turn ends";
        EXPECT_NE(e.result, 255) << "machine " << m << " reached no result";
        EXPECT_EQ(e.turnEnds, o.endings[0].turnEnds) << "machine " << m;
    }
}

void ExpectWholeGameInStep(const Outcome& o, int machines) {
    ExpectWholeGamePlayed(o, machines);
    for (int m = 0; m < int(o.endings.size()); m++)
        EXPECT_EQ(o.endings[size_t(m)].mismatches, 0) << "machine " << m << " reported: " << o.endings[size_t(m)].panel;
    EXPECT_FALSE(o.outOfStep) << o.firstDifference;
    // Two machines share only the turn ends: each message is applied on the other one alone.
    if (machines > 2) {
        EXPECT_GT(o.messages, 0);
    }
    EXPECT_GT(o.turnEnds, 0);
}

struct Case {
    const char* scenario;
    int32_t seed;
    int machines;
};

class NetSelfPlay : public testing::TestWithParam<Case> {};

// The demo scenarios on two seeds; the third machine of the two-player demo only watches.
const Case CASES[] = {
    {"demo.scn", 1, 2}, {"demo.scn", 2, 2}, {"demo.scn", 1, 3}, {"demo3p.scn", 1, 3}, {"demo3p.scn", 2, 3},
};
} // namespace

TEST_P(NetSelfPlay, EveryMachineStaysInStepWithTheHost) {
    const Case& c = GetParam();
    ExpectWholeGameInStep(netselfplay::Run({c.scenario, c.seed, c.machines, nullptr}), c.machines);
}

INSTANTIATE_TEST_SUITE_P(DemoScenarios, NetSelfPlay, testing::ValuesIn(CASES), [](const auto& info) {
    std::string name = info.param.scenario;
    name = name.substr(0, name.find('.'));
    return name + "_seed" + std::to_string(info.param.seed) + "_" + std::to_string(info.param.machines) + "machines";
});

// One machine's world is changed behind the game's back after a turn end: every machine says so on
// screen once, naming the machine that differs, and the comparison names the unit. Machine 2 (a
// watcher: the played game goes on alike) changes it early in the game, and after the last turn end
// but one, whose difference shows only once the result is on screen.
TEST(NetSelfPlayFaults, AForcedDifferenceIsShownOnceOnEveryMachine) {
    int lastTurnEnd = 0;
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "at the last turn end" : "early");
        int forcedAfter = atTheEnd ? lastTurnEnd - 1 : 3;
        ASSERT_GE(forcedAfter, 3);
        Game g{"demo.scn", 1, 3, [forcedAfter](int machine, int turnEnds) {
                   if (machine != 2 || turnEnds != forcedAfter)
                       return;
                   for (Unit& u : gUnitTable[0])
                       if (u.status == UNIT_ON_MAP) {
                           u.experience = uint16_t(u.experience + 50);
                           return;
                       }
               }};
        Outcome o = netselfplay::Run(g);
        ExpectWholeGamePlayed(o, 3);
        ASSERT_EQ(o.endings.size(), 3u);
        lastTurnEnd = o.endings[0].turnEnds;
        ASSERT_GE(o.endings[2].slot, 1);
        EXPECT_TRUE(o.outOfStep);
        EXPECT_NE(o.firstDifference.find("the units of player 1, first unit"), std::string::npos) << o.firstDifference;
        std::string since = "since turn end " + std::to_string(forcedAfter + 1) + ": the units of player 1 differ";
        for (int m = 0; m < 3; m++) {
            const netselfplay::Ending& e = o.endings[size_t(m)];
            EXPECT_GE(e.mismatches, 1) << "machine " << m;
            EXPECT_EQ(e.panelsShown, 1) << "machine " << m;
            // Machine 2 is told it differs from the first machine whose check it took: the host (slot 1) during
            // the game, either other one at its end. The others name it in whichever slot it joined.
            std::string names = m != 2     ? "machine 2 (slot " + std::to_string(o.endings[2].slot + 1) + ")"
                                : atTheEnd ? "The game is out of step with machine "
                                           : "(slot 1)";
            EXPECT_NE(strstr(e.panel, names.c_str()), nullptr) << "machine " << m << ": " << e.panel;
            EXPECT_NE(strstr(e.panel, since.c_str()), nullptr) << e.panel;
        }
    }
}
