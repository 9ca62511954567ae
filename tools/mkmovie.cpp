// mkmovie.cpp -- draws and encodes the demo's intro movie from its description
// Usage: mkmovie <movie description> <output .avi>
#include "platform/sdl/MovieWriter.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Turns a short text description into a movie with sound. ReadIntro replaces the defaults held
// here and derives the frame count, which is 0 until then. Main computes the whole sound track in
// advance and passes it to PlatformWriteMovie along with DrawFrame, which gets this struct back as
// its context and works out a frame from its index alone.
struct Intro {
    int width = 320, height = 240, fps = 15, seconds = 4;
    int skyFrom[3] = {0, 0, 0}, skyTo[3] = {0, 0, 0}, hexes[3] = {255, 255, 255};
    double toneFrom = 110, toneTo = 220;
    int frames = 0;
};

static bool ReadIntro(const char* path, Intro* m) {
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "mkmovie: cannot read %s\n", path);
        return false;
    }
    char line[256];
    bool ok = true;
    while (ok && fgets(line, sizeof line, f)) {
        char key[32];
        // Blank lines yield no key and are skipped like comments. An unknown key matches no branch
        // below and leaves ok as it is.
        if (line[0] == '#' || sscanf(line, "%31s", key) != 1)
            continue;
        int* a = m->skyFrom;
        int* b = m->skyTo;
        if (!strcmp(key, "size"))
            ok = sscanf(line, "%*s %d %d", &m->width, &m->height) == 2;
        else if (!strcmp(key, "fps"))
            ok = sscanf(line, "%*s %d", &m->fps) == 1;
        else if (!strcmp(key, "seconds"))
            ok = sscanf(line, "%*s %d", &m->seconds) == 1;
        else if (!strcmp(key, "sky"))
            ok = sscanf(line, "%*s %d %d %d %d %d %d", &a[0], &a[1], &a[2], &b[0], &b[1], &b[2]) == 6;
        else if (!strcmp(key, "hexes"))
            ok = sscanf(line, "%*s %d %d %d", &m->hexes[0], &m->hexes[1], &m->hexes[2]) == 3;
        else if (!strcmp(key, "tone"))
            ok = sscanf(line, "%*s %lf %lf", &m->toneFrom, &m->toneTo) == 2;
    }
    fclose(f);
    // Checked after the last line, so defaults and given values meet the same limits. They cap a
    // movie at 1800 frames and 661500 sound samples.
    ok = ok && m->width >= 16 && m->width <= 800 && m->height >= 16 && m->height <= 600 && m->width % 2 == 0 &&
         m->height % 2 == 0 && m->fps > 0 && m->fps <= 60 && m->seconds > 0 && m->seconds <= 30;
    if (!ok)
        fprintf(stderr, "mkmovie: %s holds a bad line or value\n", path);
    m->frames = m->fps * m->seconds;
    return ok;
}

static int Mix(int a, int b, double k) { return int(a + (b - a) * k); }

// A sky fading from one colour to the other, with a row of hexes rising from the bottom.
static void DrawFrame(int index, uint8_t* rgb, int pitch, void* context) {
    const Intro& m = *static_cast<const Intro*>(context);
    // Dividing by frames - 1 lets k reach exactly 1 on the last frame; a single-frame movie
    // divides by 1 instead of 0.
    double k = double(index) / (m.frames > 1 ? m.frames - 1 : 1);
    double radius = m.height / 8.0;
    // The row starts one radius below the picture. At height 240 the radius is 30 and the centre
    // climbs from 270 to 90.
    double rise = m.height + radius - k * (m.height / 2.0 + 2 * radius);
    for (int y = 0; y < m.height; y++) {
        // The top row gets the full fade and the rows below gradually less, down to about half at
        // the bottom.
        double band = double(y) / m.height;
        for (int x = 0; x < m.width; x++) {
            uint8_t* p = rgb + size_t(y) * size_t(pitch) + size_t(x) * 3;
            for (int c = 0; c < 3; c++)
                p[c] = uint8_t(Mix(m.skyFrom[c], m.skyTo[c], k * (1 - band * 0.5)));
            // The hex of this column: a flat-topped hexagon test on a grid.
            double cx = std::round(x / (radius * 1.8)) * radius * 1.8;
            double dx = std::fabs(x - cx), dy = std::fabs(y - rise);
            // The half width shrinks from the radius at the middle to half of it at the flat
            // edges: for radius 30, from 30 to about 15 at 26 rows away.
            bool inside = dy <= radius * 0.866 && dx <= radius - dy * 0.577;
            if (inside)
                for (int c = 0; c < 3; c++)
                    p[c] = uint8_t(Mix(m.hexes[c] / 3, m.hexes[c], k));
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkmovie <movie description> <output .avi>\n");
        return 2;
    }
    Intro m;
    if (!ReadIntro(argv[1], &m))
        return 1;
    constexpr int RATE = 22050;
    std::vector<int16_t> sound(size_t(RATE) * size_t(m.seconds));
    double phase = 0;
    for (size_t i = 0; i < sound.size(); i++) {
        double k = double(i) / double(sound.size());
        // Phase is summed in cycles, sample by sample, so the tone glides to its new pitch without
        // jumps in the wave.
        phase += (m.toneFrom + (m.toneTo - m.toneFrom) * k) / RATE;
        // The envelope is zero at the start and almost zero at the end, so the sound swells and
        // fades without a click.
        double env = std::sin(3.14159265358979 * k);
        double v = (std::sin(2 * 3.14159265358979 * phase) + 0.3 * std::sin(4 * 3.14159265358979 * phase)) * env;
        // The two sines stay within 1.3 together, so a sample stays within 15600 and fits 16 bits.
        sound[i] = int16_t(v * 12000);
    }
    if (!PlatformWriteMovie(argv[2], m.width, m.height, m.fps, m.frames, DrawFrame, &m, sound.data(),
                            int(sound.size()))) {
        fprintf(stderr, "mkmovie: cannot write %s\n", argv[2]);
        // Removes whatever a failed write left behind, so no partial movie remains.
        remove(argv[2]);
        return 1;
    }
    return 0;
}
