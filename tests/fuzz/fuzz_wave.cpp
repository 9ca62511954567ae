// An effect file from the wavs folder: any bytes are refused or loaded into the sound pool and
// played, and the pool's blocks always add up.
#include "FuzzInput.h"
#include "engine/Init.h"
#include "engine/Sound.h"
#include "engine/SoundPool.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SetDataFoldersAt(FuzzFolder()) || !StartSound())
        abort();
    gSettings.effectsOn = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("wavs/1.wav", data, size);
    if (LoadSFX(1, 0)) {
        int voice = StartEffectVoice(0, false);
        StopSoundEffect(voice);
    }
    int freeBytes, used, freeBlocks, usedBlocks;
    SoundPoolTotals(&freeBytes, &used, &freeBlocks, &usedBlocks);
    if (freeBytes + used != SOUND_POOL_SIZE || usedBlocks > 1)
        abort();
    return 0;
}
