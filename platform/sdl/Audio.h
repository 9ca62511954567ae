// Audio.h -- the mixer: four effect voices playing whole .wav images from memory, one streamed music file
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int AUDIO_VOICES = 4;
constexpr int AUDIO_RATE = 22050; // mono, 16-bit

struct AudioChunk; // a decoded effect, ready to play

// Opens the output device (mono, 22,050 Hz, 16-bit) with four voices; false when there is none.
bool PlatformAudioOpen();
void PlatformAudioClose();
bool PlatformAudioIsOpen();

// Decodes a RIFF WAVE image; nullptr when it is no playable .wav. The image may be freed afterwards.
AudioChunk* PlatformAudioDecode(const uint8_t* image, size_t size);
void PlatformAudioFree(AudioChunk* chunk);
// Starts chunk on voice 0..3 at volume 0..127, looping endlessly with loop; false when it did not start.
bool PlatformVoicePlay(int voice, AudioChunk* chunk, int volume, bool loop);
void PlatformVoiceStop(int voice);
bool PlatformVoiceBusy(int voice);

// Streamed music: one file at a time, played once.
bool PlatformMusicOpen(const char* path, int volume);
void PlatformMusicClose();
void PlatformMusicPause();
bool PlatformMusicPlaying(); // playing and not paused
void PlatformMusicVolume(int volume);

// A feed that takes the place of the music while it is set (a movie's sound); it runs on the
// audio thread and fills count mono samples. nullptr gives the music back.
typedef void (*AudioFeed)(int16_t* samples, int count);
void PlatformAudioSetFeed(AudioFeed feed);
