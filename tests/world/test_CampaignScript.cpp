// The campaign script compiler: scripts to records, refused scripts with their line and reason, the
// stored record's layout and its checks.
#include "world/CampaignScript.h"
#include "platform/LoadReport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* HEAD = "start_prestige 800\ndescription democamp.txt\nplayer_nation ge\n";

// The end of the script is given by its length. On false the line and reason are read from
// gCampaignScriptError, so look at them before the next compile.
bool Compile(const std::string& text, CampaignRecord* out) {
    return CompileCampaignText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
}

// The label also names the scenario file, and the body begins on the block's third line. A body
// that isn't empty must end in a newline, or end_campaign would be glued to its last line.
std::string Block(const char* label, const char* body) {
    return std::string("begin_campaign ") + label + "\nscenario " + label + ".scn\n" + body + "end_campaign\n";
}

// The results run 0 brilliant victory, 1 victory, 2 minor victory, 3 lost; k counts the branches
// of one result in script order, with room for five.
const CampaignBranch& Entry(const CampaignRecord& c, int block, int result, int k) {
    return c.blocks[block].branches[result][k];
}

TEST(CampaignScript, CompilesTheStatementsOfAScript) {
    static CampaignRecord c;
    std::string s = std::string(HEAD) + "generic_win_cine won.avi\ngeneric_loss_cine lost.avi\n" +
                    Block("North", "open_cine c01open.avi open_text c01open open_voice c01open.wav\n"
                                   "prestige_mod -5 prestige_cap 70000\n"
                                   "brilliant_victory reward 1200 victory_text c01win victory_cine w.avi "
                                   "victory_voice w.wav branch South end\n"
                                   "minor_victory branch south if north else third\nbranch third end\n"
                                   "lost victory_text c01lost game_over_lost lost.avi end\n") +
                    Block("South", "Victory Game_Over_Won won.avi END\n") + Block("third", "");
    ASSERT_TRUE(Compile(s, &c)) << gCampaignScriptError.line << ": " << gCampaignScriptError.reason;
    EXPECT_EQ(c.blockCount, 3);
    EXPECT_EQ(c.startPrestige, 800);
    EXPECT_EQ(c.nation, 8);
    EXPECT_STREQ(c.description, "democamp.txt");
    EXPECT_STREQ(c.winMovie, "won.avi");
    const CampaignBlock& b = c.blocks[0];
    EXPECT_STREQ(b.scenario, "north.scn"); // every token is lowercased
    EXPECT_STREQ(b.openMovie, "c01open.avi");
    EXPECT_STREQ(b.openText, "c01open");
    EXPECT_STREQ(b.openVoice, "c01open.wav");
    EXPECT_EQ(b.prestigeMod, 5); // the minus sign is skipped
    // 70000 doesn't fit in 16 bits, so the cap needs a wider field than the start prestige, which
    // is refused above 32767.
    EXPECT_EQ(b.prestigeCap, 70000);
    EXPECT_EQ(b.conditions[0].reward, 1200);
    EXPECT_STREQ(b.conditions[0].text, "c01win");
    EXPECT_STREQ(b.conditions[0].movie, "w.avi");
    EXPECT_STREQ(b.conditions[0].voice, "w.wav");
    EXPECT_EQ(Entry(c, 0, 0, 0).target, 1); // the second label is block 1, compared without case
    EXPECT_EQ(Entry(c, 0, 0, 1).target, 0);
    // "branch south if north else third" fills one entry with three block numbers: target 1,
    // condition 0, alternative 2. Labels may be used before their block is defined, so they can't
    // be resolved until the blocks are known. The plain "branch third" after it takes the next
    // entry.
    EXPECT_EQ(Entry(c, 0, 2, 0).target, 1);
    EXPECT_EQ(Entry(c, 0, 2, 0).ifBlock, 0);
    EXPECT_EQ(Entry(c, 0, 2, 0).elseBlock, 2);
    EXPECT_EQ(Entry(c, 0, 2, 1).target, 2);
    // No branch is written under lost here: game_over_lost itself puts the end marker into the
    // first entry's target and its movie into endMovie.
    EXPECT_EQ(Entry(c, 0, 3, 0).target, CAMPAIGN_LOST);
    EXPECT_STREQ(b.conditions[3].endMovie, "lost.avi");
    EXPECT_EQ(Entry(c, 1, 1, 0).target, CAMPAIGN_WON); // keywords without regard to case
    EXPECT_STREQ(c.blocks[2].scenario, "third.scn");
}

TEST(CampaignScript, CrLfLfAndAMissingLastLineEndReadAlike) {
    std::string lf =
        std::string(HEAD) + Block("a", "victory branch b end\n") + Block("b", "lost game_over_lost x.avi end\n");
    std::string crlf;
    for (char ch : lf)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // Dropping the final newline leaves end_campaign as the last bytes of the buffer, so the
    // reader must also finish a line at the end of the input.
    std::string cut = lf.substr(0, lf.size() - 1);
    static CampaignRecord a, b, c;
    ASSERT_TRUE(Compile(lf, &a));
    ASSERT_TRUE(Compile(crlf, &b));
    ASSERT_TRUE(Compile(cut, &c));
    // The comparison covers whole records, including the bytes behind the end of each name, so the
    // compiler must leave those the same from run to run.
    EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(memcmp(&a, &c, sizeof a), 0);
    // Three equal records could all be equally wrong, so one branch is checked by value too.
    EXPECT_EQ(Entry(a, 0, 1, 0).target, 1);
}

TEST(CampaignScript, ABeginCampaignLaterOnALineOpensNoBlock) {
    static CampaignRecord c;
    std::string s = std::string(HEAD) + "begin_campaign a scenario a.scn begin_campaign hidden\nend_campaign\n";
    ASSERT_TRUE(Compile(s, &c)) << gCampaignScriptError.reason;
    EXPECT_EQ(c.blockCount, 1);
    // A branch to it names a block that does not exist.
    s = std::string(HEAD) + Block("a", "victory\nbranch hidden\nend\n") + "begin_campaign b begin_campaign hidden\n" +
        "scenario b.scn\nend_campaign\n";
    EXPECT_FALSE(Compile(s, &c));
    EXPECT_EQ(gCampaignScriptError.line, 7);
    EXPECT_NE(strstr(gCampaignScriptError.reason, "cannot find label hidden in branch"), nullptr);
}

TEST(CampaignScript, TwoUnconditionalBranchesAndARefusalLeaveTheOutputAsItWas) {
    static CampaignRecord c;
    ASSERT_TRUE(Compile(std::string(HEAD) + Block("a", "victory branch b branch a end\n") + Block("b", ""), &c));
    EXPECT_EQ(Entry(c, 0, 1, 0).target, 1);
    EXPECT_EQ(Entry(c, 0, 1, 1).target, 0); // a branch to the first block stores 0: no candidate
    static CampaignRecord before;
    before = c;
    // This script fails after a block was already opened, so it shows that a partly built record
    // doesn't reach the caller's output.
    EXPECT_FALSE(Compile("begin_campaign a\nbranch zz\n", &c));
    EXPECT_EQ(memcmp(&before, &c, sizeof c), 0);
}

TEST(CampaignScript, RefusesBadScriptsWithTheLineAndTheReason) {
    std::string many;
    for (int i = 0; i < 51; i++)
        many += "begin_campaign b" + std::to_string(i) + "\nscenario x.scn\nend_campaign\n";
    struct Case {
        std::string script;
        int line;
        // A part of the message is enough, as it is searched for with strstr; the wording around
        // it may change without breaking the case.
        const char* reason;
    } cases[] = {
        {"begin_campaign North\nend_campaign\nbegin_campaign north\n", 3, "Fatal Error in Script token north[0]"},
        {"begin_campaign\nend_campaign\n", 1, "without a label"},
        {many, 151, "more than 50 blocks"},
        {Block("a", "victory branch a branch a branch a branch a branch a branch a end\n"), 3, "more than 5 branches"},
        {Block("a", "lost\nvictory_text abcdefghijklmnopqrst\nend\n"), 4, "longer than 19"},
        {Block("a", "victory\n branch a if nowhere else a\n end\n"), 4, "cannot find label nowhere in if"},
        {Block("a", "victory branch a if a else nowhere end\n"), 3, "cannot find label nowhere in else"},
        {Block("a", "victory else a end\n"), 3, "else not directly after an if"},
        {Block("a", "victory branch a game_over_won w.avi end\n"), 3, "after a branch"},
        {std::string("start_prestige 32768\n") + Block("a", ""), 1, "above 32767"},
        {Block("a", "victory reward 99999 end\n"), 3, "above 32767"},
        {Block("a", "prestige_cap 99999999999\n"), 3, "above 2147483647"},
        {std::string("player_nation xx\n") + Block("a", ""), 1, "legal player country xx"},
        {"begin_campaign a\nscenario ..\\x\\y.scn\nend_campaign\n", 2, "not a plain file name"},
        {"begin_campaign a\nopen_text\n", 2, "without a name"},
        {"begin_campaign a\nend_campaign\n", 0, "names no scenario"},
        {"start_prestige 5\n", 1, "no begin_campaign"},
    };
    static CampaignRecord c;
    for (const Case& k : cases) {
        EXPECT_FALSE(Compile(k.script, &c)) << k.reason;
        EXPECT_EQ(gCampaignScriptError.line, k.line) << k.reason;
        EXPECT_NE(strstr(gCampaignScriptError.reason, k.reason), nullptr) << gCampaignScriptError.reason;
    }
}

TEST(CampaignScript, KeywordsAreNumberedInTheirOrder) {
    EXPECT_EQ(FindCampaignKeyword("START_PRESTIGE"), KW_START_PRESTIGE);
    // The numbers are written out so that a keyword inserted in the middle of the list fails here.
    // Brilliant victory at 7 and lost at 10 lie as far apart as results 0 and 3.
    EXPECT_EQ(FindCampaignKeyword("brilliant_victory"), 7);
    EXPECT_EQ(FindCampaignKeyword("lost"), 10);
    EXPECT_EQ(FindCampaignKeyword("player_nation"), 26);
    EXPECT_EQ(FindCampaignKeyword("northern"), -1);
}

TEST(CampaignRecord, StoredLayoutAndRoundTrip) {
    static CampaignRecord c, again;
    std::string s = std::string(HEAD) + Block("a", "victory reward 300 victory_text t1 branch b end\n") +
                    Block("b", "lost game_over_lost l.avi end\n");
    ASSERT_TRUE(Compile(s, &c));
    std::vector<uint8_t> image(CAMPAIGN_IMAGE_SIZE);
    EncodeCampaignRecord(c, image.data());
    EXPECT_EQ(image[0], 2);
    // Two-byte numbers are stored low byte first: 800 is 0x0320, so byte 2 holds 0x20 and byte 3
    // holds 0x03.
    EXPECT_EQ(image[2] | image[3] << 8, 800);
    size_t b0 = CAMPAIGN_OFF_BLOCKS, b1 = CAMPAIGN_OFF_BLOCKS + CAMPAIGN_BLOCK_IMAGE_SIZE;
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[b0 + 8]), "a.scn");
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[b1 + 8]), "b.scn");
    // The four conditions start at byte 88 of a block and take 82 bytes each, so they end at 88 +
    // 4 * 82 = 416, where the branches begin.
    size_t victory = b0 + 88 + 82; // result 1's condition
    EXPECT_EQ(image[victory], 300 & 0xFF);
    EXPECT_EQ(image[victory + 1], 300 >> 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[victory + 42]), "t1");
    // A branch entry is three two-byte numbers, target, if and else, and a result has five
    // entries, 30 bytes. Result 1 therefore starts at 416 + 30 and result 3 at 416 + 90.
    EXPECT_EQ(image[b0 + 416 + 30], 1); // result 1, entry 0: target block 1
    EXPECT_EQ(image[b1 + 416 + 90], CAMPAIGN_LOST);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[CAMPAIGN_OFF_DESCRIPTION]), "democamp.txt");
    EXPECT_EQ(image[CAMPAIGN_OFF_NATION], 8);
    ASSERT_TRUE(DecodeCampaignRecord(image.data(), image.size(), &again, "t"));
    EXPECT_EQ(memcmp(&c, &again, sizeof c), 0);
}

TEST(CampaignRecord, RefusesDamagedFilesAndClampsRewards) {
    static CampaignRecord c, out;
    ASSERT_TRUE(Compile(std::string(HEAD) + Block("a", "victory branch b end\n") + Block("b", ""), &c));
    std::vector<uint8_t> good(CAMPAIGN_IMAGE_SIZE);
    EncodeCampaignRecord(c, good.data());
    size_t b0 = CAMPAIGN_OFF_BLOCKS;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        size_t count = 1;
    } cases[] = {
        {"no block", 0, 0},
        {"51 blocks", 0, 51},
        {"a target past the blocks", b0 + 416 + 30, 7},
        {"an if past the blocks", b0 + 416 + 32, 9},
        {"an else past the blocks", b0 + 416 + 34, 2},
        {"an unterminated name", b0 + 8, 'x', CAMPAIGN_NAME_SIZE},
        {"a name with a folder", b0 + 9, '/'},
        {"nation 21", CAMPAIGN_OFF_NATION, 21},
    };
    // Each case spoils one field of a fresh copy of a good image, so a refusal can come from that
    // field alone. The good image has two blocks, which makes 0 and 1 the valid numbers and 2 the
    // first one past the end.
    for (const Case& k : cases) {
        std::vector<uint8_t> bad = good;
        memset(&bad[k.at], k.value, k.count);
        // The output is cleared first, so a block count still at 0 afterwards shows that the
        // refused image wasn't copied into it.
        memset(&out, 0, sizeof out);
        EXPECT_FALSE(DecodeCampaignRecord(bad.data(), bad.size(), &out, "bad")) << k.what;
        EXPECT_EQ(out.blockCount, 0) << k.what;
    }
    EXPECT_FALSE(DecodeCampaignRecord(good.data(), good.size() - 1, &out, "short"));
    std::vector<uint8_t> negative = good;
    // Only the high byte is set, the low one being 0 already, which makes 0xFF00 or -256 as a
    // signed number. Unlike the damage above it is accepted and raised to 0.
    negative[b0 + 88 + 1] = 0xFF; // result 0's reward below 0
    ASSERT_TRUE(DecodeCampaignRecord(negative.data(), negative.size(), &out, "negative"));
    EXPECT_EQ(out.blocks[0].conditions[0].reward, 0);
}

TEST(CampaignRecord, TheDemoCampaignIsBuiltByTheProjectsCompiler) {
    std::ifstream in(VORDANE_BUILD_DIR "/game/Scenzr1/democamp.cam", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static CampaignRecord stored, compiled;
    ASSERT_TRUE(DecodeCampaignRecord(image.data(), image.size(), &stored, "democamp.cam")) << gLoadRefusal;
    // The script must be read before CompileCampaign, which is given no text and works on what was
    // read last.
    ASSERT_TRUE(ReadCampaignScript(VORDANE_SOURCE_DIR "/data/campaigns/democamp.txt"));
    ASSERT_TRUE(CompileCampaign(&compiled)) << gCampaignScriptError.reason;
    // The stored campaign must match its script byte for byte, so editing democamp.txt without
    // rebuilding the .cam file fails here.
    EXPECT_EQ(memcmp(&stored, &compiled, sizeof stored), 0);
    EXPECT_EQ(stored.blockCount, 3);
    EXPECT_EQ(stored.blocks[2].branches[0][0].ifBlock, 0);
}

} // namespace
