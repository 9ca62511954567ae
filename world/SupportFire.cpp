// SupportFire.cpp -- fire by units outside an exchange at its attacker: cover, flak, artillery, leaders, counter-battery
#include "world/Spotting.h"
#include "world/SupportFire.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unitmove.h"
#include "world/Values.h"

// Lets units outside an exchange fire at its attacker, with one search for each kind of support. A
// search picks its firers and passes them to FireSupporter, which loads the unit into the support
// slot, computes the values and fires; FinishSupport then applies the losses, and the caller
// learns whether anything fired. All firers share that one slot and overwrite each other in it, so
// the attacker and defender must sit in other slots. A preview takes the same path, but here it
// copies no firer back to its table, marks none as spotted and shows no text.
uint8_t gOverrunPreview = 0;

// The pair must be two slots other than the support slot, both filled.
static bool PairUsable(int attackerSlot, int defenderSlot) {
    const CombatSlot* a = GetCombatSlot(attackerSlot);
    const CombatSlot* d = GetCombatSlot(defenderSlot);
    return a && d && attackerSlot != defenderSlot && attackerSlot != SLOT_SUPPORT && defenderSlot != SLOT_SUPPORT &&
           a->equipment && d->equipment;
}

// A preview under fog counts only firers the attacker's side has spotted above hiddenLevel.
static bool HiddenFromPreview(const Unit* u, bool preview, int hiddenLevel) {
    // Applies to previews only: in a real attack hidden units fire all the same. With hiddenLevel
    // SPOT_SENSED a unit counts from SPOT_PRESENT up, with SPOT_PRESENT from SPOT_SEEN up.
    // gOverrunPreview switches the filter off.
    return preview && gFogOfWar && !gOverrunPreview && SpottedLevel(u) <= hiddenLevel;
}

static bool HasAmmunition(const Unit* u) { return !gAmmoRule || u->ammo != 0; }

// Strictly greater: strength 5 with suppression 5 leaves nothing to fire with.
static bool HasEffectiveStrength(const Unit* u) { return u->strength > u->suppression; }

// A unit of another player and side than the attacker, on the map, not the defender.
static bool IsEnemySupporter(const Unit* u, int player, const Unit* attacker, const Unit* defender) {
    return u->status == UNIT_ON_MAP && u->equipment && player != attacker->player && u->side != attacker->side &&
           !SameUnit(u, defender);
}

static void MarkSpotted(Unit* u) { SetSpottedLevel(u, SPOT_SEEN); }

// Puts the supporter into slot 2 and fires it at the attacker. No volley when the values cannot
// be computed: the slot would still hold another firer's values.
static bool FireSupporter(Unit* supporter, int attackerSlot, int valuesRange, int volleyRange, bool closeCombat,
                          bool fist, bool preview, bool markFired) {
    if (!FillCombatSlot(SLOT_SUPPORT, supporter) || GetCombatSlot(SLOT_SUPPORT)->effectiveStrength == 0)
        return false;
    if (!ComputeCombatValues(SLOT_SUPPORT, attackerSlot, valuesRange,
                             {.closeCombat = closeCombat, .fist = fist, .quiet = preview}))
        return false;
    CombatSlot* s = GetCombatSlot(SLOT_SUPPORT);
    // Both copies are marked. The table's unit needs it because a failed volley returns before the
    // copy back, and the slot's unit because that copy back would otherwise wipe the mark out.
    if (!preview) {
        MarkSpotted(&s->unit);
        MarkSpotted(supporter);
    }
    if (!FireVolley(SLOT_SUPPORT, attackerSlot, volleyRange, false, preview))
        return false;
    if (!preview) {
        // The flag goes on the slot's unit, since the next step overwrites the table's unit with
        // it.
        if (markFired)
            s->unit.flags |= UNIT_SUPPORT_FIRED;
        *supporter = s->unit;
    }
    return true;
}

// The losses of what fired, then the pause that lets the player read them.
static void FinishSupport(int attackerSlot, bool preview) {
    ApplyCombatLosses(attackerSlot, preview, false);
    if (!preview)
        HookTimedWaitSeconds(1);
}

// Box 2 (cover, flak) clears both result boxes; box 3 clears the attacker's box 1.
static void ShowSupportText(int box, const char* text) {
    HookPrintTextBox(box, text);
    HookClearTextBox(1);
    if (box == 2)
        HookClearTextBox(3);
}

bool FireDefensiveAirSupport(int attackerSlot, int defenderSlot, bool preview, bool ambush) {
    if (!PairUsable(attackerSlot, defenderSlot))
        return false;
    const Unit* A = &GetCombatSlot(attackerSlot)->unit;
    const Unit* D = &GetCombatSlot(defenderSlot)->unit;
    if (!IsGroundEngagement(A, D, ambush, true))
        return false;
    bool fist = UnitHasAttachment(D, ATTACH_FIST);
    int side = A->side;
    int dCol = D->col, dRow = D->row;
    bool fired = false;
    // Step -1 is the defender's own hex, 0 to 5 are its neighbours. More than one aircraft may
    // fire; the text and the losses follow once, after the loop.
    for (int i = -1; i < 6; i++) {
        int col = dCol, row = dRow;
        if (i >= 0 && !GetAdjacentHex(HEX_NEIGHBOUR_DIRS[i], &col, &row))
            continue;
        const MoveCell* cell = GetMoveCell(col, row);
        Unit* u = cell ? GetUnitPtr(cell->airPlayer, cell->airUnit) : nullptr;
        // Cover aircraft known only as SPOT_PRESENT already count in a preview, while the gun,
        // artillery and leader searches ask for SPOT_SEEN.
        if (!u || u->status != UNIT_ON_MAP || !u->equipment || u->side == side || u->airMission != 6 ||
            !HasEffectiveStrength(u) || !HasAmmunition(u) || HiddenFromPreview(u, preview, SPOT_SENSED))
            continue;
        if (FireSupporter(u, attackerSlot, 1, 1, false, fist, preview, false))
            fired = true;
    }
    if (!fired)
        return false;
    if (!preview)
        ShowSupportText(2, GetText(TEXT_GUI, GUI_ATTACK_CALLED_OFF));
    FinishSupport(attackerSlot, preview);
    return true;
}

bool FireAntiAircraftSupport(int attackerSlot, int defenderSlot, bool preview) {
    if (!PairUsable(attackerSlot, defenderSlot))
        return false;
    CombatSlot* a = GetCombatSlot(attackerSlot);
    if (a->kind != SLOT_AIR || GetCombatSlot(defenderSlot)->kind == SLOT_AIR)
        return false;
    // Copies, not pointers: several guns may fire in turn, and each is tested against the pair as
    // it stood before the first volley.
    Unit A = a->unit;
    Unit D = GetCombatSlot(defenderSlot)->unit;
    bool fired = false;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        for (Unit& u : gUnitTable[p]) {
            if (!IsEnemySupporter(&u, p, &A, &D) || !HasAmmunition(&u) || HiddenFromPreview(&u, preview, SPOT_PRESENT))
                continue;
            int c = UnitClass(&u);
            int distance = HexDistance(u.col, u.row, A.col, A.row);
            // Flak reaches only the hexes next to the aircraft, not its own hex (distance 0). Air
            // defense reaches as far as its fire range, distance 0 included.
            if (!(c == CLASS_FLAK && distance == 1) && !(c == CLASS_AIR_DEFENSE && distance <= GetFireRange(&u)))
                continue;
            // A trial run: the slot is filled and the values computed just to read the aircraft's
            // attack through a. FireSupporter then fills the slot and computes the values again
            // before it fires.
            if (!FillCombatSlot(SLOT_SUPPORT, &u) || GetCombatSlot(SLOT_SUPPORT)->effectiveStrength == 0)
                continue;
            // Only guns the aircraft cannot answer fire at it.
            if (!ComputeCombatValues(SLOT_SUPPORT, attackerSlot, distance, {.quiet = true}) || a->attack != 0)
                continue;
            // The values use the true distance, but the volley is fired at range 1 however far
            // away the gun stands.
            if (FireSupporter(&u, attackerSlot, distance, 1, false, false, preview, false))
                fired = true;
        }
    }
    if (!fired)
        return false;
    if (!preview)
        ShowSupportText(2, GetText(TEXT_GUI, GUI_DEFENDER_FALLS_BACK));
    FinishSupport(attackerSlot, preview);
    return true;
}

// Nearest artillery of the enemy within its own range of the attacker; ties to the first found,
// or the last with lastOnTies. counterBattery lets MLRS fire again.
static Unit* FindSupportingArtillery(const Unit* A, const Unit* D, bool preview, bool lastOnTies, bool counterBattery,
                                     int* outDistance) {
    Unit* best = nullptr;
    int bestDistance = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        for (Unit& u : gUnitTable[p]) {
            if (!IsEnemySupporter(&u, p, A, D) || UnitClass(&u) != CLASS_ARTILLERY ||
                HiddenFromPreview(&u, preview, SPOT_PRESENT))
                continue;
            // A battery normally fires support once until its owner's turn start or end clears
            // UNIT_SUPPORT_FIRED. The leader power lifts this in both searches, MLRS equipment
            // only for counter-battery.
            bool again = HasLeaderPower(&u, LEADER_CLASS_POWER_FIRES_AGAIN) ||
                         (counterBattery && (u.equipment->equipFlags & EQUIP_MLRS));
            if ((u.flags & UNIT_SUPPORT_FIRED) && !again)
                continue;
            if (!HasAmmunition(&u) || !HasEffectiveStrength(&u))
                continue;
            int distance = HexDistance(u.col, u.row, A->col, A->row);
            if (distance > GetFireRange(&u))
                continue;
            // With batteries at distances 3, 2 and 2 in table order, the second is chosen, or the
            // third with lastOnTies. The distance is to the attacker, not to the defender.
            if (!best || distance < bestDistance || (lastOnTies && distance == bestDistance)) {
                best = &u;
                bestDistance = distance;
            }
        }
    }
    *outDistance = bestDistance;
    return best;
}

// Copies out a ground pair on the map whose attacker is lighter than artillery; false when it draws no support.
static bool GroundSupportPair(int attackerSlot, int defenderSlot, bool ambush, Unit* A, Unit* D) {
    if (!PairUsable(attackerSlot, defenderSlot) || ambush)
        return false;
    const CombatSlot* a = GetCombatSlot(attackerSlot);
    const CombatSlot* d = GetCombatSlot(defenderSlot);
    *A = a->unit;
    *D = d->unit;
    // The class test relies on the order of the class numbers: only classes numbered below
    // CLASS_ARTILLERY draw this support. The copies are already filled when it fails, so callers
    // must go by the result.
    return a->kind == SLOT_GROUND && d->kind == SLOT_GROUND && A->status == UNIT_ON_MAP && D->status == UNIT_ON_MAP &&
           UnitClass(A) < CLASS_ARTILLERY;
}

bool FireArtillerySupport(int attackerSlot, int defenderSlot, bool preview, bool ambush, bool closeCombat) {
    Unit A, D;
    // Only an attack from the next hex draws artillery support. closeCombat matters just for the
    // leader power that cancels the support; the volley itself is never fired as close combat.
    if (!GroundSupportPair(attackerSlot, defenderSlot, ambush, &A, &D) ||
        (closeCombat && HasLeaderPower(&A, LEADER_POWER_BEATS_ARTILLERY_SUPPORT)) ||
        HexDistance(A.col, A.row, D.col, D.row) != 1)
        return false;
    int distance = 0;
    Unit* u = FindSupportingArtillery(&A, &D, preview, false, false, &distance);
    if (!u)
        return false;
    // Two distances are in play: the values are computed for the range from battery to attacker,
    // while the volley and the text go by the range from battery to defender. A battery 3 hexes
    // from the attacker and 2 from the defender computes at 3 and fires at 2.
    int toDefender = HexDistance(u->col, u->row, D.col, D.row);
    if (!FireSupporter(u, attackerSlot, distance, toDefender, false, UnitHasAttachment(&D, ATTACH_FIST), preview, true))
        return false;
    if (!preview)
        ShowSupportText(3, GetText(TEXT_GUI, toDefender <= 1 ? GUI_POINT_BLANK_FIRE : GUI_FIRE_AT_RANGE));
    FinishSupport(attackerSlot, preview);
    return true;
}

bool FireLeaderSupport(int attackerSlot, int defenderSlot, bool preview, bool ambush, bool closeCombat) {
    Unit A, D;
    if (!GroundSupportPair(attackerSlot, defenderSlot, ambush, &A, &D))
        return false;
    Unit* chosen = nullptr;
    // The first match in table order is taken, not the nearest or strongest. The break leaves only
    // the inner loop, so the test of chosen here stops the search through the other players.
    for (int p = 0; p < MAX_PLAYERS && !chosen; p++) {
        if (!IsPlayingSlot(p))
            continue;
        // The leader's unit must be within one hex of both attacker and defender, which is why
        // range 1 serves for both values and volley.
        for (Unit& u : gUnitTable[p])
            if (IsEnemySupporter(&u, p, &A, &D) && HasLeaderPower(&u, LEADER_POWER_CLOSE_AIR_SUPPORT) &&
                !(u.flags & UNIT_SUPPORT_FIRED) && HasAmmunition(&u) && HasEffectiveStrength(&u) &&
                HexDistance(u.col, u.row, A.col, A.row) <= 1 && HexDistance(u.col, u.row, D.col, D.row) <= 1 &&
                !HiddenFromPreview(&u, preview, SPOT_PRESENT)) {
                chosen = &u;
                break;
            }
    }
    if (!chosen || !FireSupporter(chosen, attackerSlot, 1, 1, closeCombat, false, preview, true))
        return false;
    if (!preview)
        ShowSupportText(3, GetText(TEXT_GUI, GUI_DEFENDER_DESTROYED));
    FinishSupport(attackerSlot, preview);
    return true;
}

bool FireCounterBattery(int attackerSlot, int defenderSlot, bool preview, bool ambush) {
    if (!PairUsable(attackerSlot, defenderSlot) || ambush)
        return false;
    Unit A = GetCombatSlot(attackerSlot)->unit;
    Unit D = GetCombatSlot(defenderSlot)->unit;
    if (UnitClass(&A) != CLASS_ARTILLERY || A.status != UNIT_ON_MAP ||
        HasLeaderPower(&A, LEADER_POWER_NO_COUNTER_BATTERY))
        return false;
    int distance = 0;
    // The last of equally near batteries answers, where artillery support takes the first. Both
    // share UNIT_SUPPORT_FIRED, so a battery that has already given support stays silent here
    // unless it has MLRS equipment or the leader power to fire again. The volley range is fixed at
    // 2, whatever the distance.
    Unit* u = FindSupportingArtillery(&A, &D, preview, true, true, &distance);
    if (!u || !FireSupporter(u, attackerSlot, distance, 2, false, false, preview, true))
        return false;
    if (!preview)
        ShowSupportText(3, GetText(TEXT_MISC, MISC_RESERVED_MAP_TEXT));
    FinishSupport(attackerSlot, preview);
    return true;
}
