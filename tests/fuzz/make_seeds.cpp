// Makes the fuzz seeds from a built game folder: the whole demo files as they ship (map, scenario
// with its companions, archive, picture sets, texts, equipment) and records cut from them (units,
// an undo record, a dice record, the settings file). Each seed is checked to load, so the targets
// start from inputs that reach past the first refusal.
// Usage: make_seeds <game folder> <source data folder> <output folder>
#include "FuzzInput.h"
#include "engine/Archive.h"
#include "engine/Init.h"
#include "platform/Bytes.h"
#include "world/Campaign.h"
#include "world/Equipment.h"
#include "world/HighScores.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/SlotPassword.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

static fs::path gOut;

[[noreturn]] static void Fail(const std::string& why) {
    fprintf(stderr, "make_seeds: %s\n", why.c_str());
    exit(1);
}

static Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

static void Write(const char* target, const std::string& name, const Bytes& data) {
    fs::create_directories(gOut / target);
    std::ofstream out(gOut / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out)
        Fail("cannot write " + (gOut / target / name).string());
}

static void Copy(const char* target, const fs::path& from) { Write(target, from.filename().string(), Read(from)); }

static Bytes Join(std::initializer_list<const Bytes*> parts) {
    Bytes all;
    bool first = true;
    for (const Bytes* p : parts) {
        if (!first)
            all.insert(all.end(), FUZZ_PART_MARK, FUZZ_PART_MARK + FUZZ_PART_MARK_SIZE);
        all.insert(all.end(), p->begin(), p->end());
        first = false;
    }
    return all;
}

// Every picture set of the archive up to maxSize bytes, once per distinct content.
static void ArchivePictures(const Bytes& archive, size_t maxSize) {
    ByteReader r = MakeReader(archive.data(), archive.size());
    uint32_t count = ReadU32(r);
    std::set<Bytes> seen;
    int written = 0;
    for (uint32_t i = 0; i + 1 < count; i++) {
        size_t at = 4 + size_t(i) * ARCHIVE_ENTRY_SIZE;
        ByteReader e = MakeReader(archive.data() + at, 2 * ARCHIVE_ENTRY_SIZE);
        uint32_t begin = ReadU32(e);
        char name[ARCHIVE_NAME_SIZE];
        ReadBytes(e, name, sizeof name);
        uint32_t end = ReadU32(e);
        if (e.failed || end < begin || end > archive.size())
            Fail("the archive's directory is damaged");
        if (end - begin > maxSize || !strstr(name, ".s16"))
            continue;
        Bytes set(archive.begin() + begin, archive.begin() + end);
        if (seen.insert(set).second) {
            Write("fuzz_shape", name, set);
            written++;
        }
    }
    if (written < 10)
        Fail("too few picture sets in the archive");
}

int main(int argc, char** argv) {
    if (argc != 4)
        Fail("usage: make_seeds <game folder> <source data folder> <output folder>");
    fs::path game = argv[1], source = argv[2];
    gOut = argv[3];
    fs::remove_all(gOut);
    fs::path scen = game / "Scenzr1";

    Bytes map = Read(scen / "demo.map");
    static MapRecord rec;
    if (map.size() != MAP_RECORD_SIZE || !DecodeMapImage(map.data(), map.size(), &rec))
        Fail("the demo map is not a whole map");
    if (!LoadMapFromMemory(map.data(), map.size()))
        Fail("the demo map does not load");
    Write("fuzz_mapfile", "demo.map", map);

    Bytes eqp = Read(game / "zr1-eqp.eqp");
    if (!LoadEquipmentFromBytes(eqp.data(), eqp.size()))
        Fail("the demo equipment does not load");
    Write("fuzz_equipment", "zr1-eqp.eqp", eqp);
    Copy("fuzz_equip_import", source / "equipment.tsv");

    Bytes scn = Read(scen / "demo.scn");
    if (!LoadScenarioFromMemory(scn.data(), scn.size(), false))
        Fail("the demo scenario does not load");
    Write("fuzz_scenario", "demo.scn", scn);
    Bytes titles = Read(scen / "demo_m.txt"), names = Read(scen / "demo_u.txt"),
          description = Read(scen / "demo_d.txt");
    Write("fuzz_scenario_file", "demo", Join({&eqp, &scn, &titles, &names, &description, &map}));
    // The same scenario with its description as a .ply file of the user folder, loaded in
    // campaign mode (an odd input size).
    Bytes ply = scn, plyDescription = description;
    ply[SCN_OFF_PLY_FLAG] = 1;
    if ((Join({&eqp, &ply, &titles, &names, &plyDescription, &map}).size() & 1) == 0)
        plyDescription.push_back('\n');
    Write("fuzz_scenario_file", "demo-ply-campaign", Join({&eqp, &ply, &titles, &names, &plyDescription, &map}));

    int units = 0;
    for (size_t at = SCENARIO_HEADER_SIZE; at + UNIT_IMAGE_SIZE <= scn.size(); at += UNIT_IMAGE_SIZE) {
        Bytes image(scn.begin() + long(at), scn.begin() + long(at + UNIT_IMAGE_SIZE));
        ByteReader r = MakeReader(image.data(), image.size());
        Unit u{};
        ReadUnitImage(r, u);
        if (r.failed || !ValidateUnitImage(u))
            Fail("a demo unit is refused");
        Write("fuzz_unit_image", "unit" + std::to_string(units++), image);
        // What undo keeps of the unit before a move.
        UndoRecord undo{};
        undo.currentEquip = u.currentEquip;
        undo.baseEquip = u.baseEquip;
        undo.transportEquip = u.transportEquip;
        undo.col = u.col;
        undo.row = u.row;
        undo.movePoints = u.movePoints;
        undo.entrenchment = u.entrenchment;
        undo.entrenchPoints = u.entrenchPoints;
        undo.flags = u.flags;
        if (ValidateUndoRecord(undo)) {
            Bytes undoImage(UNDO_IMAGE_SIZE);
            ByteWriter w = MakeWriter(undoImage.data(), undoImage.size());
            WriteUndoImage(w, undo);
            Write("fuzz_undo", "unit" + std::to_string(units - 1), undoImage);
        }
    }
    if (units == 0 || !fs::exists(gOut / "fuzz_undo"))
        Fail("the demo scenario has no units to cut seeds from");

    // Saved games of the three kinds at the demo's first turn, each with the map and the campaign
    // file it names, and a high-score file of two commanders.
    if (!SetDataFoldersAt(game.c_str()))
        Fail("the game folder's path is too long");
    StartFirstRound(true, false);
    Bytes cam = Read(scen / "democamp.cam");
    Bytes image(2000000);
    auto saved = [&](const char* name, bool campaign, bool email) {
        size_t n = WriteSaveGame(image.data(), image.size(), campaign, email);
        Bytes save(image.begin(), image.begin() + long(n));
        if (!n || !LoadGame(save.data(), save.size(), email))
            Fail(std::string("the demo does not save and load as ") + name);
        Write("fuzz_savegame", name, Join({&save, &map, &cam}));
    };
    saved("demo-turn1.sav", false, false);
    if (!StorePassword(&gSidePasswords[0], "abc"))
        Fail("no password verifier");
    saved("demo-turn1.eml", false, true);
    ClearSidePasswords();
    snprintf(gCampaignProgress.campaignFile, CAMPAIGN_FILE_NAME_SIZE, "%s", "democamp.cam");
    gCampaignRunning = 1;
    saved("demo-turn1.csv", true, false);
    gCampaignRunning = 0;
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    for (int k = 0; k < 2; k++) {
        gHighScoreTable[k].used = 1;
        snprintf(gHighScoreTable[k].dossier.commander, DOSSIER_NAME_SIZE, "Commander %d", k + 1);
        snprintf(gHighScoreTable[k].dossier.citations[0], DOSSIER_CITATION_SIZE, "%s", "held the crossing");
        gHighScoreTable[k].dossier.results[k] = 2;
        gHighScoreTable[k].dossier.kills[5] = 3;
        gHighScoreTable[k].score = int16_t(300 - 100 * k);
    }
    Bytes scores(HIGH_SCORE_FILE_SIZE);
    EncodeHighScores(scores.data());
    if (!DecodeHighScores(scores.data(), scores.size()))
        Fail("the high scores are refused");
    Write("fuzz_high_scores", "two-commanders", scores);
    // The demo's movie and sound, which the movie and music targets open.
    Copy("fuzz_movie_open", game / "cine" / "intro.avi");
    Copy("fuzz_launcher_ini", game / "ARREG.INI");

    Bytes archive = Read(game / "zr2vor.dat");
    Write("fuzz_archive", "zr2vor.dat", archive);
    ArchivePictures(archive, 40000);
    for (const auto& e : fs::directory_iterator(game / "map"))
        Copy("fuzz_shape", e.path());

    for (const char* t : {"zr1gui.txt", "zr2misc.txt", "zr2name.txt", "zr2tips.txt", "zr1-eqp.txt"})
        Copy("fuzz_text_table", game / t);
    for (const char* t : {"demo_m.txt", "demo_u.txt", "demo_d.txt"})
        Copy("fuzz_text_table", scen / t);
    // The interface texts whole, and in runs of 40 lines that format many times faster.
    Bytes gui = Read(game / "zr1gui.txt");
    Write("fuzz_interface_text", "zr1gui.txt", gui);
    int lines = 0, run = 0;
    Bytes chunk;
    for (uint8_t b : gui) {
        chunk.push_back(b);
        if (b == '\n' && ++lines % 40 == 0) {
            Write("fuzz_interface_text", "zr1gui-" + std::to_string(run++), chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        Write("fuzz_interface_text", "zr1gui-" + std::to_string(run), chunk);
    Copy("fuzz_description", scen / "demo_d.txt");
    // A campaign file: its title line, then the description.
    Bytes campaign = titles;
    campaign.insert(campaign.end(), description.begin(), description.end());
    Write("fuzz_description", "campaign.txt", campaign);

    // The demo campaign, compiled and as its script, with a short and an LF-only script.
    Copy("fuzz_campaign_file", scen / "democamp.cam");
    Copy("fuzz_campaign_script", source / "campaigns" / "democamp.txt");
    const char* small =
        "start_prestige 5\nbegin_campaign a\nscenario a.scn\nvictory\nbranch b if a else b\nend\n"
        "end_campaign\nbegin_campaign b\nscenario b.scn\nlost\ngame_over_lost x.avi\nend\nend_campaign\n";
    Write("fuzz_campaign_script", "small-lf", Bytes(small, small + strlen(small)));

    // The settings file as the game first writes it, and the language files.
    Settings s{};
    s.musicVolume = s.effectsVolume = 100;
    s.reserved4 = s.reserved6 = 127;
    s.musicOn = s.effectsOn = s.hexGrid = s.tips = 1;
    Bytes settings(SETTINGS_FILE_SIZE);
    EncodeSettings(s, settings.data());
    Write("fuzz_settings", "ostrels.int", settings);
    const std::pair<const char*, const char*> languages[] = {
        {"german", "german\r\n"}, {"french", "french"}, {"english", "english\n"}};
    for (const auto& [name, text] : languages)
        Write("fuzz_settings", std::string("lang-") + name, Bytes(text, text + strlen(text)));

    // Names the game edits and looks up, each after its language byte.
    const char* const files[] = {"\x09Scenzr1/demo.scn", "\x07Scenzr1/demo_m.txt", "\x0cmap/map0100.s16",
                                 "\x09save/game1.sav",   "\x09Userzr1/demo_d.ply", "\x07zr1gui.txt"};
    int n = 0;
    for (const char* f : files)
        Write("fuzz_names", "name" + std::to_string(n++), Bytes(f, f + strlen(f)));

    // The rolls of a few attacks as a peer receives them.
    SetRandomSeed(1, __LINE__, __FILE__);
    StartDiceRecording();
    for (int k = 0; k < 60; k++)
        ROLL_DICE(1 + k % 3, k % 2 ? 6 : 100);
    StopDiceModes();
    Bytes dice(DICE_RECORD_IMAGE_SIZE);
    ByteWriter w = MakeWriter(dice.data(), dice.size());
    WriteDiceRecord(w);
    Write("fuzz_dice", "sixty-rolls", dice);
    return 0;
}
