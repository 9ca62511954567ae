// mksound.cpp -- synthesizes the demo's sound effects and music as .wav files
// Usage: mksound <effects list> <music list> <wavs folder>
#include "platform/Wave.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Computes sound samples from formulas and stores them as wave files. Each effects line goes
// through Effect and each music line through Music; both return samples as doubles, which
// WriteWave scales to 16 bits, encodes at RATE and writes. An empty result means the line could
// not be used, and main stops there, leaving the files already written. Noise keeps its state from
// one effect to the next, so reordering the effects list changes the noisy ones.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// The fixed start value makes a second run with the same lists repeat the same noise.
static uint32_t sNoise = 12345;
// The unsigned product wraps at 32 bits by design. Dropping the low 8 bits leaves 24, and dividing
// by 2^23 gives 0 up to just under 2, so the result lies in -1 to just under 1; a shifted value of
// 4194304 gives -0.5.
static double Noise() {
    sNoise = sNoise * 1664525u + 1013904223u;
    return double(sNoise >> 8) / double(1 << 23) - 1.0;
}

// A one-pole low-pass over noise: rumble for engines and blasts.
struct LowPass {
    double y = 0;
    // Moves y by the fraction a of its distance to x: from 0 towards 1 with a = 0.3 it goes 0.3,
    // then 0.51. A smaller a follows more slowly and sounds duller. Since y carries over, each
    // stream needs its own LowPass.
    double Step(double x, double a) { return y += a * (x - y); }
};

// Phase counts whole cycles, not radians, so callers pass frequency times seconds.
static double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
// Rises from -1 at phase 0 to 1 at 0.5 and falls back to -1 at 1.
static double Triangle(double phase) {
    double f = std::fmod(phase, 1.0);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

// Builds one effect sample by sample. An unknown kind gives an empty vector, and so does a length
// of 0. The product RATE * ms is an int, so ms has to stay at or below 97391.
static std::vector<double> Effect(const char* kind, double pitch, int ms) {
    int n = RATE * ms / 1000;
    std::vector<double> s(size_t(n), 0.0);
    LowPass lp, lp2;
    double phase = 0;
    for (int i = 0; i < n; i++) {
        // t is the time in seconds, for pitch and decay; k is the share of the effect already
        // played, from 0 to just under 1.
        double t = double(i) / RATE, k = double(i) / n;
        double v = 0;
        if (!strcmp(kind, "click")) {
            v = std::sin(2 * PI * pitch * t) * std::exp(-t * 150) + 0.3 * Noise() * std::exp(-t * 400);
        } else if (!strcmp(kind, "chime")) {
            v = (std::sin(2 * PI * pitch * t) + 0.5 * std::sin(2 * PI * pitch * 1.5 * t)) * std::exp(-t * 6) * 0.6;
        } else if (!strcmp(kind, "fanfare") || !strcmp(kind, "reward")) {
            // Three rising notes of a major chord, then the octave.
            static const double STEPS[4] = {1.0, 1.26, 1.5, 2.0};
            int note = int(k * 4) > 3 ? 3 : int(k * 4);
            // Time since the current note began, so the decay starts afresh with each note. With
            // ms = 800 a note lasts 0.2 s; at t = 0.5 note 2 is playing and local is 0.1.
            double local = t - note * (double(ms) / 4000.0);
            double f = pitch * STEPS[note];
            double wave =
                !strcmp(kind, "fanfare") ? 0.6 * Square(f * t) * 0.5 + 0.5 * Triangle(f * t) : std::sin(2 * PI * f * t);
            v = wave * std::exp(-local * 5) * 0.7;
        } else if (!strcmp(kind, "steps")) {
            // Boots: short thumps five times a second.
            double beat = std::fmod(t * 5, 1.0);
            v = lp.Step(Noise(), 0.08) * 3 * std::exp(-beat * 25) + std::sin(2 * PI * pitch * t) * std::exp(-beat * 30);
        } else if (!strcmp(kind, "engine") || !strcmp(kind, "rotor")) {
            // For the rotor this is 1 or 0, switching the sound on and off twelve times a second.
            double wobble = !strcmp(kind, "rotor") ? 0.5 + 0.5 * Square(t * 12) : 1.0;
            phase += pitch / RATE;
            v = (0.5 * Square(phase) * 0.4 + 0.6 * Triangle(phase * 2) + lp.Step(Noise(), 0.05) * 2.5) * 0.5 * wobble;
        } else if (!strcmp(kind, "jet")) {
            v = (lp.Step(Noise(), 0.3) * 0.8 + 0.2 * std::sin(2 * PI * pitch * t)) * 0.6;
        } else if (!strcmp(kind, "gun")) {
            // A crack and its echo.
            double echo = t > 0.08 ? std::exp(-(t - 0.08) * 30) * 0.4 : 0;
            // Here pitch sets the filter and not a tone: 2205 gives a = 0.1, and a higher value
            // lets more of the hiss through.
            v = (Noise() * 0.6 + lp.Step(Noise(), pitch / RATE) * 2) * (std::exp(-t * 40) + echo);
        } else if (!strcmp(kind, "cannon")) {
            // Because the factor multiplies t inside the sine, the heard pitch falls by 1 - k,
            // down to nothing at the end, not just to half.
            v = (lp.Step(Noise(), 0.06) * 3 + std::sin(2 * PI * pitch * t * (1 - 0.5 * k))) * std::exp(-t * 7);
        } else if (!strcmp(kind, "rocket")) {
            // For the same reason the heard pitch climbs by 1 + 4k, ending near five times the
            // start.
            double f = pitch * (1 + 2 * k);
            v = (lp.Step(Noise(), 0.4) * 0.7 + 0.3 * std::sin(2 * PI * f * t)) * (1 - k);
        } else if (!strcmp(kind, "blast")) {
            double rumble = lp2.Step(lp.Step(Noise(), 0.04), 0.2) * 5;
            v = (rumble + std::sin(2 * PI * pitch * t) * 0.5 + Noise() * 0.3 * std::exp(-t * 20)) * std::exp(-t * 3.5);
        } else {
            return {};
        }
        // No clicks at the ends.
        double fade = i < 64 ? i / 64.0 : n - i < 256 ? (n - i) / 256.0 : 1.0;
        s[size_t(i)] = v * fade;
    }
    return s;
}

// Reads a letter C to B, an optional #, an octave digit 0 to 8 and an optional m for minor. "A4"
// gives 440; "C#5m" is 1 + 12 - 9 = 4 semitones above it, about 554, and sets minor. A malformed
// name gives 0.
static double NoteFrequency(const char* name, bool* minor) {
    static const char LETTERS[] = "CDEFGAB";
    static const int SEMIS[] = {0, 2, 4, 5, 7, 9, 11};
    const char* at = strchr(LETTERS, name[0]);
    // strchr also finds the terminating zero, so an empty name needs its own test.
    if (!name[0] || !at)
        return 0;
    int semi = SEMIS[at - LETTERS];
    const char* p = name + 1;
    if (*p == '#')
        semi++, p++;
    if (*p < '0' || *p > '8')
        return 0;
    int octave = *p++ - '0';
    *minor = *p == 'm';
    return 440.0 * std::pow(2.0, (semi + 12 * (octave - 4) - 9) / 12.0);
}

// Bass on the root, the chord's notes in eighths over it, a soft pad beneath.
static std::vector<double> Music(int bpm, int barsPerChord, int repeats, const std::vector<std::string>& chords) {
    double beat = 60.0 / bpm;
    // Four beats to the bar: at 120 bpm a beat is 0.5 s, and one bar takes 44100 samples.
    int chordSamples = int(RATE * beat * 4 * barsPerChord);
    std::vector<double> s;
    for (int r = 0; r < repeats; r++)
        for (const std::string& c : chords) {
            bool minor = false;
            double root = NoteFrequency(c.c_str(), &minor);
            if (root <= 0)
                return {};
            // Equal-tempered ratios: three semitones for a minor third or four for a major one,
            // seven for the fifth, twelve for the octave.
            double notes[4] = {root, root * (minor ? 1.1892 : 1.2599), root * 1.4983, root * 2};
            for (int i = 0; i < chordSamples; i++) {
                // Time restarts with each chord, so the pattern and the decays begin on its first
                // beat.
                double t = double(i) / RATE;
                double eighth = beat / 2;
                int step = int(t / eighth);
                double inStep = t - step * eighth;
                static const int PATTERN[8] = {0, 1, 2, 3, 2, 1, 2, 3};
                double f = notes[PATTERN[step % 8]] * 2;
                double arp = Triangle(f * t) * std::exp(-inStep * 6) * 0.25;
                // The bass is struck again every two beats.
                double inBeat = std::fmod(t, beat * 2);
                double bass = std::sin(2 * PI * root / 2 * t) * std::exp(-inBeat * 1.5) * 0.35;
                double pad = (std::sin(2 * PI * notes[0] * t) + std::sin(2 * PI * notes[1] * t) +
                              std::sin(2 * PI * notes[2] * t)) *
                             0.05;
                // The three parts peak at 0.25, 0.35 and 0.15, so their sum stays within 0.75.
                s.push_back(arp + bass + pad);
            }
        }
    int n = int(s.size()), fade = RATE * 2;
    // Counts back from the last sample, which becomes 0, through the final two seconds.
    for (int i = 0; i < n && i < fade; i++)
        s[size_t(n - 1 - i)] *= double(i) / fade;
    return s;
}

static bool WriteWave(const std::string& path, const std::vector<double>& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        double v = s[i] * 0.8;
        // Limiting before the conversion keeps the sample within plus or minus 32000, which fits
        // int16_t however loud the mix.
        v = v > 1 ? 1 : v < -1 ? -1 : v;
        pcm[i] = int16_t(std::lround(v * 32000));
    }
    std::vector<uint8_t> image(WaveImageSize(int(pcm.size())));
    FILE* f = EncodeWaveImage(pcm.data(), int(pcm.size()), RATE, image.data()) ? fopen(path.c_str(), "wb") : nullptr;
    bool ok = f && fwrite(image.data(), 1, image.size(), f) == image.size();
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed
    // write.
    if (f && fclose(f) != 0)
        ok = false;
    if (!ok) {
        fprintf(stderr, "mksound: cannot write %s\n", path.c_str());
        remove(path.c_str());
    }
    return ok;
}

// Lines without '#' in front, split on blanks.
static bool ReadLines(const char* path, std::vector<std::vector<std::string>>* lines) {
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "mksound: cannot read %s\n", path);
        return false;
    }
    char line[512];
    while (fgets(line, sizeof line, f)) {
        std::vector<std::string> words;
        for (char* w = strtok(line, " \t\r\n"); w; w = strtok(nullptr, " \t\r\n"))
            words.push_back(w);
        // Only a # at the start of the first word makes a comment, so chords such as C#4 are kept.
        if (!words.empty() && words[0][0] != '#')
            lines->push_back(words);
    }
    fclose(f);
    return true;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: mksound <effects list> <music list> <wavs folder>\n");
        return 2;
    }
    std::string folder = std::string(argv[3]) + "/";
    std::vector<std::vector<std::string>> effects, tracks;
    if (!ReadLines(argv[1], &effects) || !ReadLines(argv[2], &tracks))
        return 1;
    for (const auto& e : effects) {
        // An effect line is name, kind, pitch and milliseconds: "boom cannon 60 900" writes
        // boom.wav.
        std::vector<double> s =
            e.size() == 4 ? Effect(e[1].c_str(), atof(e[2].c_str()), atoi(e[3].c_str())) : std::vector<double>();
        if (s.empty()) {
            fprintf(stderr, "mksound: bad effect line for %s\n", e[0].c_str());
            return 1;
        }
        if (!WriteWave(folder + e[0] + ".wav", s))
            return 1;
    }
    for (const auto& t : tracks) {
        std::vector<double> s;
        // A music line is file name, bpm, bars per chord, repeats and at least one chord. The file
        // name is used as written, whereas effects get .wav added.
        if (t.size() >= 5)
            s = Music(atoi(t[1].c_str()), atoi(t[2].c_str()), atoi(t[3].c_str()), {t.begin() + 4, t.end()});
        if (s.empty()) {
            fprintf(stderr, "mksound: bad music line for %s\n", t[0].c_str());
            return 1;
        }
        if (!WriteWave(folder + t[0], s))
            return 1;
    }
    return 0;
}
