// SpriteBatch.h -- sprite draws onto one target gathered in order and done at once, leaving out what later opaque sprites cover
#pragma once
#include "engine/DrawTarget.h"
#include <cstdint>

struct ShapeSet;

// Starts gathering draws onto target; draws still gathered are done first.
void BeginSpriteBatch(const DrawTarget* target);
// Draws as DrawShapeClipped(target, set, frame, x, y, flags) would, in the order gathered.
void QueueSprite(const ShapeSet* set, int frame, int x, int y, uint32_t flags);
// Blends as DrawShapeTranslucent(target, set, frame, x, y, percent) would.
void QueueBlend(const ShapeSet* set, int frame, int x, int y, int percent);
// Does the gathered draws: the picture of drawing them one by one, without writing the pixels
// that a later sprite's opaque rectangle covers again.
void DrawSpriteBatch();
