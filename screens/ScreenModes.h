// ScreenModes.h -- registers every game screen's modes at start-up
#pragma once

// Start, scenario choice, turn information and results, deployment and the map screen.
// The program's entry hands it to DoInit through gRegisterScreenModes.
void RegisterScreenModes();
