// DrawTarget.h -- a rectangle of a surface that pictures are drawn into
#pragma once
#include "platform/Surface.h"
#include <cstdint>

struct DrawTarget {
    int32_t left, top, right, bottom; // inclusive
    Surface* surface;
};
