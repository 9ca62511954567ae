// AiWorld.h -- a small two-sided world for the computer opponent's tests: slot 0 is the computer
#pragma once
#include "opponent/KeptMoveMaps.h"
#include "opponent/TurnDriver.h"
#include "opponent/UnitOrders.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/SupportFire.h"
#include "world/Undo.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include "WorldFixture.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

// Builds a 15 x 15 world in which slot 0 is run by the computer, and logs the attacks reported
// through the sendAttackUnit hook. The whole world lives in the game's globals, so SetUp rebuilds
// them before each test and TearDown takes the hook out again. A test then places units, owners
// and terrain with the static helpers, lets the opponent act, and looks in sAttacks or asks
// Attacked who was targeted.
enum {
    AI_EQ_INF = 1,
    AI_EQ_TANK,
    AI_EQ_ART,
    AI_EQ_AT,
    AI_EQ_RECON,
    AI_EQ_TRUCK,
    AI_EQ_FIGHTER,
    AI_EQ_HEAVY,
    AI_EQ_COUNT
};

struct AttackSeen {
    int attackerPlayer, attackerIx, defenderPlayer, defenderIx;
};

struct AiWorld : ::testing::Test {
    // Static because the hook lambda captures nothing; it therefore outlives a test and is cleared
    // in SetUp.
    static inline std::vector<AttackSeen> sAttacks;

    void SetUp() override {
        ResetWorldHooks();
        ClearTwoSidedWorld(15);
        // DefineEquipment sets just index, class and flags, so fields that no definition writes
        // rely on this zeroing.
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gSpotMap, 0, sizeof gSpotMap);
        memset(gCombatSlots, 0, sizeof gCombatSlots);
        gEquipCount = AI_EQ_COUNT;
        //                                      class            move soft hard def range
        DefineGroundEquipment(AI_EQ_INF, CLASS_INFANTRY, 3, 6, 2, 6, 1);
        DefineGroundEquipment(AI_EQ_TANK, CLASS_TANK, 6, 14, 14, 12, 1);
        DefineGroundEquipment(AI_EQ_ART, CLASS_ARTILLERY, 2, 8, 6, 3, 3);
        DefineGroundEquipment(AI_EQ_AT, CLASS_ANTITANK, 2, 4, 30, 6, 1);
        DefineGroundEquipment(AI_EQ_RECON, CLASS_RECON, 5, 5, 3, 5, 1);
        DefineGroundEquipment(AI_EQ_TRUCK, CLASS_TRUCK, 6, 0, 0, 1, 0);
        DefineGroundEquipment(AI_EQ_FIGHTER, CLASS_FIGHTER, 9, 2, 2, 8, 1);
        DefineGroundEquipment(AI_EQ_HEAVY, CLASS_TANK, 2, 20, 20, 25, 1);
        for (int eq : {AI_EQ_TANK, AI_EQ_HEAVY})
            gEquipTable[eq].targetType = TARGET_HARD;
        // DefineGroundEquipment gives every record leg movement, so the fighter's air values must
        // be written after it.
        gEquipTable[AI_EQ_FIGHTER].targetType = TARGET_AIR;
        gEquipTable[AI_EQ_FIGHTER].medium = MEDIUM_AIR;
        gEquipTable[AI_EQ_FIGHTER].moveMode = MOVE_MODE_AIR;
        gEquipTable[AI_EQ_FIGHTER].airAttack = 9;
        gPlayerTable[0].computer = 1;
        // Must follow ClearTwoSidedWorld, which zeroes the scenario header that this call gives
        // its turn limit and nations.
        ResetRuleState();
        gForcedLevel = 0;
        gGameResult = RESULT_UNDECIDED;
        gOverrunPreview = 0;
        memset(gNumVictoryHexes, 0, sizeof gNumVictoryHexes);
        ResetComputerOpponent();
        gAiReuseMoveMaps = true;
        ResetDiceRecord();
        // A fixed seed makes the random rolls repeat from run to run.
        SetRandomSeed(1234, __LINE__, __FILE__);
        sAttacks.clear();
        gHooks.sendAttackUnit = [](int ap, int ai, int dp, int di, int, bool, bool) {
            sAttacks.push_back({ap, ai, dp, di});
        };
    }
    void TearDown() override {
        StopDiceModes();
        ResetWorldHooks();
    }

    // A unit on the hex, ready for its turn.
    static Unit* Put(int player, int eq, int col, int row) {
        // The unit index comes from AddNewUnit; the result is null when no unit could be added.
        Unit* u = PutNewUnit(player, eq, col, row);
        if (u) {
            ResetMovePoints(u);
            u->ammo = uint8_t(2 * gEquipTable[eq].maxAmmo);
            u->spotted = 4; // in plain sight
        }
        // PutNewUnit writes col and row straight into the record, so the grid is rebuilt to match.
        RebuildUnitGrid();
        return u;
    }
    static void Own(int col, int row, int player, uint32_t extra = 0) {
        // Replaces all flags of the hex, so extra must carry every other flag wanted. Player 1 is
        // stored as owner 2.
        HexCell& h = gScenarioHeader.hexes[row][col];
        h.flags = (uint32_t(player + 1) << HEX_OWNER_SHIFT) | extra;
        if (gPlayerTable[player].side)
            h.flags |= HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    }
    static void Terrain(int col, int row, int terrain) { gMap.cells[row][col].terrain = uint16_t(terrain); }
    static bool Attacked(const Unit* defender) {
        for (const AttackSeen& a : sAttacks)
            if (a.defenderPlayer == defender->player && a.defenderIx == defender->unitIx)
                return true;
        return false;
    }
};
