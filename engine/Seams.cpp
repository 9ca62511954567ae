// Seams.cpp -- the engine core's calls into subsystems and screens, empty until their modules fill them
#include "engine/Seams.h"

EngineSeams gSeams;
