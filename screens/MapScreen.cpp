// MapScreen.cpp -- the main map screen: frame, status boxes, button column, panels, volume sliders and END TURN
#include "screens/MapScreen.h"
#include "screens/Chat.h"
#include "screens/CampaignFlow.h"
#include "screens/Mapclick.h"
#include "screens/MapKeys.h"
#include "screens/Start.h"
#include "screens/TurnScreens.h"
#include "engine/Music.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Memory.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstring>

// Runs the map screen in its four modes: it draws the map with its frame, handles the buttons and
// sliders, and decides which of them work at the moment. The bits of gMainPanelFlags choose one of
// four hotspot lists (column, options, sound, full map); SwitchMainPanel changes the bits and
// InitMainScreen then makes the matching list current and refreshes it. A press reaches the click
// routines through gActiveButton, so code that presses a button itself must set that first.
// DrawMainScreen paints the map, then what moves on it, then the frame and buttons.
// RegisterMainScreen ties all this to the engine.
enum : int { STATUS_BOX_FIRST = 4, STATUS_BOX_LAST = 6 };
enum : int { BAR_COLOUR = COLOUR_BLACK };
// Thumb tops in screen pixels. The loudest position has the smaller value because y grows
// downwards: 15 steps of 11 pixels lead from 242 up to 77 for music, and from 494 up to 329 for
// effects.
enum : int { MUSIC_TOP_MAX = 77, MUSIC_TOP_MIN = 244, EFFECTS_TOP_MAX = 329, EFFECTS_TOP_MIN = 494 };
// The slider code subtracts half of this, 8, from the mouse position so that the thumb is centred
// on the pointer.
enum : int { THUMB_HEIGHT = 16 };
enum : int { GUI_NO_SCENARIO_TEXT = 86 };

static void DrawMainButtonBackground(int index);
static void HoverMainButton();
static void HoverMapEntry();

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PICTURE | HOTSPOT_DRAW_BEFORE;
// The same as BUTTON with the greyed flag in place of the active one; UpdateMainButtons switches
// such entries on when their action becomes possible.
constexpr uint16_t GREYED_BUTTON = HOTSPOT_GREYED | HOTSPOT_VISIBLE | HOTSPOT_PICTURE | HOTSPOT_DRAW_BEFORE;
// Has no picture of its own, since DrawMainScreen paints the map beneath it.
constexpr uint16_t MAP_AREA = HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE;
// Closes each list below, which is why the arrays hold one element more than their usable entries.
constexpr Hotspot END_ENTRY = {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

// Places button n of the column: 25 pixels square, 36 pixels from one top to the next. Button 2
// runs from y 113 to 138.
#define COLUMN_BUTTON(flags, n, pic, text)                                                                             \
    {                                                                                                                  \
        uint16_t(flags), 762, int16_t(41 + 36 * (n)), 787, int16_t(66 + 36 * (n)), pic, text, 0,                       \
            DrawMainButtonBackground, nullptr, PressMainButton, nullptr, HoverMainButton                               \
    }

// The order is fixed, because the MAIN_ constants index this list and gActiveButton carries the
// same index. The list also changes at run time: UpdateMainButtons sets flags in it and exchanges
// the picture and text of END TURN. The map area overlaps the buttons and stands after them.
Hotspot gMainColumnList[MAIN_COLUMN_COUNT + 1] = {
    COLUMN_BUTTON(BUTTON, 0, 105, 487),
    COLUMN_BUTTON(BUTTON, 1, 69, 39),
    COLUMN_BUTTON(GREYED_BUTTON, 2, 71, 40),
    COLUMN_BUTTON(BUTTON, 3, 81, 45),
    COLUMN_BUTTON(GREYED_BUTTON, 4, 78, 243),
    COLUMN_BUTTON(BUTTON, 5, 89, 46),
    COLUMN_BUTTON(BUTTON, 6, 76, 47),
    COLUMN_BUTTON(BUTTON, 7, 75, 48),
    COLUMN_BUTTON(BUTTON | HOTSPOT_BLINK, 8, 87, 51),
    COLUMN_BUTTON(BUTTON, 9, 90, 50),
    COLUMN_BUTTON(BUTTON, 10, 91, 60),
    COLUMN_BUTTON(BUTTON, 11, 77, 53),
    {BUTTON, 762, 527, 787, 552, 83, 49, 0, DrawMainButtonBackground, nullptr, PressMainButton, nullptr,
     HoverMainButton},
    // The chat window's top strip does nothing itself: a click there goes on to the map below.
    {HOTSPOT_ACTIVE | HOTSPOT_TRANSPARENT | HOTSPOT_DRAW_BEFORE, 20, 43, 334, 54, -1, -1, 0, DrawMainButtonBackground,
     nullptr, nullptr, nullptr, nullptr},
    {HOTSPOT_TRANSPARENT | HOTSPOT_DRAW_BEFORE, 10, 576, 790, 594, -1, -1, 0, DrawMainButtonBackground, nullptr,
     ClickChatLine, nullptr, nullptr},
    {MAP_AREA, 0, 22, 799, 571, -1, -1, 0, DrawMainButtonBackground, nullptr, HandleMapClick, HandleMapRightClick,
     HoverMapEntry},
    END_ENTRY,
};
static_assert(MAIN_BUTTON_END_TURN == MAIN_COLUMN_END_TURN, "the engine presses END TURN by this index");

// Unlike the column's macro this takes the top itself, as the panel's buttons are 54 pixels apart
// with a larger gap before the last.
#define PANEL_BUTTON(top, pic, text, click)                                                                            \
    {                                                                                                                  \
        BUTTON, 762, int16_t(top), 787, int16_t((top) + 25), pic, text, 0, DrawMainButtonBackground, nullptr, click,   \
            nullptr, HoverMainButton                                                                                   \
    }

// Indexed by the OPTIONS_ constants. The map entry keeps its click handlers, so the map can still
// be used while this panel is open.
Hotspot gOptionsPanelList[9] = {
    PANEL_BUTTON(95, 129, 423, PressOptionsPanelButton),
    PANEL_BUTTON(149, 102, 422, PressOptionsPanelButton),
    PANEL_BUTTON(203, 85, 56, PressOptionsPanelButton),
    PANEL_BUTTON(257, 84, 61, PressOptionsPanelButton),
    PANEL_BUTTON(311, 82, 55, PressOptionsPanelButton),
    PANEL_BUTTON(365, 139, 574, PressOptionsPanelButton),
    PANEL_BUTTON(527, 98, 440, PressOptionsPanelButton),
    {MAP_AREA, 0, 22, 799, 571, -1, -1, 0, DrawMainButtonBackground, nullptr, HandleMapClick, HandleMapRightClick,
     HoverMapEntry},
    END_ENTRY,
};

static void ClickVolumeTrack();

// Entries 0 to 2 belong to music and 3 to 5 to effects, a split DragVolumeThumb relies on. The
// thumbs' rectangles here are just starting values, since SetThumbTop moves them. The map entry
// has a hover handler but no click handlers, so map clicks do nothing while this panel is open.
Hotspot gSoundPanelList[9] = {
    {BUTTON, 762, 41, 787, 66, 106, 441, 0, DrawMainButtonBackground, nullptr, PressSoundPanelButton, nullptr,
     HoverMainButton},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PICTURE | HOTSPOT_DRAW_BEFORE | HOTSPOT_KEEP_PRESS, 760, 72, 768, 88,
     111, -1, 0, DrawMainButtonBackground, nullptr, nullptr, nullptr, DragVolumeThumb},
    {HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE, 760, 85, 799, 252, -1, -1, 0, DrawMainButtonBackground, nullptr,
     ClickVolumeTrack, ClickVolumeTrack, DragVolumeThumb},
    {BUTTON, 762, 293, 787, 318, 107, 442, 0, DrawMainButtonBackground, nullptr, PressSoundPanelButton, nullptr,
     HoverMainButton},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PICTURE | HOTSPOT_DRAW_BEFORE | HOTSPOT_KEEP_PRESS, 760, 322, 768, 338,
     111, -1, 0, DrawMainButtonBackground, nullptr, nullptr, nullptr, DragVolumeThumb},
    {HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE, 760, 337, 799, 502, -1, -1, 0, DrawMainButtonBackground, nullptr,
     ClickVolumeTrack, ClickVolumeTrack, DragVolumeThumb},
    {BUTTON, 762, 527, 787, 552, 98, 440, 0, DrawMainButtonBackground, nullptr, PressSoundPanelButton, nullptr,
     HoverMainButton},
    {HOTSPOT_DRAW_BEFORE, 0, 22, 799, 571, -1, -1, 0, DrawMainButtonBackground, nullptr, nullptr, nullptr,
     HoverMapEntry},
    END_ENTRY,
};

static void PressFullMapButton();

// The map entry spans the full 800 by 600 pixels here, where the other lists leave room for the
// bars above and below.
Hotspot gFullMapList[4] = {
    {BUTTON, 762, 420, 787, 444, 75, 48, 0, DrawMainButtonBackground, nullptr, PressFullMapButton, nullptr,
     HoverMainButton},
    {BUTTON, 762, 450, 787, 474, 91, 60, 0, DrawMainButtonBackground, nullptr, PressFullMapButton, nullptr,
     HoverMainButton},
    {MAP_AREA, 0, 0, 799, 599, -1, -1, 0, DrawMainButtonBackground, nullptr, HandleMapClick, HandleMapRightClick,
     HoverMapEntry},
    END_ENTRY,
};

// ---- predicates ----

bool IsNetworkGame() { return gMultiPlayerActive; }

// Not a pure question: with no unit selected it also withdraws the permission, so selecting a unit
// afterwards does not bring an old undo back.
bool CanUndoMove() {
    if (gSelectedUnit == -1)
        gUndoAllowed = 0;
    return gUndoAllowed != 0;
}

// Accepts null and answers false for it, so the two functions below pass on nothing but an
// existing unit of the current player. Orders are also refused while an air mission is being aimed
// or flown.
static bool MayOrderUnit(const Unit* unit) {
    return unit && unit->player == gCurrentPlayer && gGameMode != GAME_MODE_AIR_MISSION_RUNNING &&
           gGameMode != GAME_MODE_AIR_MISSION_TARGET;
}

bool CanResupplyUnit(Unit* unit) { return MayOrderUnit(unit) && CheckSupply(unit); }
bool CanReinforceUnit(Unit* unit) { return MayOrderUnit(unit) && CheckReplacements(unit); }

// Answers by rebuilding the place table, so the table and gPlaceCount belong to the current player
// afterwards. The range test comes first because the player number can be -1.
bool HasUnitsToDeploy() {
    if (gCurrentPlayer < 0 || gCurrentPlayer >= MAX_PLAYERS)
        return false;
    BuildPlaceTable(gCurrentPlayer);
    return gPlaceCount > 0;
}

// Escape during target choice gives the mission up.
static void CancelAirMissionSeam() { CallSeam(gSeams.cancelAirMission); }

static bool MissionPossible() {
    return gCurrentPlayer >= 0 && AskSeam(gSeams.airMissionPossible, false, int(gCurrentPlayer));
}

// ---- frame and bars ----

void ClearTopBar() { FillRectColor(0, 0, 800, 22, ColorToPixel(BAR_COLOUR)); }
// Together with the top bar, which ends at y 22, this leaves rows 22 to 571 for the map.
void ClearBottomBar() { FillRectColor(0, 572, 800, 600, ColorToPixel(BAR_COLOUR)); }
void ClearScreenBars() {
    ClearTopBar();
    ClearBottomBar();
}

// Must follow the clearing of the bars, which would paint over the corner shapes. Shape 0 serves
// both left corners, while the right ones have a shape each.
static void DrawScreenCorners() {
    DrawShape(&gScreenTarget, &gMainBarShapes, 0, 0, 0);
    DrawShape(&gScreenTarget, &gMainBarShapes, 1, 796, 0);
    DrawShape(&gScreenTarget, &gMainBarShapes, 0, 0, 570);
    DrawShape(&gScreenTarget, &gMainBarShapes, 2, 796, 570);
}

void DrawScreenFrame() {
    ClearScreenBars();
    DrawScreenCorners();
    DrawCurrentHotspots();
}

// gFullRedraw is a one-time request: the bars and corners are painted once and the flag is
// dropped. In other frames just the hotspots are drawn, which leaves text already in the bars
// standing.
void RefreshScreenFrame() {
    if (gFullRedraw) {
        DrawScreenFrame();
        gFullRedraw = 0;
    } else {
        DrawCurrentHotspots();
    }
}

// ---- the column ----

static bool SoundPanelOpen() { return gMainPanelFlags & MAIN_PANEL_SOUND; }

// Works out anew, from the mode and the state of the game, which column buttons can be pressed. It
// changes nothing in the column while another list is current; MakeMainListCurrent calls it again
// when the column returns.
void UpdateMainButtons() {
    if (gHotspotList != gMainColumnList) {
        if (gHotspotList == gOptionsPanelList)
            RefreshOptionsPanel();
        return;
    }
    Hotspot* l = gMainColumnList;
    if (gGameMode == GAME_MODE_AIR_MISSION_TARGET) {
        // The loop starts at the second button on purpose: the air mission button is left alone
        // because pressing it in this mode cancels the mission.
        for (int i = MAIN_BUTTON_NEXT_UNIT; i <= MAIN_BUTTON_GAME_MENU; i++)
            SetListButtonActive(l, i, false);
        SetListButtonActive(l, MAIN_BUTTON_AIR_LAYER, true);
        SetListButtonActive(l, MAIN_MAP_ENTRY, true);
    } else if (gGameMode == GAME_MODE_AIR_MISSION_RUNNING) {
        // While a mission runs the whole column and the map are off. The early return also skips
        // the check marks and the drawing at the end.
        for (int i = MAIN_BUTTON_AIR_MISSIONS; i <= MAIN_BUTTON_GAME_MENU; i++)
            SetListButtonActive(l, i, false);
        l[MAIN_MAP_ENTRY].flags &= ~HOTSPOT_ACTIVE;
        return;
    } else if (gGameMode == GAME_MODE_FINAL_MAP) {
        // The air layer and strategic map buttons keep the state they had, so the final map can
        // still be looked at in both ways.
        for (int i = MAIN_BUTTON_AIR_MISSIONS; i <= MAIN_BUTTON_GAME_MENU; i++)
            if (i != MAIN_BUTTON_AIR_LAYER && i != MAIN_BUTTON_STRATEGIC_MAP)
                SetListButtonActive(l, i, false);
        // END TURN takes the picture and text of the panels' closing button, as it now leaves the
        // scenario. The normal branch below puts 77 and 53 back, which is needed because the list
        // outlives the scenario.
        l[MAIN_BUTTON_END_TURN].picture = 98;
        l[MAIN_BUTTON_END_TURN].text = 440;
        SetListButtonActive(l, MAIN_BUTTON_END_TURN, true);
        SetListButtonActive(l, MAIN_MAP_ENTRY, true);
    } else {
        // First everything follows whose turn it is, then exceptions are laid over it, so the
        // order matters. In a network game the air layer, the menu and the chat stay usable during
        // another player's turn.
        bool local = IsLocalTurn();
        for (int i = MAIN_BUTTON_AIR_MISSIONS; i <= MAIN_BUTTON_GAME_MENU; i++)
            SetListButtonActive(l, i, local);
        SetListButtonActive(l, MAIN_MAP_ENTRY, true);
        SetListButtonActive(l, MAIN_BUTTON_CHAT, IsNetworkGame());
        if (IsNetworkGame()) {
            SetListButtonActive(l, MAIN_BUTTON_AIR_LAYER, true);
            SetListButtonActive(l, MAIN_BUTTON_GAME_MENU, true);
        }
        l[MAIN_BUTTON_END_TURN].picture = 77;
        l[MAIN_BUTTON_END_TURN].text = 53;
        // Narrows the buttons just switched on to those with something to do. On another player's
        // turn these questions are not asked and the buttons stay off.
        if (local) {
            SetListButtonActive(l, MAIN_BUTTON_AIR_MISSIONS, MissionPossible());
            SetListButtonActive(l, MAIN_BUTTON_NEXT_UNIT, HasAnotherReadyUnit());
            SetListButtonActive(l, MAIN_BUTTON_UNDO_MOVE, CanUndoMove());
            SetListButtonActive(l, MAIN_BUTTON_DEPLOY, HasUnitsToDeploy());
        }
    }
    // Sets or clears the check mark without touching the other flags; the drawing comes at the
    // end.
    auto check = [&](int i, bool on) {
        l[i].flags = uint16_t(on ? l[i].flags | HOTSPOT_CHECKED : l[i].flags & ~HOTSPOT_CHECKED);
    };
    check(MAIN_BUTTON_STRATEGIC_MAP, gStrategicMap != 0);
    check(MAIN_BUTTON_AIR_LAYER, gAirLayer != 0);
    check(MAIN_BUTTON_CHAT, gChatWindowOpen != 0);
    if (SoundPanelOpen())
        for (int i = MAIN_BUTTON_AIR_MISSIONS; i <= MAIN_BUTTON_STRATEGIC_MAP; i++)
            SetListButtonActive(l, i, false);
    DrawCurrentHotspots();
}

// Forgetting the hovered column and marking the status dirty makes ShowHoverStatus write its text
// again even though the pointer has not moved.
static void RefreshHover() {
    gHoverCol = -1;
    gMapClick.statusDirty = 1;
    ShowHoverStatus();
}

// After a change of list the pointer may rest on a different entry without having moved. The old
// help index is dropped, as it counted in the former list, and a mouse move is replayed at the
// present position; if nothing takes it, the popup goes.
static void RescanPointer() {
    gHoverCol = -1;
    SetHelpHotspot(-1);
    if (!scanbuttons(WM_MOUSEMOVE, gMouseX, gMouseY))
        HidePopupText();
}

// Before a turn changes hands the map is shown plainly, without panels or the strategic map.
static void ClosePanelsAndStrategicMap() {
    CloseMainPanels();
    if (gStrategicMap)
        ToggleStrategicMap();
}

// Ends the turn in the way the game needs. The final map leaves the scenario instead, and an
// e-mail game marks the player done and goes to the save screen without calling EndTurn here. Any
// other game ends the turn at once.
static void EndTurnNow() {
    ClosePanelsAndStrategicMap();
    if (gGameMode == GAME_MODE_FINAL_MAP) {
        LeaveEndedScenario();
    } else if (gStart.emailGame) {
        // The player number is tested because it indexes the table directly.
        if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS)
            gPlayerTable[gCurrentPlayer].done = 1;
        gMenuReturnMode = GAME_MODE_MAP;
        SetGameMode(GAME_MODE_SAVE_GAME, true);
    } else {
        // Saved before EndTurn, so the file holds the position before the turn passes on. A
        // network game is not saved.
        if (!IsNetworkGame())
            CallSeam(gSeams.quickSaveGame);
        EndTurn(false);
    }
    UpdateMainButtons();
}

// The common routine for clicks, keys, Escape and the engine's seam, all of which name the button
// in gActiveButton. Presses during an animation are dropped, not kept for later.
void PressMainButton() {
    if (gAnimating)
        return;
    switch (gActiveButton) {
    case MAIN_BUTTON_AIR_MISSIONS:
        // The same button starts and cancels a mission, depending on the mode. The possibility is
        // tested again here because a key press can arrive while the button is greyed.
        if (gGameMode == GAME_MODE_AIR_MISSION_TARGET)
            CallSeam(gSeams.cancelAirMission);
        else if (MissionPossible())
            SetGameMode(GAME_MODE_AIR_MISSION, true);
        break;
    case MAIN_BUTTON_NEXT_UNIT:
        gSelectedUnit = int16_t(NextReadyUnit());
        SetCursorShape(0);
        // The outline and the shaded range are drawn on the work map: the view shows them redrawn.
        if (gSelectedUnit != -1 && SetUnitActive(gCurrentPlayer, gSelectedUnit, true, false))
            RequestRedraw(true);
        UpdateMainButtons();
        RefreshHover();
        break;
    case MAIN_BUTTON_UNDO_MOVE:
        if (Unit* u = GetUnitPtr(gCurrentPlayer, gSelectedUnit)) {
            AbortMove(u, false);
            SetListButtonActive(gMainColumnList, MAIN_BUTTON_UNDO_MOVE, false);
            UpdateMainButtons();
        }
        break;
    case MAIN_BUTTON_PURCHASE: SetGameMode(GAME_MODE_PURCHASE, true); break;
    case MAIN_BUTTON_DEPLOY:
        gDeployZoneRule = 0;
        SetGameMode(GAME_MODE_DEPLOY, true);
        break;
    case MAIN_BUTTON_ARMY: SetGameMode(GAME_MODE_ARMY, true); break;
    case MAIN_BUTTON_AIR_LAYER:
        // The order counts: the objects are redrawn for the new layer before the view is forced to
        // repaint, and the check mark and hover text then follow the new value.
        gAirLayer = uint8_t(1 - gAirLayer);
        RedrawMapObjects(false, true);
        ForceRedraw(0);
        UpdateMainButtons();
        RefreshHover();
        break;
    case MAIN_BUTTON_STRATEGIC_MAP:
        ToggleStrategicMap();
        UpdateMainButtons();
        RefreshHover();
        break;
    case MAIN_BUTTON_CHAT: ToggleChatWindow(); break;
    case MAIN_BUTTON_OPTIONS:
        SwitchMainPanel(0);
        RefreshHover();
        break;
    case MAIN_BUTTON_FULL_MAP:
        ToggleFullScreenMap();
        RefreshHover();
        break;
    case MAIN_BUTTON_END_TURN: EndTurnNow(); break;
    case MAIN_BUTTON_GAME_MENU:
        // Takes the present mode rather than a fixed one, because this routine serves more than
        // one mode of the map screen.
        gMenuReturnMode = gGameMode;
        SetGameMode(GAME_MODE_GAME_MENU, true);
        break;
    case MAIN_KEY_UNIT_POPUPS: gUnitPopups = uint8_t(1 - gUnitPopups); break;
    default: break;
    }
}

// The campaign is tested first, so a campaign scenario goes on in its own flow. A network game
// returns to the setup screen, with gStayInSession set before the switch so that it is already in
// force there.
void LeaveEndedScenario() {
    if (gCampaignRunning) {
        LeaveCampaignScenario();
    } else if (!IsNetworkGame()) {
        SetGameMode(GAME_MODE_START_SCREEN, true);
    } else {
        gStayInSession = 1;
        SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true);
    }
}

// ---- panels ----

void SwitchMainPanel(int kind) {
    // Kind 0 toggles the options panel, 1 the sound panel and 3 the full-screen map. Sound is
    // reached from options and goes back there: opening it clears the options bit, closing it sets
    // that bit again.
    if (kind == 0) {
        gMainPanelFlags ^= MAIN_PANEL_OPTIONS;
    } else if (kind == 1) {
        if (SoundPanelOpen())
            gMainPanelFlags = uint16_t((gMainPanelFlags | MAIN_PANEL_OPTIONS) & ~MAIN_PANEL_SOUND);
        else
            gMainPanelFlags = uint16_t((gMainPanelFlags | MAIN_PANEL_SOUND) & ~MAIN_PANEL_OPTIONS);
    } else if (kind == 3) {
        // Returns early because ToggleFullScreenMap does the redraw and the pointer scan itself.
        gMainPanelFlags ^= MAIN_PANEL_FULL_MAP;
        InitMainScreen();
        return;
    }
    InitMainScreen();
    RequestRedraw(true);
    RescanPointer();
}

// The full-screen map covers the bars, so gFullRedraw is set before the switch to have the frame
// painted again.
void ToggleFullScreenMap() {
    gFullRedraw = 1;
    SwitchMainPanel(3);
    RescanPointer();
    RequestRedraw(true);
}

// Does nothing when neither panel is open, which spares the redraw. The full-screen bit is left as
// it is.
void CloseMainPanels() {
    if (!(gMainPanelFlags & (MAIN_PANEL_OPTIONS | MAIN_PANEL_SOUND)))
        return;
    gMainPanelFlags &= uint16_t(~(MAIN_PANEL_OPTIONS | MAIN_PANEL_SOUND));
    InitMainScreen();
    RequestRedraw(true);
    RescanPointer();
}

// Changes the flag alone; the caller must draw the hotspots for the mark to appear.
void SetChecked(Hotspot* h, bool on) {
    h->flags = uint16_t(on ? h->flags | HOTSPOT_CHECKED : h->flags & ~HOTSPOT_CHECKED);
}

void RefreshOptionsPanel() {
    if (gHotspotList != gOptionsPanelList)
        return;
    // Entry 4 is off while the strategic map is shown, the same rule the hex grid key follows.
    for (int i = 0; i <= 6; i++)
        SetListButtonActive(gOptionsPanelList, i, i != 4 || !gStrategicMap);
    SetChecked(&gOptionsPanelList[OPTIONS_HIDE_UNITS], gHideUnits != 0);
    SetChecked(&gOptionsPanelList[OPTIONS_HEX_GRID], gHexGridOn);
    SetChecked(&gOptionsPanelList[OPTIONS_TIPS], gTipsOn != 0);
    DrawCurrentHotspots();
}

// Draws whatever list is current without testing it, so callers must make sure that the sound
// panel is the one on screen.
void RefreshSoundPanel() {
    SetChecked(&gSoundPanelList[SOUND_PANEL_MUSIC], gSettings.musicOn != 0);
    SetChecked(&gSoundPanelList[SOUND_PANEL_EFFECTS], gSettings.effectsOn != 0);
    for (int i = 0; i <= 6; i++)
        SetListButtonActive(gSoundPanelList, i, true);
    DrawCurrentHotspots();
}

void ToggleHideUnits() {
    gHideUnits = uint8_t(1 - gHideUnits);
    if (gHideUnits) {
        // Order matters when hiding: the saved backgrounds wipe the units off the work map, and
        // the shading is laid on afterwards because restoring them would overwrite it.
        RebuildUnitGrid();
        RestoreObjectBackgrounds();
        // The backgrounds are back on the map: putting them back again later would lay the old
        // shading over the new.
        for (MapObject& o : gMapObjects)
            o.flags &= ~uint32_t(OBJ_BACK_SAVED);
        if (gShadingHook)
            gShadingHook();
        gFullRedraw = 1;
        gRedrawNeeded = 1;
    } else {
        // The grid rebuilt on hiding dropped the selected unit's range; it is still selected.
        if (Unit* s = GetUnitPtr(gCurrentPlayer, gSelectedUnit))
            FillMoveMaps(s, 255, 255);
        RedrawMapObjects(false, true);
    }
}

// "Read the scenario text": the scenario's own text over the map until a click. The key commands keep
// their page (key 2).
static void ShowScenarioText() {
    // The loaded text belongs to this function, which frees it after the message call has
    // returned. A missing or empty text is replaced by a line from the text table, which is not
    // freed.
    char* text = LoadPlayedScenarioDescription();
    ShowMessageUntilClick(text && text[0] ? text : GetText(TEXT_GUI, GUI_NO_SCENARIO_TEXT));
    TrackedFree(text);
}

// The branches that return leave the hover text alone; those that break refresh it, because they
// change the panel or what the map shows.
void PressOptionsPanelButton() {
    switch (gActiveButton) {
    case OPTIONS_SCENARIO_INFO: ShowScenarioInfo(); return;
    case OPTIONS_SCENARIO_TEXT: ShowScenarioText(); return;
    case OPTIONS_SOUND: SwitchMainPanel(1); break;
    case OPTIONS_HIDE_UNITS:
    case OPTIONS_HEX_GRID:
        // Both change the work map, which the view shows only when redrawn.
        if (gActiveButton == OPTIONS_HIDE_UNITS)
            ToggleHideUnits();
        else
            ToggleHexGrid();
        RefreshOptionsPanel();
        RequestRedraw(true);
        break;
    case OPTIONS_TIPS:
        gTipsOn = uint8_t(!gTipsOn);
        RefreshOptionsPanel();
        return;
    case OPTIONS_OK: SwitchMainPanel(0); break;
    default: return;
    }
    RefreshHover();
}

void ToggleMusic() {
    gSettings.musicOn = uint8_t(!gSettings.musicOn);
    if (gSettings.musicOn)
        ResumeMusic();
    else
        StopMusic();
    // The M key can come here from a closed panel, and another mode may have its own hotspots on
    // screen, so the panel is refreshed just when it is open in map mode.
    if (SoundPanelOpen() && gGameMode == GAME_MODE_MAP)
        RefreshSoundPanel();
}

void ToggleSoundEffects() {
    gSettings.effectsOn = uint8_t(!gSettings.effectsOn);
    if (SoundPanelOpen() && gGameMode == GAME_MODE_MAP)
        RefreshSoundPanel();
}

void PressSoundPanelButton() {
    switch (gActiveButton) {
    case SOUND_PANEL_MUSIC: ToggleMusic(); break;
    case SOUND_PANEL_EFFECTS: ToggleSoundEffects(); break;
    case SOUND_PANEL_OK:
        // Goes back to the options panel, not to the column, since closing sound sets the options
        // bit.
        SwitchMainPanel(1);
        RefreshHover();
        break;
    default: break;
    }
}

static void PressFullMapButton() {
    if (gActiveButton == FULL_MAP_STRATEGIC) {
        ToggleStrategicMap();
        RefreshHover();
    } else if (gActiveButton == FULL_MAP_CLOSE) {
        ToggleFullScreenMap();
    }
}

// ---- volume sliders ----

int VolumeThumbTop(bool music, int step) {
    // Turns a volume step from 0 to 15 into the thumb's top, with values beyond the ends held at
    // the ends. Music step 10 gives 242 - 110 = 132, effects step 10 gives 494 - 110 = 384. Music
    // step 0 uses 244 instead of 242, which puts the thumb's centre on the track's last pixel,
    // 252.
    if (music)
        return step >= 15 ? MUSIC_TOP_MAX : step <= 0 ? MUSIC_TOP_MIN : 242 - 11 * step;
    return step >= 15 ? EFFECTS_TOP_MAX : step <= 0 ? EFFECTS_TOP_MIN : 494 - 11 * step;
}

// The reverse of VolumeThumbTop, judged by the thumb's centre. A music top of 132 has its centre
// at 140, which lies in the band 137 to 148 of step 10. Neighbouring bands share their edge pixel,
// and counting down from 15 gives it to the louder step.
int VolumeStepFromThumb(bool music, int top) {
    int c = top + 8;
    for (int n = 15; n >= 0; n--) {
        int lo = music ? 247 - 11 * n : 497 - 11 * n;
        int hi = music ? 258 - 11 * n : 508 - 11 * n;
        int trackTop = music ? 85 : 337, trackBottom = music ? 252 : 502;
        if ((lo > trackTop ? lo : trackTop) <= c && c <= (hi < trackBottom ? hi : trackBottom))
            return n;
    }
    // Reached when the centre lies outside the track, for example a music top of 76 with its
    // centre at 84; callers keep the thumb on the track.
    return 10;
}

// Moves top and bottom together so that the thumb keeps its height. Nothing is drawn, and the old
// place has to be repainted by the caller.
static void SetThumbTop(bool music, int top) {
    Hotspot& t = gSoundPanelList[music ? SOUND_PANEL_MUSIC_THUMB : SOUND_PANEL_EFFECTS_THUMB];
    t.top = int16_t(top);
    t.bottom = int16_t(top + THUMB_HEIGHT);
}

// A step is worth 6 percent, so the loudest step, 15, gives 90. The value is kept in the settings
// and handed to the player of the sound at once.
static void ApplyVolume(bool music, int step) {
    int percent = step * 6;
    if (music) {
        gSettings.musicVolume = int16_t(percent);
        CallSeam(gSeams.setMusicVolume, percent);
    } else {
        gSettings.effectsVolume = int16_t(percent);
        CallSeam(gSeams.setEffectsVolume, percent);
    }
}

// Puts the thumb's centre at y. Near the bottom it snaps to silence: a music click at 245 gives
// top 237, which would count as step 1, but becomes 244 and so step 0. The requested redraw paints
// the panel over the thumb's old place.
int ClickVolumeSlider(bool music, int y) {
    int top = y - 8;
    if (music && top > 236)
        top = MUSIC_TOP_MIN;
    if (!music && top > 486)
        top = EFFECTS_TOP_MIN;
    SetThumbTop(music, top);
    int step = VolumeStepFromThumb(music, top);
    ApplyVolume(music, step);
    gRedrawNeeded = 1;
    return step;
}

static void ClickVolumeTrack() { ClickVolumeSlider(gActiveButton == SOUND_PANEL_MUSIC_TRACK, gMouseY); }

// Called as a hover handler, so it acts just while the left button is held. A drag over the track
// counts as well: the active entry is changed to the thumb of the same slider.
void DragVolumeThumb() {
    if (!gLeftButtonDown)
        return;
    bool music = gActiveButton <= 2;
    gActiveButton = int16_t(music ? 1 : 4);
    // Must come before SetThumbTop, because the background is restored at the place the thumb's
    // rectangle still names.
    DrawMainButtonBackground(gActiveButton);
    int lo = music ? MUSIC_TOP_MAX : EFFECTS_TOP_MAX, hi = music ? MUSIC_TOP_MIN : EFFECTS_TOP_MIN;
    int top = gMouseY - 8;
    // Held within the slider's ends, so dragging past them gives full volume or silence instead of
    // the fallback step.
    top = top < lo ? lo : top > hi ? hi : top;
    SetThumbTop(music, top);
    ApplyVolume(music, VolumeStepFromThumb(music, top));
    RedrawHotspot(gActiveButton);
}

// Sets both thumbs from the stored volumes, without changing the volumes. The division drops the
// remainder: 65 counts as step 10 and gives a music top of 132. A volume of 100 would give 66 and
// is held at 77.
void PlaceScrollThumbs() {
    int top = 242 - (gSettings.musicVolume / 6) * 11;
    if (top < MUSIC_TOP_MAX)
        top = MUSIC_TOP_MAX;
    if (top + THUMB_HEIGHT > 260)
        top = MUSIC_TOP_MIN;
    SetThumbTop(true, top);
    top = 494 - (gSettings.effectsVolume / 6) * 11;
    if (top < EFFECTS_TOP_MAX)
        top = EFFECTS_TOP_MAX;
    if (top + THUMB_HEIGHT > 510)
        top = EFFECTS_TOP_MIN;
    SetThumbTop(false, top);
}

// ---- drawing and hover ----

static void DrawMainButtonBackground(int index) {
    // Called for an entry before it is drawn. Most entries need nothing; a volume thumb needs the
    // panel behind it restored, and the chat line is cleared while the chat window is closed.
    if (SoundPanelOpen() && gHotspotList == gSoundPanelList) {
        if (index != SOUND_PANEL_MUSIC_THUMB && index != SOUND_PANEL_EFFECTS_THUMB)
            return;
        const Hotspot& t = gSoundPanelList[index];
        // The panel picture clipped to the thumb's old place puts the panel back behind it.
        DrawTarget clip = {t.left, t.top - 1, t.right + 1, t.bottom + 1, gBackBuffer};
        // Drawing positions count from the clip's corner, so the panel's x of 751 is reduced by
        // the thumb's left edge: with the thumb at 760 the picture starts at -9.
        DrawShape(&clip, &gAudioShapes, 1, 751 - t.left, 23 - (t.top - 1));
    } else if (gHotspotList == gMainColumnList && index == MAIN_CHAT_LINE && !gChatWindowOpen) {
        ClearTextBox(CHAT_ENTRY_BOX);
    }
}

// Tells whether the index is a button that gets a highlight in the current list, which leaves out
// tracks, thumbs, chat and map. It does not look at the active flag; the callers test that
// themselves.
static bool IsActiveListButton(int index) {
    if (index < 0)
        return false;
    if (gHotspotList == gMainColumnList)
        return index <= MAIN_BUTTON_GAME_MENU;
    if (gHotspotList == gOptionsPanelList)
        return index <= OPTIONS_OK;
    if (gHotspotList == gSoundPanelList)
        return index == SOUND_PANEL_MUSIC || index == SOUND_PANEL_EFFECTS || index == SOUND_PANEL_OK;
    if (gHotspotList == gFullMapList)
        return index <= FULL_MAP_CLOSE;
    return false;
}

static void UnhighlightPrevious() {
    int previous = gHelpHotspot;
    // The index may stem from a longer list than the present one, so it is checked against the
    // count before it is used. Redrawing the plain button removes its highlight.
    if (previous >= 0 && previous < gHotspotCount && IsActiveListButton(previous) &&
        (gHotspotList[previous].flags & HOTSPOT_ACTIVE))
        RedrawHotspot(previous);
}

static void HoverMainButton() {
    // Moves within the same button stop here, so the highlight and the help are not drawn again
    // for every mouse message.
    if (gActiveButton == gHelpHotspot)
        return;
    UnhighlightPrevious();
    if (IsActiveListButton(gActiveButton) && (gHotspotList[gActiveButton].flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    ShowHotspotHelp();
    // Must follow UnhighlightPrevious, which finds the button to restore through the old value.
    SetHelpHotspot(gActiveButton);
    // The full-screen map has no top bar to clear. Elsewhere the forgotten column makes the hex
    // text come back when the pointer returns to the map.
    if (gHotspotList != gFullMapList) {
        gHoverCol = -1;
        ClearTopBar();
    }
}

static void HoverMapEntry() {
    UnhighlightPrevious();
    ShowHoverStatus();
}

void DrawMainScreen() {
    bool drawn = false;
    // The screen alternates between two pages, and each remembers the scroll position it was last
    // drawn at. After a scroll both pages therefore get a new map, even when gRedrawNeeded is
    // already clear for the second.
    int page = gFlipPage & 1;
    if (gStrategicMap) {
        DrawStrategicMap();
        drawn = true;
    } else if (gRedrawNeeded || gDrawnScrollX[page] != gMapScrollX || gDrawnScrollY[page] != gMapScrollY) {
        DrawMapView(gMapScrollX, gMapScrollY, false);
        drawn = true;
    }
    // The map drawing has covered the panel picture, so it is put back then; in a frame without
    // map drawing it is still there.
    if (drawn && SoundPanelOpen()) {
        DrawShape(&gScreenTarget, &gAudioShapes, 1, 751, 22);
        DrawShape(&gScreenTarget, &gAudioShapes, 0, 770, 82);
        DrawShape(&gScreenTarget, &gAudioShapes, 0, 770, 332);
    }
    // Moving objects and the combat preview go over the map, and the frame comes last so that bars
    // and buttons lie on top of them.
    DrawMovingObjects();
    DrawCombatPreview();
    RefreshScreenFrame();
}

// ---- strategic map points ----

static bool StrategicPixel(int x, int y, int* px, int* py) {
    int left = gStrategicMapRect[0], top = gStrategicMapRect[1], right = gStrategicMapRect[2],
        bottom = gStrategicMapRect[3];
    // Both edges belong to the rectangle, hence the + 1 in the divisions. With left 100, right 499
    // and a map 4000 pixels wide, x 300 gives 200 * 4000 / 400 = 2000. Points outside and empty
    // rectangles are refused before anything is divided.
    if (x < left || x > right || y < top || y > bottom || right < left || bottom < top)
        return false;
    *px = (x - left) * gMapPixelWidth / (right - left + 1);
    *py = (y - top) * gMapPixelHeight / (bottom - top + 1);
    return true;
}

bool ScrollToStrategicPoint(int x, int y) {
    int px, py;
    if (!StrategicPixel(x, y, &px, &py))
        return false;
    CentreViewOnPoint(px, py);
    return true;
}

// Fails both for a point outside the strategic map and for one that MapPixelToHex cannot turn into
// a hex.
bool StrategicPointToHex(int x, int y, int* col, int* row) {
    int px, py;
    return StrategicPixel(x, y, &px, &py) && MapPixelToHex(px, py, col, row);
}

// ---- entry ----

static void ShowArrivalNotice() {
    int p = gCurrentPlayer;
    // The notice is for a person at this machine: computer players are passed over, and in a
    // network game so is another player's slot.
    if (p < 0 || p >= MAX_PLAYERS || gPlayerTable[p].computer || ComputerPlaysSlot(p))
        return;
    if (IsNetworkGame() && gMySlot != p && gMySlot != -1)
        return;
    ArrivalRecord& a = gArrivals[p];
    if (!a.arrived)
        return;
    // Cleared before the units are looked at, so the notice is not repeated, even when none of
    // them is on the map.
    a.arrived = 0;
    for (int16_t ix : a.units) {
        Unit* u = GetUnitPtr(p, ix);
        // Units that are gone or not on the map are skipped. The first one left gets the view and
        // the selection, and a single notice stands for the whole group.
        if (!u || u->status != UNIT_ON_MAP)
            continue;
        CentreViewOnHex(u->col, u->row);
        SetUnitActive(p, ix, true, false);
        AskYesNo(GetText(TEXT_GUI, GUI_NEW_UNITS_ARRIVED), false);
        return;
    }
}

// The list the panel flags choose; refresh also brings its buttons up to date.
static void MakeMainListCurrent(bool refresh) {
    // The order of the tests is the order of precedence: with both the options and the full-screen
    // bit set, the options panel is shown.
    if (gMainPanelFlags & MAIN_PANEL_OPTIONS) {
        SetHotspotList(gOptionsPanelList);
        if (refresh)
            RefreshOptionsPanel();
    } else if (gMainPanelFlags & MAIN_PANEL_FULL_MAP) {
        SetHotspotList(gFullMapList);
    } else if (SoundPanelOpen()) {
        SetHotspotList(gSoundPanelList);
        if (refresh)
            RefreshSoundPanel();
    } else {
        SetHotspotList(gMainColumnList);
        if (refresh)
            UpdateMainButtons();
    }
}

// Runs on entering a map mode and again after each panel change. Coming back from a modal wait or
// text entry it just restores the list, so the shading hook, the arrival notice and the hover text
// are not done twice.
void InitMainScreen() {
    bool modal = gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY;
    if (!modal)
        SetShadingHook(gGameMode == GAME_MODE_AIR_MISSION_TARGET ? UnshadeAllHook : ShadeMoveRangeHook);
    // Back from a wait or a text entry the screen is still set up, but the modal had its own list.
    MakeMainListCurrent(!modal);
    if (!modal) {
        ShowArrivalNotice();
        RefreshHover();
    }
    // Reopens a chat window that is marked to be resumed; the second test keeps the toggle from
    // closing one that is already open.
    if (gChat.resume && !gChatWindowOpen)
        ToggleChatWindow();
}

// Escape opens the game menu by pressing its button, so it is ignored during animations as a click
// would be. On the final map it leaves the scenario directly.
static void EscapeMainScreen() {
    if (gGameMode == GAME_MODE_FINAL_MAP) {
        LeaveEndedScenario();
        return;
    }
    gActiveButton = MAIN_BUTTON_GAME_MENU;
    PressMainButton();
}

static bool CanResupplySeam(Unit* u) { return CanResupplyUnit(u); }
static bool CanReinforceSeam(Unit* u) { return CanReinforceUnit(u); }

// Must run before the engine uses these modes, seams or hooks. The four modes share their setup
// and drawing and differ in Escape: a running mission has no handler for it, and target choice
// cancels the mission. The key commands are given to the plain map mode alone.
void RegisterMainScreen() {
    RegisterGameMode(GAME_MODE_MAP, InitMainScreen, DrawMainScreen, EscapeMainScreen, nullptr);
    gModeTable[GAME_MODE_MAP].command = MapScreenCommand;
    RegisterGameMode(GAME_MODE_FINAL_MAP, InitMainScreen, DrawMainScreen, EscapeMainScreen, nullptr);
    RegisterGameMode(GAME_MODE_AIR_MISSION_RUNNING, InitMainScreen, DrawMainScreen, nullptr, nullptr);
    RegisterGameMode(GAME_MODE_AIR_MISSION_TARGET, InitMainScreen, DrawMainScreen, CancelAirMissionSeam, nullptr);
    SetChatEntries(gChatWindowOpen);
    gSeams.refreshScreenFrame = RefreshScreenFrame;
    gSeams.pressMainButton = PressMainButton;
    gSeams.canResupplyUnit = CanResupplySeam;
    gSeams.canReinforceUnit = CanReinforceSeam;
    gSeams.clearScreenBars = ClearScreenBars;
    gSeams.placeScrollThumbs = PlaceScrollThumbs;
    gHooks.refreshMainButtons = UpdateMainButtons;
    gHooks.refreshHoverStatus = RefreshHoverStatus;
    gHooks.closeMainPanels = ClosePanelsAndStrategicMap;
}
