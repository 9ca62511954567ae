// MovieWriter.h -- encodes a movie file from pictures drawn in memory and a sound track
#pragma once
#include <cstdint>

// Writes an AVI file of frames pictures at fps (MPEG-4 video) with mono 16-bit sound at 22,050 Hz.
// draw fills picture index as 24-bit RGB rows of pitch bytes.
typedef void (*MovieFrameDrawer)(int index, uint8_t* rgb, int pitch, void* context);
bool PlatformWriteMovie(const char* path, int width, int height, int fps, int frames, MovieFrameDrawer draw,
                        void* context, const int16_t* sound, int soundSamples);
