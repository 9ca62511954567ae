// EndAction.h -- the end-of-action rule: what follows every move or action of a unit
#pragma once

struct Unit;

// The common follow-up to every move or action (spotting, move points, a captured hex, an
// ambusher's fire, hidden air defence); true while the unit is still on the map.
bool EndUnitAction(Unit* unit, bool moved, bool fromMessage);
// Movement points left after a move whose destination shows p on the move map (255 = blocked).
void ApplyMovePointsLeft(Unit* unit, int p);
