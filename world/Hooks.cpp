// Hooks.cpp -- the one seam through which the rules reach the screen, sound, timing and network
#include "world/Hooks.h"

WorldHooks gHooks = {};

void ResetWorldHooks() { gHooks = WorldHooks{}; }

void HookRequestRedraw(bool now) {
    if (gHooks.requestRedraw)
        gHooks.requestRedraw(now);
}

