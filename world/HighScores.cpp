// HighScores.cpp -- the high-score table and its file
#include "world/HighScores.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include <cstring>

HighScoreEntry gHighScoreTable[HIGH_SCORE_ENTRIES];
const char* const HIGH_SCORE_FILE = "high.scr";

constexpr int LEADER_NAME_ENTRIES = 1000;

int ComputeCampaignScore() {
    const int16_t* n = gDossierTable[0].results;
    int played = n[0] + n[1] + n[2] + n[3];
    return played > 0 ? (300 * n[0] + 200 * n[1] + 100 * n[2]) / played : 0;
}

void EncodeHighScores(uint8_t* out) {
    ByteWriter w = MakeWriter(out, HIGH_SCORE_FILE_SIZE);
    for (const HighScoreEntry& e : gHighScoreTable) {
        WriteU8(w, e.used);
        WriteDossier(w, e.dossier);
        WriteI16(w, e.score);
    }
}

bool WriteHighScores() {
    static uint8_t image[HIGH_SCORE_FILE_SIZE];
    EncodeHighScores(image);
    char path[PATH_SIZE];
    return MakeInstallPath(HIGH_SCORE_FILE, path) && WriteWholeFile(path, image, sizeof image);
}

bool AddHighScore() {
    int score = ComputeCampaignScore();
    int place = 0;
    while (place < HIGH_SCORE_ENTRIES && gHighScoreTable[place].used && gHighScoreTable[place].score >= score)
        place++;
    if (place == HIGH_SCORE_ENTRIES)
        return false;
    memmove(&gHighScoreTable[place + 1], &gHighScoreTable[place],
            (HIGH_SCORE_ENTRIES - 1 - place) * sizeof gHighScoreTable[0]);
    HighScoreEntry& e = gHighScoreTable[place];
    e.used = 1;
    e.dossier = gDossierTable[0];
    e.dossier.nation = gScenarioHeader.players[0].nations[0];
    e.score = int16_t(score);
    return WriteHighScores();
}

// The nation of the leader-name block that holds name: 0..99 8, 100..199 2, 200..299 9, then 1.
static uint8_t NationOfLeaderName(const char* name, uint8_t otherwise) {
    for (int i = 0; i < LEADER_NAME_ENTRIES; i++) {
        const char* t = GetText(TEXT_LEADER_NAMES, i);
        if (t && *t && strcmp(t, name) == 0)
            return i < 100 ? 8 : i < 200 ? 2 : i < 300 ? 9 : 1;
    }
    return otherwise;
}

bool DecodeHighScores(const uint8_t* data, size_t size) {
    if (!data || size < HIGH_SCORE_FILE_SIZE)
        return false;
    ByteReader r = MakeReader(data, size);
    for (HighScoreEntry& e : gHighScoreTable) {
        e.used = ReadU8(r) ? 1 : 0;
        ReadDossier(r, e.dossier);
        e.score = ReadI16(r);
        uint8_t n = e.dossier.nation;
        if (e.used && n != 1 && n != 2 && n != 8 && n != 9)
            e.dossier.nation = NationOfLeaderName(e.dossier.commander, n);
    }
    return true;
}

bool LoadHighScores() {
    static uint8_t buffer[HIGH_SCORE_FILE_SIZE + 1];
    size_t size = 0;
    if (!ReadWholeFile(HIGH_SCORE_FILE, FOLDER_INSTALL, &size, buffer, sizeof buffer))
        return false;
    if (size != HIGH_SCORE_FILE_SIZE) {
        DebugPrint("ERROR : %s holds %zu bytes \n", HIGH_SCORE_FILE, size);
        return false;
    }
    return DecodeHighScores(buffer, size);
}
