// ScenarioChoice.cpp -- the scenario choice: the catalog's list, the chosen entry's description and sides, its start
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "engine/Music.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "opponent/TurnDriver.h"
#include "platform/LoadReport.h"
#include "world/Dossier.h"
#include "world/Leader.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstring>
#include <initializer_list>

// Lets the player pick a scenario from the catalog, set each side's control and prestige
// percentage, and start it. The init callback resets the choices and builds the catalog; row
// clicks then set the selection, from which the description, flags, side names and marker are
// drawn. Handlers redraw what they change, while the mode's draw callback works only on a full
// redraw. Starting loads the file first, then frees the catalog and fills the player slots from
// the loaded header, so nothing may use a catalog entry after that point.
ScenarioChoiceState gScenarioChoice;

// Picture ids and frames this screen draws itself.
enum {
    MENU_BACKGROUND_FRAME = 0,
    SIDE_NAME_LEFT = 120,
    SIDE_NAME_RIGHT = 300,
    // The side number is added to this text index, so side 0 reads text 32 and side 1 reads text
    // 33.
    GUI_SIDE_NAME = 32,
    ROW_HIGHLIGHT_FRAME = 1,
    LOCATION_MARKER_FRAME = 45,
    DESCRIPTION_BOX = 97,
    HELP_BOX = 100,
};

static void PrintScenarioRow(int index);
static void DrawNationFlag(int index);
static void DrawPercentField(int index);
static void DrawLocationMarker(int index);
static void ClickPercent();
static void ClickSide();
static void LeaveScenarioChoiceScreen();
static void PressScenarioStart();
static void ClickListArrow();
static void ClickDescriptionArrow();
static void HoverScenarioChoice();

// A scenario row is 266 wide and 27 high, and the step of 33 leaves a gap of 6 between rows. Row
// 2, for example, runs from 102 to 129. The rows share their callbacks and are told apart by their
// index alone.
#define ROW(r)                                                                                                         \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 33, int16_t(36 + 33 * (r)), 299,                        \
            int16_t(63 + 33 * (r)), 155, -1, 0, nullptr, PrintScenarioRow, ClickScenarioRow, nullptr,                  \
            HoverScenarioChoice                                                                                        \
    }
#define ENTRY(flags, l, t, r, b, pic, text, after, click)                                                              \
    { uint16_t(flags), l, t, r, b, pic, text, 0, nullptr, after, click, nullptr, HoverScenarioChoice }

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
// These entries show a value and take no click: each has a drawing callback and a null click
// handler.
constexpr uint16_t SHOWN = HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER;

// The position in this table is an entry's identity: the handlers compare gActiveButton with the
// CHOICE_ names, and the rows must come first because their index doubles as the visible row
// number. The table is not const, since flags, help texts and the marker's rectangle change while
// the screen is up.
static Hotspot sScenarioList[] = {
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ROW(6),
    ENTRY(SHOWN, 48, 479, 68, 492, -1, -1, DrawNationFlag, nullptr),                                         // 7
    ENTRY(BUTTON, 89, 460, 107, 470, 110, 331, nullptr, ClickPercent),                                       // 8
    ENTRY(BUTTON, 89, 505, 107, 515, 109, 332, nullptr, ClickPercent),                                       // 9
    ENTRY(SHOWN, 77, 474, 117, 500, 154, 333, DrawPercentField, nullptr),                                    // 10
    ENTRY(BUTTON, 135, 474, 160, 500, 149, 334, nullptr, ClickSide),                                         // 11
    ENTRY(BUTTON, 167, 474, 192, 500, 150, 335, nullptr, ClickSide),                                         // 12
    ENTRY(SHOWN, 48, 548, 68, 561, -1, -1, DrawNationFlag, nullptr),                                         // 13
    ENTRY(BUTTON, 89, 529, 107, 539, 110, 336, nullptr, ClickPercent),                                       // 14
    ENTRY(BUTTON, 89, 574, 107, 584, 109, 337, nullptr, ClickPercent),                                       // 15
    ENTRY(SHOWN, 77, 543, 117, 569, 154, 338, DrawPercentField, nullptr),                                    // 16
    ENTRY(BUTTON, 135, 543, 160, 569, 149, 334, nullptr, ClickSide),                                         // 17
    ENTRY(BUTTON, 167, 543, 192, 569, 150, 335, nullptr, ClickSide),                                         // 18
    ENTRY(BUTTON, 272, 543, 297, 569, 88, 110, nullptr, LeaveScenarioChoiceScreen),                          // 19
    ENTRY(HOTSPOT_VISIBLE | HOTSPOT_GREYED, 241, 543, 266, 569, 98, 162, nullptr, PressScenarioStart),       // 20
    ENTRY(BUTTON, 307, 36, 325, 46, 110, -1, nullptr, ClickListArrow),                                       // 21
    ENTRY(BUTTON, 307, 251, 325, 261, 109, -1, nullptr, ClickListArrow),                                     // 22
    ENTRY(HOTSPOT_ACTIVE | HOTSPOT_TRANSPARENT, 307, 36, 325, 46, -1, -1, nullptr, ClickDescriptionArrow),   // 23
    ENTRY(HOTSPOT_ACTIVE | HOTSPOT_TRANSPARENT, 307, 180, 325, 190, -1, -1, nullptr, ClickDescriptionArrow), // 24
    ENTRY(SHOWN, 0, 0, 24, 24, 151, -1, DrawLocationMarker, nullptr),                                        // 25
    ENTRY(HOTSPOT_GREYED, 0, 0, 800, 600, -1, 573, nullptr, nullptr),                                        // 26
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// This checks only the number of entries, with one added for the end mark. Swapping two entries
// still compiles, so their order has to be kept in step with the names by hand.
static_assert(sizeof sScenarioList / sizeof sScenarioList[0] == CHOICE_ENTRIES + 1, "one name per entry");

// Returns null when nothing is selected or the index lies outside the catalog, so callers test the
// result. Setting gNumCatalogScenarios to 0 after freeing the catalog makes every later call
// return null, even if the selection still holds an old index.
static const ScenarioCatalogEntry* SelectedEntry() {
    if (gScenarioChoice.selection < 0 || gScenarioChoice.selection >= gNumCatalogScenarios)
        return nullptr;
    return &gScenarioCatalog[gScenarioChoice.selection];
}

static int RequiredPlayers() { return gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO ? 0 : 2; }

// The hotspot index is the row on screen, and adding the scroll position gives the catalog entry:
// row 2 at scroll 7 prints entry 9. Rows past the end of a short catalog print nothing.
static void PrintScenarioRow(int index) {
    int entry = gScenarioChoice.scroll + index;
    if (entry < 0 || entry >= gNumCatalogScenarios || !gScenarioCatalog[entry].title)
        return;
    const Hotspot& h = sScenarioList[index];
    SelectTextColor(entry == gScenarioChoice.selection ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 11, h.top + 7, &gScreenTarget, "%s", gScenarioCatalog[entry].title);
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

// The checked flag belongs to the row on screen, not to the scenario, so it has to be worked out
// again after every scroll or selection. With scroll 7 and selection 9, row 2 is the one checked.
static void DrawScenarioRows() {
    for (int r = 0; r < CATALOG_ROWS; r++) {
        if (gScenarioChoice.scroll + r == gScenarioChoice.selection && gScenarioChoice.selection >= 0)
            sScenarioList[r].flags |= HOTSPOT_CHECKED;
        else
            sScenarioList[r].flags &= ~HOTSPOT_CHECKED;
        RedrawHotspot(r);
    }
}

// For the flag entries the text field holds a frame of gFlagShapes instead of a help text; -1
// draws no flag.
static void DrawNationFlag(int index) {
    const Hotspot& h = sScenarioList[index];
    if (h.text >= 0)
        DrawShape(&gScreenTarget, &gFlagShapes, h.text, h.left, h.top);
}

static void DrawPercentField(int index) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(index == 10 ? 98 : 99, "%d", int(gPrestigePercent[index == 10 ? 0 : 1]));
}

// The position comes from the first player record. A marker at x 300 or less would fall on the
// list side of the screen, since the rows end at 299, so it is not drawn there.
static bool MarkerShown() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e)
        return false;
    int x = e->players[0].locationX, y = e->players[0].locationY;
    return x > 300 && x < 800 && y < 600;
}

static void DrawLocationMarker(int index) {
    if (MarkerShown())
        DrawShape(&gScreenTarget, &gScenarioListShapes, LOCATION_MARKER_FRAME, sScenarioList[index].left,
                  sScenarioList[index].top);
}

// The marker's hotspot moves with the selection, so this must run before the marker is redrawn:
// DrawLocationMarker takes its position from the hotspot, not from the catalog. Without a
// selection it rests at 0, 0, where MarkerShown keeps it from being drawn.
static void PlaceLocationMarker() {
    Hotspot& m = sScenarioList[CHOICE_MARKER];
    const ScenarioCatalogEntry* e = SelectedEntry();
    m.left = int16_t(e ? e->players[0].locationX : 0);
    m.top = int16_t(e ? e->players[0].locationY : 0);
    m.right = int16_t(m.left + 24);
    m.bottom = int16_t(m.top + 24);
}

void DrawScenarioDescription(int box) {
    // Clearing comes before the checks, so an entry without a description leaves an empty box
    // rather than the previous entry's text.
    ClearTextBox(box);
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->description)
        return;
    const TextBox& b = gTextBoxes[box];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintScrolledText(gScenarioChoice.descriptionScroll, e->description, &t, false);
    // The text goes straight into the back buffer, so its rectangle is reported here.
    AddDirtyRect(b.left, b.top, b.right, b.bottom);
}

static void DrawDescription() { DrawScenarioDescription(DESCRIPTION_BOX); }

// Flags and help texts of the two player records of the selected entry.
// Each side row is named above its controls: by the chosen scenario's record, else slot n plays side n.
static void DrawSideNames() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    for (int p = 0; p < 2; p++) {
        int top = p == 0 ? 458 : 527;
        DrawTarget t = {SIDE_NAME_LEFT, top, SIDE_NAME_RIGHT, top + 13, gBackBuffer};
        // The negative offsets shift the full background picture so that its matching part lands
        // in this narrow strip. That wipes the old name before the new one is printed, and leaves
        // the strip blank when the side is skipped below.
        DrawShape(&t, &gStartBackgroundShapes, MENU_BACKGROUND_FRAME, -t.left, -t.top);
        int side = e ? e->players[p].side : p;
        if (side > 1)
            continue; // the catalog's copy is unchecked
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintXY(SIDE_NAME_LEFT, top, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_SIDE_NAME + side));
        SelectTextColor(COLOUR_PALE_YELLOW);
    }
}

static void ShowScenarioSides() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    for (int p = 0; p < 2; p++) {
        Hotspot& h = sScenarioList[p == 0 ? CHOICE_FLAG_1 : CHOICE_FLAG_2];
        int nation = e ? e->players[p].nations[0] : 0;
        // Nation numbers start at 1 and flag frames at 0, so nation 1 takes frame 0. Nation 0
        // means none and gives -1.
        h.text = int16_t(nation > 0 ? nation - 1 : -1);
        RedrawHotspot(p == 0 ? CHOICE_FLAG_1 : CHOICE_FLAG_2);
    }
    DrawSideNames();
}

// The computer button and the person button directly after it form a pair of which exactly one is
// checked. The caller passes the computer button's index, so the two must stay neighbours in the
// table.
static void SetSidePair(int computerEntry, bool computer) {
    Hotspot* list = sScenarioList;
    if (computer) {
        list[computerEntry].flags |= HOTSPOT_CHECKED;
        list[computerEntry + 1].flags &= ~HOTSPOT_CHECKED;
    } else {
        list[computerEntry + 1].flags |= HOTSPOT_CHECKED;
        list[computerEntry].flags &= ~HOTSPOT_CHECKED;
    }
}

// By default the first slot is a person and the second the computer. In an e-mail game both are
// persons and the four buttons are made inactive, so that cannot be changed here.
static void ResetSideControls() {
    gScenarioChoice.sideComputer[0] = 0;
    SetSidePair(CHOICE_COMPUTER_1, false);
    gScenarioChoice.sideComputer[1] = gStart.emailGame ? 0 : 1;
    SetSidePair(CHOICE_COMPUTER_2, gScenarioChoice.sideComputer[1] != 0);
    for (int e : {CHOICE_COMPUTER_1, CHOICE_PERSON_1, CHOICE_COMPUTER_2, CHOICE_PERSON_2})
        SetListButtonActive(sScenarioList, e, !gStart.emailGame);
}

static void DrawScenarioChoiceScreen() {
    // Changes between full redraws are drawn by the click, scroll and hover handlers themselves,
    // so there is nothing to do here without the flag.
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, MENU_BACKGROUND_FRAME, 0, 0);
    DrawHotspotList(sScenarioList);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    DrawScenarioRows();
    DrawDescription();
    DrawSideNames();
}

static void InitScenarioChoiceScreen() {
    gMultiPlayerActive = false;
    SetHotspotList(sScenarioList);
    gScenarioChoice.lastHover = -1;
    // Back from a box (a refused scenario's message among them) the list stays as it was.
    if (ReturningFromModal(true))
        return;
    gScenarioChoice.scroll = 0;
    gScenarioChoice.descriptionScroll = 0;
    ResetSideControls();
    // The selection is dropped before the catalog is rebuilt, because an old index could point to
    // a different scenario in the new list.
    gScenarioChoice.selection = -1;
    sScenarioList[CHOICE_FLAG_1].text = sScenarioList[CHOICE_FLAG_2].text = -1;
    for (int32_t& p : gPrestigePercent)
        p = 100;
    bool any = gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO;
    sScenarioList[CHOICE_START].text = int16_t(any ? 458 : 162);
    BuildScenarioCatalog(RequiredPlayers());
    PlaceLocationMarker();
    // Start stays inactive until ClickScenarioRow has made a selection.
    SetButtonActive(CHOICE_START, false);
    RequestRedraw(false);
}

// The first click on a row selects it and a second click on the same row starts it. The entry is
// checked against the catalog's size because a short list leaves rows with nothing behind them.
void ClickScenarioRow() {
    int entry = gScenarioChoice.scroll + gActiveButton;
    if (gActiveButton < 0 || gActiveButton >= CATALOG_ROWS || entry >= gNumCatalogScenarios)
        return;
    if (entry == gScenarioChoice.selection) {
        StartSelectedScenario();
        return;
    }
    // This has to be read before the selection changes, since MarkerShown looks at the selected
    // entry and would otherwise answer for the new one.
    bool wasShown = MarkerShown();
    gScenarioChoice.selection = int16_t(entry);
    gScenarioChoice.descriptionScroll = 0;
    if (wasShown)
        RequestRedraw(false); // the old marker sits on the background picture
    PlaceLocationMarker();
    RedrawHotspot(CHOICE_MARKER);
    RedrawHotspot(CHOICE_LIST_UP);
    RedrawHotspot(CHOICE_LIST_DOWN);
    DrawDescription();
    DrawScenarioRows();
    ShowScenarioSides();
    SetButtonActive(CHOICE_START, true);
    RedrawHotspot(CHOICE_START);
}

// The value wraps round at both ends and the excess is dropped: lowering 0 by 10 gives -10 and so
// returns PRESTIGE_PERCENT_MAX, while raising past the maximum returns exactly 0.
int StepPrestigePercent(int value, bool raise, int step) {
    value += raise ? step : -step;
    if (value > PRESTIGE_PERCENT_MAX)
        return 0;
    if (value < 0)
        return PRESTIGE_PERCENT_MAX;
    return value;
}

static void ClickPercent() {
    int b = gActiveButton;
    int slot = b <= CHOICE_PERCENT_DOWN_1 ? 0 : 1;
    gPrestigePercent[slot] =
        StepPrestigePercent(gPrestigePercent[slot], b == CHOICE_PERCENT_UP_1 || b == CHOICE_PERCENT_UP_2);
    RedrawHotspot(slot == 0 ? CHOICE_PERCENT_1 : CHOICE_PERCENT_2);
}

static void ClickSide() {
    int b = gActiveButton;
    // Each pair is found from its person button, the higher index of the two. A click on entry 18
    // gives pair 17, which is not the clicked button, so slot 1 becomes a person.
    int pair = b <= CHOICE_PERSON_1 ? CHOICE_COMPUTER_1 : CHOICE_COMPUTER_2;
    bool computer = b == pair;
    gScenarioChoice.sideComputer[pair == CHOICE_COMPUTER_1 ? 0 : 1] = computer ? 1 : 0;
    SetSidePair(pair, computer);
    RedrawHotspot(pair);
    RedrawHotspot(pair + 1);
}

// Moves by a whole page but stops where the last page is still full. With 7 rows and 10 scenarios,
// scrolling down from 0 gives 7, which is cut to 3; scrolling up from 3 gives -4 and ends at 0.
// With fewer scenarios than rows the limit is negative, so the zero check must come last.
void ScrollScenarioList(bool up) {
    int scroll = gScenarioChoice.scroll + (up ? -CATALOG_ROWS : CATALOG_ROWS);
    if (!up && scroll > gNumCatalogScenarios - CATALOG_ROWS)
        scroll = gNumCatalogScenarios - CATALOG_ROWS;
    if (scroll < 0)
        scroll = 0;
    gScenarioChoice.scroll = int16_t(scroll);
    DrawScenarioRows();
}

static void ClickListArrow() { ScrollScenarioList(gActiveButton == CHOICE_LIST_UP); }

void ScrollDescription(bool up) { ScrollDescriptionIn(DESCRIPTION_BOX, up); }

// Moves by one line, and going down stops once the last CATALOG_ROWS lines are in view. With 7 as
// that number and 20 lines, a step from 13 to 14 would leave 6 lines and is set back to 13. A text
// shorter than that gives a negative start, which becomes 0. Lines are counted against the same
// box the text is drawn in, so the caller must pass the box it shows.
void ScrollDescriptionIn(int box, bool up) {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->description)
        return;
    int first = gScenarioChoice.descriptionScroll + (up ? -1 : 1);
    if (!up) {
        const TextBox& b = gTextBoxes[box];
        DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
        int lines = CountTextLines(e->description, &t);
        if (lines - first < CATALOG_ROWS)
            first = lines - CATALOG_ROWS;
    }
    gScenarioChoice.descriptionScroll = int16_t(first < 0 ? 0 : first);
    DrawScenarioDescription(box);
}

static void ClickDescriptionArrow() { ScrollDescription(gActiveButton == CHOICE_DESCRIPTION_UP); }

static void LeaveScenarioChoiceScreen() {
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    SetGameMode(gEditorActive ? GAME_MODE_EDITOR_SCENARIO_LIST : GAME_MODE_START_SCREEN, true);
}

static void PressScenarioStart() { StartSelectedScenario(); }

static void HoverScenarioChoice() {
    int old = gScenarioChoice.lastHover;
    // Nothing is redrawn while the pointer stays on one entry. Init sets lastHover to -1, so the
    // first entry touched after entering the screen always counts as new.
    if (gActiveButton == gScenarioChoice.lastHover || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return;
    // Redrawing the old entry removes its highlight. The flags, percentage fields and percentage
    // arrows are left out, as they are given no highlight below.
    if (old >= 0 && !(old >= CHOICE_FLAG_1 && old <= CHOICE_PERCENT_1) &&
        !(old >= CHOICE_FLAG_2 && old <= CHOICE_PERCENT_2))
        RedrawHotspot(old);
    gScenarioChoice.lastHover = gActiveButton;
    const Hotspot& h = sScenarioList[gActiveButton];
    if (gActiveButton < CATALOG_ROWS)
        DrawShape(&gScreenTarget, &gScenarioListShapes, ROW_HIGHLIGHT_FRAME, h.left, h.top);
    else if ((gActiveButton >= CHOICE_COMPUTER_1 && gActiveButton <= CHOICE_PERSON_1) ||
             (gActiveButton >= CHOICE_COMPUTER_2 && gActiveButton <= CHOICE_START))
        DrawButtonHighlight();
    ClearTextBox(HELP_BOX);
    if (h.text >= 0 && !(h.flags & HOTSPOT_TRANSPARENT))
        PrintTextBox(HELP_BOX, "%s", GetText(TEXT_GUI, h.text));
}

// Returns false, with the screen still usable, when nothing is selected, the entry has no file
// name or the load is refused. On success it leads to the editor's configuration or to the first
// round.
bool StartSelectedScenario() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->fileName)
        return false;
    // The catalog keeps the whole path of the file, whichever folder it came from.
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", e->fileName);
    if (gEditorActive && e->description) {
        memset(gScenarioDescription, 0, sizeof gScenarioDescription);
        // The array was cleared first because strncpy writes no terminating zero when the text
        // fills the whole count.
        strncpy(gScenarioDescription, e->description, SCENARIO_DESCRIPTION_SIZE - 1);
    }
    // The catalog is kept until the load succeeds, so a refused file leaves the list as it was.
    if (!LoadScenarioFile(path, false, true)) {
        DebugPrint("ERROR : the scenario %s could not be loaded \n", path);
        char text[PANEL_TEXT_SIZE];
        snprintf(text, sizeof text, "The scenario \"%s\" could not be loaded.\n\n%s", e->title ? e->title : "",
                 gLoadRefusal[0] ? gLoadRefusal : "The file could not be read.");
        ShowMessage(text);
        return false;
    }
    // What the game goes on without is said over the list it was chosen from.
    if (gLoadNotice[0])
        ShowMessageUntilClick(gLoadNotice);
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    ClearDossiers();
    // An e-mail game keeps the password its first person just chose; any other starts with none.
    if (!gStart.emailGame)
        ClearSidePasswords();
    PlayScenarioMusic();
    // The slots come from the loaded file, whose values were checked and repaired: the catalog's
    // copy of the player records was read unchecked.
    int humans = 0;
    gMySlot = -1;
    for (int i = 0; i < MAX_PLAYERS; i++) {
        // The controls on the screen belong to the slot number, not to the side, so slot i takes
        // sideComputer[i] whichever side its record names. Slots from 2 up have no controls and
        // count as persons if they have a nation.
        const PlayerSetup& r = gScenarioHeader.players[i];
        if (!r.nations[0]) {
            gPlayerTable[i].playing = 0;
            continue;
        }
        SetPlayerSlot(i, r.side, r.aiStance);
        bool computer = !gMultiPlayerActive && i < 2 && gScenarioChoice.sideComputer[i];
        // Written after SetPlayerSlot, so that the choice made on the screen is what stands.
        gPlayerTable[i].computer = computer ? 1 : 0;
        if (computer)
            continue;
        snprintf(gDossierTable[i].commander, DOSSIER_NAME_SIZE, "%s", GetLeaderName(r.nations[0]));
        // The first person's slot becomes the local one. With slot 0 a person and slot 1 the
        // computer, gMySlot is 0; with two computers it stays -1.
        if (humans++ == 0)
            gMySlot = i;
    }
    if (humans > 1)
        gMySlot = -1; // several persons at this machine: every human slot is local
    // The editor needs the loaded scenario and its slots but no running game, so it leaves before
    // the round is started.
    if (gEditorActive) {
        SetGameMode(GAME_MODE_EDITOR_CONFIG, true);
        return true;
    }
    gRedrawNeeded = 1;
    ResetComputerOpponent();
    gFogOfWar = 1; // the viewed side decides what is seen; a game without persons switches it off
    StartFirstRound(true, false);
    return true;
}

// Scroll commands page the scenario list, not the description, which moves only by its own arrows.
static void ScenarioListCommand(int command) {
    if (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN)
        ScrollScenarioList(command == CMD_SCROLL_UP);
}

void RegisterScenarioChoice() {
    // Both modes share these callbacks. They differ only where gGameMode is read: in the player
    // count passed to the catalog and in the start button's help text.
    for (int mode : {GAME_MODE_CHOOSE_ANY_SCENARIO, GAME_MODE_CHOOSE_SCENARIO}) {
        RegisterGameMode(mode, InitScenarioChoiceScreen, DrawScenarioChoiceScreen, LeaveScenarioChoiceScreen,
                         PreGameProc);
        gModeTable[mode].command = ScenarioListCommand;
    }
}
