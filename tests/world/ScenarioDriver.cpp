// ScenarioDriver.cpp -- plays a scenario headless from a game folder: load, start, end turns to the limit
#include "ScenarioDriver.h"
#include "platform/Files.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstring>
#include <filesystem>

// Runs whole scenarios without a screen by standing in for two of the game's display hooks, and
// writes a small scenario to run. DriverLoadScenario fills the game's globals from a folder, and
// DriverPlayToEnd then starts the first round and ends turns until the result hook fires or the
// limit is reached. The hooks are plain functions, so the observer, its context and the end flag
// are kept in file statics; one run at a time can use them.
static bool sEnded = false;
static DriverTurnObserver sObserver = nullptr;
static void* sContext = nullptr;

static void OnTurnInfo(bool) {
    if (sObserver)
        sObserver(sContext);
}
static void OnResult() { sEnded = true; }

bool DriverLoadScenario(const std::string& gameFolder, const char* scenarioName) {
    // The folder name must not be empty, since back() reads its last character. Here scenarioName
    // is used as given, so it includes the file extension.
    std::string folder = gameFolder.back() == '/' ? gameFolder : gameFolder + "/";
    char path[PATH_SIZE];
    if (!SetDataFoldersAt(folder.c_str()) || !MakeScenarioPath(scenarioName, path))
        return false;
    char equipment[PATH_SIZE];
    // A folder without an equipment file is accepted and the table already in memory stays in use;
    // a file that exists but fails to load stops the call.
    if (MakeInstallPath("zr1-eqp.eqp", equipment) && std::filesystem::exists(equipment) &&
        !LoadEquipmentFile(equipment))
        return false;
    ClearPlayerTable();
    gTurn = 0;
    if (!LoadScenarioFile(path, false, true))
        return false;
    // Done after the load so that it overrides any computer setting the load made.
    for (PlayerSlot& s : gPlayerTable)
        s.computer = 0;
    return true;
}

int DriverPlayToEnd(DriverTurnObserver observer, void* context, int maxEndTurns) {
    sEnded = false;
    sObserver = observer;
    sContext = context;
    // Both hooks must be in place before StartFirstRound, so that turn starts and results during
    // it are noticed.
    gHooks.showTurnInfo = OnTurnInfo;
    gHooks.showScenarioResult = OnResult;
    StartFirstRound(true, false);
    int ends = 0;
    // The EndTurn call that brings the result is counted too. A return value equal to maxEndTurns
    // does not tell whether the scenario ended; DriverScenarioEnded does, as sEnded is kept until
    // the next run.
    while (!sEnded && ends < maxEndTurns) {
        EndTurn(false);
        ends++;
    }
    gHooks.showTurnInfo = nullptr;
    gHooks.showScenarioResult = nullptr;
    sObserver = nullptr;
    return ends;
}

bool DriverScenarioEnded() { return sEnded; }

static bool PutUnit(int player, int equipment, int col, int row, int arrivalTurn) {
    int ix = AddNewUnit(NewUnitSpec{uint16_t(equipment), 0, 0, uint16_t(player), 1, 0, -1});
    if (ix < 0)
        return false;
    Unit& u = gUnitTable[player][ix];
    u.col = int16_t(col);
    u.row = int16_t(row);
    u.arrivalTurn = uint8_t(arrivalTurn);
    // Arrival turn 0 means on the map from the start; any other value leaves the unit waiting off
    // the map.
    u.status = arrivalTurn ? UNIT_OFF_MAP : UNIT_ON_MAP;
    return true;
}

bool WriteFixtureScenario(const std::string& gameFolder, const char* scenarioName, int totalTurns, int day, int month,
                          int year, int zone) {
    std::string folder = gameFolder.back() == '/' ? gameFolder : gameFolder + "/";
    // This form of create_directories throws on failure instead of making the function return
    // false.
    std::filesystem::create_directories(folder + "Scenzr1");
    std::filesystem::create_directories(folder + "Userzr1");
    if (!SetDataFoldersAt(folder.c_str()))
        return false;
    gMap = MapRecord{};
    gMap.width = 12;
    gMap.height = 10;
    char path[PATH_SIZE];
    // The file stem must match h.mapName below. Every fixture scenario written to the same folder
    // shares this map file.
    if (!MakeScenarioPath("drvmap.map", path) || !SaveMapFile(path))
        return false;

    RemoveAllUnits(false);
    ClearPlayerTable();
    FreeScenarioText();
    ScenarioHeader& h = gScenarioHeader;
    h = ScenarioHeader{};
    h.totalTurns = uint8_t(totalTurns);
    h.title = 0;
    h.latitude = uint8_t(zone);
    h.day = int16_t(day);
    h.month = int16_t(month);
    h.year = int16_t(year);
    h.firstTurnDay = 1;
    h.startAirLevel = h.airSupremacy = 50;
    strcpy(h.mapName, "drvmap");
    strcpy(h.descName, "drvdesc");
    for (int p = 0; p < 2; p++) {
        h.players[p].nations[0] = uint8_t(p == 0 ? 1 : 3);
        h.players[p].side = uint8_t(p);
        h.players[p].startPrestige = 500;
        SetPlayerSlot(p, p, 0);
    }
    // Indexes are row first, and the owner is slot + 1: slot 0 owns column 2, row 2, and slot 1
    // owns column 9, row 7.
    h.hexes[2][2].flags = (1u << HEX_OWNER_SHIFT) | HEX_VICTORY | HEX_SUPPLY;
    h.hexes[7][9].flags = (2u << HEX_OWNER_SHIFT) | HEX_VICTORY | HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    h.hexes[2][2].name = 2; // entry 1
    h.hexes[7][9].name = 3; // entry 2
    const char* texts[] = {"Fixture Ridge", "Alder Crossing", "Hollow Mill"};
    for (int i = 0; i < 3; i++) {
        int e = AllocTextEntry(TEXT_SCENARIO, strlen(texts[i]) + 1);
        // Title 0 and hex names 2 and 3 assume entries 0, 1 and 2; names are stored one higher
        // than their entry, so 2 means "Alder Crossing".
        if (e != i)
            return false;
        strcpy(gTextTables[TEXT_SCENARIO][e], texts[i]);
    }
    AddDummyUnitName();
    // The first unit of each player stands on that player's victory hex.
    if (!PutUnit(0, 1, 2, 2, 0) || !PutUnit(0, 2, 3, 3, 0) || !PutUnit(1, 1, 9, 7, 0) || !PutUnit(1, 2, 8, 6, 0) ||
        !PutUnit(1, 1, 9, 5, 2))
        return false;
    return MakeScenarioPath(scenarioName, path) && SaveScenarioFile(path, false);
}
