// SelfPlay.cpp -- a scenario played between computer sides from its first turn to its result, headless
#include "opponent/SelfPlay.h"
#include "opponent/TurnDriver.h"
#include "platform/Files.h"
#include "world/Airpower.h"
#include "world/Dossier.h"
#include "world/Equipment.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Turn.h"

bool LoadSelfPlayScenario(const char* scenarioName) {
    char path[PATH_SIZE];
    if (!MakeInstallPath("zr1-eqp.eqp", path) || !LoadEquipmentFile(path))
        return false;
    if (!MakeScenarioPath(scenarioName, path))
        return false;
    ClearPlayerTable();
    gTurn = 0;
    return LoadScenarioFile(path, false, true);
}

// Fog stays on: the view is the current player's own, as a person of that slot would see it.
static void KeepFogOn() {
    if (gCurrentPlayer < 0 || gCurrentPlayer >= MAX_PLAYERS)
        return;
    gFogOfWar = 1;
    gViewPlayer = gCurrentPlayer;
    gViewSide = gPlayerTable[gCurrentPlayer].side;
    UpdateSpotting(gCurrentPlayer);
    SpotEnemyUnits(gViewSide);
}

static void AddCounters(SelfPlayResult* out) {
    out->moves += gAiCounters.moves;
    out->attacks += gAiCounters.attacks;
    out->moveMapFills += gAiCounters.moveMapFills;
    out->attackPreviews += gAiCounters.attackPreviews;
    out->refusedActions += gAiCounters.refusedActions;
    out->airMissions += gAiCounters.airMissions;
}

static int SlotsInUse() {
    int slots = 0;
    for (const PlayerSlot& s : gPlayerTable)
        slots += s.playing == 1;
    return slots;
}

bool StartComputerGame(int32_t seed) {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        const PlayerSetup& s = gScenarioHeader.players[i];
        if (!s.nations[0]) {
            gPlayerTable[i].playing = 0;
            continue;
        }
        SetPlayerSlot(i, s.side, s.aiStance);
        gPlayerTable[i].computer = 1;
    }
    if (SlotsInUse() == 0)
        return false;
    gMultiPlayerActive = false;
    gEditorActive = false;
    gMySlot = -1;
    // As the start screen begins a game: fresh dossiers outside a campaign, and fog on until the
    // first turn finds no person to see with.
    if (!gCampaignRunning)
        ClearDossiers();
    gFogOfWar = 1;
    // The dice ignore a seed equal to the last one: step off it first so the run repeats.
    SetRandomSeed(seed + 1, __LINE__, __FILE__);
    SetRandomSeed(seed, __LINE__, __FILE__);
    // The load rolled the air points before the seed: roll them again from it.
    RollStartAirPoints();
    ResetComputerOpponent();
    StartFirstRound(true, false);
    return true;
}

bool PlayComputerGame(const SelfPlayOptions& options, SelfPlayResult* out, void (*betweenTurns)(), bool (*endTurn)()) {
    *out = SelfPlayResult{};
    out->result = RESULT_UNDECIDED;
    if (!StartComputerGame(options.seed))
        return false;
    int slots = SlotsInUse();
    int cap = options.maxPlayerTurns > 0 ? options.maxPlayerTurns : 4 * slots * (gScenarioHeader.totalTurns + 2);
    while (gGameResult == RESULT_UNDECIDED && out->playerTurns < cap) {
        if (options.keepFog)
            KeepFogOn();
        gAiCounters = {};
        if (gFogOfWar)
            out->foggedTurns++;
        PlayComputerTurn(gCurrentPlayer);
        AddCounters(out);
        out->playerTurns++;
        if (gGameResult != RESULT_UNDECIDED)
            break;
        if (endTurn) {
            if (!endTurn())
                break;
        } else if (StartNextPlayerTurn(false) == -1) {
            StartNewRound(true, false);
        }
        if (betweenTurns && gGameResult == RESULT_UNDECIDED)
            betweenTurns();
    }
    out->result = gGameResult;
    out->winningSide = gWinningSide;
    out->gameTurns = gTurn;
    return gGameResult != RESULT_UNDECIDED;
}
