// A music or voice file of the wavs folder: any bytes are refused before the mixer sees them, or
// opened and started by the mixer, which must survive them.
#include "FuzzInput.h"
#include "engine/Init.h"
#include "engine/Music.h"
#include "engine/Sound.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SetDataFoldersAt(FuzzFolder()) || !StartSound())
        abort();
    gSettings.musicOn = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("wavs/voice.wav", data, size);
    char path[PATH_SIZE];
    if (!MakeWavPath("voice.wav", path))
        abort();
    bool checked = CheckMusicFile(path);
    PlayMusicFile("voice.wav");
    if (IsMusicPlaying() && !checked)
        abort();
    CloseMusic();
    return 0;
}
