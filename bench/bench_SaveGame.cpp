// bench_SaveGame.cpp -- save and load of a full game (4 x 100 units), and of one without units, beside a plain durable write and read of as many bytes
#include "platform/Files.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// A 45 x 40 map in a scratch game folder, four players with unitsEach units each on it.
static std::string SetUpGame(int unitsEach) {
    static std::string folder;
    if (folder.empty()) {
        char dir[] = "/tmp/vordane-bench-save-XXXXXX";
        folder = std::string(mkdtemp(dir)) + "/";
        std::string cmd = "mkdir -p " + folder + "Scenzr1 " + folder + "save";
        if (system(cmd.c_str()) != 0)
            abort();
    }
    SetDataFoldersAt(folder.c_str());
    gMap = MapRecord{};
    gMap.width = MAP_COLUMNS;
    gMap.height = MAP_ROWS;
    char path[PATH_SIZE];
    if (!MakeScenarioPath("bench.map", path) || !SaveMapFile(path))
        abort();
    RemoveAllUnits(false);
    gScenarioHeader = ScenarioHeader{};
    strcpy(gScenarioHeader.mapName, "bench");
    gEquipTable[1].equipIndex = 1;
    gEquipTable[1].equipFlags = EQUIP_DEFINED;
    if (gEquipCount < 2)
        gEquipCount = 2;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        SetPlayerSlot(p, p % 2, 0);
        for (int i = 0; i < unitsEach; i++) {
            Unit& u = gUnitTable[p][i];
            u = Unit{};
            u.status = UNIT_ON_MAP;
            u.player = uint8_t(p);
            u.unitIx = int16_t(i);
            u.baseEquip = u.currentEquip = 1;
            u.equipment = &gEquipTable[1];
            u.col = int16_t((p * 11 + i % 10) % MAP_COLUMNS);
            u.row = int16_t(i / 10 + (p / 2) * 20);
            u.strength = u.maxStrength = 10;
            u.mapObject = -1;
        }
    }
    return folder;
}

// The floors, written with the system's calls alone: a durable replace (a temporary file written,
// flushed to disk and renamed over the old one) and a plain read of the whole file.
static bool PlainDurableWrite(const std::string& path, const uint8_t* data, size_t size) {
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = write(fd, data, size) == ssize_t(size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok && rename(tmp.c_str(), path.c_str()) == 0;
}

static size_t PlainRead(const std::string& path, uint8_t* out, size_t capacity) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    ssize_t got = read(fd, out, capacity);
    close(fd);
    return got > 0 ? size_t(got) : 0;
}

static double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Encoding alone, the whole save (encoding, write, flush to disk, rename) beside the durable
// replace of as many bytes, and the whole load (read, check, decode, map, commit) beside a plain read.
static void BM_SaveAndLoadVsRawFile(benchmark::State& state) {
    std::string folder = SetUpGame(int(state.range(0)));
    // The map picture is the screens' part: a load finds it, as in the game, and the world's work is timed.
    bool (*keptPictureHook)(int) = gHooks.loadMapPicture;
    gHooks.loadMapPicture = [](int) { return true; };
    std::string save = folder + "save/full.sav", raw = folder + "save/raw.bin";
    static std::vector<uint8_t> bytes(2000000), readBack(2000000), warmUp(2000000);
    size_t size = WriteSaveGame(bytes.data(), bytes.size(), false, false);
    double encodeNs = 0, saveNs = 0, writeNs = 0, loadNs = 0, readNs = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        size_t encoded = WriteSaveGame(bytes.data(), bytes.size(), false, false);
        encodeNs += Since(t);
        t = std::chrono::steady_clock::now();
        bool saved = SaveGame(save.c_str(), false, false);
        saveNs += Since(t);
        t = std::chrono::steady_clock::now();
        bool written = PlainDurableWrite(raw, bytes.data(), size);
        writeNs += Since(t);
        // Both files read once untimed: each timed read then finds its bytes in the page cache,
        // as the first read after a flush to disk costs several times the rest. They read into a
        // buffer of their own, so each timed read fills a buffer last touched an iteration ago.
        PlainRead(save, warmUp.data(), warmUp.size());
        PlainRead(raw, warmUp.data(), warmUp.size());
        t = std::chrono::steady_clock::now();
        bool loaded = LoadGameFile(save.c_str(), false);
        loadNs += Since(t);
        t = std::chrono::steady_clock::now();
        bool read = PlainRead(raw, readBack.data(), readBack.size()) == size;
        readNs += Since(t);
        if (encoded != size || !saved || !written || !loaded || !read)
            state.SkipWithError("a save, load or raw file failed");
    }
    gHooks.loadMapPicture = keptPictureHook;
    double n = double(state.iterations());
    state.counters["bytes"] = double(size);
    state.counters["units"] = double(CountAllUnits());
    state.counters["encode_us"] = encodeNs / 1000.0 / n;
    state.counters["save_us"] = saveNs / 1000.0 / n;
    state.counters["raw_write_us"] = writeNs / 1000.0 / n;
    state.counters["load_us"] = loadNs / 1000.0 / n;
    state.counters["raw_read_us"] = readNs / 1000.0 / n;
    state.counters["save_per_raw_write"] = writeNs > 0 ? saveNs / writeNs : 0;
    state.counters["load_per_raw_read"] = readNs > 0 ? loadNs / readNs : 0;
}
// Units per player: a full game, and no army at all (the part of a load no unit takes part in).
BENCHMARK(BM_SaveAndLoadVsRawFile)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);
