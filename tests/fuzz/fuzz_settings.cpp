// The settings file and lang.cfg from the install folder: any bytes load, and what is saved
// again keeps every byte as read (the grid switch as 0 or 1).
#include "FuzzInput.h"
#include "engine/Init.h"
#include "platform/Files.h"
#include "world/Hex.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetDataFoldersAt(FuzzFolder()))
        abort();
    return 0;
}

static void ReadBack(uint8_t* image) {
    FILE* f = fopen(FuzzPath("ostrels.int").c_str(), "rb");
    if (!f || fread(image, 1, SETTINGS_FILE_SIZE + 1, f) != SETTINGS_FILE_SIZE)
        abort();
    fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("ostrels.int", data, size);
    PutFuzzFile("lang.cfg", data, size);

    if (!LoadSettings())
        abort();
    uint8_t image[SETTINGS_FILE_SIZE];
    EncodeSettings(gSettings, image);
    if (memcmp(image, data, size < sizeof image ? size : sizeof image) != 0)
        abort();
    // Decoding is the inverse of encoding, whatever the record held before.
    Settings again{};
    DecodeSettings(image, sizeof image, again);
    uint8_t twice[SETTINGS_FILE_SIZE];
    EncodeSettings(again, twice);
    if (memcmp(image, twice, sizeof image) != 0)
        abort();

    if (!SaveSettings())
        abort();
    uint8_t saved[SETTINGS_FILE_SIZE + 1];
    ReadBack(saved);
    constexpr size_t HEX_GRID_BYTE = 4 * 2 + 2; // after the four volumes and the two sound switches
    image[HEX_GRID_BYTE] = image[HEX_GRID_BYTE] != 0;
    if (memcmp(saved, image, SETTINGS_FILE_SIZE) != 0 || !LoadSettings())
        abort();

    if (!LoadLanguageConfigFile())
        abort();
    bool german = size >= 6 && memcmp(data, "german", 6) == 0, french = size >= 6 && memcmp(data, "french", 6) == 0;
    if (gLanguageId != (german ? 7 : french ? 12 : 9))
        abort();
    return 0;
}
