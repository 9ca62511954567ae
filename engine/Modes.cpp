// Modes.cpp -- game modes and their table, mode switching, the screen under a modal box, accelerator table 102 and its commands' dispatch
#include "engine/Modes.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Hotspot.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "world/State.h"
#include "world/Turn.h"

// Keeps one table row of routines per game mode and sends mode changes, drawing under a box and
// keyboard commands through it. InitGameModes gives the rows their defaults and has to run before
// RegisterGameMode, because it overwrites whole rows. A mode change notes the hotspot list being
// left, moves gGameMode on and runs the new row's entry. DrawScreenUnder later borrows that noted
// list, and HandleCommand looks up the row of gGameMode to find who takes a key.
uint8_t gShowStrengthMarks = 0;
int gMenuReturnMode = 0;
int gDossierShown = -1;
Unit* gInspectUnitPtr = nullptr;
uint8_t gChatWindowOpen = 0;
uint8_t gChatNewLine = 0;
uint8_t gUnitPopups = 0;
int16_t gHoverCol = -1;
int16_t gHoverRow = -1;

// A key may stand in several rows that differ in the modifier: plain A switches the air layer,
// Ctrl+A saves quickly. The rows must number exactly ACCELERATOR_COUNT, since a shorter list would
// compile and leave zeroed rows at the end.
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

static Hotspot sNoHotspots[1] = {{HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

// A mode takes no earlier screen's entries with it.
static void EnterNoHotspots() { SetHotspotList(sNoHotspots); }

// The map view alone: what the last screen left around the map window goes.
static void EnterMapBackdrop() {
    gHotspotCount = -1;
    FillRectColor(0, 0, 800, 600, 0);
}

// Indexed by the mode number itself, so row 0 belongs to no mode and the array is one longer than
// the number of modes.
GameModeInfo gModeTable[GAME_MODE_COUNT + 1];

// The position is the mode number, so a new mode's name has to go in at its own number: the yes/no
// box is 28, the movie 53.
static const char* const MODE_NAMES[GAME_MODE_COUNT + 1] = {
    "",
    "GAME_MODE_MAP_BACKDROP",
    "GAME_MODE_START_SCREEN",
    "GAME_MODE_TEXT_PAGE",
    "GAME_MODE_EMAIL_CHOICE",
    "GAME_MODE_MAP",
    "GAME_MODE_PURCHASE",
    "GAME_MODE_UPGRADE",
    "GAME_MODE_EDITOR_PURCHASE",
    "GAME_MODE_SAVE_GAME",
    "GAME_MODE_LOAD_GAME",
    "GAME_MODE_SAVE_SCENARIO",
    "GAME_MODE_GAME_MENU",
    "GAME_MODE_POPUP_MENU",
    "GAME_MODE_SCENARIO_INFO",
    "GAME_MODE_SCENARIO_RESULT",
    "GAME_MODE_FINAL_MAP",
    "GAME_MODE_DOSSIER",
    "GAME_MODE_HIGH_SCORES",
    "GAME_MODE_MULTIPLAYER_SETUP",
    "GAME_MODE_INSPECT_UNIT",
    "GAME_MODE_CHOOSE_ANY_SCENARIO",
    "GAME_MODE_CHOOSE_SCENARIO",
    "GAME_MODE_CAMPAIGN_CHOICE",
    "GAME_MODE_EDITOR_LOAD_MAP",
    "GAME_MODE_ARMY",
    "GAME_MODE_DEPLOY",
    "GAME_MODE_TIMED_WAIT",
    "GAME_MODE_YES_NO",
    "GAME_MODE_TEXT_ENTRY",
    "GAME_MODE_MOVIE_STREAM",
    "GAME_MODE_UNIT_VIEW",
    "GAME_MODE_NEW_EQUIPMENT",
    "GAME_MODE_MESSAGE_PANEL",
    "GAME_MODE_AIR_MISSION",
    "GAME_MODE_AIR_MISSION_RUNNING",
    "GAME_MODE_AIR_MISSION_TARGET",
    "GAME_MODE_AIR_SUPREMACY",
    "GAME_MODE_EDITOR_SCENARIO_LIST",
    "GAME_MODE_EDITOR_PLAYER_HEXES",
    "GAME_MODE_EDITOR_CONFIG",
    "GAME_MODE_EDITOR_PLAYERS",
    "GAME_MODE_EDITOR_FORCE_LIST",
    "GAME_MODE_EDITOR_UNIT_DETAIL",
    "GAME_MODE_EDITOR_PRESTIGE",
    "GAME_MODE_EDITOR_UNIT_LIST",
    "GAME_MODE_EDITOR_HEX_FLAGS",
    "GAME_MODE_EDITOR_DEPLOY",
    "GAME_MODE_EDITOR_MENU",
    "GAME_MODE_MAP_EDITOR",
    "GAME_MODE_HEX_EDIT_DEPLOY",
    "GAME_MODE_HEX_EDIT",
    "GAME_MODE_RESET_TO_START",
    "GAME_MODE_MOVIE",
};

void InitGameModes() {
    for (int m = 0; m <= GAME_MODE_COUNT; m++)
        gModeTable[m] = {MODE_NAMES[m], EnterNoHotspots, nullptr, nullptr, nullptr, nullptr, nullptr};
    gModeTable[GAME_MODE_MAP_BACKDROP].entry = EnterMapBackdrop;
    gModeTable[GAME_MODE_TEXT_ENTRY].entry = nullptr; // the entry runs over the screen as it is
}

void RegisterGameMode(int mode, ModeRoutine entry, ModeRoutine draw, ModeRoutine escape, WindowProc proc) {
    if (mode < 1 || mode > GAME_MODE_COUNT)
        return;
    GameModeInfo& m = gModeTable[mode];
    // A null leaves the earlier routine standing, so the default entry survives a call that names
    // only a draw routine.
    if (entry)
        m.entry = entry;
    if (draw)
        m.draw = draw;
    if (escape)
        m.escape = escape;
    m.proc = proc;
}

// The hotspot list each mode had when another mode was entered over it: a modal box or panel draws
// the screen under it with that list, so the screen's buttons show through it as they were.
struct LeftList {
    // Borrowed, not copied: the array must outlive the mode, and a later draw sees its entries as
    // they are by then.
    Hotspot* list;
    int16_t count;
};
// A null list means the mode has not been left yet; DrawScreenUnder then draws with the current
// list.
static LeftList sListLeft[GAME_MODE_COUNT + 1];

void DrawScreenUnder(int mode) {
    DrawRoutine draw = ModeDrawRoutine(mode);
    if (!draw)
        return;
    // Kept so that the box gets its own list back after the draw; otherwise its buttons would no
    // longer be the current ones.
    Hotspot* list = gHotspotList;
    int16_t count = gHotspotCount;
    // Set directly, not by SetHotspotList: the box's pressed button must stay pressed.
    if (mode >= 1 && mode <= GAME_MODE_COUNT && sListLeft[mode].list) {
        gHotspotList = sListLeft[mode].list;
        gHotspotCount = sListLeft[mode].count;
    }
    // Only the hotspot list is exchanged: gGameMode still names the box's mode while the screen
    // under it draws.
    draw();
    gHotspotList = list;
    gHotspotCount = count;
}

static void EnterGameMode(int mode, bool redraw) {
    // Has to come before the entry routine, which usually replaces the current list. Opening the
    // yes/no box (28) over the map (5) stores the map's list in row 5.
    if (gGameMode >= 1 && gGameMode <= GAME_MODE_COUNT)
        sListLeft[gGameMode] = {gHotspotList, gHotspotCount};
    gDirtyOverflow = 1;
    CallSeam(gSeams.setCursorShape, 0);
    CallSeam(gSeams.hidePopupText);
    // Both are set before the entry runs, so an entry routine already finds its own mode in
    // gGameMode and the one left in gLastGameMode.
    gLastGameMode = gGameMode;
    gGameMode = mode;
    // A number outside the table gets the map's entry, yet gGameMode keeps the odd number.
    ModeRoutine entry =
        (mode >= 1 && mode <= GAME_MODE_COUNT) ? gModeTable[mode].entry : gModeTable[GAME_MODE_MAP].entry;
    if (entry)
        entry();
    if (redraw)
        RequestRedraw(true);
}

// Asking for the current mode does nothing at all, not even a redraw; ReenterGameMode is the way
// to run the entry again.
void SetGameMode(int mode, bool redraw) {
    if (mode != gGameMode)
        EnterGameMode(mode, redraw);
}

void ReenterGameMode() { EnterGameMode(gGameMode, true); }

// Swaps the current and the last mode: with 28 opened over 5, the call makes 5 current and 28 the
// last, so a second call would return to 28.
void RestoreGameMode() {
    int current = gGameMode;
    // Set here because the switch below asks for no redraw, and does nothing when both modes are
    // the same.
    gRedrawNeeded = 1;
    SetGameMode(gLastGameMode, false);
    // Written again after the switch, so it names the mode left even if the entry routine changed
    // modes itself.
    gLastGameMode = current;
}

void HandleCommand(int command) {
    // During another's turn every command but the chat is dropped, Escape and Ctrl+Q included.
    if (!IsLocalTurn()) {
        // The chat stays open to a person waiting for another's turn: the map screen takes the key.
        if (command == CMD_CHAT && gModeTable[GAME_MODE_MAP].command)
            gModeTable[GAME_MODE_MAP].command(command);
        return;
    }
    // Mode 0 stands for a number without a row; the lookups below then call nothing.
    int mode = (gGameMode >= 1 && gGameMode <= GAME_MODE_COUNT) ? gGameMode : 0;
    // Escape is settled here and never reaches a command routine.
    if (command == CMD_ESCAPE) {
        if (mode && gModeTable[mode].escape)
            gModeTable[mode].escape();
        return;
    }
    if (mode && gModeTable[mode].command)
        gModeTable[mode].command(command);
    // Reached even after the mode's command routine was given the same command, and also in a mode
    // without one.
    if (command == CMD_QUIT && AskSeam(gSeams.confirmQuit, true))
        endgame(__LINE__, "Modes");
}
