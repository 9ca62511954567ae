// MapKeys.cpp -- the map screen's keyboard commands (the command column of mode 5)
#include "screens/MapKeys.h"
#include "screens/MapScreen.h"
#include "screens/Unitpanel.h"
#include "engine/Hotspot.h"
#include "engine/MainLoop.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "world/AirMission.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <algorithm>

// A key presses the button as a click does: the button's routine reads gActiveButton.
static void PressMainColumn(int button) {
    // PressMainButton takes no argument and switches on this global, so it has to be set before
    // the call.
    gActiveButton = int16_t(button);
    PressMainButton();
}

// Works with the options panel closed too: PressOptionsPanelButton switches on gActiveButton
// alone, and RefreshOptionsPanel returns at once when the panel's list is not the current one.
static void PressOptionsPanel(int button) {
    gActiveButton = int16_t(button);
    PressOptionsPanelButton();
}

// May be null, so the callers below test the result before they use it.
static Unit* SelectedUnit() { return GetUnitPtr(gCurrentPlayer, gSelectedUnit); }

// Commands sent through PressMainColumn follow that routine's rules, such as ignoring a press
// while gAnimating is set; commands handled right here do not. PressMainButton does not look at an
// entry's greyed flag, so undo, deploy and chat test their condition before pressing.
void MapScreenCommand(int command) {
    switch (command) {
    case CMD_AIR_MISSIONS: PressMainColumn(MAIN_BUTTON_AIR_MISSIONS); break;
    case CMD_NEXT_UNIT: PressMainColumn(MAIN_BUTTON_NEXT_UNIT); break;
    case CMD_UNDO_MOVE:
        if (CanUndoMove())
            PressMainColumn(MAIN_BUTTON_UNDO_MOVE);
        break;
    case CMD_PURCHASE: PressMainColumn(MAIN_BUTTON_PURCHASE); break;
    case CMD_DEPLOY:
        // The test is not free of effects: it rebuilds the place table for the current player.
        if (HasUnitsToDeploy())
            PressMainColumn(MAIN_BUTTON_DEPLOY);
        break;
    case CMD_ARMY: PressMainColumn(MAIN_BUTTON_ARMY); break;
    case CMD_INSPECT_UNIT:
        // The assignment inside the test sets the unit before the mode opens; a null result leaves
        // the player on the map.
        if (gSelectedUnit != -1 && (gInspectUnitPtr = SelectedUnit()))
            SetGameMode(GAME_MODE_INSPECT_UNIT, true);
        break;
    case CMD_UNIT_VIEW:
        if ((gUnitPanelPtr = SelectedUnit()))
            SetGameMode(GAME_MODE_UNIT_VIEW, true);
        break;
    case CMD_AIR_LAYER: PressMainColumn(MAIN_BUTTON_AIR_LAYER); break;
    case CMD_STRATEGIC_MAP: PressMainColumn(MAIN_BUTTON_STRATEGIC_MAP); break;
    case CMD_END_TURN: PressMainColumn(MAIN_BUTTON_END_TURN); break;
    case CMD_CHAT:
        if (gMultiPlayerActive)
            PressMainColumn(MAIN_BUTTON_CHAT);
        break;
    case CMD_UNIT_POPUPS: PressMainColumn(MAIN_KEY_UNIT_POPUPS); break;
    case CMD_TOGGLE_UNIT_FLAG:
        // The flag is flipped with exclusive or, so a second press puts it back as it was.
        if (gSelectedUnit != -1)
            if (Unit* u = SelectedUnit())
                u->flags ^= UNIT_SKIP_READY;
        break;
    case CMD_PREVIOUS_UNIT:
        // With -1 nothing is activated, but the view and the buttons are still refreshed, since
        // the selection may have been dropped.
        gSelectedUnit = int16_t(PreviousReadyUnit());
        if (gCurrentPlayer != -1 && gSelectedUnit != -1)
            SetUnitActive(gCurrentPlayer, gSelectedUnit, true, false);
        RequestRedraw(true); // the outline and the shaded range are drawn on the work map
        UpdateMainButtons();
        break;
    case CMD_SCENARIO_INFO: PressOptionsPanel(OPTIONS_SCENARIO_INFO); break;
    case CMD_TEXT_PAGE: SetGameMode(GAME_MODE_TEXT_PAGE, true); break; // the key commands' page
    case CMD_SOUND_EFFECTS: ToggleSoundEffects(); break;
    case CMD_MUSIC: ToggleMusic(); break;
    case CMD_HIDE_UNITS: PressOptionsPanel(OPTIONS_HIDE_UNITS); break;
    case CMD_HEX_GRID:
        if (!gStrategicMap)
            PressOptionsPanel(OPTIONS_HEX_GRID);
        break;
    case CMD_AIR_TRANSPORT:
        // Set before the order because OrderAirTransport takes no argument. The pointer is
        // replaced even when the check then fails, and the same holds for supply and reinforcement
        // below.
        gUnitPanelPtr = SelectedUnit();
        if (gUnitPanelPtr && CanFlyAirMission(gUnitPanelPtr, 2, gCurrentPlayer))
            OrderAirTransport();
        break;
    case CMD_SUPPLY:
        gUnitPanelPtr = SelectedUnit();
        // Besides the supply check this turns down a unit of another player.
        if (gUnitPanelPtr && CanResupplyUnit(gUnitPanelPtr))
            SupplyPanelUnit();
        break;
    case CMD_REINFORCE:
        gUnitPanelPtr = SelectedUnit();
        if (gUnitPanelPtr && CanReinforceUnit(gUnitPanelPtr))
            ReinforcePanelUnit();
        break;
    case CMD_STRENGTH_MARKS:
        gShowStrengthMarks = uint8_t(1 - gShowStrengthMarks);
        HookRedrawMapObjects(false, true);
        RequestRedraw(true);
        break;
    case CMD_CENTRE_ON_UNIT:
        if (Unit* u = SelectedUnit())
            CentreViewOnObject(u->mapObject, true);
        break;
    case CMD_SAVE_GAME:
    case CMD_LOAD_GAME:
        // A network game can be neither saved nor loaded from here. The return mode is set before
        // the switch, so it is in place when the save or load screen opens.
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
    case CMD_SCROLL_UP:
        ScrollMap(0, -std::max<int>(gScrollStep, HEX_HEIGHT));
        gRedrawNeeded = 1;
        break;
    case CMD_SCROLL_LEFT:
        ScrollMap(-std::max<int>(gScrollStep, HEX_COLUMN_PITCH), 0);
        gRedrawNeeded = 1;
        break;
    case CMD_SCROLL_DOWN:
        ScrollMap(0, std::max<int>(gScrollStep, HEX_HEIGHT));
        gRedrawNeeded = 1;
        break;
    case CMD_SCROLL_RIGHT:
        ScrollMap(std::max<int>(gScrollStep, HEX_COLUMN_PITCH), 0);
        gRedrawNeeded = 1;
        break;
    case CMD_FULL_SCREEN_MAP: ToggleFullScreenMap(); break;
    // The sum is taken as int and capped before it is narrowed: a step of 76 gives 84 and is
    // stored as 80.
    case CMD_SCROLL_FASTER: gScrollStep = uint8_t(gScrollStep + 8 > 80 ? 80 : gScrollStep + 8); break;
    case CMD_SCROLL_SLOWER:
        // The step stays at 8 or more: 12 would give 4 and is stored as 8, and at 8 the key does
        // nothing.
        if (gScrollStep > 8)
            gScrollStep = uint8_t(gScrollStep - 8 < 8 ? 8 : gScrollStep - 8);
        break;
    case CMD_DOSSIER:
        gDossierShown = -1;
        SetGameMode(GAME_MODE_DOSSIER, true);
        break;
    case CMD_WEATHER_RULE:
        // The key changes just this program's own variable and sends nothing to other players, so
        // it is ignored in a network game. The ammunition rule below is treated alike.
        if (!gMultiPlayerActive)
            gWeatherEffects = uint8_t(1 - gWeatherEffects);
        break;
    case CMD_AMMO_RULE:
        if (!gMultiPlayerActive)
            gAmmoRule = uint8_t(1 - gAmmoRule);
        break;
    }
}
