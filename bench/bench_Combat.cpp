// bench_Combat.cpp -- combat-value computations and previewed volleys for adjacent pairs of a full front
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Unitmove.h"
#include <benchmark/benchmark.h>
#include <cstring>

// Two fronts of 100 tanks and infantry facing each other across one column.
static void SetUpFront() {
    memset(gUnitTable, 0, sizeof gUnitTable);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = gPlayerTable[1].playing = 1;
    gPlayerTable[1].side = 1;
    gMap.width = MAP_COLUMNS;
    gMap.height = MAP_ROWS;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            gMap.cells[r][c].terrain = uint16_t((c + r) % 3 == 0 ? TERRAIN_FOREST : TERRAIN_CLEAR);
    EquipRecord& tank = gEquipTable[1];
    tank.equipClass = CLASS_TANK;
    tank.softAttack = 8;
    tank.hardAttack = 6;
    tank.groundDefense = 5;
    tank.targetType = TARGET_HARD;
    tank.range = 1;
    gEquipTable[2] = tank;
    gEquipTable[2].equipClass = CLASS_INFANTRY;
    gEquipTable[2].targetType = TARGET_SOFT;
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 100; i++) {
            Unit& u = gUnitTable[p][i];
            u.status = UNIT_ON_MAP;
            u.player = uint8_t(p);
            u.side = uint8_t(p);
            u.unitIx = int16_t(i);
            u.baseEquip = u.currentEquip = uint16_t(1 + p);
            u.equipment = &gEquipTable[1 + p];
            u.col = int16_t(10 + 2 * (i % 10) + p);
            u.row = int16_t(2 + i / 10 * 3);
            u.strength = 10;
            u.ammo = 6;
            u.entrenchment = uint8_t(i % 4);
        }
    RebuildUnitGrid();
}

static void BM_ComputeCombatValues(benchmark::State& state) {
    SetUpFront();
    int i = 0;
    for (auto _ : state) {
        FillCombatSlot(0, &gUnitTable[0][i]);
        FillCombatSlot(1, &gUnitTable[1][i]);
        benchmark::DoNotOptimize(ComputeCombatValues(0, 1, 1, {.quiet = true}));
        i = (i + 1) % 100;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeCombatValues);

static void BM_PreviewExchange(benchmark::State& state) {
    SetUpFront();
    int i = 0;
    for (auto _ : state) {
        FillCombatSlot(0, &gUnitTable[0][i]);
        FillCombatSlot(1, &gUnitTable[1][i]);
        if (ComputeCombatValues(0, 1, 1, {.quiet = true})) {
            FireVolley(0, 1, 1, true, true);
            FireVolley(1, 0, 1, true, true);
            ApplyCombatLosses(1, true, true);
            ApplyCombatLosses(0, true, false);
        }
        i = (i + 1) % 100;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreviewExchange);
