// Place.cpp -- the place table, the legal-hex rules, placing and picking up units, arrivals
#include "world/Scenario.h"
#include "world/Place.h"
#include "world/Values.h"
#include "world/ScenarioVictory.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Mount.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Scenario.h"
#include "world/Unitmove.h"
#include "platform/Diag.h"
#include <cstring>

// Keeps the table of units waiting to be deployed and moves units between it and the map.
// PlaceUnit tests a hex through CanPlaceUnit, then PutUnitOnHex updates the unit and the move map
// together. PlaceUnit leaves the table alone, so taking the placed unit out is a separate call to
// RemoveFromPlaceTable, while UnplaceUnit appends the unit itself. The legal-hex rules depend on
// gGameMode, which arrivals switch for a moment to get the editor's looser rules.
UnitListEntry gPlaceTable[PLACE_TABLE_SIZE];
int16_t gPlaceCount = 0;
int16_t gPlaceFirstRow = 0;
int16_t gPickedPlaceUnit = -1;
int16_t gLastPlacedUnit = -1;
uint8_t gDeployZoneRule = 0;
uint8_t gPlaceFacing = 0;
uint8_t gEntrenchEdit = 0;

static bool InEditorDeploy() { return gGameMode == GAME_MODE_EDITOR_DEPLOY || gGameMode == GAME_MODE_HEX_EDIT_DEPLOY; }

void BuildPlaceTable(int player) {
    // Filling with 0xFF bytes makes each unitIx -1, the mark of an empty entry. A player out of
    // range therefore leaves a valid, empty table.
    memset(gPlaceTable, 0xFF, sizeof gPlaceTable);
    gPlaceCount = 0;
    gPlaceFirstRow = 0;
    gPickedPlaceUnit = -1;
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    for (Unit& u : gUnitTable[player]) {
        if (u.status != UNIT_OFF_MAP || u.arrivalTurn != 0)
            continue;
        gPlaceTable[gPlaceCount++].unitIx = u.unitIx;
        if (gGameMode == GAME_MODE_DEPLOY)
            u.flags |= UNIT_DEPLOY_MARK;
    }
    if (gPlaceCount > 0)
        HookSortPlaceTable();
}

bool IsLegalPlaceHex(int col, int row, const Unit* unit) {
    if (!unit || !unit->equipment)
        return false;
    if (col <= 0 || row <= 0 || col >= gMap.width - 1 || row >= gMap.height - 1 || !IsHexOnMap(col, row))
        return false;
    // Air and ground occupants are held apart, so an aircraft may share a hex with a ground unit.
    // A player number of MAX_PLAYERS or more means the layer is free.
    const MoveCell& cell = gMoveMap[row][col];
    uint8_t occupant = unit->equipment->medium == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer;
    if (occupant < MAX_PLAYERS)
        return false;
    // The move mode comes from the equipment in use, so a unit mounted on a transport is judged by
    // the transport.
    return GetMoveCost(GetTerrainType(col, row), unit->equipment->moveMode, gGroundCondition) != COST_IMPASSABLE;
}

// The player whose deployment zone holds the hex, -1 none.
static int DeployZonePlayer(int col, int row) {
    // The field holds the player plus one: 0 gives -1 for no zone, 1 gives player 0.
    return int((GetHexCell(col, row).flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT) - 1;
}

bool CanPlaceUnit(int col, int row, const Unit* unit) {
    if (!IsLegalPlaceHex(col, row, unit))
        return false;
    int cls = unit->equipment->equipClass;
    // Comparing current with base equipment separates a real aircraft from a ground unit riding in
    // an air transport, which must follow the supply rules below.
    bool airInOwnRight = unit->currentEquip == unit->baseEquip && IsAircraftClass(cls);
    if (InEditorDeploy())
        return true;
    // A friendly airfield takes any aircraft. Away from one only a helicopter goes on to the zone
    // and supply tests.
    if (airInOwnRight) {
        if (GetTerrainType(col, row) == TERRAIN_AIRFIELD && IsAirfieldFriendly(col, row, unit->player))
            return true;
        if (cls != CLASS_HELICOPTER)
            return false;
    }
    if (gGameMode == GAME_MODE_DEPLOY && gDeployZoneRule && DeployZonePlayer(col, row) == unit->player)
        return true;
    bool alsoUnits = !gDeployZoneRule;
    if (IsSupplyHexFor(col, row, unit->player, alsoUnits))
        return true;
    // One supply hex next door is enough. GetAdjacentHex overwrites its coordinates, so each
    // direction starts from a fresh copy of the hex.
    for (int d : HEX_NEIGHBOUR_DIRS) {
        int c = col, r = row;
        if (GetAdjacentHex(d, &c, &r) && IsSupplyHexFor(c, r, unit->player, alsoUnits))
            return true;
    }
    return false;
}

void ReadyForPlacement(Unit* unit) {
    unit->flags &= ~uint32_t(UNIT_ACTED | UNIT_MOVED | UNIT_FIRED | UNIT_MOVED_THIS_TURN | UNIT_FIRED_THIS_TURN);
    unit->flags |= UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
    ResetMovePoints(unit);
}

// The caller must have checked the bounds and the equipment pointer, since both are used here
// untested. The cell stores the unit index in one byte, so an index above 255 would be cut.
void PutUnitOnHex(int col, int row, Unit* unit) {
    int x, y, w, h;
    HexToMapPixel(col, row, &x, &y);
    HookPictureFrameSize(unit->equipment->picture, 4, &w, &h);
    HookPlaceUnitObject(unit->mapObject, x, y, w / 2, h / 2, unit->facing);
    unit->status = UNIT_ON_MAP;
    unit->col = int16_t(col);
    unit->row = int16_t(row);
    // The viewed side knows the units it places; in a network game each machine views another side, and
    // the level stays the other side's spotting, alike on every machine.
    uint8_t level = (unit->side == gViewSide && !gMultiPlayerActive) || gEditorActive ? SPOT_IDENTIFIED : SPOT_UNSEEN;
    SetSpottedLevel(unit, level);
    MoveCell& cell = gMoveMap[row][col];
    if (unit->equipment->medium == MEDIUM_AIR) {
        cell.airPlayer = unit->player;
        cell.airUnit = uint8_t(unit->unitIx);
    } else {
        cell.groundPlayer = unit->player;
        cell.groundUnit = uint8_t(unit->unitIx);
    }
}

bool PlaceUnit(int col, int row, Unit* unit, bool force, bool tellPeers, bool spot) {
    // A forced placement (a unit loaded from a file) may come before its map is loaded,
    // so it is held only to the fixed table bounds.
    bool onTable = col >= 0 && col < MAP_COLUMNS && row >= 0 && row < MAP_ROWS;
    // These checks hold even for a forced placement, because PutUnitOnHex indexes gMoveMap and
    // reads the equipment without looking.
    if (!unit || unit->status == UNIT_FREE || !unit->equipment || !(force ? onTable : IsHexOnMap(col, row)) ||
        !GetUnitPtr(unit->player, unit->unitIx)) {
        DebugPrint("ERROR PlaceUnit refused %d,%d \n", col, row);
        return false;
    }
    if (!force && !CanPlaceUnit(col, row, unit)) {
        DebugPrint("ERROR PlaceUnit Failed \n");
        return false;
    }
    PutUnitOnHex(col, row, unit);
    // Spotting starts from the unit's new hex, so it has to follow PutUnitOnHex. Both sides are
    // then run again, but only once a current player is set.
    if (spot) {
        SpotAround(GetSpottingRange(unit, false), col, row, unit->side, 2, nullptr, unit->level);
        if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS) {
            SpotEnemyUnits(0);
            SpotEnemyUnits(1);
        }
    }
    if (tellPeers)
        HookSendPlaceUnit(col, row, unit->player, unit->unitIx, force);
    return true;
}

bool UnplaceUnit(Unit* unit, bool fromMessage) {
    // The table's bounds are tested before anything changes, as gPlaceCount is the index written
    // at the end.
    if (!unit || unit->player != gCurrentPlayer || unit->status != UNIT_ON_MAP || gPlaceCount >= PLACE_TABLE_SIZE ||
        gPlaceCount < 0)
        return false;
    if (!fromMessage)
        HookSendPickUpUnit(unit->player, unit->unitIx);
    // The transport is given up. The equipment index and pointer go back to the base together, so
    // that later rules read the record the unit really uses.
    unit->transportEquip = 0;
    unit->currentEquip = unit->baseEquip;
    if (EquipRecord* base = GetEquipRecord(unit->baseEquip))
        unit->equipment = base;
    unit->status = UNIT_OFF_MAP;
    unit->col = OFF_MAP_COL;
    unit->row = OFF_MAP_ROW;
    HookRedrawMapObjects(false, true);
    HookDropObjectBackground(unit->mapObject);
    gPlaceTable[gPlaceCount++].unitIx = unit->unitIx;
    return true;
}

void RemoveFromPlaceTable(int unitIx) {
    int i = 0;
    while (i < gPlaceCount && gPlaceTable[i].unitIx != unitIx)
        i++;
    if (i >= gPlaceCount || i >= PLACE_TABLE_SIZE) {
        DebugPrint("ERROR : Problem with gPlaceTable \n");
        return;
    }
    // Closes the gap so the used entries stay first. With 5 entries and i = 2, entries 3 and 4
    // move down, entry 4 becomes empty and the count is 4; removing the last entry moves nothing.
    memmove(&gPlaceTable[i], &gPlaceTable[i + 1], size_t(gPlaceCount - i - 1) * sizeof(UnitListEntry));
    gPlaceTable[--gPlaceCount].unitIx = -1;
    if (gGameMode != GAME_MODE_DEPLOY && !InEditorDeploy())
        return;
    // The next unit has slid into the freed entry, so selecting the same row picks it.
    if (i < gPlaceCount) {
        HookSelectDeployListRow(i - gPlaceFirstRow);
    } else if (i == 0 || gPlaceTable[i - 1].unitIx < 0) {
        gPickedPlaceUnit = -1;
    } else {
        // The last entry went, so the one before it is selected. With the first row at 3 and i =
        // 5, scrolling back to 2 gives row 2, which is entry 4: the selection stays on the same
        // panel row.
        if (gPlaceFirstRow > 0)
            gPlaceFirstRow--;
        HookSelectDeployListRow(i - gPlaceFirstRow - 1);
    }
    HookRefreshDeployListRows();
    const Unit* picked = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
    // The displayed layer must match the picked unit: an aircraft with the ground layer up, or a
    // ground unit with the air layer up, flips it.
    if (picked && picked->equipment && (picked->equipment->medium == MEDIUM_AIR) != (gAirLayer != 0))
        ToggleAirLayer();
}

void ShadeDeployHexesHook() {
    const Unit* picked = InEditorDeploy() ? nullptr : GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++)
            ShadeHex(c, r, picked && CanPlaceUnit(c, r, picked) ? SHADE_DARKEN : SHADE_RESTORE);
}

int FindTransportEquipment(int nation, bool western, bool air) {
    uint8_t cls = air ? CLASS_AIRTRANS : CLASS_SEA_TRANS;
    int fallback = western ? 1 : 3;
    int count = gEquipCount < MAX_EQUIP ? gEquipCount : MAX_EQUIP;
    const int wanted[2] = {nation, fallback};
    // The whole table is searched for the nation before the fallback is tried, so its own
    // transport at index 40 wins over a fallback one at index 10.
    for (int want : wanted)
        for (int i = 0; i < count; i++)
            if (gEquipTable[i].equipClass == cls && gEquipTable[i].nation == want)
                return i;
    return -1;
}

bool PlaceArrivingUnit(Unit* unit) {
    if (!unit || unit->status != UNIT_OFF_MAP)
        return false;
    int savedMode = gGameMode;
    // In this mode CanPlaceUnit accepts a hex once IsLegalPlaceHex does, without zones, airfields
    // or supply. The saved mode must be put back before any return.
    gGameMode = GAME_MODE_HEX_EDIT_DEPLOY;
    int col = unit->col, row = unit->row;
    // Every machine of a network game places its arrivals in the same turn change: none is told.
    bool placed = PlaceUnit(col, row, unit, false, false, true);
    // A failed PlaceUnit leaves the unit's position alone, so every try starts from the planned
    // hex. The hex that succeeds is kept in col and row for the terrain test below.
    for (int k = 0; !placed && k < 6; k++) {
        int c = unit->col, r = unit->row;
        if (GetAdjacentHex(HEX_NEIGHBOUR_DIRS[k], &c, &r) && PlaceUnit(c, r, unit, false, false, true)) {
            placed = true;
            col = c;
            row = r;
        }
    }
    gGameMode = savedMode;
    if (!placed)
        return false;
    if (GetTerrainType(col, row) == TERRAIN_OCEAN && GetUnitBaseClass(unit) < CLASS_FIGHTER) {
        // Without a transport record the unit stays on the ocean hex in its base equipment and
        // still counts as placed.
        int t = FindTransportEquipment(unit->nation, gPlayerTable[unit->player].side != 0, false);
        if (t >= 0) {
            unit->transportEquip = uint16_t(t);
            ChangeMount(unit, 1, false);
        }
    }
    return true;
}

void NextDeployPlayer() {
    int start = gCurrentPlayer;
    if (start < 0 || start >= MAX_PLAYERS)
        return;
    // Searches upward and wraps round: from player 2 it tries 3, 0 and 1, then stops. If nobody
    // else is playing, the current player stays and only the table is rebuilt.
    for (int p = start + 1;; p++) {
        if (p >= MAX_PLAYERS) {
            if (start == 0)
                break;
            p = 0;
        }
        if (p == start)
            break;
        if (gPlayerTable[p].playing == 1) {
            gCurrentPlayer = int16_t(p);
            gSelectedUnit = int16_t(NextReadyUnit());
            break;
        }
    }
    BuildPlaceTable(gCurrentPlayer);
    HookRequestRedraw(true);
}

void ToggleEntrenchEdit() {
    gEntrenchEdit = uint8_t(1 - (gEntrenchEdit ? 1 : 0));
    HookSetEntrenchEditButton(gEntrenchEdit != 0);
}

void HandleDeployRightClick(int col, int row) {
    int player, index;
    // Fills player and index, which are not set before this call, so nothing may read them unless
    // it succeeds.
    if (HookAnimationRunning() || !IsHexOnMap(col, row) || !GetUnitAtHex(col, row, true, true, &player, &index))
        return;
    Unit* u = GetUnitPtr(player, index);
    if (gGameMode == GAME_MODE_DEPLOY) {
        HookHandleMapRightClick(col, row);
        return;
    }
    if (!InEditorDeploy())
        return;
    if (gEntrenchEdit) {
        // Stops at 0, so repeated clicks cannot take the value below it.
        if (u->entrenchment > 0)
            u->entrenchment--;
        HookShowUnitStatus(player, index);
        return;
    }
    // The facing comes from one shared counter, not from the unit: with the counter at 3, a unit
    // facing 9 turns to 4. After 15 it returns to 0.
    gPlaceFacing = uint8_t((gPlaceFacing + 1) % 16);
    u->facing = gPlaceFacing;
    HookSetObjectFacing(u->mapObject, gPlaceFacing);
    HookRedrawMapObjects(false, true);
}

// Through the mode switch, so the deployment screen's entry builds its list.
void EnterHexEditDeploy() { HookSetGameMode(GAME_MODE_HEX_EDIT_DEPLOY, true); }
