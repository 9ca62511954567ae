// GeneratedScenario.cpp -- two-sided scenarios of any size and unit count, written with the game's own writers
#include "GeneratedScenario.h"
#include "platform/Files.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstring>
#include <filesystem>
#include <unistd.h>

// Generates a playable two-sided scenario from a size, a unit count and a seed, and saves it as a
// map file and a scenario file. MakeGeneratedGameFolder comes first: it prepares a data folder and
// loads the equipment table from which WriteGeneratedScenario picks units. The scenario is
// assembled in the game's own globals (map, header, players, texts, units) and then saved, so
// whatever they held before is lost. One random sequence drives both terrain and unit mix, which
// makes equal specs with equal equipment give equal scenarios. These two constants date the
// scenario and also decide which equipment is already in service.
constexpr int GEN_YEAR = 125;
constexpr int GEN_MONTH = 6;

// A linear congruential step that relies on unsigned wraparound. The low bits of such a generator
// repeat quickly (the lowest three every 8 steps), so they are shifted out before callers take a
// small remainder.
static uint32_t Next(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

// First ground record of the nation and class in service at the scenario date, -1 none.
static int FindGroundEquipment(int nation, int cls) {
    // Record 0 is skipped. With year 125 and month 6, a record starting in 125/6 qualifies and one
    // starting in 125/7 does not.
    for (int i = 1; i < gEquipCount; i++) {
        const EquipRecord& e = gEquipTable[i];
        if ((e.equipFlags & EQUIP_DEFINED) && e.nation == nation && e.equipClass == cls && e.medium == MEDIUM_SURFACE &&
            (e.startYear < GEN_YEAR || (e.startYear == GEN_YEAR && e.startMonth <= GEN_MONTH)))
            return i;
    }
    return -1;
}

static void OwnHex(ScenarioHeader& h, int col, int row, int player, uint32_t extra) {
    // Owner is stored as slot + 1, so slot 0 differs from an unowned hex with zero flags. Earlier
    // flags are replaced.
    uint32_t flags = (uint32_t(player + 1) << HEX_OWNER_SHIFT) | extra;
    if (player == 1)
        flags |= HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    h.hexes[row][col].flags = flags;
}

std::string MakeGeneratedGameFolder(const char* buildDir, const char* tag) {
    namespace fs = std::filesystem;
    fs::path demo = fs::path(buildDir) / "game";
    // The process id keeps test programs running at the same time apart; a repeated call with the
    // same tag reuses the folder and overwrites the copies.
    fs::path folder = fs::temp_directory_path() / (std::string("vordane-gen-") + tag + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(folder / "Scenzr1", ec);
    fs::create_directories(folder / "Userzr1", ec);
    for (const char* f : {"zr1-eqp.eqp", "zr1-eqp.txt"})
        fs::copy_file(demo / f, folder / f, fs::copy_options::overwrite_existing, ec);
    if (ec || !SetDataFoldersAt((folder.string() + "/").c_str()))
        return "";
    char path[PATH_SIZE];
    // Fills gEquipTable, which WriteGeneratedScenario searches without loading anything itself.
    if (!MakeInstallPath("zr1-eqp.eqp", path) || !LoadEquipmentFile(path))
        return "";
    return folder.string() + "/";
}

bool WriteGeneratedScenario(const std::string& gameFolder, const char* name, const GeneratedScenarioSpec& spec) {
    // Sizes are checked before any global is changed, because they index the fixed map and unit
    // arrays directly.
    if (spec.cols < 8 || spec.rows < 8 || spec.cols > MAP_COLUMNS || spec.rows > MAP_ROWS || spec.unitsPerSide < 1 ||
        spec.unitsPerSide > UNITS_PER_PLAYER || !SetDataFoldersAt(gameFolder.c_str()))
        return false;
    static const uint8_t MIX[] = {CLASS_INFANTRY, CLASS_TANK, CLASS_INFANTRY, CLASS_RECON,       CLASS_ARTILLERY,
                                  CLASS_INFANTRY, CLASS_TANK, CLASS_ANTITANK, CLASS_AIR_DEFENSE, CLASS_INFANTRY};
    // The entries of MIX are single bytes, so sizeof MIX is also its number of entries, 10.
    int equipment[2][sizeof MIX];
    for (int p = 0; p < 2; p++)
        for (size_t k = 0; k < sizeof MIX; k++) {
            int e = FindGroundEquipment(p == 0 ? 1 : 3, MIX[k]);
            // A class the nation lacks is replaced by infantry; without infantry either, the call
            // fails before the map is touched.
            equipment[p][k] = e >= 0 ? e : FindGroundEquipment(p == 0 ? 1 : 3, CLASS_INFANTRY);
            if (equipment[p][k] < 0)
                return false;
        }
    // Spreads neighbouring seeds far apart; seed 0 starts the sequence at 1.
    uint32_t rng = spec.seed * 2654435761u + 1;

    std::string mapName = std::string(name) + "m";
    gMap = MapRecord{};
    gMap.width = int16_t(spec.cols);
    gMap.height = int16_t(spec.rows);
    static const uint16_t TERRAIN[] = {TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_FOREST,
                                       TERRAIN_HILL,  TERRAIN_CLEAR, TERRAIN_ROUGH, TERRAIN_CITY};
    for (int r = 0; r < spec.rows; r++)
        for (int c = 0; c < spec.cols; c++) {
            // Half the table is clear terrain. Each hex uses one draw, so changing the map size
            // also changes the unit mix drawn later.
            gMap.cells[r][c].terrain = TERRAIN[Next(&rng) % 8];
            if (r == spec.rows / 2)
                gMap.cells[r][c].roads = uint8_t((1 << DIR_NE) | (1 << DIR_SE));
        }

    RemoveAllUnits(false);
    ClearPlayerTable();
    FreeScenarioText();
    ScenarioHeader& h = gScenarioHeader;
    h = ScenarioHeader{};
    h.totalTurns = uint8_t(spec.totalTurns);
    h.title = 0;
    h.latitude = 1;
    h.day = 1;
    h.month = GEN_MONTH;
    h.year = GEN_YEAR;
    h.firstTurnDay = 1;
    h.startAirLevel = h.airSupremacy = 50;
    // For 20 turns the three limits are 10, 15 and 20; the divisions round down.
    h.victoryTurns[0] = uint8_t(spec.totalTurns / 2);
    h.victoryTurns[1] = uint8_t(spec.totalTurns * 3 / 4);
    h.victoryTurns[2] = uint8_t(spec.totalTurns);
    h.victoryHexes[0] = h.victoryHexes[1] = 2;
    h.victoryHexes[2] = 1;
    h.offense[0] = 1;
    snprintf(h.mapName, sizeof h.mapName, "%s", mapName.c_str());
    snprintf(h.descName, sizeof h.descName, "%s", name);
    for (int p = 0; p < 2; p++) {
        PlayerSetup& s = h.players[p];
        s.nations[0] = uint8_t(p == 0 ? 1 : 3);
        s.side = uint8_t(p);
        s.aiStance = uint8_t(p == 0 ? 1 : 0);
        s.startPrestige = 300;
        for (int16_t& t : s.prestigePerTurn)
            t = 25;
        SetPlayerSlot(p, p, s.aiStance);
    }
    int half = spec.cols / 2;
    // The outer ring is skipped and keeps zero flags, so it has no owner.
    for (int r = 1; r < spec.rows - 1; r++)
        for (int c = 1; c < spec.cols - 1; c++)
            OwnHex(h, c, r, c < half ? 0 : 1, 0);
    // Victory and supply hexes a few columns behind each front, one per third of the map's height.
    for (int p = 0; p < 2; p++)
        for (int k = 1; k <= 3; k++) {
            int col = p == 0 ? 2 : spec.cols - 3;
            // On 20 rows this gives rows 5, 10 and 15; the middle one alone is also a victory hex.
            int row = k * spec.rows / 4;
            gMap.cells[row][col].terrain = TERRAIN_CITY;
            OwnHex(h, col, row, p, (k == 2 ? uint32_t(HEX_VICTORY) : 0u) | HEX_SUPPLY);
        }
    // On 20 columns these are columns 5 and 14. OwnHex replaces the flags, so this must come after
    // the ownership loop.
    OwnHex(h, half / 2, spec.rows / 2, 0, HEX_VICTORY | HEX_SUPPLY);
    OwnHex(h, spec.cols - 1 - half / 2, spec.rows / 2, 1, HEX_VICTORY | HEX_SUPPLY);
    char path[PATH_SIZE];
    // Saved only now because the loop above still turned hexes into cities.
    if (!MakeScenarioPath((mapName + ".map").c_str(), path) || !SaveMapFile(path))
        return false;
    int e = AllocTextEntry(TEXT_SCENARIO, strlen(name) + 1);
    // The header's title is 0, so the name has to land in entry 0 of the text table emptied
    // earlier.
    if (e != 0)
        return false;
    strcpy(gTextTables[TEXT_SCENARIO][e], name);
    AddDummyUnitName();

    // Units fill columns from the front back, every other row, inside the map's outer ring.
    for (int p = 0; p < 2; p++) {
        int placed = 0;
        // An 8 x 8 map has half = 4, so each side gets three columns: slot 0 fills 3, 2, 1 and
        // slot 1 fills 4, 5, 6. Rows 1 to 6 are used, odd depths starting at row 2, which makes
        // room for 6 + 5 + 6 = 17 units a side.
        for (int depth = 0; depth < half - 1 && placed < spec.unitsPerSide; depth++) {
            int col = p == 0 ? half - 1 - depth : half + depth;
            for (int row = 1 + (depth % 2); row < spec.rows - 1 && placed < spec.unitsPerSide; row += 1) {
                int eq = equipment[p][Next(&rng) % (sizeof MIX)];
                int ix = AddNewUnit(NewUnitSpec{uint16_t(eq), 0, 0, uint16_t(p), 1, 0, -1});
                if (ix < 0)
                    return false;
                Unit& u = gUnitTable[p][ix];
                u.col = int16_t(col);
                u.row = int16_t(row);
                u.status = UNIT_ON_MAP;
                placed++;
            }
        }
        // The columns ran out before all units were placed; the map file has been written by then,
        // the scenario file has not.
        if (placed < spec.unitsPerSide)
            return false;
    }
    return MakeScenarioPath((std::string(name) + ".scn").c_str(), path) && SaveScenarioFile(path, false);
}
