// MapEffects.h -- the firing and explosion effects shown over map objects
#pragma once
#include <cstdint>

// First frame and frame count of the firing effect for an equipment class and facing.
void FiringFrames(int equipClass, uint32_t equipFlags, int facing, int* first, int* count, bool* mirrored);
void AnimateFiring(int object);
void AnimateExplosion(int object);
