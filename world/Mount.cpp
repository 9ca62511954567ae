// Mount.cpp -- boarding and landing: a unit's base equipment and its air or sea transport
#include "world/Mount.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Standin.h"
#include "world/Undo.h"
#include "world/Values.h"

HexListEntry gHexList[HEX_LIST_SIZE] = {};
int16_t gHexListCount = 0;

static int ClassOf(const EquipRecord* e) { return e ? e->equipClass : 0; }
static PlayerSetup* SetupOf(const Unit* u) { return u->player < MAX_PLAYERS ? &gScenarioHeader.players[u->player] : nullptr; }

// Later: gMoveCostTable[terrain][moveMode][gGroundCondition] != 255 of the movement rules
bool BaseMayEnter(const Unit* unit, int col, int row) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!base || !IsHexOnMap(col, row))
        return false;
    int t = GetTerrainType(col, row);
    bool water = t == TERRAIN_OCEAN || t == TERRAIN_LAKE || t == TERRAIN_IMPASSABLE_RIVER;
    bool naval = base->moveMode == MOVE_MODE_DEEP_NAVAL || base->moveMode == MOVE_MODE_COASTAL_NAVAL ||
                 base->moveMode == MOVE_MODE_SUBMERGED;
    return base->moveMode == MOVE_MODE_AIR || (naval ? water || t == TERRAIN_PORT : !water);
}

static bool RidesTransport(const Unit* u) {
    int c = ClassOf(u->equipment);
    return u->transportEquip && u->currentEquip == u->transportEquip && (c == CLASS_AIRTRANS || c == CLASS_SEA_TRANS);
}

// A unit of the layer stands on the hex (other than unit).
static bool LayerOccupied(const Unit* unit, int col, int row, bool air) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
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
    return slot == 0 || c == CLASS_AIRTRANS || c == CLASS_SEA_TRANS;
}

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
    if (HookPictureFrameSize(unit->equipment->picture, 0, &w, &h))
        HookSetUnitObject(unit->mapObject, unit->facing, w / 2, h / 2);
    return true;
}

bool CanChangeMount(const Unit* unit, int slot) {
    if (!unit || (slot != 0 && slot != 1))
        return false;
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
        if (t == TERRAIN_AIRFIELD)
            return IsAirfieldFriendly(unit->col, unit->row, unit->player) && setup->airTransports > 0 &&
                   (base->transportType == TRANSPORT_AIR_MOBILE || base->transportType == TRANSPORT_AIRBORNE) &&
                   !LayerOccupied(unit, unit->col, unit->row, true);
        return t == TERRAIN_PORT && setup->seaTransports > 0 && base->transportType != TRANSPORT_NONE;
    }
    if (RidesTransport(unit))
        return ListDisembarkHexes(unit);
    return BaseMayEnter(unit, unit->col, unit->row);
}

bool EmbarkUnit(Unit* unit, bool fromMessage) {
    if (!CanChangeMount(unit, 1) || unit->nation >= NATION_COUNT)
        return false;
    bool air = GetTerrainType(unit->col, unit->row) == TERRAIN_AIRFIELD;
    int transport = air ? gAirTransportByNation[unit->nation] : gSeaTransportByNation[unit->nation];
    if (!ValidMount(transport, 1))
        return false;
    PlayerSetup* setup = SetupOf(unit);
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
    gHexListCount = 0;
    if (!unit || !RidesTransport(unit))
        return false;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    bool sea = ClassOf(unit->equipment) == CLASS_SEA_TRANS;
    if (sea || (base && base->transportType == TRANSPORT_AIRBORNE)) {
        for (int i = -1; i < 6; i++) {
            int c = unit->col, r = unit->row;
            if (i >= 0 && !GetAdjacentHex(HEX_NEIGHBOUR_DIRS[i], &c, &r))
                continue;
            bool edge = c == 0 || r == 0 || c == gMap.width - 1 || r == gMap.height - 1;
            if (!edge && BaseMayEnter(unit, c, r) && !LayerOccupied(unit, c, r, false))
                gHexList[gHexListCount++] = {int16_t(c), int16_t(r)};
        }
    } else if (GetTerrainType(unit->col, unit->row) == TERRAIN_AIRFIELD &&
               !LayerOccupied(unit, unit->col, unit->row, false)) {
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
    uint8_t& count = ClassOf(unit->equipment) == CLASS_SEA_TRANS ? setup->seaTransports : setup->airTransports;
    if (count < 255)
        count++;
    // Later: clear the occupant on the old hex (ground layer from a Sea Trans, else air) and enter the
    // new hex's ground layer in gMoveMap
    unit->col = int16_t(col);
    unit->row = int16_t(row);
    unit->flags |= UNIT_ACTED;
    unit->flags &= ~UNIT_MAY_ATTACK;
    unit->transportEquip = 0;
    unit->currentEquip = unit->baseEquip;
    unit->equipment = GetEquipRecord(unit->baseEquip);
    HookPlaceObjectAtHex(unit->mapObject, col, row);
    // The landing is a one-hex step: nothing of a stale path or a blocked cell becomes movement points.
    // Later: a direct one-step path (landing hex, old hex) in the unit's path slot
    EndUnitAction(unit, moved, fromMessage);
    // Later: RebuildUnitGrid
    return true;
}
