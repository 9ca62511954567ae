// Seams.h -- what the launcher asks of the system: the mount table and message boxes
#pragma once
#include "platform/sdl/StandaloneBox.h"
#include <string>

// Set to the real calls; tests put a written table and a recording box in their place.
struct LauncherSeams {
    // The search reads the mount table afresh for every round over the media.
    std::string (*readMountTable)();
    // The disc prompt and the start failure; true for OK.
    bool (*showBox)(const char* title, const char* text, StandaloneBoxKind kind);
};
extern LauncherSeams gLauncherSeams;
