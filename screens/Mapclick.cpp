// Mapclick.cpp -- what a click, a right click and a pointer move on the map mean, the status lines and the map cursor
#include "screens/Mapclick.h"
#include "screens/TurnScreens.h"
#include "screens/Unitpanel.h"
#include "screens/MapScreen.h"
#include "engine/Animate.h"
#include "engine/Cursor.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/HotspotDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "platform/Diag.h"
#include "world/Combat.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/CombatAttack.h"
#include "world/EndAction.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>

// Turns pointer input on the map into game actions and feedback: left clicks attack, demolish,
// move or select, right clicks open a unit's panel, arm a demolition or deselect, and hovering
// fills the status boxes and picks the cursor. The handlers communicate through gMapClick and the
// globals gHoverCol, gHoverRow, gAirLayer and the move map. Hovering redoes its text and combat
// preview when the hex changes, so code that alters the situation under a resting pointer sets
// gHoverCol to -1 before calling ShowHoverStatus. A demolition takes two steps, a right click that
// arms it and a left click on the same hex, because moving to another hex disarms it.
MapClickState gMapClick;

// The status boxes are an inclusive range, 4 to 6, which ClearStatusBoxes walks. The last of them
// also takes the unit value total in the editor modes.
enum : int { BOX_DATE = 1, BOX_HEX = 2, BOX_NATION = 3, BOX_STATUS_FIRST = 4, BOX_STATUS_LAST = 6 };
// GUI_WEATHER and GUI_TIME_OF_DAY are bases to which gWeather and gSameDayTurn are added, so a
// gSameDayTurn of 2 reads text 483. The texts behind each base must stay consecutive.
enum : int { MISC_UNIT_VALUE = 43, GUI_MOVE_STOPPED = 85, GUI_TURN = 172, GUI_WEATHER = 317, GUI_TIME_OF_DAY = 481 };
enum : int { TEXT_COLOUR_NORMAL = 0, TEXT_COLOUR_WARN = 12 };

// Null when nothing is selected, so callers test the result before using it.
static Unit* Selected() { return GetUnitPtr(gCurrentPlayer, gSelectedUnit); }

// 1 for air and 0 for everything else, including a null unit or one without equipment. The values
// match gAirLayer and can be compared with it directly.
static int Layer(const Unit* u) { return u && u->equipment && u->equipment->medium == MEDIUM_AIR ? 1 : 0; }

// A null unit or one without a map object counts as not hidden, so callers test for null
// separately.
static bool SpriteHidden(const Unit* u) {
    const MapObject* o = u ? GetMapObject(u->mapObject) : nullptr;
    return o && (o->flags & OBJ_FOG_HIDDEN);
}

// Null when the hex yields no unit. Callers pass followSelected as true to find a target for the
// selected unit and false to find the unit to show, select or open.
static Unit* UnitAt(int col, int row, bool followSelected) {
    int player, ix;
    return GetUnitAtHex(col, row, followSelected, false, &player, &ix) ? GetUnitPtr(player, ix) : nullptr;
}

// Takes no hex: it reads the globals for the hex last looked up, so call it right after UnitAt for
// that hex. It can return null, or found itself when both globals hold the same unit, hence the
// callers' double test.
static Unit* OtherOccupant(const Unit* found) { return found == gHexGroundUnit ? gHexAirUnit : gHexGroundUnit; }

// Stops the map screen's left and right clicks and hovers while someone else plays on this machine's view.
static bool NotOursToAct() {
    // When the turn is not local, single-player input is blocked outright, while in a network game
    // it is blocked if the current player is this machine's own slot. With slot 1 here and player
    // 2 moving, the result is false and hovering still works.
    if (IsLocalTurn())
        return false;
    return !gMultiPlayerActive || gCurrentPlayer == gMySlot;
}

// ---- bridge demolition ----

static bool CanDemolish(const Unit* s, int col, int row) {
    // The road change is not sent: a network game would fall out of step, so it is kept to one machine.
    if (!s || !s->equipment || gMultiPlayerActive || !IsHexOnMap(col, row))
        return false;
    // The distance must be exactly 1, so a unit cannot demolish the bridge it stands on. Either
    // engineer flag is enough, and a unit that has fired is refused.
    return !(s->flags & UNIT_FIRED) && HexDistance(s->col, s->row, col, row) == 1 &&
           s->equipment->equipClass == CLASS_INFANTRY &&
           (s->equipment->equipFlags & (EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2));
}

// The standing bridge of the current map on the hex, -1 none.
static int FindBridgeAtHex(int col, int row) {
    // The same index i addresses the bridge table, gBridgeStanding and gScenarioMarkers, so the
    // three must stay in step.
    int n = BridgeCount(gCurrentMap);
    for (int i = 0; i < n && i < BRIDGE_ENTRIES; i++) {
        const BridgeEntry& b = gBridgeTable.maps[gCurrentMap][i];
        // A negative x ends the list early, even when the count is larger.
        if (b.x < 0)
            break;
        // A set marker means the bridge was already demolished, so it is not found a second time.
        if (b.col == col && b.row == row && gBridgeStanding[i] && !gScenarioMarkers[i])
            return i;
    }
    return -1;
}

static void DemolishBridge(Unit* s, int bridge, int col, int row) {
    SetCursorShape(CURSOR_DEMOLISHING);
    // The marker goes into saved games, so a reload cuts the roads again.
    gScenarioMarkers[bridge] = 1;
    CutRoadsAtHex(col, row);
    // Demolition costs the unit its attack: UNIT_FIRED also makes CanDemolish refuse it from now
    // on.
    s->flags = (s->flags | UNIT_FIRED | UNIT_FIRED_THIS_TURN) & ~uint32_t(UNIT_MAY_ATTACK);
}

// ---- the left click ----

// An attack of s on t when CanFire allows it; true when it was carried out.
static bool TryAttack(Unit* s, Unit* t) {
    // False leaves the click open for other uses: the caller then tries the hex's second occupant,
    // and after that a move or a selection.
    if (!s || !t)
        return false;
    int range = HexDistance(s->col, s->row, t->col, t->row);
    if (!CanFire(s, t, range, true, false, false))
        return false;
    HideCombatPreview();
    // Units turn to face each other when both are on the ground or both in the air; a ground unit
    // firing at an aircraft keeps its facing.
    if (Layer(s) == Layer(t))
        RotateToFaceEachOther(s, t);
    if (!PerformAttack(s, t, range, {.showMessages = true, .recordDice = true}))
        return false;
    UpdateMainButtons();
    EndUnitAction(s, false, false);
    return true;
}

// The hidden test comes first, so a click cannot reveal a fogged unit by selecting it.
static bool TrySelect(Unit* u) { return u && !SpriteHidden(u) && SetUnitActive(u->player, u->unitIx, true, false); }

// A click on the strategic map scrolls there and returns to the map view.
static void ClickStrategicMap() {
    // A point that gives no map position leaves the strategic map open.
    if (!ScrollToStrategicPoint(gMouseX, gMouseY))
        return;
    ToggleStrategicMap();
    UpdateMainButtons();
    gFullRedraw = 1;
    RequestRedraw(true);
}

// After a move the bars show what is now under the pointer; a move that ended short of the clicked hex
// ran into a hidden unit (or its zone), and the top bar says so until the pointer moves on.
static void ShowAfterMove(const Unit* u, int col, int row) {
    // This has to come first, since it rewrites BOX_HEX and would wipe the warning. It also sets
    // gHoverCol to the hex under the pointer, so later hover calls on that hex leave the warning
    // alone.
    RefreshHoverStatus();
    // A unit no longer on the map gets no message. For a click on (12,7), a unit that ends at
    // (11,7) triggers the warning, while one that ends at (12,7) does not.
    if (u->status != UNIT_ON_MAP || (u->col == col && u->row == row))
        return;
    snprintf(gMapClick.hoverStatusText, sizeof gMapClick.hoverStatusText, "%s", GetText(TEXT_GUI, GUI_MOVE_STOPPED));
    SelectTextColor(TEXT_COLOUR_WARN);
    PrintTextBox(BOX_HEX, "%s", gMapClick.hoverStatusText);
    SelectTextColor(TEXT_COLOUR_NORMAL);
}

void HandleMapClick() {
    // Tested before the turn check, so a click also speeds up animations during another player's
    // turn.
    if (gAnimating) {
        gTurboMove = 1;
        return;
    }
    if (gAttackInProgress || !IsLocalTurn())
        return;
    if (gStrategicMap) {
        ClickStrategicMap();
        return;
    }
    if (gGameMode == GAME_MODE_FINAL_MAP)
        return;
    int col, row;
    if (ScreenToHex(gMouseX, gMouseY, &col, &row)) {
        // Target choice takes over the whole click: the hex goes to the mission code and no
        // attack, move or selection is tried.
        if (gGameMode == GAME_MODE_AIR_MISSION_TARGET) {
            CallSeam(gSeams.doTheAirMission, col, row);
            return;
        }
        Unit* s = Selected();
        Unit* t = UnitAt(col, row, true);
        if (t && s) {
            Unit* other = OtherOccupant(t);
            // If the first unit cannot be attacked, the other one in the hex is tried, such as the
            // aircraft above a ground unit.
            if (TryAttack(s, t) || (other && other != t && TryAttack(s, other)))
                return;
        }
        // Reached when no target unit was found on the hex. The conditions are tested again
        // because the selection may have changed since the right click armed the bridge.
        if (!t && s && gMapClick.bridgeArmed && CanDemolish(s, col, row)) {
            int bridge = FindBridgeAtHex(col, row);
            if (bridge >= 0)
                DemolishBridge(s, bridge, col, row);
            DeselectUnit();
            RedrawMapObjects(false, true);
            UpdateMainButtons();
            return;
        }
        Unit* u = UnitAt(col, row, false);
        // A unit of the same side in the layer on view blocks the move, so the click selects it
        // instead. With gAirLayer 0, a friendly aircraft over the hex has layer 1 and does not
        // block a ground move.
        bool moveAllowed = !(u && Layer(u) == gAirLayer && (!s || u->side == s->side));
        bool moved = false;
        if (moveAllowed && s && !(s->col == col && s->row == row)) {
            // The move map is shared, so it is refilled for this unit before the lookup; 255 there
            // means the hex cannot be reached.
            FillMoveMaps(s, 255, 255);
            if (GetMoveMapMP(col, row) != 255)
                moved = MoveUnitComplete(s, col, row, true, false);
            if (moved)
                ShowAfterMove(s, col, row);
        }
        // A click that moved nothing becomes a selection: the selected unit itself is deselected,
        // another visible unit is selected.
        if (!moved && u && !SpriteHidden(u)) {
            bool selected = false;
            if (u == s) {
                DeselectUnit();
                RedrawMapObjects(false, true);
                RequestRedraw(true); // the outline and the shaded range go from the work map: the view shows it
            } else {
                selected = TrySelect(u);
                if (!selected) {
                    Unit* other = OtherOccupant(u);
                    selected = other && other != u && TrySelect(other);
                }
            }
            // Selected() is read again because the unit chosen may be the other occupant rather
            // than u.
            if (Unit* now = selected ? Selected() : nullptr) {
                // The view switches to the new unit's layer, for example gAirLayer from 0 to 1 for
                // an aircraft, so that the selected unit is in the layer on view.
                if (Layer(now) != gAirLayer) {
                    gAirLayer = uint8_t(1 - gAirLayer);
                    ForceRedraw(0);
                }
                // The hover code reads this map for the helicopter cursor without filling it, so
                // it must describe the new unit before ShowHoverStatus runs.
                FillMoveMaps(now, 255, 255);
                RequestRedraw(true);
                gHoverCol = -1;
                ShowHoverStatus();
            }
        }
    }
    UpdateMainButtons();
}

// ---- the right click ----

void HandleMapRightClick() {
    // The final map skips the turn check, so units can still be opened there.
    if (gGameMode != GAME_MODE_FINAL_MAP && NotOursToAct())
        return;
    if (gAttackInProgress)
        return;
    if (gAnimating) {
        gTurboMove = 1;
        return;
    }
    if (gStrategicMap) {
        ClickStrategicMap();
        return;
    }
    int col, row;
    if (!ScreenToHex(gMouseX, gMouseY, &col, &row)) {
        SetCursorShape(CURSOR_DEFAULT);
        return;
    }
    if (Unit* u = UnitAt(col, row, false)) {
        // An enemy not yet identified gives no panel, and the click ends here without dropping the
        // selection.
        if (SpottedLevel(u) < SPOT_IDENTIFIED && u->side != gViewSide)
            return;
        OpenUnitPanel(u);
        SetCursorShape(CURSOR_DEFAULT);
        return;
    }
    if (gGameMode == GAME_MODE_AIR_MISSION_TARGET) {
        CallSeam(gSeams.cancelAirMission);
        SetCursorShape(CURSOR_DEFAULT);
        return;
    }
    // Arming keeps the unit selected, because the left click that follows needs it to carry out
    // the demolition.
    if (CanDemolish(Selected(), col, row) && FindBridgeAtHex(col, row) >= 0) {
        SetCursorShape(CURSOR_DEMOLISH_ARMED);
        gMapClick.bridgeArmed = 1;
        return;
    }
    DeselectUnit();
    RedrawMapObjects(false, true);
    UpdateMainButtons();
    RequestRedraw(true);
    gHoverCol = -1;
    gMapClick.statusDirty = 1;
    ShowHoverStatus();
    SetCursorShape(CURSOR_DEFAULT);
}

// ---- hover ----

// The attack preview of a on t at range; true when CanFire allowed it and the preview ran.
static bool PreviewAttack(Unit* a, Unit* t, int range) {
    if (!a || !t || !CanFire(a, t, range, true, false, false))
        return false;
    // Losses are the strength before the fight minus the strength in the combat slots after the
    // preview: 10 before and 7 in the slot shows a loss of 3.
    int strengthA = a->strength, strengthT = t->strength;
    if (!PerformAttack(a, t, range, {.preview = true, .showMessages = true, .recordDice = true}))
        return false;
    SetCombatCursor(a, t, strengthA - gCombatSlots[SLOT_ATTACKER].unit.strength,
                    strengthT - gCombatSlots[SLOT_DEFENDER].unit.strength);
    gMapClick.statusDirty = 1;
    // Tells ShowHoverStatus to keep the combat cursor and not to write the plain unit status over
    // the preview.
    gMapClick.previewShown = 1;
    return true;
}

static void ClearStatusBoxes() {
    for (int b = BOX_STATUS_FIRST; b <= BOX_STATUS_LAST; b++)
        ClearTextBox(b);
}

static const char* HexName(int col, int row) {
    HexCell cell = GetHexCell(col, row);
    // Names are stored one-based with 0 for none, so a name of 5 reads scenario text 4. While
    // units are hidden, named hexes show their terrain too.
    if (cell.name && !gHideUnits)
        return GetText(TEXT_SCENARIO, cell.name - 1);
    return GetText(TEXT_MISC, TerrainNameEntry(GetTerrainType(col, row)));
}

static void ShowStatusLines(int col, int row) {
    Unit* s = Selected();
    if (gUnitPopups && gGameMode == GAME_MODE_MAP && s)
        ShowUnitStatus(s, false);
    snprintf(gMapClick.hoverStatusText, sizeof gMapClick.hoverStatusText, " %s (%d,%d)", HexName(col, row), col, row);
    PrintTextBox(BOX_HEX, "%s", gMapClick.hoverStatusText);
    if (gGameMode != GAME_MODE_FINAL_MAP) {
        SelectTextColor(gWeather > WEATHER_OVERCAST ? TEXT_COLOUR_WARN : TEXT_COLOUR_NORMAL);
        PrintTextBox(BOX_DATE, "%s %s", GetText(TEXT_GUI, GUI_TIME_OF_DAY + gSameDayTurn),
                     GetText(TEXT_GUI, GUI_WEATHER + int(gWeather)));
        SelectTextColor(TEXT_COLOUR_NORMAL);
        // With no current player the nation is left empty, which avoids looking up a side name for
        // a negative index.
        PrintTextBox(BOX_NATION, "%s %s %d", gCurrentPlayer >= 0 ? PlayerSideName(gCurrentPlayer) : "",
                     GetText(TEXT_GUI, GUI_TURN), int(gTurn));
    }
    SelectTextColor(TEXT_COLOUR_NORMAL);
}

// Target choice: the cursor says whether the hex is a legal target; a paradrop or an air-mobile
// landing shows the move pair, every other mission the target pair.
static void ChooseMissionCursor(bool hexFound, int col, int row) {
    if (!hexFound) {
        SetCursorShape(CURSOR_DEFAULT);
        gMapClick.cursorKind = MAP_CURSOR_PLAIN;
        return;
    }
    int type = gMissionAircraft->airMission;
    bool legal = IsLegalAirMissionTarget(col, row, gMissionAircraft);
    // The move pair needs cargo whose transportType is above 1; a transport mission without such
    // cargo uses the target pair.
    bool moving = (type == MISSION_AIR_TRANSPORT || type == MISSION_AIRMOBILE) && gMissionCargoUnit &&
                  gMissionCargoUnit->equipment && gMissionCargoUnit->equipment->transportType > 1;
    int yes = moving ? CURSOR_REACHABLE : CURSOR_LEGAL_TARGET, no = moving ? CURSOR_UNREACHABLE : CURSOR_ILLEGAL_TARGET;
    // The shape is set again when the kind or legality changed, or when other code has replaced
    // the cursor in the meantime. Otherwise repeated hover calls leave it alone.
    bool pairShown = gCursorShape == yes || gCursorShape == no;
    if (gMapClick.cursorKind != MAP_CURSOR_MISSION || !pairShown || legal != (gMapClick.cursorLegal != 0))
        SetCursorShape(legal ? yes : no);
    gMapClick.cursorLegal = legal;
    gMapClick.cursorKind = MAP_CURSOR_MISSION;
}

// The expected result of a strike from the hovered hex, the aircraft set there for the moment.
static bool PreviewStrike(int col, int row, Unit* t) {
    Unit* a = gMissionAircraft;
    // The range passed is 0 because the aircraft stands on the target hex during the preview. Its
    // real position must be put back before returning, so keep early exits out of this stretch.
    int homeCol = a->col, homeRow = a->row;
    a->col = int16_t(col);
    a->row = int16_t(row);
    bool shown = PreviewAttack(a, t, 0);
    if (!shown) {
        Unit* other = OtherOccupant(t);
        if (other && other != t)
            shown = PreviewAttack(a, other, 0);
    }
    a->col = int16_t(homeCol);
    a->row = int16_t(homeRow);
    return shown;
}

static void ChooseHelicopterCursor(bool hexFound, int col, int row) {
    if (!hexFound) {
        SetCursorShape(CURSOR_DEFAULT);
        gMapClick.cursorKind = MAP_CURSOR_PLAIN;
        return;
    }
    // Reads the move map as last filled, which is done when a unit is selected or about to move.
    bool reachable = GetMoveMapMP(col, row) != 255;
    bool pairShown = gCursorShape == CURSOR_REACHABLE || gCursorShape == CURSOR_UNREACHABLE;
    if (gMapClick.cursorKind != MAP_CURSOR_HELICOPTER || !pairShown || reachable != (gMapClick.cursorLegal != 0))
        SetCursorShape(reachable ? CURSOR_REACHABLE : CURSOR_UNREACHABLE);
    gMapClick.cursorLegal = reachable;
    gMapClick.cursorKind = MAP_CURSOR_HELICOPTER;
}

void ShowHoverStatus() {
    SetHelpHotspot(-1);
    Unit* s = Selected();
    bool helicopter = gGameMode == GAME_MODE_MAP && s && s->equipment && s->equipment->equipClass == CLASS_HELICOPTER;
    bool targeting = gGameMode == GAME_MODE_AIR_MISSION_TARGET && gMissionAircraft;
    bool strike = targeting && (gMissionAircraft->airMission == MISSION_AIR_DEFENCE_STRIKE ||
                                gMissionAircraft->airMission == MISSION_STRIKE);
    if (gGameMode != GAME_MODE_FINAL_MAP && NotOursToAct())
        return;
    int col = -1, row = -1;
    bool hexFound =
        gStrategicMap ? StrategicPointToHex(gMouseX, gMouseY, &col, &row) : ScreenToHex(gMouseX, gMouseY, &col, &row);
    if (hexFound && !IsHexOnMap(col, row))
        hexFound = false;
    if (!hexFound) {
        // Leaving the map forgets the hex, so coming back to the same one counts as a new hex and
        // refreshes the boxes.
        gMapClick.statusDirty = 1;
        gHoverCol = -1;
    } else if (col != gHoverCol || row != gHoverRow) {
        // Set for the previews below and cleared again after this block; a return in between would
        // leave it set for later combat code.
        gAircraftIsAttacker = strike;
        gMapClick.bridgeArmed = 0;
        HidePopupText();
        gHoverCol = int16_t(col);
        gHoverRow = int16_t(row);
        gMapClick.previewShown = 0;
        Unit* t = UnitAt(col, row, true);
        Unit* shown = t;
        if (t) {
            gMapClick.statusDirty = 1;
            if (s && gGameMode == GAME_MODE_MAP) {
                // If the first target gives no preview, the other occupant is tried, and shown
                // becomes the unit an ordinary lookup finds. Its status is written if neither
                // preview ran.
                if (!PreviewAttack(s, t, HexDistance(s->col, s->row, t->col, t->row))) {
                    Unit* other = OtherOccupant(t);
                    if (other && other != t)
                        PreviewAttack(s, other, HexDistance(s->col, s->row, other->col, other->row));
                    shown = UnitAt(col, row, false);
                }
            } else if (strike && IsLegalAirMissionTarget(col, row, gMissionAircraft) && !PreviewStrike(col, row, t))
                shown = UnitAt(col, row, false);
        }
        if (shown) {
            if (!gMapClick.previewShown)
                ShowUnitStatus(shown, false);
            // Player and index together identify the unit last described, since an index alone is
            // looked up per player.
            if (shown->player != gMapClick.statusUnitPlayer || shown->unitIx != gMapClick.statusUnitIndex) {
                gMapClick.statusDirty = 1;
                gMapClick.statusUnitPlayer = shown->player;
                gMapClick.statusUnitIndex = shown->unitIx;
            }
        } else if (gMapClick.statusDirty) {
            // The boxes are cleared on the first empty hex after a unit; the flag then drops, so
            // crossing further empty hexes does not clear them again.
            ClearStatusBoxes();
            gMapClick.statusDirty = 0;
            if (gGameMode >= GAME_MODE_EDITOR_SCENARIO_LIST && gGameMode <= GAME_MODE_HEX_EDIT && gCurrentPlayer >= 0 &&
                gCurrentPlayer < MAX_PLAYERS)
                PrintTextBox(BOX_STATUS_LAST, "%s %d", GetText(TEXT_MISC, MISC_UNIT_VALUE),
                             SumUnitValues(gCurrentPlayer, 1));
            else if (!gUnitPopups && gGameMode == GAME_MODE_MAP && s)
                ShowUnitStatus(s, false);
        }
        ShowStatusLines(col, row);
    }
    gAircraftIsAttacker = 0;
    // From here on the code runs on every permitted call, even when the hex is unchanged, so the
    // cursor follows mode changes under a resting pointer.
    if (gMapClick.previewShown) {
        gMapClick.cursorKind = MAP_CURSOR_PLAIN;
    } else if (targeting) {
        ChooseMissionCursor(hexFound, col, row);
    } else if (helicopter) {
        ChooseHelicopterCursor(hexFound, col, row);
    } else {
        SetCursorShape(CURSOR_DEFAULT);
        gMapClick.cursorKind = MAP_CURSOR_PLAIN;
        // Once the boxes are cleared the remembered unit is dropped, so hovering over it again
        // counts as a new unit.
        if (gMapClick.statusUnitPlayer != -1 && !gMapClick.statusDirty)
            gMapClick.statusUnitPlayer = gMapClick.statusUnitIndex = -1;
    }
}

void RefreshHoverStatus() {
    // No hex has column -1, so the next call treats the hex under the pointer as new, and the
    // dirty flag makes an empty hex clear its old status.
    gHoverCol = -1;
    gMapClick.statusDirty = 1;
    ShowHoverStatus();
}
