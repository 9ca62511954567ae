// Install.h -- fills the rules' send hooks and the engine's network seams at start-up
#pragma once

// The program's entry hands it to start-up through gSeams.registerNetworkPlay.
void InstallNetworkPlay();
