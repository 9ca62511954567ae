// AirMenu.h -- the air-mission menu (mode 34) and the air-supremacy screen (mode 37)
#pragma once

void RegisterAirScreens();
