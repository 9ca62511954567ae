// Dossier.cpp -- the commander records and their first-capture counts
#include "world/Dossier.h"
#include "platform/Diag.h"
#include "world/Turn.h"
#include <cstring>

Dossier gDossierTable[4];

void ClearDossiers() { memset(gDossierTable, 0, sizeof gDossierTable); }

bool UpdateDossierCaptures(int mode, int player) {
    if (player < 0 || player >= MAX_PLAYERS || (mode != DOSSIER_CAPTURE_ADD && mode != DOSSIER_CAPTURE_TAKE_BACK)) {
        DebugPrint("dossier error 3 \n");
        return false;
    }
    int32_t& n = gDossierTable[player].captures;
    if (mode == DOSSIER_CAPTURE_ADD)
        n++;
    else if (n > 0)
        n--;
    return true;
}

int CountSideCaptures(int side) {
    int sum = 0;
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gPlayerTable[p].playing == 1 && gPlayerTable[p].side == side)
            sum += gDossierTable[p].captures;
    return sum;
}
