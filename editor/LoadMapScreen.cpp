// LoadMapScreen.cpp -- the map of the scenario being made: the scenario folder's maps, one chosen and loaded
#include "editor/EditorModes.h"
#include "editor/EditorBar.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "screens/Start.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cstdio>
#include <cstring>

// Shows the scenario folder's map files in a paged list and loads the chosen one into the
// scenario. InitLoadMapScreen builds the list and selects its first entry; row clicks move the
// selection, paging moves the scroll, and both end in DrawRows. OK passes the selection to
// LoadSelectedMap, which loads the file, writes its name into the scenario header and goes on to
// the configuration screen. List, count, scroll and selection are file statics, and the names are
// owned here until FreeMapList.
enum {
    LIST_ROW_PICTURE = 155,
    GUI_HEADING = 538,
};

static FolderEntry sMapNames[LOAD_MAP_MAX];
static int sMapCount;
// Both count in the whole list and not in rows on the screen; a selection of -1 means that nothing
// is chosen.
static int16_t sMapListScroll, sMapListSelection = -1;

static void ClickRow();
static void ClickPage();
static void ClickOk();
static void DrawRowText(int index);

#define LM_ENTRY(flags, l, t, r, b, pic, help, after, click)                                                           \
    { uint16_t(flags), l, t, r, b, pic, help, 0, nullptr, after, click, nullptr, HoverEditorScreen }
// Rows are 26 high and 33 apart: row 2 spans 185 to 211.
#define LM_ROW(k)                                                                                                      \
    LM_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 81, int16_t(119 + 33 * (k)), 346,                  \
             int16_t(145 + 33 * (k)), LIST_ROW_PICTURE, -1, DrawRowText, ClickRow)

static Hotspot sLoadMapList[] = {
    EDITOR_BAR,
    LM_ROW(0),
    LM_ROW(1),
    LM_ROW(2),
    LM_ROW(3),
    LM_ROW(4),
    LM_ROW(5),
    LM_ROW(6),
    LM_ROW(7),
    LM_ROW(8),
    LM_ROW(9),
    LM_ROW(10),
    LM_ROW(11),
    LM_ROW(12),
    LM_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 354, 119, 371, 128, 110, -1, nullptr, ClickPage),
    LM_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 354, 532, 371, 541, 109, -1, nullptr, ClickPage),
    LM_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 322, 553, 346, 577, 98, 440, nullptr, ClickOk),
    LM_ENTRY(HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// One more than the enum, for the HOTSPOT_END row.
static_assert(sizeof sLoadMapList / sizeof sLoadMapList[0] == LOAD_MAP_ENTRIES + 1, "one name per entry");
static uint8_t sLoadMapHighlights[LOAD_MAP_ENTRIES];

int LoadMapListCount() { return sMapCount; }
const char* LoadMapListName(int index) { return index >= 0 && index < sMapCount ? sMapNames[index].name : nullptr; }
int LoadMapListScroll() { return sMapListScroll; }

static void FreeMapList() {
    FreeFolderList(sMapNames, sMapCount);
    // With the count at 0 the accessors give null for every index, and another call has no entries
    // to free.
    sMapCount = 0;
}

// Names that fit the scenario's map field with its terminator; the rest could never load again.
static void BuildMapList() {
    FreeMapList();
    // One place more than the list can hold, so that a folder with too many maps can be told from
    // one that fills it exactly.
    static FolderEntry found[LOAD_MAP_MAX + 1];
    int n = ListFolder(found, LOAD_MAP_MAX + 1, gScenarioFolder, "*.map", false);
    if (n > LOAD_MAP_MAX)
        DebugPrint("the map list holds the first %d maps of the scenario folder \n", LOAD_MAP_MAX);
    for (int i = 0; i < n; i++) {
        // The length must be below HEADER_NAME_SIZE to leave room for the terminator. A folder
        // whose name ends in .map matches the pattern too and is dropped here.
        bool fits =
            found[i].name && strlen(found[i].name) < size_t(HEADER_NAME_SIZE) && !(found[i].attributes & ATTR_FOLDER);
        if (fits && sMapCount < LOAD_MAP_MAX) {
            sMapNames[sMapCount++] = found[i];
            // The strings now belong to sMapNames. Clearing the pointers keeps FreeFolderList
            // below from freeing them, so it frees only the rejected entries.
            found[i].name = found[i].description = nullptr;
        }
    }
    FreeFolderList(found, n);
    if (!sMapCount)
        DebugPrint("ERROR : No *.map files in %s \n", gScenarioFolder);
}

static void DrawRowText(int index) {
    const Hotspot& h = sLoadMapList[index];
    // From hotspot index to list entry: the fourth row with a scroll of 10 shows entry 13. Rows
    // past the end of the list stay without text.
    int entry = sMapListScroll + index - LOAD_MAP_FIRST_ROW;
    if (entry < 0 || entry >= sMapCount)
        return;
    DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
    // A copy, because StripExtension cuts the text in place and the list needs the full file name
    // for loading.
    char shown[PATH_SIZE];
    snprintf(shown, sizeof shown, "%s", sMapNames[entry].name);
    StripExtension(shown); // the row names the map, the list holds only .map files
    SelectTextColor(entry == sMapListSelection ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
    PrintCentered(0, 7, h.right - h.left, h.bottom - h.top, &t, "%s", shown);
}

static void DrawRows() {
    for (int e = LOAD_MAP_FIRST_ROW; e < LOAD_MAP_FIRST_ROW + int(LOAD_MAP_ROWS); e++) {
        // The check mark belongs to the entry and not to the row, so it is set anew for each row
        // after a scroll.
        SetHotspotFlag(sLoadMapList[e], HOTSPOT_CHECKED, sMapListScroll + e - LOAD_MAP_FIRST_ROW == sMapListSelection);
        RedrawHotspot(e);
    }
    ResetEditorHover();
}

static void ClickRow() {
    int entry = sMapListScroll + gActiveButton - LOAD_MAP_FIRST_ROW;
    // A click on an empty row keeps the old selection.
    if (entry >= sMapCount)
        return;
    sMapListSelection = int16_t(entry);
    DrawRows();
}

void PageLoadMapList(bool up) {
    int scroll = up ? sMapListScroll - LOAD_MAP_ROWS : sMapListScroll + LOAD_MAP_ROWS;
    // The last page is kept full: with 13 rows and 20 maps, paging down from 0 aims at 13 and
    // stops at 7. With 5 maps the limit is -8, which the next test raises to 0.
    if (!up && scroll > sMapCount - LOAD_MAP_ROWS)
        scroll = sMapCount - LOAD_MAP_ROWS;
    if (scroll < 0)
        scroll = 0;
    if (scroll == sMapListScroll)
        return;
    sMapListScroll = int16_t(scroll);
    // The scroll may be moved while another mode is on; the rows are drawn only when this screen
    // is showing.
    if (gGameMode == GAME_MODE_EDITOR_LOAD_MAP)
        DrawRows();
}

static void ClickPage() { PageLoadMapList(gActiveButton == LOAD_MAP_PAGE_UP); }

bool LoadSelectedMap(int index) {
    if (index < 0 || index >= sMapCount)
        return false;
    // A copy of its own, because the list's string is freed before the function ends.
    char name[HEADER_NAME_SIZE];
    snprintf(name, sizeof name, "%s", sMapNames[index].name);
    if (!LoadMapFile(name, true)) {
        ShowMessage(gLoadRefusal[0] ? gLoadRefusal : "The map could not be loaded.");
        // After a refusal the list and the selection remain, so another map can be chosen.
        return false;
    }
    // The whole field is zeroed first, which also supplies the terminator: the copy takes only the
    // characters, and BuildMapList admitted only names shorter than the field.
    memset(gScenarioHeader.mapName, 0, sizeof gScenarioHeader.mapName);
    memcpy(gScenarioHeader.mapName, name, strlen(name));
    FreeMapList();
    SetGameMode(GAME_MODE_EDITOR_CONFIG, true);
    return true;
}

// With an empty list the selection is -1, which LoadSelectedMap turns down.
static void ClickOk() { LoadSelectedMap(sMapListSelection); }

static void InitLoadMapScreen() {
    gEditorActive = true;
    SetHotspotList(sLoadMapList);
    SetEditorHighlights(sLoadMapHighlights, LOAD_MAP_ENTRIES);
    // Coming back from a wait, a text entry or a message resumes the visit with the same list,
    // scroll and selection instead of reading the folder again.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY ||
        gLastGameMode == GAME_MODE_MESSAGE_PANEL)
        return;
    BuildMapList();
    sMapListSelection = int16_t(sMapCount ? 0 : -1);
    sMapListScroll = 0;
    RefreshEditorBar(sLoadMapList);
}

static void LeaveLoadMapScreen() {
    LeaveEditor();
    // The list is dropped only once gGameMode names another mode.
    if (gGameMode != GAME_MODE_EDITOR_LOAD_MAP)
        FreeMapList();
}

static void DrawLoadMapScreen() {
    // The screen is painted whole or not at all; selecting and paging update the rows through
    // DrawRows without coming here.
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, 0, 0, 0);
    DrawHotspotList(sLoadMapList);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    DrawTarget heading = {94, 103, 334, 116, gBackBuffer};
    PrintCentered(0, 0, 240, 13, &heading, "%s", GetText(TEXT_GUI, GUI_HEADING));
    DrawRows();
    gFullRedraw = 0;
    gDirtyOverflow = 1;
}

static void LoadMapListCommand(int command) {
    if (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN)
        PageLoadMapList(command == CMD_SCROLL_UP);
}

void RegisterLoadMapScreen() {
    // Filled once at registration, before the screen can hand the table to SetEditorHighlights.
    // Entries not set here stay 0.
    for (int e = LOAD_MAP_FIRST_ROW; e < LOAD_MAP_FIRST_ROW + int(LOAD_MAP_ROWS); e++)
        sLoadMapHighlights[e] = HIGHLIGHT_ROW;
    sLoadMapHighlights[LOAD_MAP_PAGE_UP] = sLoadMapHighlights[LOAD_MAP_PAGE_DOWN] = sLoadMapHighlights[LOAD_MAP_OK] =
        HIGHLIGHT_BUTTON;
    RegisterGameMode(GAME_MODE_EDITOR_LOAD_MAP, InitLoadMapScreen, DrawLoadMapScreen, LeaveLoadMapScreen, PreGameProc);
    gModeTable[GAME_MODE_EDITOR_LOAD_MAP].command = LoadMapListCommand;
}
