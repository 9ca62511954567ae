// MapKeys.h -- the map screen's keyboard commands (the command column of mode 5)
#pragma once

// One command of accelerator table 102 on the map screen; a command the screen does not know does nothing.
void MapScreenCommand(int command);
