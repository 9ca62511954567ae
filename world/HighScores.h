// HighScores.h -- the five best campaign commanders (high.scr) and the campaign score
#pragma once
#include "world/Dossier.h"
#include <cstddef>
#include <cstdint>

enum { HIGH_SCORE_ENTRIES = 5, HIGH_SCORE_MAX = 300 }; // the score of brilliant victories only

struct HighScoreEntry {
    uint8_t used;
    Dossier dossier;
    int16_t score;
};

constexpr size_t HIGH_SCORE_ENTRY_SIZE = 1 + DOSSIER_IMAGE_SIZE + 2;
constexpr size_t HIGH_SCORE_FILE_SIZE = HIGH_SCORE_ENTRIES * HIGH_SCORE_ENTRY_SIZE;
static_assert(HIGH_SCORE_ENTRY_SIZE == 1187 && HIGH_SCORE_FILE_SIZE == 5935);

extern HighScoreEntry gHighScoreTable[HIGH_SCORE_ENTRIES]; // best first
extern const char* const HIGH_SCORE_FILE;                  // in the install folder

// (300 brilliant + 200 victories + 100 minor) / scenarios of player slot 0's dossier; 0 for none.
int ComputeCampaignScore();
// Player slot 0's dossier goes in after the entries with an equal or better score, and the file
// is written; false when it does not rank among the five or the file cannot be written.
bool AddHighScore();
// False (the table keeps its contents) for a missing, short or unreadable file, and for a used
// entry whose texts do not end in their fields or whose counts or score lie out of range; what is
// wrong with a file that exists is noted in gLoadNotice. An entry's nation missing from its byte
// comes from the leader-name block of its name.
bool LoadHighScores();
bool WriteHighScores();
bool DecodeHighScores(const uint8_t* data, size_t size);
void EncodeHighScores(uint8_t* out); // HIGH_SCORE_FILE_SIZE bytes
