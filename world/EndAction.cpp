// EndAction.cpp -- the end-of-action rule: what follows every move or action of a unit
#include "world/EndAction.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Random.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"

// Settles a unit's state after a move or action, in a fixed order: spotting, move points, overrun
// and acted flags, fresh move maps, hex capture, ambush fire, hidden air defence.
// ApplyMovePointsLeft serves the move step, turning the value read from the move map into points
// left and deciding whether the unit may go on. The map must be read before EndUnitAction refills
// it. Flags set by an early step steer the later ones, and several steps close the undo.
void ApplyMovePointsLeft(Unit* unit, int p) {
    if (!unit)
        return;
    if (p >= 255 || p < 0)
        p = 0; // a blocked or unreached destination leaves nothing, never the blocked value
    bool goOn = false;
    if (p >= 1) {
        // The move map holds one more than the points left: 4 leaves 3, and 1 means reached with
        // nothing left.
        unit->movePoints = uint8_t(p - 1);
        bool mayGoOn = (unit->equipment && unit->equipment->equipClass == CLASS_RECON) ||
                       HasLeaderPower(unit, LEADER_POWER_MOVES_ON);
        if (unit->movePoints >= 1 && mayGoOn) {
            goOn = true;
            if (!(unit->flags & UNIT_ACTED))
                unit->flags |= UNIT_MAY_MOVE;
        }
    } else {
        unit->movePoints = 0;
    }
    // A unit that may not go on is closed even with points left; the points themselves stay in
    // movePoints.
    if (!goOn) {
        unit->flags |= UNIT_MOVED | UNIT_MOVED_THIS_TURN;
        unit->flags &= ~(UNIT_FIRED_THIS_TURN | UNIT_MAY_MOVE);
    }
}

bool EndUnitAction(Unit* unit, bool moved, bool fromMessage) {
    HookRedrawMapObjects(false, true);
    if (unit) {
        unit->flags &= ~UNIT_DEPLOY_MARK;
        if (moved) {
            unit->flags &= ~UNIT_OVERRUN;
            HookRequestRedraw(false);
            int r = GetSpottingRange(unit, false);
            bool air = unit->equipment && unit->equipment->medium == MEDIUM_AIR;
            if (air) {
                if (!(unit->flags & UNIT_NO_SPOTTING))
                    SpotAround(r, unit->col, unit->row, unit->side, 2, nullptr, unit->level);
            } else {
                // The fallback slot is used as a table index just below, so it must be a valid one
                // too.
                int slot = unit->pathSlot < PATH_SLOTS ? unit->pathSlot : NO_PATH_SLOT;
                int last = gPathLength[slot] < PATH_STEPS ? gPathLength[slot] : PATH_STEPS - 1;
                // Ground units spot from each recorded step, not just from the final hex as
                // aircraft do.
                for (int k = last; k >= 0; k--) {
                    const PathStep& s = gPathTable[slot][k];
                    SpotAround(r, s.col, s.row, unit->side, 2, nullptr, unit->level);
                }
            }
            // A move that reveals an enemy can't be undone. The other side's spotting on the next
            // line has no say in this.
            gUndoAllowed = !SpotEnemyUnits(unit->side);
            SpotEnemyUnits(1 - unit->side);
            UpdateUnitSpotted(unit);
            // The move map still is the one filled before the move.
            ApplyMovePointsLeft(unit, GetMoveMapMP(unit->col, unit->row));
        }
        // An overrun reopens the unit: acted and fired are cleared, it may move if points remain,
        // and it may attack unless the ammo rule is on and it has none. The undo state is then
        // saved from this new start.
        if (unit->flags & UNIT_OVERRUN) {
            if (unit->movePoints) {
                unit->flags &= ~UNIT_MOVED;
                unit->flags |= UNIT_MAY_MOVE;
            } else {
                unit->flags |= UNIT_MOVED;
                unit->flags &= ~UNIT_MAY_MOVE;
            }
            unit->flags &= ~(UNIT_ACTED | UNIT_FIRED);
            if (!(gAmmoRule && unit->ammo == 0))
                unit->flags |= UNIT_MAY_ATTACK;
            SaveUndoState(unit);
        }
        // Having both fired and moved ends the unit's turn, unless the saved undo state already
        // had the fired flag.
        if ((unit->flags & UNIT_FIRED) && (unit->flags & UNIT_MOVED) && !(gUndo.flags & UNIT_FIRED)) {
            unit->flags |= UNIT_ACTED;
            unit->flags &= ~UNIT_MAY_ATTACK;
            gUndoAllowed = 0;
        }
        if (unit->flags & UNIT_MOVED)
            unit->flags &= ~UNIT_MAY_MOVE;
        // This has to follow the GetMoveMapMP read above, which needs the old map.
        RefillMoveMapsAfterAction(unit);
        HookRefreshHoverStatus();
        // A capture closes the undo. If it decides the scenario, the function returns at once and
        // no ambush or air-defence fire follows.
        if (CaptureHex(unit, fromMessage)) {
            gUndoAllowed = 0;
            uint8_t result = CheckVictory();
            if (result != RESULT_UNDECIDED) {
                FinishScenario(result);
                return unit->status == UNIT_ON_MAP;
            }
        }
        Unit* enemy = gAmbush.flag ? GetUnitPtr(gAmbush.player, gAmbush.unitIx) : nullptr;
        // Ambush fire is started only for local actions; one coming from a message skips it.
        if (enemy && enemy->status == UNIT_ON_MAP && !fromMessage && CanFire(enemy, unit, 0, true, true, false)) {
            HookRotateUnitToward(unit->mapObject, enemy->col, enemy->row);
            HookRotateUnitToward(enemy->mapObject, unit->col, unit->row);
            // The moving unit is the attacker and the ambusher the defender, which fires first.
            if (PerformAttack(unit, enemy, 0, {.ambush = true, .showMessages = true, .recordDice = true})) {
                gUndoAllowed = 0;
                HookRefreshMainButtons();
                RefillMoveMapsAfterAction(GetUnitPtr(gCurrentPlayer, gSelectedUnit));
            }
        }
    }
    // For an action from a message, hidden fire goes off only while dice are being played back.
    if (gSelectedUnit >= 0 && gAirMoveStopped && (!fromMessage || gDicePlayback))
        FireHiddenADA(false, fromMessage);
    HookRefreshMainButtons();
    HookRedrawMapObjects(false, true);
    gAmbush = {};
    gAirMoveStopped = 0;
    // The status is read again here because the fire above may have destroyed the unit.
    return unit && unit->status == UNIT_ON_MAP;
}
