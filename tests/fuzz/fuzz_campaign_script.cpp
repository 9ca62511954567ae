// The campaign script compiler over any text: it never reads past the script, a refusal names a
// line inside it, and a compiled record passes the campaign file's own checks.
#include "FuzzInput.h"
#include "world/CampaignScript.h"
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly size bytes, so reading one byte past it is seen by the sanitizer.
    std::vector<uint8_t> text(data, data + size);
    static CampaignRecord record;
    if (!CompileCampaignText(text.data(), text.size(), &record)) {
        int lines = 1;
        for (uint8_t b : text)
            lines += b == '\n' || b == '\r';
        if (gCampaignScriptError.line < 0 || gCampaignScriptError.line > lines || !gCampaignScriptError.reason[0])
            abort();
        return 0;
    }
    static uint8_t image[CAMPAIGN_IMAGE_SIZE];
    static CampaignRecord again;
    EncodeCampaignRecord(record, image);
    if (!DecodeCampaignRecord(image, sizeof image, &again, "compiled"))
        abort();
    return 0;
}
