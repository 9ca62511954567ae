// KeptMoveMaps.h -- the computer's move maps, each unit's kept while nothing it depends on changes
#pragma once

struct Unit;

// The computer keeps each of its units' move maps until something the map depends on changes
// (false: FillMoveMaps at every ask, for comparison; the decisions are the same).
extern bool gAiReuseMoveMaps;
// FillMoveMaps(unit, skip...), or the kept map put back when it still holds; counted.
void AiFillMoveMaps(Unit* unit, int skipPlayer, int skipUnit);
// At a turn's start: the kept maps belong to another turn.
void ForgetComputerMoveMaps();
