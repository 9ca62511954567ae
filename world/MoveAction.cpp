// MoveAction.cpp -- a unit's move carried out as an action: the rule, its showing, the message, the end of the action
#include "world/MoveAction.h"
#include "world/CombatAttack.h"
#include "world/EndAction.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"

// Takes one unit through a whole move. CarryOutMove first has BeginUnitMove take the undo
// snapshot, which must come before MoveUnit changes the unit, and a refused move ends there with
// nothing shown or sent.
bool BeginUnitMove(Unit* unit, int col, int row, bool fromMessage) {
    gSelectedUnit = unit->unitIx;
    SaveUndoState(unit);
    gUndoAllowed = 1;
    return MoveUnit(unit->player, unit->unitIx, col, row, {.animate = true, .report = fromMessage});
}

bool CarryOutMove(Unit* unit, int col, int row, bool send, bool fromMessage, const MoveShow* show) {
    // A local move's dice are neither stored nor replayed; a move from a message keeps the modes
    // its caller set.
    if (!fromMessage)
        gDiceRecording = gDicePlayback = 0;
    if (!unit)
        return false;
    if (unit->col == col && unit->row == row)
        return true;
    if (!BeginUnitMove(unit, col, row, fromMessage))
        return false;
    MoveShowing showing = {-1, false, false};
    if (show)
        show->start(unit, fromMessage, &showing);
    if (send)
        HookSendMoveUnit(unit->player, unit->unitIx, col, row);
    bool standing = EndUnitAction(unit, true, fromMessage) && unit->status == UNIT_ON_MAP;
    // Runs even when the unit did not survive, so a started showing is always finished.
    if (show)
        show->finish(unit, standing, fromMessage, showing);
    if (!standing)
        return false;
    if (!fromMessage)
        FireOpportunityAttacks(unit);
    return true;
}
