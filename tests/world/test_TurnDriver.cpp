// Computer opponent turn driver: whole turns on small tactical fixtures, the planning lists, whole games.
#include "AiWorld.h"
#include "GeneratedScenario.h"
#include "opponent/SelfPlay.h"
#include "platform/Files.h"
#include "platform/Bytes.h"
#include "world/TextTables.h"
#include "world/Unitmove.h"
#include <filesystem>
#include <functional>

namespace {

using TurnDriver = AiWorld;

// Small fixtures where the right order is plain: set up, play slot 0's turn, check.
struct TacticalCase {
    const char* name;
    std::function<Unit*()> setUp; // the unit to watch
    std::function<void(Unit*)> check;
};

TEST_F(TurnDriver, TacticalFixturesGetThePlainOrder) {
    const TacticalCase cases[] = {
        {"an unprotected artillery next to a tank is attacked",
         [] {
             Put(0, AI_EQ_TANK, 6, 6);
             return Put(1, AI_EQ_ART, 7, 6);
         },
         [](Unit* art) { EXPECT_TRUE(Attacked(art)); }},
        {"a unit at one strength facing three enemies steps back",
         [] {
             Unit* u = Put(0, AI_EQ_INF, 7, 7);
             u->strength = 1;
             Put(1, AI_EQ_HEAVY, 6, 6);
             Put(1, AI_EQ_HEAVY, 6, 7);
             Put(1, AI_EQ_HEAVY, 7, 8);
             return u;
         },
         [](Unit* u) {
             EXPECT_EQ(u->status, UNIT_ON_MAP);
             EXPECT_FALSE(IsHexThreatened(u->col, u->row, u->side, false)) << u->col << "," << u->row;
         }},
        {"an empty enemy victory hex in reach is taken",
         [] {
             Own(9, 7, 1, HEX_VICTORY);
             Put(1, AI_EQ_INF, 2, 12); // the defender lives far away
             return Put(0, AI_EQ_INF, 7, 7);
         },
         [](Unit* u) {
             EXPECT_EQ(u->col, 9);
             EXPECT_EQ(u->row, 7);
         }},
        {"a unit without ammunition next to an enemy moves where it can take supply",
         [] {
             Unit* u = Put(0, AI_EQ_INF, 7, 7);
             u->ammo = 0;
             Put(1, AI_EQ_HEAVY, 6, 7);
             return u;
         },
         [](Unit* u) {
             EXPECT_FALSE(u->col == 7 && u->row == 7);
             EXPECT_EQ(CountAdjacentEnemies(u->col, u->row, u), 0);
         }},
    };
    for (const TacticalCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Unit* watched = c.setUp();
        ASSERT_NE(watched, nullptr);
        PlayComputerTurn(0);
        c.check(watched);
        EXPECT_EQ(gAiCounters.refusedActions, 0u);
        EXPECT_EQ(gAttackInProgress, 0);
    }
}

TEST_F(TurnDriver, ABadOrUnusedSlotChangesOnlyTheSelection) {
    Unit* u = Put(0, AI_EQ_TANK, 6, 6);
    Put(1, AI_EQ_ART, 7, 6);
    gPlayerTable[2].playing = 0;
    for (int player : {-1, 2, 4}) {
        gSelectedUnit = 3;
        PlayComputerTurn(player);
        EXPECT_EQ(gSelectedUnit, -1);
    }
    EXPECT_EQ(u->col, 6);
    EXPECT_TRUE(sAttacks.empty());
    EXPECT_EQ(gAiCounters.moveMapFills, 0u);
}

TEST_F(TurnDriver, ADecidedResultEndsTheTurnBeforeTheNextPhase) {
    // The tank's attack in the strong attack phase decides the game; the infantry, sent to a
    // far target, would walk in the last phase.
    for (bool decides : {false, true}) {
        SCOPED_TRACE(decides ? "decided" : "undecided");
        SetUp();
        Put(0, AI_EQ_TANK, 6, 6);
        Unit* inf = Put(0, AI_EQ_INF, 2, 2);
        Put(1, AI_EQ_ART, 7, 6)->strength = 1;
        Own(12, 12, 1, HEX_VICTORY);
        gPlayerTable[0].aiStance = AI_STANCE_OFFENSIVE;
        gHooks.showScenarioResult = [] {};
        if (decides)
            gHooks.sendAttackUnit = [](int, int, int, int, int, bool, bool) {
                gForcedResult = 0;
                gForcedLevel = RESULT_VICTORY;
            };
        PlayComputerTurn(0);
        EXPECT_EQ(gGameResult != RESULT_UNDECIDED, decides);
        EXPECT_EQ(inf->col == 2 && inf->row == 2, decides);
    }
}

TEST_F(TurnDriver, TheBudgetStaysAtZero) {
    gAiActionBudget = 1;
    SpendAiBudget();
    SpendAiBudget();
    EXPECT_EQ(gAiActionBudget, 0);
}

TEST_F(TurnDriver, ObjectiveValuesByHexFlagsAndSide) {
    struct Row {
        uint32_t flags;
        int owner; // -1 none
        int ownValue, otherValue;
    } rows[] = {
        {HEX_VICTORY, 0, 3, 0},
        {HEX_VICTORY, -1, 0, 3},
        {HEX_AI_VICTORY_LIKE, 1, 0, 3},
        {0, -1, 0, 0},
        {HEX_CAPTURE_PAID | HEX_SUPPLY, 0, 1, 0},
        {HEX_SUPPLY, 0, 2, 0},
        {HEX_SUPPLY, 1, 0, 2},
        {0, 0, 1, 0},
        {0, 1, 0, 1},
    };
    for (const Row& r : rows) {
        gScenarioHeader.hexes[3][3] = {};
        if (r.owner >= 0)
            Own(3, 3, r.owner);
        gScenarioHeader.hexes[3][3].flags |= r.flags;
        EXPECT_EQ(GetObjectiveValue(3, 3, 0, true), r.ownValue) << std::hex << r.flags << " owner " << r.owner;
        EXPECT_EQ(GetObjectiveValue(3, 3, 0, false), r.otherValue) << std::hex << r.flags << " owner " << r.owner;
    }
}

TEST_F(TurnDriver, ObjectivesKeepValueOrderAndCapacity) {
    gAiObjectiveCount = 0;
    for (int v : {3, 2, 1})
        InsertObjective(v, 1, v, 0);
    InsertObjective(9, 9, 2, 0);
    ASSERT_EQ(gAiObjectiveCount, 4);
    const int order[][2] = {{3, 3}, {2, 2}, {9, 2}, {1, 1}}; // col, value
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(gAiObjectives[i].col, order[i][0]);
        EXPECT_EQ(gAiObjectives[i].value, order[i][1]);
        EXPECT_EQ(gAiObjectives[i].nearestEnemy, AI_NO_ENEMY);
    }
    while (gAiObjectiveCount < AI_OBJECTIVES)
        InsertObjective(1, 2, 1, 0);
    EXPECT_FALSE(InsertObjective(5, 5, 1, 0));
    EXPECT_EQ(gAiObjectives[AI_OBJECTIVES - 1].row, 2);
    EXPECT_TRUE(InsertObjective(5, 5, 3, 0));
    EXPECT_EQ(gAiObjectiveCount, AI_OBJECTIVES);
    EXPECT_EQ(gAiObjectives[1].col, 5);
    EXPECT_EQ(gAiObjectives[AI_OBJECTIVES - 1].value, 1);
}

TEST_F(TurnDriver, HotSpotsMergeWithinFiveColumnsAndRows) {
    gAiEnemyHotSpotCount = 0;
    EXPECT_TRUE(AddEnemyHotSpot(10, 10, 5));
    EXPECT_TRUE(AddEnemyHotSpot(20, 20, 8));
    ASSERT_EQ(gAiEnemyHotSpotCount, 2);
    EXPECT_EQ(gAiEnemyHotSpots[0].col, 20);  // heaviest first
    EXPECT_TRUE(AddEnemyHotSpot(14, 15, 9)); // 4 columns, 5 rows: replaces the lighter one in place
    EXPECT_EQ(gAiEnemyHotSpotCount, 2);
    EXPECT_EQ(gAiEnemyHotSpots[1].col, 14);
    EXPECT_EQ(gAiEnemyHotSpots[1].weight, 9);
    EXPECT_FALSE(AddEnemyHotSpot(15, 16, 3)); // merged into a heavier one: nothing changes
    EXPECT_TRUE(AddEnemyHotSpot(14, 21, 3));  // 6 rows from (14, 15), 6 columns from (20, 20): a new entry
    EXPECT_EQ(gAiEnemyHotSpotCount, 3);
}

TEST_F(TurnDriver, ForceGridCountsEveryHexWithinTwo) {
    Put(1, AI_EQ_INF, 7, 7);
    BuildForceGrid(0);
    int hexes = 0;
    for (int c = 0; c < 15; c++)
        for (int r = 0; r < 15; r++) {
            int n = gAiForceGrid[r][c][0];
            EXPECT_EQ(n, HexDistance(7, 7, c, r) <= 2 ? 1 : 0) << c << "," << r;
            hexes += n;
        }
    EXPECT_EQ(hexes, 19);
}

TEST_F(TurnDriver, WantsFollowTheStance) {
    struct Row {
        int stance, value, nearest, near;
        bool hotSpot;
        int wanted;
    } rows[] = {
        {AI_STANCE_DEFENSIVE, 1, 5, 0, false, 1},
        {AI_STANCE_DEFENSIVE, 1, 6, 9, false, 0},
        {AI_STANCE_DEFENSIVE, 2, 9, 0, true, 3},
        {AI_STANCE_DEFENSIVE, 2, 9, 4, false, 1},
        {AI_STANCE_DEFENSIVE, 2, 9, 3, false, 0},
        {AI_STANCE_DEFENSIVE, 3, 99, 0, false, 3},
        {AI_STANCE_OFFENSIVE, 1, 1, 9, true, 0},
        {AI_STANCE_OFFENSIVE, 2, 5, 0, false, 1},
        {AI_STANCE_OFFENSIVE, 3, 9, 0, true, 3},
        {AI_STANCE_OFFENSIVE, 3, 9, 0, false, 1},
        {7, 3, 1, 9, true, 0},
    };
    for (const Row& r : rows) {
        gPlayerTable[0].aiStance = uint8_t(r.stance);
        gAiObjectiveCount = 0;
        InsertObjective(7, 7, r.value, 0);
        gAiObjectives[0].nearestEnemy = uint8_t(r.nearest);
        gAiObjectives[0].enemiesNear = uint8_t(r.near);
        gAiEnemyHotSpotCount = 0;
        if (r.hotSpot)
            AddEnemyHotSpot(9, 8, 5);
        SetObjectiveWants(0);
        EXPECT_EQ(gAiObjectives[0].wanted, r.wanted) << r.stance << " value " << r.value;
    }
}

TEST_F(TurnDriver, IdleUnitsGoOnlyToTargetsAndShipsOnlyToMarkedOnes) {
    EquipRecord& ship = gEquipTable[AI_EQ_TRUCK];
    ship.equipClass = CLASS_DESTROYER;
    Unit* inf = Put(0, AI_EQ_INF, 3, 3);
    Unit* boat = Put(0, AI_EQ_TRUCK, 4, 4);
    gAiTargetCount = 0;
    CountIdleUnits(0);
    DispatchIdleUnits(0);
    EXPECT_EQ(inf->aiTask, AI_TASK_NONE);
    EXPECT_EQ(boat->aiTask, AI_TASK_NONE);

    Own(10, 10, 1, HEX_VICTORY);
    gPlayerTable[0].aiStance = AI_STANCE_OFFENSIVE;
    BuildForceGrid(0);
    BuildTargetList(0);
    ASSERT_EQ(gAiTargetCount, 1);
    DispatchIdleUnits(0);
    EXPECT_EQ(inf->aiTask, AI_TASK_TARGET);
    EXPECT_EQ(inf->aiTaskCol, 10);
    EXPECT_EQ(boat->aiTask, AI_TASK_NONE);

    gScenarioHeader.hexes[10][10].flags |= HEX_AI_TARGET;
    BuildTargetList(0);
    DispatchIdleUnits(0);
    EXPECT_EQ(boat->aiTask, AI_TASK_TARGET);
}

TEST_F(TurnDriver, HoldersAreTheMostPreferredUnitsNearTheObjective) {
    // A city objective held by the side wants infantry first (close terrain), then support.
    Terrain(7, 7, TERRAIN_CITY);
    Own(7, 7, 0, HEX_VICTORY);
    Unit* tank = Put(0, AI_EQ_TANK, 7, 7);
    Unit* inf = Put(0, AI_EQ_INF, 8, 8);
    Unit* far = Put(0, AI_EQ_INF, 1, 13);
    Put(1, AI_EQ_INF, 12, 12);
    gPlayerTable[0].aiStance = AI_STANCE_DEFENSIVE;
    BuildForceGrid(0);
    InitUnitTasks(0);
    BuildObjectiveList(0);
    CountObjectiveThreats(0);
    SetObjectiveWants(0);
    ASSERT_EQ(gAiObjectiveCount, 1);
    EXPECT_EQ(gAiObjectives[0].wanted, 3);
    AssignObjectiveHolders(0);
    ASSERT_GE(gAiObjectives[0].assigned, 2);
    EXPECT_EQ(gAiObjectives[0].units[0], inf);
    EXPECT_EQ(tank->aiTask, AI_TASK_OBJECTIVE);
    EXPECT_EQ(far->aiTask, AI_TASK_NONE);
    int hs, bs, hp, bp;
    EXPECT_TRUE(RateObjectiveHolders(0, &hs, &bs, &hp, &bp)); // the tank holds, the infantry is better
    EXPECT_EQ(gAiObjectives[0].units[hs], tank);
    EXPECT_EQ(gAiObjectives[0].units[bs], inf);
    // The swap: the tank steps aside and the infantry takes the city.
    gAiActionBudget = AI_ACTION_BUDGET;
    ImproveObjectiveHolders(0);
    EXPECT_EQ(inf->col, 7);
    EXPECT_EQ(inf->row, 7);
    EXPECT_FALSE(tank->col == 7 && tank->row == 7);
    EXPECT_EQ(gAiCounters.refusedActions, 0u);
}

// Whole games between computer sides: keeping move maps changes no decision, only the count of fills.
std::vector<uint8_t> UnitTableImage() {
    std::vector<uint8_t> image(MAX_PLAYERS * UNITS_PER_PLAYER * UNIT_IMAGE_SIZE);
    ByteWriter w = MakeWriter(image.data(), image.size());
    for (auto& player : gUnitTable)
        for (const Unit& u : player)
            WriteUnitImage(w, u);
    return image;
}

SelfPlayResult PlayGame(const std::string& folder, const char* scenario, int seed, bool fog, bool reuseMoveMaps,
                        std::vector<uint8_t>* image) {
    ResetWorldHooks();
    SelfPlayResult r{};
    EXPECT_TRUE(SetDataFoldersAt(folder.c_str()));
    EXPECT_TRUE(LoadSelfPlayScenario(scenario));
    gAiReuseMoveMaps = reuseMoveMaps;
    EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{seed, fog, 0}, &r));
    gAiReuseMoveMaps = true;
    *image = UnitTableImage();
    RemoveAllUnits(false);
    FreeAllText();
    return r;
}

TEST(ComputerGame, KeepingMoveMapsGivesTheSameGameWithFewerFills) {
    std::string generated = MakeGeneratedGameFolder(VORDANE_BUILD_DIR, "keptmaps");
    ASSERT_FALSE(generated.empty());
    ASSERT_TRUE(WriteGeneratedScenario(generated, "keptmaps", {30, 24, 30, 8, 3}));
    struct Case {
        std::string folder;
        const char* scenario;
        bool fog;
    } cases[] = {
        {std::string(VORDANE_BUILD_DIR) + "/game/", "demo.scn", false},
        {generated, "keptmaps.scn", false},
        {generated, "keptmaps.scn", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.fog ? " with fog" : ""));
        std::vector<uint8_t> kept, fresh;
        SelfPlayResult a = PlayGame(c.folder, c.scenario, 11, c.fog, true, &kept);
        SelfPlayResult b = PlayGame(c.folder, c.scenario, 11, c.fog, false, &fresh);
        EXPECT_EQ(kept, fresh);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.attacks, b.attacks);
        EXPECT_EQ(a.attackPreviews, b.attackPreviews);
        EXPECT_EQ(a.refusedActions, 0u);
        EXPECT_LT(a.moveMapFills, b.moveMapFills);
    }
    std::filesystem::remove_all(generated);
}

// After a computer unit's action the rules do not fill its move map again (the computer fills its
// own before the next order), but the occupants they look up stand where the units stand.
TEST_F(TurnDriver, AComputerMoveLeavesTheOccupantsWhereTheUnitsStand) {
    Unit* u = Put(0, AI_EQ_INF, 6, 6);
    Put(1, AI_EQ_INF, 12, 12);
    ASSERT_TRUE(ComputerMoveUnit(u, 7, 6));
    ASSERT_EQ(u->col, 7);
    EXPECT_EQ(GetMoveCell(7, 6)->groundPlayer, 0);
    EXPECT_EQ(GetMoveCell(7, 6)->groundUnit, u->unitIx);
    EXPECT_EQ(GetMoveCell(6, 6)->groundPlayer, NO_OCCUPANT);
}

// Every move-map fill of a computer turn counts, the orders' own and those the rules make after
// an action: at most three per computer unit on the benchmark's maps.
TEST(ComputerGame, AComputerTurnFillsAtMostThreeMoveMapsPerUnit) {
    std::string folder = MakeGeneratedGameFolder(VORDANE_BUILD_DIR, "fillcount");
    ASSERT_FALSE(folder.empty());
    const GeneratedScenarioSpec specs[] = {{15, 15, 10, 10, 1}, {30, 30, 50, 10, 1}, {45, 40, 100, 10, 1}};
    for (const GeneratedScenarioSpec& spec : specs) {
        SCOPED_TRACE(std::to_string(spec.cols) + " x " + std::to_string(spec.rows));
        ResetWorldHooks();
        ASSERT_TRUE(WriteGeneratedScenario(folder, "fills", spec));
        ASSERT_TRUE(LoadSelfPlayScenario("fills.scn"));
        ASSERT_TRUE(StartComputerGame(17));
        uint32_t units = 0;
        for (const Unit& u : gUnitTable[gCurrentPlayer])
            units += u.status == UNIT_ON_MAP;
        uint32_t before = gMoveMapFillCount;
        PlayComputerTurn(gCurrentPlayer);
        EXPECT_LE(gMoveMapFillCount - before, 3 * units);
        EXPECT_EQ(gAiCounters.refusedActions, 0u);
        RemoveAllUnits(false);
        FreeAllText();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
