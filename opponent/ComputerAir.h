// ComputerAir.h -- the computer opponent's air missions: reconnaissance and the three kinds of strike
#pragma once

void FlyComputerReconMissions(int player);
void FlyComputerStrikeMissions(int player);
void FlyComputerAirDefenceStrikes(int player);
void FlyComputerSupportStrikes(int player);
