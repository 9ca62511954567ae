// test_Start.cpp -- the start screen's buttons, the scenario choice on the demo data and the e-mail passwords
#include "ScreenFixture.h"
#include "engine/TextEntry.h"
#include "screens/Start.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include <cstring>
#include <sodium.h>

static int Centre(int left, int right) { return (left + right) / 2; }

TEST_F(ScreenTest, StartButtonsOpenTheirScreens) {
    struct Case {
        int button, mode;
    } cases[] = {{0, GAME_MODE_CHOOSE_SCENARIO}, {1, GAME_MODE_CAMPAIGN_CHOICE}, {2, GAME_MODE_MULTIPLAYER_SETUP},
                 {3, GAME_MODE_EMAIL_CHOICE},    {4, GAME_MODE_HIGH_SCORES},     {5, GAME_MODE_EDITOR_SCENARIO_LIST},
                 {6, GAME_MODE_LOAD_GAME}};
    for (const Case& c : cases) {
        GoTo(GAME_MODE_START_SCREEN);
        EXPECT_EQ(gEmailGame, 0);
        ClickAndPump(382 + 38 * c.button, 555);
        EXPECT_EQ(gGameMode, c.mode) << "button " << c.button;
        if (c.button == 3) {
            EXPECT_EQ(gEmailGame, 1);
        }
        if (c.button == 6) {
            EXPECT_EQ(gMenuReturnMode, GAME_MODE_START_SCREEN);
        }
    }
    static int movies = 0;
    gSeams.playMovie = [](const char* name) { movies += strcmp(name, "intro.avi") == 0; };
    GoTo(GAME_MODE_START_SCREEN);
    ClickAndPump(382 + 38 * 7, 555);
    ClickAndPump(382 + 38 * 8, 555);
    EXPECT_EQ(movies, 2);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
}

TEST_F(ScreenTest, EscapeAndTheExitButtonEndTheProgram) {
    EXPECT_EXIT({ Command(CMD_ESCAPE); Pump(); _exit(5); }, testing::ExitedWithCode(0), "");
    EXPECT_EXIT({ ClickAndPump(382 + 38 * 9, 555); _exit(5); }, testing::ExitedWithCode(0), "");
}

TEST_F(ScreenTest, ResetModeMakesTheStartListCurrent) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    SetGameMode(GAME_MODE_RESET_TO_START, true);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    ClickAndPump(382, 555);
    EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO);
}

TEST_F(ScreenTest, PrestigePercentWrapsAtItsEnds) {
    struct Case {
        int value;
        bool raise;
        int result;
    } cases[] = {{500, true, 0}, {0, false, 500}, {250, true, 275}, {250, false, 225}, {475, true, 500}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepPrestigePercent(c.value, c.raise), c.result) << c.value;
    }
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ClickAndPump(98, 465);
    ClickAndPump(98, 465);
    EXPECT_EQ(gPrestigePercent[0], 150);
    ClickAndPump(98, 579);
    EXPECT_EQ(gPrestigePercent[1], 75);
}

TEST_F(ScreenTest, ListArrowsKeepAFullLastPage) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    int16_t real = gNumCatalogScenarios;
    gNumCatalogScenarios = 10;
    ScrollScenarioList(false);
    EXPECT_EQ(gCatalogScroll, 3);
    ScrollScenarioList(false);
    EXPECT_EQ(gCatalogScroll, 3);
    ScrollScenarioList(true);
    EXPECT_EQ(gCatalogScroll, 0);
    gNumCatalogScenarios = 4;
    ScrollScenarioList(false);
    EXPECT_EQ(gCatalogScroll, 0);
    gNumCatalogScenarios = real;
}

TEST_F(ScreenTest, DemoScenarioIsListedSelectedAndStarted) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ASSERT_GE(gNumCatalogScenarios, 1);
    EXPECT_STREQ(gScenarioCatalog[0].title, "Crossing at Vordane");
    EXPECT_EQ(gCatalogSelection, -1);
    EXPECT_FALSE(gHotspotList[20].flags & HOTSPOT_ACTIVE) << "start is greyed until a row is chosen";
    ClickAndPump(Centre(33, 299), 50);
    EXPECT_EQ(gCatalogSelection, 0);
    EXPECT_TRUE(gHotspotList[20].flags & HOTSPOT_ACTIVE);
    EXPECT_EQ(gGameMode, GAME_MODE_CHOOSE_SCENARIO) << "the first click only selects";
    EXPECT_EQ(gHotspotList[7].text, gScenarioCatalog[0].players[0].nations[0] - 1);
    ClickAndPump(Centre(33, 299), 50);
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    EXPECT_EQ(gScenarioLoaded, 1);
    EXPECT_EQ(gPlayerTable[0].computer, 0);
    EXPECT_EQ(gPlayerTable[1].computer, 1);
    EXPECT_EQ(gMySlot, 0);
    EXPECT_EQ(gPlayerTable[2].playing, 0);
    EXPECT_EQ(gCurrentPlayer, 0);
    ClickAndPump(100, 100);
    EXPECT_TRUE(gGameMode == GAME_MODE_DEPLOY || gGameMode == GAME_MODE_MAP) << gGameMode;
}

TEST_F(ScreenTest, BothSidesHumanMakeEverySlotLocal) {
    GoTo(GAME_MODE_CHOOSE_SCENARIO);
    ClickAndPump(Centre(167, 192), 556); // slot 1 played by a person
    EXPECT_EQ(gSideComputer[1], 0);
    ClickAndPump(Centre(33, 299), 50);
    ClickAndPump(Centre(241, 266), 556);
    EXPECT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
    EXPECT_EQ(gMySlot, -1);
    EXPECT_EQ(gPlayerTable[1].computer, 0);
}

TEST_F(ScreenTest, EmailGameMakesBothSidesHumanAndLocksTheirButtons) {
    GoTo(GAME_MODE_START_SCREEN);
    gEmailGame = 1;
    gLastGameMode = GAME_MODE_EMAIL_CHOICE;
    gGameMode = GAME_MODE_EMAIL_CHOICE;
    SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true);
    EXPECT_EQ(gSideComputer[0], 0);
    EXPECT_EQ(gSideComputer[1], 0);
    for (int e : {11, 12, 17, 18}) {
        EXPECT_FALSE(gHotspotList[e].flags & HOTSPOT_ACTIVE) << e;
    }
    gEmailGame = 0;
}

TEST_F(ScreenTest, PasswordVerifierForms) {
    SidePassword p = {};
    EXPECT_FALSE(StorePassword(&p, "")) << "an empty password is refused";
    EXPECT_FALSE(StorePassword(&p, "123456789012345678901")) << "longer than 20";
    ASSERT_TRUE(StorePassword(&p, "secret"));
    EXPECT_EQ(p.form, PASSWORD_VERIFIER);
    EXPECT_EQ(strstr(p.text, "secret"), nullptr) << "the verifier never holds the password";
    EXPECT_TRUE(PasswordMatches(&p, "secret"));
    EXPECT_FALSE(PasswordMatches(&p, "Secret"));
    EXPECT_FALSE(PasswordMatches(&p, ""));

    SidePassword salted = {};
    ASSERT_TRUE(StorePassword(&salted, "secret"));
    EXPECT_STRNE(salted.text, p.text) << "each verifier has its own salt";

    // A slot of an older file holds clear text: accepted, then rewritten as a verifier.
    gSidePasswords[1] = {PASSWORD_CLEAR, "oldpass"};
    EXPECT_FALSE(AdmitSlotPassword(1, "oldpas"));
    EXPECT_FALSE(AdmitSlotPassword(1, "oldpass2"));
    EXPECT_EQ(gSidePasswords[1].form, PASSWORD_CLEAR);
    EXPECT_TRUE(AdmitSlotPassword(1, "oldpass"));
    EXPECT_EQ(gSidePasswords[1].form, PASSWORD_VERIFIER);
    EXPECT_EQ(strstr(gSidePasswords[1].text, "oldpass"), nullptr);
    EXPECT_TRUE(AdmitSlotPassword(1, "oldpass"));
    EXPECT_FALSE(AdmitSlotPassword(1, "wrong"));

    // A slot without a password takes the first typed one.
    gSidePasswords[2] = {};
    EXPECT_FALSE(AdmitSlotPassword(2, ""));
    EXPECT_TRUE(AdmitSlotPassword(2, "first"));
    EXPECT_FALSE(AdmitSlotPassword(2, "second"));
    EXPECT_TRUE(AdmitSlotPassword(2, "first"));
    EXPECT_FALSE(AdmitSlotPassword(7, "first"));
}

TEST_F(ScreenTest, EmailNewGameAsksThePasswordThenOpensTheScenarioChoice) {
    gSidePasswords[0] = {};
    GoTo(GAME_MODE_EMAIL_CHOICE);
    EXPECT_FALSE(gHotspotList[2].flags & HOTSPOT_ACTIVE);
    ClickAndPump(290, 250); // new game
    EXPECT_EQ(gEmailChoice, 0);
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
