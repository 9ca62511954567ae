// bench_Attack.cpp -- attack previews on the demo scenario: every unit against every enemy in its fire
// range, beside the plain floor of a combat value for the same pairs
#include "PlainCombat.h"
#include "ScenarioDriver.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Values.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>

// Loaded afresh at every run: the other benchmarks leave their own worlds behind.
static bool LoadDemo() {
    ResetWorldHooks();
    if (!DriverLoadScenario(std::string(VORDANE_BUILD_DIR) + "/game/", "demo.scn"))
        return false;
    // The demo opens with the fronts apart: side 1 is brought into contact with side 0.
    for (auto& player : gUnitTable)
        for (Unit& u : player)
            if (u.status == UNIT_ON_MAP && u.side == 1) {
                u.col = int16_t(u.col - 8);
                u.row = int16_t(u.row - 6);
            }
    return true;
}

// One preview of each pair the map screen could hover over; the count of previews made.
static int PreviewAllPairs() {
    int made = 0;
    for (auto& attackers : gUnitTable)
        for (Unit& a : attackers) {
            if (a.status != UNIT_ON_MAP || !a.equipment)
                continue;
            int range = GetFireRange(&a);
            for (auto& targets : gUnitTable)
                for (Unit& d : targets) {
                    if (d.status != UNIT_ON_MAP || d.side == a.side || !d.equipment)
                        continue;
                    int dist = HexDistance(a.col, a.row, d.col, d.row);
                    if (dist > range)
                        continue;
                    made += PerformAttack(&a, &d, dist, {.preview = true, .recordDice = true});
                }
        }
    return made;
}

// The same walk over every pair written plainly, the equipment's range and the hex distance read
// directly, and the floor of a combat value for each pair in range; the count of those pairs.
static int PlainAllPairs(int* sum) {
    int pairs = 0;
    for (auto& attackers : gUnitTable)
        for (const Unit& a : attackers) {
            if (a.status != UNIT_ON_MAP || !a.equipment)
                continue;
            for (auto& targets : gUnitTable)
                for (const Unit& d : targets) {
                    if (d.status != UNIT_ON_MAP || d.side == a.side || !d.equipment)
                        continue;
                    int dx = abs(d.col - a.col), dy2 = abs((2 * d.row + (d.col & 1)) - (2 * a.row + (a.col & 1)));
                    if ((dy2 < dx ? dx : dx + (dy2 - dx) / 2) > a.equipment->range)
                        continue;
                    *sum += PlainCombatValue(a, d);
                    pairs++;
                }
        }
    return pairs;
}

static void BM_AttackPreviewsOnDemo(benchmark::State& state) {
    if (!LoadDemo()) {
        state.SkipWithError("demo.scn not found in the built game folder");
        return;
    }
    long previews = 0, plainPairs = 0;
    double previewNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int n = PreviewAllPairs();
        auto t1 = std::chrono::steady_clock::now();
        int sum = 0;
        plainPairs += PlainAllPairs(&sum);
        benchmark::DoNotOptimize(sum);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(n);
        previews += n;
        previewNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["previews/s"] = benchmark::Counter(double(previews), benchmark::Counter::kIsRate);
    state.counters["pairs"] = double(previews) / double(state.iterations());
    state.counters["plain_pairs"] = double(plainPairs) / double(state.iterations());
    state.counters["previews_per_plain"] = plainNs > 0 ? previewNs / plainNs : 0;
}
BENCHMARK(BM_AttackPreviewsOnDemo);
