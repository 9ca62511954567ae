// Music.cpp -- the streamed music: two game tracks that alternate after the credits track, named files
#include "engine/Music.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Sound.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/sdl/Audio.h"
#include "world/Purchase.h"
#include "world/Scenario.h"

uint8_t gMusicTrack = MUSIC_TRACK_NONE;
uint8_t gCustomMusic = 0;
int gMusicVolume = 100;
const char MUSIC_TRACK_NAMES[3][20] = {"cgp.wav", "wgp.wav", "credit.wav"};

bool OpenMusicStream(const char* name) {
    if (!gSoundDriver)
        return false;
    char path[PATH_SIZE];
    if (!IsBareFileName(name) || !MakeWavPath(name, path))
        return false;
    return PlatformMusicOpen(path, gMusicVolume);
}

bool IsMusicPlaying() { return PlatformMusicPlaying(); }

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
    gMusicTrack = uint8_t(track);
}

void PlayMusicFile(const char* name) {
    if (!name || !IsBareFileName(name)) {
        DebugPrint("ERROR : music file name refused \n");
        return;
    }
    gCustomMusic = 1;
    gMusicTrack = MUSIC_TRACK_NONE;
    StopMusic();
    if (gSettings.musicOn)
        OpenMusicStream(name);
}

void ResumeMusic() {
    if (gSettings.musicOn && gMusicTrack < MUSIC_TRACK_NONE && !IsMusicPlaying())
        PlayMusicTrack(gMusicTrack);
}

void AlternateMusicTrack() {
    if (!gSettings.musicOn || gCustomMusic || gMusicTrack >= MUSIC_TRACK_NONE || IsMusicPlaying())
        return;
    gMusicTrack = gMusicTrack == 0 ? 1 : 0;   // the credits are followed by the game tracks
    ResumeMusic();
}

void SetMusicVolume(int percent) {
    DebugPrint("Set Music Volume = %d \n", percent);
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
