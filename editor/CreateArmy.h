// CreateArmy.h -- the create-army dialog of the hex-editing screen
#pragma once

bool RunCreateArmyDialog();
