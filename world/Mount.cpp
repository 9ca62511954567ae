// Mount.cpp -- boarding and landing: a unit's base equipment and its air or sea transport
#include "world/EndAction.h"
#include "world/Mount.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include "world/Values.h"

// Puts units on air or sea transports and lands them again. Boarding takes a transport from the
// player's pool and makes it the unit's current equipment; landing gives it back, restores the
// base equipment and moves the unit to the chosen hex. ListDisembarkHexes refills the shared
// gHexList on each call, and DisembarkUnit accepts only a hex found there. currentEquip and the
// equipment pointer must change together, as the class tests read the pointer.
HexListEntry gHexList[HEX_LIST_SIZE] = {};
int16_t gHexListCount = 0;

static PlayerSetup* SetupOf(const Unit* u) {
    return u->player < MAX_PLAYERS ? &gScenarioHeader.players[u->player] : nullptr;
}

// Judges by the base equipment even while the unit rides, because that is what will stand on the
// hex. The ground condition counts, so the answer can change with it.
bool BaseMayEnter(const Unit* unit, int col, int row) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!base || !IsHexOnMap(col, row))
        return false;
    return GetMoveCost(GetTerrainType(col, row), base->moveMode, gGroundCondition) != COST_IMPASSABLE;
}

// A transport of any other class does not count, so such a unit has no landing hexes to choose
// from.
static bool RidesTransport(const Unit* u) {
    int c = EquipClass(u->equipment);
    return u->transportEquip && u->currentEquip == u->transportEquip && (c == CLASS_AIRTRANS || c == CLASS_SEA_TRANS);
}

// A unit of the layer stands on the hex (other than unit).
static bool LayerOccupied(const Unit* unit, int col, int row, bool air) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        // The unit itself is left out, or it would block its own hex when boarding or landing in
        // place.
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.col == col && u.row == row && IsAirUnit(&u) == air && !SameUnit(&u, unit))
                return true;
    }
    return false;
}

static bool ValidMount(int index, int slot) {
    if (index <= 0 || index >= gEquipCount || !(gEquipTable[index].equipFlags & EQUIP_DEFINED))
        return false;
    int c = gEquipTable[index].equipClass;
    // Slot 0 takes any defined equipment, slot 1 only an air or sea transport.
    return slot == 0 || c == CLASS_AIRTRANS || c == CLASS_SEA_TRANS;
}

// Checks that the mount exists, not that the rules allow the change; CanChangeMount answers that.
// Nothing is sent or altered when the mount is refused.
bool ChangeMount(Unit* unit, int slot, bool send) {
    if (!unit || (slot != 0 && slot != 1))
        return false;
    uint16_t mount = slot ? unit->transportEquip : unit->baseEquip;
    if (!ValidMount(mount, slot))
        return false;
    if (send)
        HookSendChangeMount(unit->player, unit->unitIx, slot);
    unit->currentEquip = mount;
    unit->equipment = GetEquipRecord(mount);
    ResetMovePoints(unit);
    int w, h;
    // Half the frame size is passed along with the facing: a 60 x 50 frame gives 30,25. Without a
    // frame size the map object is left as it is.
    if (HookPictureFrameSize(unit->equipment->picture, 0, &w, &h))
        HookSetUnitObject(unit->mapObject, unit->facing, w / 2, h / 2);
    return true;
}

bool CanChangeMount(const Unit* unit, int slot) {
    if (!unit || (slot != 0 && slot != 1))
        return false;
    // A unit already on the wanted mount gets true even after moving or acting. The test for a
    // nonzero currentEquip keeps two empty slots from matching.
    if ((slot ? unit->transportEquip : unit->baseEquip) == unit->currentEquip && unit->currentEquip)
        return true;
    if ((unit->flags & (UNIT_MOVED | UNIT_ACTED)) || !unit->baseEquip)
        return false;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    const PlayerSetup* setup = SetupOf(unit);
    if (!base || !setup)
        return false;
    int t = GetTerrainType(unit->col, unit->row);
    if (slot == 1) {
        // Boarding by air needs a friendly airfield, a transport in the pool, a base unit of a
        // fitting type and no other air unit over the hex.
        if (t == TERRAIN_AIRFIELD)
            return IsAirfieldFriendly(unit->col, unit->row, unit->player) && setup->airTransports > 0 &&
                   (base->transportType == TRANSPORT_AIR_MOBILE || base->transportType == TRANSPORT_AIRBORNE) &&
                   !LayerOccupied(unit, unit->col, unit->row, true);
        // A port asks less: a transport in the pool and any transport type but none. Other terrain
        // gives false.
        return t == TERRAIN_PORT && setup->seaTransports > 0 && base->transportType != TRANSPORT_NONE;
    }
    // This refills gHexList as a side effect, so a list taken earlier does not outlive the
    // question.
    if (RidesTransport(unit))
        return ListDisembarkHexes(unit);
    return BaseMayEnter(unit, unit->col, unit->row);
}

bool EmbarkUnit(Unit* unit, bool fromMessage) {
    // The nation is checked because it indexes the transport tables below.
    if (!CanChangeMount(unit, 1) || unit->nation >= NATION_COUNT)
        return false;
    bool air = GetTerrainType(unit->col, unit->row) == TERRAIN_AIRFIELD;
    int transport = air ? gAirTransportByNation[unit->nation] : gSeaTransportByNation[unit->nation];
    if (!ValidMount(transport, 1))
        return false;
    PlayerSetup* setup = SetupOf(unit);
    // A reference, so that the decrement reaches the player's own pool.
    uint8_t& count = air ? setup->airTransports : setup->seaTransports;
    if (count == 0)
        return false;
    count--;
    unit->transportEquip = uint16_t(transport);
    if (!fromMessage)
        HookSendEmbark(unit->player, unit->unitIx);
    unit->currentEquip = unit->transportEquip;
    unit->equipment = GetEquipRecord(unit->currentEquip);
    ResetMovePoints(unit);
    return true;
}

bool ListDisembarkHexes(const Unit* unit) {
    // Emptied before any test, so a false result also leaves no old hexes behind.
    gHexListCount = 0;
    if (!unit || !RidesTransport(unit))
        return false;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    bool sea = EquipClass(unit->equipment) == CLASS_SEA_TRANS;
    if (sea || (base && base->transportType == TRANSPORT_AIRBORNE)) {
        // Step -1 is the unit's own hex and 0 to 5 are its neighbours, so at most seven hexes are
        // listed.
        for (int i = -1; i < 6; i++) {
            int c = unit->col, r = unit->row;
            if (i >= 0 && !GetAdjacentHex(HEX_NEIGHBOUR_DIRS[i], &c, &r))
                continue;
            // Border hexes are no landing places: on a 30 x 20 map these are columns 0 and 29 and
            // rows 0 and 19.
            bool edge = c == 0 || r == 0 || c == gMap.width - 1 || r == gMap.height - 1;
            if (!edge && BaseMayEnter(unit, c, r) && !LayerOccupied(unit, c, r, false))
                gHexList[gHexListCount++] = {int16_t(c), int16_t(r)};
        }
    } else if (GetTerrainType(unit->col, unit->row) == TERRAIN_AIRFIELD &&
               !LayerOccupied(unit, unit->col, unit->row, false)) {
        // Other units carried by air can only get off on the airfield below them, and only if no
        // other ground unit holds it.
        gHexList[gHexListCount++] = {unit->col, unit->row};
    }
    return gHexListCount > 0;
}

bool DisembarkUnit(Unit* unit, int col, int row, bool moved, bool fromMessage) {
    if (!ListDisembarkHexes(unit))
        return false;
    bool listed = false;
    for (int i = 0; i < gHexListCount; i++)
        listed = listed || (gHexList[i].col == col && gHexList[i].row == row);
    if (!listed)
        return false;
    if (!fromMessage)
        HookSendDisembark(unit->player, unit->unitIx, col, row);
    PlayerSetup* setup = SetupOf(unit);
    // The class must be read before the equipment is swapped below, or the pool could no longer be
    // told.
    uint8_t& count = EquipClass(unit->equipment) == CLASS_SEA_TRANS ? setup->seaTransports : setup->airTransports;
    // The count is one byte; at 255 it stays there instead of wrapping to 0.
    if (count < 255)
        count++;
    // The old place is cleared before the new one is filled. A sea transport can land its unit on
    // its own hex, and the reverse order would wipe out the fresh entry.
    if (MoveCell* old = GetMoveCell(unit->col, unit->row)) {
        uint8_t& player = EquipClass(unit->equipment) == CLASS_SEA_TRANS ? old->groundPlayer : old->airPlayer;
        uint8_t& index = EquipClass(unit->equipment) == CLASS_SEA_TRANS ? old->groundUnit : old->airUnit;
        player = NO_OCCUPANT;
        index = NO_OCCUPANT;
    }
    int oldCol = unit->col, oldRow = unit->row;
    // Indexed without a check because a listed hex is already known to lie on the map.
    MoveCell& landing = gMoveMap[row][col];
    landing.groundPlayer = unit->player;
    landing.groundUnit = uint8_t(unit->unitIx);
    unit->col = int16_t(col);
    unit->row = int16_t(row);
    // The acted flag also makes CanChangeMount refuse to board again until it is cleared.
    unit->flags |= UNIT_ACTED;
    unit->flags &= ~UNIT_MAY_ATTACK;
    unit->transportEquip = 0;
    unit->currentEquip = unit->baseEquip;
    unit->equipment = GetEquipRecord(unit->baseEquip);
    HookPlaceObjectAtHex(unit->mapObject, col, row);
    // The landing is a one-hex step: nothing of a stale path or a blocked cell becomes movement points.
    if (unit->pathSlot >= PATH_SLOTS)
        unit->pathSlot = NO_PATH_SLOT;
    PathStep* path = gPathTable[unit->pathSlot];
    path[0] = {int16_t(col), int16_t(row), DIR_START};
    // The path runs backwards, from the landing hex to the old one, and its direction points the
    // same way. Landing in place gives length 0, otherwise 1.
    path[1] = {int16_t(oldCol), int16_t(oldRow), uint8_t(GetHexDirection(col, row, oldCol, oldRow))};
    gPathLength[unit->pathSlot] = oldCol == col && oldRow == row ? 0 : 1;
    EndUnitAction(unit, moved, fromMessage);
    RebuildUnitGrid();
    return true;
}
