// HighScores.cpp -- the high-score table and its file
#include "world/HighScores.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include <cstring>
#include <unistd.h>

// Keeps the best campaign results in gHighScoreTable, best first, and stores them as a fixed-size
// image in the install folder. AddHighScore ranks the dossier of player slot 0, shifts the lower
// entries and writes the file at once. It works on the table in memory, so LoadHighScores has to
// come first or the write replaces the stored entries. Encoding and decoding go through used mark,
// dossier and score in the same order, and a change to one needs the same change in the other.
HighScoreEntry gHighScoreTable[HIGH_SCORE_ENTRIES];
const char* const HIGH_SCORE_FILE = "high.scr";

constexpr int LEADER_NAME_ENTRIES = 1000;

int ComputeCampaignScore() {
    const int16_t* n = gDossierTable[0].results;
    // The fourth count earns no points but adds to the divisor: results 2, 1, 0, 1 give (600 +
    // 200) / 4 = 200.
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
    // An equal score keeps its older place: with 300, 200, 200, 100 in the table, a new 200 takes
    // index 3.
    while (place < HIGH_SCORE_ENTRIES && gHighScoreTable[place].used && gHighScoreTable[place].score >= score)
        place++;
    if (place == HIGH_SCORE_ENTRIES)
        return false;
    // The last entry drops out. For the last place the length is 0 and nothing moves.
    memmove(&gHighScoreTable[place + 1], &gHighScoreTable[place],
            (HIGH_SCORE_ENTRIES - 1 - place) * sizeof gHighScoreTable[0]);
    HighScoreEntry& e = gHighScoreTable[place];
    e.used = 1;
    e.dossier = gDossierTable[0];
    // Replaces the nation copied with the dossier by that of the scenario's first player.
    e.dossier.nation = gScenarioHeader.players[0].nations[0];
    e.score = int16_t(score);
    // If writing fails the answer is false, but the new entry stays in the table.
    return WriteHighScores();
}

// The nation of the leader-name block that holds name: 0..99 8, 100..199 2, 200..299 9, then 1.
static uint8_t NationOfLeaderName(const char* name, uint8_t otherwise) {
    for (int i = 0; i < LEADER_NAME_ENTRIES; i++) {
        const char* t = GetText(TEXT_LEADER_NAMES, i);
        // Null and empty texts are skipped, so an empty commander name matches nothing. The first
        // match decides.
        if (t && *t && strcmp(t, name) == 0)
            return i < 100 ? 8 : i < 200 ? 2 : i < 300 ? 9 : 1;
    }
    return otherwise;
}

// Looks no further than the field, so an unterminated text is never read past its end.
static bool Terminated(const uint8_t* text, size_t size) { return memchr(text, 0, size) != nullptr; }

// What makes a used entry unfit to be shown, or nullptr: its texts must end inside their fields
// and its counts lie in their ranges.
static const char* EntryFault(const uint8_t* image, const HighScoreEntry& e) {
    // Steps over the used mark to the raw dossier bytes, where the text fields are checked.
    const uint8_t* dossier = image + 1;
    if (!Terminated(dossier + DOSSIER_OFF_COMMANDER, DOSSIER_NAME_SIZE))
        return "a commander's name does not end in its field";
    for (int i = 0; i < DOSSIER_CAMPAIGN_RESULTS; i++)
        if (!Terminated(dossier + DOSSIER_OFF_CITATIONS + size_t(i) * DOSSIER_CITATION_SIZE, DOSSIER_CITATION_SIZE))
            return "a citation does not end in its field";
    const Dossier& d = e.dossier;
    bool counts = d.earlierCaptures >= 0 && d.captures >= 0;
    for (int g = 0; g < DOSSIER_GROUPS; g++)
        counts = counts && d.kills[g] >= 0 && d.losses[g] >= 0;
    for (int16_t n : d.results)
        counts = counts && n >= 0;
    if (!counts)
        return "a count is below zero";
    if (e.score < 0 || e.score > HIGH_SCORE_MAX)
        return "a score lies outside 0..300";
    return nullptr;
}

bool DecodeHighScores(const uint8_t* data, size_t size) {
    // Extra bytes are accepted here; LoadHighScores is the one that insists on the exact size.
    if (!data || size < HIGH_SCORE_FILE_SIZE)
        return false;
    // Staged, so a damaged file leaves the table as it was.
    HighScoreEntry staged[HIGH_SCORE_ENTRIES];
    ByteReader r = MakeReader(data, size);
    for (int k = 0; k < HIGH_SCORE_ENTRIES; k++) {
        HighScoreEntry& e = staged[k];
        // Taken before the used mark is read, since EntryFault expects the start of the whole
        // entry.
        const uint8_t* image = data + r.pos;
        uint8_t used = ReadU8(r);
        ReadDossier(r, e.dossier);
        e.score = ReadI16(r);
        e.used = used ? 1 : 0;
        // Unused entries are not checked, so leftover bytes in them cannot reject the file.
        if (!e.used)
            continue;
        const char* fault = used != 1 ? "an entry's used mark is neither 0 nor 1" : EntryFault(image, e);
        if (fault) {
            NoteLoad("The high scores in %s are damaged (entry %d: %s): they are left out.", HIGH_SCORE_FILE, k + 1,
                     fault);
            // One bad entry rejects the whole file, including entries already decoded.
            return false;
        }
        uint8_t n = e.dossier.nation;
        // Any other nation value is looked up by the commander's name, and stays as it is if the
        // name is not found.
        if (n != 1 && n != 2 && n != 8 && n != 9)
            e.dossier.nation = NationOfLeaderName(e.dossier.commander, n);
    }
    memcpy(gHighScoreTable, staged, sizeof staged);
    return true;
}

bool LoadHighScores() {
    // One byte of spare room lets a file that is a byte too long reach the size check below.
    static uint8_t buffer[HIGH_SCORE_FILE_SIZE + 1];
    size_t size = 0;
    if (!ReadWholeFile(HIGH_SCORE_FILE, FOLDER_INSTALL, &size, buffer, sizeof buffer)) {
        // None yet is the usual case; anything else in its place is worth a word.
        char path[PATH_SIZE];
        if (MakeInstallPath(HIGH_SCORE_FILE, path) && access(path, F_OK) == 0)
            NoteLoad("The high-score file %s cannot be read or is not a file: the high scores are left out.",
                     HIGH_SCORE_FILE);
        return false;
    }
    if (size != HIGH_SCORE_FILE_SIZE) {
        NoteLoad("The high-score file %s holds %zu bytes, not %zu: the high scores are left out.", HIGH_SCORE_FILE,
                 size, HIGH_SCORE_FILE_SIZE);
        return false;
    }
    return DecodeHighScores(buffer, size);
}
