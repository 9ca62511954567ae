// EditScenario.cpp -- the scenario being edited: clearing, new-scenario defaults, the title, the checks before saving
#include "editor/EditScenario.h"
#include "platform/Memory.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstdio>
#include <cstring>

// Keeps the scenario being edited consistent across its header, its text table, the player slots
// and the units. It can empty them, fill in starting values, set the title and report the first
// thing that prevents saving. Hex names and the title share one text table, so clearing and
// retitling must look after the entries that hexes refer to.
void ClearHexCells() {
    // Two hexes may share a name: the first one frees it, the entry is then empty for the other.
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++) {
            // Names are one-based: 5 means table entry 4, and 0 means the hex has no name.
            int n = gScenarioHeader.hexes[r][c].name;
            if (n > 0 && n <= TEXT_TABLE_SIZE && gTextTables[TEXT_SCENARIO][n - 1]) {
                TrackedFree(gTextTables[TEXT_SCENARIO][n - 1]);
                gTextTables[TEXT_SCENARIO][n - 1] = nullptr;
            }
        }
    // Only now, since the loop needed the name numbers to find the texts.
    memset(gScenarioHeader.hexes, 0, sizeof gScenarioHeader.hexes);
}

void ClearScenario() {
    // Must precede the header reset, which would wipe the name numbers needed to free the texts.
    ClearHexCells();
    gScenarioHeader = ScenarioHeader{};
    FreeScenarioText();
    AddDummyUnitName();
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            Unit* u = GetUnitPtr(p, i);
            if (u && u->status != 0)
                DestroyUnit(u, false, true);
        }
    RebuildUnitGrid();
}

void SetNewScenarioDefaults() {
    ScenarioHeader& h = gScenarioHeader;
    h = ScenarioHeader{};
    ClearPlayerTable();
    // A negative title means that the text is in gScenarioTitleBuffer and not yet in the
    // scenario's text table; ValidateScenario refuses it until SetScenarioTitle has stored one.
    h.title = -1;
    snprintf(gScenarioTitleBuffer, sizeof gScenarioTitleBuffer, "%s", GetText(TEXT_GUI, GUI_NEW_SCENARIO_TITLE));
    memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", GetText(TEXT_GUI, GUI_NEW_SCENARIO_DESCRIPTION));
    h.sky = 0;
    h.ground = 0;
    h.latitude = 3;
    h.day = 9;
    h.month = 1;
    h.year = 39;
    h.firstTurnDay = 1;
    h.totalTurns = 10;
    h.victoryTurns[0] = h.victoryTurns[1] = h.victoryTurns[2] = 10;
    h.victoryHexes[0] = 10;
    h.startAirLevel = 50;
    h.airSupremacy = 50;
    h.triggerEnds[0] = h.triggerEnds[1] = 5;
    h.triggerPrestige[0] = h.triggerPrestige[1] = 500;
    h.offense[0] = h.offense[1] = 1;
    h.plyFlag = 1;
    h.players[0].nations[0] = 1;
    h.players[0].side = 1;
    h.players[1].nations[0] = 3;
    h.players[1].side = 0;
    for (PlayerSetup& s : h.players) {
        s.aiStance = 1;
        s.maxAirPoints = 20;
        s.startPrestige = 5000;
    }
    SetPlayerSlot(0, 1, 1);
    SetPlayerSlot(1, 0, 1);
}

// Returns 0 when all checks pass, otherwise the number of the first failure. Order matters,
// because the user learns of one problem at a time.
int ValidateScenario() {
    const ScenarioHeader& h = gScenarioHeader;
    if (gCurrentMap < 0)
        return 369;
    if (h.title < 0 || h.title >= TEXT_TABLE_SIZE || !*GetText(TEXT_SCENARIO, h.title))
        return 370;
    int perSide[2] = {0, 0};
    for (const PlayerSlot& s : gPlayerTable)
        if (s.playing && s.side < 2)
            perSide[s.side]++;
    if (!perSide[0] || !perSide[1])
        return 371;
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gPlayerTable[p].playing && h.players[p].nations[0] == 0)
            return 372;
    // One flag per slot, gathered in a single pass over the units and judged afterwards.
    bool used[MAX_PLAYERS] = {}, placed[MAX_PLAYERS] = {}, noArrival[MAX_PLAYERS] = {};
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            const Unit* u = GetUnitPtr(p, i);
            if (!u || u->status == 0)
                continue;
            used[p] = true;
            placed[p] |= u->status == 2;
            noArrival[p] |= u->status == 1 && u->arrivalTurn == 0;
        }
    const bool* checks[3] = {used, placed, noArrival};
    const int codes[3] = {373, 376, 374};
    for (int k = 0; k < 3; k++)
        for (int p = 0; p < MAX_PLAYERS; p++)
            if (gPlayerTable[p].playing && (k == 2 ? checks[k][p] : !checks[k][p]))
                return codes[k];
    bool held[2] = {false, false};
    for (int c = 0; c < gMap.width && c < MAP_COLUMNS && !(held[0] && held[1]); c++)
        for (int r = 0; r < gMap.height && r < MAP_ROWS; r++) {
            uint32_t f = h.hexes[r][c].flags;
            // Counts only a victory hex that has an owner, and one is needed for each side; an
            // empty map therefore ends in 375.
            if ((f & HEX_OWNER_MASK) && (f & HEX_VICTORY))
                held[(f & HEX_CURRENT_SIDE) ? 1 : 0] = true;
        }
    return held[0] && held[1] ? 0 : 375;
}

bool SetScenarioTitle(const char* text) {
    char** entries = gTextTables[TEXT_SCENARIO];
    if (!text || !*text) {
        if (gScenarioHeader.title < 0)
            snprintf(gScenarioTitleBuffer, sizeof gScenarioTitleBuffer, "%s",
                     GetText(TEXT_GUI, GUI_NEW_SCENARIO_TITLE));
        return true;
    }
    // Copied before anything is changed, so running out of memory leaves the old title and names
    // in place.
    char* copy = CopyOwnedText(text);
    if (!copy)
        return false;
    // Entry 0 held by something else (a hex name of a file without a title) moves out first.
    if (gScenarioHeader.title != 0 && entries[0] && strcmp(entries[0], "FREE") != 0) {
        int moved = -1;
        for (int i = 1; i < TEXT_TABLE_SIZE && moved < 0; i++)
            if (!entries[i])
                moved = i;
        if (moved < 0) {
            TrackedFree(copy);
            return false;
        }
        entries[moved] = entries[0];
        entries[0] = nullptr;
        // Hexes that used the moved text must follow it: moved to entry 7, their name goes from 1
        // to 8. Several hexes can share it, so the whole map is searched.
        for (auto& row : gScenarioHeader.hexes)
            for (HexCell& cell : row)
                if (cell.name == 1)
                    cell.name = uint16_t(moved + 1);
    }
    TrackedFree(entries[0]);
    entries[0] = copy;
    gScenarioHeader.title = 0;
    return true;
}

const char* ScenarioTitleText() {
    return gScenarioHeader.title >= 0 ? GetText(TEXT_SCENARIO, gScenarioHeader.title) : gScenarioTitleBuffer;
}

void ApplySideOffense() {
    // Copies each side's stance to its players; any side other than 0 uses the second value.
    for (PlayerSlot& s : gPlayerTable)
        s.aiStance = gScenarioHeader.offense[s.side ? 1 : 0];
}
