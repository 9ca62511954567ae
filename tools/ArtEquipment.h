// ArtEquipment.h -- pictures of equipment and air missions: soldiers, vehicles, aircraft, ships, class and mission pictures
#pragma once
#include "ArtCanvas.h"

void Figure(Canvas& c, int cx, int cy, uint16_t col);
void Tank(Canvas& c, int cx, int cy, uint16_t col, uint16_t back);
void PlaneFromAbove(Canvas& c, int cx, int cy, int s, uint16_t col);
void Helicopter(Canvas& c, int cx, int cy, uint16_t col);
void Ship(Canvas& c, int cx, int cy, uint16_t col, bool cargo);
void Crosshair(Canvas& c, int cx, int cy, int r, uint16_t col);
void Blade(Canvas& c, int x0, int y0, int x1, int y1, uint16_t blade, uint16_t grip);
void Shield(Canvas& c, int cx, int cy);
void ClassPicture(Canvas& c, int equipClass, int cx, int cy, uint16_t col, uint16_t back);
void MissionPicture(Canvas& c, int mission, int cx, int cy, uint16_t col, uint16_t back);
