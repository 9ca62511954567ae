// Music.h -- the streamed music: two game tracks that alternate after the credits track, named files
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MUSIC_TRACK_NONE = 3; // no track, or a named file
extern uint8_t gMusicTrack;         // 0 "cgp.wav", 1 "wgp.wav", 2 "credit.wav", 3 none
extern uint8_t gCustomMusic;        // a named file plays
extern int gMusicVolume;            // 0..127
extern const char MUSIC_TRACK_NAMES[3][20];

// The head of a music or voice file that is read to check it: its chunks up to the sound data.
constexpr size_t MUSIC_HEAD_SIZE = 65536;
// True when path is a regular file whose head is a playable RIFF WAVE (ParseWaveHead).
bool CheckMusicFile(const char* path);
// Opens and starts a file of the wavs folder. A file that fails CheckMusicFile plays nothing and
// is said once a run, on the standard error and in the log.
bool OpenMusicStream(const char* name);
bool IsMusicPlaying();
void PlayMusicTrack(int track);
// name must be a plain file name of the wavs folder; any other is refused.
void PlayMusicFile(const char* name);
void ResumeMusic();
// The poll: with music on and a track that has stopped, the other game track starts; after the
// credits track, the first game track.
void AlternateMusicTrack();
void StopMusic();
void CloseMusic();
void SetMusicVolume(int percent);
// A scenario's music: track 0 when the first player's main nation is on side 0, else track 1.
void PlayScenarioMusic();
void InstallMusicSeams();
