// ArtScreens.h -- each interface set's frames by role, with the pictures particular to single screens
#pragma once
#include "ArtCanvas.h"
#include <vector>

std::vector<Canvas> InterfaceSet(const char* name, int count);
