// Install.h -- fills the rules' send hooks and the engine's network seams, and registers the set-up screen, at start-up
#pragma once

// The program's entry hands it to start-up through gSeams.registerNetworkPlay.
void InstallNetworkPlay();
