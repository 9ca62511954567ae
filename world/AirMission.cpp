// AirMission.cpp -- the mission aircraft: whether a mission can fly, its targets, its flight and its effect
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/EndAction.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include "platform/Diag.h"

// Carries an air mission from buying its aircraft to removing it. StartAirMission creates the
// aircraft, DoTheAirMission accepts a target hex, charges for the mission and flies it, and
// CancelAirMission backs out before that. The steps share gMissionAircraft and, for transports,
// gMissionCargoUnit. Aircraft can be lost in flight, so the code tests gMissionAircraft again
// after moving it and does not rely on a successful return. With fromMessage set, the mission is a
// received one: the target rules are not applied again and nothing is sent on.
Unit* gMissionAircraft = nullptr;

enum : int {
    PLACE_MOVE_POINTS = 40,
    OUT_MOVE_POINTS = 15,
    BACK_MOVE_POINTS = 45,
    EDGE_INSET = 60,
    VIEW_WIDTH = 800, // the map window of the standard screen
    VIEW_HEIGHT = 550,
    NO_AIRCRAFT_TYPE = 1000,
    HELICOPTER_FLEES_TEXT = 464,
    TURNED_BACK_TEXT = 512,
};

static bool IsTransport(int type) { return type == MISSION_AIR_TRANSPORT || type == MISSION_AIRMOBILE; }
// A null pointer counts as not on the map, so gMissionAircraft can be passed without a test of its
// own.
static bool OnMap(const Unit* u) { return u && u->status == UNIT_ON_MAP; }

// A unit of a used player slot of another side than the player's.
static bool IsEnemyOf(const Unit* u, int player) {
    return u && u->equipment && IsPlayingSlot(u->player) && GetPlayerSide(u->player) != GetPlayerSide(player);
}

// Looks at one layer of the hex only. A stored player of MAX_PLAYERS or more means that layer is
// empty; a hex without a move cell gives null as well.
static Unit* Occupant(int col, int row, bool air) {
    const MoveCell* c = GetMoveCell(col, row);
    if (!c)
        return nullptr;
    uint8_t p = air ? c->airPlayer : c->groundPlayer, i = air ? c->airUnit : c->groundUnit;
    return p < MAX_PLAYERS ? GetUnitPtr(p, i) : nullptr;
}

static Unit* OfferedUnit(int col, int row) {
    int p, i;
    return GetUnitAtHex(col, row, true, false, &p, &i) ? GetUnitPtr(p, i) : nullptr;
}

// Leaves out the outermost ring: on a map 40 wide, columns 1 to 38 pass.
static bool InsideMapBorder(int col, int row) {
    return col >= 1 && row >= 1 && col < gMap.width - 1 && row < gMap.height - 1;
}

// The unit's own hex must have a free air layer because StartAirMission puts the transport
// aircraft right there. Transport type 0 cannot be flown, type 1 has to start from a friendly
// airfield, and other types may start elsewhere, but none under spotted enemy air defence.
bool CanTakeAirTransport(const Unit* unit) {
    if (!OnMap(unit) || !unit->equipment || Occupant(unit->col, unit->row, true))
        return false;
    int tt = unit->equipment->transportType;
    if (tt == 0)
        return false;
    if (tt == 1 && !(GetTerrainType(unit->col, unit->row) == TERRAIN_AIRFIELD &&
                     IsAirfieldFriendly(unit->col, unit->row, unit->player)))
        return false;
    return !IsHexUnderAirDefence(unit->col, unit->row, unit->side);
}

// Answers whether a mission could be started, without changing anything. For transports the cargo
// unit decides the final type, and the air points are checked here; for the other types they are
// not.
bool CanFlyAirMission(Unit* groundUnit, int type, int player) {
    if (!IsPlayingSlot(player) || type < 1 || type >= MISSION_TYPES)
        return false;
    if (gGameMode == GAME_MODE_UNIT_VIEW && gLastGameMode == GAME_MODE_DEPLOY)
        return false;
    // The aircraft is bought as an ordinary unit of the player, so it needs a free slot.
    if (FindFreeUnitSlot(player) < 0)
        return false;
    if (IsTransport(type)) {
        if (!groundUnit || !groundUnit->equipment)
            return false;
        // Points promised to queued missions are held back: if the queue adds up to 6 and this
        // mission costs 2, the player needs 8.
        int queued = 0;
        for (int t = 0; t < MISSION_TYPES; t++)
            queued += gPlayerTable[player].queuedMissions[t] * MISSION_COST[t];
        if (GetAirPoints(player) < MISSION_COST[type] + queued)
            return false;
        if (!(groundUnit->flags & UNIT_MAY_MOVE) || (groundUnit->flags & (UNIT_FIRED | UNIT_MOVED)))
            return false;
        int tt = groundUnit->equipment->transportType;
        if (tt != 1 && tt != 2)
            return false;
        // The unit's transport type overrides the type asked for, by the same rule as in
        // StartAirMission, so both speak of the same aircraft.
        type = tt == 1 ? MISSION_AIR_TRANSPORT : MISSION_AIRMOBILE;
        if (!CanTakeAirTransport(groundUnit))
            return false;
    }
    return GetMissionAircraftType(player, type) != NO_AIRCRAFT_TYPE;
}

// Picks the newest suitable tactical bomber of the player's first nation that is in service at the
// scenario date. NO_AIRCRAFT_TYPE stands for none, and callers have to test for it before using
// the result as an index.
int GetMissionAircraftType(int player, int type) {
    if (player < 0 || player >= MAX_PLAYERS || type < 1 || type >= MISSION_TYPES)
        return NO_AIRCRAFT_TYPE;
    int nation = gScenarioHeader.players[player].nations[0];
    int year = gScenarioHeader.year, month = gScenarioHeader.month;
    int best = NO_AIRCRAFT_TYPE;
    for (int i = 1; i < gEquipCount && i < MAX_EQUIP; i++) {
        const EquipRecord& e = gEquipTable[i];
        // Mission types start at 1 and their bits at 0, so type 3 is tested with 1 << 2.
        if (e.equipClass != CLASS_TAC_BOMBER || e.nation != nation || !(e.airMissions & (1u << (type - 1))))
            continue;
        // Year first, then month: for a scenario in June 1943, a start in December 1942 or June
        // 1943 passes and July 1943 does not.
        if (!(e.startYear < year || (e.startYear == year && e.startMonth <= month)))
            continue;
        const EquipRecord* b = best == NO_AIRCRAFT_TYPE ? nullptr : &gEquipTable[best];
        // Strictly newer, so of two types with the same start date the lower index is kept.
        if (!b || e.startYear > b->startYear || (e.startYear == b->startYear && e.startMonth > b->startMonth))
            best = i;
    }
    return best;
}

// Buys the aircraft and makes it the current one. gMissionAircraft is assigned only after
// everything has succeeded, so a failed purchase leaves it as it was.
Unit* CreateMissionAircraft(int player, int type) {
    int equipment = GetMissionAircraftType(player, type);
    if (equipment == NO_AIRCRAFT_TYPE)
        return nullptr;
    BuyUnitRecord record{uint16_t(equipment), 0, 0, uint16_t(player), 0, 0, 1};
    int index = BuyUnit(record);
    Unit* aircraft = index < 0 ? nullptr : GetUnitPtr(player, index);
    if (!aircraft)
        return nullptr;
    aircraft->airMission = uint8_t(type);
    SetMissionAircraftExperience(aircraft);
    gMissionAircraft = aircraft;
    return aircraft;
}

// Makes the aircraft fresh before putting it down: action flags cleared, move points refilled,
// suppression gone. These changes stay even if PlaceUnit then fails, and the callers here drop the
// aircraft in that case.
bool PlaceMissionAircraft(int col, int row, Unit* aircraft, bool force, bool tellPeers, bool spot) {
    if (!aircraft)
        return false;
    aircraft->flags &= ~(UNIT_FIRED | UNIT_MOVED | UNIT_ACTED | UNIT_FIRED_THIS_TURN | UNIT_MOVED_THIS_TURN |
                         UNIT_EXTRA_ATTACK_USED | UNIT_OVERRUN | UNIT_SKIP_READY | UNIT_SUPPORT_FIRED);
    aircraft->flags |= UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
    aircraft->movePoints = PLACE_MOVE_POINTS;
    SetSpottedLevel(aircraft, SPOT_IDENTIFIED);
    aircraft->suppression = 0;
    return PlaceUnit(col, row, aircraft, force, tellPeers, spot);
}

// Gone without effects and without a message: every machine flies the same mission.
static void DropAircraft(Unit* aircraft) {
    DestroyUnit(aircraft, false, true);
    // Cleared only when it points to this aircraft, so that no pointer to a destroyed unit
    // remains.
    if (aircraft == gMissionAircraft)
        gMissionAircraft = nullptr;
}

// Ends the current aircraft's service and may be called when there is none. Experience is stored
// first, as the unit is gone afterwards; DropAircraft alone does not store it.
void RemoveMissionAircraft() {
    Unit* a = gMissionAircraft;
    if (!a)
        return;
    StoreMissionExperience(a);
    if (OnMap(a)) {
        // Copied before the unit is destroyed, because both layers of its last hex are redrawn
        // afterwards.
        int col = a->col, row = a->row;
        DropAircraft(a);
        RebuildUnitGrid();
        ShowHexOccupant(col, row, 0);
        ShowHexOccupant(col, row, 1);
    } else
        DropAircraft(a);
}

// Prepares a mission up to the choice of target. A transport aircraft is placed at once over its
// cargo, while the others stay unplaced until FlyAircraftToTarget brings them in. If a step fails,
// the earlier ones are undone and the game mode is left alone.
void StartAirMission(int player, int type, Unit* groundUnit, bool fromMessage) {
    if (IsTransport(type)) {
        if (!OnMap(groundUnit) || !groundUnit->equipment)
            return;
        int tt = groundUnit->equipment->transportType;
        if (tt != 1 && tt != 2)
            return;
        type = tt == 1 ? MISSION_AIR_TRANSPORT : MISSION_AIRMOBILE;
    }
    Unit* a = CreateMissionAircraft(player, type);
    if (!a)
        return;
    if (!IsTransport(type)) {
        if (!fromMessage)
            HookSetGameMode(GAME_MODE_AIR_MISSION_TARGET, true);
        return;
    }
    gMissionCargoUnit = groundUnit;
    // Aircraft and cargo share one strength during the flight; what is left on landing is written
    // back to the cargo.
    a->strength = groundUnit->strength;
    int col = groundUnit->col, row = groundUnit->row;
    // Only the picture is hidden. The cargo keeps its place on the map until landing, so each way
    // out before that has to show it again.
    HideHexOccupant(col, row, 0);
    if (!PlaceMissionAircraft(col, row, a, true, false, false)) {
        DropAircraft(a);
        gMissionCargoUnit = nullptr;
        ShowHexOccupant(col, row, 0);
        return;
    }
    RebuildUnitGrid();
    // If the aircraft cannot be selected, it is removed and the ground unit becomes the selected
    // one again.
    if (!SetUnitActive(player, a->unitIx, false, true)) {
        RemoveMissionAircraft();
        gMissionCargoUnit = nullptr;
        SetUnitActive(groundUnit->player, groundUnit->unitIx, false, true);
        return;
    }
    if (!fromMessage)
        HookSetGameMode(GAME_MODE_AIR_MISSION_TARGET, true);
}

// Runs the chosen mission from payment to the return of the game mode. False means that nothing
// was paid or flown; true means only that the mission took place, even if the aircraft was lost on
// the way.
bool DoTheAirMission(int col, int row, bool fromMessage) {
    Unit* a = gMissionAircraft;
    DebugPrint("DoTheAirMission = %d\n", a ? int(a->airMission) : 0);
    if (!a) {
        DebugPrint("ERROR : Trying to choose air mission target without air unit\n");
        return false;
    }
    // A received hex is still checked against the map; only the rule check is the sender's.
    if (!InsideMapBorder(col, row) || (!fromMessage && !IsLegalAirMissionTarget(col, row, a))) {
        DebugPrint("ERROR : HEX %d,%d is not legal air mission target\n", col, row);
        return false;
    }
    // Player, type and cargo index are copied now because the flight may remove the aircraft and
    // clears the cargo pointer, yet the message sent at the end needs all three.
    int player = a->player, type = a->airMission;
    Unit* cargo = gMissionCargoUnit;
    int cargoIx = cargo ? cargo->unitIx : -1;
    // One record for the whole mission: the approach's air-defence fire and the strike alike.
    if (!fromMessage)
        StartDiceRecording();
    gDiceHeld = 1;
    // Payment comes after the target is accepted and before the flight, so a refused hex costs
    // nothing and an aircraft shot down is still paid for.
    PayAirMission(player, type);
    PlayerSlot& slot = gPlayerTable[player];
    // The counter is unsigned, so a mission that was never queued must not take it below zero.
    if (slot.queuedMissions[type])
        slot.queuedMissions[type]--;
    bool queued = false;
    for (uint16_t q : slot.queuedMissions)
        queued = queued || q > 0;
    // While other missions are queued the player returns to the air mission mode; after a
    // transport, or with an empty queue, to the map.
    int back = !IsTransport(type) && queued ? GAME_MODE_AIR_MISSION : GAME_MODE_MAP;
    HookSetGameMode(GAME_MODE_AIR_MISSION_RUNNING, true);
    uint8_t layer = gAirLayer;
    switch (type) {
    case MISSION_RECON:
        if (FlyAircraftToTarget(col, row, fromMessage))
            FlyReconMission(fromMessage);
        break;
    case MISSION_AIR_TRANSPORT:
    case MISSION_AIRMOBILE: FlyAirTransportMissionToTarget(col, row, fromMessage); break;
    case MISSION_AIR_DEFENCE_STRIKE:
    case MISSION_STRIKE:
        if (FlyAircraftToTarget(col, row, fromMessage)) {
            // The approach may have changed the layer, and the strike has to be resolved with the
            // one in force when the hex was chosen.
            gAirLayer = layer;
            FlyStrikeMission(col, row, fromMessage);
        }
        break;
    default:
        if (FlyAircraftToTarget(col, row, fromMessage) && OnMap(gMissionAircraft)) {
            // Arriving uses up the aircraft's attack for now.
            gMissionAircraft->flags = (gMissionAircraft->flags & ~UNIT_MAY_ATTACK) | UNIT_FIRED;
            gMissionAircraft = nullptr; // it stays over the hex as the player's own air unit
        }
        DeselectUnit();
        break;
    }
    // Restored before sending, as the layer is part of the message.
    gAirLayer = layer;
    gDiceHeld = 0;
    // Sent only after the flight, when the dice record is complete, and before StopDiceModes ends
    // the recording.
    if (!fromMessage)
        HookSendAirMission(player, type, cargoIx, col, row, gAirLayer);
    StopDiceModes();
    // If the mission decided the game, the mode is left as it is.
    if (gGameResult == RESULT_UNDECIDED)
        HookSetGameMode(back, true);
    return true;
}

// A transport already stands on the map with its cargo hidden, so the cargo is shown and selected
// again and play returns to the map. Other aircraft were never placed; they are just dropped, and
// the player goes back to choosing a mission.
void CancelAirMission() {
    Unit* a = gMissionAircraft;
    if (a && IsTransport(a->airMission)) {
        Unit* cargo = gMissionCargoUnit;
        RemoveMissionAircraft();
        gMissionCargoUnit = nullptr;
        if (OnMap(cargo)) {
            ShowHexOccupant(cargo->col, cargo->row, 0);
            SetUnitActive(cargo->player, cargo->unitIx, true, true);
        }
        HookSetGameMode(GAME_MODE_MAP, true);
        return;
    }
    DeselectUnit();
    if (a)
        DropAircraft(a);
    HookSetGameMode(GAME_MODE_AIR_MISSION, true);
}

// Counts enemy air defence units whose fire range reaches the hex. Under fog of war, those spotted
// no better than SPOT_PRESENT are passed over, so false means no known threat, not that none
// exists.
bool IsHexUnderAirDefence(int col, int row, int side) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
            continue;
        for (const Unit& u : gUnitTable[p])
            if (OnMap(&u) && UnitClass(&u) == CLASS_AIR_DEFENSE && (SpottedLevel(&u) > SPOT_PRESENT || !gFogOfWar) &&
                HexDistance(u.col, u.row, col, row) <= GetFireRange(&u))
                return true;
    }
    return false;
}

// The border test holds for every mission type; beyond it, reconnaissance may go anywhere.
bool IsLegalAirMissionTarget(int col, int row, const Unit* aircraft) {
    if (!aircraft || !InsideMapBorder(col, row))
        return false;
    const Unit* t;
    switch (aircraft->airMission) {
    case MISSION_RECON: return true;
    case MISSION_AIR_TRANSPORT:
    case MISSION_AIRMOBILE: return IsLegalAirTransportTarget(gMissionCargoUnit, col, row);
    case MISSION_AIR_DEFENCE_STRIKE:
        t = OfferedUnit(col, row);
        return IsEnemyOf(t, aircraft->player) && UnitClass(t) == CLASS_AIR_DEFENSE &&
               (!gFogOfWar || SpottedLevel(t) > SPOT_PRESENT);
    // Unlike the air defence strike, this asks nothing about the target's class or how well it is
    // spotted.
    case MISSION_STRIKE: return IsEnemyOf(OfferedUnit(col, row), aircraft->player);
    case MISSION_COVER:
    case MISSION_STAY:
        t = Occupant(col, row, true);
        // An enemy helicopter does not block the hex, since ScareOffHelicopter moves it away
        // before the aircraft arrives.
        return !t || (IsEnemyOf(t, aircraft->player) && UnitClass(t) == CLASS_HELICOPTER);
    default: return false;
    }
}

// Judges the landing hex for the cargo, not for the aircraft.
bool IsLegalAirTransportTarget(const Unit* cargo, int col, int row) {
    if (!cargo || !cargo->equipment || !IsHexOnMap(col, row) || GetMoveMapMP(col, row) == 255)
        return false;
    const EquipRecord& e = *cargo->equipment;
    // Transport type 1 needs a friendly airfield at this end too, unless the unit is a paratroop
    // one.
    if (e.transportType == 1 && !(e.equipFlags & EQUIP_PARATROOP) &&
        !(GetTerrainType(col, row) == TERRAIN_AIRFIELD && IsAirfieldFriendly(col, row, cargo->player)))
        return false;
    const Unit* g = Occupant(col, row, false);
    // An occupied hex is refused, except when the occupant is an enemy hidden by fog: refusing
    // there would give its position away.
    if (g && !(IsEnemyOf(g, cargo->player) && gFogOfWar && SpottedLevel(g) <= SPOT_SENSED))
        return false;
    // The cargo must be able to stand on the terrain with its own way of moving under the present
    // ground condition.
    if (GetMoveCost(GetTerrainType(col, row), e.moveMode, gGroundCondition) == COST_IMPASSABLE)
        return false;
    return !IsHexUnderAirDefence(col, row, cargo->side);
}

// Forces a hex into the range that InsideMapBorder accepts: on a map 40 wide, column 0 becomes 1
// and 39 becomes 38.
static void ClampToMap(int* col, int* row) {
    *col = *col < 1 ? 1 : *col > gMap.width - 2 ? gMap.width - 2 : *col;
    *row = *row < 1 ? 1 : *row > gMap.height - 2 ? gMap.height - 2 : *row;
}

// Finds the two hexes through which mission aircraft come and go. A view of VIEW_WIDTH by
// VIEW_HEIGHT is centred on the given hex and pushed back inside the map, and the points
// EDGE_INSET pixels in from its top left and bottom right corners are turned into hexes.
void GetMissionEdgeHexes(int col, int row, int* tlCol, int* tlRow, int* brCol, int* brRow) {
    int mapW = gMap.width * HEX_COLUMN_PITCH + (HEX_WIDTH - HEX_COLUMN_PITCH);
    int mapH = gMap.height * HEX_HEIGHT + HEX_HEIGHT / 2;
    int left = HexCentreX(col) - VIEW_WIDTH / 2, top = HexCentreY(col, row) - VIEW_HEIGHT / 2;
    // The far edge is handled first and zero last, so a map smaller than the view ends at 0: with
    // mapW 600, left becomes at most -200 and then 0.
    left = left > mapW - VIEW_WIDTH ? mapW - VIEW_WIDTH : left;
    top = top > mapH - VIEW_HEIGHT ? mapH - VIEW_HEIGHT : top;
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    if (!MapPixelToHex(left + EDGE_INSET, top + EDGE_INSET, tlCol, tlRow))
        *tlCol = *tlRow = 1;
    if (!MapPixelToHex(left + VIEW_WIDTH - 1 - EDGE_INSET, top + VIEW_HEIGHT - 1 - EDGE_INSET, brCol, brRow))
        *brCol = *brRow = 1;
    ClampToMap(tlCol, tlRow);
    ClampToMap(brCol, brRow);
}

// The neighbour of the target from which the strike costs the aircraft least.
static bool ChooseApproachHex(Unit* a, const Unit* target, int col, int row, int* outCol, int* outRow) {
    // The order settles ties, as a later side has to be strictly better to replace an earlier one.
    static const int ORDER[6] = {DIR_N, DIR_NE, DIR_SE, DIR_S, DIR_SW, DIR_NW};
    int choice = 0, best = 0;
    // The aircraft's position is overwritten for each trial attack and has to be put back after
    // the loop.
    int homeCol = a->col, homeRow = a->row;
    for (int k = 0; k < 6; k++) {
        int nc = col, nr = row;
        bool exists = GetAdjacentHex(ORDER[k], &nc, &nr);
        bool outside = !exists || nc < 2 || nc > gMap.width - 1 || nr < 2 || nr > gMap.height - 1;
        // Moves the default on while the default side is unusable: if north lies outside,
        // north-east takes its place. The default is used when there is no target or no trial
        // leaves the aircraft any strength.
        if (outside && k == choice) {
            choice = k + 1 < 6 ? k + 1 : k;
            continue;
        }
        if (!exists || !target)
            continue;
        a->col = int16_t(nc);
        a->row = int16_t(nr);
        if (CanFire(a, target, 1, true, false, false) &&
            PerformAttack(a, const_cast<Unit*>(target), 1, {.preview = true})) {
            // Strength left to the aircraft after the trial: with 7 from the north, 7 from the
            // north-east and 9 from the south, south is chosen.
            int left = GetCombatSlot(SLOT_ATTACKER)->unit.strength;
            if (left > best) {
                best = left;
                choice = k;
            }
        }
    }
    a->col = int16_t(homeCol);
    a->row = int16_t(homeRow);
    *outCol = col;
    *outRow = row;
    int nc = col, nr = row;
    if (GetAdjacentHex(ORDER[choice], &nc, &nr)) {
        *outCol = nc;
        *outRow = nr;
    }
    return true;
}

// A helicopter over a cover mission's hex gets out of the way; returns the one that fled.
static Unit* ScareOffHelicopter(const Unit* a, int col, int row) {
    Unit* h = Occupant(col, row, true);
    if (!h)
        return nullptr;
    if (!IsEnemyOf(h, a->player) || UnitClass(h) != CLASS_HELICOPTER) {
        DebugPrint("ERROR in helicopter run away!\n");
        return nullptr;
    }
    // The flag is needed only while the escape is planned and flown, and is taken off again
    // whether or not that worked.
    h->flags |= UNIT_FULL_MOVE_MAP;
    FillMoveMaps(h, 255, 255);
    int fc = col, fr = row;
    bool fled =
        HookFindFleeHex(h, &fc, &fr) && MoveUnit(h->player, h->unitIx, fc, fr, {.direct = true, .animate = true});
    h->flags &= ~UNIT_FULL_MOVE_MAP;
    if (!fled) {
        DebugPrint("ERROR : Failed to move helicopter from %d,%d to %d,%d\n", col, row, fc, fr);
        return nullptr;
    }
    HookShowTimedMessage(GetText(TEXT_GUI, HELICOPTER_FLEES_TEXT), 1);
    return h;
}

// Brings the aircraft in from the edge of the view and moves it to the target, or beside it for a
// strike. False means it never set out and has been disposed of. True does not mean it arrived:
// callers still test gMissionAircraft with OnMap.
bool FlyAircraftToTarget(int col, int row, bool fromMessage) {
    Unit* a = gMissionAircraft;
    if (!a)
        return false;
    int c1, r1, c2, r2;
    GetMissionEdgeHexes(col, row, &c1, &r1, &c2, &r2);
    // Enters at the corner farther from the target, top left on a tie.
    bool fromTopLeft = ApproxHexDistance(c1, r1, col, row) >= ApproxHexDistance(c2, r2, col, row);
    int entryCol = fromTopLeft ? c1 : c2, entryRow = fromTopLeft ? r1 : r2;
    SetSpottedLevel(a, SPOT_IDENTIFIED);
    if (!PlaceMissionAircraft(entryCol, entryRow, a, true, false, false)) {
        DropAircraft(a);
        return false;
    }
    RebuildUnitGrid();
    if (!SetUnitActive(a->player, a->unitIx, false, true)) {
        RemoveMissionAircraft();
        return false;
    }
    int destCol = col, destRow = row;
    Unit* fled = nullptr;
    if (a->airMission == MISSION_AIR_DEFENCE_STRIKE || a->airMission == MISSION_STRIKE) {
        const Unit* target =
            a->airMission == MISSION_AIR_DEFENCE_STRIKE ? Occupant(col, row, false) : OfferedUnit(col, row);
        ChooseApproachHex(a, target, col, row, &destCol, &destRow);
    } else if (a->airMission == MISSION_COVER || a->airMission == MISSION_STAY)
        fled = ScareOffHelicopter(a, col, row);
    FillMoveMaps(a, 255, 255);
    HookMoveUnitComplete(a, destCol, destRow, false, fromMessage);
    ShowHexOccupant(entryCol, entryRow, 0);
    ShowHexOccupant(entryCol, entryRow, 1);
    // The helicopter first moved aside to free the hex. Once the aircraft has flown, it is taken
    // off the map altogether, and the grid is rebuilt without it.
    if (OnMap(fled)) {
        fled->status = UNIT_OFF_MAP;
        fled->col = OFF_MAP_COL;
        fled->row = OFF_MAP_ROW;
        HookDropObjectBackground(fled->mapObject);
        RebuildUnitGrid();
        HookRedrawMapObjects(false, true);
    }
    return true;
}

// Flies the aircraft to the nearer corner, the reverse of the choice on entry. It does not remove
// it; the callers do that next.
bool FlyAircraftOut(bool fromMessage) {
    Unit* a = gMissionAircraft;
    if (!OnMap(a))
        return false;
    int c1, r1, c2, r2;
    GetMissionEdgeHexes(a->col, a->row, &c1, &r1, &c2, &r2);
    bool toTopLeft = ApproxHexDistance(c1, r1, a->col, a->row) <= ApproxHexDistance(c2, r2, a->col, a->row);
    int col = a->col, row = a->row;
    a->movePoints = OUT_MOVE_POINTS;
    // Having already moved, the aircraft needs its flags reset to move a second time.
    // UNIT_NO_SPOTTING applies to this leg only and is cleared after it, if the aircraft still
    // exists.
    a->flags = (a->flags & ~(UNIT_MOVED | UNIT_ACTED)) | UNIT_MAY_MOVE | UNIT_NO_SPOTTING;
    FillMoveMaps(a, 255, 255);
    HookMoveUnitComplete(a, toTopLeft ? c1 : c2, toTopLeft ? r1 : r2, false, fromMessage);
    if (gMissionAircraft)
        gMissionAircraft->flags &= ~UNIT_NO_SPOTTING;
    ShowHexOccupant(col, row, 0);
    ShowHexOccupant(col, row, 1);
    return true;
}

void FlyReconMission(bool fromMessage) {
    Unit* a = gMissionAircraft;
    if (!a)
        return;
    // Hidden air defence fires before any spotting, so an aircraft lost to it reports nothing.
    FireHiddenADA(true, fromMessage);
    if (OnMap(gMissionAircraft)) {
        // The view shrinks with losses: strength 3 or less sees 2 hexes, 4 to 6 sees 3, and 7 or
        // more sees 4.
        int radius = a->strength <= 3 ? 2 : a->strength <= 6 ? 3 : 4;
        SpotAround(radius, a->col, a->row, a->side, 10, nullptr, a->level);
        SpotEnemyUnits(0);
        SpotEnemyUnits(1);
    }
    // Both calls cope with a lost aircraft, so they need no test here.
    FlyAircraftOut(fromMessage);
    RemoveMissionAircraft();
    HookRequestRedraw(true);
}

void FlyStrikeMission(int col, int row, bool fromMessage) {
    Unit* a = gMissionAircraft;
    if (!OnMap(a))
        return;
    // Looked up again after the flight; if no enemy is there any more, the aircraft leaves without
    // attacking.
    Unit* target = a->airMission == MISSION_AIR_DEFENCE_STRIKE ? Occupant(col, row, false) : OfferedUnit(col, row);
    // The attack travels inside the mission's own message.
    if (IsEnemyOf(target, a->player))
        PerformAttack(a, target, 0, {.showMessages = true, .recordDice = !fromMessage, .fromMessage = true});
    FlyAircraftOut(fromMessage);
    RemoveMissionAircraft();
    DeselectUnit();
}

// Flies the cargo to its hex and sets it down. A hit on the way that does not destroy the aircraft
// sends it back to the start, and the cargo lands there with whatever strength is left.
void FlyAirTransportMissionToTarget(int col, int row, bool fromMessage) {
    Unit* a = gMissionAircraft;
    Unit* cargo = gMissionCargoUnit;
    if (!OnMap(a))
        return;
    int startCol = a->col, startRow = a->row;
    FillMoveMaps(a, 255, 255);
    HookMoveUnitComplete(a, col, row, false, fromMessage);
    bool turnedBack = false;
    if (OnMap(gMissionAircraft) && (a->flags & UNIT_ADA_HIT)) {
        HookShowTimedMessage(GetText(TEXT_GUI, TURNED_BACK_TEXT), 1);
        a->movePoints = BACK_MOVE_POINTS;
        a->flags = (a->flags & ~(UNIT_MOVED | UNIT_ACTED)) | UNIT_MAY_MOVE;
        FillMoveMaps(a, 255, 255);
        HookMoveUnitComplete(a, startCol, startRow, false, fromMessage);
        turnedBack = true;
    }
    // Covers both legs, as the aircraft can also be lost on the way back.
    if (!OnMap(gMissionAircraft)) {
        gMissionCargoUnit = nullptr;
        DeselectUnit();
        return;
    }
    // Read before the aircraft is removed, since the cargo takes over its position and strength.
    int landCol = a->col, landRow = a->row, strength = a->strength;
    RemoveMissionAircraft();
    gMissionCargoUnit = nullptr;
    if (!OnMap(cargo)) {
        DeselectUnit();
        return;
    }
    bool infantry = UnitClass(cargo) == CLASS_INFANTRY;
    // Only infantry set down on the chosen hex itself may go on this turn; after turning back, or
    // landing elsewhere, its action ends.
    bool readyInfantry = infantry && !turnedBack && landCol == col && landRow == row;
    cargo->col = int16_t(landCol);
    cargo->row = int16_t(landRow);
    cargo->strength = uint8_t(strength);
    cargo->flags |= UNIT_ACTED;
    // Other classes can neither move nor attack after landing.
    if (!infantry)
        cargo->flags = (cargo->flags & ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE)) | UNIT_FIRED;
    RebuildUnitGrid();
    HookPlaceObjectAtHex(cargo->mapObject, landCol, landRow);
    ShowHexOccupant(landCol, landRow, 0);
    EndUnitAction(cargo, !readyInfantry, fromMessage);
    if (readyInfantry && OnMap(cargo)) {
        SpotAround(GetSpottingRange(cargo, false), landCol, landRow, cargo->side, 2, nullptr, cargo->level);
        SpotEnemyUnits(0);
        SpotEnemyUnits(1);
        // Movement is handed back only after EndUnitAction, and the move maps are filled again
        // from the landing hex.
        cargo->flags = (cargo->flags & ~(UNIT_MOVED | UNIT_ACTED)) | UNIT_MAY_MOVE;
        FillMoveMaps(cargo, 255, 255);
    }
    // The flight cannot be taken back.
    gUndoAllowed = 0;
    RebuildUnitGrid();
    if (OnMap(cargo))
        SetUnitActive(cargo->player, cargo->unitIx, false, true);
}
