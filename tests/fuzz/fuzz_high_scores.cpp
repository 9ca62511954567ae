// high.scr as start-up reads it: a refused file leaves the table as it was; an accepted one holds
// only what the high-score and dossier screens can draw: terminated texts, counts and scores in range.
#include "FuzzInput.h"
#include "platform/Files.h"
#include "world/HighScores.h"
#include <cstring>

static bool Terminated(const char* text, size_t size) { return memchr(text, 0, size) != nullptr; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetDataFoldersAt(FuzzFolder()))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HighScoreEntry before[HIGH_SCORE_ENTRIES];
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    gHighScoreTable[0].used = 1;
    strcpy(gHighScoreTable[0].dossier.commander, "kept");
    memcpy(before, gHighScoreTable, sizeof before);
    PutFuzzFile("high.scr", data, size);
    if (!LoadHighScores()) {
        if (memcmp(before, gHighScoreTable, sizeof before) != 0)
            abort();
        return 0;
    }
    for (const HighScoreEntry& e : gHighScoreTable) {
        if (e.used > 1)
            abort();
        if (!e.used)
            continue;
        const Dossier& d = e.dossier;
        if (!Terminated(d.commander, DOSSIER_NAME_SIZE) || e.score < 0 || e.score > HIGH_SCORE_MAX || d.captures < 0 ||
            d.earlierCaptures < 0)
            abort();
        for (int g = 0; g < DOSSIER_GROUPS; g++)
            if (d.kills[g] < 0 || d.losses[g] < 0)
                abort();
        for (int16_t n : d.results)
            if (n < 0)
                abort();
        for (const char* c : d.citations)
            if (!Terminated(c, DOSSIER_CITATION_SIZE))
                abort();
    }
    return 0;
}
