// test_Init.cpp -- start-up and its failure paths, the settings file and the language file
#include "engine/Archive.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Seams.h"
#include "engine/Toolkit.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/sdl/Messages.h"
#include "screens/ScreenModes.h"
#include "editor/EditorModes.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Runs start-up, the settings file and the language file against a temporary data folder that is
// built for each test and removed afterwards. PrepareGame fills the folder with the built archive,
// the texts and a small equipment file, and tests then take away or damage what they want to see
// missing. Whole start-ups run inside EXPECT_EXIT, in a child process, so their globals and their
// exit do not reach the test; the exit code and the text on stderr carry the result back.
class InitTest : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("vordane-init-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(SetDataFoldersAt((dir.string() + "/").c_str()));
        // Every seam is emptied before the two registrations go in, so nothing that one test
        // plugged in stays for the next.
        gSeams = {};
        gSeams.registerScreenModes = RegisterScreenModes;
        gSeams.registerEditorModes = RegisterEditorModes;
        gSettings = {}; // the record as before any settings file was read
        gHexGridOn = false;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps the bytes exact. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before anything reads it.
    void Write(const char* name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
    // The built archive and text files, and an equipment file naming one unit picture.
    void PrepareGame(bool archive = true, bool equipment = true) {
        // This copy throws if the archive is already there, unlike the text copies below, so a
        // test that prepares the folder more than once must pass false while one is in place.
        if (archive)
            fs::copy_file(fs::path(VORDANE_BUILD_DIR) / "game" / "zr2vor.dat", dir / "zr2vor.dat");
        for (const char* text : {"zr1gui.txt", "zr2misc.txt", "zr2name.txt", "zr2tips.txt"})
            fs::copy_file(fs::path(VORDANE_BUILD_DIR) / "game" / text, dir / text,
                          fs::copy_options::overwrite_existing);
        if (equipment) {
            gEquipTable[1] = {};
            gEquipTable[1].equipIndex = 1;
            gEquipTable[1].equipClass = 1;
            // The length of 5 includes the closing zero, as does the 7 for the next name.
            memcpy(gEquipTable[1].iconName, "inf1", 5);
            memcpy(gEquipTable[1].moveIconName, "nosuch", 7);
            // Two records are written, the one at index 0 and the one just filled in.
            ASSERT_TRUE(SaveEquipmentFile(2, (dir / "zr1-eqp.eqp").c_str()));
        }
    }
};

TEST_F(InitTest, LanguageFileTable) {
    struct Case {
        const char* text;
        // The expected id. Names match on their leading characters and by exact case, so "germany"
        // counts as german and a line break after "french" does no harm, while a cut-off,
        // capitalised or indented name gives the default, 9.
        int id;
    } cases[] = {{"german", 7}, {"germany", 7}, {"German", 9}, {" german", 9}, {"frenc", 9}, {"french\n", 12}, {"", 9}};
    for (const Case& c : cases) {
        Write("lang.cfg", c.text);
        // Set to a value no case expects, so that the default is seen to be assigned and not left
        // over.
        gLanguageId = 0;
        LoadLanguageConfigFile();
        EXPECT_EQ(gLanguageId, c.id) << '"' << c.text << '"';
    }
    fs::remove(dir / "lang.cfg");
    // A missing file also resets the language, here from 7 back to 9, besides returning false.
    gLanguageId = 7;
    EXPECT_FALSE(LoadLanguageConfigFile());
    EXPECT_EQ(gLanguageId, 9);
}

TEST_F(InitTest, SettingsDefaultsShortFilesAndRoundTrip) {
    // Both flags are set against their usual state to show whether the failed load touches them.
    gTipsOn = 0;
    gHexGridOn = true;
    EXPECT_FALSE(LoadSettings()) << "no file";
    EXPECT_EQ(gSettings.musicVolume, 100);
    EXPECT_EQ(gSettings.effectsOn, 1);
    EXPECT_EQ(gTipsOn, 0) << "a missing file leaves the flags";
    EXPECT_TRUE(gHexGridOn);

    // Ten bytes: volumes 30 and 250 (kept as read), reserved 1 and 2, music off, effects on.
    Write("ostrels.int", std::string("\x1e\x00\xfa\x00\x01\x00\x02\x00\x00\x01", 10));
    // This byte lies beyond the ten in the file, so the load must leave it alone.
    gSettings.unused[5] = 9;
    int music = -1, effects = -1;
    // The seams take lambdas without captures, which can reach the local variables only through
    // static pointers.
    static int* sMusic;
    static int* sEffects;
    sMusic = &music;
    sEffects = &effects;
    gSeams.setMusicVolume = [](int v) { *sMusic = v; };
    gSeams.setEffectsVolume = [](int v) { *sEffects = v; };
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(gSettings.musicVolume, 30);
    // The record keeps 250 so that it can be saved as it was read; only the value handed to the
    // sound is limited to 100.
    EXPECT_EQ(gSettings.effectsVolume, 250);
    EXPECT_EQ(music, 30);
    EXPECT_EQ(effects, 100) << "the sound gets a valid percentage";
    EXPECT_EQ(gSettings.musicOn, 0);
    // The grid switch is byte 10 and the file ends with byte 9, so the record's 0 stands. Since a
    // file was read, the global flag now follows the record and goes from true to false.
    EXPECT_EQ(gSettings.hexGrid, 0) << "bytes past the file keep the record's values";
    EXPECT_FALSE(gHexGridOn);
    EXPECT_EQ(gSettings.unused[5], 9);

    std::string full(40, '\0');
    // Nearly every byte gets a different value, so a field that is moved or dropped shows up in
    // the comparison.
    for (int i = 0; i < 40; i++)
        full[i] = char(i * 7);
    full[10] = 1; // the grid switch
    // The record is 40 bytes long. What follows it is ignored on reading and is gone after the
    // save.
    Write("ostrels.int", full + "trailing");
    EXPECT_TRUE(LoadSettings());
    ASSERT_TRUE(SaveSettings());
    std::ifstream in(dir / "ostrels.int", std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, full) << "every byte, reserved ones too, is written back as read";
}

TEST_F(InitTest, WindowScaleIsTheSettingsByteAtOffsetTwelve) {
    EXPECT_EQ(StoredWindowScale(), 0) << "no file: the whole screen";
    std::string image(40, '\0');
    image[12] = 2;
    Write("ostrels.int", image);
    // No settings were loaded here: the function reads the byte from the file itself and does not
    // depend on gSettings.
    EXPECT_EQ(StoredWindowScale(), 2);
    // Twelve bytes end at offset 11, just short of the scale.
    Write("ostrels.int", image.substr(0, 12));
    EXPECT_EQ(StoredWindowScale(), 0) << "a file too short to hold it";
    Write("ostrels.int", image);
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(gSettings.windowScale, 2);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(StoredWindowScale(), 2) << "kept at exit";
}

TEST_F(InitTest, StartUpReachesTheStartScreen) {
    PrepareGame();
    // 0x32 is a music volume of 50, which can be told from the 100 planted in the record before
    // start-up.
    Write("ostrels.int", std::string("\x32\x00\x32\x00\x7f\x00\x7f\x00\x01\x01\x00\x00", 12));
    // Static so that the lambdas without captures below can set them.
    static bool sArchiveOpenAtEntry, sSettingsReadAtEntry;
    static int sMovies;
    gSeams.playMovie = [](const char*) { sMovies++; };
    EXPECT_EXIT(
        {
            InitGameModes();
            gSettings.musicVolume = 100;
            // High scores load after the start screen is entered and before the settings; the
            // probe takes the seam's place once the screens have filled it.
            static void (*registerScreens)() = gSeams.registerScreenModes;
            gSeams.registerScreenModes = [] {
                if (registerScreens)
                    registerScreens();
                gSeams.loadHighScores = [] {
                    sArchiveOpenAtEntry = gGameMode == GAME_MODE_START_SCREEN && IsArchiveOpen();
                    // Must come out false: while the high scores load, the record still holds the
                    // planted 100, and the 50 from the file arrives later.
                    sSettingsReadAtEntry = gSettings.musicVolume == 50;
                };
            };
            bool ok = DoInit();
            bool good = ok && gGameMode == GAME_MODE_START_SCREEN && sArchiveOpenAtEntry && !sSettingsReadAtEntry &&
                        gSettings.musicVolume == 50 && gTipsOn == 0 && gButtonShapes.count >= 222 &&
                        gScenarioDescShapes.count >= 3 && gUnitShapes[gEquipTable[1].picture].count > 0 &&
                        gDisplayOpen && sMovies == 1 && gForcedResult == 255 && gStayInSession == 0 &&
                        gModeTable[GAME_MODE_MAP_BACKDROP].draw == DrawMapBackdrop;
            fprintf(stderr, good ? "started\n" : "wrong state\n");
            endgame(__LINE__, "test"); // exits 0 after saving the settings
        },
        testing::ExitedWithCode(0), "started");
    EXPECT_TRUE(fs::exists(dir / "ostrels.int"));
}

TEST_F(InitTest, MissingTextFilesCostOnlyTheirTablesAndAreShownOnce) {
    PrepareGame();
    // One table is lost from each of two files, so the panel has to name both and leave out a file
    // that loaded.
    fs::remove(dir / "zr1gui.txt");
    fs::remove(dir / "zr2name.txt");
    // The child reads the panel text and the tables before it posts the click, because the click
    // closes the panel. Five passes give the main loop time to handle it. The three words report
    // start-up, the panel and the return to the start screen separately, so a mismatch shows which
    // one went wrong.
    EXPECT_EXIT(
        {
            bool ok = DoInit();
            std::string panel = gPanelText;
            bool shown = gGameMode == GAME_MODE_MESSAGE_PANEL && panel.find("zr1gui.txt") != std::string::npos &&
                         panel.find("zr2name.txt") != std::string::npos && panel.find("zr2misc") == std::string::npos;
            bool loaded = CountTextEntries(TEXT_GUI) == 0 && CountTextEntries(TEXT_LEADER_NAMES) == 0 &&
                          CountTextEntries(TEXT_MISC) > 0 && CountTextEntries(TEXT_TIPS) > 0;
            // A click puts the start screen back.
            PlatformPostMessage(WM_LBUTTONUP, 0, MouseLParam(10, 10));
            int code;
            for (int i = 0; i < 5; i++)
                MainLoopPass(&code);
            fprintf(stderr, "%s %s %s\n", ok ? "started" : "failed", shown ? "shown" : "hidden",
                    loaded && gGameMode == GAME_MODE_START_SCREEN ? "loaded" : "wrong");
            exit(0);
        },
        testing::ExitedWithCode(0), "started shown loaded");
}

TEST_F(InitTest, LobbyLaunchOpensTheMultiplayerScreen) {
    PrepareGame();
    // A connection from the lobby skips the opening movie and keeps the session, where an ordinary
    // start plays one movie and leaves gStayInSession at 0.
    EXPECT_EXIT(
        {
            static int sMovies = 0;
            gSeams.connectFromLobby = [] { return true; };
            gSeams.playMovie = [](const char*) { sMovies++; };
            bool ok = DoInit();
            fprintf(stderr, ok && gGameMode == GAME_MODE_MULTIPLAYER_SETUP && gStayInSession == 1 && sMovies == 0
                                ? "lobby\n"
                                : "wrong\n");
            exit(0);
        },
        testing::ExitedWithCode(0), "lobby");
}

TEST_F(InitTest, FailurePaths) {
    // No archive: start-up ends quietly, without InitFail.
    PrepareGame(false, true);
    // Code 2 comes from the test's own exit call, which proves that DoInit returned false and did
    // not end the process itself.
    EXPECT_EXIT(exit(DoInit() ? 0 : 2), testing::ExitedWithCode(2), "zr2vor.dat");
    fs::remove(dir / "zr1-eqp.eqp");
    PrepareGame(true, false);
    // Here DoInit does not return: it ends the process with code 15 and names the file.
    EXPECT_EXIT(DoInit(), testing::ExitedWithCode(15), "zr1-eqp.eqp: the file is missing");
    // A damaged one is named with its fault.
    std::ofstream(dir / "zr1-eqp.eqp", std::ios::binary).write("\x05\x00\x01", 3);
    // The first two bytes give a count of 5, low byte first, and the third is all there is of
    // record 0.
    EXPECT_EXIT(DoInit(), testing::ExitedWithCode(15), "zr1-eqp.eqp: the file ends inside record 0 of the 5");
    fs::remove(dir / "zr1-eqp.eqp");

    // An archive that lacks a late interface set.
    PrepareGame(false, true);
    // Opened in the test process itself, to copy out every interface set except one and pack the
    // rest into a new archive.
    ASSERT_TRUE(OpenArchive((fs::path(VORDANE_BUILD_DIR) / "game" / "zr2vor.dat").c_str(), ARCHIVE_GAME_HANDLES));
    std::vector<std::vector<uint8_t>> data;
    std::vector<ArchiveInput> files;
    for (int i = 0; i < INTERFACE_SET_COUNT; i++) {
        if (strcmp(INTERFACE_SET_NAMES[i], "strngm.s16") == 0)
            continue;
        size_t size = 0;
        uint8_t* bytes = ReadArchiveEntry(INTERFACE_SET_NAMES[i], &size, nullptr, 0);
        ASSERT_NE(bytes, nullptr);
        // Copied because the buffer goes back through TrackedFree at once, while the packing needs
        // all sets together.
        data.emplace_back(bytes, bytes + size);
        TrackedFree(bytes);
    }
    int k = 0;
    // A second pass, made once data has stopped growing, takes the pointers. The index k counts
    // only the sets that were kept, so it falls one behind i after the skipped name.
    for (int i = 0; i < INTERFACE_SET_COUNT; i++)
        if (strcmp(INTERFACE_SET_NAMES[i], "strngm.s16") != 0)
            files.push_back({INTERFACE_SET_NAMES[i], data[k].data(), data[k].size()}), k++;
    // The built archive is closed before DoInit opens the one packed here.
    CloseArchive();
    size_t size = 0;
    uint8_t* image = PackArchive(files.data(), int(files.size()), &size);
    ASSERT_NE(image, nullptr);
    std::ofstream(dir / "zr2vor.dat", std::ios::binary).write(reinterpret_cast<char*>(image), std::streamsize(size));
    TrackedFree(image);
    EXPECT_EXIT(DoInit(), testing::ExitedWithCode(6), "strngm.s16");

    // The archive still lacks strngm.s16, yet the exit code is now 99 and not 6, so the sound is
    // started before that set is loaded.
    gSeams.startSound = [] { return false; };
    EXPECT_EXIT(DoInit(), testing::ExitedWithCode(99), "code 99");
}
