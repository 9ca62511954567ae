// Dossier.h -- each player slot's commander record: kills, losses, first hex captures and results
#pragma once
#include "platform/Bytes.h"
#include <cstddef>
#include <cstdint>

enum {
    DOSSIER_NAME_SIZE = 50,
    DOSSIER_GROUPS = 8,       // class groups counted in kills and losses
    DOSSIER_RESULT_KINDS = 4, // brilliant, victory, minor victory, loss
    DOSSIER_CAMPAIGN_RESULTS = 20,
    DOSSIER_CITATION_SIZE = 50,
};

struct Dossier {
    char commander[DOSSIER_NAME_SIZE];
    uint8_t nation;          // set in high-score entries
    int32_t earlierCaptures; // first hex captures of the campaign's earlier scenarios
    int32_t captures;        // first hex captures in the current scenario
    int32_t losses[DOSSIER_GROUPS];
    int32_t kills[DOSSIER_GROUPS];
    int16_t results[DOSSIER_RESULT_KINDS];
    uint8_t campaignResults[DOSSIER_CAMPAIGN_RESULTS]; // 0..2 a result, 3 or more free
    char citations[DOSSIER_CAMPAIGN_RESULTS][DOSSIER_CITATION_SIZE];
};

extern Dossier gDossierTable[4]; // one per player slot

// The stored record (saved games and the high-score file); the unused bytes are written as zeros.
constexpr size_t DOSSIER_OFF_COMMANDER = 0;
constexpr size_t DOSSIER_OFF_NATION = 52;
constexpr size_t DOSSIER_OFF_EARLIER_CAPTURES = 84;
constexpr size_t DOSSIER_OFF_CAPTURES = DOSSIER_OFF_EARLIER_CAPTURES + 4;
constexpr size_t DOSSIER_OFF_LOSSES = DOSSIER_OFF_CAPTURES + 4;
constexpr size_t DOSSIER_OFF_KILLS = DOSSIER_OFF_LOSSES + 4 * DOSSIER_GROUPS;
constexpr size_t DOSSIER_OFF_RESULTS = DOSSIER_OFF_KILLS + 4 * DOSSIER_GROUPS;
constexpr size_t DOSSIER_OFF_CAMPAIGN_RESULTS = DOSSIER_OFF_RESULTS + 2 * DOSSIER_RESULT_KINDS;
constexpr size_t DOSSIER_OFF_CITATIONS = DOSSIER_OFF_CAMPAIGN_RESULTS + DOSSIER_CAMPAIGN_RESULTS;
constexpr size_t DOSSIER_IMAGE_SIZE = DOSSIER_OFF_CITATIONS + DOSSIER_CAMPAIGN_RESULTS * DOSSIER_CITATION_SIZE;
static_assert(DOSSIER_OFF_LOSSES == 92 && DOSSIER_OFF_RESULTS == 156 && DOSSIER_OFF_CITATIONS == 184);
static_assert(DOSSIER_IMAGE_SIZE == 1184);

// The texts read are cut to their fields' room, so each ends with a terminator.
void ReadDossier(ByteReader& r, Dossier& d);
void WriteDossier(ByteWriter& w, const Dossier& d);

enum { DOSSIER_CAPTURE_ADD = 0, DOSSIER_CAPTURE_TAKE_BACK = 1 };

struct Unit;
// Class group of a unit's base equipment for kills and losses, -1 when it is not counted.
int DossierGroupOf(const Unit* unit);
// A kill for the killer's commander and its own tally, a loss for the destroyed unit's commander.
// False (nothing counted) for a missing unit, a player outside 0..3 or an uncounted class.
bool UpdateDossier(Unit* killer, const Unit* destroyed);

// All four records emptied (a scenario starts outside a campaign).
void ClearDossiers();
// Adds one first capture to the player's current-scenario count, or takes one back (not below 0).
// False for a player outside 0..3 or an unknown mode.
bool UpdateDossierCaptures(int mode, int player);
// The first captures of the playing slots of a side, summed.
int CountSideCaptures(int side);
