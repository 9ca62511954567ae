// ScenarioProperties.cpp -- the scenario properties dialog: the whole scenario header in one form, load, save and clear
#include "editor/ScenarioProperties.h"
#include "editor/EditScenario.h"
#include "editor/HexData.h"
#include "editor/HexPaint.h"
#include "engine/Dialog.h"
#include "engine/FileDialog.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "world/Equipment.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include <cstdio>
#include <cstring>

// Runs the form that edits the whole scenario header, together with loading, saving and clearing
// the scenario. FillScenarioProperties copies gScenarioHeader into the controls, and
// ReadScenarioProperties checks the controls and copies them back; saving and quitting both go
// through that check. Loading or clearing replaces the scenario while the form is open and then
// fills it again. Map work waits until the dialog has closed: OpenScenarioProperties then loads
// the map, using gScenarioLoaded and PropertiesRun to tell what happened. These four control ids
// are not consecutive, hence a table instead of a first id plus the player.
const int SP_MAX_AIR[4] = {552, 553, 556, 557};

// The limits here bound what ReadScenarioProperties accepts. PRESTIGE_MAX also has to fit the
// 16-bit trigger prestige, whose largest value is 32767.
enum : int {
    GUI_GROUND_FIRST = 170,
    TURNS_MAX = PRESTIGE_TURNS, // a turn past the prestige schedule's end has no prestige
    PRESTIGE_MAX = 30000,
    MAX_AIR_POINTS = 95,
    LATITUDES = 5,
    SKIES = 4,
};
// The position in the list is the number stored in the header, so "temperate cool" is latitude 3.
// Reordering the names would relabel the values that headers already hold; the same goes for the
// sky and stance names.
static const char* const LATITUDE_NAMES[LATITUDES] = {"desert", "subtropical", "temperate warm", "temperate cool",
                                                      "subarctic"};
static const char* const SKY_NAMES[SKIES] = {"Fair", "Cloudy", "Rain", "Snow"};
static const char* const STANCE_NAMES[2] = {"Defensive", "Offensive"};

// Labels sit 2 lower and are 16 high against the 20 of an edit field, so both can be given the
// same top and still line up.
#define L(l, t, r, text)                                                                                               \
    { 0, DLG_LABEL, int16_t(l), int16_t((t) + 2), int16_t(r), int16_t((t) + 18), text, 0, 0, 0 }
#define E(id, l, t, r)                                                                                                 \
    { int16_t(id), DLG_EDIT, int16_t(l), int16_t(t), int16_t(r), int16_t((t) + 20), "", 0, DLGF_NUMERIC, 6 }
#define C(id, l, t, r)                                                                                                 \
    { int16_t(id), DLG_COMBO, int16_t(l), int16_t(t), int16_t(r), int16_t((t) + 20), "", 0, 0, 0 }
#define K(id, l, t, r, text)                                                                                           \
    { int16_t(id), DLG_CHECK, int16_t(l), int16_t((t) + 1), int16_t(r), int16_t((t) + 19), text, 0, 0, 0 }
#define B(id, l, t, r, text)                                                                                           \
    { int16_t(id), DLG_BUTTON, int16_t(l), int16_t(t), int16_t(r), int16_t((t) + 22), text, 0, 0, 0 }
#define G(l, t, r, b, text)                                                                                            \
    { 0, DLG_GROUP, int16_t(l), int16_t(t), int16_t(r), int16_t(b), text, 0, 0, 0 }

// The id counts five countries per player, the same sum that filling and reading use. Player 2's
// third country (i = 1, j = 2) gets SP_COUNTRY_FIRST + 7 and stands at 315..432, top 202, right
// under the COUNTRY 3 heading.
#define COUNTRY(i, j) C(SP_COUNTRY_FIRST + 5 * (i) + (j), 75 + 120 * (j), 156 + 46 * (i), 192 + 120 * (j))
#define PLAYER(i, name, airId)                                                                                         \
    L(15, 156 + 46 * (i), 72, name), COUNTRY(i, 0), COUNTRY(i, 1), COUNTRY(i, 2), COUNTRY(i, 3), COUNTRY(i, 4),        \
        K(SP_WESTERN_FIRST + (i), 680, 156 + 46 * (i), 780, "Western?"), L(95, 178 + 46 * (i), 160, "AI Stance"),      \
        C(SP_STANCE_FIRST + (i), 165, 178 + 46 * (i), 270), L(285, 178 + 46 * (i), 410, "Starting Prestige"),          \
        E(SP_PRESTIGE_FIRST + (i), 415, 178 + 46 * (i), 475), L(490, 178 + 46 * (i), 600, "Max Air Points"),           \
        E(airId, 605, 178 + 46 * (i), 650)
// Side 0 is eastern and side 1 western, the index that airCost, triggerEnds, triggerPrestige and
// offense use in the header.
#define SIDE(s, x, name)                                                                                               \
    G(x, 345, (x) + 385, 455, name), L((x) + 10, 365, (x) + 145, "Air Cost"),                                          \
        E(SP_AIR_COST_FIRST + (s), (x) + 150, 365, (x) + 200),                                                         \
        K((s) ? SP_OFFENSE_WEST : SP_OFFENSE_EAST, (x) + 225, 365, (x) + 330, "Offense?"),                             \
        L((x) + 10, 392, (x) + 145, "Turn Trigger Ends"), E(SP_TRIGGER_ENDS_FIRST + (s), (x) + 150, 392, (x) + 200),   \
        L((x) + 10, 419, (x) + 145, "Trigger Prestige"), E(SP_TRIGGER_PRESTIGE_FIRST + (s), (x) + 150, 419, (x) + 210)
// Takes three consecutive ids from first on, in the order brilliant, norm, minor; the loops over
// victoryTurns and victoryHexes depend on that order.
#define LIMITS(x, first, name)                                                                                         \
    G(x, 462, (x) + 385, 512, name), L((x) + 10, 482, (x) + 75, "Brilliant"), E(first, (x) + 78, 482, (x) + 118),      \
        L((x) + 130, 482, (x) + 175, "Norm"), E((first) + 1, (x) + 178, 482, (x) + 218),                               \
        L((x) + 230, 482, (x) + 280, "Minor"), E((first) + 2, (x) + 283, 482, (x) + 323)

// The map name is read-only because it changes through Load Map, which also notes that a map has
// to be loaded. The description name can be typed as well as chosen.
static const DialogControl PROPERTIES_CONTROLS[] = {
    L(15, 28, 165, "Scenario Description"),
    {SP_TITLE, DLG_EDIT, 170, 28, 470, 48, "", 0, 0, TITLE_MAX_LENGTH},
    K(SP_DONT_SHOW, 490, 28, 610, "Don't Show"),
    B(SP_LOAD_MAP, 15, 54, 105, "Load Map"),
    {SP_MAP_NAME, DLG_EDIT, 110, 55, 290, 75, "", 0, DLGF_READ_ONLY, HEADER_NAME_MAX + 1},
    B(SP_LOAD_DESC, 305, 54, 395, "Load Desc"),
    {SP_DESC_NAME, DLG_EDIT, 400, 55, 580, 75, "", 0, 0, HEADER_NAME_MAX + 1},
    L(15, 82, 115, "Starting Date:"),
    L(120, 82, 165, "Month"),
    E(SP_MONTH, 168, 82, 208),
    L(215, 82, 245, "Day"),
    E(SP_DAY, 248, 82, 288),
    L(295, 82, 330, "Year"),
    E(SP_YEAR, 333, 82, 373),
    K(SP_FIRST_TURN_DAY, 390, 82, 530, "First Turn Day?"),
    L(545, 82, 640, "Total Turns"),
    E(SP_TOTAL_TURNS, 645, 82, 690),
    L(15, 108, 160, "Starting Air Level"),
    E(SP_AIR_LEVEL, 165, 108, 205),
    L(220, 108, 285, "Latitude"),
    C(SP_LATITUDE, 290, 108, 440),
    L(455, 108, 485, "Sky"),
    C(SP_SKY, 490, 108, 580),
    L(595, 108, 650, "Ground"),
    C(SP_GROUND, 655, 108, 775),
    L(75, 138, 192, "COUNTRY 1"),
    L(195, 138, 312, "COUNTRY 2"),
    L(315, 138, 432, "COUNTRY 3"),
    L(435, 138, 552, "COUNTRY 4"),
    L(555, 138, 672, "COUNTRY 5"),
    PLAYER(0, "Player 1", 552),
    PLAYER(1, "Player 2", 553),
    PLAYER(2, "Player 3", 556),
    PLAYER(3, "Player 4", 557),
    SIDE(0, 10, "Eastern Side"),
    SIDE(1, 400, "Western Side"),
    LIMITS(10, SP_TURNS_FIRST, "# Turns"),
    LIMITS(400, SP_VICTORY_FIRST, "# Victory"),
    L(15, 522, 85, "Location"),
    L(90, 522, 102, "x"),
    E(SP_LOCATION_X, 105, 522, 150),
    L(160, 522, 172, "y"),
    E(SP_LOCATION_Y, 175, 522, 220),
    B(SP_LOAD_SCENARIO, 15, 562, 135, "Load Scenario"),
    B(SP_SAVE_SCENARIO, 145, 562, 265, "Save Scenario"),
    B(SP_CLEAR_SCENARIO, 275, 562, 395, "Clear Scenario"),
    B(SP_QUIT, 665, 562, 785, "QUIT"),
};
static const DialogTemplate PROPERTIES = {SCENARIO_PROPERTIES_DIALOG,
                                          "Scenario Properties",
                                          5,
                                          5,
                                          795,
                                          595,
                                          PROPERTIES_CONTROLS,
                                          int(sizeof PROPERTIES_CONTROLS / sizeof PROPERTIES_CONTROLS[0])};
static_assert(sizeof PROPERTIES_CONTROLS / sizeof PROPERTIES_CONTROLS[0] <= DIALOG_MAX_CONTROLS);

// What the dialog did that the map must follow once it is closed.
struct PropertiesRun {
    // Set by Load Map while the dialog is open; a second choice replaces the first name.
    bool mapChosen;
    char mapName[HEADER_NAME_MAX + 1];
};

// Must run once per dialog, since it appends to the lists: a second call would double the items.
static void FillLists(Dialog* d) {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        for (int j = 0; j < NATIONS_PER_PLAYER; j++) {
            int id = SP_COUNTRY_FIRST + 5 * i + j;
            // "None" takes position 0, so the position of every later item equals its nation
            // number and can be stored as it is.
            DlgAdd(d, id, "None");
            for (int n = 1; n < NATION_COUNT; n++)
                DlgAdd(d, id, gNationNames[n]);
        }
        for (const char* s : STANCE_NAMES)
            DlgAdd(d, SP_STANCE_FIRST + i, s);
    }
    DlgAdd(d, SP_GROUND, GetText(TEXT_GUI, GUI_GROUND_FIRST));
    DlgAdd(d, SP_GROUND, GetText(TEXT_GUI, GUI_GROUND_FIRST + 1));
    for (const char* s : SKY_NAMES)
        DlgAdd(d, SP_SKY, s);
    for (const char* s : LATITUDE_NAMES)
        DlgAdd(d, SP_LATITUDE, s);
}

// A name may fill the field to its last byte without a closing zero, so it is copied into a buffer
// one byte longer and ended there.
static void SetName(Dialog* d, int id, const char* field) {
    char name[HEADER_NAME_SIZE + 1];
    memcpy(name, field, HEADER_NAME_SIZE);
    name[HEADER_NAME_SIZE] = 0;
    DlgSetText(d, id, name);
}

// Shows gScenarioHeader in the form and overwrites whatever was typed but not yet read. Pass first
// only when the dialog opens; after a load or a clear the lists are already there.
void FillScenarioProperties(Dialog* d, bool first) {
    if (first)
        FillLists(d);
    const ScenarioHeader& h = gScenarioHeader;
    // The header holds the title's number in the scenario text table, and a negative number means
    // there is no title.
    DlgSetText(d, SP_TITLE, h.title >= 0 ? GetText(TEXT_SCENARIO, h.title) : "");
    DlgCheck(d, SP_DONT_SHOW, h.dontShow == 1);
    SetName(d, SP_MAP_NAME, h.mapName);
    SetName(d, SP_DESC_NAME, h.descName);
    DlgSetInt(d, SP_MONTH, h.month);
    DlgSetInt(d, SP_DAY, h.day);
    DlgSetInt(d, SP_YEAR, h.year);
    DlgCheck(d, SP_FIRST_TURN_DAY, h.firstTurnDay);
    DlgSetInt(d, SP_TOTAL_TURNS, h.totalTurns);
    DlgSetInt(d, SP_AIR_LEVEL, h.startAirLevel);
    DlgSetSel(d, SP_LATITUDE, h.latitude);
    DlgSetSel(d, SP_SKY, h.sky);
    DlgSetSel(d, SP_GROUND, h.ground);
    for (int i = 0; i < MAX_PLAYERS; i++) {
        const PlayerSetup& s = h.players[i];
        for (int j = 0; j < NATIONS_PER_PLAYER; j++)
            DlgSetSel(d, SP_COUNTRY_FIRST + 5 * i + j, s.nations[j]);
        DlgCheck(d, SP_WESTERN_FIRST + i, s.side);
        DlgSetSel(d, SP_STANCE_FIRST + i, s.aiStance);
        DlgSetInt(d, SP_PRESTIGE_FIRST + i, s.startPrestige);
        DlgSetInt(d, SP_MAX_AIR[i], s.maxAirPoints);
    }
    // The form has one location, and it is kept in the first player's setup.
    DlgSetInt(d, SP_LOCATION_X, h.players[0].locationX);
    DlgSetInt(d, SP_LOCATION_Y, h.players[0].locationY);
    for (int s = 0; s < 2; s++) {
        DlgSetInt(d, SP_AIR_COST_FIRST + s, h.airCost[s]);
        DlgSetInt(d, SP_TRIGGER_ENDS_FIRST + s, h.triggerEnds[s]);
        DlgSetInt(d, SP_TRIGGER_PRESTIGE_FIRST + s, h.triggerPrestige[s]);
    }
    DlgCheck(d, SP_OFFENSE_EAST, h.offense[0]);
    DlgCheck(d, SP_OFFENSE_WEST, h.offense[1]);
    for (int k = 0; k < 3; k++) {
        DlgSetInt(d, SP_TURNS_FIRST + k, h.victoryTurns[k]);
        DlgSetInt(d, SP_VICTORY_FIRST + k, h.victoryHexes[k]);
    }
}

// A list with nothing selected counts as its first item, which is "None" for a country.
static int Selection(const Dialog* d, int id) {
    int sel = DlgGetSel(d, id);
    return sel < 0 ? 0 : sel;
}

// A 1..18 character name into the 20-byte field; any other text leaves the field as it was.
static bool ReadName(Dialog* d, int id, char* field, const char* what) {
    char name[DIALOG_TEXT_SIZE];
    DlgGetText(d, id, name, sizeof name);
    size_t len = strlen(name);
    if (len == 0 || len > size_t(HEADER_NAME_MAX))
        return true;
    // A bad file name is the one case that returns false and so stops the whole read; an empty or
    // overlong text is passed over without a message.
    if (!IsBareFileName(name)) {
        char text[120];
        snprintf(text, sizeof text, "The %s must be a plain file name.", what);
        DialogMessageBox("Scenario Properties", text, MSGBOX_OK);
        return false;
    }
    // Clearing the field first removes the tail of a longer old name and leaves a zero behind the
    // new one.
    memset(field, 0, HEADER_NAME_SIZE);
    memcpy(field, name, len);
    return true;
}

// Checks the form and stores it in gScenarioHeader, or returns false at the first bad value and
// leaves the header as it was. Saving and quitting rely on that result to stop.
bool ReadScenarioProperties(Dialog* d) {
    static ScenarioHeader h;
    // Starting from the current header carries over what the form does not show, such as plyFlag
    // and the title number.
    h = gScenarioHeader;
    int v[3];
    int month, year, day, total;
    // Month and year come before the day because they decide its upper limit: in month 4 the day
    // may run to 30. The total comes before the # Turns limits for the same reason.
    if (!DlgReadInt(d, SP_MONTH, 1, 12, "Month", &month) || !DlgReadInt(d, SP_YEAR, 0, 127, "Year", &year) ||
        !DlgReadInt(d, SP_DAY, 1, DaysInMonth(month, year), "Day", &day) ||
        !DlgReadInt(d, SP_TOTAL_TURNS, 1, TURNS_MAX, "Total Turns", &total) ||
        !DlgReadInt(d, SP_AIR_LEVEL, 0, 100, "Starting Air Level", &v[0]))
        return false;
    h.month = int16_t(month);
    h.year = int16_t(year);
    h.day = int16_t(day);
    h.totalTurns = uint8_t(total);
    h.startAirLevel = uint8_t(v[0]);
    // The limits run brilliant <= norm <= minor <= the total.
    if (!DlgReadInt(d, SP_TURNS_FIRST, 1, total, "Brilliant # Turns", &v[0]) ||
        !DlgReadInt(d, SP_TURNS_FIRST + 1, v[0], total, "Norm # Turns", &v[1]) ||
        !DlgReadInt(d, SP_TURNS_FIRST + 2, v[1], total, "Minor # Turns", &v[2]))
        return false;
    for (int k = 0; k < 3; k++)
        h.victoryTurns[k] = uint8_t(v[k]);
    static const char* const VICTORY_FIELDS[3] = {"Brilliant # Victory", "Norm # Victory", "Minor # Victory"};
    for (int k = 0; k < 3; k++) {
        if (!DlgReadInt(d, SP_VICTORY_FIRST + k, 0, 255, VICTORY_FIELDS[k], &v[0]))
            return false;
        h.victoryHexes[k] = uint8_t(v[0]);
    }
    for (int i = 0; i < MAX_PLAYERS; i++) {
        PlayerSetup& s = h.players[i];
        char field[48];
        snprintf(field, sizeof field, "Player %d Starting Prestige", i + 1);
        if (!DlgReadInt(d, SP_PRESTIGE_FIRST + i, 0, PRESTIGE_MAX, field, &v[0]))
            return false;
        s.startPrestige = v[0];
        snprintf(field, sizeof field, "Player %d Max Air Points", i + 1);
        if (!DlgReadInt(d, SP_MAX_AIR[i], 0, MAX_AIR_POINTS, field, &v[0]))
            return false;
        s.maxAirPoints = int16_t(v[0]);
        // The list ends at its first "None": the countries close up behind it.
        int n = 0;
        // None, 3, None, 7, None is stored as 3, 7, 0, 0, 0. The array starts zeroed, so the
        // places left over read as "None".
        uint8_t nations[NATIONS_PER_PLAYER] = {};
        for (int j = 0; j < NATIONS_PER_PLAYER; j++)
            if (int c = Selection(d, SP_COUNTRY_FIRST + 5 * i + j))
                nations[n++] = uint8_t(c);
        memcpy(s.nations, nations, sizeof nations);
        s.side = DlgIsChecked(d, SP_WESTERN_FIRST + i);
        s.aiStance = uint8_t(Selection(d, SP_STANCE_FIRST + i));
    }
    if (!DlgReadInt(d, SP_LOCATION_X, 0, 799, "Location x", &v[0]) ||
        !DlgReadInt(d, SP_LOCATION_Y, 0, 599, "Location y", &v[1]))
        return false;
    h.players[0].locationX = int16_t(v[0]);
    h.players[0].locationY = int16_t(v[1]);
    static const char* const SIDE_NAMES[2] = {"Eastern", "Western"};
    for (int s = 0; s < 2; s++) {
        char field[48];
        snprintf(field, sizeof field, "%s Air Cost", SIDE_NAMES[s]);
        if (!DlgReadInt(d, SP_AIR_COST_FIRST + s, 0, 255, field, &v[0]))
            return false;
        snprintf(field, sizeof field, "%s Turn Trigger Ends", SIDE_NAMES[s]);
        if (!DlgReadInt(d, SP_TRIGGER_ENDS_FIRST + s, 0, TURNS_MAX, field, &v[1]))
            return false;
        snprintf(field, sizeof field, "%s Trigger Prestige", SIDE_NAMES[s]);
        if (!DlgReadInt(d, SP_TRIGGER_PRESTIGE_FIRST + s, 0, PRESTIGE_MAX, field, &v[2]))
            return false;
        h.airCost[s] = uint8_t(v[0]);
        h.triggerEnds[s] = uint8_t(v[1]);
        h.triggerPrestige[s] = int16_t(v[2]);
    }
    h.offense[0] = DlgIsChecked(d, SP_OFFENSE_EAST);
    h.offense[1] = DlgIsChecked(d, SP_OFFENSE_WEST);
    h.dontShow = DlgIsChecked(d, SP_DONT_SHOW);
    h.firstTurnDay = DlgIsChecked(d, SP_FIRST_TURN_DAY);
    h.latitude = uint8_t(Selection(d, SP_LATITUDE));
    h.sky = uint8_t(Selection(d, SP_SKY));
    h.ground = uint8_t(Selection(d, SP_GROUND));
    if (!ReadName(d, SP_MAP_NAME, h.mapName, "map file") || !ReadName(d, SP_DESC_NAME, h.descName, "description file"))
        return false;
    // Nothing global has changed up to here; a refusal above drops the copy alone.
    gScenarioHeader = h;
    char title[TITLE_MAX_LENGTH + 1];
    DlgGetText(d, SP_TITLE, title, sizeof title);
    // Comes after the header is stored, because h still carries the title number it started with
    // and would put it back. An empty title keeps the old one, and a full table costs the title
    // alone: the rest of the form is already stored and the read still succeeds.
    if (title[0] && !SetScenarioTitle(title))
        DialogMessageBox("Scenario Properties", "The title could not be stored: the text table is full.", MSGBOX_OK);
    return true;
}

// A description flagged as the user folder's .ply while no such file is there would be lost:
// the flag then falls back to the text file the name gives.
static void KeepDescriptionLoadable() {
    ScenarioHeader& h = gScenarioHeader;
    char name[HEADER_NAME_SIZE + 1], ply[PATH_SIZE], path[PATH_SIZE], onDisk[PATH_SIZE];
    if (!h.plyFlag)
        return;
    // The name's extension is replaced before looking: "intro.txt" is searched for as "intro.ply".
    // A name that cannot be copied or turned into a path counts as not found.
    bool found = CopyHeaderName(h.descName, name);
    if (found) {
        StripExtension(name);
        snprintf(ply, sizeof ply, "%s.ply", name);
        found = MakeUserScenarioPath(ply, path) && ResolveDataPath(path, onDisk, sizeof onDisk);
    }
    if (!found)
        h.plyFlag = 0;
}

// Writes gScenarioHeader and the map as they stand, so the form must have been read first. True
// means that the file was written; a declined warning, a cancelled file choice and a failed write
// all give false.
bool SaveEditedScenario() {
    // A nonzero result is also the number of the text that explains the problem. The user may
    // still save, so an incomplete scenario can be put aside.
    if (int code = ValidateScenario()) {
        char text[400];
        snprintf(text, sizeof text, "%s\n\nSave the scenario anyway?", GetText(TEXT_GUI, code));
        if (DialogMessageBox("Save Scenario", text, MSGBOX_YES_NO) != DLG_IDYES)
            return false;
    }
    char path[FILE_DIALOG_PATH_SIZE];
    if (!ChooseSaveFile(nullptr, path, FILE_KIND_SCENARIO))
        return false;
    // Waits until a file is chosen, so that cancelling leaves the header untouched.
    KeepDescriptionLoadable();
    bool saved = SaveScenarioFile(path, false);
    // The save closes the gaps of the name table: the brush takes its hex's new index.
    if (gHexData.brushSet)
        gHexData.brush.name = GetHexCell(gHexData.editHex[0], gHexData.editHex[1]).name;
    if (!saved) {
        char text[FILE_DIALOG_PATH_SIZE + 40];
        snprintf(text, sizeof text, "unable to create %s \n", path);
        DialogMessageBox("ERROR", text, MSGBOX_OK);
        return false;
    }
    TellFileDone("Save Scenario", path, GetText(TEXT_GUI, FILE_SAVED_TEXT));
    return true;
}

// The file part of a chosen path, when it fits the 20-byte field.
static bool ChosenName(const char* path, char* out) {
    char name[FILE_DIALOG_PATH_SIZE];
    // A name that is too long is refused instead of cut, since a shortened name would point to
    // another file. The output is written on success alone.
    if (!GetFileNamePart(path, name) || strlen(name) > size_t(HEADER_NAME_MAX)) {
        char text[120];
        snprintf(text, sizeof text, "A file name of at most %d characters, with its extension, is needed here.",
                 int(HEADER_NAME_MAX));
        DialogMessageBox("Scenario Properties", text, MSGBOX_OK);
        return false;
    }
    snprintf(out, HEADER_NAME_MAX + 1, "%s", name);
    return true;
}

// The name must be at most HEADER_NAME_MAX long, which ChosenName has checked. No closing zero is
// copied; the cleared field supplies it.
static void StoreName(char* field, const char* name) {
    memset(field, 0, HEADER_NAME_SIZE);
    memcpy(field, name, strlen(name));
}

static void LoadScenarioCommand(Dialog* d) {
    char path[FILE_DIALOG_PATH_SIZE];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_SCENARIO))
        return;
    if (!LoadScenarioFile(path, false, false)) {
        // Shows the loader's own reason when it left one, and a general text otherwise. The form
        // is not filled again in this case.
        DialogMessageBox("Load Scenario", gLoadRefusal[0] ? gLoadRefusal : "The scenario could not be loaded.",
                         MSGBOX_OK);
        return;
    }
    gHexData.brush.name = 0; // its entry belonged to the scenario before
    // The scenario is in memory at this point, but its map is loaded by OpenScenarioProperties
    // after the dialog closes.
    FillScenarioProperties(d, false);
}

// Commands act on gScenarioHeader at once, while typed values stay in the controls until Save or
// Quit reads them.
static void ScenarioPropertiesProc(Dialog* d, const DialogEvent& e) {
    PropertiesRun* run = static_cast<PropertiesRun*>(DlgUser(d));
    if (e.kind == DLG_INIT) {
        FillScenarioProperties(d, true);
        return;
    }
    char path[FILE_DIALOG_PATH_SIZE], name[HEADER_NAME_MAX + 1];
    switch (e.id) {
    case SP_LOAD_SCENARIO: LoadScenarioCommand(d); break;
    case SP_SAVE_SCENARIO:
        // The buffer is shorter than a title may be, which does no harm because just the first
        // character is tested.
        DlgGetText(d, SP_TITLE, name, sizeof name);
        if (!name[0])
            DialogMessageBox("Error", "You must describe scenario before save.", MSGBOX_OK);
        else if (ReadScenarioProperties(d))
            SaveEditedScenario();
        break;
    case SP_CLEAR_SCENARIO:
        if (DialogMessageBox("Clear Scenario", "Clear the whole scenario: header, hexes, names and units?",
                             MSGBOX_YES_NO) == DLG_IDYES) {
            ClearScenario();
            gHexData.brush.name = 0;
            FillScenarioProperties(d, false);
        }
        break;
    case SP_LOAD_MAP:
        if (ChooseOpenFile(nullptr, path, FILE_KIND_MAP) && ChosenName(path, name)) {
            // Header and control must change together: the next read copies the control's text
            // back into the header, so an old name left there would undo the choice.
            StoreName(gScenarioHeader.mapName, name);
            DlgSetText(d, SP_MAP_NAME, name);
            snprintf(run->mapName, sizeof run->mapName, "%s", name);
            run->mapChosen = true;
        }
        break;
    case SP_LOAD_DESC:
        if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT) || !ChosenName(path, name))
            break;
        // A scenario's description is read from the scenario folder only.
        if (strncmp(path, gScenarioFolder, strlen(gScenarioFolder)) != 0) {
            DialogMessageBox("Load Desc", "The description must be a text file of the scenario folder.", MSGBOX_OK);
            break;
        }
        // As with the map, the control below takes the same name so that the next read keeps it.
        StoreName(gScenarioHeader.descName, name);
        gScenarioHeader.plyFlag = 0; // the description is now this text file
        DlgSetText(d, SP_DESC_NAME, name);
        break;
    case SP_QUIT:
        // Quitting keeps the form's values in the header but writes no file. A value that is
        // refused leaves the dialog open so it can be corrected.
        if (ReadScenarioProperties(d))
            DlgEnd(d, DLG_IDOK);
        break;
    default: break;
    }
}

static bool LoadScenarioMap(const char* name) {
    int before = gCurrentMap;
    gCurrentMap = -1; // the same picture number is read again, under the new scenario's flags
    if (LoadMapFile(name, true))
        return true;
    // The failed load leaves the earlier picture current, so its number has to come back.
    gCurrentMap = before;
    DialogMessageBox("Scenario Properties", gLoadRefusal[0] ? gLoadRefusal : "The map could not be loaded.", MSGBOX_OK);
    return false;
}

void OpenScenarioProperties() {
    PropertiesRun run = {};
    // Cleared before the dialog runs, so that a nonzero value afterwards means a scenario was
    // loaded during this run and not some time before.
    gScenarioLoaded = 0;
    RunDialog(&PROPERTIES, ScenarioPropertiesProc, &run);
    char name[HEADER_NAME_SIZE + 1];
    if (gScenarioLoaded) {
        // The header's name is used here and not the one in run: it is the loaded scenario's map,
        // or the one picked with Load Map after that load, since that command writes the header
        // too.
        if (CopyHeaderName(gScenarioHeader.mapName, name))
            LoadScenarioMap(name);
        // Units came with the loaded scenario, so their grid is rebuilt, and this happens even
        // when its map could not be loaded.
        RebuildUnitGrid();
    } else if (run.mapChosen) {
        LoadScenarioMap(run.mapName);
    }
    // A load, a new map or a cleared scenario: the flags as the header has them now.
    RedrawHexFlags(true, true);
    // The slots follow the form at once, so an owner set on a hex takes its player's side.
    SetPlayerSlotsFromHeader();
    RedrawAfterDialog();
}
