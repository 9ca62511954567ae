// bench_Unitmove.cpp -- a whole-map move-map fill beside a plain flood of the same map, and a whole turn of moves
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Unitmove.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

// 45 x 40 of mixed terrain with roads, 100 units per side in two fronts.
static void SetUpWorld() {
    memset(gUnitTable, 0, sizeof gUnitTable);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = gPlayerTable[1].playing = 1;
    gPlayerTable[1].side = 1;
    gMap.width = MAP_COLUMNS;
    gMap.height = MAP_ROWS;
    const uint16_t mix[] = {TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_FOREST, TERRAIN_HILL,
                            TERRAIN_CLEAR, TERRAIN_CITY,  TERRAIN_ROUGH};
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++) {
            gMap.cells[r][c].terrain = mix[(c * 7 + r * 3) % 7];
            gMap.cells[r][c].roads = r == 20 ? uint8_t((1 << DIR_NE) | (1 << DIR_SE)) : 0;
        }
    gEquipTable[1].equipClass = CLASS_TANK;
    gEquipTable[1].moveMode = MOVE_MODE_TRACK;
    gEquipTable[1].move = 8;
    gFogOfWar = 1;
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 100; i++) {
            Unit& u = gUnitTable[p][i];
            u.status = UNIT_ON_MAP;
            u.player = uint8_t(p);
            u.side = uint8_t(p);
            u.unitIx = int16_t(i);
            u.baseEquip = u.currentEquip = 1;
            u.equipment = &gEquipTable[1];
            u.col = int16_t(p == 0 ? 2 + i % 10 : 33 + i % 10);
            u.row = int16_t(2 + (i / 10) * 3 + (i % 2));
            u.movePoints = 8;
            u.flags = UNIT_MAY_MOVE;
            u.spotted = uint8_t(i % 3 == 0 ? 0 : 4);
            u.pathSlot = NO_PATH_SLOT;
        }
}

// A plain breadth-first flood over the same passable hexes, for scale: the hex steps and the
// cost table read directly, no helper called. Like the move rules it leaves out the map's outer ring.
static int PlainFlood(int startCol, int startRow) {
    static uint8_t seen[MAP_ROWS][MAP_COLUMNS];
    static uint8_t queue[MAP_ROWS * MAP_COLUMNS][2];
    memset(seen, 0, sizeof seen);
    int w = gMap.width, h = gMap.height;
    int head = 0, tail = 0, n = 0;
    queue[tail][0] = uint8_t(startCol);
    queue[tail++][1] = uint8_t(startRow);
    seen[startRow][startCol] = 1;
    while (head < tail) {
        int c0 = queue[head][0], r0 = queue[head++][1];
        n++;
        for (int d : HEX_NEIGHBOUR_DIRS) {
            int c = c0 + HEX_STEP[c0 & 1][d][0], r = r0 + HEX_STEP[c0 & 1][d][1];
            if (c <= 0 || r <= 0 || c >= w - 1 || r >= h - 1 || seen[r][c] ||
                gMoveCostTable[gMap.cells[r][c].terrain][MOVE_MODE_TRACK][0] == COST_IMPASSABLE)
                continue;
            seen[r][c] = 1;
            queue[tail][0] = uint8_t(c);
            queue[tail++][1] = uint8_t(r);
        }
    }
    return n;
}

// Like for like: one unit alone on open ground, with the points to reach every hex the flood
// reaches, so both visit the same hexes; the counters show that they do.
static void BM_FillMoveMapsWholeMapVsFlood(benchmark::State& state) {
    SetUpWorld();
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            gMap.cells[r][c].terrain = TERRAIN_CLEAR;
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 100; i++)
            gUnitTable[p][i].status = (p == 0 && i == 0) ? UNIT_ON_MAP : 0;
    Unit* u = &gUnitTable[0][0];
    u->col = MAP_COLUMNS / 2;
    u->row = MAP_ROWS / 2;
    u->movePoints = MAX_MOVE_POINTS;
    gEquipTable[1].move = MAX_MOVE_POINTS;
    RebuildUnitGrid();
    double fillNs = 0, floodNs = 0;
    int flooded = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        FillMoveMaps(u, 255, 255);
        auto t1 = std::chrono::steady_clock::now();
        flooded = PlainFlood(u->col, u->row);
        benchmark::DoNotOptimize(flooded);
        auto t2 = std::chrono::steady_clock::now();
        fillNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        floodNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    int reached = 0;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            reached += GetMoveMapMP(c, r) != 255 ? 1 : 0;
    gEquipTable[1].move = 8;
    state.counters["reached"] = reached;
    state.counters["flooded"] = flooded;
    state.counters["fill_us"] = fillNs / 1000.0 / double(state.iterations());
    state.counters["flood_us"] = floodNs / 1000.0 / double(state.iterations());
    state.counters["fill_per_flood"] = floodNs > 0 ? fillNs / floodNs : 0;
}
BENCHMARK(BM_FillMoveMapsWholeMapVsFlood);

// Every unit of side 0 fills its map and moves three columns east once.
static void BM_WholeTurnOfMoves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SetUpWorld();
        state.ResumeTiming();
        for (int i = 0; i < 100; i++) {
            Unit* u = &gUnitTable[0][i];
            FillMoveMaps(u, 255, 255);
            MoveUnit(0, i, u->col + 3, u->row, {.animate = true});
            u->flags |= UNIT_MOVED;
        }
    }
    state.counters["moves"] = 100;
}
BENCHMARK(BM_WholeTurnOfMoves)->Unit(benchmark::kMillisecond);
