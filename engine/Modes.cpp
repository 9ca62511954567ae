// Modes.cpp -- game modes and their table, mode switching, and the keyboard commands of accelerator table 102
#include "engine/Modes.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Hotspot.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "platform/Diag.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <algorithm>

uint8_t gShowStrengthMarks = 0;
int gMenuReturnMode = 0;
int gDossierShown = -1;
Unit* gInspectUnitPtr = nullptr;
uint8_t gChatWindowOpen = 0;
uint8_t gChatNewLine = 0;
uint8_t gUnitPopups = 0;
int16_t gHoverCol = -1;
int16_t gHoverRow = -1;

const Accelerator gAccelTable[ACCELERATOR_COUNT] = {
    {0, '1', CMD_SCENARIO_INFO},
    {0, '2', CMD_TEXT_PAGE},
    {0, '3', CMD_SOUND_EFFECTS},
    {0, '4', CMD_MUSIC},
    {0, '5', CMD_NONE_5},
    {0, '6', CMD_HIDE_UNITS},
    {0, '7', CMD_HEX_GRID},
    {0, '8', CMD_STRENGTH_MARKS},
    {0, 'A', CMD_AIR_LAYER},
    {KEYMOD_CONTROL, 'A', CMD_QUICK_SAVE},
    {KEYMOD_ALT, 'A', CMD_NONE_ALT_A},
    {0, 'B', CMD_INSPECT_UNIT},
    {0, 'C', CMD_CHAT},
    {0, 'D', CMD_DEPLOY},
    {KEYMOD_ALT, 'E', CMD_AIR_TRANSPORT},
    {KEYMOD_SHIFT, 'E', CMD_END_TURN},
    {0, 'F', CMD_ARMY},
    {KEYMOD_SHIFT, 'F', CMD_FULL_SCREEN_MAP},
    {0, 'G', CMD_DOSSIER},
    {0, 'L', CMD_AMMO_RULE},
    {KEYMOD_CONTROL, 'L', CMD_LOAD_GAME},
    {0, 'M', CMD_AIR_MISSIONS},
    {0, 'N', CMD_NEXT_UNIT},
    {0, 'O', CMD_TOGGLE_UNIT_FLAG},
    {0, 'P', CMD_PREVIOUS_UNIT},
    {KEYMOD_CONTROL, 'Q', CMD_QUIT},
    {0, 'R', CMD_PURCHASE},
    {KEYMOD_ALT, 'R', CMD_REINFORCE},
    {KEYMOD_SHIFT, 'R', CMD_NONE_SHIFT_R},
    {0, 'S', CMD_STRATEGIC_MAP},
    {KEYMOD_CONTROL, 'S', CMD_SAVE_GAME},
    {KEYMOD_ALT, 'S', CMD_SUPPLY},
    {0, 'T', CMD_UNIT_POPUPS},
    {0, 'V', CMD_UNIT_VIEW},
    {0, 'W', CMD_WEATHER_RULE},
    {0, 'X', CMD_UNDO_MOVE},
    {0, VK_ADD, CMD_SCROLL_FASTER},
    {0, VK_SUBTRACT, CMD_SCROLL_SLOWER},
    {0, VK_UP, CMD_SCROLL_UP},
    {0, VK_DOWN, CMD_SCROLL_DOWN},
    {0, VK_LEFT, CMD_SCROLL_LEFT},
    {0, VK_RIGHT, CMD_SCROLL_RIGHT},
    {0, VK_ESCAPE, CMD_ESCAPE},
    {0, VK_SPACE, CMD_CENTRE_ON_UNIT},
};

static void PlaceholderDraw();

// A screen of this version's missing parts sends the person back where they came from.
static void LeavePlaceholder() {
    int back = gLastGameMode;
    if (back < 1 || back > GAME_MODE_COUNT || back == gGameMode || gModeDrawRoutines[back] == PlaceholderDraw)
        back = GAME_MODE_START_SCREEN;
    SetGameMode(back, true);
}

// Screens not built yet take a click anywhere as the way back, so no earlier screen's entries take it.
static Hotspot gPlaceholderHotspots[2] = {
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, LeavePlaceholder, LeavePlaceholder, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static Hotspot gNoHotspots[1] = {{HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

static void PlaceholderEntry() { SetHotspotList(gPlaceholderHotspots); }
static void EnterNoHotspots() { SetHotspotList(gNoHotspots); }

static void PlaceholderDraw() {
    FillSurface(gBackBuffer, nullptr, 0);
    SelectTextColor(COLOUR_GOLD);
    PrintCentered(0, 280, 799, 320, &gScreenTarget, "%s", "This screen is not in this version. Click to go back.");
    gDirtyOverflow = 1;
}

// The map view alone: what the last screen left around the map window goes.
static void EnterMapBackdrop() {
    gHotspotCount = -1;
    FillRectColor(0, 0, 800, 600, 0);
}

static void EnterDeployZone() {
    gDeployZoneRule = 1;
    PlaceholderEntry();
}

static void EscapeStartScreen() {
    gActiveButton = 9;
    CallSeam(gSeams.pressStartButton);
}

static void EscapeMainScreen() {
    gActiveButton = 12;
    CallSeam(gSeams.pressMainButton);
}

static void EscapeEmailChoice() {
    if (gModeTable[GAME_MODE_EMAIL_CHOICE].entry)
        gModeTable[GAME_MODE_EMAIL_CHOICE].entry();
}

static void Nothing() {}

GameModeInfo gModeTable[54];

static const char* const MODE_NAMES[54] = {
    "",
    "GAME_MODE_MAP_BACKDROP", "GAME_MODE_START_SCREEN", "GAME_MODE_TEXT_PAGE", "GAME_MODE_EMAIL_CHOICE",
    "GAME_MODE_MAP", "GAME_MODE_PURCHASE", "GAME_MODE_UPGRADE", "GAME_MODE_EDITOR_PURCHASE",
    "GAME_MODE_SAVE_GAME", "GAME_MODE_LOAD_GAME", "GAME_MODE_SAVE_SCENARIO", "GAME_MODE_GAME_MENU",
    "GAME_MODE_POPUP_MENU", "GAME_MODE_SCENARIO_INFO", "GAME_MODE_SCENARIO_RESULT", "GAME_MODE_FINAL_MAP",
    "GAME_MODE_DOSSIER", "GAME_MODE_HIGH_SCORES", "GAME_MODE_MULTIPLAYER_SETUP", "GAME_MODE_INSPECT_UNIT",
    "GAME_MODE_CHOOSE_ANY_SCENARIO", "GAME_MODE_CHOOSE_SCENARIO", "GAME_MODE_CAMPAIGN_CHOICE",
    "GAME_MODE_EDITOR_LOAD_MAP", "GAME_MODE_ARMY", "GAME_MODE_DEPLOY", "GAME_MODE_TIMED_WAIT",
    "GAME_MODE_YES_NO", "GAME_MODE_TEXT_ENTRY", "GAME_MODE_MOVIE_STREAM", "GAME_MODE_UNIT_VIEW",
    "GAME_MODE_NEW_EQUIPMENT", "GAME_MODE_MESSAGE_PANEL", "GAME_MODE_AIR_MISSION",
    "GAME_MODE_AIR_MISSION_RUNNING", "GAME_MODE_AIR_MISSION_TARGET", "GAME_MODE_AIR_SUPREMACY",
    "GAME_MODE_EDITOR_SCENARIO_LIST", "GAME_MODE_EDITOR_PLAYER_HEXES", "GAME_MODE_EDITOR_CONFIG",
    "GAME_MODE_EDITOR_PLAYERS", "GAME_MODE_EDITOR_FORCE_LIST", "GAME_MODE_EDITOR_UNIT_DETAIL",
    "GAME_MODE_EDITOR_PRESTIGE", "GAME_MODE_EDITOR_UNIT_LIST", "GAME_MODE_EDITOR_HEX_FLAGS",
    "GAME_MODE_EDITOR_DEPLOY", "GAME_MODE_EDITOR_MENU", "GAME_MODE_MAP_EDITOR", "GAME_MODE_HEX_EDIT_DEPLOY",
    "GAME_MODE_HEX_EDIT", "GAME_MODE_RESET_TO_START", "GAME_MODE_MOVIE",
};

// Modes whose Escape column is a dash.
static bool EscapeDoesNothing(int mode) {
    return mode == 1 || (mode >= 27 && mode <= 30) || mode == 33 || mode == 35 || mode >= 44;
}

void InitGameModes() {
    for (int m = 0; m <= GAME_MODE_COUNT; m++) {
        gModeTable[m] = {MODE_NAMES[m], PlaceholderEntry, EscapeDoesNothing(m) ? nullptr : LeavePlaceholder, nullptr};
        gModeDrawRoutines[m] = PlaceholderDraw;
        gModeOverlayRoutines[m] = nullptr;
    }
    gModeTable[GAME_MODE_MAP_BACKDROP].entry = EnterMapBackdrop;
    gModeDrawRoutines[GAME_MODE_MAP_BACKDROP] = nullptr; // the map view alone
    gModeTable[GAME_MODE_TEXT_ENTRY].entry = nullptr;
    gModeTable[GAME_MODE_EDITOR_DEPLOY].entry = EnterDeployZone;
    gModeTable[GAME_MODE_HEX_EDIT_DEPLOY].entry = EnterDeployZone;
    gModeTable[GAME_MODE_START_SCREEN].escape = EscapeStartScreen;
    gModeTable[GAME_MODE_EMAIL_CHOICE].escape = EscapeEmailChoice;
    gModeTable[GAME_MODE_MAP].escape = EscapeMainScreen;
}

void RegisterGameMode(int mode, ModeRoutine entry, ModeRoutine draw, ModeRoutine escape, WindowProc proc) {
    if (mode < 1 || mode > GAME_MODE_COUNT)
        return;
    GameModeInfo& m = gModeTable[mode];
    // A registered screen keeps none of the placeholder's way back.
    if (entry)
        m.entry = entry;
    else if (m.entry == PlaceholderEntry)
        m.entry = EnterNoHotspots;
    if (draw)
        gModeDrawRoutines[mode] = draw;
    if (escape)
        m.escape = escape;
    else if (m.escape == LeavePlaceholder)
        m.escape = Nothing;
    m.proc = proc;
}

// The hotspot list each mode had when another mode was entered over it: a modal box or panel draws
// the screen under it with that list, so the screen's buttons show through it as they were.
struct LeftList {
    Hotspot* list;
    int16_t count;
};
static LeftList sListLeft[GAME_MODE_COUNT + 1];

void DrawScreenUnder(int mode) {
    DrawRoutine draw = ModeDrawRoutine(mode);
    if (!draw)
        return;
    Hotspot* list = gHotspotList;
    int16_t count = gHotspotCount;
    // Set directly, not by SetHotspotList: the box's pressed button must stay pressed.
    if (mode >= 1 && mode <= GAME_MODE_COUNT && sListLeft[mode].list) {
        gHotspotList = sListLeft[mode].list;
        gHotspotCount = sListLeft[mode].count;
    }
    draw();
    gHotspotList = list;
    gHotspotCount = count;
}

static void EnterGameMode(int mode, bool redraw) {
    if (gGameMode >= 1 && gGameMode <= GAME_MODE_COUNT)
        sListLeft[gGameMode] = {gHotspotList, gHotspotCount};
    gDirtyOverflow = 1;
    CallSeam(gSeams.setCursorShape, 0);
    CallSeam(gSeams.hidePopupText);
    gLastGameMode = gGameMode;
    gGameMode = mode;
    ModeRoutine entry = (mode >= 1 && mode <= GAME_MODE_COUNT) ? gModeTable[mode].entry : gModeTable[GAME_MODE_MAP].entry;
    if (entry)
        entry();
    if (redraw)
        RequestRedraw(true);
}

void SetGameMode(int mode, bool redraw) {
    if (mode != gGameMode)
        EnterGameMode(mode, redraw);
}

void ReenterGameMode() { EnterGameMode(gGameMode, true); }

void RestoreGameMode() {
    int current = gGameMode;
    gRedrawNeeded = 1;
    SetGameMode(gLastGameMode, false);
    gLastGameMode = current;
}

static void MainButton(int n) {
    gActiveButton = int16_t(n);
    CallSeam(gSeams.pressMainButton);
}

static void OptionsButton(int n) {
    gActiveButton = int16_t(n);
    CallSeam(gSeams.pressOptionsPanelButton);
}

static Unit* SelectedUnit() { return GetUnitPtr(gCurrentPlayer, gSelectedUnit); }

static void MapScreenCommand(int command) {
    switch (command) {
    case CMD_AIR_MISSIONS: MainButton(0); break;
    case CMD_NEXT_UNIT: MainButton(1); break;
    case CMD_UNDO_MOVE:
        if (AskSeam(gSeams.canUndoMove, false))
            MainButton(2);
        break;
    case CMD_PURCHASE: MainButton(3); break;
    case CMD_DEPLOY:
        if (AskSeam(gSeams.hasUnitsToDeploy, false))
            MainButton(4);
        break;
    case CMD_ARMY: MainButton(5); break;
    case CMD_INSPECT_UNIT:
        if (gSelectedUnit != -1 && (gInspectUnitPtr = SelectedUnit()))
            SetGameMode(GAME_MODE_INSPECT_UNIT, true);
        break;
    case CMD_UNIT_VIEW:
        if ((gUnitPanelPtr = SelectedUnit()))
            SetGameMode(GAME_MODE_UNIT_VIEW, true);
        break;
    case CMD_AIR_LAYER: MainButton(6); break;
    case CMD_STRATEGIC_MAP: MainButton(7); break;
    case CMD_END_TURN: MainButton(11); break;
    case CMD_CHAT:
        if (gMultiPlayerActive)
            MainButton(8);
        break;
    case CMD_UNIT_POPUPS: MainButton(18); break;
    case CMD_TOGGLE_UNIT_FLAG:
        if (gSelectedUnit != -1)
            if (Unit* u = SelectedUnit())
                u->flags ^= UNIT_SKIP_READY;
        break;
    case CMD_PREVIOUS_UNIT:
        gSelectedUnit = int16_t(AskSeam(gSeams.previousReadyUnit, -1));
        if (gCurrentPlayer != -1 && gSelectedUnit != -1)
            CallSeam(gSeams.setUnitActive, int(gCurrentPlayer), int(gSelectedUnit), true, false);
        RequestRedraw(true); // the outline and the shaded range are drawn on the work map
        CallSeam(gSeams.updateMainButtons);
        break;
    case CMD_SCENARIO_INFO: OptionsButton(0); break;
    case CMD_TEXT_PAGE: SetGameMode(GAME_MODE_TEXT_PAGE, true); break; // the key commands' page
    case CMD_SOUND_EFFECTS: CallSeam(gSeams.toggleSoundEffects); break;
    case CMD_MUSIC: CallSeam(gSeams.toggleMusic); break;
    case CMD_HIDE_UNITS: OptionsButton(3); break;
    case CMD_HEX_GRID:
        if (!gStrategicMap)
            OptionsButton(4);
        break;
    case CMD_AIR_TRANSPORT:
        gUnitPanelPtr = SelectedUnit();
        if (gUnitPanelPtr && AskSeam(gSeams.canFlyAirMission, false, gUnitPanelPtr, 2, int(gCurrentPlayer)))
            CallSeam(gSeams.orderAirTransport);
        break;
    case CMD_SUPPLY:
        gUnitPanelPtr = SelectedUnit();
        if (gUnitPanelPtr && AskSeam(gSeams.canResupplyUnit, false, gUnitPanelPtr))
            CallSeam(gSeams.supplyPanelUnit);
        break;
    case CMD_REINFORCE:
        gUnitPanelPtr = SelectedUnit();
        if (gUnitPanelPtr && AskSeam(gSeams.canReinforceUnit, false, gUnitPanelPtr))
            CallSeam(gSeams.reinforcePanelUnit);
        break;
    case CMD_STRENGTH_MARKS:
        gShowStrengthMarks = uint8_t(1 - gShowStrengthMarks);
        HookRedrawMapObjects(false, true);
        RequestRedraw(true);
        break;
    case CMD_CENTRE_ON_UNIT:
        if (Unit* u = SelectedUnit())
            CallSeam(gSeams.centreViewOnObject, int(u->mapObject), true);
        break;
    case CMD_SAVE_GAME:
    case CMD_LOAD_GAME:
        if (!gMultiPlayerActive) {
            gMenuReturnMode = GAME_MODE_MAP;
            SetGameMode(command == CMD_SAVE_GAME ? GAME_MODE_SAVE_GAME : GAME_MODE_LOAD_GAME, true);
        }
        break;
    case CMD_QUICK_SAVE:
        if (!gMultiPlayerActive)
            CallSeam(gSeams.quickSaveGame);
        break;
    // A key press moves the view by at least a hex, so a press always shows something new.
    case CMD_SCROLL_UP: ScrollMap(0, -std::max<int>(gScrollStep, HEX_HEIGHT)); gRedrawNeeded = 1; break;
    case CMD_SCROLL_LEFT: ScrollMap(-std::max<int>(gScrollStep, HEX_COLUMN_PITCH), 0); gRedrawNeeded = 1; break;
    case CMD_SCROLL_DOWN: ScrollMap(0, std::max<int>(gScrollStep, HEX_HEIGHT)); gRedrawNeeded = 1; break;
    case CMD_SCROLL_RIGHT: ScrollMap(std::max<int>(gScrollStep, HEX_COLUMN_PITCH), 0); gRedrawNeeded = 1; break;
    case CMD_FULL_SCREEN_MAP: CallSeam(gSeams.toggleFullScreenMap); break;
    case CMD_SCROLL_FASTER:
        gScrollStep = uint8_t(gScrollStep + 8 > 80 ? 80 : gScrollStep + 8);
        break;
    case CMD_SCROLL_SLOWER:
        if (gScrollStep > 8)
            gScrollStep = uint8_t(gScrollStep - 8 < 8 ? 8 : gScrollStep - 8);
        break;
    case CMD_DOSSIER:
        gDossierShown = -1;
        SetGameMode(GAME_MODE_DOSSIER, true);
        break;
    case CMD_WEATHER_RULE:
        if (!gMultiPlayerActive)
            gWeatherEffects = uint8_t(1 - gWeatherEffects);
        break;
    case CMD_AMMO_RULE:
        if (!gMultiPlayerActive)
            gAmmoRule = uint8_t(1 - gAmmoRule);
        break;
    }
}

static void TurnLastPlacedUnit(int step) {
    Unit* u = GetUnitPtr(gCurrentPlayer, gLastPlacedUnit);
    if (!u)
        return;
    gPlaceFacing = uint8_t((gPlaceFacing + step + FACING_COUNT) % FACING_COUNT);
    u->facing = gPlaceFacing;
    CallSeam(gSeams.setObjectFacing, int(u->mapObject), gPlaceFacing);
    HookRedrawMapObjects(false, true);
}

static void DeployCommand(int command) {
    switch (command) {
    case CMD_PURCHASE: gActiveButton = 3; CallSeam(gSeams.openPurchaseFromDeploy); break;
    case CMD_AIR_LAYER: gActiveButton = 4; CallSeam(gSeams.toggleAirLayer); break;
    case CMD_STRATEGIC_MAP: gActiveButton = 5; CallSeam(gSeams.toggleDeployStrategicMap); break;
    case CMD_HEX_GRID:
        if (!gStrategicMap) {
            gActiveButton = 6;
            ToggleHexGrid();
        }
        break;
    case CMD_SCROLL_FASTER: TurnLastPlacedUnit(1); break;
    case CMD_SCROLL_SLOWER: TurnLastPlacedUnit(-1); break;
    }
}

void HandleCommand(int command) {
    if (!IsLocalTurn()) {
        if (command == CMD_CHAT && gMultiPlayerActive)
            MainButton(8);
        return;
    }
    if (command == CMD_ESCAPE) {
        int mode = (gGameMode >= 1 && gGameMode <= GAME_MODE_COUNT) ? gGameMode : 0;
        if (mode && gModeTable[mode].escape)
            gModeTable[mode].escape();
        return;
    }
    if (gGameMode == GAME_MODE_MAP)
        MapScreenCommand(command);
    if (gGameMode == GAME_MODE_START_SCREEN) {
        if (command == CMD_SOUND_EFFECTS)
            CallSeam(gSeams.toggleSoundEffects);
        if (command == CMD_MUSIC)
            CallSeam(gSeams.toggleMusic);
    } else if (gGameMode == GAME_MODE_EDITOR_PLAYER_HEXES) {
        if (command == CMD_DEPLOY)
            CallSeam(gSeams.openEditorPlacement);
    } else if (gGameMode == GAME_MODE_DEPLOY) {
        DeployCommand(command);
    }
    if (command == CMD_QUIT && AskSeam(gSeams.confirmQuit, true))
        endgame(__LINE__, "Modes");
    bool save = gGameMode >= GAME_MODE_SAVE_GAME && gGameMode <= GAME_MODE_SAVE_SCENARIO;
    bool scenarios = gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO || gGameMode == GAME_MODE_CHOOSE_SCENARIO;
    if (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN) {
        bool up = command == CMD_SCROLL_UP;
        if (up && gGameMode == GAME_MODE_START_SCREEN)
            FlipSurface();
        else if (save)
            CallSeam(gSeams.pageSaveList, up);
        else if (scenarios)
            CallSeam(gSeams.scrollScenarioList, up);
        else if (gGameMode == GAME_MODE_EDITOR_LOAD_MAP)
            CallSeam(gSeams.pageLoadMapList, up);
    }
}
