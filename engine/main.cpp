// main.cpp -- the game program's entry point
#include "engine/Drovik97.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
