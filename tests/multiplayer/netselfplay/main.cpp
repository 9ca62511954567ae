// netselfplay [GAMES [SCENARIO SEED MACHINES]]: whole network games between computer players on 127.0.0.1
// (the demo scenarios in turn, two to four machines, a new seed each game, or the one game named); prints
// what each game compared and the totals.
#include "tests/multiplayer/NetSelfPlay.h"
#include <cstdlib>

int main(int argc, char** argv) {
    int games = argc > 1 ? atoi(argv[1]) : 100;
    struct Kind {
        const char* scenario;
        int machines;
    };
    Kind KINDS[] = {{"demo.scn", 2}, {"demo.scn", 3}, {"demo3p.scn", 3}, {"demo4p.scn", 4}};
    int kinds = int(sizeof KINDS / sizeof KINDS[0]);
    int32_t firstSeed = 1;
    if (argc > 4) {
        KINDS[0] = {argv[2], atoi(argv[4])};
        kinds = 1;
        firstSeed = atoi(argv[3]);
    }
    int messages = 0, turnEnds = 0, outOfStep = 0, unfinished = 0;
    for (int g = 0; g < games; g++) {
        const Kind& k = KINDS[g % kinds];
        int32_t seed = firstSeed + g / kinds;
        netselfplay::Outcome o = netselfplay::Run({k.scenario, seed, k.machines, nullptr});
        bool finished = true, reported = false;
        for (const netselfplay::Ending& e : o.endings) {
            finished = finished && e.code == 0 && e.result != 255;
            reported = reported || e.mismatches > 0;
        }
        messages += o.messages;
        turnEnds += o.turnEnds;
        outOfStep += o.outOfStep || reported ? 1 : 0;
        unfinished += finished ? 0 : 1;
        printf("game %d: %s seed %d, %d machines: %d messages, %d turn ends compared%s%s%s\n", g + 1, k.scenario, seed,
               k.machines, o.messages, o.turnEnds, finished ? "" : ", UNFINISHED",
               o.outOfStep || reported ? ", OUT OF STEP: " : "", o.firstDifference.c_str());
        fflush(stdout);
    }
    printf("games %d, messages %d, turn ends %d, games out of step %d, games unfinished %d\n", games, messages,
           turnEnds, outOfStep, unfinished);
    return outOfStep || unfinished ? 1 : 0;
}
