// Modes.h -- game modes and their table, mode switching, and the accelerator table whose commands the modes take
#pragma once
#include "engine/Draw.h"
#include "world/State.h"
#include <cstdint>
#include "platform/sdl/Messages.h"

struct Unit;

enum : uint16_t {
    CMD_AIR_MISSIONS = 40002,
    CMD_NEXT_UNIT = 40008,
    CMD_UNDO_MOVE = 40009,
    CMD_PURCHASE = 40010,
    CMD_DEPLOY = 40011,
    CMD_ARMY = 40012,
    CMD_INSPECT_UNIT = 40013,
    CMD_UNIT_VIEW = 40014,
    CMD_AIR_LAYER = 40015,
    CMD_STRATEGIC_MAP = 40016,
    CMD_NONE_SHIFT_R = 40017,
    CMD_END_TURN = 40018,
    CMD_CHAT = 40019,
    CMD_UNIT_POPUPS = 40020,
    CMD_TOGGLE_UNIT_FLAG = 40021,
    CMD_PREVIOUS_UNIT = 40022,
    CMD_SCENARIO_INFO = 40023,
    CMD_TEXT_PAGE = 40024,
    CMD_SOUND_EFFECTS = 40025,
    CMD_MUSIC = 40026,
    CMD_NONE_5 = 40027,
    CMD_HIDE_UNITS = 40028,
    CMD_HEX_GRID = 40029,
    CMD_AIR_TRANSPORT = 40031,
    CMD_SUPPLY = 40032,
    CMD_REINFORCE = 40033,
    CMD_STRENGTH_MARKS = 40034,
    CMD_CENTRE_ON_UNIT = 40035,
    CMD_SAVE_GAME = 40036,
    CMD_LOAD_GAME = 40037,
    CMD_QUIT = 40038,
    CMD_QUICK_SAVE = 40039,
    CMD_SCROLL_UP = 40042,
    CMD_SCROLL_DOWN = 40043,
    CMD_SCROLL_LEFT = 40044,
    CMD_SCROLL_RIGHT = 40045,
    CMD_ESCAPE = 40046,
    CMD_FULL_SCREEN_MAP = 40047,
    CMD_SCROLL_FASTER = 40048,
    CMD_SCROLL_SLOWER = 40049,
    CMD_NONE_ALT_A = 40050,
    CMD_DOSSIER = 40051,
    CMD_WEATHER_RULE = 40052,
    CMD_AMMO_RULE = 40053,
};

enum { ACCELERATOR_COUNT = 44 };
extern const Accelerator gAccelTable[ACCELERATOR_COUNT];

typedef void (*ModeRoutine)();
typedef void (*CommandRoutine)(int command);

// One row of the game-mode table: everything a screen answers while its mode is current. The
// screens' (and editor's, network's, engine's) Register... routines fill the rows at start-up:
// entry, draw, escape and proc through RegisterGameMode, overlay and command directly.
struct GameModeInfo {
    const char* name;       // the mode's constant, by InitGameModes; for test and debug output
    ModeRoutine entry;      // by SetGameMode, ReenterGameMode: makes the screen's hotspot list current, sets it up
    ModeRoutine draw;       // the frame draw (DrawFrame, DrawScreenUnder); null: nothing drawn
    ModeRoutine overlay;    // by DrawFrame over the screen under a menu (12), yes/no (28) or message panel (33)
    ModeRoutine escape;     // by HandleCommand, the Escape key; null: nothing
    CommandRoutine command; // by HandleCommand, the other keyboard commands, on a local turn only; null: none
    WindowProc proc;        // by WndProcByMode, every window message; null: MainWndProc
};
extern GameModeInfo gModeTable[GAME_MODE_COUNT + 1];

// A screen module fills its modes' row (overlay and command directly in gModeTable); a null
// argument keeps what the row has.
void RegisterGameMode(int mode, ModeRoutine entry, ModeRoutine draw, ModeRoutine escape, WindowProc proc);
// Every row back to its defaults (start-up and tests): an entry that makes an empty hotspot list
// current (none for the text entry, the map view's own for mode 1), every other member null.
void InitGameModes();

void SetGameMode(int mode, bool redraw);
// The current screen set up afresh, as when it is entered from another (its state changed under it).
void ReenterGameMode();
void RestoreGameMode();
// Draws mode's screen (an unknown mode: the map screen) with the hotspot list it showed when the
// current mode was entered over it: the screen under a modal box or panel.
void DrawScreenUnder(int mode);
// A keyboard command: Escape to the mode's escape, the rest to its command column, then Ctrl+Q.
void HandleCommand(int command);

// Screen state that more than one screen, or a screen and the engine, read and change.
// Placement state, owned by the placement rules.
extern uint8_t gPlaceFacing;
extern int16_t gLastPlacedUnit;
extern uint8_t gDeployZoneRule;
extern uint8_t gShowStrengthMarks;
extern int gMenuReturnMode;
extern int gDossierShown;
extern Unit* gInspectUnitPtr;
extern uint8_t gChatWindowOpen;
extern uint8_t gChatNewLine; // a chat line came in unseen: blinking buttons blink
extern uint8_t gUnitPopups;  // unit status goes to a pop-up instead of the bottom bar
extern int16_t gHoverCol;
extern int16_t gHoverRow;
