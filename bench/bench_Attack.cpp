// bench_Attack.cpp -- attack previews on the demo scenario: every unit against every enemy in its fire range
#include "ScenarioDriver.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Values.h"
#include <benchmark/benchmark.h>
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

static void BM_AttackPreviewsOnDemo(benchmark::State& state) {
    if (!LoadDemo()) {
        state.SkipWithError("demo.scn not found in the built game folder");
        return;
    }
    long previews = 0;
    for (auto _ : state) {
        int n = PreviewAllPairs();
        benchmark::DoNotOptimize(n);
        previews += n;
    }
    state.counters["previews/s"] = benchmark::Counter(double(previews), benchmark::Counter::kIsRate);
    state.counters["pairs"] = double(previews) / double(state.iterations());
}
BENCHMARK(BM_AttackPreviewsOnDemo);
