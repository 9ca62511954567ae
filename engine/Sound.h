// Sound.h -- sound effects: the 100-entry cache ranked by plays, four voices, the effects' volume and switch
#pragma once
#include <cstdint>

struct AudioChunk;

constexpr int EFFECT_CACHE_SIZE = 100;
constexpr int SOUND_VOICES = 4;
// What PlaySoundEffect answers with effects off: no voice, so StopSoundEffect ignores it.
constexpr int NO_VOICE_PLAYED = SOUND_VOICES;

struct EffectCacheEntry {
    uint8_t* data; // the whole .wav image in the sound pool, nullptr when empty
    int32_t id;    // sound id, -1 free
    int32_t score;
    int32_t size;      // bytes
    int32_t voice;     // the voice it last started on, -1 none
    AudioChunk* chunk; // the image decoded for the mixer
};

extern EffectCacheEntry gEffectCache[EFFECT_CACHE_SIZE];
extern bool gSoundDriver;             // the mixer is open; without it every routine here does nothing
extern int gEffectsVolume;            // 0..127
extern int gVoiceEntry[SOUND_VOICES]; // the cache entry each voice plays, -1 none

// Opens the mixer, clears the cache and makes the pool; false when any of it fails.
bool StartSound();
void StopSound();
// The voice that plays the effect, -1 when it could not; NO_VOICE_PLAYED with effects off.
int PlaySoundEffect(int id, bool loop);
int PlayCachedEffect(int id, bool loop);
void StopSoundEffect(int voice);
bool LoadSFX(int id, int index);
void EvictEffects(int bytes);
int FindCachedEffect(int id);
int PickEffectSlot();
int StartEffectVoice(int index, bool loop);
void SetEffectsVolume(int percent);
// Percent 0..100 (clamped) as a volume of 0..127.
int VolumeOfPercent(int percent);
// Start-up: fills the sound members of gSeams and gHooks.
void InstallSoundSeams();
