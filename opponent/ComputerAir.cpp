// ComputerAir.cpp -- the computer opponent's air missions: reconnaissance and the three kinds of strike
#include "opponent/ComputerAir.h"
#include "opponent/TurnDriver.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Hex.h"
#include "world/Random.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"

// Spends a computer player's air points on reconnaissance and strikes, picking targets by walking
// the unit tables in slot order. For a chosen target an aircraft is made and checked; a strike
// aircraft must also show that it can fire, and it is then either flown by FlyMission or removed
// by ThrowAway. The missions share gMissionAircraft, gAirLayer and gAircraftIsAttacker, and the
// helpers that change the last two put them back or reset them before returning. Strike routines
// stop early when no aircraft results, points run short or the game is decided.
static bool Affords(int player, int type) { return GetAirPoints(player) >= MISSION_COST[type]; }

// Compares sides, not slots, so an ally's units are not targets. The equipment test matters later:
// TryStrike reads the target's equipment without checking it again.
static bool IsEnemyOnMap(const Unit& u, int player) {
    return u.status == UNIT_ON_MAP && u.equipment && IsPlayingSlot(u.player) &&
           GetPlayerSide(u.player) != GetPlayerSide(player);
}

// An aircraft whose mission is not flown leaves no trace.
static void ThrowAway(Unit* aircraft) {
    DeselectUnit();
    DestroyUnit(aircraft, false, true);
    // Cleared so that no later step takes the destroyed unit for the current mission's aircraft.
    if (gMissionAircraft == aircraft)
        gMissionAircraft = nullptr;
}

// Whether the aircraft, set on the target's hex, may fire at it; with a preview, whether it destroys it.
static bool AircraftCanFire(Unit* a, Unit* target, bool mustDestroy) {
    // The test is made from the target's own hex, so the real position is kept here and restored
    // below. An early return in between would leave the aircraft displaced and gAircraftIsAttacker
    // set.
    int col = a->col, row = a->row;
    a->col = target->col;
    a->row = target->row;
    gAircraftIsAttacker = 1;
    bool ok = CanFire(a, target, 0, true, false, false);
    // The defender's combat slot is read after the preview has succeeded, since it then holds the
    // outcome; strength 0 there means the target would be destroyed.
    if (ok && mustDestroy)
        ok = PerformAttack(a, target, 0, {.preview = true}) && GetCombatSlot(SLOT_DEFENDER)->unit.strength == 0;
    gAircraftIsAttacker = 0;
    a->col = int16_t(col);
    a->row = int16_t(row);
    return ok;
}

// One record for the mission, as for a person's.
static bool FlyMission(int player, int type, int col, int row) {
    StartDiceRecording();
    gDiceHeld = 1;
    PayAirMission(player, type);
    // Payment comes before the flight and is not taken back here when the flight fails; the
    // message below goes out in both cases.
    bool flown = FlyAircraftToTarget(col, row, false);
    if (flown && type == MISSION_RECON)
        FlyReconMission(false);
    else if (flown)
        FlyStrikeMission(col, row, false);
    gDiceHeld = 0;
    // The others fly it again from the message, with this record, as a person's mission.
    HookSendAirMission(player, type, -1, col, row, gAirLayer);
    // Has to follow the send, because the message goes with the dice record made since
    // StartDiceRecording.
    StopDiceModes();
    gAiCounters.airMissions += flown;
    return flown;
}

// Aircraft for the target, or nullptr (and stop) when none is made or the target proves illegal.
static Unit* AircraftFor(int player, int type, const Unit& target) {
    Unit* a = CreateMissionAircraft(player, type);
    if (a && !IsLegalAirMissionTarget(target.col, target.row, a)) {
        ThrowAway(a);
        return nullptr;
    }
    // A null result covers both failures, and the illegal aircraft is already removed, so callers
    // have nothing to clean up.
    return a;
}

// The comparison is strict: artillery with a fire range of 3 counts up to distance 2. Allied
// artillery is not considered.
static bool ArtilleryReaches(int player, const Unit& t) {
    for (const Unit& u : gUnitTable[player])
        if (u.status == UNIT_ON_MAP && UnitClass(&u) == CLASS_ARTILLERY &&
            ApproxHexDistance(u.col, u.row, t.col, t.row) < GetFireRange(&u))
            return true;
    return false;
}

// Takes the first enemy known merely as present, or artillery that is seen but not identified, if
// own artillery reaches it and no air defence covers its hex.
static Unit* FindReconTarget(int player) {
    int side = GetPlayerSide(player);
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (Unit& u : gUnitTable[p]) {
            if (!IsEnemyOnMap(u, player))
                continue;
            int level = SpottedLevel(&u);
            if ((level == SPOT_PRESENT || (level == SPOT_SEEN && UnitClass(&u) == CLASS_ARTILLERY)) &&
                ArtilleryReaches(player, u) && !IsHexUnderAirDefence(u.col, u.row, side))
                return &u;
        }
    return nullptr;
}

void FlyComputerReconMissions(int player) {
    if (!gFogOfWar)
        return;
    // The search restarts after each mission, because a flight can change what is spotted and so
    // which units still qualify.
    while (CanFlyAirMission(nullptr, MISSION_RECON, player) && Affords(player, MISSION_RECON)) {
        Unit* t = FindReconTarget(player);
        if (!t)
            return;
        if (!AircraftFor(player, MISSION_RECON, *t))
            return;
        FlyMission(player, MISSION_RECON, t->col, t->row);
    }
}

// A strike of the type at the target when the aircraft can fire (and, asked, destroys it in the
// preview); false when the routine must stop.
static bool TryStrike(int player, int type, Unit& t, bool mustDestroy, bool* flown) {
    *flown = false;
    uint8_t layer = gAirLayer;
    // Set before the aircraft is made and held until the mission is sent, because FlyMission
    // passes gAirLayer on to the other machines.
    gAirLayer = uint8_t(t.equipment->medium == MEDIUM_AIR ? 1 : 0);
    Unit* a = AircraftFor(player, type, t);
    if (a && AircraftCanFire(a, &t, mustDestroy))
        *flown = FlyMission(player, type, t.col, t.row);
    else if (a)
        ThrowAway(a);
    gAirLayer = layer;
    // True even if the aircraft was thrown away: the caller may then try another target, and
    // *flown tells the two outcomes apart.
    return a != nullptr;
}

void FlyComputerStrikeMissions(int player) {
    if (!CanFlyAirMission(nullptr, MISSION_STRIKE, player) || !Affords(player, MISSION_STRIKE))
        return;
    int side = GetPlayerSide(player);
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (Unit& u : gUnitTable[p]) {
            if (!IsEnemyOnMap(u, player) || SpottedLevel(&u) != SPOT_IDENTIFIED ||
                IsHexUnderAirDefence(u.col, u.row, side))
                continue;
            bool flown;
            if (!TryStrike(player, MISSION_STRIKE, u, true, &flown) || !Affords(player, MISSION_STRIKE) ||
                gGameResult != RESULT_UNDECIDED)
                return;
        }
}

// Being seen is enough here, and cover by air defence does not rule a target out, since air
// defence is itself what is struck.
static bool IsAirDefenceTarget(const Unit& u, int player) {
    return IsEnemyOnMap(u, player) && UnitClass(&u) == CLASS_AIR_DEFENSE && SpottedLevel(&u) >= SPOT_SEEN;
}

void FlyComputerAirDefenceStrikes(int player) {
    if (!CanFlyAirMission(nullptr, MISSION_AIR_DEFENCE_STRIKE, player) || GetAirPoints(player) < 15)
        return;
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (Unit& u : gUnitTable[p]) {
            while (IsAirDefenceTarget(u, player)) {
                bool flown;
                if (!TryStrike(player, MISSION_AIR_DEFENCE_STRIKE, u, false, &flown) || gGameResult != RESULT_UNDECIDED)
                    return;
                // Without this break, a target the aircraft cannot fire at would be tried again
                // endlessly.
                if (!flown)
                    break;
                if (!Affords(player, MISSION_STRIKE))
                    return;
            }
        }
}

static bool HasOwnUnitNear(int player, const Unit& t) {
    for (const Unit& u : gUnitTable[player]) {
        int c = UnitClass(&u);
        if (u.status == UNIT_ON_MAP && u.strength > 7 &&
            (c == CLASS_HELICOPTER || c == CLASS_TANK || c == CLASS_INFANTRY) &&
            ApproxHexDistance(u.col, u.row, t.col, t.row) <= 5)
            return true;
    }
    return false;
}

// Unlike FlyComputerStrikeMissions, this accepts strikes that would not destroy the target,
// provided an own strong unit is within five hexes of it.
void FlyComputerSupportStrikes(int player) {
    if (!CanFlyAirMission(nullptr, MISSION_STRIKE, player) || !Affords(player, MISSION_STRIKE))
        return;
    int side = GetPlayerSide(player);
    // The two passes lie inside the slot loop: tanks of one slot come first, then its other units,
    // and only then the tanks of the next slot.
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int pass = 0; pass < 2; pass++)
            for (Unit& u : gUnitTable[p]) {
                if (!IsEnemyOnMap(u, player) || u.strength <= 7 || SpottedLevel(&u) != SPOT_IDENTIFIED ||
                    (UnitClass(&u) == CLASS_TANK) != (pass == 0) || IsHexUnderAirDefence(u.col, u.row, side) ||
                    !HasOwnUnitNear(player, u))
                    continue;
                bool flown;
                if (!TryStrike(player, MISSION_STRIKE, u, false, &flown) || !Affords(player, MISSION_STRIKE) ||
                    gGameResult != RESULT_UNDECIDED)
                    return;
            }
}
