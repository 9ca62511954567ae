// Capture.h -- screen captures of the back buffer as 24-bit pictures
#pragma once
#include <cstdint>

constexpr int CAPTURE_HEADER_SIZE = 54;
constexpr int CAPTURE_FILE_SIZE = CAPTURE_HEADER_SIZE + 800 * 600 * 3;
static_assert(CAPTURE_FILE_SIZE == 1440054);

extern int16_t gCaptureCount; // number in the next capture's name

// Writes the back buffer as install folder + "screen%d.bmp"; false when it could not.
bool CaptureScreen();
