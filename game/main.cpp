// main.cpp -- the game program's entry point: hands the screens to start-up, then runs the game
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "engine/TurnClock.h"
#include "multiplayer/Install.h"
#include "multiplayer/LobbyLaunch.h"
#include "opponent/SelfPlay.h"
#include "platform/Files.h"
#include "screens/ScreenModes.h"
#include "editor/EditorModes.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// vordane --selfplay SCENARIO [--seed N] [--fog]: the computer plays both sides without a
// window and prints the result; exit 0 for a decided result with no refused action.
static int SelfPlay(int argc, char** argv) {
    const char* scenario = nullptr;
    SelfPlayOptions options{1, false, 0};
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--selfplay") && i + 1 < argc)
            scenario = argv[++i];
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc)
            options.seed = int32_t(strtol(argv[++i], nullptr, 10));
        else if (!strcmp(argv[i], "--fog"))
            options.keepFog = true;
        else {
            fprintf(stderr, "usage: vordane --selfplay SCENARIO [--seed N] [--fog]\n");
            return 2;
        }
    }
    if (!scenario) {
        fprintf(stderr, "usage: vordane --selfplay SCENARIO [--seed N] [--fog]\n");
        return 2;
    }
    if (!SetDataFolders() || !LoadSelfPlayScenario(scenario)) {
        fprintf(stderr, "vordane: the scenario %s could not be loaded\n", scenario);
        return 1;
    }
    SelfPlayResult r;
    bool decided = PlayComputerGame(options, &r);
    printf("result %d side %d turn %d player-turns %d moves %u attacks %u refused %u\n", r.result, r.winningSide,
           r.gameTurns, r.playerTurns, r.moves, r.attacks, r.refusedActions);
    return decided && r.refusedActions == 0 ? 0 : 3;
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (!strcmp(argv[i], "--selfplay"))
            return SelfPlay(argc, argv);
    // Network settings lead straight into a session; anything else on the line is refused.
    LobbySettings lobby;
    char error[200];
    if (!ParseLobbySettings(argc, argv, &lobby, error, sizeof error)) {
        fprintf(stderr, "%s\nusage: vordane [--host|--join] --name NAME [--connection lan|tcp] [--address HOST]\n"
                        "               [--session NAME] [--players 2|3|4]\n"
                        "       vordane --selfplay SCENARIO [--seed N] [--fog]\n",
                error);
        return 2;
    }
    SetLobbySettings(lobby);
    gRegisterScreenModes = RegisterScreenModes;
    gRegisterEditorModes = RegisterEditorModes;
    InstallSoundSeams();
    InstallMovieSeams();
    InstallTurnClockSeams();
    gRegisterNetworkPlay = InstallNetworkPlay;
    return GameMain(argc, argv);
}
