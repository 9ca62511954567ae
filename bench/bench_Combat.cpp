// bench_Combat.cpp -- combat-value computations and previewed volleys for adjacent pairs of a full front,
// beside the plain floor of a combat value for the same pairs
#include "PlainCombat.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Unitmove.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

// Two fronts of 100 tanks and infantry facing each other across one column.
static void SetUpFront() {
    // The tables are globals the other benchmarks fill too, so both are zeroed first. Slots not
    // set below keep status 0, and player 0 keeps side 0.
    memset(gUnitTable, 0, sizeof gUnitTable);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = gPlayerTable[1].playing = 1;
    gPlayerTable[1].side = 1;
    gMap.width = MAP_COLUMNS;
    gMap.height = MAP_ROWS;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            gMap.cells[r][c].terrain = uint16_t((c + r) % 3 == 0 ? TERRAIN_FOREST : TERRAIN_CLEAR);
    // The equipment table is not cleared: fields not named here keep what they held before.
    EquipRecord& tank = gEquipTable[1];
    tank.equipClass = CLASS_TANK;
    tank.softAttack = 8;
    tank.hardAttack = 6;
    tank.groundDefense = 5;
    tank.targetType = TARGET_HARD;
    tank.range = 1;
    // Copied once the shared figures are set, so both records have the same attack, defence and
    // range. Class and target type are then changed in the copy alone, and entry 1 stays a hard
    // target.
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
            // The index and the pointer below must name the same record: entry 1 for player 0,
            // entry 2 for player 1.
            u.baseEquip = u.currentEquip = uint16_t(1 + p);
            u.equipment = &gEquipTable[1 + p];
            // Units with the same index share a row and stand in neighbouring columns, so each
            // pair is one hex apart. For i = 37 that is row 2 + 3 * 3 = 11, with columns 24 and
            // 25.
            u.col = int16_t(10 + 2 * (i % 10) + p);
            u.row = int16_t(2 + i / 10 * 3);
            u.strength = 10;
            u.ammo = 6;
            u.entrenchment = uint8_t(i % 4);
        }
    // Comes last, once every unit has its place.
    RebuildUnitGrid();
}

// The plain floor over the whole front, timed apart: the pairs' values summed so none is skipped.
static double PlainFrontNs() {
    auto t0 = std::chrono::steady_clock::now();
    int sum = 0;
    // Pair 0 has attack 8 * 10 = 80 against a soft target and defence 5 * 10 = 50 on clear ground,
    // giving 80 * 16 / 51 = 25.
    for (int i = 0; i < 100; i++)
        sum += PlainCombatValue(gUnitTable[0][i], gUnitTable[1][i]);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration takes the whole front of 100 pairs, then the floor over the same pairs.
static void BM_ComputeCombatValues(benchmark::State& state) {
    SetUpFront();
    double valuesNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; i++) {
            FillCombatSlot(0, &gUnitTable[0][i]);
            FillCombatSlot(1, &gUnitTable[1][i]);
            benchmark::DoNotOptimize(ComputeCombatValues(0, 1, 1, {.quiet = true}));
        }
        valuesNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        // Timed within the same iteration, so a slow spell of the machine weighs on both sums, but
        // outside the span added to valuesNs.
        plainNs += PlainFrontNs();
    }
    // The library's item rate covers the whole loop body, floor included; the ratio below keeps
    // the two apart.
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["values_per_plain"] = plainNs > 0 ? valuesNs / plainNs : 0;
}
BENCHMARK(BM_ComputeCombatValues);

// Goes a step beyond the values: both sides fire, and only then are losses applied, first to slot
// 1, then to slot 0.
static void BM_PreviewExchange(benchmark::State& state) {
    SetUpFront();
    double exchangeNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; i++) {
            // Both slots are filled anew for each pair, as the calls below name the fighters by
            // slot number alone.
            FillCombatSlot(0, &gUnitTable[0][i]);
            FillCombatSlot(1, &gUnitTable[1][i]);
            if (ComputeCombatValues(0, 1, 1, {.quiet = true})) {
                FireVolley(0, 1, 1, true, true);
                FireVolley(1, 0, 1, true, true);
                ApplyCombatLosses(1, true, true);
                ApplyCombatLosses(0, true, false);
            }
        }
        exchangeNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        plainNs += PlainFrontNs();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["exchange_per_plain"] = plainNs > 0 ? exchangeNs / plainNs : 0;
}
BENCHMARK(BM_PreviewExchange);
