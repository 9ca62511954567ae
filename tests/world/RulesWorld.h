// RulesWorld.h -- a 9 x 9 two-sided world with a few equipment types for the rules tests of single modules
#pragma once
#include "WorldFixture.h"
#include "world/Leader.h"
#include "world/Mount.h"
#include "world/Random.h"
#include "world/Spotting.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/Undo.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>

// A 9 x 9 Clear map, two playing slots on opposite sides, a few equipment types.
struct RulesWorld : ::testing::Test {
    // Starts at 1, leaving record 0 zeroed and undefined; the seven types therefore need a
    // gEquipCount of 8.
    enum : int { EQ_INF = 1, EQ_TANK, EQ_RECON, EQ_HELI, EQ_BATTLESHIP, EQ_SEA_TRANS, EQ_AIR_TRANS };

    void SetUp() override {
        ClearTwoSidedWorld(9);
        // Has to come after ClearTwoSidedWorld, which would zero the turn limit and nations set
        // here.
        ResetRuleState();
        memset(gSpotMap, 0, sizeof gSpotMap);
        memset(gEquipTable, 0, sizeof gEquipTable);
        gEquipCount = 8;
        Def(EQ_INF, CLASS_INFANTRY, 3, 2, 3, MOVE_MODE_LEG);
        Def(EQ_TANK, CLASS_TANK, 6, 2, 2, MOVE_MODE_TRACK);
        Def(EQ_RECON, CLASS_RECON, 6, 3, 1, MOVE_MODE_WHEELED);
        Def(EQ_HELI, CLASS_HELICOPTER, 8, 3, 2, MOVE_MODE_AIR);
        Def(EQ_BATTLESHIP, CLASS_BATTLESHIP, 5, 2, 4, MOVE_MODE_DEEP_NAVAL);
        Def(EQ_SEA_TRANS, CLASS_SEA_TRANS, 5, 1, 2, MOVE_MODE_DEEP_NAVAL);
        Def(EQ_AIR_TRANS, CLASS_AIRTRANS, 9, 1, 2, MOVE_MODE_AIR);
        gEquipTable[EQ_INF].transportType = TRANSPORT_NAVAL;
        // Index 2 is the nation that PutUnitRecord gives every unit, so units from Put find these
        // transports.
        gSeaTransportByNation[2] = EQ_SEA_TRANS;
        gAirTransportByNation[2] = EQ_AIR_TRANS;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gSameDayTurn = 0;
        gWeather = WEATHER_FAIR;
        gAmmoRule = 1;
        gUndo = UndoRecord{};
        gPrestige[0] = gPrestige[1] = 0;
    }
    static void Def(int ix, int cls, int move, int spot, int profile, int mode) {
        EquipRecord& e = DefineEquipment(ix, cls);
        e.move = uint8_t(move);
        e.spotting = uint8_t(spot);
        e.profile = uint8_t(profile);
        e.moveMode = uint8_t(mode);
        e.maxAmmo = 4;
        // Medium follows from the movement mode: the helicopter and air transport become air
        // units, while both ships count as surface units like the infantry.
        e.medium = mode == MOVE_MODE_AIR ? MEDIUM_AIR : MEDIUM_SURFACE;
    }
    static Unit* Put(int player, int ix, int equip, int col, int row) {
        // The caller chooses the index and any unit there is replaced. Neither ammunition nor the
        // attack and move flags are set here, so a test that depends on them must set them itself.
        return PutUnitRecord(player, ix, equip, col, row);
    }
    static void Terrain(int col, int row, int t) { gMap.cells[row][col].terrain = uint16_t(t); }
};
