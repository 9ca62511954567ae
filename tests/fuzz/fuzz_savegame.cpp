// Feeds arbitrary bytes to the saved-game checks of all three kinds; nothing may crash or leak.
#include "world/SaveGame.h"
#include "world/State.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gCampaignRunning = 0;
    CheckSaveImage(data, size, false); // plain and campaign files: the file's own byte decides
    CheckSaveImage(data, size, true);  // e-mail files: either password form
    return 0;
}
