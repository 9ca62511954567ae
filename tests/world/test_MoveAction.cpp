// test_MoveAction.cpp -- the move as one action: its sequence, the end of the action, the points left
#include "RulesWorld.h"
#include "world/EndAction.h"
#include "world/Hooks.h"
#include "world/MoveAction.h"
#include <string>
#include <vector>

namespace {

TEST_F(RulesWorld, MovePointsLeftAfterAMove) {
    struct Case {
        int equip;
        int p;
        int left;
        bool mayMove;
    };
    const Case cases[] = {
        {EQ_INF, 2, 1, false}, {EQ_RECON, 2, 1, true},    {EQ_RECON, 1, 0, false},
        {EQ_INF, 0, 0, false}, {EQ_RECON, 255, 0, false}, // blocked never becomes movement points
    };
    for (const Case& c : cases) {
        Unit* u = Put(0, 0, c.equip, 2, 2);
        ApplyMovePointsLeft(u, c.p);
        EXPECT_EQ(u->movePoints, c.left) << c.p;
        EXPECT_EQ(bool(u->flags & UNIT_MAY_MOVE), c.mayMove) << c.p;
        EXPECT_EQ(bool(u->flags & UNIT_MOVED), !c.mayMove) << c.p;
    }
}

// A tank of player 0 on (1,4), selected with six points to move.
static Unit* SelectedTank() {
    Unit* tank = RulesWorld::Put(0, 0, RulesWorld::EQ_TANK, 1, 4);
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    RebuildUnitGrid();
    gSelectedUnit = 0;
    return SetUnitActive(0, 0, false, true) ? tank : nullptr;
}

TEST_F(RulesWorld, EndUnitActionSpotsAlongThePathAndRefillsTheMoveMap) {
    Unit* tank = SelectedTank();
    ASSERT_TRUE(tank);
    EXPECT_EQ(GetMoveMapMP(6, 4), 1);
    MoveUnit(0, 0, 6, 4, {});
    ASSERT_EQ(tank->col, 6);
    EXPECT_TRUE(EndUnitAction(tank, true, true));
    EXPECT_EQ(tank->movePoints, 0); // one point more than the path's five
    EXPECT_TRUE(tank->flags & UNIT_MOVED);
    EXPECT_GT(GetSpotCell(1, 4)->spot[0], 0); // the start hex, beyond the range from the destination
    EXPECT_EQ(GetSpotCell(1, 1)->spot[0], 0);
    // The refilled map: the unit stands on its new hex and may not move on.
    EXPECT_EQ(gMoveMap[4][6].groundPlayer, 0);
    EXPECT_EQ(gMoveMap[4][1].groundPlayer, NO_OCCUPANT);
    EXPECT_EQ(GetMoveMapMP(6, 4), 255);
}

// The one move sequence: the showing starts once the rule has moved the unit, the move goes to the
// other machines before the end of the action, and the finish comes after it, told the unit stands.
TEST_F(RulesWorld, CarryOutMoveShowsSendsThenEndsTheAction) {
    static std::vector<std::string> steps;
    steps.clear();
    Unit* tank = SelectedTank();
    ASSERT_TRUE(tank);
    gHooks.sendMoveUnit = [](int, int, int col, int row) {
        steps.push_back("send " + std::to_string(col) + "," + std::to_string(row));
    };
    const MoveShow show = {
        [](Unit* u, bool, MoveShowing* s) {
            steps.push_back("start on " + std::to_string(u->col));
            s->object = 7;
        },
        [](Unit* u, bool standing, bool, const MoveShowing& s) {
            steps.push_back(std::string(standing ? "finish standing" : "finish gone") +
                            ((u->flags & UNIT_MOVED) ? " moved " : " ") + std::to_string(s.object));
        },
    };
    EXPECT_TRUE(CarryOutMove(tank, 6, 4, true, false, &show));
    EXPECT_EQ(steps, (std::vector<std::string>{"start on 6", "send 6,4", "finish standing moved 7"}));
    // Already there: nothing is shown or sent. Headless, the same sequence runs unshown.
    steps.clear();
    EXPECT_TRUE(CarryOutMove(tank, 6, 4, true, false, &show));
    EXPECT_TRUE(steps.empty());
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    ASSERT_TRUE(SetUnitActive(0, 0, false, true));
    EXPECT_TRUE(HookMoveUnitComplete(tank, 4, 4, true, false));
    EXPECT_EQ(tank->col, 4);
    EXPECT_EQ(steps, (std::vector<std::string>{"send 4,4"}));
    ResetWorldHooks();
}

} // namespace
