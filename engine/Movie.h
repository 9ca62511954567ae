// Movie.h -- full-screen movies from the movie folder, centred on black; Esc or a button release ends one
#pragma once
#include <cstdint>
#include "platform/Surface.h"

extern uint8_t gMoviesReady;  // the player is there; every movie request does nothing while 0
extern uint8_t gMoviePlaying; // the playback loop runs; cleared to stop it

bool InitMovies();
// Stops the music, plays name (a plain file name of the movie folder) in mode 53 and redraws.
void PlayMovie(const char* name);
// The playback itself; a missing or unreadable file is skipped.
void PlayMovieFile(const char* path);
// Where a movie of w x h shows: centred on (400, 300), scaled down to the screen when larger.
SurfaceRect MovieBox(int w, int h);
void InitMovieScreen();
int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
void InstallMovieSeams();
// Modes 53 and 30 show the movie screen; called by start-up with the toolkit's modes.
void RegisterMovieModes();
