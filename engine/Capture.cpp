// Capture.cpp -- screen captures of the back buffer as 24-bit pictures
#include "engine/Capture.h"
#include "engine/Draw.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <cstdio>

// Turns the locked 800x600 back buffer into a BMP image in memory and writes it to disk in one go.
// CaptureScreen allocates the image, WriteHeader fills its first 54 bytes, and the pixel loop
// appends through the same writer. The surface stays locked until the pixels are copied, so an
// exit after the lock must also unlock it.
int16_t gCaptureCount = 0;

static void WriteHeader(ByteWriter& w) {
    WriteBytes(w, "BM", 2);
    WriteU32(w, CAPTURE_FILE_SIZE);
    WriteU32(w, 0);
    WriteU32(w, CAPTURE_HEADER_SIZE);
    WriteU32(w, 40);
    WriteI32(w, 800);
    WriteI32(w, 600); // positive: bottom row first
    WriteU16(w, 1);
    WriteU16(w, 24);
    WriteZeros(w, 24);
}

bool CaptureScreen() {
    uint16_t* pixels;
    int pitch;
    if (!gBackBuffer || gBackBuffer->width != 800 || gBackBuffer->height != 600 ||
        LockSurface(gBackBuffer, &pixels, &pitch) != SURFACE_OK) {
        DebugPrint("ERROR : capture screen failed \n");
        return false;
    }
    char name[32], path[PATH_SIZE];
    snprintf(name, sizeof name, "screen%d.bmp", gCaptureCount);
    // The number is used up even if the capture then fails, so names can skip a number.
    gCaptureCount++;
    uint8_t* image = static_cast<uint8_t*>(TrackedMalloc(CAPTURE_FILE_SIZE, __LINE__, "Capture"));
    if (!image || !MakeInstallPath(name, path)) {
        DebugPrint("could not create %s %s \n", name, path);
        TrackedFree(image);
        UnlockSurface(gBackBuffer);
        return false;
    }
    ByteWriter w = MakeWriter(image, CAPTURE_FILE_SIZE);
    WriteHeader(w);
    // Rows go out bottom first to match the positive height; 800 * 3 = 2400 bytes is a multiple of
    // 4, so no row padding is needed.
    for (int row = 599; row >= 0; row--) {
        const uint16_t* line =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + row * pitch);
        for (int col = 0; col < 800; col++) {
            uint16_t p = line[col];
            uint8_t rgb[3];
            // Blue goes first, as BMP wants; a 565 pixel 0xFFFF becomes 248, 252, 248.
            rgb[0] = uint8_t((p & 0x1F) << 3);
            if (gIs555) {
                rgb[1] = uint8_t(((p >> 5) & 0x1F) << 3);
                rgb[2] = uint8_t(((p >> 10) & 0x1F) << 3);
            } else {
                rgb[1] = uint8_t(((p >> 5) & 0x3F) << 2);
                rgb[2] = uint8_t(((p >> 11) & 0x1F) << 3);
            }
            WriteBytes(w, rgb, 3);
        }
    }
    UnlockSurface(gBackBuffer);
    bool ok = !w.failed && WriteWholeFile(path, image, CAPTURE_FILE_SIZE);
    if (!ok)
        DebugPrint("could not create %s %s \n", name, path);
    TrackedFree(image);
    return ok;
}
