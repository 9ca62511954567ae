// mkcam.cpp -- compiles a campaign script into its .cam file with the game's own compiler
#include "world/Campaign.h"
#include "world/CampaignScript.h"
#include <cstdio>

// Runs three steps, each only if the one before succeeded: read the script, compile it into a
// record, save the record. The script text reaches the compiler through shared state, and
// gCampaignScriptError explains a refusal.
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkcam <campaign script> <campaign file>\n");
        return 2;
    }
    static CampaignRecord record;
    if (!ReadCampaignScript(argv[1])) {
        fprintf(stderr, "mkcam: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!CompileCampaign(&record)) {
        fprintf(stderr, "%s:%d: %s\n", argv[1], gCampaignScriptError.line, gCampaignScriptError.reason);
        return 1;
    }
    if (!SaveCampaignFile(argv[2], record)) {
        fprintf(stderr, "mkcam: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
