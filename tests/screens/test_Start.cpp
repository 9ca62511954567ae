// test_Start.cpp -- the start screen's buttons, the scenario choice on the demo data and the e-mail passwords
#include "ScreenFixture.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "platform/LoadReport.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sodium.h>

// Works the start menus on the demo scenario by clicks and keys, and checks the game mode and the
// globals each screen leaves behind. The menu tests go from the start screen through the scenario
// choice into a loaded game, and the password tests call the verifier directly before the e-mail
// screen uses it through typed entry. DamagedScenarioTest points the game's folders at a temporary
// copy, so a test can break files and see what the player is told. Many tests change globals such
// as the catalog count, the e-mail flag or the folders, and put them back because the next test
// sees the same ones.
static int Centre(int left, int right) { return (left + right) / 2; }

TEST_F(ScreenTest, StartButtonsOpenTheirScreens) {
    struct Case {
        int button, mode;
    } cases[] = {{START_PLAY_SCENARIO, GAME_MODE_CHOOSE_SCENARIO},
                 {START_PLAY_CAMPAIGN, GAME_MODE_CAMPAIGN_CHOICE},
                 {START_NETWORK_GAME, GAME_MODE_MULTIPLAYER_SETUP},
                 {START_EMAIL_GAME, GAME_MODE_EMAIL_CHOICE},
                 {START_HIGH_SCORES, GAME_MODE_HIGH_SCORES},
                 {START_EDITOR, GAME_MODE_EDITOR_SCENARIO_LIST},
                 {START_LOAD_GAME, GAME_MODE_LOAD_GAME}};
    for (const Case& c : cases) {
        // Each round starts afresh from the start screen. The round after the e-mail button also
        // shows that the return clears emailGame, since that button set it to 1.
        GoTo(GAME_MODE_START_SCREEN);
        EXPECT_EQ(gStart.emailGame, 0);
        ClickHotspot(c.button);
        EXPECT_EQ(gGameMode, c.mode) << "button " << c.button;
        if (c.button == START_EMAIL_GAME) {
            EXPECT_EQ(gStart.emailGame, 1);
        }
        if (c.button == START_LOAD_GAME) {
            EXPECT_EQ(gMenuReturnMode, GAME_MODE_START_SCREEN);
        }
    }
    // Static, so that the lambda can count without a capture. Both intro buttons must play
    // intro.avi, which makes two, and neither leaves the start screen.
    static int movies = 0;
    gSeams.playMovie = [](const char* name) { movies += strcmp(name, "intro.avi") == 0; };
    GoTo(GAME_MODE_START_SCREEN);
    ClickHotspot(START_INTRO_AGAIN);
    ClickHotspot(START_INTRO);
    EXPECT_EQ(movies, 2);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
}

TEST_F(ScreenTest, EscapeAndTheExitButtonEndTheProgram) {
    // EXPECT_EXIT runs the block in a child process, so this one lives on to try the exit button
    // too. If the program does not end by itself, _exit(5) gives a code other than the expected 0.
    EXPECT_EXIT(
        {
            Command(CMD_ESCAPE);
            Pump();
            _exit(5);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ClickHotspot(START_QUIT);
            _exit(5);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ScreenTest, ResetModeMakesTheStartListCurrent) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    SetGameMode(GAME_MODE_RESET_TO_START, true);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    // The mode alone would not prove the reset: this click works only if the start screen's
    // hotspots have replaced those of the scenario choice.
    ClickHotspot(START_PLAY_SCENARIO);
    EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
}

TEST_F(ScreenTest, PrestigePercentWrapsAtItsEnds) {
    // The step is 25 and the range 0 to 500: 475 raised gives 500, 500 raised wraps to 0, and 0
    // lowered wraps to 500.
    struct Case {
        int value;
        bool raise;
        int result;
    } cases[] = {{500, true, 0}, {0, false, 500}, {250, true, 275}, {250, false, 225}, {475, true, 500}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepPrestigePercent(c.value, c.raise), c.result) << c.value;
    }
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    // Both sides start at 100: two steps up give 150 for the first, one step down gives 75 for the
    // second.
    ClickHotspot(CHOICE_PERCENT_UP_1);
    ClickHotspot(CHOICE_PERCENT_UP_1);
    EXPECT_EQ(gPrestigePercent[0], 150);
    ClickHotspot(CHOICE_PERCENT_DOWN_2);
    EXPECT_EQ(gPrestigePercent[1], 75);
}

TEST_F(ScreenTest, ListArrowsKeepAFullLastPage) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    int16_t real = gNumCatalogScenarios;
    // Only the count is faked. Ten entries on pages of seven rows stop at scroll 10 - 7 = 3, so
    // the last page stays full; four entries fit on one page and never scroll.
    gNumCatalogScenarios = 10;
    ScrollScenarioList(false);
    EXPECT_EQ(gScenarioChoice.scroll, 3);
    ScrollScenarioList(false);
    EXPECT_EQ(gScenarioChoice.scroll, 3);
    ScrollScenarioList(true);
    EXPECT_EQ(gScenarioChoice.scroll, 0);
    gNumCatalogScenarios = 4;
    ScrollScenarioList(false);
    EXPECT_EQ(gScenarioChoice.scroll, 0);
    // The catalog holds no entries beyond the real count, so it is put back before a screen lists
    // them again.
    gNumCatalogScenarios = real;
}

TEST_F(ScreenTest, DemoScenarioIsListedSelectedAndStarted) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ASSERT_GE(gNumCatalogScenarios, 1);
    EXPECT_STREQ(gScenarioCatalog[0].title, "Crossing at Vordane");
    EXPECT_EQ(gScenarioChoice.selection, -1);
    EXPECT_FALSE(gHotspotList[20].flags & HOTSPOT_ACTIVE) << "start is greyed until a row is chosen";
    // The first row, at x (33 + 299) / 2 = 166. A click on a row not yet chosen selects it; the
    // same click on the chosen row starts the scenario.
    ClickAndPump(Centre(33, 299), 50);
    EXPECT_EQ(gScenarioChoice.selection, 0);
    EXPECT_TRUE(gHotspotList[20].flags & HOTSPOT_ACTIVE);
    EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO) << "the first click only selects";
    // Nations count from 1, with 0 for none, while the hotspot's text counts from 0, hence the -
    // 1.
    EXPECT_EQ(gHotspotList[7].text, gScenarioCatalog[0].players[0].nations[0] - 1);
    ClickAndPump(Centre(33, 299), 50);
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    EXPECT_EQ(gScenarioLoaded, 1);
    EXPECT_EQ(gPlayerTable[0].computer, 0);
    EXPECT_EQ(gPlayerTable[1].computer, 1);
    // With one person against the computer, the person's slot is this machine's own; with two
    // people at it, as in the next test, it is -1.
    EXPECT_EQ(gMySlot, 0);
    EXPECT_EQ(gPlayerTable[2].playing, 0);
    EXPECT_EQ(gCurrentPlayer, 0);
    ClickAndPump(100, 100);
    // Which of the two follows depends on whether the scenario has a deployment phase.
    EXPECT_TRUE(gGameMode == GAME_MODE_DEPLOY || gGameMode == GAME_MODE_MAP) << gGameMode;
}

TEST_F(ScreenTest, BothSidesHumanMakeEverySlotLocal) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ClickAndPump(Centre(167, 192), 556); // slot 1 played by a person
    EXPECT_EQ(gScenarioChoice.sideComputer[1], 0);
    ClickAndPump(Centre(33, 299), 50);
    // The start button this time, not a second click on the row: both ways lead to the scenario
    // information.
    ClickAndPump(Centre(241, 266), 556);
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    EXPECT_EQ(gMySlot, -1);
    EXPECT_EQ(gPlayerTable[1].computer, 0);
}

TEST_F(ScreenTest, EmailGameMakesBothSidesHumanAndLocksTheirButtons) {
    GoTo(GAME_MODE_START_SCREEN);
    gStart.emailGame = 1;
    // The modes are set by hand so that the scenario choice is entered as if from the e-mail
    // screen, without going through its password entry.
    gLastGameMode = GAME_MODE_EMAIL_CHOICE;
    gGameMode = GAME_MODE_EMAIL_CHOICE;
    SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true);
    EXPECT_EQ(gScenarioChoice.sideComputer[0], 0);
    EXPECT_EQ(gScenarioChoice.sideComputer[1], 0);
    for (int e : {11, 12, 17, 18}) {
        EXPECT_FALSE(gHotspotList[e].flags & HOTSPOT_ACTIVE) << e;
    }
    // The flag outlives the test and would lock the side buttons of a later scenario choice.
    gStart.emailGame = 0;
}

TEST_F(ScreenTest, PasswordVerifierForms) {
    SidePassword p = {};
    EXPECT_FALSE(StorePassword(&p, "")) << "an empty password is refused";
    // Twenty-one characters, one over the limit.
    EXPECT_FALSE(StorePassword(&p, "123456789012345678901")) << "longer than 20";
    ASSERT_TRUE(StorePassword(&p, "secret"));
    EXPECT_EQ(p.form, PASSWORD_VERIFIER);
    EXPECT_EQ(strstr(p.text, "secret"), nullptr) << "the verifier never holds the password";
    EXPECT_TRUE(PasswordMatches(&p, "secret"));
    EXPECT_FALSE(PasswordMatches(&p, "Secret"));
    EXPECT_FALSE(PasswordMatches(&p, ""));

    SidePassword salted = {};
    ASSERT_TRUE(StorePassword(&salted, "secret"));
    // The same password gives a different text each time, so two verifiers cannot be compared as
    // strings; only PasswordMatches can tell.
    EXPECT_STRNE(salted.text, p.text) << "each verifier has its own salt";

    // A slot of an older file holds clear text: accepted, then rewritten as a verifier.
    gSidePasswords[1] = {PASSWORD_CLEAR, "oldpass"};
    // A shorter and a longer text are both refused, so the clear text is compared whole. A refusal
    // must not rewrite the slot either: its form is still clear afterwards.
    EXPECT_FALSE(AdmitSlotPassword(1, "oldpas"));
    EXPECT_FALSE(AdmitSlotPassword(1, "oldpass2"));
    EXPECT_EQ(gSidePasswords[1].form, PASSWORD_CLEAR);
    EXPECT_TRUE(AdmitSlotPassword(1, "oldpass"));
    EXPECT_EQ(gSidePasswords[1].form, PASSWORD_VERIFIER);
    EXPECT_EQ(strstr(gSidePasswords[1].text, "oldpass"), nullptr);
    // The same password again, now checked against the verifier that replaced the clear text.
    EXPECT_TRUE(AdmitSlotPassword(1, "oldpass"));
    EXPECT_FALSE(AdmitSlotPassword(1, "wrong"));

    // A slot without a password takes the first typed one.
    gSidePasswords[2] = {};
    // An empty text is refused here too and leaves the slot open, so "first" can still claim it;
    // from then on only "first" is admitted.
    EXPECT_FALSE(AdmitSlotPassword(2, ""));
    EXPECT_TRUE(AdmitSlotPassword(2, "first"));
    EXPECT_FALSE(AdmitSlotPassword(2, "second"));
    EXPECT_TRUE(AdmitSlotPassword(2, "first"));
    EXPECT_FALSE(AdmitSlotPassword(7, "first"));
}

TEST_F(ScreenTest, EmailNewGameAsksThePasswordThenOpensTheScenarioChoice) {
    // Emptied first, so that the verifier found at the end can only come from this typing.
    gSidePasswords[0] = {};
    GoTo(GAME_MODE_EMAIL_CHOICE);
    EXPECT_FALSE(gHotspotList[2].flags & HOTSPOT_ACTIVE);
    ClickAndPump(290, 250); // new game
    EXPECT_EQ(gStart.emailChoice, 0);
    EXPECT_TRUE(gHotspotList[2].flags & HOTSPOT_ACTIVE);
    // An empty entry is asked again; the typed text then becomes the verifier.
    Click(513, 300);
    Key(VK_RETURN);
    Type("secret");
    Key(VK_RETURN);
    Pump(40);
    EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
    EXPECT_EQ(gSidePasswords[0].form, PASSWORD_VERIFIER);
    EXPECT_TRUE(PasswordMatches(&gSidePasswords[0], "secret"));
    EXPECT_EQ(strstr(gEntryBuffer, "secret"), nullptr) << "the entry buffer is wiped";
    // Wiping the buffer is not enough: no typed character may stay behind in the message queue.
    for (char c : std::string("secret")) {
        EXPECT_FALSE(PlatformQueueHolds(WM_CHAR, uint8_t(c))) << "the queue still holds the typed " << c;
    }

    // Escape in the password entry leaves the choice without a password.
    gSidePasswords[0] = {};
    GoTo(GAME_MODE_EMAIL_CHOICE);
    ClickAndPump(290, 250);
    Click(513, 300);
    Key(VK_ESCAPE);
    Pump(40);
    EXPECT_EQ(gGameMode, GAME_MODE_EMAIL_CHOICE);
    EXPECT_EQ(gSidePasswords[0].form, PASSWORD_NONE);
    ClickAndPump(552, 300); // cancel
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
}

// A copy of the built scenario folder that each case damages; the real one is never touched.
class DamagedScenarioTest : public ScreenTest {
protected:
    // Named after the process, so that test runs side by side do not damage each other's copy.
    std::filesystem::path dir;
    char savedScenarioFolder[PATH_SIZE], savedMapFolder[PATH_SIZE];
    void SetUp() override {
        ScreenTest::SetUp();
        // Saved before anything is redirected: TearDown restores from these, and the refusal test
        // copies undamaged files from the saved scenario folder.
        memcpy(savedScenarioFolder, gScenarioFolder, PATH_SIZE);
        memcpy(savedMapFolder, gMapFolder, PATH_SIZE);
        dir = std::filesystem::temp_directory_path() / ("vordane-damaged-" + std::to_string(getpid()));
        // A folder left by an earlier run with the same process number would make the copy below
        // fail on files already there.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "map");
        std::filesystem::copy(std::string(gScenarioFolder), dir / "Scenzr1");
        snprintf(gScenarioFolder, PATH_SIZE, "%s/Scenzr1/", dir.c_str());
    }
    void TearDown() override {
        memcpy(gScenarioFolder, savedScenarioFolder, PATH_SIZE);
        memcpy(gMapFolder, savedMapFolder, PATH_SIZE);
        // Marks no map as loaded, so the next scenario reads its map from the restored folder
        // instead of keeping one from the copy.
        gCurrentMap = -1;
        std::filesystem::remove_all(dir);
        ScreenTest::TearDown();
    }

public:
    // Public, because the damage lambdas call these through a DamagedScenarioTest pointer, and a
    // test body, being a derived class, may not reach protected members that way.
    std::filesystem::path File(const char* name) { return dir / "Scenzr1" / name; }
    void Cut(const char* name, size_t keep) { std::filesystem::resize_file(File(name), keep); }
    void Poke(const char* name, size_t at, uint8_t value) {
        // Opened for reading and writing, since writing alone would empty the file; only the one
        // byte changes and the length stays.
        std::fstream f(File(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at));
        f.put(char(value));
    }
};

TEST_F(DamagedScenarioTest, ARefusedScenarioSaysWhichFileAndWhyAndKeepsTheList) {
    // Each damage gets past the checks before the one it aims at: 30 bytes off the end leave the
    // header whole, so the units fail, and the changed terrain byte keeps the map at its exact
    // length, so the hex itself is named.
    struct Case {
        const char* what;
        std::function<void(DamagedScenarioTest*)> damage;
        const char* reason;
    } cases[] = {
        {"missing scenario", [](auto* t) { std::filesystem::remove(t->File("demo.scn")); },
         "demo.scn: the file is missing"},
        {"truncated scenario", [](auto* t) { t->Cut("demo.scn", 11000); },
         "demo.scn: the file holds 11000 bytes, fewer than the 11350 of a scenario header"},
        {"truncated units", [](auto* t) { t->Cut("demo.scn", std::filesystem::file_size(t->File("demo.scn")) - 30); },
         "demo.scn: the file ends inside player"},
        {"missing map", [](auto* t) { std::filesystem::remove(t->File("demo.map")); }, "demo.map: the file is missing"},
        {"truncated map", [](auto* t) { t->Cut("demo.map", 9000); },
         "demo.map: the file holds 9000 bytes; a map file holds exactly 14561"},
        {"bad terrain", [](auto* t) { t->Poke("demo.map", MAP_OFS_CELLS + CELL_OFS_TERRAIN, 77); },
         "demo.map: hex 0,0 has terrain 77"},
        {"missing texts", [](auto* t) { std::filesystem::remove(t->File("demo_u.txt")); },
         "demo_u.txt: the file is missing"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damages do not add up. It comes from the saved
        // folder, as gScenarioFolder now points at the copy itself.
        std::filesystem::remove_all(dir / "Scenzr1");
        std::filesystem::copy(std::string(savedScenarioFolder), dir / "Scenzr1");
        GoTo(GAME_MODE_CHOOSE_SCENARIO);
        int16_t listed = gNumCatalogScenarios;
        ASSERT_GE(listed, 1);
        ClickAndPump(166, 50); // the first row is chosen, then its files are damaged
        c.damage(this);
        // Cleared, so that a 1 after the refused start could only have come from that start.
        gScenarioLoaded = 0;
        ClickHotspot(CHOICE_START); // start
        ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL) << c.what;
        std::string shown = gPanelText;
        EXPECT_NE(shown.find("Crossing at Vordane"), std::string::npos) << c.what << ": " << shown;
        // Searched for within the text, as the panel also names the scenario and a reason may be
        // only the start of its sentence.
        EXPECT_NE(shown.find(c.reason), std::string::npos) << c.what << ": " << shown;
        EXPECT_EQ(gScenarioLoaded, 0) << c.what;
        ClickAndPump(400, 300); // the message goes; the list is as it was
        EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO) << c.what;
        EXPECT_EQ(gNumCatalogScenarios, listed) << c.what;
        EXPECT_EQ(gScenarioChoice.selection, 0) << c.what;
        EXPECT_TRUE(gHotspotList[20].flags & HOTSPOT_ACTIVE) << c.what;
    }
}

// Outside the test, so that the hook can reach it without a capture; each text noted ends with a
// bar.
static std::string gPanelsSeen;

TEST_F(DamagedScenarioTest, AMissingMapPictureIsSaidAndTheGameGoesOn) {
    // SetUp made this folder empty, so the scenario's files are all there and only the picture is
    // missing.
    snprintf(gMapFolder, PATH_SIZE, "%s/map/", dir.c_str());
    // With no map marked as loaded, the start must look for the picture even if an earlier test
    // had this map.
    gCurrentMap = -1;
    gPanelsSeen.clear();
    // A message panel that stays up to a refresh is noted, then a person clicks it away.
    gSeams.serveClockRequests = [] {
        // The hook runs again and again while a panel stands; noting the text first gives each
        // message one entry and one click.
        if (gGameMode == GAME_MODE_MESSAGE_PANEL && gPanelsSeen.find(gPanelText) == std::string::npos) {
            gPanelsSeen += std::string(gPanelText) + "|";
            Click(400, 300);
        }
        WatchModalLoopTicking();
    };
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ClickAndPump(166, 50);
    ClickHotspot(CHOICE_START); // start
    // The bar at the end shows that the message stops there, with nothing after it.
    EXPECT_NE(gPanelsSeen.find("The picture of map 1 is missing from the map folder; the map is drawn black.|"),
              std::string::npos)
        << gPanelsSeen;
    EXPECT_EQ(gScenarioLoaded, 1);
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
}
