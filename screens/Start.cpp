// Start.cpp -- the start screen, the text page, the e-mail game choice with its passwords and the scenario choice
#include "screens/Start.h"
#include "screens/LoadSave.h"
#include "screens/TurnScreens.h"
#include "engine/Music.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "opponent/TurnDriver.h"
#include "platform/LoadReport.h"
#include "platform/sdl/Clock.h"
#include "world/Dossier.h"
#include "world/Leader.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstring>
#include <initializer_list>
#include <sodium.h>

uint8_t gEmailGame = 0;
int16_t gCatalogSelection = -1;
int16_t gCatalogScroll = 0;
int16_t gDescriptionScroll = 0;
uint8_t gSideComputer[2] = {0, 1};
int16_t gEmailChoice = -1;

static int16_t gLastHover = -1;         // entry whose highlight is drawn, -1 none
static int16_t gEmailLastClick = -1;    // entry and time of the last choice click, for the double click
static uint32_t gEmailLastClickTime = 0;

enum { TEXT_FILE_BUFFER_SIZE = 32768, DOUBLE_CLICK_MS = 500 };
static uint8_t gTextFileBuffer[TEXT_FILE_BUFFER_SIZE + 1];

// Picture ids and frames these screens draw themselves.
enum {
    START_PICTURE_FRAME = 1, MENU_BACKGROUND_FRAME = 0, TEXT_PAGE_FRAME = 2, SIDE_NAME_LEFT = 120, SIDE_NAME_RIGHT = 300,
    GUI_SIDE_NAME = 32,
    ROW_HIGHLIGHT_FRAME = 1, LOCATION_MARKER_FRAME = 45,
    EMAIL_PANEL_FRAME = 0, EMAIL_MARKER_FRAME = 1,
    PASSWORD_BOX = 263, DESCRIPTION_BOX = 97, HELP_BOX = 100,
};

static bool ReturningFromModal(bool alsoYesNoAndPanel) {
    int last = gLastGameMode;
    if (last == GAME_MODE_TIMED_WAIT || last == GAME_MODE_TEXT_ENTRY)
        return true;
    return alsoYesNoAndPanel && (last == GAME_MODE_YES_NO || last == GAME_MODE_MESSAGE_PANEL);
}

// The hover rule of these screens: the old entry is redrawn, the new one highlighted and recorded.
static bool TakeHover() {
    if (gActiveButton == gLastHover || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return false;
    RedrawHotspot(gLastHover);
    gLastHover = gActiveButton;
    return true;
}

// ---- Start screen ------------------------------------------------------------------------------

static void RestoreStartBackground(int index);
static void HoverStartScreen();

#define START_BUTTON(i, pic, help)                                                                          \
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE, int16_t(370 + 38 * (i)), 543,                 \
     int16_t(394 + 38 * (i)), 567, pic, help, 0, RestoreStartBackground, nullptr, PressStartButton, nullptr, \
     HoverStartScreen}

static Hotspot gStartList[] = {
    START_BUTTON(0, 96, 162), START_BUTTON(1, 97, 161), START_BUTTON(2, 99, 163), START_BUTTON(3, 86, 57),
    START_BUTTON(4, 100, 321), START_BUTTON(5, 101, 165), START_BUTTON(6, 68, 166), START_BUTTON(7, 103, 168),
    START_BUTTON(8, 104, 164), START_BUTTON(9, 88, 169),
    {HOTSPOT_GREYED, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverStartScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static void RestoreStartBackground(int index) {
    const Hotspot& h = gStartList[index];
    DrawTarget t = {h.left - 5, h.top - 5, h.right + 5, h.bottom + 5, gBackBuffer};
    DrawShape(&t, &gStartBackgroundShapes, START_PICTURE_FRAME, -t.left, -t.top);
}

static void HoverStartScreen() {
    if (TakeHover())
        ShowHotspotHelp();
}

static void DrawStartScreen() {
    if (gFullRedraw) {
        FillSurface(gBackBuffer, nullptr, 0);
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
        gFullRedraw = 0;
        SelectTextColor(COLOUR_GOLD);
        PrintXY(5, 5, &gScreenTarget, "%s", GetText(TEXT_EQUIP_NAMES, 0));
        SelectTextColor(COLOUR_LIGHT_GREEN);
        gDirtyOverflow = 1;
    }
    DrawHotspotList(gStartList);
}

static void InitStartScreen() {
    SetHotspotList(gStartList);
    gLastHover = -1;
    gEditorActive = false;
    gCampaignRunning = 0;
    gMultiPlayerActive = false;
    NoteGameInPlay(false);
    if (ReturningFromModal(false))
        return;
    gEmailGame = 0;
    RequestRedraw(false);
}

static void PlayIntroMovie() {
    CallSeam(gSeams.playMovie, "intro.avi");
    RequestRedraw(true);
}

void PressStartButton() {
    switch (gActiveButton) {
    case 0: SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true); break;
    case 1: SetGameMode(GAME_MODE_CAMPAIGN_CHOICE, true); break;
    case 2: SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true); break;
    case 3:
        gEmailGame = 1;
        SetGameMode(GAME_MODE_EMAIL_CHOICE, true);
        break;
    case 4: SetGameMode(GAME_MODE_HIGH_SCORES, true); break;
    case 5: SetGameMode(GAME_MODE_EDITOR_SCENARIO_LIST, true); break;
    case 6:
        gMenuReturnMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_LOAD_GAME, true);
        break;
    case 7:
    case 8: PlayIntroMovie(); break;
    case 9: endgame(__LINE__, "Start"); break;
    }
}

static void EscapeStartScreen() {
    gActiveButton = 9;
    PressStartButton();
}

// Entry of the reset mode: the start screen made current through its entry routine, so its
// list takes the clicks.
void ResetToStartScreen() {
    StopMusic();
    gMouseX = 320;
    gMouseY = 200;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

// ---- Text page ---------------------------------------------------------------------------------

static void LeaveTextScreen() {
    RestoreGameMode();
    RequestRedraw(true);
}

static void HoverTextScreen() {
    if (TakeHover())
        ShowHotspotHelp();
}

static Hotspot gTextPageList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 750, 550, 776, 576, 98, 110, 0, nullptr, nullptr, LeaveTextScreen, nullptr,
     HoverTextScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static void DrawTextScreen() {
    if (gFullRedraw) {
        FillSurface(gBackBuffer, nullptr, 0);
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, TEXT_PAGE_FRAME, 0, 0);
        gDirtyOverflow = 1;
    }
    DrawHotspotList(gTextPageList);
    for (int box = 203; box <= 243; box++) {
        if (box == 236)
            continue;
        SelectTextColor(box == 204 || box == 211 || box == 231 || box == 240 ? COLOUR_WHITE : COLOUR_LIGHT_GREEN);
        PrintTextBox(box, "%s", GetText(TEXT_GUI, box + 178));
    }
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(244, "%s", GetText(TEXT_GUI, GUI_GO_BACK_HINT));
    gFullRedraw = 0;
}

static void InitTextScreen() {
    SetHotspotList(gTextPageList);
    gLastHover = -1;
    if (!ReturningFromModal(false))
        RequestRedraw(false);
}

// ---- Passwords ---------------------------------------------------------------------------------

static void DrawPasswordPanel() {
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
    DrawShape(&gScreenTarget, &gGameFunctionShapes, EMAIL_PANEL_FRAME, 194, 184);
    gDirtyOverflow = 1;
    SaveScreen();
}

// The field shows one mask character per typed character, never the text.
static void RedrawPasswordField(const char* text) {
    char mask[PASSWORD_MAX_LENGTH + 1];
    size_t n = strnlen(text, PASSWORD_MAX_LENGTH);
    memset(mask, '*', n);
    mask[n] = 0;
    ClearTextBox(PASSWORD_BOX);
    PrintTextBoxWithCaret(PASSWORD_BOX, "%s", mask);
}

// Asks for a password into out (room PASSWORD_MAX_LENGTH + 1); false when cancelled.
static bool AskSlotPassword(char* out) {
    gTextBoxes[PASSWORD_BOX] = {234, 234, 581, 254, TEXT_BG_SAVED_SCREEN, 0, 1};
    CallSeam(gSeams.setCursorShape, 0);
    DrawPasswordPanel();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(204, 194, 581, 214, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_ENTER_PASSWORD));
    bool typed = EnterText(PASSWORD_MAX_LENGTH, false, "", RedrawPasswordField) && !gEntryCancelled;
    size_t n = strnlen(gEntryBuffer, PASSWORD_MAX_LENGTH);
    memcpy(out, gEntryBuffer, n);
    out[n] = 0;
    // The typed text leaves the entry buffer at once.
    sodium_memzero(gEntryBuffer, sizeof gEntryBuffer);
    gEntryLength = gEntryCaret = 0;
    return typed;
}

bool SetSlotPassword(int slot) {
    if (slot < 0 || slot >= 4)
        return false;
    char typed[PASSWORD_MAX_LENGTH + 1];
    bool stored = false;
    // An empty password would leave the slot open to whoever opens the file next: ask again.
    while (!stored) {
        if (!AskSlotPassword(typed))
            break;
        stored = typed[0] && StorePassword(&gSidePasswords[slot], typed);
    }
    sodium_memzero(typed, sizeof typed);
    return stored;
}

bool CheckSlotPassword(int slot) {
    char typed[PASSWORD_MAX_LENGTH + 1];
    bool asked = AskSlotPassword(typed);
    bool admitted = asked && AdmitSlotPassword(slot, typed);
    sodium_memzero(typed, sizeof typed);
    if (admitted)
        return true;
    if (asked) {
        RequestRedraw(true);
        AskYesNo(GetText(TEXT_GUI, GUI_WRONG_PASSWORD), false);
        RequestRedraw(true);
    }
    return false;
}

// ---- E-mail game choice ------------------------------------------------------------------------

static void ClearEmailChoice(int index);
static void PrintEmailChoice(int index);
static void ClickEmailChoice();
static void PressEmailOk();
static void PressEmailCancel();
static void HoverEmailScreen();

static Hotspot gEmailList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 215, 242, 366, 261, -1, 239, 0,
     ClearEmailChoice, PrintEmailChoice, ClickEmailChoice, nullptr, HoverEmailScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 215, 207, 366, 226, -1, 236, 0,
     ClearEmailChoice, PrintEmailChoice, ClickEmailChoice, nullptr, HoverEmailScreen},
    {HOTSPOT_VISIBLE | HOTSPOT_GREYED, 501, 287, 526, 322, 98, -1, 0, nullptr, nullptr, PressEmailOk, nullptr,
     HoverEmailScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 540, 287, 565, 322, 88, -1, 0, nullptr, nullptr, PressEmailCancel, nullptr,
     HoverEmailScreen},
    {0, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverEmailScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static void ClearEmailChoice(int index) { ClearTextBox(index == 0 ? 260 : 259); }

static void PrintEmailChoice(int index) {
    const Hotspot& h = gEmailList[index];
    bool lit = index == gLastHover || (h.flags & HOTSPOT_CHECKED);
    SelectTextColor(lit ? COLOUR_BRIGHT_YELLOW : COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 19, h.top + 2, &gScreenTarget, "%s", GetText(TEXT_GUI, h.text));
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

static void DrawEmailGameScreen() {
    RestoreScreen();
    gFullRedraw = 0;
    DrawHotspotList(gEmailList);
}

static void InitEmailGameScreen() {
    SetHotspotList(gEmailList);
    gLastHover = -1;
    DrawPasswordPanel();
    if (ReturningFromModal(true))
        return;
    gEmailChoice = -1;
    gEmailLastClick = -1;
    SetButtonActive(2, false);
    gEmailList[0].flags &= ~HOTSPOT_CHECKED;
    gEmailList[1].flags &= ~HOTSPOT_CHECKED;
    RequestRedraw(false);
}

static void EscapeEmailGameScreen() {
    gLastGameMode = GAME_MODE_EMAIL_CHOICE; // not a modal return: the choice is reset
    InitEmailGameScreen();
}

static void PressEmailOk() {
    if (gEmailChoice == 0) {
        // A new game starts with no slot's password from an earlier one.
        ClearSidePasswords();
        if (SetSlotPassword(0))
            SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true);
        else
            RequestRedraw(true);
    } else if (gEmailChoice == 1) {
        gMenuReturnMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_LOAD_GAME, true);
    }
}

static void ClickEmailChoice() {
    int index = gActiveButton;
    uint32_t now = PlatformTimeMs();
    bool twice = index == gEmailLastClick && now - gEmailLastClickTime < DOUBLE_CLICK_MS;
    gEmailLastClick = int16_t(index);
    gEmailLastClickTime = now;
    gFullRedraw = 0;
    SetButtonActive(2, true);
    gEmailChoice = int16_t(index);
    gEmailList[index].flags |= HOTSPOT_CHECKED;
    gEmailList[1 - index].flags &= ~HOTSPOT_CHECKED;
    RedrawHotspot(0);
    RedrawHotspot(1);
    RedrawHotspot(2);
    if (twice)
        PressEmailOk();
}

static void PressEmailCancel() {
    gRedrawNeeded = 1;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

static void HoverEmailScreen() {
    if (!TakeHover())
        return;
    if (gActiveButton == 2 || gActiveButton == 3)
        DrawButtonHighlight();
    else if (gActiveButton <= 1) {
        const Hotspot& h = gEmailList[gActiveButton];
        DrawShape(&gScreenTarget, &gGameFunctionShapes, EMAIL_MARKER_FRAME, h.left, h.top);
        PrintEmailChoice(gActiveButton);
    }
}

// ---- Scenario choice ---------------------------------------------------------------------------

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

#define ROW(r)                                                                                                  \
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 33, int16_t(36 + 33 * (r)), 299, int16_t(63 + 33 * (r)), \
     155, -1, 0, nullptr, PrintScenarioRow, ClickScenarioRow, nullptr, HoverScenarioChoice}
#define ENTRY(flags, l, t, r, b, pic, text, after, click)                                                  \
    {uint16_t(flags), l, t, r, b, pic, text, 0, nullptr, after, click, nullptr, HoverScenarioChoice}

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
constexpr uint16_t SHOWN = HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER;

static Hotspot gScenarioList[] = {
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6),
    ENTRY(SHOWN, 48, 479, 68, 492, -1, -1, DrawNationFlag, nullptr),                      // 7
    ENTRY(BUTTON, 89, 460, 107, 470, 110, 331, nullptr, ClickPercent),                   // 8
    ENTRY(BUTTON, 89, 505, 107, 515, 109, 332, nullptr, ClickPercent),                   // 9
    ENTRY(SHOWN, 77, 474, 117, 500, 154, 333, DrawPercentField, nullptr),                 // 10
    ENTRY(BUTTON, 135, 474, 160, 500, 149, 334, nullptr, ClickSide),                     // 11
    ENTRY(BUTTON, 167, 474, 192, 500, 150, 335, nullptr, ClickSide),                     // 12
    ENTRY(SHOWN, 48, 548, 68, 561, -1, -1, DrawNationFlag, nullptr),                      // 13
    ENTRY(BUTTON, 89, 529, 107, 539, 110, 336, nullptr, ClickPercent),                   // 14
    ENTRY(BUTTON, 89, 574, 107, 584, 109, 337, nullptr, ClickPercent),                   // 15
    ENTRY(SHOWN, 77, 543, 117, 569, 154, 338, DrawPercentField, nullptr),                 // 16
    ENTRY(BUTTON, 135, 543, 160, 569, 149, 334, nullptr, ClickSide),                     // 17
    ENTRY(BUTTON, 167, 543, 192, 569, 150, 335, nullptr, ClickSide),                     // 18
    ENTRY(BUTTON, 272, 543, 297, 569, 88, 110, nullptr, LeaveScenarioChoiceScreen),      // 19
    ENTRY(HOTSPOT_VISIBLE | HOTSPOT_GREYED, 241, 543, 266, 569, 98, 162, nullptr, PressScenarioStart), // 20
    ENTRY(BUTTON, 307, 36, 325, 46, 110, -1, nullptr, ClickListArrow),                   // 21
    ENTRY(BUTTON, 307, 251, 325, 261, 109, -1, nullptr, ClickListArrow),                 // 22
    ENTRY(HOTSPOT_ACTIVE | HOTSPOT_TRANSPARENT, 307, 36, 325, 46, -1, -1, nullptr, ClickDescriptionArrow),   // 23
    ENTRY(HOTSPOT_ACTIVE | HOTSPOT_TRANSPARENT, 307, 180, 325, 190, -1, -1, nullptr, ClickDescriptionArrow), // 24
    ENTRY(SHOWN, 0, 0, 24, 24, 151, -1, DrawLocationMarker, nullptr),                     // 25
    ENTRY(HOTSPOT_GREYED, 0, 0, 800, 600, -1, 573, nullptr, nullptr),                     // 26
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

enum { FLAG_ENTRY_0 = 7, FLAG_ENTRY_1 = 13, START_ENTRY = 20, MARKER_ENTRY = 25, SCENARIO_ENTRIES = 27 };

static const ScenarioCatalogEntry* SelectedEntry() {
    if (gCatalogSelection < 0 || gCatalogSelection >= gNumCatalogScenarios)
        return nullptr;
    return &gScenarioCatalog[gCatalogSelection];
}

static int RequiredPlayers() { return gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO ? 0 : 2; }

static void PrintScenarioRow(int index) {
    int entry = gCatalogScroll + index;
    if (entry < 0 || entry >= gNumCatalogScenarios || !gScenarioCatalog[entry].title)
        return;
    const Hotspot& h = gScenarioList[index];
    SelectTextColor(entry == gCatalogSelection ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 11, h.top + 7, &gScreenTarget, "%s", gScenarioCatalog[entry].title);
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

static void DrawScenarioRows() {
    for (int r = 0; r < CATALOG_ROWS; r++) {
        if (gCatalogScroll + r == gCatalogSelection && gCatalogSelection >= 0)
            gScenarioList[r].flags |= HOTSPOT_CHECKED;
        else
            gScenarioList[r].flags &= ~HOTSPOT_CHECKED;
        RedrawHotspot(r);
    }
}

static void DrawNationFlag(int index) {
    const Hotspot& h = gScenarioList[index];
    if (h.text >= 0)
        DrawShape(&gScreenTarget, &gFlagShapes, h.text, h.left, h.top);
}

static void DrawPercentField(int index) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(index == 10 ? 98 : 99, "%d", int(gPrestigePercent[index == 10 ? 0 : 1]));
}

static bool MarkerShown() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e)
        return false;
    int x = e->players[0].locationX, y = e->players[0].locationY;
    return x > 300 && x < 800 && y < 600;
}

static void DrawLocationMarker(int index) {
    if (MarkerShown())
        DrawShape(&gScreenTarget, &gScenarioListShapes, LOCATION_MARKER_FRAME, gScenarioList[index].left,
                  gScenarioList[index].top);
}

static void PlaceLocationMarker() {
    Hotspot& m = gScenarioList[MARKER_ENTRY];
    const ScenarioCatalogEntry* e = SelectedEntry();
    m.left = int16_t(e ? e->players[0].locationX : 0);
    m.top = int16_t(e ? e->players[0].locationY : 0);
    m.right = int16_t(m.left + 24);
    m.bottom = int16_t(m.top + 24);
}

void DrawScenarioDescription(int box) {
    ClearTextBox(box);
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->description)
        return;
    const TextBox& b = gTextBoxes[box];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintScrolledText(gDescriptionScroll, e->description, &t, false);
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
        Hotspot& h = gScenarioList[p == 0 ? FLAG_ENTRY_0 : FLAG_ENTRY_1];
        int nation = e ? e->players[p].nations[0] : 0;
        h.text = int16_t(nation > 0 ? nation - 1 : -1);
        RedrawHotspot(p == 0 ? FLAG_ENTRY_0 : FLAG_ENTRY_1);
    }
    DrawSideNames();
}

static void SetSidePair(int computerEntry, bool computer) {
    Hotspot* list = gScenarioList;
    if (computer) {
        list[computerEntry].flags |= HOTSPOT_CHECKED;
        list[computerEntry + 1].flags &= ~HOTSPOT_CHECKED;
    } else {
        list[computerEntry + 1].flags |= HOTSPOT_CHECKED;
        list[computerEntry].flags &= ~HOTSPOT_CHECKED;
    }
}

static void ResetSideControls() {
    gSideComputer[0] = 0;
    SetSidePair(11, false);
    gSideComputer[1] = gEmailGame ? 0 : 1;
    SetSidePair(17, gSideComputer[1] != 0);
    for (int e : {11, 12, 17, 18})
        SetListButtonActive(gScenarioList, e, !gEmailGame);
}

static void DrawScenarioChoiceScreen() {
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, MENU_BACKGROUND_FRAME, 0, 0);
    DrawHotspotList(gScenarioList);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    DrawScenarioRows();
    DrawDescription();
    DrawSideNames();
}

static void InitScenarioChoiceScreen() {
    gMultiPlayerActive = false;
    SetHotspotList(gScenarioList);
    gLastHover = -1;
    // Back from a box (a refused scenario's message among them) the list stays as it was.
    if (ReturningFromModal(true))
        return;
    gCatalogScroll = 0;
    gDescriptionScroll = 0;
    ResetSideControls();
    gCatalogSelection = -1;
    gScenarioList[FLAG_ENTRY_0].text = gScenarioList[FLAG_ENTRY_1].text = -1;
    for (int32_t& p : gPrestigePercent)
        p = 100;
    bool any = gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO;
    gScenarioList[START_ENTRY].text = int16_t(any ? 458 : 162);
    BuildScenarioCatalog(RequiredPlayers());
    PlaceLocationMarker();
    SetButtonActive(START_ENTRY, false);
    RequestRedraw(false);
}

void ClickScenarioRow() {
    int entry = gCatalogScroll + gActiveButton;
    if (gActiveButton < 0 || gActiveButton >= CATALOG_ROWS || entry >= gNumCatalogScenarios)
        return;
    if (entry == gCatalogSelection) {
        StartSelectedScenario();
        return;
    }
    bool wasShown = MarkerShown();
    gCatalogSelection = int16_t(entry);
    gDescriptionScroll = 0;
    if (wasShown)
        RequestRedraw(false); // the old marker sits on the background picture
    PlaceLocationMarker();
    RedrawHotspot(MARKER_ENTRY);
    RedrawHotspot(21);
    RedrawHotspot(22);
    DrawDescription();
    DrawScenarioRows();
    ShowScenarioSides();
    SetButtonActive(START_ENTRY, true);
    RedrawHotspot(START_ENTRY);
}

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
    int slot = b <= 9 ? 0 : 1;
    gPrestigePercent[slot] = StepPrestigePercent(gPrestigePercent[slot], b == 8 || b == 14);
    RedrawHotspot(slot == 0 ? 10 : 16);
}

static void ClickSide() {
    int b = gActiveButton;
    int pair = b <= 12 ? 11 : 17;
    bool computer = b == pair;
    gSideComputer[pair == 11 ? 0 : 1] = computer ? 1 : 0;
    SetSidePair(pair, computer);
    RedrawHotspot(pair);
    RedrawHotspot(pair + 1);
}

void ScrollScenarioList(bool up) {
    int scroll = gCatalogScroll + (up ? -CATALOG_ROWS : CATALOG_ROWS);
    if (!up && scroll > gNumCatalogScenarios - CATALOG_ROWS)
        scroll = gNumCatalogScenarios - CATALOG_ROWS;
    if (scroll < 0)
        scroll = 0;
    gCatalogScroll = int16_t(scroll);
    DrawScenarioRows();
}

static void ClickListArrow() { ScrollScenarioList(gActiveButton == 21); }

void ScrollDescription(bool up) { ScrollDescriptionIn(DESCRIPTION_BOX, up); }

void ScrollDescriptionIn(int box, bool up) {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->description)
        return;
    int first = gDescriptionScroll + (up ? -1 : 1);
    if (!up) {
        const TextBox& b = gTextBoxes[box];
        DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
        int lines = CountTextLines(e->description, &t);
        if (lines - first < CATALOG_ROWS)
            first = lines - CATALOG_ROWS;
    }
    gDescriptionScroll = int16_t(first < 0 ? 0 : first);
    DrawScenarioDescription(box);
}

static void ClickDescriptionArrow() { ScrollDescription(gActiveButton == 23); }

static void LeaveScenarioChoiceScreen() {
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    SetGameMode(gEditorActive ? GAME_MODE_EDITOR_SCENARIO_LIST : GAME_MODE_START_SCREEN, true);
}

static void PressScenarioStart() { StartSelectedScenario(); }

static void HoverScenarioChoice() {
    int old = gLastHover;
    if (gActiveButton == gLastHover || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return;
    if (old >= 0 && !(old >= 7 && old <= 10) && !(old >= 13 && old <= 16))
        RedrawHotspot(old);
    gLastHover = gActiveButton;
    const Hotspot& h = gScenarioList[gActiveButton];
    if (gActiveButton < CATALOG_ROWS)
        DrawShape(&gScreenTarget, &gScenarioListShapes, ROW_HIGHLIGHT_FRAME, h.left, h.top);
    else if ((gActiveButton >= 11 && gActiveButton <= 12) || (gActiveButton >= 17 && gActiveButton <= 20))
        DrawButtonHighlight();
    ClearTextBox(HELP_BOX);
    if (h.text >= 0 && !(h.flags & HOTSPOT_TRANSPARENT))
        PrintTextBox(HELP_BOX, "%s", GetText(TEXT_GUI, h.text));
}

bool StartSelectedScenario() {
    const ScenarioCatalogEntry* e = SelectedEntry();
    if (!e || !e->fileName)
        return false;
    // The catalog keeps the whole path of the file, whichever folder it came from.
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", e->fileName);
    if (gEditorActive && e->description) {
        memset(gScenarioDescription, 0, sizeof gScenarioDescription);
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
    if (!gEmailGame)
        ClearSidePasswords();
    PlayScenarioMusic();
    // The slots come from the loaded file, whose values were checked and repaired: the catalog's
    // copy of the player records was read unchecked.
    int humans = 0;
    gMySlot = -1;
    for (int i = 0; i < MAX_PLAYERS; i++) {
        const PlayerSetup& r = gScenarioHeader.players[i];
        if (!r.nations[0]) {
            gPlayerTable[i].playing = 0;
            continue;
        }
        SetPlayerSlot(i, r.side, r.aiStance);
        bool computer = !gMultiPlayerActive && i < 2 && gSideComputer[i];
        gPlayerTable[i].computer = computer ? 1 : 0;
        if (computer)
            continue;
        snprintf(gDossierTable[i].commander, DOSSIER_NAME_SIZE, "%s", GetLeaderName(r.nations[0]));
        if (humans++ == 0)
            gMySlot = i;
    }
    if (humans > 1)
        gMySlot = -1; // several persons at this machine: every human slot is local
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

bool LoadTextFile(const char* name) {
    if (!name || !*name)
        return false;
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", name);
    StripExtension(path);
    if (!AddLanguageExtension(path, path))
        return false;
    size_t size = 0;
    if (!ReadWholeFile(path, FOLDER_PATH, &size, gTextFileBuffer, TEXT_FILE_BUFFER_SIZE))
        return false;
    gTextFileBuffer[size] = 0;
    return true;
}

const char* TextFileText() { return reinterpret_cast<const char*>(gTextFileBuffer); }

// ---- Modes -------------------------------------------------------------------------------------

// The screens before a game answer Escape, quit and the list keys although no turn is local yet.
int32_t PreGameProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == WM_COMMAND && !IsLocalTurn()) {
        int command = int(wParam & 0xFFFF);
        bool list = gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO || gGameMode == GAME_MODE_CHOOSE_SCENARIO;
        bool files = gGameMode >= GAME_MODE_SAVE_GAME && gGameMode <= GAME_MODE_SAVE_SCENARIO;
        if (command == CMD_ESCAPE && gModeTable[gGameMode].escape) {
            gModeTable[gGameMode].escape();
            return 0;
        }
        if (command == CMD_QUIT) {
            endgame(__LINE__, "Start");
            return 0;
        }
        if (list && (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN)) {
            ScrollScenarioList(command == CMD_SCROLL_UP);
            return 0;
        }
        if (files && (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN)) {
            CallSeam(gSeams.pageSaveList, command == CMD_SCROLL_UP);
            return 0;
        }
    }
    return MainWndProc(message, wParam, lParam);
}

void RegisterStartScreens() {
    RegisterGameMode(GAME_MODE_START_SCREEN, InitStartScreen, DrawStartScreen, EscapeStartScreen, PreGameProc);
    RegisterGameMode(GAME_MODE_TEXT_PAGE, InitTextScreen, DrawTextScreen, LeaveTextScreen, PreGameProc);
    RegisterGameMode(GAME_MODE_EMAIL_CHOICE, InitEmailGameScreen, DrawEmailGameScreen, EscapeEmailGameScreen,
                     PreGameProc);
    for (int mode : {GAME_MODE_CHOOSE_ANY_SCENARIO, GAME_MODE_CHOOSE_SCENARIO})
        RegisterGameMode(mode, InitScenarioChoiceScreen, DrawScenarioChoiceScreen, LeaveScenarioChoiceScreen,
                         PreGameProc);
    RegisterGameMode(GAME_MODE_RESET_TO_START, ResetToStartScreen, nullptr, nullptr, nullptr);
    gSeams.pressStartButton = PressStartButton;
    gSeams.scrollScenarioList = ScrollScenarioList;
    RegisterTurnScreens();
}
