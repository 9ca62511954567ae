// Scenario.cpp -- the scenario file (header, player setups, hex cells, units), its texts and the scenario catalog
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/ScenarioVictory.h"
#include "world/Unitmove.h"
#include "world/Leader.h"
#include "platform/Diag.h"
#include "platform/LoadReport.h"
#include "platform/Memory.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cstdio>
#include <bit>
#include <cstddef>
#include <cstring>

// Loads and writes scenario files and lists those found on disk. A load first decodes the file
// into sStaged, with its map and texts staged beside it, and only then moves everything into the
// global tables, so a refusal leaves the running game alone. Saving goes the other way: text
// tables are compacted, the header and units are encoded into sFileBuffer, and all files are
// written together. The catalog reads a summary of each .scn file and keeps owned strings for it.
// Loading, saving and the catalog share sFileBuffer, so its contents last only until the next such
// call.
ScenarioHeader gScenarioHeader;
char gScenarioTitleBuffer[PATH_SIZE];
uint8_t gScenarioLoaded = 0;
uint8_t gGroundCondition = 0;
uint8_t gScenarioMarkers[BRIDGE_ENTRIES];
char gScenarioDescription[SCENARIO_DESCRIPTION_SIZE];
ScenarioCatalogEntry gScenarioCatalog[MAX_CATALOG_SCENARIOS];
int16_t gNumCatalogScenarios = 0;

constexpr int MAX_TITLE_ENTRY = TEXT_TABLE_SIZE - 1;
// A player's counts may fill its 100 slots with each kind; more records are never loaded.
constexpr size_t SCENARIO_FILE_CAPACITY =
    SCENARIO_HEADER_SIZE + size_t(MAX_PLAYERS) * 2 * UNITS_PER_PLAYER * UNIT_IMAGE_SIZE;
static uint8_t sFileBuffer[SCENARIO_FILE_CAPACITY + 1];

// The fields are taken in the order WritePlayerSetup puts them out, and the two must change
// together. The catalog also uses this on a bare summary, without the rest of the header and
// without ValidateHeader.
void ReadPlayerSetup(ByteReader& from, PlayerSetup& s) {
    uint8_t image[PLAYER_SETUP_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    ReadBytes(r, s.nations, sizeof s.nations);
    s.aiStance = ReadU8(r);
    s.airTransports = ReadU8(r);
    s.seaTransports = ReadU8(r);
    s.coreCount = ReadI16(r);
    s.auxCount = ReadI16(r);
    s.maxAirPoints = ReadI16(r);
    s.airPoints = ReadI16(r);
    s.side = ReadU8(r);
    for (int16_t& v : s.prestigePerTurn)
        v = ReadI16(r);
    s.forceSetting = ReadU8(r);
    s.listLevel = ReadU8(r);
    s.listStrength = ReadU8(r);
    s.startPrestige = ReadI32(r);
    s.locationX = ReadI16(r);
    s.locationY = ReadI16(r);
    ReadBytes(r, s.reserved, sizeof s.reserved);
}

void WritePlayerSetup(ByteWriter& w, const PlayerSetup& s) {
    WriteBytes(w, s.nations, sizeof s.nations);
    WriteU8(w, s.aiStance);
    WriteU8(w, s.airTransports);
    WriteU8(w, s.seaTransports);
    WriteI16(w, s.coreCount);
    WriteI16(w, s.auxCount);
    WriteI16(w, s.maxAirPoints);
    WriteI16(w, s.airPoints);
    WriteU8(w, s.side);
    for (int16_t v : s.prestigePerTurn)
        WriteI16(w, v);
    WriteU8(w, s.forceSetting);
    WriteU8(w, s.listLevel);
    WriteU8(w, s.listStrength);
    WriteI32(w, s.startPrestige);
    WriteI16(w, s.locationX);
    WriteI16(w, s.locationY);
    WriteBytes(w, s.reserved, sizeof s.reserved);
}

// Written field by field because the struct takes 8 bytes in memory and only 6 in the file: 4 of
// flags and 2 of name.
void WriteHexCell(ByteWriter& w, const HexCell& c) {
    WriteU32(w, c.flags);
    WriteU16(w, c.name);
}

// Gives no result of its own, so the caller must find out about a short file: DecodeScenarioImage
// compares the size beforehand, the saved-game reader looks at r.failed afterwards. The values are
// raw until ValidateHeader has seen them.
void ReadScenarioHeader(ByteReader& r, ScenarioHeader& h) {
    h.dontShow = ReadU8(r);
    h.totalTurns = ReadU8(r);
    ReadBytes(r, h.reserved1, sizeof h.reserved1);
    h.title = ReadI16(r);
    h.sky = ReadU8(r);
    h.latitude = ReadU8(r);
    h.day = ReadI16(r);
    h.month = ReadI16(r);
    h.year = ReadI16(r);
    ReadBytes(r, h.victoryTurns, sizeof h.victoryTurns);
    ReadBytes(r, h.victoryHexes, sizeof h.victoryHexes);
    h.firstTurnDay = ReadU8(r);
    h.ground = ReadU8(r);
    for (PlayerSetup& s : h.players)
        ReadPlayerSetup(r, s);
    // The hexes are taken as one record: one bounds check for all 1800, none per cell.
    uint8_t image[sizeof h.hexes / sizeof(HexCell) * HEX_CELL_SIZE];
    ByteReader hexes = TakeRecord(r, image, sizeof image);
    const uint8_t* cell = hexes.data;
    for (auto& row : h.hexes)
        for (HexCell& c : row) {
            ByteReader one = MakeReader(cell, HEX_CELL_SIZE);
            ReadHexCell(one, c);
            cell += HEX_CELL_SIZE;
        }
    ReadBytes(r, h.mapName, sizeof h.mapName);
    h.startAirLevel = ReadU8(r);
    ReadBytes(r, h.airCost, sizeof h.airCost);
    ReadBytes(r, h.reserved2, sizeof h.reserved2);
    ReadBytes(r, h.triggerEnds, sizeof h.triggerEnds);
    for (int16_t& v : h.triggerPrestige)
        v = ReadI16(r);
    ReadBytes(r, h.offense, sizeof h.offense);
    h.airSupremacy = ReadU8(r);
    ReadBytes(r, h.reserved3, sizeof h.reserved3);
    ReadBytes(r, h.descName, sizeof h.descName);
    h.plyFlag = ReadU8(r);
}

// Must mirror ReadScenarioHeader exactly. Saved games embed the same bytes, so a change of layout
// here moves every block behind the header in those files too.
void WriteScenarioHeader(ByteWriter& w, const ScenarioHeader& h) {
    WriteU8(w, h.dontShow);
    WriteU8(w, h.totalTurns);
    WriteBytes(w, h.reserved1, sizeof h.reserved1);
    WriteI16(w, h.title);
    WriteU8(w, h.sky);
    WriteU8(w, h.latitude);
    WriteI16(w, h.day);
    WriteI16(w, h.month);
    WriteI16(w, h.year);
    WriteBytes(w, h.victoryTurns, sizeof h.victoryTurns);
    WriteBytes(w, h.victoryHexes, sizeof h.victoryHexes);
    WriteU8(w, h.firstTurnDay);
    WriteU8(w, h.ground);
    for (const PlayerSetup& s : h.players)
        WritePlayerSetup(w, s);
    for (const auto& row : h.hexes)
        for (const HexCell& c : row)
            WriteHexCell(w, c);
    WriteBytes(w, h.mapName, sizeof h.mapName);
    WriteU8(w, h.startAirLevel);
    WriteBytes(w, h.airCost, sizeof h.airCost);
    WriteBytes(w, h.reserved2, sizeof h.reserved2);
    WriteBytes(w, h.triggerEnds, sizeof h.triggerEnds);
    for (int16_t v : h.triggerPrestige)
        WriteI16(w, v);
    WriteBytes(w, h.offense, sizeof h.offense);
    WriteU8(w, h.airSupremacy);
    WriteBytes(w, h.reserved3, sizeof h.reserved3);
    WriteBytes(w, h.descName, sizeof h.descName);
    WriteU8(w, h.plyFlag);
}

// Puts a value back into [low, high] (to fallback) and counts the repair.
template <typename T> static void Repair(T& value, int low, int high, int fallback, int* repairs) {
    if (int(value) < low || int(value) > high) {
        value = T(fallback);
        ++*repairs;
    }
}

// Which fields of a hex's flags lie out of range.
static bool BadNation(uint32_t f) { return (f & HEX_NATION_MASK) >= uint32_t(NATION_COUNT); }
// The fields are compared in place, unshifted: the header check asks this of every hex.
static bool BadOwner(uint32_t f) { return (f & HEX_OWNER_MASK) > uint32_t(MAX_PLAYERS) << HEX_OWNER_SHIFT; }
// MAX_PLAYERS itself is a valid value because the field holds a player slot plus one, as
// CommitUnits reads it; 0 belongs to no player.
static bool BadDeploy(uint32_t f) { return (f & HEX_DEPLOY_MASK) > uint32_t(MAX_PLAYERS) << HEX_DEPLOY_SHIFT; }

// Nearly every header is sound: one pass without branches over all the hexes finds out, and only a
// faulty one is gone through. Each cell is taken as one word (flags low, name above them), and each
// field plus the amount that carries it past its limit sets one bit of the sum where it lies too high:
// nation and deployment and name share one sum, as their carries stay apart; the owner field, beside
// the nation's carry, takes a second.
static_assert(std::endian::native == std::endian::little && sizeof(HexCell) == 8 && offsetof(HexCell, flags) == 0 &&
              offsetof(HexCell, name) == 4);
// The carries below are worked out by hand from these positions. If a field moves, the sums may
// run into each other, so the build stops here.
static_assert(HEX_NATION_MASK == 0x1F && HEX_OWNER_SHIFT == 5 && HEX_DEPLOY_SHIFT == 26);
// With four players the owner field gets 7 - 4 = 3 added: a value of 4 gives 7 and stays inside
// its three bits, while 5 gives 8 and sets the bit above. The other fields work alike: a name
// equal to TEXT_TABLE_SIZE sums to 0xFFFF, and one more reaches bit 48.
static bool AnyBadHex(const ScenarioHeader& h) {
    constexpr uint64_t LOW_FIELDS = HEX_NATION_MASK | HEX_DEPLOY_MASK | uint64_t(0xFFFF) << 32;
    constexpr uint64_t LOW_CARRIES = uint64_t(32 - NATION_COUNT) | uint64_t(7 - MAX_PLAYERS) << HEX_DEPLOY_SHIFT |
                                     uint64_t(0xFFFF - TEXT_TABLE_SIZE) << 32;
    constexpr uint64_t LOW_TOO_HIGH = uint64_t(32) | uint64_t(8) << HEX_DEPLOY_SHIFT | uint64_t(1) << 48;
    constexpr uint64_t OWNER_CARRY = uint64_t(7 - MAX_PLAYERS) << HEX_OWNER_SHIFT;
    constexpr uint64_t OWNER_TOO_HIGH = uint64_t(8) << HEX_OWNER_SHIFT;
    const HexCell* cells = &h.hexes[0][0];
    uint64_t low = 0, owner = 0;
    for (int i = 0; i < MAP_ROWS * MAP_COLUMNS; i++) {
        uint64_t cell;
        // memcpy takes the cell as one word without breaking the aliasing rules. The top 16 bits
        // are padding with no defined content, and the masks drop them before the sums.
        memcpy(&cell, &cells[i], sizeof cell);
        // The sums are ORed together, so a bit set by one bad cell survives to the end and the
        // loop needs no branch.
        low |= (cell & LOW_FIELDS) + LOW_CARRIES;
        owner |= (cell & HEX_OWNER_MASK) + OWNER_CARRY;
    }
    return (low & LOW_TOO_HIGH) || (owner & OWNER_TOO_HIGH);
}

static void RepairHexes(ScenarioHeader& h, int* repairs) {
    for (auto& row : h.hexes)
        for (HexCell& c : row) {
            // A bad field is set to 0 and the others in the same word are kept. A cell counts as
            // one repair however many of its flag fields were bad.
            uint32_t f = c.flags;
            if (BadNation(f))
                f &= ~HEX_NATION_MASK;
            if (BadOwner(f))
                f &= ~HEX_OWNER_MASK;
            if (BadDeploy(f))
                f &= ~HEX_DEPLOY_MASK;
            if (f != c.flags) { // a header is written where it was repaired only
                c.flags = f;
                ++*repairs;
            }
            // TEXT_TABLE_SIZE is allowed, one past the last index, because a hex stores its text
            // index plus one and 0 stands for no name.
            Repair(c.name, 0, TEXT_TABLE_SIZE, 0, repairs);
        }
}

// Two kinds of fault are treated differently. Unit counts out of range refuse the file, since they
// say how many records follow and how much of ScenarioImage is filled, and a guessed count would
// misread both. Other faulty values are reset in place and merely logged, so the caller goes on
// with a changed header.
bool ValidateHeader(ScenarioHeader& h, const char* file) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        const PlayerSetup& s = h.players[p];
        if (s.coreCount < 0 || s.coreCount > UNITS_PER_PLAYER || s.auxCount < 0 || s.auxCount > UNITS_PER_PLAYER)
            return RefuseFile(file, "player %d has %d core and %d auxiliary units; each count must be 0..%d", p + 1,
                              s.coreCount, s.auxCount, UNITS_PER_PLAYER);
    }
    int repairs = 0;
    // The title is a plain text index with -1 for none, unlike a hex name, which is stored one
    // higher.
    Repair(h.title, -1, MAX_TITLE_ENTRY, -1, &repairs);
    Repair(h.sky, WEATHER_FAIR, WEATHER_SNOW, WEATHER_FAIR, &repairs);
    Repair(h.latitude, 0, CLIMATE_ZONES - 1, CLIMATE_ZONES - 1, &repairs);
    // The month is mended before the day because DaysInMonth needs a valid one. Day 31 with month
    // 4 is reset to 1; with month 0 the month becomes 1 first and day 31 stands.
    Repair(h.month, 1, 12, 1, &repairs);
    Repair(h.day, 1, DaysInMonth(h.month, h.year), 1, &repairs);
    Repair(h.firstTurnDay, 0, 1, 1, &repairs);
    Repair(h.ground, 0, 1, 0, &repairs);
    for (PlayerSetup& s : h.players) {
        for (uint8_t& n : s.nations)
            Repair(n, 0, NATION_COUNT - 1, 0, &repairs);
        Repair(s.side, 0, 1, 0, &repairs);
    }
    if (AnyBadHex(h))
        RepairHexes(h, &repairs);
    if (repairs)
        DebugPrint("ERROR : scenario header: %d values out of range were reset\n", repairs);
    return true;
}

// The field may fill all its bytes without a terminator, so out needs HEADER_NAME_SIZE + 1 bytes.
// It is filled even when the result is false, which lets LoadScenarioFile quote the bad name. An
// empty name is refused, as is one that is not a bare file name.
bool CopyHeaderName(const char* field, char* out) {
    size_t len = strnlen(field, HEADER_NAME_SIZE);
    memcpy(out, field, len);
    out[len] = 0;
    return len > 0 && IsBareFileName(out);
}

// Tests the bounds of the hex table and not those of the current map, so a hex beyond a smaller
// map still gives a pointer. Callers must handle nullptr.
HexCell* GetHexCellPtr(int col, int row) {
    if (col < 0 || row < 0 || col >= MAP_COLUMNS || row >= MAP_ROWS)
        return nullptr;
    return &gScenarioHeader.hexes[row][col];
}

// Returns a copy, so changes to it do not reach the header; outside the table the cell is all
// zeros.
HexCell GetHexCell(int col, int row) {
    const HexCell* c = GetHexCellPtr(col, row);
    return c ? *c : HexCell{};
}

// A checked scenario image, waiting to be committed.
struct ScenarioImage {
    ScenarioHeader header;
    Unit units[MAX_PLAYERS * 2 * UNITS_PER_PLAYER]; // file order: auxiliary pass, then core pass
    // Runs parallel to units and comes from the position in the file. CommitUnits goes by this and
    // not by the player stored in the record.
    uint8_t owner[MAX_PLAYERS * 2 * UNITS_PER_PLAYER];
    int count;
};
static ScenarioImage sStaged;

// Units carry no separators: the header's counts alone divide them. If player 1 has 2 auxiliary
// and 1 core unit and player 2 has 1 auxiliary, the order is 1, 1, 2 and then the core unit of 1.
// Only out is written, so a failure halfway harms nothing but the staged image.
static bool DecodeScenarioImage(const uint8_t* data, size_t size, ScenarioImage* out, const char* file) {
    if (!data || size < SCENARIO_HEADER_SIZE)
        return RefuseFile(file, "the file holds %zu bytes, fewer than the %zu of a scenario header", data ? size : 0,
                          SCENARIO_HEADER_SIZE);
    ByteReader r = MakeReader(data, size);
    ReadScenarioHeader(r, out->header);
    if (!ValidateHeader(out->header, file))
        return false;
    out->count = 0;
    for (int pass = 0; pass < 2; pass++) {
        for (int p = 0; p < MAX_PLAYERS; p++) {
            const PlayerSetup& s = out->header.players[p];
            int records = pass == 0 ? s.auxCount : s.coreCount;
            const char* kind = pass == 0 ? "auxiliary" : "core";
            for (int k = 0; k < records; k++) {
                // Stays inside the array because ValidateHeader held each count to
                // UNITS_PER_PLAYER, and the array has room for both kinds of every player.
                Unit& u = out->units[out->count];
                ReadUnitImage(r, u);
                if (r.failed)
                    return RefuseFile(file, "the file ends inside player %d's %s unit %d of %d", p + 1, kind, k + 1,
                                      records);
                if (!ValidateUnitImage(u))
                    return RefuseFile(file, "player %d's %s unit %d names equipment %u/%u/%u; the table holds 0..%d",
                                      p + 1, kind, k + 1, unsigned(u.baseEquip), unsigned(u.currentEquip),
                                      unsigned(u.transportEquip), MAX_EQUIP - 1);
                out->owner[out->count++] = uint8_t(p);
            }
        }
    }
    return true;
}

// The units of the image into the unit table, by the campaign rule in campaign mode.
static void CommitUnits(const ScenarioImage& img, bool campaignMode) {
    for (int k = 0; k < img.count; k++) {
        int p = img.owner[k];
        Unit rec = img.units[k];
        bool makeCore = false;
        // The hex array is indexed next, so a unit off the table skips the zone test and ends up
        // auxiliary.
        if (campaignMode && rec.col >= 0 && rec.col < MAP_COLUMNS && rec.row >= 0 && rec.row < MAP_ROWS) {
            uint32_t zone = (img.header.hexes[rec.row][rec.col].flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT;
            // A zone holds the player slot plus one, so player 0 deploys in zone 1. In a campaign
            // a unit standing in its own player's zone is a core unit. It is kept only for a
            // person in the first block and left out otherwise.
            if (zone == uint32_t(p) + 1) {
                // Past the first block the core army comes from the scenarios before.
                if (gPlayerTable[p].computer || gCampaignBlock != 0) {
                    DebugPrint("no unit %d,%d \n", rec.col, rec.row);
                    continue;
                }
                makeCore = true;
            }
        }
        // The file may hold 100 units of each kind for a player, 200 in all, but the table has 100
        // slots. Records beyond the free slots are passed over, and auxiliary units come first.
        int slot = FindFreeUnitSlot(p);
        if (slot < 0)
            continue;
        // The screen object and leader slot in the record belong to the game that wrote it and are
        // reset before the unit is set up.
        rec.mapObject = -1;
        rec.leaderSlot = 0;
        gUnitTable[p][slot] = rec;
        if (!InitCheckedUnit(p, slot, false))
            continue;
        Unit& u = gUnitTable[p][slot];
        // The kind is set anew whatever the record says: outside a campaign every unit becomes
        // auxiliary, including those from the core pass.
        if (makeCore)
            u.flags &= ~UNIT_AUXILIARY;
        else
            u.flags |= UNIT_AUXILIARY;
        // A creation attempt may leave the unit without a leader, so it is repeated, at most ten
        // times; after that the unit goes without one.
        for (int tries = 0; u.leaderPower && !u.leaderSlot && tries < 10; tries++)
            TryCreateLeader(&u, u.leaderPower, false);
    }
}

void SetPlayerSlotsFromHeader() {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        const PlayerSetup& s = gScenarioHeader.players[p];
        // A first nation of 0 marks a slot the scenario does not use. CatalogFolder counts players
        // by the same test.
        if (s.nations[0])
            SetPlayerSlot(p, s.side, s.aiStance);
    }
}

// Header, player slots and units of a checked image into the running tables.
static void CommitScenario(const ScenarioImage& img, bool campaignMode) {
    // The order matters: the old units go before their tables are refilled, the header is copied
    // before the slots are set from it, and the slots come before CommitUnits, which asks them
    // whether a computer plays.
    RemoveAllUnits(campaignMode && gCampaignBlock != 0);
    ClearMoveMap();
    memset(gSpotMap, 0, sizeof gSpotMap); // what the last game's units saw is no part of this one
    gScenarioHeader = img.header;
    // Relies on ValidateHeader having held firstTurnDay to 0 or 1; a 2 would wrap round to 255 in
    // the byte.
    gSameDayTurn = uint8_t(1 - gScenarioHeader.firstTurnDay);
    for (PlayerSlot& s : gPlayerTable) {
        memset(s.queuedMissions, 0, sizeof s.queuedMissions);
        memset(s.aircraftLosses, 0, sizeof s.aircraftLosses);
        s.airPointsSpent = 0;
    }
    SetPlayerSlotsFromHeader();
    CommitUnits(img, campaignMode);
}

// The steps after the units and texts: mission experience, start rules, ground and weather.
static void FinishScenarioLoad(bool campaignMode) {
    // In a campaign player 0 keeps the mission experience earned in earlier scenarios; every other
    // slot starts from zero.
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (!(campaignMode && p == 0))
            memset(gPlayerTable[p].missionExperience, 0, sizeof gPlayerTable[p].missionExperience);
    ApplyStartPrestige(campaignMode);
    gScenarioLoaded = 1;
    BuildVictoryHexLists();
    BuildAirfieldList();
    MarkPortSupplyHexes();
    SetHexSides();
    gGroundCondition = gScenarioHeader.ground;
    gWeather = gScenarioHeader.sky;
    // The header carries both the starting level and the current one. The current one is set back
    // here, as a file may have been saved with another value.
    gScenarioHeader.airSupremacy = gScenarioHeader.startAirLevel;
    ClearAirMissionCounters();
    RollStartAirPoints();
    // These pointers could still refer to a unit of the game just replaced.
    gMissionAircraft = nullptr;
    gMissionCargoUnit = nullptr;
}

// Loads only the header and the units. Texts, map and bridge markers stay as they are, so the
// caller has to supply them where they matter.
bool LoadScenarioFromMemory(const uint8_t* data, size_t size, bool campaignMode) {
    ClearLoadReport();
    if (!DecodeScenarioImage(data, size, &sStaged, "scenario"))
        return false;
    CommitScenario(sStaged, campaignMode);
    FinishScenarioLoad(campaignMode);
    return true;
}

// Campaign mode: the scenario names of the persons' core units become unit names of their own,
// so they survive into later scenarios.
static void RenameCampaignUnits() {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!gPlayerTable[p].playing || gPlayerTable[p].computer)
            continue;
        for (Unit& u : gUnitTable[p]) {
            if (u.status == UNIT_FREE || (u.flags & UNIT_AUXILIARY) || !(u.flags & UNIT_SCENARIO_NAME))
                continue;
            // The flag says which table nameIndex refers to, so flag and index must change
            // together; the old index is still needed on the next line to fetch the name.
            u.flags &= ~UNIT_SCENARIO_NAME;
            const char* name = GetText(TEXT_SCENARIO_UNIT_NAMES, u.nameIndex);
            // 21 bytes hold 20 characters and the terminator, the most a saved game takes for a
            // unit name. A longer scenario name is cut by the snprintf below.
            int entry = name[0] ? AllocTextEntry(TEXT_UNIT_NAMES, 21) : -1;
            if (entry >= 0) {
                snprintf(gTextTables[TEXT_UNIT_NAMES][entry], 21, "%s", name);
                u.flags |= UNIT_RENAMED;
                u.nameIndex = uint16_t(entry);
            } else {
                // Without a name, or with the table full, the unit falls back to the index of its
                // equipment and is not marked as renamed.
                u.nameIndex = u.equipment ? u.equipment->equipIndex : 0;
            }
        }
    }
}

// The scenario texts are loaded in place while the previous ones wait here, so a later refusal
// can put them back.
static char* sSavedTexts[2][TEXT_TABLE_SIZE];
static const int SCENARIO_TEXT_TABLES[2] = {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES};

static bool StageScenarioTexts(const char* path) {
    // The pointers are moved, not the texts copied. The running tables must be zeroed afterwards,
    // or freeing the new texts after a failure would also free the old ones. A call of
    // EndTextStaging has to follow, whatever the result.
    for (int t = 0; t < 2; t++) {
        memcpy(sSavedTexts[t], gTextTables[SCENARIO_TEXT_TABLES[t]], sizeof sSavedTexts[t]);
        memset(gTextTables[SCENARIO_TEXT_TABLES[t]], 0, sizeof sSavedTexts[t]);
    }
    return LoadScenarioText(path);
}

static void EndTextStaging(bool keepNew) {
    // On a refusal the newly loaded texts are freed before the old pointers return; done the other
    // way round, the old texts would be the ones freed. On success the old texts go instead.
    if (!keepNew)
        FreeScenarioText();
    for (int t = 0; t < 2; t++) {
        char** table = gTextTables[SCENARIO_TEXT_TABLES[t]];
        for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
            if (keepNew)
                TrackedFree(sSavedTexts[t][i]);
            else
                table[i] = sSavedTexts[t][i];
            sSavedTexts[t][i] = nullptr;
        }
    }
}

static bool FailLoad(const char* path) {
    // Every failure after the busy cursor is switched on must leave through here, or the cursor
    // would stay busy.
    DebugPrint("error in LoadScenario %s \n", path);
    HookBusyCursor(false);
    return false;
}

// Units were placed before their map was known (only the 45 x 40 table bounds held them);
// a unit whose hex lies outside this map waits off the map instead.
static void TakeOffUnitsOutsideMap() {
    bool moved = false;
    for (auto& units : gUnitTable)
        for (Unit& u : units) {
            if (u.status != UNIT_ON_MAP || IsHexOnMap(u.col, u.row))
                continue;
            DebugPrint("ERROR : unit %d of player %d at %d,%d lies outside the map \n", u.unitIx, u.player, u.col,
                       u.row);
            u.status = UNIT_OFF_MAP;
            u.col = OFF_MAP_COL;
            u.row = OFF_MAP_ROW;
            moved = true;
        }
    // Rebuilt once after the loop, since the grid still shows the moved units at their old hexes.
    if (moved)
        RebuildUnitGrid();
}

// Everything that can fail comes first: reading, decoding, the map check and the texts. From
// CommitScenario on there is no way back and no refusal, so a new check belongs above that line.
// Without startGame neither the map is read nor installed, and units keep positions that only the
// table bounds have limited.
bool LoadScenarioFile(const char* path, bool campaignMode, bool startGame) {
    ClearLoadReport();
    size_t size = 0;
    if (!path || !ReadWholeFile(path, FOLDER_PATH, &size, sFileBuffer, sizeof sFileBuffer)) {
        DebugPrint("ERROR : could not load %s scenario file \n", path ? path : "");
        return RefuseUnreadableFile(path, FOLDER_PATH, sizeof sFileBuffer - 1);
    }
    HookBusyCursor(true);
    if (!DecodeScenarioImage(sFileBuffer, size, &sStaged, path))
        return FailLoad(path);
    static uint8_t mapBuffer[MAP_FILE_BUFFER_SIZE];
    static MapRecord mapCheck;
    char mapFile[PATH_SIZE] = "";
    size_t mapSize = 0;
    // The map is decoded into a record of its own, so a missing or damaged map refuses the
    // scenario before the running map is touched.
    if (startGame) {
        char mapName[HEADER_NAME_SIZE + 1];
        bool named = CopyHeaderName(sStaged.header.mapName, mapName);
        if (!named)
            RefuseFile(path, "its map name \"%s\" is empty or not a plain file name", mapName);
        if (!named || !ReadMapFile(mapName, true, mapBuffer, sizeof mapBuffer, &mapSize, mapFile) ||
            !DecodeMapImage(mapBuffer, mapSize, &mapCheck, mapFile)) {
            DebugPrint("ERROR in load scenario map = [%s] at line %d in file %s \n", mapName, __LINE__, __FILE__);
            return FailLoad(path);
        }
    }
    if (!StageScenarioTexts(path)) {
        EndTextStaging(false);
        DebugPrint("(%s)\n(%s)\nError in load scenario at line %d in file %s \n", path, "", __LINE__, __FILE__);
        return FailLoad(path);
    }
    snprintf(gScenarioTitleBuffer, sizeof gScenarioTitleBuffer, "%s", path);
    CommitScenario(sStaged, campaignMode);
    EndTextStaging(true);
    // Needs the new texts and the placed units, since it looks up each unit's scenario name in the
    // table just loaded.
    if (campaignMode)
        RenameCampaignUnits();
    // No bridge is demolished at the start. Markers left from the previous game would cut roads
    // here when this game is saved and loaded again.
    memset(gScenarioMarkers, 0, sizeof gScenarioMarkers);
    if (startGame) {
        // IsHexOnMap can judge the units only once the new map is installed, so this comes before
        // TakeOffUnitsOutsideMap.
        InstallMap(mapCheck);
        TakeOffUnitsOutsideMap();
    }
    FinishScenarioLoad(campaignMode);
    HookBusyCursor(false);
    return true;
}

// The used units of player with (auxiliary) or without the auxiliary flag, in slot order.
static void WriteUnitsOfKind(ByteWriter& w, int player, bool auxiliary) {
    for (const Unit& u : gUnitTable[player])
        if (u.status != UNIT_FREE && bool(u.flags & UNIT_AUXILIARY) == auxiliary)
            WriteUnitImage(w, u);
}

// Not free of side effects: the running text tables are compacted and the unit counts in
// gScenarioHeader updated, even when writing fails later. Compacting has to come first, because it
// renumbers names in the header and units that are encoded below.
bool SaveScenarioFile(const char* path, bool writePly) {
    // The length is checked so that the copies of path made below are never cut short.
    if (!path || strnlen(path, PATH_SIZE) >= PATH_SIZE)
        return false;
    CompactTextTables();
    for (int p = 0; p < MAX_PLAYERS; p++) {
        int core, aux;
        CountUnitKinds(p, &core, &aux);
        // The loader finds the units by these counts alone, so they must agree with what
        // WriteUnitsOfKind puts out.
        gScenarioHeader.players[p].coreCount = int16_t(core);
        gScenarioHeader.players[p].auxCount = int16_t(aux);
    }
    // A scenario starts from its base pools: the points rolled at its start belong to the game.
    static ScenarioHeader stored;
    // The change is made on a copy, so the running game keeps the air points it has left.
    stored = gScenarioHeader;
    for (PlayerSetup& setup : stored.players)
        setup.airPoints = setup.maxAirPoints;
    ByteWriter w = MakeWriter(sFileBuffer, sizeof sFileBuffer);
    WriteScenarioHeader(w, stored);
    // All auxiliary units are written first, then all core units, each in player order, as the two
    // passes of DecodeScenarioImage expect.
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gScenarioHeader.players[p].auxCount)
            WriteUnitsOfKind(w, p, true);
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gScenarioHeader.players[p].coreCount)
            WriteUnitsOfKind(w, p, false);
    if (w.failed)
        return false;
    char textPath[PATH_SIZE];
    snprintf(textPath, sizeof textPath, "%s", path);
    // The texts carry the language extension the loader looks for, not the ".scn" of path.
    static ScenarioTextImages texts;
    if (!SetLanguageExtension(textPath) || !EncodeScenarioTexts(textPath, &texts))
        return false;
    // The entries point into sFileBuffer and the static texts, so neither may be reused before
    // WriteFilesTogether returns. The fourth place is filled only when the description is written
    // too.
    FileImage files[4] = {{path, sFileBuffer, w.pos}, texts.files[0], texts.files[1]};
    int count = 3;
    char plyPath[PATH_SIZE];
    if (writePly) {
        char name[HEADER_NAME_SIZE + 1], plyName[PATH_SIZE];
        if (!CopyHeaderName(gScenarioHeader.descName, name)) {
            DebugPrint("ERROR : bad description name for %s \n", path);
            return false;
        }
        StripExtension(name);
        snprintf(plyName, sizeof plyName, "%s.ply", name);
        if (!MakeUserScenarioPath(plyName, plyPath))
            return false;
        files[count++] = {plyPath, gScenarioDescription, SCENARIO_DESCRIPTION_SIZE};
    }
    // The scenario, its texts and its description change together or not at all.
    if (!WriteFilesTogether(files, count)) {
        DebugPrint("unable to create %s \n", path);
        return false;
    }
    return true;
}

// The whole .scn file into sFileBuffer; its size, 0 when it cannot be read or is too short.
static size_t ReadScenarioBytes(const char* path, size_t needed) {
    size_t size = 0;
    if (!path || !ReadWholeFile(path, FOLDER_PATH, &size, sFileBuffer, sizeof sFileBuffer) || size < needed)
        return 0;
    return size;
}

// The buffer must have room for SCENARIO_SUMMARY_SIZE bytes. They are copied raw and no value is
// checked; only a file shorter than that is refused.
bool LoadScenarioInfo(const char* path, uint8_t* buffer) {
    if (!buffer || !ReadScenarioBytes(path, SCENARIO_SUMMARY_SIZE)) {
        DebugPrint("could not load %s scenario info file \n", path ? path : "");
        return false;
    }
    memcpy(buffer, sFileBuffer, SCENARIO_SUMMARY_SIZE);
    return true;
}

// The description file a header names: its .ply in the user-scenario folder, else its text in the
// scenario folder with the language extension; nullptr when it does not load.
static char* ReadDescriptionFile(const char* descName, uint8_t plyFlag, const char* path) {
    char name[PATH_SIZE];
    if (!CopyHeaderName(descName, name)) {
        DebugPrint("ERROR : no usable description name in %s \n", path);
        return nullptr;
    }
    StripExtension(name);
    if (plyFlag)
        strcat(name, ".ply");
    else if (!SetLanguageExtension(name))
        return nullptr;
    size_t size = 0;
    // With no buffer given, ReadWholeFile returns memory that the caller owns; the catalog
    // releases it with TrackedFree.
    return reinterpret_cast<char*>(
        ReadWholeFile(name, plyFlag ? FOLDER_USER_SCENARIO : FOLDER_SCENARIO, &size, nullptr, TEXT_FILE_MAX));
}

char* LoadScenarioDescription(const char* path, uint8_t* outPlyFlag) {
    // Set to 0 first so it has a value when the file cannot be read. Once the header is there it
    // gets the stored flag, even if the description itself then fails to load.
    if (outPlyFlag)
        *outPlyFlag = 0;
    if (!ReadScenarioBytes(path, SCENARIO_HEADER_SIZE))
        return nullptr;
    uint8_t plyFlag = sFileBuffer[SCN_OFF_PLY_FLAG];
    if (outPlyFlag)
        *outPlyFlag = plyFlag;
    // The name points into sFileBuffer, but ReadDescriptionFile copies and checks it before it
    // opens another file.
    return ReadDescriptionFile(reinterpret_cast<const char*>(sFileBuffer + SCN_OFF_DESC_NAME), plyFlag, path);
}

char* LoadPlayedScenarioDescription() {
    return ReadDescriptionFile(gScenarioHeader.descName, gScenarioHeader.plyFlag, "the scenario played");
}

// Frees every entry 1..999 of table that keep() rejects, then moves each remaining entry down
// to the lowest empty index below it, telling renumber() each move.
template <typename Keep, typename Renumber> static void CompactTable(int table, Keep keep, Renumber renumber) {
    char** entries = gTextTables[table];
    // Entry 0 is never offered to keep() and so never freed, yet the second loop may fill it. With
    // 0 empty and 3 and 5 kept, they move to 0 and 1; with 0 held, to 1 and 2.
    for (int i = 1; i < TEXT_TABLE_SIZE; i++) {
        if (entries[i] && !keep(i)) {
            TrackedFree(entries[i]);
            entries[i] = nullptr;
        }
    }
    for (int i = 1; i < TEXT_TABLE_SIZE; i++) {
        if (!entries[i])
            continue;
        int j = 0;
        while (j < i && entries[j])
            j++;
        if (j == i)
            continue;
        entries[j] = entries[i];
        entries[i] = nullptr;
        // Entries move in rising order and always downwards, so a later source lies above every
        // target used so far and a reference already renumbered is not changed twice.
        renumber(i, j);
    }
}

// Each kind of reference has its own form: a unit's nameIndex and the title hold the plain index,
// a hex holds it plus one. When entry 5 moves to 2, a title of 5 becomes 2 and a hex name of 6
// becomes 3. Texts nothing refers to are freed, except entry 0.
void CompactTextTables() {
    auto namedBy = [](int entry) {
        for (int p = 0; p < MAX_PLAYERS; p++)
            for (const Unit& u : gUnitTable[p])
                if (u.status != UNIT_FREE && (u.flags & UNIT_SCENARIO_NAME) && u.nameIndex == entry)
                    return true;
        return false;
    };
    CompactTable(TEXT_SCENARIO_UNIT_NAMES, namedBy, [](int from, int to) {
        for (int p = 0; p < MAX_PLAYERS; p++)
            for (Unit& u : gUnitTable[p])
                if (u.status != UNIT_FREE && (u.flags & UNIT_SCENARIO_NAME) && u.nameIndex == from)
                    u.nameIndex = uint16_t(to);
    });
    // The title may sit at any entry (the editor allocates it), so it is kept like a hex name.
    auto hexNamed = [](int entry) {
        if (entry == gScenarioHeader.title)
            return true;
        for (const auto& row : gScenarioHeader.hexes)
            for (const HexCell& c : row)
                if (c.name == entry + 1)
                    return true;
        return false;
    };
    CompactTable(TEXT_SCENARIO, hexNamed, [](int from, int to) {
        if (gScenarioHeader.title == from)
            gScenarioHeader.title = int16_t(to);
        for (auto& row : gScenarioHeader.hexes)
            for (HexCell& c : row)
                if (c.name == from + 1)
                    c.name = uint16_t(to + 1);
    });
}

// Needs a text that is not null; the result belongs to the caller and is null when memory runs
// out.
char* CopyOwnedText(const char* text) {
    size_t len = strlen(text);
    char* p = static_cast<char*>(TrackedCalloc(len + 1, 1, __LINE__, __FILE__));
    if (p)
        memcpy(p, text, len);
    return p;
}

static void FreeCatalogEntry(ScenarioCatalogEntry& e) {
    TrackedFree(e.title);
    TrackedFree(e.fileName);
    TrackedFree(e.description);
    // Resetting the entry drops the freed pointers, so freeing the whole catalog again does not
    // free them twice.
    e = ScenarioCatalogEntry{};
}

void FreeScenarioCatalog() {
    // Goes over every place and not just the counted ones, but leaves gNumCatalogScenarios alone.
    // The caller must set it to 0 before anything sorts or reads the catalog.
    for (ScenarioCatalogEntry& e : gScenarioCatalog)
        FreeCatalogEntry(e);
}

void SortScenarioCatalog() {
    // Exchanging whole entries moves the owned strings with them. Titles within the count must not
    // be null. strcmp compares bytes, so in ASCII "Zulu" comes before "alpha".
    for (int i = 0; i < gNumCatalogScenarios; i++)
        for (int j = i + 1; j < gNumCatalogScenarios; j++)
            if (strcmp(gScenarioCatalog[i].title, gScenarioCatalog[j].title) > 0) {
                ScenarioCatalogEntry t = gScenarioCatalog[i];
                gScenarioCatalog[i] = gScenarioCatalog[j];
                gScenarioCatalog[j] = t;
            }
}

// Adds the .scn files of one folder that pass the filters.
static void CatalogFolder(uint8_t kind, int requiredPlayers) {
    constexpr int LIST_CAPACITY = 1000;
    static FolderEntry list[LIST_CAPACITY];
    const char* folder = kind == FOLDER_SCENARIO ? gScenarioFolder : gUserScenarioFolder;
    int n = ListFolder(list, LIST_CAPACITY, folder, "*.scn", false);
    if (n == 0)
        DebugPrint("ERROR : No *.scn files in directory %s!\n", folder);
    for (int f = 0; f < n && gNumCatalogScenarios < MAX_CATALOG_SCENARIOS; f++) {
        char path[PATH_SIZE];
        uint8_t summary[SCENARIO_SUMMARY_SIZE];
        if (!MakeFolderPath(kind, list[f].name, path) || !LoadScenarioInfo(path, summary)) {
            DebugPrint("ERROR : Failed to load scenario description for %s \n", list[f].name);
            continue;
        }
        // The next free place is filled directly and counts only when the number is raised at the
        // end. A file passed over before that leaves remains that the next one overwrites.
        ScenarioCatalogEntry& e = gScenarioCatalog[gNumCatalogScenarios];
        ByteReader r = MakeReader(summary + SCN_OFF_PLAYERS, MAX_PLAYERS * PLAYER_SETUP_SIZE);
        int used = 0;
        for (PlayerSetup& s : e.players) {
            ReadPlayerSetup(r, s);
            used += s.nations[0] != 0;
        }
        if (requiredPlayers && requiredPlayers != used) {
            DebugPrint("Error: numPlayers = %d, totalPlayers = %d\n", requiredPlayers, used);
            continue;
        }
        uint8_t dontShow = summary[SCN_OFF_DONT_SHOW];
        // In the scenario folder only a value of 0 is listed. In the user folder other values are
        // listed too, except that 1 is hidden when a number of players is asked for.
        if (!((requiredPlayers == 0 || dontShow != 1) && (dontShow == 0 || kind == FOLDER_USER_SCENARIO)))
            continue;
        char title[256] = "";
        if (!ReadScenarioTitle(path, title) || !title[0])
            continue;
        e.title = CopyOwnedText(title);
        e.fileName = CopyOwnedText(path);
        e.description = LoadScenarioDescription(path, &e.plyFlag);
        // A missing description is tolerated, but the title is needed for sorting, so a partly
        // filled entry is released and its place used again.
        if (!e.title || !e.fileName) {
            FreeCatalogEntry(e);
            continue;
        }
        gNumCatalogScenarios++;
    }
    FreeFolderList(list, n);
    // Sorts the whole catalog and not just this folder's part, so files of the second folder are
    // merged among those of the first.
    SortScenarioCatalog();
}

// The old strings are freed and the count reset before the folders are read, as CatalogFolder only
// appends. A requiredPlayers of 0 accepts any number of players.
void BuildScenarioCatalog(int requiredPlayers) {
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    if (gGameMode != GAME_MODE_CHOOSE_ANY_SCENARIO)
        CatalogFolder(FOLDER_SCENARIO, requiredPlayers);
    CatalogFolder(FOLDER_USER_SCENARIO, requiredPlayers);
}
