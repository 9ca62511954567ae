// The campaign file as the campaign choice and a campaign load read it: a refused file leaves the
// running record as it was; an accepted one names only blocks that exist, plain terminated names,
// and encodes back to the same checked record.
#include "FuzzInput.h"
#include "world/Campaign.h"
#include <cstring>

static bool Terminated(const char* name) { return memchr(name, 0, CAMPAIGN_NAME_SIZE) != nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CampaignRecord before;
    memset(&gCampaign, 0xA5, sizeof gCampaign);
    before = gCampaign;
    PutFuzzFile("fuzz.cam", data, size);
    if (!LoadCampaignFile(FuzzPath("fuzz.cam").c_str())) {
        if (memcmp(&before, &gCampaign, sizeof gCampaign) != 0)
            abort();
        return 0;
    }
    const CampaignRecord& c = gCampaign;
    if (c.blockCount < 1 || c.blockCount > CAMPAIGN_MAX_BLOCKS || c.nation > CAMPAIGN_NATIONS)
        abort();
    for (int b = 0; b < c.blockCount; b++) {
        const CampaignBlock& k = c.blocks[b];
        if (!Terminated(k.scenario) || !Terminated(k.openText) || !Terminated(k.openMovie) || !Terminated(k.openVoice))
            abort();
        for (int r = 0; r < CAMPAIGN_RESULT_KINDS; r++) {
            if (k.conditions[r].reward < 0 || !Terminated(k.conditions[r].text))
                abort();
            for (const CampaignBranch& e : k.branches[r]) {
                bool target = (e.target >= 0 && e.target < c.blockCount) || e.target >= CAMPAIGN_WON;
                if (!target || e.ifBlock < 0 || e.ifBlock >= c.blockCount || e.elseBlock < 0 ||
                    e.elseBlock >= c.blockCount)
                    abort();
            }
            int next = ChooseNextBlock(b, r);
            if (next < 0 || (next >= c.blockCount && next < CAMPAIGN_WON))
                abort();
        }
    }
    static uint8_t image[CAMPAIGN_IMAGE_SIZE];
    static CampaignRecord again;
    EncodeCampaignRecord(c, image);
    if (!DecodeCampaignRecord(image, sizeof image, &again, "again") || memcmp(&again, &c, sizeof c) != 0)
        abort();
    return 0;
}
