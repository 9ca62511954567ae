// mkscen.cpp -- writes a scenario description as a .scn file with its text companions
// Usage: mkscen <scenario description> <game folder>   (the equipment must be built first)
#include "world/Equipment.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The equipment record named exactly name, -1 none.
static int FindEquipment(const char* name) {
    // Record 0 is never considered, nor is a record without EQUIP_DEFINED. The comparison is
    // exact, case and blanks included, and the lowest index wins if two records share a name.
    for (int i = 1; i < gEquipCount; i++)
        if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && strcmp(GetText(TEXT_EQUIP_NAMES, i), name) == 0)
            return i;
    return -1;
}

// A new TEXT_SCENARIO entry holding text, its index or -1.
static int AddScenarioText(const char* text) {
    int entry = AllocTextEntry(TEXT_SCENARIO, strlen(text) + 1);
    if (entry >= 0)
        memcpy(gTextTables[TEXT_SCENARIO][entry], text, strlen(text));
    return entry;
}

// Reads what follows "hex", for example "12,7 0 victory supply name Old Mill": column 12, row 7,
// owner 0, then keywords in free order except that name comes last. Flags are only ever added, so
// two lines for one hex combine and the second does not replace the first.
static bool ReadHex(const char* rest, ScenarioHeader& h) {
    int col, row, owner, n;
    // %n stores how many characters were read but is not counted in the result, hence 3 for three
    // numbers. It is set only when all three were read, so n may be used only after this test.
    if (sscanf(rest, "%d,%d %d%n", &col, &row, &owner, &n) != 3 || owner < 0 || owner >= MAX_PLAYERS)
        return false;
    HexCell* cell = GetHexCellPtr(col, row);
    if (!cell)
        return false;
    // Nation and side are copied from the header here and now, so the player's own line has to
    // stand above the hexes it owns. Before that line both are still zero.
    const PlayerSetup& p = h.players[owner];
    cell->flags |= p.nations[0] & HEX_NATION_MASK;
    // The owner is stored one higher, so player 0 becomes 1 and differs from a field that was
    // never set. The deploy field below uses the same numbering.
    cell->flags |= uint32_t(owner + 1) << HEX_OWNER_SHIFT;
    if (p.side)
        cell->flags |= HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
    for (const char* t = rest + n; *t;) {
        t += strspn(t, " ");
        size_t len = strcspn(t, " ");
        // Only trailing blanks were left; without this stop a zero length would match the first
        // keyword.
        if (len == 0)
            break;
        if (strncmp(t, "victory", len) == 0)
            cell->flags |= HEX_VICTORY;
        else if (strncmp(t, "supply", len) == 0)
            cell->flags |= HEX_SUPPLY;
        else if (strncmp(t, "deploy", len) == 0)
            cell->flags |= uint32_t(owner + 1) << HEX_DEPLOY_SHIFT;
        // trigger0 / trigger1: side 0 or 1 is rewarded for taking it; reaction0 / reaction1 likewise
        else if (len == 8 && strncmp(t, "trigger0", len) == 0)
            cell->flags |= HEX_TRIGGER_SIDE0;
        else if (len == 8 && strncmp(t, "trigger1", len) == 0)
            cell->flags |= HEX_TRIGGER_SIDE1;
        else if (len == 9 && strncmp(t, "reaction0", len) == 0)
            cell->flags |= HEX_REACTION_SIDE0;
        else if (len == 9 && strncmp(t, "reaction1", len) == 0)
            cell->flags |= HEX_REACTION_SIDE1;
        else if (strncmp(t, "name", len) == 0 && t[len] == ' ') {
            // The name runs to the end of the line, blanks included, so nothing after it is read
            // as a keyword and the loop ends.
            int entry = AddScenarioText(t + len + 1);
            if (entry < 0)
                return false;
            // Stored as index plus one: text entry 4 is written as 5.
            cell->name = uint16_t(entry + 1);
            break;
        } else
            return false;
        t += len;
    }
    return true;
}

// A unit of the named equipment; arrival 0 on the map at col,row, otherwise off it until that turn.
static bool AddScenarioUnit(int player, const char* equipName, int col, int row, int arrival, uint8_t status) {
    int equip = FindEquipment(equipName);
    if (equip < 0) {
        fprintf(stderr, "no equipment named \"%s\"\n", equipName);
        return false;
    }
    int index = AddNewUnit({uint16_t(equip), 0, 0, uint16_t(player), 1, 0, -1});
    if (index < 0)
        return false;
    Unit& u = gUnitTable[player][index];
    u.col = int16_t(col);
    u.row = int16_t(row);
    // ReadUnit has limited the turn to 0 to 255, so the cast loses nothing.
    u.arrivalTurn = uint8_t(arrival);
    u.status = status;
    // The side is looked up once, as the unit is added, so the player's slot must already be set
    // up by then.
    u.facing = gPlayerTable[player].side ? 6 : 2;
    return true;
}

// Takes "player col,row arrival equipment name", for example "0 12,7 3 Light Tank" for a unit that
// comes in on turn 3. The hex has to exist even for a later arrival. The blank before %n skips
// spaces, so the name starts at its first letter and may itself contain blanks.
static bool ReadUnit(const char* rest) {
    int player, col, row, arrival, n;
    if (sscanf(rest, "%d %d,%d %d %n", &player, &col, &row, &arrival, &n) != 4 || player < 0 || player >= MAX_PLAYERS ||
        arrival < 0 || arrival > 255 || !GetHexCellPtr(col, row))
        return false;
    return AddScenarioUnit(player, rest + n, col, row, arrival, arrival ? UNIT_OFF_MAP : UNIT_ON_MAP);
}

// A unit that waits off the map for its player to deploy it at the start of the game.
static bool ReadWaitingUnit(const char* rest) {
    int player, n;
    if (sscanf(rest, "%d %n", &player, &n) != 1 || player < 0 || player >= MAX_PLAYERS)
        return false;
    // Arrival 0 together with UNIT_OFF_MAP is what sets a waiting unit apart: ReadUnit pairs
    // arrival 0 with UNIT_ON_MAP and gives UNIT_OFF_MAP only to later arrivals.
    return AddScenarioUnit(player, rest + n, OFF_MAP_COL, OFF_MAP_ROW, 0, UNIT_OFF_MAP);
}

// Copies at most HEADER_NAME_SIZE - 1 characters into a zeroed field, so the result is always
// terminated, a longer name is cut, and a repeated line leaves no remains of a longer earlier
// name.
static void CopyName(char* field, const char* value) {
    memset(field, 0, HEADER_NAME_SIZE);
    memcpy(field, value, strnlen(value, HEADER_NAME_SIZE - 1));
}

// Dispatches on the first word and hands over the rest of the line. The returns use the comma
// operator: the assignments run first, then true is the result. A known word with too few numbers
// matches no branch and ends at the last return, just like an unknown word.
static bool ReadLine(char* line, ScenarioHeader& h) {
    char word[32];
    int n = 0, a, b, c, d, e, f;
    // Fails for a line of blanks only, which main therefore reports as unusable; a completely
    // empty line never gets here.
    if (sscanf(line, "%31s %n", word, &n) != 1)
        return false;
    const char* rest = line + n;
    // The title has to receive text entry 0. Hex names draw on the same table, so the title line
    // goes above the first named hex, and a second title is refused.
    if (!strcmp(word, "title"))
        return AddScenarioText(rest) == 0 && (h.title = 0, true);
    if (!strcmp(word, "date") && sscanf(rest, "%d %d %d", &a, &b, &c) == 3)
        return h.day = int16_t(a), h.month = int16_t(b), h.year = int16_t(c), true;
    if (!strcmp(word, "turns") && sscanf(rest, "%d", &a) == 1)
        return h.totalTurns = uint8_t(a), true;
    if (!strcmp(word, "latitude") && sscanf(rest, "%d", &a) == 1)
        return h.latitude = uint8_t(a), true;
    if (!strcmp(word, "sky") && sscanf(rest, "%d", &a) == 1)
        return h.sky = uint8_t(a), true;
    if (!strcmp(word, "ground") && sscanf(rest, "%d", &a) == 1)
        return h.ground = uint8_t(a), true;
    if (!strcmp(word, "first-turn-day") && sscanf(rest, "%d", &a) == 1)
        return h.firstTurnDay = uint8_t(a), true;
    if (!strcmp(word, "victory-turns") && sscanf(rest, "%d %d %d", &a, &b, &c) == 3)
        return h.victoryTurns[0] = uint8_t(a), h.victoryTurns[1] = uint8_t(b), h.victoryTurns[2] = uint8_t(c), true;
    if (!strcmp(word, "victory-hexes") && sscanf(rest, "%d %d %d", &a, &b, &c) == 3)
        return h.victoryHexes[0] = uint8_t(a), h.victoryHexes[1] = uint8_t(b), h.victoryHexes[2] = uint8_t(c), true;
    if (!strcmp(word, "air-level") && sscanf(rest, "%d", &a) == 1)
        return h.startAirLevel = h.airSupremacy = uint8_t(a), true;
    if (!strcmp(word, "air-cost") && sscanf(rest, "%d %d", &a, &b) == 2)
        return h.airCost[0] = uint8_t(a), h.airCost[1] = uint8_t(b), true;
    if (!strcmp(word, "offense") && sscanf(rest, "%d %d", &a, &b) == 2)
        return h.offense[0] = uint8_t(a), h.offense[1] = uint8_t(b), true;
    if (!strcmp(word, "trigger-prestige") && sscanf(rest, "%d %d", &a, &b) == 2)
        return h.triggerPrestige[0] = int16_t(a), h.triggerPrestige[1] = int16_t(b), true;
    if (!strcmp(word, "map"))
        return CopyName(h.mapName, rest), true;
    if (!strcmp(word, "description"))
        return CopyName(h.descName, rest), true;
    // The computer's stance for a slot it plays: 0 defensive, 1 offensive.
    if (!strcmp(word, "stance") && sscanf(rest, "%d %d", &a, &b) == 2) {
        if (a < 0 || a >= MAX_PLAYERS || b < 0 || b > 255)
            return false;
        // Header and player table each hold a stance, and both are set so that they agree.
        h.players[a].aiStance = uint8_t(b);
        gPlayerTable[a].aiStance = uint8_t(b);
        return true;
    }
    int used = 0;
    // Order: slot, side, nation, starting prestige, prestige per turn, air points, then optional
    // nations. "player 0 1 3 500 40 10 5" gives slot 0 side 1, nation 3 first and nation 5 second.
    // The used count marks where the optional part begins.
    if (!strcmp(word, "player") && sscanf(rest, "%d %d %d %d %d %d%n", &a, &b, &c, &d, &e, &f, &used) == 6) {
        // SetPlayerSlot stands last so that it never sees a slot, side or nation outside its
        // range.
        if (a < 0 || a >= MAX_PLAYERS || b < 0 || b > 1 || c < 1 || c >= NATION_COUNT || !SetPlayerSlot(a, b, 0))
            return false;
        PlayerSetup& p = h.players[a];
        p.nations[0] = uint8_t(c);
        // Further nations the player may buy from follow the air points.
        for (int k = 1, more, n; k < NATIONS_PER_PLAYER && sscanf(rest + used, "%d%n", &more, &n) == 1;
             k++, used += n) {
            if (more < 1 || more >= NATION_COUNT)
                return false;
            p.nations[k] = uint8_t(more);
        }
        p.side = uint8_t(b);
        p.startPrestige = d;
        for (int16_t& t : p.prestigePerTurn)
            t = int16_t(e);
        p.maxAirPoints = p.airPoints = int16_t(f);
        p.airTransports = p.seaTransports = 1;
        p.listStrength = FULL_STRENGTH;
        return true;
    }
    if (!strcmp(word, "hex"))
        return ReadHex(rest, h);
    if (!strcmp(word, "unit"))
        return ReadUnit(rest);
    if (!strcmp(word, "waiting"))
        return ReadWaitingUnit(rest);
    return false;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkscen <scenario description> <game folder>\n");
        return 2;
    }
    char eqp[PATH_SIZE], scn[PATH_SIZE];
    // Equipment comes before the description because unit lines are resolved by name as they are
    // read.
    if (!SetDataFoldersAt(argv[2]) || !MakeInstallPath("zr1-eqp.eqp", eqp) || !LoadEquipmentFile(eqp)) {
        fprintf(stderr, "mkscen: cannot load the equipment of %s\n", argv[2]);
        return 1;
    }
    FILE* f = fopen(argv[1], "r");
    if (!f) {
        fprintf(stderr, "mkscen: cannot read %s\n", argv[1]);
        return 1;
    }
    const char* slash = strrchr(argv[1], '/');
    char stem[PATH_SIZE];
    // "maps/alpha.txt" is reduced to "alpha", and the result is saved as alpha.scn in the game
    // folder.
    snprintf(stem, sizeof stem, "%s", slash ? slash + 1 : argv[1]);
    StripExtension(stem);
    ScenarioHeader& h = gScenarioHeader;
    memset(&h, 0, sizeof h);
    // Minus one means no title yet; only a title line makes it 0, which is tested after the loop.
    h.title = -1;
    ClearPlayerTable();
    // Old text has to go before the first line is read, as the title relies on entry 0 being free.
    FreeScenarioText();
    AddDummyUnitName();
    char line[512];
    bool ok = true;
    // Comments and empty lines are counted too, so the number in the message is the one an editor
    // shows. The first bad line ends the loop.
    for (int number = 1; ok && fgets(line, sizeof line, f); number++) {
        // Cuts at a carriage return as well as a newline; names run to the end of the line and
        // would otherwise keep it.
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '#' || line[0] == 0)
            continue;
        if (!(ok = ReadLine(line, h)))
            fprintf(stderr, "%s:%d: cannot use this line\n", argv[1], number);
    }
    fclose(f);
    if (!ok || h.title != 0 || !ValidateHeader(h))
        return 1;
    if (!MakeScenarioPath((std::string(stem) + ".scn").c_str(), scn) || !SaveScenarioFile(scn, false)) {
        fprintf(stderr, "mkscen: cannot write the scenario into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
