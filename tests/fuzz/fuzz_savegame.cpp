// A saved game of any of the three kinds loaded into the world as the load screen loads it, with
// the map file and the campaign file it names: a refused file changes nothing of the running
// game; an accepted one leaves only values the rules and screens can take.
// Input: the saved game, then the map file, then the campaign file (FuzzInput.h parts).
#include "FuzzInput.h"
#include "ScenarioChecks.h"
#include "platform/Files.h"
#include "world/SaveGame.h"
#include "world/State.h"
#include "world/Turn.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetDataFoldersAt(FuzzFolder()))
        abort();
    return 0;
}

// The map name the saved header holds, when it is one the load may look up.
static std::string MapNameOf(const FuzzPart& save) {
    size_t at = SAVE_OFF_HEADER + SCN_OFF_MAP_NAME;
    if (!save.data || save.size < at + HEADER_NAME_SIZE)
        return "";
    const char* field = reinterpret_cast<const char*>(save.data + at);
    std::string name(field, strnlen(field, HEADER_NAME_SIZE));
    return IsBareFileName(name.c_str()) ? name : "";
}

static void CheckLoadedGame() {
    CheckLoadedScenario();
    if (gTurn > gScenarioHeader.totalTurns + 1 || gCurrentPlayer < -1 || gCurrentPlayer >= MAX_PLAYERS ||
        (gCurrentPlayer >= 0 && !gPlayerTable[gCurrentPlayer].playing) || gCampaignRunning > 1)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPart parts[3];
    SplitFuzzParts(data, size, parts, 3);
    std::string map = MapNameOf(parts[0]);
    if (!map.empty())
        PutFuzzFile(("Scenzr1/" + map).c_str(), parts[1].data, parts[1].size);
    PutFuzzFile("Scenzr1/democamp.cam", parts[2].data, parts[2].size);
    PutFuzzFile("save/fuzz.sav", parts[0].data, parts[0].size);
    std::string path = FuzzPath("save/fuzz.sav");
    gCampaignRunning = 0;
    // Plain and campaign files (the file's own byte decides), then e-mail files.
    for (bool email : {false, true}) {
        gTurn = 1;
        gCurrentPlayer = -1;
        if (LoadGameFile(path.c_str(), email))
            CheckLoadedGame();
        else if (gTurn != 1 || gCurrentPlayer != -1)
            abort(); // a refused file reached the running game
    }
    if (!map.empty())
        PutFuzzFile(("Scenzr1/" + map).c_str(), nullptr, 0);
    return 0;
}
