// Campaign progress: the next block from the branches, the core army's refit, the end of a campaign,
// the dossier's counts by class group, the high-score table and its file, the saved progress.
#include "world/Campaign.h"
#include "world/Unitmove.h"
#include "world/Airpower.h"
#include "WorldFixture.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/Memory.h"
#include "world/Dossier.h"
#include "world/HighScores.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The recording hooks append here in call order. The list outlives each fixture, so SetUp clears
// it, and a test that advances twice clears it in between.
std::vector<std::string> gMovies;
int gEnded = -1; // -1 not ended, 0 lost, 1 won

// Gives each test a zeroed campaign at block 0, an empty two-sided world and a data folder of its
// own, so a test fills in only the fields it depends on and files it writes cannot reach the next
// one.
struct CampaignTest : ::testing::Test {
    std::string root;
    void SetUp() override {
        // The reset has to precede the two assignments below, which would otherwise be lost with
        // the rest of the hooks.
        ResetWorldHooks();
        gHooks.playCampaignMovie = [](const char* name) { gMovies.push_back(name); };
        gHooks.endCampaign = [](bool won) { gEnded = won ? 1 : 0; };
        gMovies.clear();
        gEnded = -1;
        // mkdtemp overwrites the X characters in place, so the template must be a writable array
        // and not a string literal. The slash added on the next line lets tests build paths as
        // root plus a file name.
        char tmpl[] = "/tmp/campaign-test-XXXXXX";
        root = std::string(mkdtemp(tmpl)) + "/";
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against
        // another data folder; TearDown still runs.
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
        memset(&gCampaign, 0, sizeof gCampaign);
        memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
        memset(gHighScoreTable, 0, sizeof gHighScoreTable);
        ClearDossiers();
        ClearTwoSidedWorld(10);
        gCampaignRunning = 1;
        gCampaignBlock = 0;
    }
    void TearDown() override {
        RemoveAllUnits(false);
        gCampaignRunning = 0;
        gCampaignBlock = 0;
        ResetWorldHooks();
        fs::remove_all(root);
    }
    // The returned reference points into gCampaign, so assigning through it edits the table that
    // ChooseNextBlock and AdvanceCampaign read. The order is block, result, then position in the
    // candidate list.
    CampaignBranch& Branch(int block, int result, int k) { return gCampaign.blocks[block].branches[result][k]; }
};

// A branch holds a target, a block that must have been played (0 for no condition) and an else
// block. Exactly one surviving candidate is the next block, none gives 0, and more than one gives
// the current block again: targets 2 and 3 from block 1 yield 1.
TEST_F(CampaignTest, TheBranchCandidatesChooseTheNextBlock) {
    gCampaign.blockCount = 4;
    // In the case with a zero entry in the middle, the third branch must not be reached: were 3
    // also collected there would be two candidates and the answer would be 1, not 2.
    struct Case {
        const char* what;
        std::vector<CampaignBranch> entries;
        std::vector<int> played;
        int next;
    } cases[] = {
        {"one unconditional branch", {{2, 0, 0}}, {}, 2},
        {"no branch restarts at block 0", {}, {}, 0},
        {"two unconditional branches replay the block", {{2, 0, 0}, {3, 0, 0}}, {}, 1},
        {"if played: the target", {{2, 3, 1}}, {3}, 2},
        {"if not played: the else block", {{2, 3, 3}}, {}, 3},
        {"a candidate of 0 ends the list", {{2, 0, 0}, {0, 0, 0}, {3, 0, 0}}, {}, 2},
        {"an else of 0 ends the list too", {{2, 3, 0}, {3, 0, 0}}, {}, 0},
        {"won", {{CAMPAIGN_WON, 0, 0}}, {}, CAMPAIGN_WON},
    };
    for (const Case& k : cases) {
        // The cases share block 1 and result 2, so leftover branches or played marks from the
        // previous case would add candidates or flip a condition.
        memset(gCampaign.blocks[1].branches, 0, sizeof gCampaign.blocks[1].branches);
        memset(gCampaignProgress.played, 0, sizeof gCampaignProgress.played);
        for (size_t i = 0; i < k.entries.size(); i++)
            Branch(1, 2, int(i)) = k.entries[i];
        for (int b : k.played)
            gCampaignProgress.played[b] = 1;
        EXPECT_EQ(ChooseNextBlock(1, 2), k.next) << k.what;
    }
    EXPECT_EQ(ChooseNextBlock(1, 4), 0);
    // A block of -1 cannot index the table, so it has to be turned away before any lookup; the
    // answer is the same 0 as for an empty list.
    EXPECT_EQ(ChooseNextBlock(-1, 0), 0);
}

TEST_F(CampaignTest, CoreUnitsAreRefittedAfterAScenario) {
    DefineGroundEquipment(1, CLASS_TANK, 4, 5, 5, 5, 1);
    Unit* core = PutNewUnit(0, 1, 2, 2);
    Unit* aux = PutNewUnit(0, 1, 3, 3);
    ASSERT_TRUE(core && aux);
    // Both flags are set explicitly, so the difference between the two units does not depend on
    // what PutNewUnit leaves in them.
    core->flags &= ~UNIT_AUXILIARY;
    aux->flags |= UNIT_AUXILIARY;
    for (Unit* u : {core, aux}) {
        u->level = 2;
        u->maxStrength = 14;
        u->strength = 6;
        u->entrenchment = 3;
        u->replacementsTaken = 2;
    }
    RefitCoreUnits();
    // The refit works in both directions: the maximum falls from 14 to 12 for a level 2 unit,
    // while the strength rises from 6 to that new maximum. The auxiliary unit keeps its 6.
    EXPECT_EQ(core->maxStrength, 12);
    EXPECT_EQ(core->strength, 12);
    EXPECT_EQ(core->entrenchment, 0);
    EXPECT_EQ(core->replacementsTaken, 0);
    EXPECT_EQ(aux->strength, 6);
}

// Runs the same block twice, first with result 0, whose only branch wins the campaign, then with
// result 3, whose only branch loses it. The result number selects both the condition and the
// branch list.
TEST_F(CampaignTest, AWonCampaignGoesIntoTheHighScoresAndALostOneDoesNot) {
    gCampaign.blockCount = 1;
    CampaignCondition& win = gCampaign.blocks[0].conditions[0];
    win.reward = 900;
    strcpy(win.movie, "result.avi");
    strcpy(win.endMovie, "won.avi");
    Branch(0, 0, 0) = {CAMPAIGN_WON, 0, 0};
    Branch(0, 3, 0) = {CAMPAIGN_LOST, 0, 0};
    strcpy(gCampaign.blocks[0].conditions[3].endMovie, "lost.avi");
    // Filling with 3 makes the 0 expected in slot 0 visible as a write; in a zeroed array it would
    // pass untouched.
    memset(gDossierTable[0].campaignResults, 3, sizeof gDossierTable[0].campaignResults);
    // Longer than a citation on purpose: the copy must be cut to DOSSIER_CITATION_SIZE - 1
    // characters so that the terminating zero still fits.
    strcpy(gCampaignProgress.titles[0], "A very long scenario title that runs past the citation's fifty bytes");
    strcpy(gDossierTable[0].commander, "Colonel Arlen Ashvale");
    // The first nation of player 0 is expected back as the nation of the high-score entry.
    gScenarioHeader.players[0].nations[0] = 1;

    // The result is false for either ending; which one it was arrives through the endCampaign
    // hook, and gCampaignBlock takes the CAMPAIGN_WON value in place of a block number.
    EXPECT_FALSE(AdvanceCampaign(0, 0));
    EXPECT_EQ(gEnded, 1);
    EXPECT_EQ(gCampaignBlock, CAMPAIGN_WON);
    EXPECT_EQ(gPrestige[0], 900);
    EXPECT_EQ(gCampaignProgress.played[0], 1);
    EXPECT_EQ(gDossierTable[0].results[0], 1);
    EXPECT_EQ(gDossierTable[0].campaignResults[0], 0);
    EXPECT_EQ(strlen(gDossierTable[0].citations[0]), size_t(DOSSIER_CITATION_SIZE - 1));
    // The result movie first and the campaign's end movie last (the victory movie between them
    // depends on the nation's side list).
    ASSERT_GE(gMovies.size(), 2u);
    EXPECT_EQ(gMovies.front(), "result.avi");
    EXPECT_EQ(gMovies.back(), "won.avi");
    ASSERT_TRUE(gHighScoreTable[0].used);
    // One scenario finished with result 0 averages 300, the score of a single best result.
    EXPECT_EQ(gHighScoreTable[0].score, 300);
    EXPECT_EQ(gHighScoreTable[0].dossier.nation, 1);
    EXPECT_TRUE(fs::exists(root + "high.scr"));

    gMovies.clear();
    // The dossier, played marks and score table carry over from the won run. The block to leave is
    // passed as an argument, so gCampaignBlock need not be put back first.
    gCampaignRunning = 1;
    EXPECT_FALSE(AdvanceCampaign(0, 3));
    EXPECT_EQ(gEnded, 0);
    // Condition 3 was given only an end movie, so exactly one name is recorded.
    EXPECT_EQ(gMovies, (std::vector<std::string>{"lost.avi"}));
    EXPECT_EQ(gDossierTable[0].campaignResults[1], 3); // a loss gives no medal
    EXPECT_FALSE(gHighScoreTable[1].used);
}

TEST_F(CampaignTest, TheDossierCountsKillsAndLossesByClassGroup) {
    // Fighters and helicopters share group 6. A group of -1 marks a class that is not counted:
    // UpdateDossier must return false, and since no g equals -1, every counter is expected to stay
    // 0.
    struct Case {
        int cls, group;
    } cases[] = {{CLASS_AIR_DEFENSE, 0}, {CLASS_ANTITANK, 1}, {CLASS_ARTILLERY, 2}, {CLASS_INFANTRY, 3},
                 {CLASS_RECON, 4},       {CLASS_TANK, 5},     {CLASS_FIGHTER, 6},   {CLASS_HELICOPTER, 6},
                 {CLASS_TAC_BOMBER, 7},  {CLASS_TRUCK, -1},   {CLASS_FLAK, -1}};
    DefineGroundEquipment(1, CLASS_TANK, 4, 5, 5, 5, 1);
    Unit* killer = PutNewUnit(0, 1, 1, 1);
    ASSERT_TRUE(killer);
    for (const Case& k : cases) {
        DefineGroundEquipment(2, k.cls, 4, 5, 5, 5, 1);
        Unit* victim = PutNewUnit(1, 2, 2, 2);
        ASSERT_TRUE(victim);
        ClearDossiers();
        // The unit's own tally is separate from the dossier table, so ClearDossiers does not stand
        // in for this reset.
        memset(killer->kills, 0, sizeof killer->kills);
        EXPECT_EQ(UpdateDossier(killer, victim), k.group >= 0) << k.cls;
        for (int g = 0; g < DOSSIER_GROUPS; g++) {
            int want = g == k.group ? 1 : 0;
            EXPECT_EQ(gDossierTable[0].kills[g], want) << k.cls << " group " << g;
            EXPECT_EQ(gDossierTable[1].losses[g], want) << k.cls << " group " << g;
            EXPECT_EQ(killer->kills[g], want) << k.cls << " group " << g;
        }
        // Releases the victim's slot, since each round puts a new one on the same hex.
        victim->status = UNIT_FREE;
    }
    // The unit's own tally stops at 255; a player index outside the table counts nothing.
    DefineGroundEquipment(2, CLASS_TANK, 4, 5, 5, 5, 1);
    Unit* victim = PutNewUnit(1, 2, 2, 2);
    // Group 5 is the tank group. One more kill must leave 255 rather than wrap to 0, and the call
    // still reports the kill as counted.
    killer->kills[5] = 255;
    EXPECT_TRUE(UpdateDossier(killer, victim));
    EXPECT_EQ(killer->kills[5], 255);
    ClearDossiers();
    // A copy is altered so that the real victim keeps its owner for the null-attacker call below.
    Unit stray = *victim;
    stray.player = 4;
    EXPECT_FALSE(UpdateDossier(killer, &stray));
    EXPECT_FALSE(UpdateDossier(nullptr, victim));
    EXPECT_EQ(gDossierTable[0].kills[5], 0);
}

// An air transport shot down: the aircraft is counted, then the unit it carried, for the attacker
// and the unit's own tally as a kill and for the owner as a loss; other missions carry nothing.
TEST_F(CampaignTest, AnAirTransportShotDownCountsItsCargoAfterTheAircraft) {
    DefineGroundEquipment(1, CLASS_FIGHTER, 4, 5, 5, 5, 1);
    DefineGroundEquipment(2, CLASS_TAC_BOMBER, 4, 5, 5, 5, 1);
    DefineGroundEquipment(3, CLASS_INFANTRY, 4, 5, 5, 5, 1);
    Unit* fighter = PutNewUnit(0, 1, 1, 1);
    Unit* aircraft = PutNewUnit(1, 2, 2, 2);
    Unit* cargo = PutNewUnit(1, 3, 2, 2);
    ASSERT_TRUE(fighter && aircraft && cargo);
    for (int mission : {MISSION_AIR_TRANSPORT, MISSION_AIRMOBILE, MISSION_RECON}) {
        SCOPED_TRACE(mission);
        ClearDossiers();
        memset(fighter->kills, 0, sizeof fighter->kills);
        aircraft->airMission = uint8_t(mission);
        // The cargo is set for the reconnaissance mission too, so the 0 expected there shows that
        // the mission decides, not the pointer alone.
        gMissionCargoUnit = cargo;
        EXPECT_TRUE(UpdateDossier(fighter, aircraft));
        int carried = mission == MISSION_RECON ? 0 : 1;
        EXPECT_EQ(gDossierTable[0].kills[7], 1);
        EXPECT_EQ(gDossierTable[1].losses[7], 1);
        EXPECT_EQ(gDossierTable[0].kills[3], carried);
        EXPECT_EQ(gDossierTable[1].losses[3], carried);
        EXPECT_EQ(fighter->kills[7], 1);
        EXPECT_EQ(fighter->kills[3], carried);
    }
    // TearDown removes the units, and this global would otherwise keep pointing at one of them.
    gMissionCargoUnit = nullptr;
}

TEST_F(CampaignTest, TheHighScoresKeepTheFiveBestAndSurviveADamagedFile) {
    // An alias into the dossier: each write through n changes what ComputeCampaignScore and
    // AddHighScore see.
    int16_t* n = gDossierTable[0].results;
    EXPECT_EQ(ComputeCampaignScore(), 0);
    n[0] = 2;
    n[2] = 1;
    // Results 0, 1 and 2 are worth 300, 200 and 100, averaged over the scenarios and rounded down:
    // (2 * 300 + 100) / 3 = 233.
    EXPECT_EQ(ComputeCampaignScore(), 233);
    // Scores 300, 250, 200, 200, 100 in; then another 200 goes after the equal ones.
    const int scores[][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int i = 0; i < 5; i++) {
        memcpy(n, scores[i], sizeof scores[i]);
        snprintf(gDossierTable[0].commander, DOSSIER_NAME_SIZE, "commander %d", i);
        EXPECT_TRUE(AddHighScore());
    }
    // The table is full with 100 at the bottom. A third 200 goes behind commanders 2 and 3, to the
    // last place, and pushes out commander 4.
    memcpy(n, scores[2], sizeof scores[2]);
    strcpy(gDossierTable[0].commander, "late");
    EXPECT_TRUE(AddHighScore());
    const char* order[] = {"commander 0", "commander 1", "commander 2", "commander 3", "late"};
    for (int k = 0; k < 5; k++)
        EXPECT_STREQ(gHighScoreTable[k].dossier.commander, order[k]);
    n[1] = 0;
    n[3] = 5; // score 0: below every full entry
    EXPECT_FALSE(AddHighScore());

    // The successful calls to AddHighScore have already saved the table, so the file can be read
    // back without a separate save.
    std::ifstream in(root + "high.scr", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), HIGH_SCORE_FILE_SIZE);
    static HighScoreEntry kept[HIGH_SCORE_ENTRIES];
    memcpy(kept, gHighScoreTable, sizeof kept);
    // Emptied so that the re-encoded bytes can match the file only if LoadHighScores restored the
    // entries.
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    ASSERT_TRUE(LoadHighScores());
    std::vector<uint8_t> again(HIGH_SCORE_FILE_SIZE);
    EncodeHighScores(again.data());
    EXPECT_EQ(again, file);

    // A damaged file is refused with the reason noted, and the table stays as it was.
    auto put = [&](const std::vector<uint8_t>& b) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(root + "high.scr", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    };
    // An entry is a used mark, the dossier image, then a two-byte score. Filling a whole text
    // field leaves it without a terminator, setting the high byte of a count makes it negative,
    // and a score of 0x7F7F is 32639, far above the 300 of a perfect record.
    struct Case {
        const char* what;
        size_t at;     // offset in entry 2
        size_t length; // bytes set to value
        uint8_t value;
    } cases[] = {{"used mark", 0, 1, 7},
                 {"name", 1 + DOSSIER_OFF_COMMANDER, DOSSIER_NAME_SIZE, 'x'},
                 {"citation", 1 + DOSSIER_OFF_CITATIONS + 3 * DOSSIER_CITATION_SIZE, DOSSIER_CITATION_SIZE, 'c'},
                 {"count", 1 + DOSSIER_OFF_KILLS + 3, 1, 0x80},
                 {"count", 1 + DOSSIER_OFF_RESULTS + 1, 1, 0xFF},
                 {"score", 1 + DOSSIER_IMAGE_SIZE, 2, 0x7F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = file;
        memset(&bad[2 * HIGH_SCORE_ENTRY_SIZE + c.at], c.value, c.length);
        put(bad);
        // Cleared each round, so a notice left by the previous damage cannot satisfy the checks.
        ClearLoadReport();
        EXPECT_FALSE(LoadHighScores());
        EXPECT_NE(strstr(gLoadNotice, "high.scr"), nullptr) << gLoadNotice;
        EXPECT_NE(strstr(gLoadNotice, c.what), nullptr) << gLoadNotice;
        EXPECT_STREQ(gHighScoreTable[4].dossier.commander, "late");
    }
    // The full file is 5935 bytes, so dropping one gives the 5934 that the notice must name.
    std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    put(cut);
    ClearLoadReport();
    EXPECT_FALSE(LoadHighScores());
    EXPECT_NE(strstr(gLoadNotice, "high.scr holds 5934 bytes"), nullptr) << gLoadNotice;
    EXPECT_STREQ(gHighScoreTable[4].dossier.commander, "late");
    // A named pipe in its place is refused without waiting on it.
    fs::remove(root + "high.scr");
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that did so
    // would hang the test here. The old file is removed first because mkfifo fails on an existing
    // path.
    ASSERT_EQ(mkfifo((root + "high.scr").c_str(), 0644), 0);
    ClearLoadReport();
    EXPECT_FALSE(LoadHighScores());
    EXPECT_NE(strstr(gLoadNotice, "not a file"), nullptr) << gLoadNotice;
    fs::remove(root + "high.scr");
    ClearLoadReport();
    EXPECT_FALSE(LoadHighScores()); // a missing file is no error: the table stays as it is
    EXPECT_STREQ(gLoadNotice, "");
}

// On decoding, a commander found among the leader names gets the nation of that name's block,
// replacing the stored 0 with 8. An unknown commander keeps the stored 5.
TEST_F(CampaignTest, AHighScoreNationComesFromTheLeaderNameBlock) {
    int ix = AllocTextEntry(TEXT_LEADER_NAMES, 32);
    ASSERT_GE(ix, 0);
    // The expected nation 8 holds for the first hundred names, so the allocated slot must lie
    // among them.
    ASSERT_LT(ix, 100);
    strcpy(gTextTables[TEXT_LEADER_NAMES][ix], "Major Test Name");
    gHighScoreTable[0].used = 1;
    strcpy(gHighScoreTable[0].dossier.commander, "Major Test Name");
    gHighScoreTable[0].dossier.nation = 0;
    gHighScoreTable[1].used = 1;
    strcpy(gHighScoreTable[1].dossier.commander, "Nobody Known");
    gHighScoreTable[1].dossier.nation = 5;
    std::vector<uint8_t> image(HIGH_SCORE_FILE_SIZE);
    EncodeHighScores(image.data());
    ASSERT_TRUE(DecodeHighScores(image.data(), image.size()));
    EXPECT_EQ(gHighScoreTable[0].dossier.nation, 8);
    EXPECT_EQ(gHighScoreTable[1].dossier.nation, 5);
    // The text tables outlive the fixture, so the entry is freed and its pointer cleared here; a
    // stale pointer would be met by the next name search.
    TrackedFree(gTextTables[TEXT_LEADER_NAMES][ix]);
    gTextTables[TEXT_LEADER_NAMES][ix] = nullptr;
}

TEST_F(CampaignTest, TheProgressTravelsInTheCampaignTail) {
    gCampaignBlock = 2;
    gRewardGate = 120;
    gCampaignTriggerPrestige = 450;
    strcpy(gCampaignProgress.campaignFile, "democamp.cam");
    gCampaignProgress.played[1] = 1;
    gCampaignProgress.results[1] = 2;
    strcpy(gCampaignProgress.commander, "Colonel Test");
    gCampaignProgress.levelHistory[7][2] = 3;
    strcpy(gCampaignProgress.titles[1], "Harrowgate Opening");
    // The tail is the block number in two bytes followed by the progress image, which is why the
    // offsets below start at 2.
    std::vector<uint8_t> image(2 + PROGRESS_IMAGE_SIZE);
    ByteWriter w = MakeWriter(image.data(), image.size());
    WriteCampaignTail(w);
    ASSERT_FALSE(w.failed);
    ASSERT_EQ(w.pos, image.size());
    EXPECT_EQ(image[0], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[2]), "democamp.cam");
    EXPECT_EQ(image[2 + PROGRESS_OFF_GATE], 120);
    // Numbers are stored low byte first: 450 is 0x01C2, so the bytes are C2 and then 01.
    EXPECT_EQ(image[2 + PROGRESS_OFF_TRIGGER] | image[3 + PROGRESS_OFF_TRIGGER] << 8, 450);
    static CampaignTail tail;
    ByteReader r = MakeReader(image.data(), image.size());
    // Reading fills only the separate tail; the globals change in CommitCampaignTail, so a refused
    // image leaves the running campaign alone.
    ASSERT_TRUE(ReadCampaignTail(r, &tail));
    static CampaignProgress kept;
    kept = gCampaignProgress;
    memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
    gCampaignBlock = 0;
    gRewardGate = 0;
    CommitCampaignTail(tail);
    EXPECT_EQ(memcmp(&kept, &gCampaignProgress, sizeof kept), 0);
    EXPECT_EQ(gCampaignBlock, 2);
    EXPECT_EQ(gRewardGate, 120);
    EXPECT_EQ(gCampaignTriggerPrestige, 450);

    // A block beyond the table or a campaign name with a folder is refused.
    for (auto patch : {+[](std::vector<uint8_t>& b) { b[0] = 60; }, +[](std::vector<uint8_t>& b) { b[2] = '/'; }}) {
        // Each patch works on a fresh copy, so one fault is tested at a time. Byte 0 is the low
        // byte of the block number and byte 2 the first character of the campaign file name.
        std::vector<uint8_t> bad = image;
        patch(bad);
        ByteReader br = MakeReader(bad.data(), bad.size());
        EXPECT_FALSE(ReadCampaignTail(br, &tail));
    }
}

TEST_F(CampaignTest, ALevelReachedIsRecordedForCoreUnitsOfThePlayer) {
    DefineGroundEquipment(1, CLASS_TANK, 4, 5, 5, 5, 1);
    Unit* core = PutNewUnit(0, 1, 2, 2);
    Unit* aux = PutNewUnit(0, 1, 3, 3);
    core->flags &= ~UNIT_AUXILIARY;
    aux->flags |= UNIT_AUXILIARY;
    // The history is indexed by unit and then by block, so the level 2 recorded now belongs in
    // column 1. The auxiliary unit's cell must keep the 0 from SetUp.
    gCampaignBlock = 1;
    RecordCampaignLevel(0, core->unitIx, 2);
    RecordCampaignLevel(0, aux->unitIx, 2);
    RecordCampaignLevel(1, core->unitIx, 2);
    EXPECT_EQ(gCampaignProgress.levelHistory[core->unitIx][1], 2);
    EXPECT_EQ(gCampaignProgress.levelHistory[aux->unitIx][1], 0);
}

} // namespace
