// A movie file of the cine folder: the container probe and the first pictures, as the movie
// screen opens and polls it. Any bytes are refused or played to their end without a crash, and
// no picture is due more than a few seconds after the one before.
#include "FuzzInput.h"
#include "platform/Surface.h"
#include "platform/sdl/MoviePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Surface* target = CreateSurface(800, 600);
    if (!target)
        abort();
    PutFuzzFile("cine/movie.avi", data, size);
    int w, h;
    if (!PlatformMovieOpen(FuzzPath("cine/movie.avi").c_str(), &w, &h, 0))
        return 0;
    if (w <= 0 || h <= 0)
        abort();
    uint32_t now = 0, next = 0;
    for (int polls = 0; polls < 64; polls++) {
        int rc = PlatformMoviePoll(now, target, 240, 180, 320, 240, &next);
        if (rc < 0)
            break;
        if (rc == 0) {
            if (next <= now || next > now + 5000)
                abort();
            now = next;
        }
    }
    PlatformMovieClose();
    return 0;
}
