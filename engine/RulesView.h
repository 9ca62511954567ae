// RulesView.h -- the rules' hooks of combat, moves, undo, capture and placement reach the map, the text boxes and the waits; the turn seams
#pragma once

// Fills the world hooks whose routines live in the engine but take other arguments, and the turn seams.
void InstallRulesView();
