// CombatAttack.cpp -- the attack sequence, retreat, advance, hex capture, trigger rewards and hidden air defence
#include "world/Airpower.h"
#include "world/CombatAttack.h"
#include "world/Combat.h"
#include "world/Dossier.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/SupportFire.h"
#include "world/TextTables.h"
#include "world/Undo.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>

// Runs one attack from first check to final bookkeeping, together with the retreats, advances and
// hex captures it causes and two kinds of reaction fire. PerformAttack copies both units into the
// shared combat slots, and the later steps change those copies until WriteBack stores them in the
// unit table. A preview takes the same path but stops before the write-back and leaves its result
// in the slots. Because the slots are global, gAttackInProgress keeps other previews out while a
// real sequence holds them. Dice are recorded or played back in a fixed order, so steps that roll
// must keep their sequence.
uint8_t gAttackInProgress = 0;
// Cleared at the start of each ordinary exchange and set again only by AfterValues in a preview,
// so it describes the last attack that got that far.
uint8_t gPreviewDefenderEntrenched = 0;
// Offsets added to the direction pointing from the attacker to the beaten unit. Offset 0 is
// straight away, 4 is straight back, and the two columns are mirror images, so one roll decides
// which side is tried first.
const int8_t gRetreatDirectionPairs[8][2] = {{0, 0}, {7, 1}, {1, 7}, {6, 2}, {2, 6}, {3, 5}, {5, 3}, {4, 4}};

static CombatSlot& Slot(int i) { return gCombatSlots[i]; }
// Depends on the numeric order of the unit classes: every value from fighter upwards counts as air
// or naval. A class added in the middle shifts this test and the range test below.
static bool IsAirOrNavalClass(int c) { return c >= CLASS_FIGHTER; }
static bool IsShipClass(int c) { return c >= CLASS_UBOAT && c <= CLASS_LIGHT_CRUISER; }

static void Wait() { HookTimedWaitSeconds(1); }
static void ClearBoxes() {
    HookClearTextBox(1);
    HookClearTextBox(3);
    HookClearTextBox(2);
}

// The name a side may see: the equipment's while a fogged enemy is not fully spotted.
static const char* ShownName(const Unit* u) {
    return gFogOfWar && SpottedLevel(u) < SPOT_IDENTIFIED ? GetEquipmentName(u) : GetUnitName(u);
}

static void ShowDuel(int guiText, const Unit* attacker, const Unit* defender) {
    HookPrintTextBox(2, GetText(TEXT_GUI, guiText));
    HookPrintTextBox(3, ShownName(defender));
    HookPrintTextBox(1, GetUnitName(attacker));
}

// Puts a slot's unit on a neighbouring hex: no sound and no message of its own, dug-in lost.
// The screen shows it as a move of the table's unit, which the write-back then overwrites with the copy.
static void CombatMove(Unit* u, int col, int row) {
    if (!HookAnimateCombatMove(u->player, u->unitIx, col, row))
        HookPlaceObjectAtHex(u->mapObject, col, row);
    u->col = int16_t(col);
    u->row = int16_t(row);
    u->entrenchment = 0;
}

// Replaces the whole record, so anything changed only in the table's unit since the slot was
// filled is lost. The caller's pointer is updated as well when it is not the table entry, which
// lets the caller read the outcome from its own unit.
static void WriteBack(const Unit& copy, Unit* caller) {
    Unit* t = GetUnitPtr(copy.player, copy.unitIx);
    if (t)
        *t = copy;
    if (caller && caller != t)
        *caller = copy;
}

// Works on the attacker's slot copy, so the flags reach the table only with the write-back.
// Previews leave them alone.
void MarkAttackerActed(bool preview) {
    if (preview)
        return;
    Unit& u = Slot(SLOT_ATTACKER).unit;
    // The first attack under this power only sets the used flag and keeps the right to attack. The
    // next one finds the flag set and falls through to the normal path, which ends it.
    if (HasLeaderPower(&u, LEADER_POWER_EXTRA_ATTACK) && !(u.flags & UNIT_EXTRA_ATTACK_USED)) {
        u.flags |= UNIT_EXTRA_ATTACK_USED;
        gUndoAllowed = 0;
        SaveUndoState(&u);
        return;
    }
    u.flags &= ~UNIT_MAY_ATTACK;
    u.flags |= UNIT_FIRED | UNIT_FIRED_THIS_TURN;
    // A unit that moved before attacking loses its remaining movement, while one that attacked
    // first may still move.
    if (u.flags & UNIT_MOVED) {
        u.flags &= ~UNIT_MAY_MOVE;
        u.flags |= UNIT_ACTED;
    }
}

// Air units and all others occupy separate layers, so a ground unit does not block a helicopter's
// retreat and the reverse.
static bool HexHasUnitInLayer(int col, int row, bool air) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p))
            continue;
        for (const Unit& u : gUnitTable[p])
            if (u.status == UNIT_ON_MAP && u.col == col && u.row == row && IsAirUnit(&u) == air)
                return true;
    }
    return false;
}

// Tries the eight offsets in order and takes the first hex that is on the map, off its border,
// free in the unit's layer and passable. col and row are written only on success.
bool FindRetreatHex(const Unit* unit, const Unit* attacker, int* col, int* row) {
    if (!unit || !attacker || !unit->equipment || !col || !row)
        return false;
    // Rolled once before the search, so the number of dice used does not depend on how many hexes
    // are rejected. The clamp keeps the index within the two columns.
    int r = ROLL_DICE(1, 2) - 1;
    r = r < 0 ? 0 : r > 1 ? 1 : r;
    int base = GetHexDirection(attacker->col, attacker->row, unit->col, unit->row);
    bool air = UnitClass(unit) == CLASS_HELICOPTER;
    for (int i = 0; i < 8; i++) {
        // With base 1 and column 1 the directions come out as 1, 2, 0, 3, 7, 6, 4, 5: away from
        // the attacker first, toward it last.
        int dir = (base + gRetreatDirectionPairs[i][r]) % 8;
        // The compass has eight directions but a hex has six neighbours, so these two lead
        // nowhere.
        if (dir == DIR_RIGHT || dir == DIR_LEFT)
            continue;
        int c = unit->col, w = unit->row;
        if (!GetAdjacentHex(dir, &c, &w))
            continue;
        // Border hexes are refused as well: on a map 10 wide only columns 1 to 8 qualify.
        if (c <= 0 || w <= 0 || c >= gMap.width - 1 || w >= gMap.height - 1)
            continue;
        if (HexHasUnitInLayer(c, w, air))
            continue;
        if (GetMoveCost(GetTerrainType(c, w), unit->equipment->moveMode, gGroundCondition) == COST_IMPASSABLE)
            continue;
        *col = c;
        *row = w;
        return true;
    }
    return false;
}

// The dossier is updated while the beaten unit is still intact, before DestroyUnit changes it.
static int DestroyBeaten(Unit* killer, Unit* u) {
    UpdateDossier(killer, u);
    DestroyUnit(u, true, true);
    HookPrintTextBox(3, GetText(TEXT_GUI, GUI_ATTACKER_DESTROYED));
    return RETREAT_DESTROYED;
}

// Unless forced, a surviving defender falls back only when it has no effective strength left and
// the fight was ground against ground. A forced call skips those tests, but a leader who never
// retreats still holds. With no hex to go to, the unit is destroyed.
int RetreatDefender(int attackerSlot, int defenderSlot, bool closeCombat, bool forced, bool fromMessage) {
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || !d->equipment || IsSlotDestroyed(defenderSlot) ||
        HasLeaderPower(&d->unit, LEADER_POWER_NEVER_RETREATS))
        return RETREAT_NONE;
    if (!forced) {
        int ac = GetUnitBaseClass(&a->unit);
        if (d->effectiveStrength > 0)
            return RETREAT_NONE;
        if (ac == CLASS_ARTILLERY || ac == CLASS_FORT || ac == CLASS_TAC_BOMBER || IsShipClass(ac))
            return RETREAT_NONE;
        if (GetCombatSlotKind(attackerSlot) != SLOT_GROUND || GetCombatSlotKind(defenderSlot) != SLOT_GROUND)
            return RETREAT_NONE;
        // Entrenchment holds a unit in place except in close combat. AfterValues has already
        // lowered it for this attack, so a unit with 1 left before the attack can be driven out.
        if (d->unit.entrenchment > 0 && !closeCombat)
            return RETREAT_NONE;
        // A unit that cannot move has no way to fall back, so a result that would push another
        // unit away destroys it.
        if (UnitClass(&d->unit) == CLASS_FORT || d->equipment->move == 0)
            return DestroyBeaten(&a->unit, &d->unit);
    }
    int col, row;
    if (!FindRetreatHex(&d->unit, &a->unit, &col, &row))
        return DestroyBeaten(&a->unit, &d->unit);
    CombatMove(&d->unit, col, row);
    // The retreating unit may take the hex it lands on, so a retreat can change ownership and even
    // set off a trigger reward.
    CaptureHex(&d->unit, fromMessage);
    return RETREAT_DONE;
}

void AdvanceAfterCombat(int col, int row, bool fromMessage) {
    if (!IsHexOnMap(col, row) || GetTerrainType(col, row) != TERRAIN_CITY)
        return;
    Unit& u = Slot(SLOT_ATTACKER).unit;
    CombatMove(&u, col, row);
    CaptureHex(&u, fromMessage);
}

// Returns true only when the hex changes sides. A hex without an owner is never taken, nor one
// already held by the unit's side. Units riding their transport cannot capture, and air and naval
// units are judged by their base equipment.
bool CaptureHex(Unit* unit, bool fromMessage) {
    if (!unit || !unit->equipment || unit->status != UNIT_ON_MAP)
        return false;
    if (unit->transportEquip && unit->currentEquip == unit->transportEquip)
        return false;
    const EquipRecord* base = GetEquipRecord(unit->baseEquip);
    if (!base || IsAirOrNavalClass(base->equipClass))
        return false;
    HexCell* cell = GetHexCellPtr(unit->col, unit->row);
    int side = GetPlayerSide(unit->player);
    if (!cell || side > 1 || !(cell->flags & HEX_OWNER_MASK))
        return false;
    if (int((cell->flags & HEX_CURRENT_SIDE) ? 1 : 0) == side)
        return false;

    gUndo.captured = 1;
    gUndo.capturedCol = unit->col;
    gUndo.capturedRow = unit->row;
    gUndo.prestigeGained = 0;
    // The old cell is saved before any flag changes, because undo needs the state from before the
    // capture.
    ByteWriter w = MakeWriter(gUndo.oldHexCell, sizeof gUndo.oldHexCell);
    WriteHexCell(w, *cell);
    // The owner is stored as player + 1, so player 0 is written as 1 and a zero field means no
    // owner.
    cell->flags = (cell->flags & ~(HEX_OWNER_MASK | HEX_NATION_MASK | HEX_CURRENT_SIDE)) |
                  (uint32_t(unit->player + 1) << HEX_OWNER_SHIFT) | (uint32_t(unit->nation) & HEX_NATION_MASK) |
                  (side ? uint32_t(HEX_CURRENT_SIDE) : 0u);
    // Done before the payment below, so a captured port counts as a supply hex and earns at least
    // the 25 for one.
    if (GetTerrainType(unit->col, unit->row) == TERRAIN_PORT)
        cell->flags |= HEX_SUPPLY;
    // The counters come off first, so what they keep of the picture under them holds the new flag.
    HookRestoreObjectBackgrounds();
    HookDrawHexFlag(unit->col, unit->row);
    HookRedrawMapObjects(true, true);

    // The paid flag stays with the hex, whichever side takes it, so trading a hex back and forth
    // does not pay again.
    if (!(cell->flags & HEX_CAPTURE_PAID)) {
        UpdateDossierCaptures(DOSSIER_CAPTURE_ADD, unit->player);
        cell->flags |= HEX_CAPTURE_PAID;
        // A supply hex and a victory hex each pay 25; a hex that is neither pays 10.
        int pay = ((cell->flags & HEX_SUPPLY) ? 25 : 0) + ((cell->flags & HEX_VICTORY) ? 25 : 0);
        if (pay == 0)
            pay = 10;
        if (HasLeaderPower(unit, LEADER_POWER_DOUBLE_CAPTURE_PRESTIGE))
            pay *= 2;
        // A hex that is both supply and victory gives 50, doubled to 100 by the leader, and 80 at
        // 80 percent. The long keeps the product from depending on the width of int, and a
        // negative result becomes 0.
        pay = int(long(pay) * gPrestigePercent[unit->player] / 100);
        if (pay < 0)
            pay = 0;
        ChangePrestige(pay, unit->player, false);
        gUndo.prestigeGained = int16_t(pay);
    }
    uint32_t reaction = side ? HEX_REACTION_SIDE1 : HEX_REACTION_SIDE0;
    // Taking this hex brings in the other side's waiting reinforcements: each unit off the map
    // with an arrival turn set becomes due this turn. The flag is cleared so it happens once per
    // side, and undo is barred since the changed arrival turns are not saved here.
    if (cell->flags & reaction) {
        gUndoAllowed = 0;
        cell->flags &= ~reaction;
        for (int p = 0; p < MAX_PLAYERS; p++) {
            if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
                continue;
            for (Unit& u : gUnitTable[p])
                if (u.status == UNIT_OFF_MAP && u.arrivalTurn != 0)
                    u.arrivalTurn = uint8_t(gTurn);
        }
    }
    uint32_t trigger = side ? HEX_TRIGGER_SIDE1 : HEX_TRIGGER_SIDE0;
    // A capture replayed from a message gives the reward here only while recorded dice are being
    // played back. The reward also ends after the side's last trigger turn.
    if ((cell->flags & trigger) && (!fromMessage || gDicePlayback) && gTurn <= gScenarioHeader.triggerEnds[side]) {
        gUndoAllowed = 0;
        GiveTriggerReward(unit->col, unit->row, unit, fromMessage);
    }
    return true;
}

// One reward by the roll, falling through to the next that is possible; the interface text shown.
static int TriggerReward(int r, Unit* unit) {
    int player = unit->player;
    int side = GetPlayerSide(player);
    switch (r) {
    case 1:
        // The gate goes to 100 when this reward is given, so it cannot be given again until the
        // gate is back below 90.
        if (gCampaignRunning && player == 0 && gCampaignBlock != 0 && gRewardGate < 90) {
            gRewardGate = 100;
            return 517;
        }
        [[fallthrough]];
    // Each case drops to the next when its reward is impossible. A roll of 1 outside a campaign,
    // with air supremacy 40 and a unit that already has a leader, ends at experience, or at
    // prestige if the level is at its maximum.
    case 2:
        if (GetAirSupremacy(side) >= 50) {
            SetAirPoints(player, GetAirPoints(player) + ROLL_DICE(3, 6));
            return 516;
        }
        [[fallthrough]];
    case 3:
        if (!unit->leaderSlot) {
            // The chance is raised to 100 before the attempt, yet the result is still checked:
            // without a leader the roll moves on to experience.
            unit->leaderChance = 100;
            TryCreateLeader(unit, LEADER_POWER_RANDOM, true);
            if (unit->leaderSlot)
                return 514;
        }
        [[fallthrough]];
    case 4:
        if (unit->level < MAX_UNIT_LEVEL) {
            GainExperience(100, unit);
            return 515;
        }
        [[fallthrough]];
    default:
        ChangePrestige(gScenarioHeader.triggerPrestige[side], player, false);
        if (gCampaignRunning && player == 0) {
            // The sum is formed in a long and clamped to 0..65535 before it is narrowed, so it
            // cannot wrap.
            long total = long(gCampaignTriggerPrestige) + gScenarioHeader.triggerPrestige[side];
            gCampaignTriggerPrestige = uint16_t(total < 0 ? 0 : total > 65535 ? 65535 : total);
        }
        return 513;
    }
}

void GiveTriggerReward(int col, int row, Unit* unit, bool fromMessage) {
    HexCell* cell = GetHexCellPtr(col, row);
    // No unit gives side 2, which the next test rejects, so unit is not dereferenced further down.
    int side = unit ? GetPlayerSide(unit->player) : 2;
    if (!cell || side > 1)
        return;
    // Cleared before the reward is chosen, so the hex pays this side only once.
    cell->flags &= ~(side ? HEX_TRIGGER_SIDE1 : HEX_TRIGGER_SIDE0);
    // Inside a recorded action (an attack) the enclosing message replays the reward: only a
    // reward that records its own dice is sent on its own.
    bool started = !fromMessage && !gDiceRecording && !gDicePlayback;
    if (started)
        StartDiceRecording();
    int r = ROLL_DICE(1, 5);
    HookPlaySoundEffect(5);
    int text = TriggerReward(r, unit);
    if (!gMultiPlayerActive || GetPlayerSide(gMySlot) == side)
        HookShowTimedMessage(GetText(TEXT_GUI, text), 3);
    if (started) {
        // Sent before the dice modes stop, while the recording that belongs to the reward is still
        // active.
        HookSendTrigger(col, row, unit->player, unit->unitIx, true);
        StopDiceModes();
    }
}

// Saved dice modes, put back when a real attack fails before it starts.
struct DiceModes {
    uint8_t recording, playback;
};

// Plays the attack as a preview in the slots and reads the result there. True only if the defender
// is wiped out and the attacker loses nothing; experience is written only then.
static bool WouldOverrun(Unit* attacker, Unit* defender, int range, bool recordDice, bool fromMessage,
                         int* experience) {
    if (!FillCombatSlot(SLOT_DEFENDER, defender))
        return false;
    // Read now because the preview refills this slot and changes its effective strength.
    int defenderStrengthBefore = Slot(SLOT_DEFENDER).effectiveStrength;
    // PerformAttack refuses previews while a real attack holds the guard; this flag admits the
    // nested one. It must be reset on every outcome.
    gOverrunPreview = 1;
    bool ok = PerformAttack(attacker, defender, range,
                            {.preview = true, .recordDice = recordDice, .fromMessage = fromMessage});
    gOverrunPreview = 0;
    if (!ok)
        return false;
    const CombatSlot& a = Slot(SLOT_ATTACKER);
    const CombatSlot& d = Slot(SLOT_DEFENDER);
    int attackerLosses = attacker->strength - a.unit.strength;
    // Both terms must be 0: no defender strength left and no attacker losses.
    if (d.unit.strength + attackerLosses != 0)
        return false;
    int threat = 0;
    if (d.attack != 0) {
        // With defender attack 8, attacker defence 10 and 10 effective strength, t is 4 and threat
        // 4. Defender defence 6 against attack 12 gives difficulty 0, raised to 1. That makes 5
        // per point, so 50 for 10 strength points lost; the rate is capped at 15.
        int t = d.attack + 6 - a.defence;
        threat = (t < 1 ? 1 : t) * defenderStrengthBefore / 10;
    }
    int difficulty = d.defence + 6 - a.attack;
    difficulty = difficulty < 1 ? 1 : difficulty;
    int perPoint = threat + difficulty < 15 ? threat + difficulty : 15;
    *experience = perPoint * (defender->strength - d.unit.strength);
    return true;
}

static void Overrun(Unit* attacker, Unit* defender, bool showMessages, int experience) {
    // The preview left its losses in the slots, so both are filled afresh from the real units.
    FillCombatSlot(SLOT_ATTACKER, attacker);
    FillCombatSlot(SLOT_DEFENDER, defender);
    Unit& a = Slot(SLOT_ATTACKER).unit;
    Unit& d = Slot(SLOT_DEFENDER).unit;
    HookRotateUnitToward(a.mapObject, d.col, d.row);
    if (showMessages) {
        ShowDuel(GUI_TARGET, &a, &d);
        Wait();
    }
    HookClearTextBox(2);
    char line[160];
    snprintf(line, sizeof line, "%s=%d, %s=%d", GetText(TEXT_GUI, GUI_LOSSES), d.strength,
             GetText(TEXT_GUI, GUI_SUPPRESSED), 0);
    HookPrintTextBox(3, line);
    // An overrun does not go through MarkAttackerActed, so the attacker keeps its right to attack,
    // but it does use ammunition.
    a.flags |= UNIT_OVERRUN;
    UpdateDossier(&a, &d);
    DestroyUnit(&d, true, true);
    gUndoAllowed = 0;
    GainExperience(experience, &a);
    UseAmmunition(&a);
}

// An ambush outranks leaders. When both sides have the fires-first power they cancel out, and the
// later tests decide.
static int FireOrder(const Unit* a, const Unit* d, bool ambush) {
    if (ambush)
        return FIRE_DEFENDER_FIRST;
    bool a12 = HasLeaderPower(a, LEADER_POWER_FIRES_FIRST), d12 = HasLeaderPower(d, LEADER_POWER_FIRES_FIRST);
    if (a12 && !d12)
        return FIRE_ATTACKER_FIRST;
    if (d12 && !a12)
        return FIRE_DEFENDER_FIRST;
    if (IsAirUnit(a) && a->airMission == 4 && UnitClass(d) == CLASS_AIR_DEFENSE)
        return FIRE_ATTACKER_FIRST;
    return FIRE_SIMULTANEOUS;
}

static void DefenderFires(int range, bool ground, bool preview) {
    CombatSlot& d = Slot(SLOT_DEFENDER);
    Unit& a = Slot(SLOT_ATTACKER).unit;
    if (!preview && d.attack && d.effectiveStrength && a.entrenchment > 0)
        a.entrenchment--;
    FireVolley(SLOT_DEFENDER, SLOT_ATTACKER, range, ground, preview);
}

// When one side fires first, its losses are applied before the reply, so the other side answers
// with what is left or not at all. In the simultaneous case both volleys are fired before either
// loss is applied, so a unit about to die still shoots. Only the defender's suppression can be
// lasting.
static void Exchange(int order, int range, bool ground, bool preview, bool lasting) {
    switch (order) {
    case FIRE_ATTACKER_FIRST:
        FireVolley(SLOT_ATTACKER, SLOT_DEFENDER, range, ground, preview);
        ApplyCombatLosses(SLOT_DEFENDER, preview, lasting);
        if (!IsSlotDestroyed(SLOT_DEFENDER)) {
            DefenderFires(range, ground, preview);
            ApplyCombatLosses(SLOT_ATTACKER, preview, false);
        }
        break;
    case FIRE_DEFENDER_FIRST:
        DefenderFires(range, ground, preview);
        ApplyCombatLosses(SLOT_ATTACKER, preview, false);
        if (!IsSlotDestroyed(SLOT_ATTACKER)) {
            FireVolley(SLOT_ATTACKER, SLOT_DEFENDER, range, ground, preview);
            ApplyCombatLosses(SLOT_DEFENDER, preview, lasting);
        }
        break;
    default:
        DefenderFires(range, ground, preview);
        FireVolley(SLOT_ATTACKER, SLOT_DEFENDER, range, ground, preview);
        ApplyCombatLosses(SLOT_ATTACKER, preview, false);
        ApplyCombatLosses(SLOT_DEFENDER, preview, lasting);
        break;
    }
}

// Support fire before the exchange; true when the attacker is left with nothing to attack with.
static bool SupportFireCallsOff(bool preview, bool ambush, bool closeCombat) {
    // The order matters, since each step may weaken the attacker for the next and the sequence
    // stops as soon as it has nothing left. Artillery and leader support stay out of an ambush.
    for (int step = 0; step < 4; step++) {
        bool fired = false;
        if (step == 0)
            fired = FireDefensiveAirSupport(SLOT_ATTACKER, SLOT_DEFENDER, preview, ambush);
        else if (step == 1)
            fired = FireAntiAircraftSupport(SLOT_ATTACKER, SLOT_DEFENDER, preview);
        else if (step == 2 && !ambush)
            fired = FireArtillerySupport(SLOT_ATTACKER, SLOT_DEFENDER, preview, ambush, closeCombat);
        else if (step == 3 && !ambush)
            fired = FireLeaderSupport(SLOT_ATTACKER, SLOT_DEFENDER, preview, ambush, closeCombat);
        if (fired && IsAttackCalledOff(SLOT_ATTACKER, preview)) {
            // A called-off attack is still spent: the attacker has used its action although it
            // never fired.
            MarkAttackerActed(preview);
            return true;
        }
    }
    return false;
}

// Must run after ComputeCombatValues, so the defender's values still come from the entrenchment it
// had when attacked.
static void AfterValues(bool preview, bool closeCombat) {
    Unit& a = Slot(SLOT_ATTACKER).unit;
    CombatSlot& d = Slot(SLOT_DEFENDER);
    if (!preview) {
        if (SpottedLevel(&a) < SPOT_SEEN)
            SetSpottedLevel(&a, SPOT_SEEN);
        if (a.equipment && (a.equipment->equipFlags & EQUIP_ENGINEER_16))
            d.unit.entrenchment = 0;
        else {
            // In close combat 3 becomes 1 and 1 becomes 0. Ordinary fire takes one level.
            int drop = closeCombat ? 2 : 1;
            d.unit.entrenchment = uint8_t(d.unit.entrenchment > drop ? d.unit.entrenchment - drop : 0);
        }
        d.unit.entrenchPoints = 0;
        if (GetCombatSlotKind(SLOT_ATTACKER) == SLOT_NAVAL && GetCombatSlotKind(SLOT_DEFENDER) == SLOT_NAVAL)
            d.unit.flags |= UNIT_SUPPORT_FIRED;
        if (d.unit.timesAttacked < 255)
            d.unit.timesAttacked++;
    } else {
        gPreviewDefenderEntrenched = d.unit.entrenchment > 0;
    }
    // Applied in previews too, so the forecast matches. 10 becomes 8 and 2 becomes 1: the defender
    // is never reduced to 0 here, as that would count as beaten before a shot was fired.
    if (HasLeaderPower(&a, LEADER_POWER_WEARS_DOWN) && d.effectiveStrength)
        d.effectiveStrength = uint8_t(d.effectiveStrength > 2 ? d.effectiveStrength - 2 : 1);
}

// The attacker turns toward the defender and the defender toward the attacker, unless artillery or air
// defence fired at it from afar. The rules set these facings on every machine alike; the sprites only show them.
struct Facings {
    int16_t attacker, defender;
    bool attackerTurns, defenderTurns;
};

static Facings FacingsOfAttack(const Unit* a, const Unit* d) {
    // Units in the same hex, such as an aircraft over its target, have no direction between them
    // and keep their facing.
    bool apart = a->col != d->col || a->row != d->row;
    int c = UnitClass(a);
    return {int16_t(FacingTowardHex(a->col, a->row, d->col, d->row)),
            int16_t(FacingTowardHex(d->col, d->row, a->col, a->row)), apart,
            apart && c != CLASS_ARTILLERY && c != CLASS_AIR_DEFENSE};
}

static void TurnToFaces(Unit* a, Unit* d, const Facings& f) {
    if (f.attackerTurns && a->status == UNIT_ON_MAP) {
        a->facing = f.attacker;
        HookSetObjectFacing(a->mapObject, a->facing);
    }
    if (f.defenderTurns && d->status == UNIT_ON_MAP) {
        d->facing = f.defender;
        HookSetObjectFacing(d->mapObject, d->facing);
    }
}

// Returns false if the attack could not start, and true once it ran, even if support fire stopped
// it. A real attack updates the units passed in; a preview leaves them untouched and its result in
// the slots.
bool PerformAttack(Unit* attacker, Unit* defender, int range, AttackOptions options) {
    bool ambush = options.ambush, preview = options.preview, showMessages = options.showMessages;
    bool recordDice = options.recordDice, fromMessage = options.fromMessage;
    if (!attacker || !defender || !attacker->equipment || !defender->equipment || range < 0)
        return false;
    if (preview && gAttackInProgress && !gOverrunPreview)
        return false;
    // The guard belongs to the call that took it, so a nested preview never drops it.
    bool ownsGuard = !preview && !gAttackInProgress;
    DiceModes before{gDiceRecording, gDicePlayback};
    if (!preview) {
        if (ownsGuard)
            gAttackInProgress = 1;
        if (recordDice)
            StartDiceRecording();
        else
            StartDicePlayback();
    }
    // Set for each attack, previews included, so a value from an earlier attacker never affects
    // these dice.
    gAttackerClampsDice = HasLeaderPower(attacker, LEADER_POWER_EVEN_DICE);
    Facings faces = FacingsOfAttack(attacker, defender);
    bool ground = IsGroundEngagement(attacker, defender, ambush, false);
    bool closeCombat = IsCloseCombat(attacker, defender, range, ambush);
    uint32_t overranBefore = attacker->flags & UNIT_OVERRUN;
    if (!preview)
        attacker->flags &= ~UNIT_OVERRUN;
    // Kept because a retreat changes the defender's position, and the advance below needs the hex
    // it originally held.
    int hexCol = defender->col, hexRow = defender->row;

    bool overrun = false;
    int overrunExperience = 0;
    // The nested call is a preview, and previews skip this test, so it cannot recurse.
    if (!ambush && !preview && range < 2 &&
        (UnitClass(attacker) == CLASS_TANK || HasLeaderPower(attacker, LEADER_POWER_OVERRUN)))
        overrun = WouldOverrun(attacker, defender, range, recordDice, fromMessage, &overrunExperience);
    if (overrun) {
        Overrun(attacker, defender, showMessages, overrunExperience);
    } else {
        if (!preview && ambush) {
            int c = UnitClass(defender);
            HookPrintTextBox(2, GetText(TEXT_GUI, c < 10   ? GUI_GROUND_TARGET
                                                  : c < 14 ? GUI_AIR_TARGET
                                                           : GUI_NAVAL_TARGET));
            Wait();
        }
        gPreviewDefenderEntrenched = 0;
        if (range > GetFireRange(attacker) || !FillCombatSlot(SLOT_ATTACKER, attacker) ||
            !FillCombatSlot(SLOT_DEFENDER, defender)) {
            // An attack that never started is sent nowhere: it changes nothing here either.
            if (!preview) {
                gDiceRecording = before.recording;
                gDicePlayback = before.playback;
                attacker->flags |= overranBefore;
            }
            if (ownsGuard)
                gAttackInProgress = 0;
            return false;
        }
        bool lasting =
            UnitClass(attacker) == CLASS_TAC_BOMBER || HasLeaderPower(attacker, LEADER_POWER_LASTING_SUPPRESSION);
        if (!preview && showMessages) {
            ShowDuel(closeCombat ? GUI_CLOSE_COMBAT : GUI_RANGED_FIRE, attacker, defender);
            Wait();
            ClearBoxes();
        }
        if (!SupportFireCallsOff(preview, ambush, closeCombat)) {
            int order = FireOrder(&Slot(SLOT_ATTACKER).unit, &Slot(SLOT_DEFENDER).unit, ambush);
            bool valuesOk = ComputeCombatValues(SLOT_ATTACKER, SLOT_DEFENDER, range,
                                                {.ambush = ambush, .closeCombat = closeCombat, .quiet = preview});
            // Comes before the exchange and regardless of valuesOk, so the action is spent even if
            // neither side can fire.
            MarkAttackerActed(preview);
            // Without fresh values nothing fires: support fire may have left others in the slots.
            if (valuesOk) {
                AfterValues(preview, closeCombat);
                Exchange(order, range, ground, preview, lasting);
                if (!preview)
                    Wait();
                FireCounterBattery(SLOT_ATTACKER, SLOT_DEFENDER, preview, ambush);
                if (!preview &&
                    RetreatDefender(SLOT_ATTACKER, SLOT_DEFENDER, closeCombat, false, fromMessage) == RETREAT_DESTROYED)
                    Wait();
            }
        }
        if (preview) {
            // The losses are the caller's untouched strength minus the slot's: 10 against 7 shows
            // 3.
            if (showMessages)
                HookFormatCombatPreview(attacker->strength - Slot(SLOT_ATTACKER).unit.strength,
                                        defender->strength - Slot(SLOT_DEFENDER).unit.strength);
            return true;
        }
    }

    const Unit& a = Slot(SLOT_ATTACKER).unit;
    const Unit& d = Slot(SLOT_DEFENDER).unit;
    // Reached after an overrun too. The attacker moves in only if the defender was destroyed or
    // has left its hex.
    if (a.status == UNIT_ON_MAP && closeCombat && HasLeaderPower(&a, LEADER_POWER_STREET_FIGHTER) &&
        !(d.status == UNIT_ON_MAP && d.col == hexCol && d.row == hexRow))
        AdvanceAfterCombat(hexCol, hexRow, fromMessage);
    if (!fromMessage)
        HookSendAttackUnit(attacker->player, attacker->unitIx, defender->player, defender->unitIx, range, ambush,
                           showMessages);
    StopDiceModes();
    // Every change of the sequence (losses, retreat, capture, rewards, ammunition) is in the copies.
    WriteBack(Slot(SLOT_ATTACKER).unit, attacker);
    WriteBack(Slot(SLOT_DEFENDER).unit, defender);
    // Must follow the write-back, which would otherwise overwrite the new facing with the copy's
    // old one. The facings were worked out before anyone retreated or advanced.
    TurnToFaces(attacker, defender, faces);
    ClearBoxes();
    RefillMoveMapsAfterAction(GetUnitPtr(gCurrentPlayer, gSelectedUnit));
    HookRequestRedraw(true);
    // Victory is judged on the table, so losses and captures have to be written back first.
    uint8_t result = CheckVictory();
    if (result != RESULT_UNDECIDED)
        FinishScenario(result);
    if (ownsGuard)
        gAttackInProgress = 0;
    return true;
}

// May the air-defence unit f fire at the air unit in slot 1 from distance dist.
static bool HiddenAdaMayFire(const Unit& f, const Unit& target, int dist, bool fromAirMission) {
    int c = UnitClass(&f);
    if (f.status != UNIT_ON_MAP || (c != CLASS_FLAK && c != CLASS_AIR_DEFENSE))
        return false;
    if (gAmmoRule && f.ammo == 0)
        return false;
    if ((f.equipment->equipFlags & EQUIP_DEF_HELI) &&
        (UnitClass(&target) == CLASS_HELICOPTER || target.airMission == 3))
        return false;
    // During an air mission in fog, a battery more than one hex away fires only if it is spotted
    // beyond mere presence.
    if (fromAirMission && gFogOfWar && dist > 1 && SpottedLevel(&f) <= SPOT_PRESENT)
        return false;
    if (c == CLASS_FLAK)
        return dist == 1;
    // Flak reaches only adjacent hexes. Air defence uses its fire range, and fires at its own hex
    // only during an air mission.
    return dist <= GetFireRange(&f) && (dist != 0 || fromAirMission);
}

static bool SharesHexWithAnotherAirUnit(const Unit& u) {
    // SameUnit leaves out the unit itself, whose table entry is still on the map while the slot
    // holds a copy.
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& o : gUnitTable[p])
            if (o.status == UNIT_ON_MAP && !SameUnit(&o, &u) && o.col == u.col && o.row == u.row && IsAirUnit(&o))
                return true;
    return false;
}

// Fires enemy air defence at the selected aircraft of the current player. The aircraft sits in the
// defender slot and each battery in turn in the support slot. Returns true if at least one fired.
bool FireHiddenADA(bool fromAirMission, bool fromMessage) {
    Unit* target = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    if (!gFogOfWar || !target || gAttackInProgress)
        return false;
    int tc = UnitClass(target);
    if (target->status != UNIT_ON_MAP || !IsAircraftClass(tc))
        return false;
    // The slots are held across the waits below, so a hover preview cannot overwrite them.
    gAttackInProgress = 1;
    bool started = false;
    if (fromMessage)
        StartDicePlayback();
    else if (!gDiceRecording && !gDicePlayback) {
        // Records its own dice only when no enclosing action is recording or playing back. Only
        // the call that started a mode stops it at the end.
        StartDiceRecording();
        started = true;
    }
    bool playback = gDicePlayback;
    bool fired = false;
    if (FillCombatSlot(SLOT_DEFENDER, target)) {
        int side = GetPlayerSide(target->player);
        for (int p = 0; p < MAX_PLAYERS; p++) {
            if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
                continue;
            for (Unit& f : gUnitTable[p]) {
                if (!f.equipment || f.status != UNIT_ON_MAP)
                    continue;
                const Unit& t = Slot(SLOT_DEFENDER).unit;
                int dist = HexDistance(f.col, f.row, t.col, t.row);
                if (!HiddenAdaMayFire(f, t, dist, fromAirMission) || !FillCombatSlot(SLOT_SUPPORT, &f) ||
                    !Slot(SLOT_SUPPORT).effectiveStrength)
                    continue;
                // The target goes in as slot a, and outside an ambush values are refused when a
                // cannot fire. The ambush option lets a battery shoot at an aircraft unable to
                // shoot back.
                if (!ComputeCombatValues(SLOT_DEFENDER, SLOT_SUPPORT, dist, {.ambush = true}))
                    continue;
                Unit& s = Slot(SLOT_SUPPORT).unit;
                SetSpottedLevel(&s, SPOT_SEEN);
                FireVolley(SLOT_SUPPORT, SLOT_DEFENDER, 1, false, false);
                // Stored at once, because the next battery reuses the support slot.
                WriteBack(s, &f);
                fired = true;
            }
        }
    }
    if (fired) {
        HookPrintTextBox(2, GetText(TEXT_GUI, GUI_DEFENDER_FALLS_BACK));
        HookClearTextBox(1);
        HookClearTextBox(3);
        // Hits from all batteries gather as pending counts and are applied together, so an early
        // hit does not spare the target the later ones.
        ApplyCombatLosses(SLOT_DEFENDER, false, false);
        Wait();
        Unit& t = Slot(SLOT_DEFENDER).unit;
        // A helicopter that was hit may not stay stacked with another air unit. The retreat is
        // forced and leads away from the unit last placed in the support slot.
        if (t.status == UNIT_ON_MAP && UnitClass(&t) == CLASS_HELICOPTER && SharesHexWithAnotherAirUnit(t)) {
            RetreatDefender(SLOT_SUPPORT, SLOT_DEFENDER, false, true, fromMessage);
            Wait();
        }
        t.flags |= UNIT_ADA_HIT;
        WriteBack(t, target);
        if (!fromMessage && !playback && !gDiceHeld) // a mission's fire goes in its own message
            HookSendFireHiddenAda(t.player, t.unitIx, fromAirMission);
        HookRequestRedraw(true);
    }
    if (started || fromMessage)
        StopDiceModes();
    gAttackInProgress = 0;
    return fired;
}

// Lets enemy units with the opportunity-fire power shoot at this ground unit. The unit is passed
// as the attacker in an ambush, which makes the enemy, as defender, fire first.
void FireOpportunityAttacks(Unit* unit) {
    if (!unit || unit->status != UNIT_ON_MAP || UnitClass(unit) == 0 || IsAirOrNavalClass(UnitClass(unit)))
        return;
    int side = GetPlayerSide(unit->player);
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) == side)
            continue;
        for (Unit& e : gUnitTable[p]) {
            // Checked for every enemy, since an earlier shot may have destroyed the unit.
            if (unit->status != UNIT_ON_MAP)
                return;
            if (e.status != UNIT_ON_MAP || (e.flags & UNIT_SUPPORT_FIRED) ||
                !HasLeaderPower(&e, LEADER_POWER_OPPORTUNITY_FIRE))
                continue;
            int dist = HexDistance(e.col, e.row, unit->col, unit->row);
            if (dist > 1 || !CanFire(&e, unit, dist, true, true, false))
                continue;
            HookRotateUnitToward(e.mapObject, unit->col, unit->row);
            HookRotateUnitToward(unit->mapObject, e.col, e.row);
            if (!PerformAttack(unit, &e, 0, {.ambush = true, .showMessages = true, .recordDice = true}))
                continue;
            // Set after PerformAttack, whose write-back would replace the whole record. The flag
            // keeps this enemy from firing again while it is set.
            e.flags |= UNIT_SUPPORT_FIRED;
            HookRefreshMainButtons();
            RefillMoveMapsAfterAction(GetUnitPtr(gCurrentPlayer, gSelectedUnit));
            HookRequestRedraw(true);
        }
    }
}
