// DossierScreen.h -- the dossier screen (mode 17): a commander's kills, losses, results and medals
#pragma once
#include "world/Dossier.h"

// The dossier screen's entries by their index in its hotspot list.
enum DossierEntry : int {
    DOSSIER_NAME = 0,
    DOSSIER_MEDAL,
    DOSSIER_MEDALS = 18,
    DOSSIER_RENAME = DOSSIER_MEDAL + DOSSIER_MEDALS,
    DOSSIER_LEAVE,
    DOSSIER_SCREEN,
    DOSSIER_ENTRIES,
};

// The dossier gDossierShown names: -1 the current player's own, 0..4 a high-score entry's copy.
Dossier* ShownDossier();
// Rename only for the player's own; in a campaign the medals of its results 0..2, at most 18.
// Returns the number of medals shown.
int SelectDossierToShow();
void LeaveDossierScreen();
void RegisterDossierScreen();
