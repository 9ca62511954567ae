// The saved-game file: round trips, block offsets, slot choice, refused files, password tails and safe writes.
#include "world/SaveGame.h"
#include "ScenarioDriver.h"
#include "tests/WholeWorld.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/Memory.h"
#include "world/Dossier.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/SlotPassword.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <csignal>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads through stream iterators, so a file that cannot be opened gives an empty vector and no
// error. Tests that compare two files therefore assert first that the save or load behind them
// succeeded.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Opening for output empties an existing file and fills it in place, so the path keeps the same
// file underneath. That differs from WriteWholeFile, which the map test uses to put a new file in
// the old one's place.
void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Encodes the running world in memory, which lets a test compare two worlds byte for byte without
// touching the disc. The buffer is static and keeps the bytes of earlier, longer images past n, so
// the copy is cut to the size WriteSaveGame returns.
std::vector<uint8_t> Image(bool campaign = false, bool email = false) {
    static std::vector<uint8_t> buffer(2000000);
    size_t n = WriteSaveGame(buffer.data(), buffer.size(), campaign, email);
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + long(n));
}

// Stores the low byte first, as the file does: 1000 is 0x03E8 and becomes E8 03. The vector keeps
// its size, so at and at + 1 must lie inside it.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Where the unit block starts in an image of the running world.
size_t UnitsOffset() {
    // Walks the three text blocks in file order. Each has a 2-byte count, and each used entry
    // takes 2 bytes of index, 2 of length and its characters without a terminator: "Iron Wake"
    // costs 4 + 9 = 13 bytes. The sum comes from the tables in memory, so it fits an image only
    // while the world that image was made from is still loaded.
    size_t at = SAVE_OFF_TEXTS;
    for (int table : {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES, TEXT_UNIT_NAMES}) {
        at += 2;
        for (char* t : gTextTables[table])
            if (t)
                at += 4 + strlen(t);
    }
    return at;
}

// Skips the 2-byte unit count and the fixed-size unit records. Like UnitsOffset it measures the
// running world, so it has to be called before the world is cleared or changed.
size_t SpotMapOffset() { return UnitsOffset() + 2 + size_t(CountAllUnits()) * UNIT_IMAGE_SIZE; }

// A world with nothing of the game in it, as after start-up.
void ClearWorld() {
    RemoveAllUnits(false);
    FreeScenarioText();
    // The loop variable is a reference to the table's own pointer, so setting it to null empties
    // the slot itself. Without that the next clearing or load would free the same text again.
    for (char*& t : gTextTables[TEXT_UNIT_NAMES]) {
        TrackedFree(t);
        t = nullptr;
    }
    ClearPlayerTable();
    ClearDossiers();
    gScenarioHeader = ScenarioHeader{};
    memset(gSpotMap, 0, sizeof gSpotMap);
    memset(gLeaderTable, 0, sizeof gLeaderTable);
    memset(gScenarioMarkers, 0, sizeof gScenarioMarkers);
    gMap = MapRecord{};
    gCurrentPlayer = gSelectedUnit = -1;
    gTurn = 0;
    gWeather = gPendingPrecipitation = 0;
    gSaveDescription[0] = 0;
}

// Every test works in its own temporary folder, but the world it plays in is global state shared
// by the whole process. That is why TearDown empties the world and the passwords as well as
// deleting the folder: units, texts or passwords left over would leak into the next test.
class SaveGameTest : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the template has to be a
        // writable array and not a string literal.
        char tmpl[] = "/tmp/savegame-test-XXXXXX";
        root = mkdtemp(tmpl);
        root += "/";
        ResetWorldHooks();
        // The game data is copied because tests add scenarios to this folder and overwrite or
        // delete its map file. Working on the build's own copy would spoil it for the tests that
        // follow.
        fs::copy(std::string(VORDANE_BUILD_DIR) + "/game/Scenzr1", root + "Scenzr1", fs::copy_options::recursive);
        fs::copy(std::string(VORDANE_BUILD_DIR) + "/game/zr1-eqp.eqp", root + "zr1-eqp.eqp");
        fs::create_directories(root + "save");
        ClearSidePasswords();
        gCampaignRunning = 0;
        snprintf(gSaveBanner, sizeof gSaveBanner, "test build\n\n");
        // Set by hand because the short text above does not reach this far. It is the last byte
        // before the description at 52, and BlocksSitAtTheirOffsets expects to find the 1 again at
        // that place in the image.
        gSaveBanner[51] = 1;
    }
    void TearDown() override {
        ClearWorld();
        ClearSidePasswords();
        fs::remove_all(root);
    }
    std::string Save(const char* name) { return root + "save/" + name; }

    // The demo scenario after a few turns of play, with a renamed unit and a description.
    void PlayDemo(int ends) {
        // ASSERT macros return from the function they stand in, which is why this helper is void.
        // A failure here ends the helper and marks the test failed, while the calling test runs
        // on.
        ASSERT_TRUE(DriverLoadScenario(root, "demo.scn"));
        DriverPlayToEnd(nullptr, nullptr, ends);
        // The size counts the terminator, so 21 leaves room for a name of 20 characters; "Iron
        // Wake" uses 10 bytes. A negative result means no entry was given, and it must be ruled
        // out before it is used as an index.
        int ix = AllocTextEntry(TEXT_UNIT_NAMES, 21);
        ASSERT_GE(ix, 0);
        strcpy(gTextTables[TEXT_UNIT_NAMES][ix], "Iron Wake");
        Unit& u = gUnitTable[0][1];
        ASSERT_NE(u.status, UNIT_FREE);
        u.nameIndex = uint16_t(ix);
        // Index and flag belong together: the index picks the entry and the flag marks the unit as
        // carrying a name of its own. The round-trip test asks GetUnitName for "Iron Wake" after
        // the load, so both have to survive the file.
        u.flags |= UNIT_RENAMED;
        snprintf(gSaveDescription, sizeof gSaveDescription, "%s", "turn three, the ridge holds");
        // Clearing first leaves the fields set below as the only filled ones. They go into slot 1
        // and not slot 0, so a reader or writer with the wrong record size would miss them.
        ClearDossiers();
        snprintf(gDossierTable[1].commander, DOSSIER_NAME_SIZE, "%s", "Marit Holloway");
        gDossierTable[1].captures = 3;
        gDossierTable[1].kills[5] = 2;
        gDossierTable[1].results[1] = 1;
        snprintf(gDossierTable[1].citations[0], DOSSIER_CITATION_SIZE, "%s", "held the crossing");
    }
};

// What the tests compare besides the bytes: the places the load puts things.
struct WorldView {
    int16_t player, selected;
    uint16_t turn;
    int32_t weather;
    int width;
    std::vector<std::string> names;
    std::vector<int> where;
    std::vector<uint8_t> spotted;
};

WorldView View() {
    WorldView v{gCurrentPlayer, gSelectedUnit, gTurn, gWeather, gMap.width, {}, {}, {}};
    // Units are collected in table order, player by player. A unit that comes back in another slot
    // therefore shifts the lists and shows as a difference, even if its own values are right.
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& u : gUnitTable[p]) {
            if (u.status == UNIT_FREE)
                continue;
            v.names.push_back(GetUnitName(&u));
            // Packs owner, slot and hex into one number for a single comparison. Player 1's unit
            // in slot 3 at column 5, row 7 gives 100000 + 3000 + 200 + 7 = 103207.
            v.where.push_back(p * 100000 + u.unitIx * 1000 + u.col * 40 + u.row);
            v.spotted.push_back(u.spotted);
        }
    return v;
}

// EXPECT is used throughout so that one run reports every field that differs. A byte comparison
// says only that two worlds differ; this one says where.
void ExpectSameWorld(const WorldView& a, const WorldView& b) {
    EXPECT_EQ(a.player, b.player);
    EXPECT_EQ(a.selected, b.selected);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.weather, b.weather);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.where, b.where);
    EXPECT_EQ(a.spotted, b.spotted);
}

// The two checks cover different losses. A value that the writer leaves out would be absent from
// both files, whose bytes would still agree; comparing the views before and after the load catches
// that for the fields a view holds. Comparing the files covers the many fields the view leaves
// out.
TEST_F(SaveGameTest, SaveLoadSaveGivesTheSameBytesOnTheFixtureAndTheDemo) {
    for (int world = 0; world < 2; world++) {
        SCOPED_TRACE(world);
        if (world == 0) {
            ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
            ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
            StartFirstRound(true, false);
        } else {
            PlayDemo(5);
        }
        // Guards against an empty pass: with no units in the world, the views and both files would
        // agree without proving anything about unit records.
        ASSERT_GT(CountAllUnits(), 2);
        WorldView before = View();
        std::string first = Save("first.sav"), second = Save("second.sav");
        ASSERT_TRUE(SaveGame(first.c_str(), false, false));
        // Emptying the world first means that whatever the view shows after the load came out of
        // the file and was not simply still there.
        ClearWorld();
        ASSERT_EQ(CountAllUnits(), 0);
        ASSERT_TRUE(LoadGameFile(first.c_str(), false));
        ExpectSameWorld(before, View());
        if (world == 1) {
            EXPECT_STREQ(GetUnitName(&gUnitTable[0][1]), "Iron Wake");
            EXPECT_STREQ(gSaveDescription, "turn three, the ridge holds");
            EXPECT_STREQ(gDossierTable[1].commander, "Marit Holloway");
            EXPECT_EQ(gDossierTable[1].captures, 3);
            EXPECT_EQ(gDossierTable[1].kills[5], 2);
            EXPECT_EQ(gDossierTable[1].results[1], 1);
            EXPECT_STREQ(gDossierTable[1].citations[0], "held the crossing");
        }
        int p, ix;
        const Unit& u = gUnitTable[1][0];
        EXPECT_TRUE(GetUnitAtHex(u.col, u.row, false, true, &p, &ix)) << "the unit grid knows the loaded units";
        ASSERT_TRUE(SaveGame(second.c_str(), false, false));
        EXPECT_EQ(FileBytes(first), FileBytes(second));
    }
}

// What the map sees while a load takes the old units away: every redraw, how many old units stood
// in the table then and how many of their objects were freed already.
struct RemovalWatch {
    // The two values taken at the redraw start at -1, so a load that makes no redraw at all cannot
    // be mistaken for one that found 0 units and 0 freed objects.
    int redraws = 0, unitsAtRedraw = -1, freedAtRedraw = -1, freed = 0;
};
// Kept at namespace scope because the lambdas put into gHooks below capture nothing and need
// another way to reach the counters.
RemovalWatch sWatch;

// A load over a game of 400 units with one selected gives the world a load into an emptied one
// gives, and takes the old units off the map in one redraw, made while their objects still stand.
TEST_F(SaveGameTest, LoadOverAFullGameGivesTheWorldOfALoadIntoAnEmptyOne) {
    PlayDemo(3);
    std::string path = Save("game.sav");
    ASSERT_TRUE(SaveGame(path.c_str(), false, false));
    ClearWorldAsAtStartUp();
    ASSERT_TRUE(LoadGameFile(path.c_str(), false));
    // This hash of a load into an emptied world is the reference. The second load, made over a
    // full table, has to end in the same state.
    WorldHash intoEmpty = HashWholeWorld();
    int loaded = CountAllUnits();

    // A copy and not a reference, because the loop below overwrites gUnitTable[0][1] along with
    // every other slot while still reading from the model.
    const Unit model = gUnitTable[0][1];
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            Unit& u = gUnitTable[p][i];
            u = model;
            u.player = uint8_t(p);
            u.unitIx = int16_t(i);
            // Spreads the slots over rows of ten, moved one column to the right per player: player
            // 2's slot 37 stands at column 7 + 2 = 9, row 3.
            u.col = int16_t(i % 10 + p);
            u.row = int16_t(i / 10);
            u.leaderSlot = 0;
            // Gives each unit a map object number of its own, none of them negative. With 100
            // slots a player, player 2's slot 37 gets object 237. The free hook counts
            // non-negative numbers, so the expected total is exactly one per slot.
            u.mapObject = int16_t(p * UNITS_PER_PLAYER + i);
        }
    gCurrentPlayer = 0;
    gSelectedUnit = 7;
    sWatch = RemovalWatch{};
    gHooks.redrawMapObjects = [](bool, bool) {
        // The postfix increment lets only the first redraw take the snapshot, while later ones
        // still raise the count. A second redraw thus fails the check on the count without
        // overwriting what the first one saw.
        if (sWatch.redraws++ == 0) {
            sWatch.unitsAtRedraw = 0;
            for (const auto& player : gUnitTable)
                for (const Unit& u : player)
                    sWatch.unitsAtRedraw += u.status != UNIT_FREE;
            sWatch.freedAtRedraw = sWatch.freed;
        }
    };
    gHooks.freeMapObject = [](int object) { sWatch.freed += object >= 0; };
    ASSERT_TRUE(LoadGameFile(path.c_str(), false));
    // Takes the watch off before TearDown removes the loaded units, so the counters compared below
    // belong to this one load.
    ResetWorldHooks();
    EXPECT_EQ(WorldDifferences(intoEmpty, HashWholeWorld()), "");
    EXPECT_EQ(CountAllUnits(), loaded);
    EXPECT_EQ(sWatch.redraws, 1) << "one redraw for all the removed units";
    EXPECT_EQ(sWatch.unitsAtRedraw, 0) << "no old unit is left to draw";
    EXPECT_EQ(sWatch.freedAtRedraw, 0) << "the redraw erases each old unit from its own object";
    EXPECT_EQ(sWatch.freed, MAX_PLAYERS * UNITS_PER_PLAYER);
}

// Several offsets are written here as plain numbers and not as the header's constants. A round
// trip would still pass if writer and reader moved a block together; these checks would not, and
// files already saved depend on the old places.
TEST_F(SaveGameTest, BlocksSitAtTheirOffsets) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    snprintf(gSaveDescription, sizeof gSaveDescription, "%s", "golden");
    gCurrentPlayer = 1;
    snprintf(gDossierTable[1].commander, DOSSIER_NAME_SIZE, "%s", "Ansel Dray");
    gDossierTable[1].captures = 7;
    int empty = AllocTextEntry(TEXT_SCENARIO_UNIT_NAMES, 1); // an entry holding an empty text
    ASSERT_GE(empty, 0);
    std::vector<uint8_t> b = Image();
    ASSERT_GT(b.size(), SAVE_OFF_TEXTS);
    EXPECT_EQ(memcmp(b.data(), gSaveBanner, SAVE_BANNER_SIZE), 0);
    EXPECT_EQ(b[50], 0);
    EXPECT_EQ(b[51], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[52]), "golden");
    EXPECT_EQ(b[302] | b[303] << 8, 1);
    std::vector<uint8_t> header(SCENARIO_HEADER_SIZE);
    ByteWriter w = MakeWriter(header.data(), header.size());
    WriteScenarioHeader(w, gScenarioHeader);
    // The header is encoded a second time on its own and looked for at 530. With its 11350 bytes
    // it ends at 11880, one of the block edges where DamagedFilesAreRefusedAndChangeNothing cuts
    // the file.
    EXPECT_TRUE(std::equal(header.begin(), header.end(), b.begin() + 530));
    EXPECT_EQ(b[SAVE_OFF_TURN] | b[SAVE_OFF_TURN + 1] << 8, gTurn);
    EXPECT_EQ(b[SAVE_OFF_DOSSIERS + DOSSIER_IMAGE_SIZE + DOSSIER_OFF_CAPTURES], 7) << "slot 1's first captures";
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[SAVE_OFF_DOSSIERS + DOSSIER_IMAGE_SIZE]), "Ansel Dray");
    for (size_t i = SAVE_OFF_RESERVED; i < SAVE_OFF_TEXTS; i++)
        ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[27422] | b[27423] << 8, CountTextEntries(TEXT_SCENARIO));
    // The empty text: index, then length 0.
    size_t at = SAVE_OFF_TEXTS + 2;
    for (char* t : gTextTables[TEXT_SCENARIO])
        if (t)
            at += 4 + strlen(t);
    int count = b[at] | b[at + 1] << 8;
    EXPECT_EQ(count, CountTextEntries(TEXT_SCENARIO_UNIT_NAMES));
    size_t entry = at + 2;
    // Used entries are written in table order, so the ones ahead of the empty text have to be
    // stepped over. Free slots take no bytes and are skipped.
    for (int i = 0; i < empty; i++)
        if (gTextTables[TEXT_SCENARIO_UNIT_NAMES][i])
            entry += 4 + strlen(gTextTables[TEXT_SCENARIO_UNIT_NAMES][i]);
    EXPECT_EQ(b[entry] | b[entry + 1] << 8, empty);
    EXPECT_EQ(b[entry + 2] | b[entry + 3] << 8, 0);
    // No unit was named: the unit-name block is the count 0.
    size_t units = UnitsOffset();
    // A block without entries still writes its 2-byte count. It stands directly before the unit
    // block, hence the offset of units - 2.
    EXPECT_EQ(b[units - 2] | b[units - 1] << 8, 0);
    EXPECT_EQ(b[units] | b[units + 1] << 8, CountAllUnits());
    EXPECT_EQ(b.size(), SpotMapOffset() + SPOT_MAP_IMAGE_SIZE) << "a plain save has no tail";
    // A campaign game with the e-mail flag set writes the campaign tail.
    EXPECT_EQ(Image(true, true).size(), b.size() + SAVE_CAMPAIGN_TAIL_SIZE);
    EXPECT_EQ(Image(false, true).size(), b.size() + SAVE_PASSWORD_TAIL_SIZE);
    // The empty text comes back as a free entry, which reads as an empty text; load, save, load
    // gives the same table and the same file.
    ClearWorld();
    // Decodes from memory with no save file involved. The world was cleared first, so the tables
    // checked below were filled by this load.
    ASSERT_TRUE(LoadGame(b.data(), b.size(), false));
    EXPECT_EQ(gTextTables[TEXT_SCENARIO_UNIT_NAMES][empty], nullptr);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, empty), "");
    int entries = CountTextEntries(TEXT_SCENARIO_UNIT_NAMES);
    std::vector<uint8_t> again = Image();
    // The four bytes gone are the index and the length of the empty text, which had no characters.
    // From here on the form is stable: the next load and save give the same bytes.
    EXPECT_EQ(again.size(), b.size() - 4) << "the free entry is written no more";
    ClearWorld();
    ASSERT_TRUE(LoadGame(again.data(), again.size(), false));
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO_UNIT_NAMES), entries);
    EXPECT_EQ(Image(), again);
}

// The load looks at the old texts eight entries at a time: texts at either end of those runs go as
// well as any other. The file holds no texts, so a text left behind would stay in its table.
TEST_F(SaveGameTest, ALoadDropsEveryTextTheGameHeldWhereverItStands) {
    PlayDemo(1);
    FreeScenarioText();
    // FreeScenarioText is followed by this loop so that all three saved text tables are empty
    // before the save, player-given unit names included.
    for (char*& t : gTextTables[TEXT_UNIT_NAMES]) {
        TrackedFree(t);
        t = nullptr;
    }
    std::string path = Save("game.sav");
    ASSERT_TRUE(SaveGame(path.c_str(), false, false));
    ASSERT_TRUE(LoadGameFile(path.c_str(), false));
    // Lists the three saved tables one after the other, free slots included. The "-" for a null
    // pointer keeps a free slot apart from an entry that holds an empty text.
    auto tables = [] {
        std::vector<std::string> texts;
        for (int table : {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES, TEXT_UNIT_NAMES})
            for (const char* t : gTextTables[table])
                texts.push_back(t ? t : "-");
        return texts;
    };
    std::vector<std::string> loaded = tables();
    int strays = 0;
    // The chosen entries are first and last places of runs of eight: 0 and 7, 8 and 15, then 16.
    // In a table of 1000 the last run goes from 992 = 124 x 8 to 999.
    for (int table : {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES, TEXT_UNIT_NAMES})
        for (int i : {0, 7, 8, 15, 16, 992, TEXT_TABLE_SIZE - 1})
            if (!gTextTables[table][i]) {
                // Six bytes hold "stray" and its terminator. The entry comes from the tracked
                // allocator because the tables' texts are given back through TrackedFree.
                gTextTables[table][i] = static_cast<char*>(TrackedCalloc(6, 1, __LINE__, __FILE__));
                strcpy(gTextTables[table][i], "stray");
                strays++;
            }
    // Three tables with seven places each allow 21 strays. The check makes sure that enough were
    // really planted for the load to have something to drop.
    ASSERT_GT(strays, 15);
    ASSERT_TRUE(LoadGameFile(path.c_str(), false));
    EXPECT_EQ(tables(), loaded);
    EXPECT_EQ(loaded, std::vector<std::string>(3 * TEXT_TABLE_SIZE, "-"));
}

TEST_F(SaveGameTest, AUnitWhoseSavedIndexIsTakenGoesToTheFirstFreeSlot) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    // Player 0 holds slots 0 and 1; both records claim slot 1 in the file.
    ASSERT_NE(gUnitTable[0][0].status, UNIT_FREE);
    ASSERT_NE(gUnitTable[0][1].status, UNIT_FREE);
    // The columns serve as the units' identity after the load, when their slots no longer tell
    // which record they came from.
    int col0 = gUnitTable[0][0].col, col1 = gUnitTable[0][1].col;
    std::vector<uint8_t> b = Image();
    size_t first = UnitsOffset() + 2;
    // Changes the first record's saved index from 0 to 1, so it now claims the same slot as the
    // second. Records are placed in file order: the first takes slot 1, and the second finds it
    // occupied and lands in slot 0.
    PutU16(b, first + UNIT_OFF_UNIT_IX, 1);
    ClearWorld();
    ASSERT_TRUE(LoadGame(b.data(), b.size(), false));
    EXPECT_EQ(gUnitTable[0][1].col, col0) << "the first record kept its saved index";
    EXPECT_EQ(gUnitTable[0][0].col, col1) << "the second went to the first free slot";
}

TEST_F(SaveGameTest, DamagedFilesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    StartFirstRound(true, false);
    ASSERT_TRUE(StorePassword(&gSidePasswords[0], "abc"));
    const std::vector<uint8_t> plain = Image(), email = Image(false, true);
    // Both offsets are measured while the world behind the two images is still loaded. units
    // points past the count at the first record, so the count itself lies at units - 2.
    const size_t units = UnitsOffset() + 2, spot = SpotMapOffset();
    std::string verifier = gSidePasswords[0].text;
    // Finds where the parameter stands inside the verifier text. Adding 2 gives the digit after
    // "t=", which a later case overwrites in the file.
    size_t t = verifier.find("t=2");
    ASSERT_NE(t, std::string::npos);

    struct Case {
        const char* what;
        // Says how the file is to be read, since an e-mail game must end in a password tail and a
        // plain save in none.
        bool email;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The cuts fall on block edges, inside blocks and one byte before the end. A cut at an edge
    // leaves complete blocks behind it, so it is caught only if the reader insists on the next
    // one.
    for (size_t cut : {size_t(0), size_t(51), size_t(52), size_t(302), size_t(306), size_t(530), size_t(11880),
                       size_t(11922), size_t(11966), size_t(12686), size_t(17422), size_t(27422), units - 2, units,
                       units + 30, spot, spot + 100, plain.size() - 1})
        cases.push_back({"truncated", false, std::vector<uint8_t>(plain.begin(), plain.begin() + long(cut))});
    // Each case edits its own copy of a sound image. One defect per file means that a refusal can
    // be put down to that defect alone.
    auto patched = [&](const char* what, bool mail, auto edit) {
        std::vector<uint8_t> b = mail ? email : plain;
        edit(b);
        cases.push_back({what, mail, b});
    };
    // Text indexes run from 0 to 999, so 1000 is the first one outside. Many cases below use such
    // a nearest bad value, because a limit that is off by one would let it through.
    patched("text index 1000", false, [&](auto& b) { PutU16(b, SAVE_OFF_TEXTS + 2, 1000); });
    patched("text count 1001", false, [&](auto& b) { PutU16(b, SAVE_OFF_TEXTS, 1001); });
    patched("unit count 401", false, [&](auto& b) { PutU16(b, units - 2, 401); });
    patched("unit player 4", false, [&](auto& b) { b[units + UNIT_OFF_PLAYER] = 4; });
    patched("unit status", false, [&](auto& b) { b[units + UNIT_OFF_STATUS] = 9; });
    patched("equipment past the count", false,
            [&](auto& b) { PutU16(b, units + UNIT_OFF_CURRENT_EQUIP, gEquipCount); });
    patched("column outside the map", false, [&](auto& b) { PutU16(b, units + UNIT_OFF_COL, uint16_t(gMap.width)); });
    // The last unit is checked, like the first, before any unit of the file takes a slot.
    const size_t last = spot - UNIT_IMAGE_SIZE;
    patched("last unit's player 4", false, [&](auto& b) { b[last + UNIT_OFF_PLAYER] = 4; });
    patched("last unit's base equipment past the count", false,
            [&](auto& b) { PutU16(b, last + UNIT_OFF_BASE_EQUIP, gEquipCount); });
    patched("current player 7", false, [&](auto& b) { PutU16(b, SAVE_OFF_CURRENT_PLAYER, 7); });
    patched("weather 9", false, [&](auto& b) { b[SAVE_OFF_WEATHER] = 9; });
    // Copies 17 characters and the terminator. The path leads back to the map that really exists,
    // so a loader that followed it would succeed; the refusal has to come from the rule about
    // names.
    patched("map name with a path", false,
            [&](auto& b) { memcpy(&b[SAVE_OFF_HEADER + SCN_OFF_MAP_NAME], "../Scenzr1/drvmap", 18); });
    patched("a byte after the spot map", false, [&](auto& b) { b.push_back(0); });
    patched("bad tail size", true, [&](auto& b) { b.erase(b.end() - 100, b.end()); });
    // The first slot's verifier starts the tail directly after the spot map, so t + 2 bytes
    // further on is the digit of its "t=" parameter. The text stays well formed, and only the
    // value differs from the one StorePassword wrote.
    patched("foreign verifier parameters", true, [&](auto& b) { b[spot + SPOT_MAP_IMAGE_SIZE + t + 2] = '9'; });
    patched("verifier garbage", true,
            [&](auto& b) { memcpy(&b[spot + SPOT_MAP_IMAGE_SIZE + 128], "$argon2id$zz", 12); });
    patched("e-mail file with the campaign byte", true, [&](auto& b) { b[SAVE_OFF_CAMPAIGN_RUNNING] = 1; });
    patched("campaign byte 2", false, [&](auto& b) { b[SAVE_OFF_CAMPAIGN_RUNNING] = 2; });
    // Values the scenario the file carries fixes.
    patched("turn 65535 of 4", false, [&](auto& b) { PutU16(b, SAVE_OFF_TURN, 65535); });
    // Uses the total from the header inside the same image, which ties the limit to the scenario
    // the file carries and not to a fixed number.
    patched("turn two past the last", false,
            [&](auto& b) { PutU16(b, SAVE_OFF_TURN, uint16_t(b[SAVE_OFF_HEADER + SCN_OFF_TOTAL_TURNS] + 2)); });
    // Player 3 is a possible index, unlike the 7 above, but this scenario gives that player no
    // part. The range check alone would let it pass.
    patched("current player takes no part", false, [&](auto& b) { PutU16(b, SAVE_OFF_CURRENT_PLAYER, 3); });
    patched("prestige past 60000", false, [&](auto& b) { PutU16(b, SAVE_OFF_PRESTIGE + 2, 60001); });

    ClearSidePasswords();
    // The image and the view of the running world are taken before the first bad file. After each
    // refusal both must still match, so a load that wrote even one value before giving up would be
    // noticed.
    const std::vector<uint8_t> world = Image();
    const WorldView view = View();
    std::string path = Save("damaged.eml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + std::string(" ") + std::to_string(c.bytes.size()));
        // Only the unit outside the map needs the map file to be told.
        if (strcmp(c.what, "column outside the map") != 0) {
            EXPECT_FALSE(CheckSaveImage(c.bytes.data(), c.bytes.size(), c.email));
        }
        PutFile(path, c.bytes);
        EXPECT_FALSE(LoadGameFile(path.c_str(), c.email));
        // The refusal names the file at fault and why, for the load screen to show.
        const char* named = "damaged.eml: ";
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix. The length check that follows asks for some reason after the file's name.
        EXPECT_EQ(std::string(gLoadRefusal).rfind(named, 0), 0u) << gLoadRefusal;
        EXPECT_GT(strlen(gLoadRefusal), strlen(named));
        EXPECT_EQ(Image(), world) << "the running game is untouched";
        ExpectSameWorld(view, View());
        EXPECT_EQ(FileBytes(path), c.bytes) << "the file is untouched";
    }
    // The sound images of the same world load.
    EXPECT_TRUE(LoadGame(plain.data(), plain.size(), false));
    EXPECT_TRUE(LoadGame(email.data(), email.size(), true));
}

TEST_F(SaveGameTest, EmailTailsHoldVerifiersAndTheOlderFormIsRewritten) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    ASSERT_TRUE(StorePassword(&gSidePasswords[0], "abc"));
    std::string eml = Save("turn.eml");
    // The last argument asks for the e-mail form, which appends the password tail. The slots are
    // cleared afterwards, so the password admitted below can only come from the file.
    ASSERT_TRUE(SaveGame(eml.c_str(), false, true));
    ClearSidePasswords();
    ASSERT_TRUE(LoadGameFile(eml.c_str(), true));
    EXPECT_EQ(gSidePasswords[0].form, PASSWORD_VERIFIER);
    EXPECT_EQ(gSidePasswords[1].form, PASSWORD_NONE);
    EXPECT_FALSE(AdmitSlotPassword(0, "abd"));
    EXPECT_TRUE(AdmitSlotPassword(0, "abc"));
    EXPECT_TRUE(AdmitSlotPassword(1, "xyz")) << "a slot without a password takes the typed one";
    // Admitting "xyz" made it slot 1's password in memory. Saving and loading again shows that it
    // is then written to the file and refuses other words like any stored password.
    ASSERT_TRUE(SaveGame(eml.c_str(), false, true));
    ClearSidePasswords();
    ASSERT_TRUE(LoadGameFile(eml.c_str(), true));
    EXPECT_TRUE(AdmitSlotPassword(1, "xyz"));
    EXPECT_FALSE(AdmitSlotPassword(1, "abc"));

    // A plain load resets every slot: no password of an earlier game leaks into the next file.
    std::string sav = Save("plain.sav");
    ASSERT_TRUE(SaveGame(sav.c_str(), false, false));
    ASSERT_TRUE(LoadGameFile(sav.c_str(), false));
    for (const SidePassword& p : gSidePasswords)
        EXPECT_EQ(p.form, PASSWORD_NONE);

    // The older 84-byte clear form: read, accepted with the same text, then written as verifiers.
    std::vector<uint8_t> old = FileBytes(sav);
    // A plain save ends after the spot map, so adding this tail gives a complete file of the older
    // form. The 84 bytes are four fields of 21, and slot 1's text therefore starts at 21. The zero
    // fill ends each 10-letter word.
    std::vector<uint8_t> tail(SAVE_OLD_PASSWORD_TAIL_SIZE, 0);
    memcpy(&tail[0], "plainword7", 10);
    memcpy(&tail[21], "otherword9", 10);
    old.insert(old.end(), tail.begin(), tail.end());
    std::string older = Save("older.eml");
    PutFile(older, old);
    ASSERT_TRUE(LoadGameFile(older.c_str(), true));
    EXPECT_EQ(gSidePasswords[0].form, PASSWORD_CLEAR);
    // The typed word is one character short of the stored one, which shows that a mere beginning
    // of the password is not enough.
    EXPECT_FALSE(AdmitSlotPassword(0, "plainword"));
    EXPECT_TRUE(AdmitSlotPassword(0, "plainword7"));
    ASSERT_TRUE(SaveGame(older.c_str(), false, true));
    std::vector<uint8_t> rewritten = FileBytes(older);
    std::string text(rewritten.begin(), rewritten.end());
    EXPECT_EQ(text.find("plainword7"), std::string::npos);
    EXPECT_EQ(text.find("otherword9"), std::string::npos) << "the slot not typed yet is hashed too";
    EXPECT_EQ(rewritten.size(), old.size() - SAVE_OLD_PASSWORD_TAIL_SIZE + SAVE_PASSWORD_TAIL_SIZE);
    ASSERT_TRUE(LoadGameFile(older.c_str(), true));
    EXPECT_TRUE(AdmitSlotPassword(1, "otherword9"));
    EXPECT_FALSE(AdmitSlotPassword(0, "otherword9"));
}

TEST_F(SaveGameTest, DemolishedBridgesStayDemolished) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    // A road over the bridge hex (5, 5), written into the map file.
    int nc = 5, nr = 5;
    // The call moves nc and nr in place from (5, 5) to the neighbour in the north. A road between
    // two hexes is stored on both sides, so the lines below set the north bit in one cell and the
    // south bit in the other.
    ASSERT_TRUE(GetAdjacentHex(DIR_N, &nc, &nr));
    gMap.cells[5][5].roads = 1u << DIR_N;
    gMap.cells[nr][nc].roads = 1u << DIR_S;
    char mapPath[PATH_SIZE];
    ASSERT_TRUE(MakeScenarioPath("drvmap.map", mapPath));
    // The map has to be on disc before the scenario is loaded, because that load reads the cells
    // from the file again.
    ASSERT_TRUE(SaveMapFile(mapPath));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    BridgeEntry& bridge = gBridgeTable.maps[gMap.picture][0];
    BridgeEntry keep = bridge;
    bridge = {10, 10, {}, 5, 5};
    // The saved game carries this marker but not the cut roads, and the map file still shows the
    // road. After the load the road can be gone only if the marker led to cutting it again.
    gScenarioMarkers[0] = 1;
    CutRoadsAtHex(5, 5);
    EXPECT_FALSE(HasRoad(nc, nr));
    std::string sav = Save("bridge.sav");
    ASSERT_TRUE(SaveGame(sav.c_str(), false, false));
    ClearWorld();
    ASSERT_TRUE(LoadGameFile(sav.c_str(), false));
    EXPECT_EQ(gScenarioMarkers[0], 1);
    EXPECT_FALSE(HasRoad(5, 5)) << "the bridge hex lost its road again";
    EXPECT_FALSE(HasRoad(nc, nr)) << "and so did the road into it";
    // The bridge table is global and ClearWorld does not touch it, so the entry changed above is
    // put back for the tests that follow.
    bridge = keep;
}

// The terrain of hex (col, row) in a map file's bytes.
size_t TerrainAt(int col, int row) { return MAP_OFS_CELLS + size_t(row * MAP_COLUMNS + col) * TERRAIN_CELL_SIZE + 4; }

TEST_F(SaveGameTest, ALoadTakesTheMapAsItsFileHoldsItNow) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    std::string sav = Save("map.sav"), map = root + "Scenzr1/drvmap.map";
    ASSERT_TRUE(SaveGame(sav.c_str(), false, false));
    const std::vector<uint8_t> original = FileBytes(map);
    ASSERT_EQ(original.size(), MAP_RECORD_SIZE);
    // Every call loads the saved game afresh and then asks for one hex, so each use below is also
    // a check that the load itself succeeded.
    auto loadedTerrain = [&](int col, int row) {
        EXPECT_TRUE(LoadGameFile(sav.c_str(), false)) << gLoadRefusal;
        return GetTerrainType(col, row);
    };
    // Kept so that the second round can run with the normal waiting time, and so that the global
    // can be put back at the end.
    int64_t settle = gFileStampSettleNs;
    for (bool settledAtOnce : {true, false}) {
        SCOPED_TRACE(settledAtOnce ? "stamps settled at once" : "stamps settled after two clock ticks");
        gFileStampSettleNs = settledAtOnce ? 0 : settle;
        PutFile(map, original);
        // The cells in the file lie row by row at the full table width of 45, whatever the map's
        // own width is. Hex (1, 1) is therefore cell 46.
        ASSERT_EQ(loadedTerrain(1, 1), original[TerrainAt(1, 1)]);
        // An edited map in memory is replaced by the file's.
        gMap.cells[1][1].terrain = TERRAIN_SWAMP;
        EXPECT_EQ(loadedTerrain(1, 1), original[TerrainAt(1, 1)]);
        // A new file in the map's place, then the same file rewritten in place at its size.
        std::vector<uint8_t> changed = original;
        changed[TerrainAt(1, 1)] = TERRAIN_MOUNTAIN;
        ASSERT_TRUE(WriteWholeFile(map.c_str(), changed.data(), changed.size()));
        EXPECT_EQ(loadedTerrain(1, 1), TERRAIN_MOUNTAIN);
        changed[TerrainAt(1, 1)] = TERRAIN_FOREST;
        {
            // Opening for both reading and writing leaves the content in place, and one byte is
            // changed. The file keeps its identity and its size, so neither can reveal the edit to
            // a loader that remembers the last read.
            std::fstream f(map, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(std::streamoff(TerrainAt(1, 1)));
            f.put(char(TERRAIN_FOREST));
        }
        if (settledAtOnce) {
            // Within one clock tick of the read the times may not move: they are moved on by hand.
            struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 100, 0}};
            // UTIME_OMIT leaves the access time alone; the modification time moves 100 seconds
            // ahead of now. With the waiting time at 0, this is what makes the rewritten file look
            // different.
            ASSERT_EQ(utimensat(AT_FDCWD, map.c_str(), later, 0), 0);
        }
        EXPECT_EQ(loadedTerrain(1, 1), TERRAIN_FOREST);
        // A damaged or missing map file refuses the game, whatever a load before it read.
        PutFile(map, std::vector<uint8_t>(original.begin(), original.end() - 1));
        EXPECT_FALSE(LoadGameFile(sav.c_str(), false));
        fs::remove(map);
        EXPECT_FALSE(LoadGameFile(sav.c_str(), false));
        EXPECT_EQ(std::string(gLoadRefusal).rfind("drvmap.map: ", 0), 0u) << gLoadRefusal;
    }
    gFileStampSettleNs = settle;
}

TEST_F(SaveGameTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    std::string sav = Save("keep.sav");
    ASSERT_TRUE(SaveGame(sav.c_str(), false, false));
    const std::vector<uint8_t> old = FileBytes(sav);
    // The write is cut short by a file size limit, as by a full disc.
    gTurn = 9;
    // By default this signal ends the process. Ignored, it lets the write that passes the limit
    // fail with an error, which SaveGame can then report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The texts alone start at 27422, so 4096 bytes stop the write well inside the file. Lowering
    // only the soft limit is what allows raising it again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = SaveGame(sav.c_str(), false, false);
    // The limit holds for every file the process writes, so it is lifted directly after the save
    // and before any result is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    // The turn was changed to 9 before the attempt, so even a complete new file would differ from
    // the old bytes here.
    EXPECT_EQ(FileBytes(sav), old);
    int files = 0;
    for (const auto& e : fs::directory_iterator(root + "save")) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    // A folder that does not exist: refused, nothing written.
    EXPECT_FALSE(SaveGame((root + "nowhere/x.sav").c_str(), false, false));
}

} // namespace

// The save list reads descriptions only: a save the player may read but not write still shows
// its description. Checked as a user other than the file's owner, since root writes anything.
TEST_F(SaveGameTest, TheDescriptionIsReadFromASaveThatCannotBeWritten) {
    ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 6, 12, 4, 1942, 1));
    ASSERT_TRUE(DriverLoadScenario(root, "fix.scn"));
    snprintf(gSaveDescription, sizeof gSaveDescription, "%s", "kept for reading");
    std::string path = Save("read-only.sav");
    ASSERT_TRUE(SaveGame(path.c_str(), false, false));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp makes a folder that only its owner may enter. The child may run as another user, so
    // both folders on the way to the save have to be opened.
    fs::permissions(root, fs::perms::all);
    fs::permissions(root + "save", fs::perms::all);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process would no longer have the right to
        // change it. Exit code 2 keeps a failed switch of user apart from a wrong description.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        char* description = ReadSaveDescription(path.c_str());
        // _exit ends the child at once, without exit handlers and without returning into the test
        // framework. A child that returned would go on to TearDown and delete the folder its
        // parent is still using.
        _exit(description && strcmp(description, "kept for reading") == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so a crash while reading is reported here and
    // not taken for a wrong answer.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
