// main.cpp -- the launcher's entry point: vordane-launcher KEY [arguments for the program]
#include "launcher/Launcher.h"

int main(int argc, char** argv) { return LauncherMain(argc, argv); }
