// main.cpp -- the game program's entry point: hands the screens, editor, network, sound, movies and clock to start-up, then runs the game
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "multiplayer/GamePage.h"
#include "engine/Movie.h"
#include "engine/Seams.h"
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

static const char USAGE[] = "usage: vordane [--host|--join] --name NAME [--connection lan|tcp] [--address HOST]\n"
                            "               [--session NAME] [--players 2|3|4]\n"
                            "       vordane --selfplay SCENARIO [--seed N] [--fog]\n"
                            "       vordane --selfplay SCENARIO [--seed N] --host|--join --name NAME [...]\n";

// The networked self-play: this machine joins or hosts the session as the network options say, the
// computer plays its slot through the network layer, and the host starts SCENARIO once all have joined.
static int NetSelfPlay(const char* scenario, int32_t seed, int argc, char** argv) {
    LobbySettings lobby;
    char error[200];
    if (!ParseLobbySettings(argc, argv, &lobby, error, sizeof error) || !SetNetSelfPlay(scenario, seed)) {
        fprintf(stderr, "%s\n%s", lobby.given ? error : "a scenario file name of at most 19 characters", USAGE);
        return 2;
    }
    SetLobbySettings(lobby);
    gComputerPlaysOwnSlot = 1;
    return -1;
}

// vordane --selfplay SCENARIO [--seed N] [--fog]: the computer plays both sides without a
// window and prints the result; exit 0 for a decided result with no refused action. With network
// options, the networked self-play instead (-1: the game runs on).
static int SelfPlay(int argc, char** argv) {
    const char* scenario = nullptr;
    SelfPlayOptions options{1, false, 0};
    char* rest[64] = {argv[0]};
    int restCount = 1;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--selfplay") && i + 1 < argc)
            scenario = argv[++i];
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc)
            options.seed = int32_t(strtol(argv[++i], nullptr, 10));
        else if (!strcmp(argv[i], "--fog"))
            options.keepFog = true;
        else if (restCount < 64)
            rest[restCount++] = argv[i];
    }
    if (!scenario) {
        fputs(USAGE, stderr);
        return 2;
    }
    if (restCount > 1)
        return NetSelfPlay(scenario, options.seed, restCount, rest);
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
    bool lobbySet = false;
    for (int i = 1; i < argc; i++)
        if (!strcmp(argv[i], "--selfplay")) {
            int code = SelfPlay(argc, argv);
            if (code >= 0)
                return code;
            lobbySet = true;
            break;
        }
    // Network settings lead straight into a session; anything else on the line is refused.
    LobbySettings lobby;
    char error[200];
    if (!lobbySet && !ParseLobbySettings(argc, argv, &lobby, error, sizeof error)) {
        fprintf(stderr, "%s\n%s", error, USAGE);
        return 2;
    }
    if (!lobbySet)
        SetLobbySettings(lobby);
    gSeams.registerScreenModes = RegisterScreenModes;
    gSeams.registerEditorModes = RegisterEditorModes;
    InstallSoundSeams();
    InstallMovieSeams();
    InstallTurnClockSeams();
    gSeams.registerNetworkPlay = InstallNetworkPlay;
    return GameMain(argc, argv);
}
