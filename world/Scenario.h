// Scenario.h -- the scenario file (header, player setups, hex cells, units), its texts and the scenario catalog
#pragma once
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "world/TextTables.h"
#include "world/Mapfile.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstddef>
#include <cstdint>

constexpr int NATIONS_PER_PLAYER = 5;
constexpr int PRESTIGE_TURNS = 30;
constexpr int HEADER_NAME_SIZE = 20; // map and description names: char[20], maybe without a NUL

// One player's record inside the scenario header.
struct PlayerSetup {
    uint8_t nations[NATIONS_PER_PLAYER]; // [0] main nation; 0 = the slot is unused
    uint8_t aiStance;
    uint8_t airTransports;
    uint8_t seaTransports;
    int16_t coreCount; // core unit records of this player in the file
    int16_t auxCount;  // auxiliary unit records
    int16_t maxAirPoints;
    int16_t airPoints;
    uint8_t side; // 0 or 1
    int16_t prestigePerTurn[PRESTIGE_TURNS];
    uint8_t forceSetting; // editor force screen 0..5
    uint8_t listLevel;    // editor unit list 0..5
    uint8_t listStrength; // editor unit list 1..10
    int32_t startPrestige;
    int16_t locationX;
    int16_t locationY;
    uint8_t reserved[9]; // kept as read
};

constexpr size_t SETUP_OFF_NATIONS = 0;
constexpr size_t SETUP_OFF_AI_STANCE = SETUP_OFF_NATIONS + NATIONS_PER_PLAYER;
constexpr size_t SETUP_OFF_AIR_TRANSPORTS = SETUP_OFF_AI_STANCE + 1;
constexpr size_t SETUP_OFF_SEA_TRANSPORTS = SETUP_OFF_AIR_TRANSPORTS + 1;
constexpr size_t SETUP_OFF_CORE_COUNT = SETUP_OFF_SEA_TRANSPORTS + 1;
constexpr size_t SETUP_OFF_AUX_COUNT = SETUP_OFF_CORE_COUNT + 2;
constexpr size_t SETUP_OFF_MAX_AIR_POINTS = SETUP_OFF_AUX_COUNT + 2;
constexpr size_t SETUP_OFF_AIR_POINTS = SETUP_OFF_MAX_AIR_POINTS + 2;
constexpr size_t SETUP_OFF_SIDE = SETUP_OFF_AIR_POINTS + 2;
constexpr size_t SETUP_OFF_PRESTIGE = SETUP_OFF_SIDE + 1;
constexpr size_t SETUP_OFF_FORCE_SETTING = SETUP_OFF_PRESTIGE + 2 * PRESTIGE_TURNS;
constexpr size_t SETUP_OFF_LIST_LEVEL = SETUP_OFF_FORCE_SETTING + 1;
constexpr size_t SETUP_OFF_LIST_STRENGTH = SETUP_OFF_LIST_LEVEL + 1;
constexpr size_t SETUP_OFF_START_PRESTIGE = SETUP_OFF_LIST_STRENGTH + 1;
constexpr size_t SETUP_OFF_LOCATION_X = SETUP_OFF_START_PRESTIGE + 4;
constexpr size_t SETUP_OFF_LOCATION_Y = SETUP_OFF_LOCATION_X + 2;
constexpr size_t SETUP_OFF_RESERVED = SETUP_OFF_LOCATION_Y + 2;
constexpr size_t PLAYER_SETUP_SIZE = SETUP_OFF_RESERVED + 9;
static_assert(SETUP_OFF_CORE_COUNT == 8 && SETUP_OFF_SIDE == 16 && SETUP_OFF_PRESTIGE == 17);
static_assert(SETUP_OFF_FORCE_SETTING == 77 && SETUP_OFF_START_PRESTIGE == 80 && SETUP_OFF_RESERVED == 88);
static_assert(PLAYER_SETUP_SIZE == 97);

// Hex flag bits of a HexCell.
enum : uint32_t {
    HEX_NATION_MASK = 0x1F, // nation whose flag is drawn, 0 none
    HEX_OWNER_SHIFT = 5,    // owning player + 1, 0 none
    HEX_OWNER_MASK = 0x7u << 5,
    HEX_SUPPLY = 1u << 8,
    HEX_CURRENT_SIDE = 1u << 9,
    HEX_ORIGINAL_SIDE = 1u << 10,
    HEX_VICTORY = 1u << 17,
    HEX_REACTION_SIDE0 = 1u << 19,
    HEX_REACTION_SIDE1 = 1u << 20,
    HEX_TRIGGER_SIDE0 = 1u << 21,
    HEX_TRIGGER_SIDE1 = 1u << 22,
    HEX_CAPTURE_PAID = 1u << 24,
    HEX_AI_VICTORY_LIKE = 1u << 25,
    HEX_DEPLOY_SHIFT = 26, // deployment zone: player + 1, 0 none
    HEX_DEPLOY_MASK = 0x7u << 26,
};

// One scenario hex; name 0 = none, n = entry n - 1 of TEXT_SCENARIO.
struct HexCell {
    uint32_t flags;
    uint16_t name;
};

constexpr size_t HEX_OFF_FLAGS = 0;
constexpr size_t HEX_OFF_NAME = HEX_OFF_FLAGS + 4;
constexpr size_t HEX_CELL_SIZE = HEX_OFF_NAME + 2;
static_assert(HEX_CELL_SIZE == 6);

struct ScenarioHeader {
    uint8_t dontShow;   // 1 hides it from catalogs of the scenario folder
    uint8_t totalTurns; // turn limit
    uint8_t reserved1[2];
    int16_t title;           // entry of TEXT_SCENARIO, -1 none
    uint8_t sky;             // weather at the start 0..3
    uint8_t latitude;        // climate zone 0..4
    int16_t day;             // the current date
    int16_t month;           // 1..12
    int16_t year;            // as the scenario stores it
    uint8_t victoryTurns[3]; // brilliant victory, victory, minor victory
    uint8_t victoryHexes[3];
    uint8_t firstTurnDay; // 1 = odd turns open a new day
    uint8_t ground;       // ground condition 0..1
    PlayerSetup players[MAX_PLAYERS];
    HexCell hexes[MAP_ROWS][MAP_COLUMNS];
    char mapName[HEADER_NAME_SIZE];
    uint8_t startAirLevel; // air supremacy at the start, percent
    uint8_t airCost[2];
    uint8_t reserved2[4];
    uint8_t triggerEnds[2];
    int16_t triggerPrestige[2];
    uint8_t offense[2];   // 1 = the side attacks
    uint8_t airSupremacy; // current air supremacy
    uint8_t reserved3[83];
    char descName[HEADER_NAME_SIZE];
    uint8_t plyFlag; // 1 = description is a .ply in the user-scenario folder
};

constexpr size_t SCN_OFF_DONT_SHOW = 0;
constexpr size_t SCN_OFF_TOTAL_TURNS = SCN_OFF_DONT_SHOW + 1;
constexpr size_t SCN_OFF_RESERVED1 = SCN_OFF_TOTAL_TURNS + 1;
constexpr size_t SCN_OFF_TITLE = SCN_OFF_RESERVED1 + 2;
constexpr size_t SCN_OFF_SKY = SCN_OFF_TITLE + 2;
constexpr size_t SCN_OFF_LATITUDE = SCN_OFF_SKY + 1;
constexpr size_t SCN_OFF_DAY = SCN_OFF_LATITUDE + 1;
constexpr size_t SCN_OFF_MONTH = SCN_OFF_DAY + 2;
constexpr size_t SCN_OFF_YEAR = SCN_OFF_MONTH + 2;
constexpr size_t SCN_OFF_VICTORY_TURNS = SCN_OFF_YEAR + 2;
constexpr size_t SCN_OFF_VICTORY_HEXES = SCN_OFF_VICTORY_TURNS + 3;
constexpr size_t SCN_OFF_FIRST_TURN_DAY = SCN_OFF_VICTORY_HEXES + 3;
constexpr size_t SCN_OFF_GROUND = SCN_OFF_FIRST_TURN_DAY + 1;
constexpr size_t SCN_OFF_PLAYERS = SCN_OFF_GROUND + 1;
constexpr size_t SCN_OFF_HEXES = SCN_OFF_PLAYERS + MAX_PLAYERS * PLAYER_SETUP_SIZE;
constexpr size_t SCN_OFF_MAP_NAME = SCN_OFF_HEXES + size_t(MAP_ROWS) * MAP_COLUMNS * HEX_CELL_SIZE;
constexpr size_t SCN_OFF_START_AIR_LEVEL = SCN_OFF_MAP_NAME + HEADER_NAME_SIZE;
constexpr size_t SCN_OFF_AIR_COST = SCN_OFF_START_AIR_LEVEL + 1;
constexpr size_t SCN_OFF_RESERVED2 = SCN_OFF_AIR_COST + 2;
constexpr size_t SCN_OFF_TRIGGER_ENDS = SCN_OFF_RESERVED2 + 4;
constexpr size_t SCN_OFF_TRIGGER_PRESTIGE = SCN_OFF_TRIGGER_ENDS + 2;
constexpr size_t SCN_OFF_OFFENSE = SCN_OFF_TRIGGER_PRESTIGE + 4;
constexpr size_t SCN_OFF_AIR_SUPREMACY = SCN_OFF_OFFENSE + 2;
constexpr size_t SCN_OFF_RESERVED3 = SCN_OFF_AIR_SUPREMACY + 1;
constexpr size_t SCN_OFF_DESC_NAME = SCN_OFF_RESERVED3 + 83;
constexpr size_t SCN_OFF_PLY_FLAG = SCN_OFF_DESC_NAME + HEADER_NAME_SIZE;
constexpr size_t SCENARIO_HEADER_SIZE = SCN_OFF_PLY_FLAG + 1;
constexpr size_t SCENARIO_SUMMARY_SIZE = SCN_OFF_HEXES; // what catalogs read
static_assert(SCN_OFF_TITLE == 4 && SCN_OFF_DAY == 8 && SCN_OFF_VICTORY_TURNS == 14 && SCN_OFF_GROUND == 21);
static_assert(SCN_OFF_PLAYERS == 22 && SCN_OFF_HEXES == 410 && SCN_OFF_MAP_NAME == 11210);
static_assert(SCN_OFF_AIR_COST == 11231 && SCN_OFF_TRIGGER_ENDS == 11237 && SCN_OFF_TRIGGER_PRESTIGE == 11239);
static_assert(SCN_OFF_OFFENSE == 11243 && SCN_OFF_AIR_SUPREMACY == 11245 && SCN_OFF_DESC_NAME == 11329);
static_assert(SCENARIO_HEADER_SIZE == 11350);

constexpr size_t SCENARIO_FILE_MAX_SIZE =
    SCENARIO_HEADER_SIZE + size_t(MAX_PLAYERS) * UNITS_PER_PLAYER * UNIT_IMAGE_SIZE;

void ReadPlayerSetup(ByteReader& r, PlayerSetup& s);
void WritePlayerSetup(ByteWriter& w, const PlayerSetup& s);
// Inline: a header read runs it for each of its 1800 hexes.
inline void ReadHexCell(ByteReader& from, HexCell& c) {
    uint8_t image[HEX_CELL_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    c.flags = ReadU32(r);
    c.name = ReadU16(r);
}
void WriteHexCell(ByteWriter& w, const HexCell& c);
void ReadScenarioHeader(ByteReader& r, ScenarioHeader& h);
void WriteScenarioHeader(ByteWriter& w, const ScenarioHeader& h);

// Checks a header that came from a file or a message. False (refused under the name file) when
// a unit count is negative or above a player's 100 slots; every value that later indexes a table
// is brought into range with a diagnostic (title, sky, zone, date, ground, sides, nations, hex
// owners, deployment zones, hex flags and names).
bool ValidateHeader(ScenarioHeader& h, const char* file = "scenario");

// A bounded copy of a char[20] header name (out room HEADER_NAME_SIZE + 1); true only for a
// non-empty bare file name.
bool CopyHeaderName(const char* field, char* out);

extern ScenarioHeader gScenarioHeader;
extern char gScenarioTitleBuffer[PATH_SIZE];
extern uint8_t gScenarioLoaded;                              // set by a load; the editor's scenario dialog clears it
extern uint8_t gGroundCondition;                             // column of the movement cost table
extern uint8_t gScenarioMarkers[BRIDGE_ENTRIES];             // per-scenario marker bytes, saved with the game
extern char gScenarioDescription[SCENARIO_DESCRIPTION_SIZE]; // the description typed in the editor

// The cell of (col, row); an all-zero cell outside the 45 x 40 grid.
HexCell GetHexCell(int col, int row);
// The cell itself, nullptr outside the grid.
HexCell* GetHexCellPtr(int col, int row);

// Every slot whose setup has a main country plays, with the setup's side and stance.
void SetPlayerSlotsFromHeader();
// Checks a whole .scn image and, only when every part is sound, puts it into the running
// tables: header, player slots and units (no texts, no map). False leaves everything as it was.
bool LoadScenarioFromMemory(const uint8_t* data, size_t size, bool campaignMode);
// Loads a .scn file with its texts and, with startGame, its map. Everything is checked into
// staging copies first, so a refused file leaves the running tables as they were; gLoadRefusal
// then names the file at fault and why, and gLoadNotice what the load went on without.
bool LoadScenarioFile(const char* path, bool campaignMode, bool startGame);
// Writes the header and units (auxiliary first, then core) and the text files beside path;
// with writePly also gScenarioDescription as "<descName>.ply" in the user-scenario folder.
bool SaveScenarioFile(const char* path, bool writePly);
// The first SCENARIO_SUMMARY_SIZE bytes of a .scn file.
bool LoadScenarioInfo(const char* path, uint8_t* buffer);
// The whole description file of a .scn file (TrackedFree it), or nullptr; one larger than any
// text file may be (TEXT_FILE_MAX) is not read.
char* LoadScenarioDescription(const char* path, uint8_t* outPlyFlag);
// The description of the scenario in gScenarioHeader (also after a saved game was loaded); the caller
// frees it with TrackedFree; nullptr when it does not load.
char* LoadPlayedScenarioDescription();
// Frees the unreferenced scenario unit names and hex names (never the title) and closes the gaps.
void CompactTextTables();

constexpr int MAX_CATALOG_SCENARIOS = 200;

// One scenario of the choice screens; the texts are TrackedCalloc'ed.
struct ScenarioCatalogEntry {
    char* title;
    char* fileName;    // the path of the .scn file
    char* description; // nullptr when there is none
    PlayerSetup players[MAX_PLAYERS];
    uint8_t plyFlag;
};

extern ScenarioCatalogEntry gScenarioCatalog[MAX_CATALOG_SCENARIOS];
extern int16_t gNumCatalogScenarios;

// Lists the scenarios of the scenario folder, then of the user folder (only the user folder in
// game mode 21); requiredPlayers 0 lists every player count.
void BuildScenarioCatalog(int requiredPlayers);
void SortScenarioCatalog();
void FreeScenarioCatalog();
// A TrackedCalloc'ed copy of text, or nullptr.
char* CopyOwnedText(const char* text);
