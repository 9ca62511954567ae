// ArtEquipment.cpp -- pictures of equipment and air missions: soldiers, vehicles, aircraft, ships, class and mission pictures
#include "ArtEquipment.h"
#include "ArtIcons.h"
#include "world/Unit.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include <cmath>

void Figure(Canvas& c, int cx, int cy, uint16_t col) { // a soldier standing, about 24 high
    Disc(c, cx, cy - 9, 3, col);
    Fill(c, cx - 4, cy - 15, 9, 5, col); // the helmet
    FillPolygon(c, {cx - 4, cy - 5, cx + 5, cy - 5, cx + 4, cy + 3, cx - 3, cy + 3}, col);
    Line(c, cx - 2, cy + 3, cx - 3, cy + 11, col, 2);
    Line(c, cx + 2, cy + 3, cx + 3, cy + 11, col, 2);
    Line(c, cx - 4, cy - 4, cx - 6, cy + 3, col, 2);
    Line(c, cx + 4, cy - 4, cx + 6, cy + 3, col, 2);
}
void Tank(Canvas& c, int cx, int cy, uint16_t col, uint16_t back) { // side view, about 28 x 15
    Disc(c, cx - 9, cy + 4, 3, col);
    Disc(c, cx + 9, cy + 4, 3, col);
    Fill(c, cx - 9, cy + 1, 19, 7, col);
    for (int k = -1; k <= 1; k++)
        Fill(c, cx + k * 6 - 1, cy + 3, 2, 2, back);
    FillPolygon(c, {cx - 12, cy + 1, cx + 13, cy + 1, cx + 10, cy - 3, cx - 10, cy - 3}, col);
    FillPolygon(c, {cx - 6, cy - 3, cx + 5, cy - 3, cx + 3, cy - 7, cx - 4, cy - 7}, col);
    Line(c, cx + 4, cy - 5, cx + 15, cy - 5, col, 2);
}
void PlaneFromAbove(Canvas& c, int cx, int cy, int s, uint16_t col) { // nose up, span 2 s
    Line(c, cx, cy - s, cx, cy + s, col, 3);
    FillPolygon(c,
                {cx - 1, cy - s / 3, cx + 2, cy - s / 3, cx + s + 1, cy + s / 4, cx + s + 1, cy + s / 2, cx - s,
                 cy + s / 2, cx - s, cy + s / 4},
                col);
    FillPolygon(c, {cx - 1, cy + s * 2 / 3, cx + 2, cy + s * 2 / 3, cx + s / 2 + 1, cy + s + 1, cx - s / 2, cy + s + 1},
                col);
}
void Helicopter(Canvas& c, int cx, int cy, uint16_t col) { // side view, nose left, about 28 x 18
    FillPolygon(c, {cx - 10, cy + 1, cx - 7, cy - 4, cx + 2, cy - 4, cx + 4, cy + 4, cx - 8, cy + 4}, col);
    Line(c, cx + 2, cy - 1, cx + 15, cy - 2, col, 2);
    Line(c, cx + 15, cy - 6, cx + 15, cy + 1, col, 2);
    Fill(c, cx - 3, cy - 7, 2, 3, col);
    Line(c, cx - 14, cy - 8, cx + 10, cy - 8, col, 2);
    Line(c, cx - 7, cy + 4, cx - 7, cy + 7, col);
    Line(c, cx + 1, cy + 4, cx + 1, cy + 7, col);
    Line(c, cx - 11, cy + 8, cx + 4, cy + 8, col, 2);
}
void Ship(Canvas& c, int cx, int cy, uint16_t col, bool cargo) { // side view, about 30 x 14, waterline at cy + 6
    FillPolygon(c, {cx - 15, cy, cx + 16, cy, cx + 11, cy + 7, cx - 11, cy + 7}, col);
    if (cargo) {
        for (int k = 0; k < 2; k++)
            Fill(c, cx - 10 + k * 7, cy - 5, 6, 5, TRIM), Box(c, cx - 10 + k * 7, cy - 5, 6, 5, INK);
        Fill(c, cx + 5, cy - 7, 6, 7, col);
    } else {
        Fill(c, cx - 6, cy - 5, 12, 5, col);
        Fill(c, cx - 2, cy - 9, 4, 4, col);
        Line(c, cx + 8, cy - 1, cx + 13, cy - 4, col, 2);
    }
    for (int x = cx - 16; x <= cx + 14; x += 6) {
        Line(c, x, cy + 10, x + 3, cy + 8, WATER);
        Line(c, x + 3, cy + 8, x + 6, cy + 10, WATER);
    }
}
void Crosshair(Canvas& c, int cx, int cy, int r, uint16_t col) {
    Ring(c, cx, cy, r, col);
    Fill(c, cx - r - 3, cy, 7, 1, col), Fill(c, cx + r - 3, cy, 7, 1, col);
    Fill(c, cx, cy - r - 3, 1, 7, col), Fill(c, cx, cy + r - 3, 1, 7, col);
}
void Blade(Canvas& c, int x0, int y0, int x1, int y1, uint16_t blade, uint16_t grip) { // handle at x0, y0
    int gx = x0 + (x1 - x0) / 4, gy = y0 + (y1 - y0) / 4;
    Line(c, gx, gy, x1, y1, blade, 2);
    Line(c, x0, y0, gx, gy, grip, 3);
    Line(c, gx - (y1 - y0) / 6, gy + (x1 - x0) / 6, gx + (y1 - y0) / 6, gy - (x1 - x0) / 6, grip, 2);
}
void Shield(Canvas& c, int cx, int cy) { // about 23 x 27, the emblem's middle near cx, cy - 2
    FillPolygon(c,
                {cx - 12, cy - 14, cx + 13, cy - 14, cx + 13, cy - 1, cx + 7, cy + 8, cx + 1, cy + 13, cx, cy + 13,
                 cx - 6, cy + 8, cx - 12, cy - 1},
                LIGHT);
    FillPolygon(c,
                {cx - 10, cy - 12, cx + 11, cy - 12, cx + 11, cy - 1, cx + 6, cy + 7, cx + 1, cy + 11, cx, cy + 11,
                 cx - 5, cy + 7, cx - 10, cy - 1},
                TRIM);
}

// A gun on its wheel, the barrel raised by degrees, about 30 x 20; the trail runs back to the left.
static void Gun(Canvas& c, int cx, int cy, uint16_t col, uint16_t back, int degrees, int barrel) {
    double a = degrees * M_PI / 180;
    Line(c, cx, cy, cx + int(std::lround(barrel * std::cos(a))), cy - int(std::lround(barrel * std::sin(a))), col, 3);
    Line(c, cx - 1, cy + 3, cx - 14, cy + 8, col, 2);
    FillPolygon(c, {cx - 3, cy - 5, cx + 3, cy - 5, cx + 3, cy + 3, cx - 3, cy + 3}, col);
    Disc(c, cx, cy + 5, 5, col);
    Disc(c, cx, cy + 5, 2, back);
}
static void Wheels(Canvas& c, int cx, int cy, int n, int gap, uint16_t col, uint16_t back) {
    for (int k = 0; k < n; k++) {
        int x = cx - (n - 1) * gap / 2 + k * gap;
        Disc(c, x, cy, 3, col);
        Put(c, x, cy, back);
    }
}
static void Truck(Canvas& c, int cx, int cy, uint16_t col, uint16_t back) { // side view, cab right, about 28 x 16
    Fill(c, cx - 13, cy - 6, 18, 10, col);
    FillPolygon(c, {cx + 6, cy - 6, cx + 10, cy - 6, cx + 14, cy - 1, cx + 14, cy + 4, cx + 6, cy + 4}, col);
    Fill(c, cx + 8, cy - 4, 3, 3, back);
    Wheels(c, cx, cy + 6, 3, 10, col, back);
}
// The picture of an equipment class, about 30 x 24 around (cx, cy): what a player knows it by.
void ClassPicture(Canvas& c, int equipClass, int cx, int cy, uint16_t col, uint16_t back) {
    switch (equipClass) {
    case CLASS_INFANTRY: Figure(c, cx, cy + 2, col); break;
    case CLASS_TANK: Tank(c, cx - 1, cy + 1, col, back); break;
    case CLASS_RECON: // an armoured car with its aerial
        FillPolygon(c, {cx - 13, cy + 4, cx + 13, cy + 4, cx + 10, cy - 3, cx - 10, cy - 3}, col);
        Fill(c, cx - 4, cy - 7, 8, 4, col);
        Line(c, cx + 3, cy - 7, cx + 8, cy - 14, col);
        Wheels(c, cx, cy + 6, 3, 9, col, back);
        break;
    case CLASS_ANTITANK: Gun(c, cx + 2, cy + 1, col, back, 4, 17); break;
    case CLASS_FLAK: // a light gun on a cross mount, pointing at the sky
        Line(c, cx - 12, cy + 10, cx + 12, cy + 10, col, 2);
        Line(c, cx - 8, cy + 10, cx, cy + 3, col, 2), Line(c, cx + 8, cy + 10, cx, cy + 3, col, 2);
        Fill(c, cx - 4, cy - 1, 9, 5, col);
        Line(c, cx, cy, cx + 9, cy - 13, col, 2), Line(c, cx - 2, cy, cx + 5, cy - 14, col, 2);
        break;
    case CLASS_FORT: // a bunker with its firing slit
        FillPolygon(c, {cx - 14, cy + 9, cx + 14, cy + 9, cx + 10, cy - 6, cx - 10, cy - 6}, col);
        Fill(c, cx - 7, cy - 1, 14, 3, back);
        Fill(c, cx - 16, cy + 9, 32, 2, col);
        break;
    case CLASS_TRUCK: Truck(c, cx, cy, col, back); break;
    case CLASS_ARTILLERY: Gun(c, cx, cy + 2, col, back, 35, 19); break;
    case CLASS_AIR_DEFENSE: // a launcher with two missiles raised
        Truck(c, cx, cy + 3, col, back);
        for (int k = 0; k < 2; k++) {
            int x = cx - 9 + k * 6;
            Line(c, x, cy - 4, x + 10, cy - 14, col, 2);
            Put(c, x + 11, cy - 15, col);
        }
        break;
    case CLASS_FIGHTER: PlaneFromAbove(c, cx, cy, 13, col); break;
    case CLASS_TAC_BOMBER: // a plane with bombs under its wings
        PlaneFromAbove(c, cx, cy, 14, col);
        for (int k : {-9, 9})
            Fill(c, cx + k - 1, cy + 6, 3, 6, back == KEY ? INK : back),
                Put(c, cx + k, cy + 12, back == KEY ? INK : back);
        break;
    case CLASS_HELICOPTER: Helicopter(c, cx, cy + 1, col); break;
    case CLASS_AIRTRANS: // a broad transport with its load
        PlaneFromAbove(c, cx, cy, 16, col);
        Fill(c, cx - 3, cy - 3, 7, 6, back == KEY ? TRIM : back), Box(c, cx - 3, cy - 3, 7, 6, INK);
        break;
    case CLASS_UBOAT: // the hull at the waterline with its tower and periscope
        for (int x = -15; x <= 15; x++) {
            int half = int(4 * std::sqrt(1.0 - double(x * x) / 256.0) + 0.5);
            Fill(c, cx + x, cy + 2 - half / 2, 1, half + 1, col);
        }
        Fill(c, cx - 3, cy - 5, 7, 5, col);
        Line(c, cx + 1, cy - 5, cx + 1, cy - 10, col), Line(c, cx + 1, cy - 10, cx + 4, cy - 10, col);
        for (int x = cx - 16; x <= cx + 14; x += 6)
            Line(c, x, cy + 7, x + 3, cy + 5, WATER), Line(c, x + 3, cy + 5, x + 6, cy + 7, WATER);
        break;
    case CLASS_CARRIER: // a flat deck with the island at its side
        FillPolygon(c, {cx - 16, cy - 2, cx + 16, cy - 2, cx + 12, cy + 6, cx - 12, cy + 6}, col);
        Fill(c, cx + 5, cy - 8, 5, 6, col);
        for (int x = cx - 16; x <= cx + 14; x += 6)
            Line(c, x, cy + 10, x + 3, cy + 8, WATER), Line(c, x + 3, cy + 8, x + 6, cy + 10, WATER);
        break;
    case CLASS_SEA_TRANS: Ship(c, cx, cy, col, true); break;
    case CLASS_DESTROYER:
    case CLASS_BATTLESHIP:
    case CLASS_BATTLE_CRUISER:
    case CLASS_CRUISER:
    case CLASS_LIGHT_CRUISER:
        Ship(c, cx, cy, col, false);
        if (equipClass == CLASS_BATTLESHIP || equipClass == CLASS_BATTLE_CRUISER) // a second turret forward
            Fill(c, cx - 12, cy - 3, 5, 3, col);
        break;
    default: Disc(c, cx, cy, 6, col); break;
    }
}

// The air missions by their type: reconnaissance an eye, a strike a bomb, air cover a shield...
static void Bomb(Canvas& c, int cx, int cy, uint16_t col) { // falling nose down, about 11 x 20
    for (int y = -7; y <= 7; y++) {
        int half = int(4.5 * std::sqrt(1.0 - double(y * y) / 64.0) + 0.5);
        Fill(c, cx - half, cy + 2 + y, 2 * half + 1, 1, col);
    }
    Fill(c, cx, cy - 8, 1, 4, col);
    FillPolygon(c, {cx - 5, cy - 11, cx + 6, cy - 11, cx + 1, cy - 6, cx, cy - 6}, col);
}
void MissionPicture(Canvas& c, int mission, int cx, int cy, uint16_t col, uint16_t back) {
    switch (mission) {
    case MISSION_RECON:
        IconPicture(c, ICON_EYE, cx, cy, 12, col);
        Disc(c, cx, cy, 4, col);
        Disc(c, cx, cy, 1, back);
        break;
    case MISSION_STRIKE:
        Bomb(c, cx, cy - 3, col);
        Line(c, cx - 10, cy + 12, cx + 10, cy + 12, col, 2);
        break;
    case MISSION_AIR_DEFENCE_STRIKE: // a bomb falling on a gun that points up
        Bomb(c, cx - 11, cy - 3, col);
        ClassPicture(c, CLASS_FLAK, cx + 7, cy + 4, col, back);
        break;
    case MISSION_COVER: // a shield with a plane on it
        Shield(c, cx, cy + 1);
        PlaneFromAbove(c, cx, cy - 2, 7, EMBLEM);
        break;
    case MISSION_AIR_TRANSPORT:
        PlaneFromAbove(c, cx - 4, cy - 2, 11, col);
        Fill(c, cx + 6, cy + 3, 10, 9, TRIM), Box(c, cx + 6, cy + 3, 10, 9, INK),
            Line(c, cx + 6, cy + 3, cx + 15, cy + 11, INK);
        break;
    case MISSION_AIRMOBILE: // a parachute and its man
        for (int y = -7; y <= 0; y++) {
            int half = int(std::sqrt(double(49 - y * y)) * 1.6);
            Fill(c, cx - half, cy - 5 + y, 2 * half + 1, 1, col);
        }
        Line(c, cx - 11, cy - 5, cx, cy + 5, col), Line(c, cx + 11, cy - 5, cx, cy + 5, col);
        Disc(c, cx, cy + 6, 2, col);
        Fill(c, cx - 1, cy + 8, 3, 5, col);
        break;
    case MISSION_STAY: // a plane that circles: the orbit round it
        Ring(c, cx, cy, 13, col);
        PlaneFromAbove(c, cx, cy, 7, col);
        break;
    default: break;
    }
}
