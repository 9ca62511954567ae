// HighScoreScreen.h -- the high-score screen (mode 18): the five best campaign commanders
#pragma once
#include "world/HighScores.h"

// The high-score screen's entries by their index in its hotspot list: a dossier button, then a text row, per entry.
enum HighScoreScreenEntry : int {
    HIGH_SCORE_DOSSIER = 0,
    HIGH_SCORE_ROW = HIGH_SCORE_ENTRIES,
    HIGH_SCORE_LEAVE = HIGH_SCORE_ROW + HIGH_SCORE_ENTRIES,
    HIGH_SCORE_SCREEN,
    HIGH_SCORE_LIST_ENTRIES,
};

void LeaveHighScoreScreen();
void RegisterHighScoreScreen();
