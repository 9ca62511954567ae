// MoviePlayer.h -- plays one movie file at a time: pictures into a surface, sound through the mixer
#pragma once
#include <cstdint>

struct Surface;

// Opens a movie file; false when it is missing or holds no picture stream it can decode. Its sound
// plays at volume 0..127 (the music's); 0 plays none.
bool PlatformMovieOpen(const char* path, int* width, int* height, int volume);
// The volume the open movie's sound plays at; 0 when it plays none.
int PlatformMovieSoundVolume();
// Puts the picture due at elapsedMs into dst's rectangle (x, y, w, h), scaled to it, and feeds
// the sound that has been read meanwhile. Returns 1 when a new picture was put there, 0 when
// none was due (*nextMs: the time of the next one), -1 when the movie is over.
int PlatformMoviePoll(uint32_t elapsedMs, Surface* dst, int x, int y, int w, int h, uint32_t* nextMs);
void PlatformMovieClose();
// Pictures decoded since the movie was opened.
int PlatformMovieFramesDecoded();
