// HighScoreScreen.h -- the high-score screen (mode 18): the five best campaign commanders
#pragma once

void LeaveHighScoreScreen();
void RegisterHighScoreScreen();
