// Music.cpp -- the streamed music: two game tracks that alternate after the credits track, named files
#include "engine/Music.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Sound.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Wave.h"
#include "platform/sdl/Audio.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include <cstdio>
#include <cstring>

// Chooses which music file streams, and opens it only after its head has been checked.
// PlayMusicTrack and PlayMusicFile record the choice in gMusicTrack and gCustomMusic and, with
// music switched on, go through OpenMusicStream. A numbered track is recorded even while music is
// off, so ResumeMusic can start it later. AlternateMusicTrack is meant to be called repeatedly and
// moves on once a track has stopped.
uint8_t gMusicTrack = MUSIC_TRACK_NONE;
uint8_t gCustomMusic = 0;
int gMusicVolume = 100;
const char MUSIC_TRACK_NAMES[3][20] = {"cgp.wav", "wgp.wav", "credit.wav"};

// The names of the music files already said to be unplayable, so each is said once a run.
constexpr int MUSIC_REFUSALS_KEPT = 16;
// An empty first character marks a free slot.
static char sRefusedMusic[MUSIC_REFUSALS_KEPT][PATH_SIZE];

static void SayMusicRefused(const char* name, const char* why) {
    // The log gets every refusal; only the standard error line below is held back for a name
    // already listed.
    DebugPrint("ERROR : music %s : %s \n", name, why);
    int free = -1;
    for (int i = 0; i < MUSIC_REFUSALS_KEPT; i++) {
        if (strcmp(sRefusedMusic[i], name) == 0)
            return;
        if (free < 0 && !sRefusedMusic[i][0])
            free = i;
    }
    // With all 16 slots taken a new name is not kept, so it is printed again at each refusal.
    if (free >= 0)
        snprintf(sRefusedMusic[free], PATH_SIZE, "%s", name);
    fprintf(stderr, "vordane: the music file %s is not played: %s\n", name, why);
}

bool CheckMusicFile(const char* path) {
    GameFile* f = path ? OpenFileForReading(path) : nullptr;
    if (!f)
        return false;
    // Static to keep 64 KB off the stack; two checks must therefore not run at once.
    static uint8_t head[MUSIC_HEAD_SIZE];
    long long length = GetFileLength(f);
    // The smaller of file and buffer: 20000 bytes are read whole, of 1000000 only the first 65536.
    // An empty file gives 0 and fails the check.
    size_t got = length > 0 ? size_t(length < (long long)sizeof head ? length : (long long)sizeof head) : 0;
    bool read = got && ReadFromFile(f, head, got);
    CloseFile(f);
    return read && ParseWaveHead(head, got, size_t(length), nullptr);
}

bool OpenMusicStream(const char* name) {
    // Without a sound driver nothing is reported, since the file is not at fault.
    if (!gSoundDriver)
        return false;
    char path[PATH_SIZE];
    if (!IsBareFileName(name) || !MakeWavPath(name, path))
        return false;
    // The mixer never sees a file it could not play: a bad one would stop the game inside it.
    if (!CheckMusicFile(path)) {
        char found[PATH_SIZE];
        SayMusicRefused(name, !ResolveDataPath(path, found, sizeof found) ? "the file is missing"
                              : !IsRegularDataFile(found)                 ? "this is not a file"
                                                                          : "it is no playable .wav file");
        return false;
    }
    return PlatformMusicOpen(path, gMusicVolume);
}

bool IsMusicPlaying() { return PlatformMusicPlaying(); }

// Pauses only; the stream stays open until CloseMusic.
void StopMusic() {
    if (IsMusicPlaying())
        PlatformMusicPause();
}

void CloseMusic() {
    StopMusic();
    PlatformMusicClose();
}

void PlayMusicTrack(int track) {
    if (track < 0 || track >= MUSIC_TRACK_NONE)
        return;
    gCustomMusic = 0;
    StopMusic();
    if (gSettings.musicOn)
        OpenMusicStream(MUSIC_TRACK_NAMES[track]);
    // Stored even when music is off or the file failed to open.
    gMusicTrack = uint8_t(track);
}

void PlayMusicFile(const char* name) {
    if (!name || !IsBareFileName(name)) {
        DebugPrint("ERROR : music file name refused \n");
        return;
    }
    gCustomMusic = 1;
    // Keeps ResumeMusic and AlternateMusicTrack from putting a numbered track in place of the
    // named file.
    gMusicTrack = MUSIC_TRACK_NONE;
    StopMusic();
    if (gSettings.musicOn)
        OpenMusicStream(name);
}

// Opens the track again through PlayMusicTrack instead of ending the pause.
void ResumeMusic() {
    if (gSettings.musicOn && gMusicTrack < MUSIC_TRACK_NONE && !IsMusicPlaying())
        PlayMusicTrack(gMusicTrack);
}

void AlternateMusicTrack() {
    if (!gSettings.musicOn || gCustomMusic || gMusicTrack >= MUSIC_TRACK_NONE || IsMusicPlaying())
        return;
    // 0 gives 1, while 1 and 2 both give 0. If the new file cannot be opened, the next call tries
    // the other one.
    gMusicTrack = gMusicTrack == 0 ? 1 : 0; // the credits are followed by the game tracks
    ResumeMusic();
}

void SetMusicVolume(int percent) {
    DebugPrint("Set Music Volume = %d \n", percent);
    // The settings keep the percentage; gMusicVolume holds the converted value that the player
    // takes.
    gSettings.musicVolume = int16_t(percent);
    gMusicVolume = VolumeOfPercent(percent);
    PlatformMusicVolume(gMusicVolume);
}

void PlayScenarioMusic() {
    PlayMusicTrack(FindNationSide(gScenarioHeader.players[0].nations[0]) == 0 ? 0 : 1);
    gCustomMusic = 0;
}

void InstallMusicSeams() {
    gHooks.playScenarioMusic = PlayScenarioMusic;
    gSeams.playMusicTrack = PlayMusicTrack;
    gSeams.alternateMusicTrack = AlternateMusicTrack;
    gSeams.setMusicVolume = SetMusicVolume;
}
