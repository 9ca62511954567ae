// ArtCanvas.h -- the demo pictures' canvas: colours, lines, shapes and digits in 16-bit pixels, and their encoding
#pragma once
#include "engine/Shape.h"
#include <cstdint>
#include <initializer_list>
#include <vector>

struct Canvas {
    int w, h, x, y, fullW, fullH; // x, y, full size: placement inside the full picture
    std::vector<uint16_t> px;
};

uint16_t C(int r, int g, int b);
uint16_t Shade(uint16_t c, int percent);
uint16_t Grey(uint16_t c);

const uint16_t KEY = SHAPE_FILE_KEY;
const uint16_t INK = C(16, 16, 20);
const uint16_t PANEL = C(44, 56, 74);
const uint16_t TRIM = C(206, 176, 96);
const uint16_t FACE = C(92, 112, 142);
const uint16_t LIGHT = C(230, 226, 206);
const uint16_t FIELD = C(24, 30, 40); // the inside of value fields
const uint16_t SIDE_COLOUR[2] = {C(120, 140, 90), C(190, 160, 110)};
const uint16_t PLAYER_COLOUR[4] = {C(70, 110, 200), C(200, 70, 60), C(90, 170, 80), C(220, 190, 60)};

const uint16_t STRIKE = C(236, 72, 56); // attacks and aiming
const uint16_t WATER = C(90, 150, 220);
const uint16_t EMBLEM = C(40, 46, 60); // symbols drawn on a shield

enum { NORMAL, PRESSED, GREYED }; // a button's states

Canvas Make(int w, int h, uint16_t fill = KEY);
void Put(Canvas& c, int x, int y, uint16_t col);
void Fill(Canvas& c, int x, int y, int w, int h, uint16_t col);
void Box(Canvas& c, int x, int y, int w, int h, uint16_t col);
void Line(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col, int thick = 1);
void Disc(Canvas& c, int cx, int cy, int r, uint16_t col);
void Ring(Canvas& c, int cx, int cy, int r, uint16_t col);
void HexFill(Canvas& c, int left, int top, uint16_t col);
void HexOutline(Canvas& c, int left, int top, uint16_t col, int thick);
void Digit(Canvas& c, int x, int y, int d, int scale, uint16_t col);
void Number(Canvas& c, int x, int y, int n, int scale, uint16_t col);
// The face of a button in its state: pressed or checked reads at a glance.
uint16_t FaceOf(int state);
void FillPolygon(Canvas& c, std::initializer_list<int> xy, uint16_t col);
void Arrow(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col);
void PutScaled(Canvas& dst, const Canvas& src, int x, int y, int w, int h);
bool EncodeCanvases(const std::vector<Canvas>& frames, std::vector<uint8_t>& out);
