// ScenarioChooser.cpp -- the editor's first screen: a new scenario or one of the catalog, and the way to the editor menu
#include "editor/EditorModes.h"
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"

// Lets the user pick what the scenario editor opens: the top row stands for a new scenario, and
// eleven rows below it show one page of the catalog. The clicks and the drawing share
// gScenarioChoice, where selection is -1 for a new scenario or else a catalog index, and scroll is
// the catalog index shown on the first row. Row and page clicks change that state and DrawRows
// repaints from it; OK acts on the selection. Entering the screen builds the catalog, and going on
// to a new scenario or to the menu frees it.
constexpr int ROW_COUNT = 11;
enum {
    HEADING_BOX = 150,
    DESCRIPTION_BOX = 270,
    GUI_NEW_ROW = 536,
    GUI_HEADING = 537,
    LIST_ROW_PICTURE = 155,
    BACKGROUND_FRAME = 0,
};

static void ClickNewRow();
static void ClickRow();
static void ClickPage();
static void ClickOk();
static void ClickMenu();
static void DrawRowText(int index);

// Fills in the fields that are the same for this screen's own entries, among them the hover
// handler. The end marker is written out in full because it has no handlers.
#define CHOOSER_ENTRY(flags, l, t, r, b, pic, help, after, click)                                                      \
    { uint16_t(flags), l, t, r, b, pic, help, 0, nullptr, after, click, nullptr, HoverEditorScreen }
// Rows are 26 high and 33 apart: row 0 spans 185..211 and row 10 spans 515..541.
#define CHOOSER_ROW(k)                                                                                                 \
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 81, int16_t(185 + 33 * (k)), 346,             \
                  int16_t(211 + 33 * (k)), LIST_ROW_PICTURE, -1, DrawRowText, ClickRow)

// An entry's position here is the number that DrawRowText and gActiveButton work with, so the
// order must match the CHOOSER_ names; the editor bar's entries come first.
static Hotspot sChooserList[] = {
    EDITOR_BAR,
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 81, 119, 346, 145, LIST_ROW_PICTURE, 536,
                  DrawRowText, ClickNewRow),
    CHOOSER_ROW(0),
    CHOOSER_ROW(1),
    CHOOSER_ROW(2),
    CHOOSER_ROW(3),
    CHOOSER_ROW(4),
    CHOOSER_ROW(5),
    CHOOSER_ROW(6),
    CHOOSER_ROW(7),
    CHOOSER_ROW(8),
    CHOOSER_ROW(9),
    CHOOSER_ROW(10),
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 354, 185, 371, 194, 110, -1, nullptr, ClickPage),
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 354, 536, 371, 545, 109, -1, nullptr, ClickPage),
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 322, 553, 346, 577, 98, 535, nullptr, ClickOk),
    CHOOSER_ENTRY(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 286, 553, 310, 577, 95, 462, nullptr, ClickMenu),
    CHOOSER_ENTRY(HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra one is the HOTSPOT_END marker, which has no name.
static_assert(sizeof sChooserList / sizeof sChooserList[0] == CHOOSER_ENTRIES + 1, "one name per entry");
static_assert(CHOOSER_PAGE_UP == CHOOSER_FIRST_ROW + ROW_COUNT, "the rows before the page buttons");

// Runs parallel to sChooserList without its end marker. RegisterScenarioChooser fills it; entries
// not set there stay 0.
static uint8_t sChooserHighlights[CHOOSER_ENTRIES];

// Null for a new scenario and for a blank row past the catalog's end. The pointer goes into the
// catalog, so it must not be kept across FreeScenarioCatalog.
static const ScenarioCatalogEntry* Selected() {
    int chosen = gScenarioChoice.selection;
    return chosen >= 0 && chosen < gNumCatalogScenarios ? &gScenarioCatalog[chosen] : nullptr;
}

static void DrawRowText(int index) {
    const Hotspot& h = sChooserList[index];
    const char* text = "";
    bool chosen;
    if (index == CHOOSER_NEW_ROW) {
        text = GetText(TEXT_GUI, GUI_NEW_ROW);
        chosen = gScenarioChoice.selection == -1;
    } else {
        // With scroll 14, the third catalog row shows entry 16. Past the catalog's end the text
        // stays empty.
        int entry = gScenarioChoice.scroll + index - CHOOSER_FIRST_ROW;
        if (entry >= 0 && entry < gNumCatalogScenarios && gScenarioCatalog[entry].title)
            text = gScenarioCatalog[entry].title;
        chosen = entry == gScenarioChoice.selection;
    }
    DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
    SelectTextColor(chosen ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
    PrintCentered(0, 7, h.right - h.left, h.bottom - h.top, &t, "%s", text);
}

static void DrawDescription() {
    // Cleared before the selection is looked at, so the previous description also goes when there
    // is nothing to show.
    ClearTextBox(DESCRIPTION_BOX);
    const ScenarioCatalogEntry* e = Selected();
    if (!e || !e->description)
        return;
    const TextBox& b = gTextBoxes[DESCRIPTION_BOX];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintScrolledText(0, e->description, &t, false);
}

static void DrawRows() {
    // The chosen row is drawn checked, so its colour-8 title stands on the light row picture.
    for (int e = CHOOSER_NEW_ROW; e < CHOOSER_FIRST_ROW + ROW_COUNT; e++) {
        int entry = e == CHOOSER_NEW_ROW ? -1 : gScenarioChoice.scroll + e - CHOOSER_FIRST_ROW;
        // The flag has to be set before the redraw, which paints the row in its new state.
        SetHotspotFlag(sChooserList[e], HOTSPOT_CHECKED, entry == gScenarioChoice.selection);
        RedrawHotspot(e);
    }
    DrawDescription();
    ResetEditorHover();
}

static void ClickNewRow() {
    if (gScenarioChoice.selection == -1)
        return;
    gScenarioChoice.selection = -1;
    DrawRows();
}

static void ClickRow() {
    gScenarioChoice.selection = int16_t(gScenarioChoice.scroll + gActiveButton - CHOOSER_FIRST_ROW);
    DrawRows();
}

// Moves by a full page but stops at the ends, and leaves the selection alone even when it scrolls
// out of view. With 25 scenarios, paging down goes 0, 11, 14 and paging up from there goes 3, 0.
void PageScenarioChooser(bool up) {
    int scroll = up ? gScenarioChoice.scroll - ROW_COUNT : gScenarioChoice.scroll + ROW_COUNT;
    if (!up && scroll > gNumCatalogScenarios - ROW_COUNT)
        scroll = gNumCatalogScenarios - ROW_COUNT;
    // Also catches a catalog shorter than a page: with 8 scenarios the limit above gives -3, which
    // becomes 0.
    if (scroll < 0)
        scroll = 0;
    if (scroll == gScenarioChoice.scroll)
        return;
    gScenarioChoice.scroll = int16_t(scroll);
    DrawRows();
}

static void ClickPage() { PageScenarioChooser(gActiveButton == CHOOSER_PAGE_UP); }

static void ClickOk() {
    if (gScenarioChoice.selection == -1) {
        ClearScenario();
        SetNewScenarioDefaults();
        // No map picture belongs to the emptied scenario; the next mode is where one is loaded.
        gCurrentMap = -1;
        FreeScenarioCatalog();
        SetGameMode(GAME_MODE_EDITOR_LOAD_MAP, true);
        return;
    }
    // A blank row chooses nothing; a refused file keeps the chooser.
    if (Selected())
        StartSelectedScenario();
}

static void ClickMenu() {
    FreeScenarioCatalog();
    SetGameMode(GAME_MODE_EDITOR_MENU, true);
}

static void InitEditScenarioListScreen() {
    gEditorActive = true;
    SetHotspotList(sChooserList);
    SetEditorHighlights(sChooserHighlights, CHOOSER_ENTRIES);
    // Coming back from one of these modes keeps the catalog, the page and the selection as they
    // were.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    FreeScenarioCatalog();
    BuildScenarioCatalog(0);
    // From the start screen the editor begins with an empty scenario; from other modes the one
    // being edited stays in place.
    if (gLastGameMode == GAME_MODE_START_SCREEN) {
        ClearScenario();
        SetNewScenarioDefaults();
        gCurrentMap = -1;
    }
    gScenarioChoice.scroll = 0;
    gScenarioChoice.selection = -1;
    RefreshEditorBar(sChooserList);
}

static void DrawEditScenarioListScreen() {
    // Clicks repaint their rows themselves, so a pass without a full redraw has nothing to do
    // here.
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, BACKGROUND_FRAME, 0, 0);
    DrawHotspotList(sChooserList);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(HEADING_BOX, "%s", GetText(TEXT_GUI, GUI_HEADING));
    // Comes after the whole list, because the checked flags are only now set from the selection.
    DrawRows();
    gFullRedraw = 0;
    gDirtyOverflow = 1;
}

void RegisterScenarioChooser() {
    for (int e = CHOOSER_NEW_ROW; e < CHOOSER_FIRST_ROW + ROW_COUNT; e++)
        sChooserHighlights[e] = HIGHLIGHT_ROW;
    sChooserHighlights[CHOOSER_PAGE_UP] = sChooserHighlights[CHOOSER_PAGE_DOWN] = HIGHLIGHT_BUTTON;
    sChooserHighlights[CHOOSER_OK] = sChooserHighlights[CHOOSER_MENU] = HIGHLIGHT_BUTTON;
    RegisterGameMode(GAME_MODE_EDITOR_SCENARIO_LIST, InitEditScenarioListScreen, DrawEditScenarioListScreen,
                     LeaveEditor, PreGameProc);
}
