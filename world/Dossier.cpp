// Dossier.cpp -- the commander records and their first-capture counts
#include "world/Dossier.h"
#include "platform/Diag.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstring>

// Keeps running kill, loss and capture totals for each player slot and converts a record to and
// from its fixed-size byte image. A destroyed unit enters through UpdateDossier, which checks both
// units and lets CountKill turn the victim's class into a group and book the event. Capture counts
// take a separate path, keyed by player instead of unit. ReadDossier and WriteDossier walk the
// fields in the same order, so a change to one needs the same change in the other.
Dossier gDossierTable[4];

void ReadDossier(ByteReader& from, Dossier& d) {
    uint8_t image[DOSSIER_IMAGE_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    ReadBytes(r, d.commander, sizeof d.commander);
    d.commander[DOSSIER_NAME_SIZE - 1] = 0;
    // The name ends at byte 50 and the nation sits at 52, so two bytes are passed over.
    SkipBytes(r, DOSSIER_OFF_NATION - DOSSIER_NAME_SIZE);
    d.nation = ReadU8(r);
    // The extra 1 is the nation byte just read: 84 - 52 - 1 = 31 bytes remain before the counts.
    SkipBytes(r, DOSSIER_OFF_EARLIER_CAPTURES - DOSSIER_OFF_NATION - 1);
    d.earlierCaptures = ReadI32(r);
    d.captures = ReadI32(r);
    for (int32_t& v : d.losses)
        v = ReadI32(r);
    for (int32_t& v : d.kills)
        v = ReadI32(r);
    for (int16_t& v : d.results)
        v = ReadI16(r);
    ReadBytes(r, d.campaignResults, sizeof d.campaignResults);
    for (char* citation : d.citations) {
        ReadBytes(r, citation, DOSSIER_CITATION_SIZE);
        citation[DOSSIER_CITATION_SIZE - 1] = 0;
    }
}

void WriteDossier(ByteWriter& w, const Dossier& d) {
    WriteBytes(w, d.commander, sizeof d.commander);
    WriteZeros(w, DOSSIER_OFF_NATION - DOSSIER_NAME_SIZE);
    WriteU8(w, d.nation);
    WriteZeros(w, DOSSIER_OFF_EARLIER_CAPTURES - DOSSIER_OFF_NATION - 1);
    WriteI32(w, d.earlierCaptures);
    WriteI32(w, d.captures);
    for (int32_t v : d.losses)
        WriteI32(w, v);
    for (int32_t v : d.kills)
        WriteI32(w, v);
    for (int16_t v : d.results)
        WriteI16(w, v);
    WriteBytes(w, d.campaignResults, sizeof d.campaignResults);
    for (const char* citation : d.citations)
        WriteBytes(w, citation, DOSSIER_CITATION_SIZE);
}

int DossierGroupOf(const Unit* unit) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    // A null unit or a missing equipment record is treated as class 0 and ends in the -1 return,
    // like the classes not listed.
    switch (base ? base->equipClass : 0) {
    case CLASS_AIR_DEFENSE: return 0;
    case CLASS_ANTITANK: return 1;
    case CLASS_ARTILLERY: return 2;
    case CLASS_INFANTRY: return 3;
    case CLASS_RECON: return 4;
    case CLASS_TANK: return 5;
    case CLASS_FIGHTER:
    case CLASS_HELICOPTER: return 6;
    case CLASS_TAC_BOMBER: return 7;
    }
    return -1;
}

static bool CountKill(Unit* killer, const Unit* destroyed) {
    int group = DossierGroupOf(destroyed);
    if (group < 0) {
        DebugPrint("dossier error 2 \n");
        return false;
    }
    gDossierTable[killer->player].kills[group]++;
    gDossierTable[destroyed->player].losses[group]++;
    // The unit's own tally stops at 255, while the commanders' totals above go on counting.
    if (killer->kills[group] < 255)
        killer->kills[group]++;
    return true;
}

bool UpdateDossier(Unit* killer, const Unit* destroyed) {
    if (!killer || !destroyed || killer->player >= MAX_PLAYERS || destroyed->player >= MAX_PLAYERS) {
        DebugPrint("dossier error 1 \n");
        return false;
    }
    // When the aircraft itself is not counted, its cargo is not looked at either.
    if (!CountKill(killer, destroyed))
        return false;
    // An air transport shot down takes the unit it carries with it: that one counts after the aircraft.
    const EquipRecord* current = GetEquipRecord(destroyed->currentEquip);
    // The cargo counts only if it belongs to the same player as the aircraft, and its result is
    // ignored because the aircraft's kill already stands.
    bool transport = destroyed->airMission == MISSION_AIR_TRANSPORT || destroyed->airMission == MISSION_AIRMOBILE;
    if (current && current->equipClass == CLASS_TAC_BOMBER && transport && gMissionCargoUnit &&
        gMissionCargoUnit->player == destroyed->player)
        CountKill(killer, gMissionCargoUnit);
    return true;
}

void ClearDossiers() { memset(gDossierTable, 0, sizeof gDossierTable); }

bool UpdateDossierCaptures(int mode, int player) {
    if (player < 0 || player >= MAX_PLAYERS || (mode != DOSSIER_CAPTURE_ADD && mode != DOSSIER_CAPTURE_TAKE_BACK)) {
        DebugPrint("dossier error 3 \n");
        return false;
    }
    // Taking back from a count of 0 changes nothing but still returns true.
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
