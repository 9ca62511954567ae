// CampaignFlow.cpp -- what a person sees between campaign scenarios: result and opening texts, the reward, the end
#include "screens/CampaignFlow.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/Seams.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "screens/InspectUnit.h"
#include "screens/Start.h"
#include "screens/Unitpanel.h"
#include "world/Campaign.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"

// Plays the steps between two campaign scenarios: movie, briefing text with its voice, reward unit
// and new-equipment list, then the next turn. RegisterCampaignFlow hands the steps to gHooks,
// through which the world code reaches them. The steps share gCampaignBlock, the index of the
// current block, and gLastCampaignResult, which decides on the reward. LeaveCampaignScenario
// starts the move to the next block and falls back to the start screen when that fails.
enum { PANEL_LEFT = 190, PANEL_RIGHT = 590, PANEL_CENTRE_Y = 300 };

// A name that is not a bare file name is dropped before the music stops, so a refused movie
// changes nothing.
static void PlayCampaignMovie(const char* name) {
    if (!IsBareFileName(name))
        return;
    StopMusic();
    CallSeam(gSeams.playMovie, name);
}

// The view on player slot 0's first unit on the map, or the map's top-left corner.
static void CentreOnFirstUnit() {
    for (const Unit& u : gUnitTable[0])
        if (u.status == UNIT_ON_MAP) {
            CentreViewOnHex(u.col, u.row);
            return;
        }
    gMapScrollX = gMapScrollY = 0;
}

// A campaign text (a stem in the scenario folder) with its voice until a click; false when it
// does not load.
static bool ShowCampaignText(const char* stem, const char* voice) {
    char path[PATH_SIZE];
    // The tests run left to right: the stem is checked before a path is built from it, and the
    // view and mode change only once the text has loaded.
    if (!stem[0] || !IsBareFileName(stem) || !MakeScenarioPath(stem, path) || !LoadTextFile(path))
        return false;
    DebugPrint("CAMPAIGN TEXT = %s \n", stem);
    CentreOnFirstUnit();
    SetGameMode(GAME_MODE_MAP_BACKDROP, false);
    if (voice[0])
        PlayMusicFile(voice);
    ShowMessageUntilClick(TextFileText());
    return true;
}

static void ShowCampaignResultText(int result) {
    // A block index past the table falls back to block 0, and a result outside the table shows no
    // text.
    int block = gCampaignBlock < CAMPAIGN_MAX_BLOCKS ? gCampaignBlock : 0;
    if (result >= 0 && result < CAMPAIGN_RESULT_KINDS)
        ShowCampaignText(gCampaign.blocks[block].conditions[result].text,
                         gCampaign.blocks[block].conditions[result].voice);
}

void GiveCampaignReward() {
    bool first = gCampaignBlock == 0;
    // The first block has no scenario before it to reward. Later, result 0 earns a unit, and so
    // does any other result once gRewardGate reaches 100.
    if (!first && (gLastCampaignResult == 0 || gRewardGate > 99)) {
        int equipment = PickRewardEquipment();
        if (equipment > 0) {
            NewUnitSpec spec = {uint16_t(equipment), 0, 0, 0, 0, 0, -1};
            int ix = AddNewUnit(spec);
            if (ix >= 0) {
                Unit& u = gUnitTable[0][ix];
                u.nation = gScenarioHeader.players[0].nations[0];
                u.flags |= UNIT_NO_VALUE;
                // Set before the panel opens. This path returns without listing the new equipment;
                // with nothing to give or no unit added, the list comes at once.
                gUnitPanel.rewardUnitShown = 1;
                OpenUnitPanel(&u);
                return;
            }
        }
    }
    ListNewCampaignEquipment();
}

void ListNewCampaignEquipment() {
    ListNewEquipmentAndStartTurn(gScenarioHeader.players[0].nations[0], gPreviousScenarioYear, gPreviousScenarioMonth,
                                 gNextScenarioYear, gNextScenarioMonth);
}

static void OpenCampaignScenario() {
    CallSeam(gSeams.setCursorShape, 0);
    const CampaignBlock& b = gCampaign.blocks[gCampaignBlock];
    // The scenario's own music starts last, because the movie stops the music and the voice plays
    // through the music player.
    StopMusic();
    PlayCampaignMovie(b.openMovie);
    ShowCampaignText(b.openText, b.openVoice);
    GiveCampaignReward();
    PlayScenarioMusic();
}

static void EndCampaign(bool won) {
    gCampaignRunning = 0;
    SetGameMode(won ? GAME_MODE_HIGH_SCORES : GAME_MODE_START_SCREEN, true);
}

static void OpenCampaignPurchase() { SetGameMode(GAME_MODE_ARMY, true); }

void LeaveCampaignScenario() {
    // A false return alone does not mean failure: EndCampaign may already have switched to the
    // high scores or the start screen, so the mode is checked as well.
    if (AdvanceCampaign(gCampaignBlock, CampaignResultOfScenario()) || gGameMode == GAME_MODE_HIGH_SCORES ||
        gGameMode == GAME_MODE_START_SCREEN)
        return;
    // A block that does not load ends the campaign where the person can choose again.
    ShowMessage(gLoadRefusal[0] ? gLoadRefusal : "The next campaign scenario could not be loaded.");
    gCampaignRunning = 0;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

void RegisterCampaignFlow() {
    gHooks.playCampaignMovie = PlayCampaignMovie;
    gHooks.showCampaignResultText = ShowCampaignResultText;
    gHooks.openCampaignScenario = OpenCampaignScenario;
    gHooks.endCampaign = EndCampaign;
    gHooks.openCampaignPurchase = OpenCampaignPurchase;
}
