// Sound.cpp -- sound effects: the 100-entry cache ranked by plays, four voices, the effects' volume and switch
#include "engine/Sound.h"
#include "engine/Init.h"
#include "engine/Music.h"
#include "engine/Seams.h"
#include "engine/SoundPool.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Wave.h"
#include "platform/sdl/Audio.h"
#include <cstdio>

// Plays numbered .wav effects through a small cache. A play looks the id up; on a miss it picks a
// slot, loads the file into the sound pool and decodes it, and then the entry starts on the first
// idle voice. Scores rise for the effect asked for and sink for the others, and decide which slot
// is reused and which effects go when the pool is full. gVoiceEntry ties voices to entries, so
// that sounds are halted before their memory is freed. Loading and playing need StartSound first,
// since both test gSoundDriver.
EffectCacheEntry gEffectCache[EFFECT_CACHE_SIZE];
bool gSoundDriver = false;
// On the mixer's 0..127 scale, not a percentage.
int gEffectsVolume = 100;
int gVoiceEntry[SOUND_VOICES] = {-1, -1, -1, -1};

static void ClearEffectCache() {
    for (EffectCacheEntry& e : gEffectCache)
        e = {nullptr, -1, -1, -1, -1, nullptr};
    for (int& v : gVoiceEntry)
        v = -1;
}

bool StartSound() {
    ClearEffectCache();
    if (!PlatformAudioOpen())
        return false;
    gSoundDriver = true;
    if (!CreateSoundPool()) {
        StopSound();
        return false;
    }
    return true;
}

// Ends every voice that plays the entry: a second voice may have started the same effect.
static void HaltVoicesOf(int index) {
    // A voice keeps its entry here after its sound ends by itself, so this may also stop one that
    // is already idle.
    for (int v = 0; v < SOUND_VOICES; v++)
        if (gVoiceEntry[v] == index) {
            PlatformVoiceStop(v);
            gVoiceEntry[v] = -1;
        }
}

static void EmptyEntry(int index) {
    EffectCacheEntry& e = gEffectCache[index];
    // Voices first: one of them may still be playing the chunk that is freed next.
    HaltVoicesOf(index);
    PlatformAudioFree(e.chunk);
    SoundPoolFree(e.data);
    e.data = nullptr;
    e.chunk = nullptr;
    e.id = -1;
}

// Entries are emptied while the pool still exists to take their data back, and the music closes
// before the mixer does. StartSound also relies on this to undo a half-finished start.
void StopSound() {
    for (int v = 0; v < SOUND_VOICES; v++)
        PlatformVoiceStop(v);
    for (int i = 0; i < EFFECT_CACHE_SIZE; i++)
        if (gEffectCache[i].data)
            EmptyEntry(i);
    CloseMusic();
    DestroySoundPool();
    PlatformAudioClose();
    gSoundDriver = false;
    ClearEffectCache();
}

// Each lookup, hit or miss, changes the ranking: the entry found gains 10 and the others lose 1,
// down to 0. A fresh effect starts at 100, so 100 lookups of other ids bring it to 0.
int FindCachedEffect(int id) {
    int found = -1;
    for (int i = 0; i < EFFECT_CACHE_SIZE; i++) {
        EffectCacheEntry& e = gEffectCache[i];
        if (found < 0 && e.data && e.id == id) {
            e.score += 10;
            found = i;
        } else if (e.score > 0) {
            e.score--;
        }
    }
    return found;
}

int PickEffectSlot() {
    int lowest = 0;
    for (int i = 0; i < EFFECT_CACHE_SIZE; i++) {
        // A free slot wins before scores count; an emptied entry keeps its old score, which means
        // nothing.
        if (gEffectCache[i].id < 0)
            return i;
        if (gEffectCache[i].score < gEffectCache[lowest].score)
            lowest = i;
    }
    return lowest;
}

void EvictEffects(int bytes) {
    // The data needs one long enough block, not just enough free bytes in total: 20,000 bytes wait
    // for a block of 20,013. Freed neighbours merge, so the largest block can grow with each
    // eviction.
    while (SoundPoolLargestFree() < bytes + POOL_HEADER_SIZE + 1) {
        int lowest = -1;
        for (int i = 0; i < EFFECT_CACHE_SIZE; i++)
            if (gEffectCache[i].data && (lowest < 0 || gEffectCache[i].score < gEffectCache[lowest].score))
                lowest = i;
        if (lowest < 0)
            return;
        EmptyEntry(lowest);
    }
}

bool LoadSFX(int id, int index) {
    if (!gSoundDriver || index < 0 || index >= EFFECT_CACHE_SIZE)
        return false;
    char name[24], path[PATH_SIZE];
    snprintf(name, sizeof name, "%d.wav", id);
    if (!MakeWavPath(name, path))
        return false;
    GameFile* f = OpenFileForReading(path);
    if (!f)
        return false;
    long long length = GetFileLength(f);
    if (length <= 0) {
        CloseFile(f);
        return false;
    }
    // A file the empty pool could not hold costs no cached effect.
    if (length > SOUND_POOL_SIZE - POOL_HEADER_SIZE - 1) {
        DebugPrint("ERROR : Chunk is too big %lld \n", length);
        CloseFile(f);
        return false;
    }
    // The old effect is given up only once the new file is open and its length fits. A failure
    // after this point leaves the slot empty.
    EffectCacheEntry& e = gEffectCache[index];
    if (e.data)
        EmptyEntry(index);
    int size = int(length);
    uint8_t* data = SoundPoolAlloc(size);
    if (!data) {
        // This slot is already empty, so only other entries can be evicted, lowest score first.
        EvictEffects(size);
        data = SoundPoolAlloc(size);
    }
    if (!data) {
        DebugPrint("ERROR : Chunk is too big %d \n", size);
        CloseFile(f);
        return false;
    }
    bool read = ReadFromFile(f, data, size_t(size));
    CloseFile(f);
    AudioChunk* chunk =
        read && ParseWaveImage(data, size_t(size), nullptr) ? PlatformAudioDecode(data, size_t(size)) : nullptr;
    if (!chunk) {
        DebugPrint("ERROR : %s is no playable .wav file \n", name);
        SoundPoolFree(data);
        return false;
    }
    e = {data, id, 100, size, -1, chunk};
    return true;
}

int StartEffectVoice(int index, bool loop) {
    if (!gSoundDriver || index < 0 || index >= EFFECT_CACHE_SIZE || !gEffectCache[index].chunk)
        return -1;
    // No playing voice is cut off for a new sound: with all four busy the answer is -1, though the
    // effect stays cached.
    for (int v = 0; v < SOUND_VOICES; v++) {
        if (PlatformVoiceBusy(v))
            continue;
        if (!PlatformVoicePlay(v, gEffectCache[index].chunk, gEffectsVolume, loop))
            return -1;
        gEffectCache[index].voice = v;
        gVoiceEntry[v] = index;
        return v;
    }
    return -1;
}

int PlayCachedEffect(int id, bool loop) {
    int index = FindCachedEffect(id);
    if (index < 0) {
        index = PickEffectSlot();
        if (!LoadSFX(id, index)) {
            DebugPrint("ERROR : Could Not LoadSFX %d \n", id);
            return -1;
        }
    }
    return StartEffectVoice(index, loop);
}

int PlaySoundEffect(int id, bool loop) {
    if (!gSettings.effectsOn)
        return NO_VOICE_PLAYED;
    return PlayCachedEffect(id, loop);
}

void StopSoundEffect(int voice) {
    if (voice < 0 || voice >= SOUND_VOICES)
        return;
    PlatformVoiceStop(voice);
    gVoiceEntry[voice] = -1;
}

int VolumeOfPercent(int percent) {
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Rounds down: 50 gives 6350 / 100 = 63, and 100 gives 127.
    return percent * 127 / 100;
}

void SetEffectsVolume(int percent) {
    gSettings.effectsVolume = int16_t(percent);
    // Voices already playing are not touched; the new volume is passed on when the next one
    // starts.
    if (gSoundDriver)
        gEffectsVolume = VolumeOfPercent(percent);
}

static void PlayRulesEffect(int id) { PlaySoundEffect(id, false); }

void InstallSoundSeams() {
    gSeams.startSound = StartSound;
    gSeams.stopSound = StopSound;
    gSeams.setEffectsVolume = SetEffectsVolume;
    gSeams.playSoundEffect = PlaySoundEffect;
    gHooks.playSoundEffect = PlayRulesEffect;
    InstallMusicSeams();
}
