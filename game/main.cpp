// main.cpp -- the game program's entry point: hands the screens to start-up, then runs the game
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "engine/TurnClock.h"
#include "screens/ScreenModes.h"

int main(int argc, char** argv) {
    gRegisterScreenModes = RegisterScreenModes;
    InstallSoundSeams();
    InstallMovieSeams();
    InstallTurnClockSeams();
    return GameMain(argc, argv);
}
