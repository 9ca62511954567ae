// bench_ComputerTurn.cpp -- one computer turn on generated maps of three sizes, beside one move-map fill of the same map
#include "GeneratedScenario.h"
#include "opponent/SelfPlay.h"
#include "opponent/TurnDriver.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>

constexpr int32_t BENCH_SEED = 17;

static std::string sFolder;
// The generated scenarios go with the run.
static struct FolderCleanUp {
    ~FolderCleanUp() {
        if (!sFolder.empty())
            std::filesystem::remove_all(sFolder);
    }
} sFolderCleanUp;

static bool Prepare(const char* name) {
    if (!LoadSelfPlayScenario(name) || !StartComputerGame(BENCH_SEED))
        return false;
    gAiCounters = {};
    return true;
}

// Mean time of one FillMoveMaps over the current player's units on the loaded map.
static double FillMoveMapsNs() {
    constexpr int FILLS = 200;
    Unit* units = gUnitTable[gCurrentPlayer];
    int n = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; n < FILLS; i = (i + 1) % UNITS_PER_PLAYER)
        if (units[i].status == UNIT_ON_MAP) {
            FillMoveMaps(&units[i], 255, 255);
            n++;
        }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / FILLS;
}

// Arguments: columns, rows, units per side.
static void BM_ComputerTurn(benchmark::State& state) {
    int cols = int(state.range(0)), rows = int(state.range(1)), units = int(state.range(2));
    std::string name = "bench" + std::to_string(cols) + "x" + std::to_string(rows) + "u" + std::to_string(units);
    if (sFolder.empty())
        sFolder = MakeGeneratedGameFolder(VORDANE_BUILD_DIR, "bench");
    std::string file = name + ".scn";
    if (sFolder.empty() || !WriteGeneratedScenario(sFolder, name.c_str(), {cols, rows, units, 10, 1}) ||
        !Prepare(file.c_str())) {
        state.SkipWithError("the generated scenario could not be written or loaded");
        return;
    }
    // The fills are timed in every iteration beside the turn, so a busy spell weighs on both alike.
    double fillNs = 0, turnNs = 0;
    uint64_t fills = 0, previews = 0, moves = 0, computerUnits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(file.c_str());
        fillNs += FillMoveMapsNs();
        Prepare(file.c_str());
        for (const Unit& u : gUnitTable[gCurrentPlayer])
            computerUnits += u.status == UNIT_ON_MAP;
        state.ResumeTiming();
        uint32_t fillsBefore = gMoveMapFillCount;
        auto t0 = std::chrono::steady_clock::now();
        PlayComputerTurn(gCurrentPlayer);
        auto t1 = std::chrono::steady_clock::now();
        turnNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        // Every fill of the turn, the orders' own and those the rules make (selecting, attacking).
        fills += gMoveMapFillCount - fillsBefore;
        previews += gAiCounters.attackPreviews;
        moves += gAiCounters.moves;
    }
    double turns = double(state.iterations());
    state.counters["fill_us"] = fillNs / turns / 1000.0;
    state.counters["turn_ms"] = turnNs / 1e6 / turns;
    state.counters["turn_in_fills"] = turnNs / fillNs;
    state.counters["fills_per_turn"] = double(fills) / turns;
    state.counters["fills_per_unit"] = computerUnits ? double(fills) / double(computerUnits) : 0;
    state.counters["previews_per_turn"] = double(previews) / turns;
    state.counters["moves_per_turn"] = double(moves) / turns;
}
BENCHMARK(BM_ComputerTurn)->Args({15, 15, 10})->Args({30, 30, 50})->Args({45, 40, 100})->Unit(benchmark::kMillisecond);
