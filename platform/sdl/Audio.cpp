// Audio.cpp -- the mixer: four effect voices playing whole .wav images from memory, one streamed music file
#include "platform/sdl/Audio.h"
#include "platform/Diag.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdio>

// Puts sound effects, one music stream and a movie's sound feed onto a single SDL_mixer device.
// Decoding and playing need PlatformAudioOpen first; until then they return nullptr or false.
// Effects are decoded into chunks and then started on numbered voices, while music goes through
// sMusic, which is non-null only while a file is loaded. The feed is called on SDL's audio thread,
// so its pointer is atomic; the other state has no lock.
struct AudioChunk {
    Mix_Chunk* chunk;
};

static bool sOpen = false;
static Mix_Music* sMusic = nullptr;
static std::atomic<AudioFeed> sFeed{nullptr};

// The mixer's volumes run 0..128; the game's 0..127.
static int MixVolume(int volume) { return volume <= 0 ? 0 : volume >= 127 ? MIX_MAX_VOLUME : volume; }

static bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugPrint("ERROR : audio : %s \n", SDL_GetError());
        return false;
    }
    // No changes allowed: SDL converts, so a movie's feed always writes mono 16-bit at 22,050 Hz.
    if (Mix_OpenAudioDevice(AUDIO_RATE, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        DebugPrint("ERROR : audio device : %s \n", Mix_GetError());
        // Shut down again so that a second attempt starts the audio subsystem afresh and reads the
        // driver setting anew.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_AllocateChannels(AUDIO_VOICES) != AUDIO_VOICES) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    DebugPrint("Device: %s \n", driver ? driver : "?");
    return true;
}

bool PlatformAudioOpen() {
    if (sOpen)
        return true;
    // A machine without a sound device still plays, silently, on SDL's null driver; a driver the
    // person chose through SDL_AUDIODRIVER is taken as it is.
    if (!OpenMixer()) {
        if (SDL_getenv("SDL_AUDIODRIVER"))
            return false;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenMixer())
            return false;
        fprintf(stderr, "vordane: no sound device could be opened; the game plays without sound\n");
    }
    sOpen = true;
    return true;
}

void PlatformAudioClose() {
    if (!sOpen)
        return;
    // The hook goes first, so that the audio thread stops calling the feed. Voices and music are
    // stopped and the music freed while the mixer is still open.
    Mix_HookMusic(nullptr, nullptr);
    sFeed = nullptr;
    Mix_HaltChannel(-1);
    PlatformMusicClose();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sOpen = false;
}

bool PlatformAudioIsOpen() { return sOpen; }

AudioChunk* PlatformAudioDecode(const uint8_t* image, size_t size) {
    // SDL takes the size as an int, so a larger image is refused before the cast. The device must
    // be open because loading converts the samples to its format.
    if (!sOpen || !image || size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(image, int(size));
    if (!rw)
        return nullptr;
    // The 1 makes SDL_mixer close rw, even when loading fails.
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c)
        return nullptr;
    AudioChunk* a = new AudioChunk{c};
    return a;
}

// Mix_GetChunk still names the last chunk of a voice that has finished, so Mix_Playing is asked as
// well.
void PlatformAudioFree(AudioChunk* chunk) {
    if (!chunk)
        return;
    // A voice still playing it would read freed memory.
    for (int v = 0; v < AUDIO_VOICES; v++)
        if (Mix_GetChunk(v) == chunk->chunk && Mix_Playing(v))
            Mix_HaltChannel(v);
    Mix_FreeChunk(chunk->chunk);
    delete chunk;
}

bool PlatformVoicePlay(int voice, AudioChunk* chunk, int volume, bool loop) {
    if (!sOpen || !chunk || voice < 0 || voice >= AUDIO_VOICES)
        return false;
    Mix_Volume(voice, MixVolume(volume));
    // The mixer returns the channel it used, or -1 on failure. A loop count of -1 repeats
    // endlessly, 0 plays once.
    return Mix_PlayChannel(voice, chunk->chunk, loop ? -1 : 0) == voice;
}

void PlatformVoiceStop(int voice) {
    if (sOpen && voice >= 0 && voice < AUDIO_VOICES)
        Mix_HaltChannel(voice);
}

bool PlatformVoiceBusy(int voice) { return sOpen && voice >= 0 && voice < AUDIO_VOICES && Mix_Playing(voice); }

bool PlatformMusicOpen(const char* path, int volume) {
    if (!sOpen)
        return false;
    // The old file is freed before the new one loads, so a failed load leaves no music at all.
    PlatformMusicClose();
    sMusic = Mix_LoadMUS(path);
    if (!sMusic) {
        DebugPrint("music %s : %s \n", path, Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(sMusic, 0) != 0) {
        PlatformMusicClose();
        return false;
    }
    return true;
}

void PlatformMusicClose() {
    if (!sMusic)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(sMusic);
    sMusic = nullptr;
}

void PlatformMusicPause() {
    if (sMusic)
        Mix_PauseMusic();
}

// Mix_PlayingMusic stays true during a pause, hence the separate test.
bool PlatformMusicPlaying() { return sMusic && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void PlatformMusicVolume(int volume) {
    if (sOpen)
        Mix_VolumeMusic(MixVolume(volume));
}

// The length is in bytes: 2048 bytes ask the feed for 1024 samples. With no feed set the buffer is
// filled with silence.
static void FeedHook(void*, Uint8* stream, int len) {
    AudioFeed f = sFeed.load();
    if (f)
        f(reinterpret_cast<int16_t*>(stream), len / 2);
    else
        SDL_memset(stream, 0, size_t(len));
}

void PlatformAudioSetFeed(AudioFeed feed) {
    if (!sOpen)
        return;
    // Stored before the hook is installed, so that its first call already finds the feed.
    sFeed = feed;
    Mix_HookMusic(feed ? FeedHook : nullptr, nullptr);
}
