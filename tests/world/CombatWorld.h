// CombatWorld.h -- a small two-sided world for the combat and support-fire tests
#pragma once
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/SupportFire.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include "WorldFixture.h"
#include <gtest/gtest.h>
#include <cstring>

// Sets up a 12 x 12 world with eight equipment types for combat rules, with plain numbers that
// make results easy to work out by hand. SetUp zeroes the global tables, defines the equipment,
// fixes the rule switches and then installs two hooks that note the last firing sound and count
// waits. Tests place units with Put, at indexes they choose, and adjust leaders and terrain before
// calling the combat code. The global tables and both counters are shared by all tests, so each
// SetUp starts them afresh.
enum { EQ_TANK = 1, EQ_INF, EQ_ART, EQ_RECON, EQ_FLAK, EQ_ADA, EQ_FIGHTER, EQ_BOMBER, EQ_COUNT };

struct CombatWorld : ::testing::Test {
    // Sound number of the latest animateFiring call; -1 means that nothing has fired since SetUp.
    static inline int sFireSound = -1;
    static inline int sWaits = 0;

    void SetUp() override {
        memset(&gMap, 0, sizeof gMap);
        gMap.width = 12;
        gMap.height = 12;
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gSpotMap, 0, sizeof gSpotMap);
        memset(gLeaderTable, 0, sizeof gLeaderTable);
        memset(gPlayerTable, 0, sizeof gPlayerTable);
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gCombatSlots, 0, sizeof gCombatSlots);
        gPlayerTable[0].playing = 1;
        gPlayerTable[1].playing = 1;
        // Must be set before Put is used, because FillUnitRecord copies the side from the player
        // table into the unit.
        gPlayerTable[1].side = 1;
        gEquipCount = EQ_COUNT;
        // class, soft, hard, air, ground defence, close combat, target type, range
        Def(EQ_TANK, CLASS_TANK, 8, 6, 0, 5, 3, TARGET_HARD, 1);
        Def(EQ_INF, CLASS_INFANTRY, 4, 2, 0, 3, 5, TARGET_SOFT, 1);
        Def(EQ_ART, CLASS_ARTILLERY, 6, 5, 0, 2, 1, TARGET_SOFT, 3);
        Def(EQ_RECON, CLASS_RECON, 4, 2, 0, 3, 2, TARGET_SOFT, 1);
        Def(EQ_FLAK, CLASS_FLAK, 3, 2, 8, 3, 1, TARGET_SOFT, 1);
        Def(EQ_ADA, CLASS_AIR_DEFENSE, 1, 1, 9, 2, 1, TARGET_SOFT, 3);
        Def(EQ_FIGHTER, CLASS_FIGHTER, 2, 2, 9, 6, 0, TARGET_AIR, 1);
        Def(EQ_BOMBER, CLASS_TAC_BOMBER, 9, 8, 0, 5, 0, TARGET_AIR, 1);
        // Def leaves medium alone, so aircraft get theirs here while the ground types keep the
        // zeroed value.
        gEquipTable[EQ_FIGHTER].medium = gEquipTable[EQ_BOMBER].medium = MEDIUM_AIR;
        // The other types keep sound 0, so a recorded 7 shows that the tank fired.
        gEquipTable[EQ_TANK].fireSound = 7;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gWeather = WEATHER_FAIR;
        gWeatherEffects = 1;
        gAmmoRule = 1;
        gFogOfWar = 0;
        gOverrunPreview = 0;
        gAttackerClampsDice = 0;
        gAircraftIsAttacker = 0;
        gMissionCargoUnit = nullptr;
        // The reset comes first so that the two recording hooks below stay installed.
        ResetWorldHooks();
        sFireSound = -1;
        sWaits = 0;
        gHooks.animateFiring = [](int, int sound) { sFireSound = sound; };
        gHooks.timedWaitSeconds = [](int) { sWaits++; };
        StopDiceModes();
        ResetDiceRecord();
    }
    void TearDown() override {
        StopDiceModes();
        ResetWorldHooks();
    }
    static void Def(int ix, int cls, int soft, int hard, int air, int def, int close, int target, int range) {
        EquipRecord& e = DefineEquipment(ix, cls);
        e.softAttack = uint8_t(soft);
        e.hardAttack = uint8_t(hard);
        e.airAttack = uint8_t(air);
        e.heliAttack = 0;
        e.groundDefense = uint8_t(def);
        // Ground, air and indirect defence share one number, so the kind of attack does not change
        // the defence value read from the record.
        e.airDefense = uint8_t(def);
        e.indirectDefense = uint8_t(def);
        e.closeCombat = uint8_t(close);
        e.targetType = uint8_t(target);
        e.range = uint8_t(range);
        e.maxAmmo = 6;
        e.value = 12;
    }
    static Unit* Put(int player, int ix, int equip, int col, int row) {
        // Overwrites whatever unit held this index. Strength is 10 and ammunition equals the
        // maxAmmo of 6 that Def sets.
        Unit* u = PutUnitRecord(player, ix, equip, col, row);
        u->ammo = 6;
        u->spotted = 4;
        return u;
    }
    // Gives the unit leader slot (its unit index + 1) with one power.
    static void GiveLeader(Unit* u, int power) {
        Leader& l = gLeaderTable[u->player][u->unitIx];
        // Wipes the old record, so a second call replaces the earlier power instead of adding to
        // it.
        l = Leader{};
        l.flags = LEADER_IN_USE;
        l.randomPower = uint8_t(power);
        // The slot is one higher than the table index: unit 2 uses gLeaderTable[player][2] and
        // stores 3.
        u->leaderSlot = uint8_t(u->unitIx + 1);
    }
    static void Terrain(int col, int row, int terrain, int roads = 0) {
        gMap.cells[row][col].terrain = uint16_t(terrain);
        // Written on every call, so leaving out roads removes any roads already on the hex.
        gMap.cells[row][col].roads = uint8_t(roads);
    }
};
