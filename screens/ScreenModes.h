// ScreenModes.h -- registers every game screen's modes at start-up, and fills the toggle-button and right-click hooks
#pragma once

// Every screen of a game: start, scenario choice, turn information and results, deployment, the
// map screen, purchase, army, inspection, new equipment, campaign screens, dossier, high scores,
// load and save, the air screens. The program's entry hands it to DoInit through gSeams.registerScreenModes.
void RegisterScreenModes();
