// MoveAction.h -- a unit's move carried out as an action: the rule, its showing, the message, the end of the action
#pragma once

struct Unit;

// What a move's showing keeps from its start to its finish; a move made inside another's end of
// action keeps its own.
struct MoveShowing {
    int object;
    bool joined;   // the showing put the object in the moving list
    bool cutShort; // a click or a quit ended it before its track did
};

// The showing of a move; the engine's animation fills one, and without one nothing is shown.
struct MoveShow {
    void (*start)(Unit* unit, bool fromMessage, MoveShowing* showing); // the rule has moved the unit
    void (*finish)(Unit* unit, bool standing, bool fromMessage,
                   const MoveShowing& showing); // after the end of the action
};

// The rules' start of a carried-out move: the unit selected, the undo snapshot, MoveUnit.
// False when MoveUnit refused it.
bool BeginUnitMove(Unit* unit, int col, int row, bool fromMessage);
// The one sequence of a move as an action: BeginUnitMove, the showing, the message to the other
// machines (when send), EndUnitAction, and the opportunity fire of a local move. True when the
// unit stands on the map at the end (a unit already on the hex counts, with nothing done).
bool CarryOutMove(Unit* unit, int col, int row, bool send, bool fromMessage, const MoveShow* show);
