// Hooks.h -- the one seam through which the rules reach the screen, sound, timing and network
#pragma once
#include <cstdint>

// Each member is filled by the engine at start-up; a null member does nothing, so the
// rules run headless. Tests fill members with recorders. Call the Hook... wrappers, never
// the members directly, so an unset member is always safe.
struct WorldHooks {
    void (*requestRedraw)(bool now);
};

extern WorldHooks gHooks;

// Back to the defaults: every member null.
void ResetWorldHooks();

void HookRequestRedraw(bool now);
