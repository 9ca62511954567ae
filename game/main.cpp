// main.cpp -- the game program's entry point: hands the screens to start-up, then runs the game
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "multiplayer/Install.h"
#include "screens/ScreenModes.h"

int main(int argc, char** argv) {
    gRegisterScreenModes = RegisterScreenModes;
    gRegisterNetworkPlay = InstallNetworkPlay;
    return GameMain(argc, argv);
}
