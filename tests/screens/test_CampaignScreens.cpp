// The campaign choice, the high scores and a high-score commander's dossier, entered from the start screen.
#include "ScreenFixture.h"
#include "engine/Hotspot.h"
#include "engine/Toolkit.h"
#include "screens/CampaignChoice.h"
#include "screens/DossierScreen.h"
#include "screens/HighScoreScreen.h"
#include "world/HighScores.h"
#include "world/ScenarioVictory.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Looks in the hotspot list of the mode now in force, so the same entry number means another
// button after a mode change. With no list every entry counts as inactive.
bool Active(int entry) { return gHotspotList && (gHotspotList[entry].flags & HOTSPOT_ACTIVE); }

TEST_F(CopiedGameTest, TheCampaignChoiceListsTheDemoCampaign) {
    // Start-screen buttons are hit by raw pixel position: this one at x 420, the high scores at
    // 382 + 38 * 4 = 534 in the same row.
    ClickAndPump(382 + 38, 555);
    ASSERT_EQ(gGameMode, GAME_MODE_CAMPAIGN_CHOICE);
    ASSERT_EQ(gCampaignChoice.count, 1);
    EXPECT_STREQ(gCampaignChoice.list[0].fileName, "democamp.cam");
    EXPECT_STREQ(gCampaignChoice.list[0].title, "Road to Vel Tarrin");
    EXPECT_EQ(gCampaignChoice.list[0].nation, 1);
    EXPECT_TRUE(Active(CAMPAIGN_FIRST_ROW));
    EXPECT_FALSE(Active(CAMPAIGN_FIRST_ROW + 1)); // only the rows that show a campaign
    EXPECT_FALSE(Active(CAMPAIGN_START));         // start waits for a choice
    ClickHotspot(CAMPAIGN_LIST_DOWN);             // the list arrows do nothing with one campaign
    EXPECT_EQ(gCampaignChoice.firstRow, 0);
    ClickHotspot(CAMPAIGN_FIRST_ROW);
    EXPECT_EQ(gCampaignChoice.selection, 0);
    EXPECT_TRUE(Active(CAMPAIGN_START));
    ClickHotspot(CAMPAIGN_RAISE_0); // raise slot 0's prestige percent
    EXPECT_EQ(gPrestigePercent[0], 125);
    ClickHotspot(CAMPAIGN_LEAVE);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    // Leaving drops the list as well as the mode, so the count is 0 again back on the start
    // screen.
    EXPECT_EQ(gCampaignChoice.count, 0);
}

// Damaged campaigns are left out of the list, and one message on entry names each with its reason.
TEST_F(CopiedGameTest, CampaignsLeftOutOfTheListAreNamedOnceWithTheReason) {
    std::string scen = folder + "/Scenzr1/";
    // Three different failures: a file of one byte, a copy with no description beside it, and
    // something that is not a regular file.
    std::ofstream(scen + "short.cam") << "x";
    std::filesystem::copy_file(scen + "democamp.cam", scen + "notext.cam");
    // A plain open of a pipe for reading waits until somebody writes to it. The listing has to
    // turn it down by its type before opening it, or the test would hang here.
    ASSERT_EQ(mkfifo((scen + "pipe.cam").c_str(), 0644), 0);
    ClickAndPump(382 + 38, 555);
    ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    for (const char* named :
         {"short.cam", "notext.cam: its description notext.txt: the file is missing", "pipe.cam: this is not a file"})
        EXPECT_NE(strstr(gPanelText, named), nullptr) << named << " in " << gPanelText;
    EXPECT_EQ(strstr(gPanelText, "democamp"), nullptr);
    // The click closes the message panel, and only then does the campaign choice come up with the
    // one good campaign.
    ClickAndPump(400, 300);
    ASSERT_EQ(gGameMode, GAME_MODE_CAMPAIGN_CHOICE);
    EXPECT_EQ(gCampaignChoice.count, 1);
    EXPECT_STREQ(gCampaignChoice.list[0].fileName, "democamp.cam");
    // Said once: choosing a campaign brings no second message.
    ClickHotspot(CAMPAIGN_FIRST_ROW);
    EXPECT_EQ(gGameMode, GAME_MODE_CAMPAIGN_CHOICE);
    EXPECT_EQ(gCampaignChoice.selection, 0);
}

TEST_F(CopiedGameTest, AHighScoreRowOpensItsCommandersDossierWithItsMedals) {
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    HighScoreEntry& e = gHighScoreTable[0];
    e.used = 1;
    e.score = 250;
    strcpy(e.dossier.commander, "Captain Test");
    // A result of 0 earns a medal, so a zeroed entry would show medals for campaigns never played.
    // Filling with 3, a loss, leaves results 0 and 2 as the only medals, which is the 2 expected
    // from SelectDossierToShow below.
    memset(e.dossier.campaignResults, 3, sizeof e.dossier.campaignResults);
    e.dossier.campaignResults[0] = 0;
    e.dossier.campaignResults[1] = 3; // a loss: no medal
    e.dossier.campaignResults[2] = 1;
    e.dossier.kills[5] = 4;
    ClickAndPump(382 + 38 * 4, 555);
    ASSERT_EQ(gGameMode, GAME_MODE_HIGH_SCORES);
    EXPECT_TRUE(Active(HIGH_SCORE_DOSSIER));
    EXPECT_FALSE(Active(HIGH_SCORE_DOSSIER + 1));
    ClickHotspot(HIGH_SCORE_DOSSIER);
    ASSERT_EQ(gGameMode, GAME_MODE_DOSSIER);
    EXPECT_EQ(gDossierShown, 0);
    // The dossier shown is the one inside the table, not a copy of it.
    EXPECT_EQ(ShownDossier(), &gHighScoreTable[0].dossier);
    EXPECT_EQ(SelectDossierToShow(), 2);
    EXPECT_FALSE(Active(DOSSIER_RENAME)); // no renaming of a high-score commander
    // The panel holds every entry of the screen but the whole-screen one, each medal at its size in its place.
    ASSERT_GE(gDossierShapes.count, 4u);
    const ShapeFrame& panel = gDossierShapes.frames[3];
    for (int i = 0; i <= DOSSIER_LEAVE; i++) {
        const Hotspot& h = gHotspotList[i];
        // The panel's top left corner is at (242, 54). Right and bottom edges are inclusive, so
        // they must stay strictly below corner plus size.
        EXPECT_TRUE(h.left >= 242 && h.top >= 54 && h.right < 242 + panel.width && h.bottom < 54 + panel.height)
            << "entry " << i;
        if (i >= DOSSIER_MEDAL && i < DOSSIER_MEDAL + DOSSIER_MEDALS && (h.flags & HOTSPOT_VISIBLE)) {
            // A medal's picture number is its frame index plus 11: picture 15 is frame 4. Hidden
            // medals are skipped above, before their picture is used.
            const ShapeFrame& medal = gDossierShapes.frames[h.picture - 11];
            // Inclusive edges again: an entry from 10 to 19 is 10 pixels wide, hence the + 1.
            EXPECT_TRUE(medal.width <= h.right - h.left + 1 && medal.height <= h.bottom - h.top + 1) << "medal " << i;
        }
    }
    ClickHotspot(DOSSIER_LEAVE);
    EXPECT_EQ(gGameMode, GAME_MODE_HIGH_SCORES);
    ClickHotspot(HIGH_SCORE_LEAVE);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    // Looking at the scores and a dossier must leave no campaign marked as running.
    EXPECT_EQ(gCampaignRunning, 0);
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
}

TEST_F(CopiedGameTest, TheHighScoresHaveATitleAndAnEmptyTableSaysSo) {
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    GoTo(GAME_MODE_HIGH_SCORES);
    Pump();
    // Both counts are taken while the table is empty. After one entry is added the title must give
    // the same count and the message must be gone.
    int title = TextPixels(200, 14, 600, 34, 9), empty = TextPixels(170, 255, 630, 275, 9);
    gHighScoreTable[0].used = 1;
    strcpy(gHighScoreTable[0].dossier.commander, "Ann");
    // The mode is entered again so that the second counts come from a frame drawn with the new
    // entry.
    GoTo(GAME_MODE_HIGH_SCORES);
    Pump();
    EXPECT_GT(title, 100);
    EXPECT_GT(empty, 100) << "the empty table says so";
    EXPECT_EQ(TextPixels(170, 255, 630, 275, 9), 0) << "a table with a score does not";
    EXPECT_EQ(TextPixels(200, 14, 600, 34, 9), title);
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    GoTo(GAME_MODE_START_SCREEN);
}

TEST_F(CopiedGameTest, TwentyCampaignMedalsShowEighteen) {
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
    gHighScoreTable[0].used = 1;
    // Every result is 0, so each of them would earn a medal, yet the count stops at 18.
    memset(gHighScoreTable[0].dossier.campaignResults, 0, DOSSIER_CAMPAIGN_RESULTS);
    gDossierShown = 0;
    gCampaignRunning = 1;
    EXPECT_EQ(SelectDossierToShow(), 18);
    gCampaignRunning = 0;
    EXPECT_EQ(SelectDossierToShow(), 0); // medals only in a campaign
    gDossierShown = -1;
    memset(gHighScoreTable, 0, sizeof gHighScoreTable);
}

} // namespace
