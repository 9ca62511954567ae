// ArtWidgets.cpp -- the interface pieces: buttons, panels, backgrounds, flags, cursor, bursts, counters and value tiles
#include "ArtWidgets.h"
#include "ArtEquipment.h"
#include "platform/sdl/Font.h"
#include "world/Unit.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

// A bevelled button; the glyph moves down-right by one when pressed.
Canvas Button(int w, int h, int glyph, int state, int icon) {
    Canvas c = Make(w, h);
    uint16_t face = FaceOf(state);
    Fill(c, 0, 0, w, h, face);
    uint16_t hi = Shade(face, 150), lo = Shade(face, 50);
    Fill(c, 0, 0, w, 2, state == PRESSED ? lo : hi);
    Fill(c, 0, 0, 2, h, state == PRESSED ? lo : hi);
    Fill(c, 0, h - 2, w, 2, state == PRESSED ? hi : lo);
    Fill(c, w - 2, 0, 2, h, state == PRESSED ? hi : lo);
    Box(c, 0, 0, w, h, INK);
    int d = state == PRESSED ? 1 : 0;
    uint16_t ink = state == GREYED ? Shade(LIGHT, 60) : LIGHT;
    if (icon != ICON_NONE)
        IconPicture(c, icon, w / 2 + d, h / 2 + d, std::min(w, h) * 3 / 10, ink);
    else
        Glyph(c, glyph, w / 2 + d, h / 2 + d, std::min(w, h) / 4, ink);
    return c;
}
Canvas Panel(int w, int h, uint16_t base) {
    Canvas c = Make(w, h, base);
    for (int y = 0; y < h; y += 4)
        Fill(c, 0, y, w, 1, Shade(base, 92));
    Box(c, 0, 0, w, h, INK);
    Box(c, 1, 1, w - 2, h - 2, TRIM);
    Box(c, 3, 3, w - 6, h - 6, Shade(TRIM, 60));
    return c;
}
// A campaign medal for a brilliant, decisive or marginal result (gold, silver, bronze): a ribbon and
// its disc, inside the dossier's 30 x 59 medal places.
Canvas Medal(int level) {
    static const uint16_t METAL[3] = {C(236, 196, 70), C(196, 198, 210), C(184, 118, 62)};
    Canvas c = Make(26, 52);
    Fill(c, 7, 0, 12, 28, C(150, 40, 40));
    Fill(c, 11, 0, 4, 28, LIGHT);
    Box(c, 7, 0, 12, 28, INK);
    Disc(c, 13, 38, 12, METAL[level % 3]);
    Ring(c, 13, 38, 12, INK);
    Ring(c, 13, 38, 8, Shade(METAL[level % 3], 70));
    return c;
}

// The interface texts by entry (line n + 1 of the file), for the words the pictures carry.
static std::vector<std::string> sGuiTexts;
bool ReadGuiTexts(const char* path) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        sGuiTexts.push_back(line);
    }
    return !sGuiTexts.empty();
}
const char* GuiText(int entry) {
    return entry >= 0 && size_t(entry) < sGuiTexts.size() ? sGuiTexts[entry].c_str() : "";
}

// Words in the game's font, with a dark shadow, aligned 0 left, 2 right at x; nothing without a font.
void Words(Canvas& c, int x, int y, const char* text, int align, uint16_t col) {
    if (!PlatformFontOpen() || !*text)
        return;
    int w = PlatformTextWidth(text, int(strlen(text))) + 2;
    Surface* s = CreateSurface(w, FONT_LINE_HEIGHT + 2);
    if (!s)
        return;
    memset(s->pixels, 0, size_t(s->pitch) * s->height);
    PlatformDrawText(s, nullptr, 0, 0, w, text, 0, 1);
    int left = align == 2 ? x - w : x;
    for (int pass = 0; pass < 2; pass++)
        for (int j = 0; j < s->height; j++)
            for (int i = 0; i < w; i++)
                if (s->pixels[j * (s->pitch / 2) + i])
                    Put(c, left + i + (pass ? 0 : 1), y + j + (pass ? 0 : 1), pass ? col : INK);
    FreeSurface(s);
}

// The start screen's buttons, left to right, by their help texts; each gets its words on a
// step of its own above the row, with a line down to the button, so no line crosses a label.
static const int START_BUTTON_HELP[10] = {162, 161, 163, 57, 321, 165, 166, 168, 164, 169};
void LabelStartButtons(Canvas& c) {
    for (int i = 0; i < 10; i++) {
        int centre = 382 + 38 * i, y = 520 - 19 * i;
        Words(c, centre - 6, y - 7, GuiText(START_BUTTON_HELP[i]), 2, LIGHT);
        Fill(c, centre - 4, y, 5, 1, TRIM);
        Fill(c, centre, y, 1, 538 - y, TRIM);
    }
}

Canvas Background(int variant) {
    Canvas c = Panel(800, 600, variant ? C(50, 46, 40) : C(34, 48, 58));
    Fill(c, 4, 4, 792, 40, Shade(TRIM, 50));
    Fill(c, 4, 44, 792, 2, TRIM);
    // A faint hex pattern as a motif.
    for (int col = 0; col < 19; col++)
        for (int row = 0; row < 12; row++)
            HexOutline(c, 20 + col * 45, 60 + row * 50 + (col & 1) * 25,
                       Shade(variant ? C(50, 46, 40) : C(34, 48, 58), 130), 1);
    return c;
}
// The scenario choice's background: a help strip, the list, the sides and the description in framed areas.
void Inset(Canvas& c, int l, int t, int r, int b, uint16_t fill) {
    Fill(c, l, t, r - l, b - t, fill);
    Box(c, l, t, r - l, b - t, INK);
    Box(c, l + 1, t + 1, r - l - 2, b - t - 2, Shade(TRIM, 60));
}
// The keyboard page's background: one framed area that holds both columns of commands and the title.
Canvas TextPageBackground() {
    uint16_t base = C(34, 48, 58);
    Canvas c = Panel(800, 600, base);
    Inset(c, 24, 24, 776, 540, Shade(base, 70));
    return c;
}
Canvas MenuBackground() {
    uint16_t base = C(34, 48, 58);
    Canvas c = Panel(800, 600, base);
    for (int col = 0; col < 19; col++)
        for (int row = 0; row < 12; row++)
            HexOutline(c, 20 + col * 45, 10 + row * 50 + (col & 1) * 25, Shade(base, 125), 1);
    Inset(c, 40, 0, 324, 20, FIELD);              // help texts
    Inset(c, 28, 31, 331, 298, Shade(base, 70));  // scenario rows and their arrows
    Inset(c, 40, 452, 304, 592, Shade(base, 70)); // the two sides
    Inset(c, 346, 6, 794, 594, Shade(base, 80));  // description and location
    for (int slot = 0; slot < 2; slot++)
        Fill(c, 85, 479 + 69 * slot, 26, 21, FIELD); // inside the prestige fields
    return c;
}
Canvas Flag(int nation, int w, int h, bool frozen) {
    Canvas c = Make(w, h);
    uint16_t a = PLAYER_COLOUR[nation % 4], b = Shade(PLAYER_COLOUR[(nation / 4 + 1) % 4], 70 + nation % 3 * 15);
    bool vertical = nation % 2;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int band = vertical ? x * 3 / w : y * 3 / h;
            Put(c, x, y, band == 1 ? (nation % 5 == 0 ? LIGHT : b) : a);
        }
    Box(c, 0, 0, w, h, frozen ? C(128, 128, 128) : INK);
    return c;
}
Canvas Cursor(int frame) {
    Canvas c = Make(40, 40);
    if (frame == 0 || frame == 2) { // arrow, hot spot at its tip
        for (int y = 0; y < 20; y++)
            Fill(c, 0, y, y * 2 / 3 + 1, 1, frame ? C(240, 220, 120) : LIGHT);
        Line(c, 0, 0, 0, 19, INK);
        Line(c, 0, 0, 13, 13, INK);
        Line(c, 4, 14, 10, 24, INK, 3);
    } else if (frame == 1 || frame == 11 || frame == 12) { // centred cross
        uint16_t col = frame == 1 ? C(230, 40, 40) : frame == 11 ? LIGHT : C(240, 220, 120);
        Ring(c, 20, 20, 12, col);
        Line(c, 20, 2, 20, 38, col, 2);
        Line(c, 2, 20, 38, 20, col, 2);
    } else if (frame >= 3 && frame <= 10) { // busy: a dot running round a ring
        Ring(c, 20, 20, 14, LIGHT);
        double a = (frame - 3) * M_PI / 4;
        Disc(c, 20 + int(12 * std::cos(a)), 20 + int(12 * std::sin(a)), 4, TRIM);
    } else if (frame >= 13 && frame <= 28) { // combat loss digits
        Fill(c, 8, 10, 24, 20, C(160, 30, 30));
        Box(c, 8, 10, 24, 20, INK);
        Number(c, frame - 13 >= 10 ? 11 : 15, 13, frame - 13, 2, LIGHT);
    } else { // map markers 29..35 over a whole hex
        c = Make(60, 50);
        static const uint16_t MARK[7] = {C(240, 160, 40),  C(240, 80, 40), C(80, 200, 80),  C(230, 40, 40),
                                         C(128, 128, 128), C(90, 60, 60),  C(240, 240, 240)};
        HexOutline(c, 0, 0, MARK[frame - 29], 3);
        if (frame == 34 || frame == 33)
            Glyph(c, 4, 30, 25, 8, MARK[frame - 29]);
    }
    return c;
}
// Fire flashes and explosions: a burst that grows with step.
Canvas Burst(int step, int steps, bool smoke) {
    Canvas c = Make(60, 50);
    int r = 4 + step * 18 / std::max(steps, 1);
    Disc(c, 30, 25, r, smoke ? C(110, 100, 90) : C(250, 140, 30));
    Disc(c, 30, 25, r * 2 / 3, smoke ? C(170, 150, 120) : C(255, 220, 80));
    if (!smoke)
        Disc(c, 30, 25, r / 3, C(255, 255, 220));
    return c;
}
// Strength marks: a small numbered box placed at the bottom of a hex-sized full picture.
Canvas Strength(int player, int strength, int kind) {
    Canvas c = Make(strength >= 10 ? 18 : 12, 11);
    uint16_t col = kind == 1 ? Shade(PLAYER_COLOUR[player], 55) : PLAYER_COLOUR[player];
    Fill(c, 0, 0, c.w, c.h, col);
    Box(c, 0, 0, c.w, c.h, kind == 2 ? LIGHT : INK);
    Number(c, 3, 3, strength, 1, LIGHT);
    c.x = 30 - c.w / 2;
    c.y = 37;
    c.fullW = 60;
    c.fullH = 50;
    return c;
}

// Unit pictures: land units a counter coloured by side with a picture of their class on it, aircraft
// and ships their picture in the side's colour; the facing turns a mark at the rim.
Canvas UnitPicture(int equipClass, int side, int facing) {
    Canvas c = Make(80, 60);
    uint16_t body = SIDE_COLOUR[side & 1];
    bool air = equipClass >= CLASS_FIGHTER && equipClass <= CLASS_AIRTRANS, sea = equipClass >= CLASS_UBOAT;
    if (air || sea) {
        ClassPicture(c, equipClass, 40, 30, body, KEY);
    } else {
        Fill(c, 14, 14, 52, 32, body);
        Box(c, 14, 14, 52, 32, INK);
        ClassPicture(c, equipClass, 40, 31, INK, body);
    }
    double a = facing * 2 * M_PI / 9;
    Disc(c, 40 + int(30 * std::cos(a)), 30 + int(20 * std::sin(a)), 2, LIGHT);
    return c;
}
Canvas Bridge() {
    Canvas c = Make(60, 50);
    Fill(c, 6, 20, 48, 10, C(150, 110, 70));
    Box(c, 6, 20, 48, 10, INK);
    for (int x = 10; x < 54; x += 8)
        Fill(c, x, 20, 1, 10, INK);
    return c;
}

// The small list arrows: 18 x 10, an arrow head up or down.
Canvas SmallArrow(bool up, int state) {
    Canvas c = Button(18, 10, 0, state);
    Fill(c, 2, 2, 14, 6, FaceOf(state));
    uint16_t ink = state == GREYED ? Shade(LIGHT, 60) : LIGHT;
    int d = state == PRESSED ? 1 : 0;
    for (int k = 0; k < 4; k++)
        Fill(c, 9 - k + d - 1, (up ? 3 + k : 6 - k) + d, 2 * k + 2, 1, ink);
    return c;
}

// A list row of the scenario choice: dark with light text, light with dark text when chosen.
Canvas ListRow(int state) {
    uint16_t face = state == PRESSED ? C(226, 214, 160) : state == GREYED ? Grey(PANEL) : Shade(PANEL, 80);
    Canvas c = Make(266, 27, face);
    Box(c, 0, 0, 266, 27, INK);
    Box(c, 1, 1, 264, 25, state == PRESSED ? TRIM : Shade(TRIM, 60));
    return c;
}

static const uint8_t TILE_ICONS[22] = {
    TILE_AIR_TRANSPORT, TILE_SEA_TRANSPORT,    TILE_BLANK,      TILE_SOFT_TARGET,   TILE_HARD_TARGET,
    TILE_AMMUNITION,    TILE_SPOTTING,         TILE_PROFILE,    TILE_MOVE_GROUND,   TILE_MOVE_WATER,
    TILE_MOVE_AIR,      TILE_MOVE_LEG,         TILE_RANGE,      TILE_SOFT_ATTACK,   TILE_CLOSE_COMBAT,
    TILE_HELI_ATTACK,   TILE_HARD_ATTACK,      TILE_AIR_ATTACK, TILE_CLOSE_DEFENCE, TILE_GROUND_DEFENCE,
    TILE_AIR_DEFENCE,   TILE_INDIRECT_DEFENCE,
};

// A mission button: its picture drawn at full size on a 43 x 36 face, then fitted into the button.
Canvas MissionButton(int w, int h, int mission, int state, int iconW, int iconH, int iconX) {
    Canvas c = Button(w, h, 0, state, ICON_BLANK);
    uint16_t face = FaceOf(state), ink = state == GREYED ? Shade(LIGHT, 60) : LIGHT;
    Canvas icon = Make(43, 36);
    MissionPicture(icon, mission, 21, 17, ink, face);
    int d = state == PRESSED ? 1 : 0;
    PutScaled(c, icon, iconX + d, (h - iconH) / 2 + d, iconW, iconH);
    return c;
}

// The class buttons of the purchase screen, top to bottom (buttons 6..12 and their classes).
static const uint8_t PURCHASE_CLASSES[7] = {CLASS_AIR_DEFENSE, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_INFANTRY,
                                            CLASS_RECON,       CLASS_TANK,     CLASS_HELICOPTER};
Canvas ClassButton(int k, int state) {
    Canvas c = Button(53, 45, 0, state, ICON_BLANK);
    int d = state == PRESSED ? 1 : 0;
    ClassPicture(c, PURCHASE_CLASSES[k], 26 + d, 22 + d, state == GREYED ? Shade(LIGHT, 60) : LIGHT, FaceOf(state));
    return c;
}

// The ability icons (button pictures 121..128, frames 53..60 of "buttons.s16"), 20 x 20 on a small tile:
// engineers a spade with their skill, light infantry a running man, paratroops a parachute, the
// combat supply base a crate under a flag.
Canvas AbilityIcon(int frame, int state) {
    Canvas c = Make(20, 20, state == GREYED ? Grey(PANEL) : Shade(PANEL, 85));
    Box(c, 0, 0, 20, 20, state == PRESSED ? C(250, 230, 80) : Shade(TRIM, 70));
    uint16_t ink = state == GREYED ? Shade(LIGHT, 60) : LIGHT;
    static const int8_t SKILL[8] = {1, 5, 0, 2, 4, 3, 0, 0}; // by frame - 53
    int k = frame - 53;
    if (SKILL[k]) {
        Line(c, 2, 5, 6, 1, ink, 2); // the grip across the handle
        Line(c, 4, 3, 9, 10, ink, 2);
        FillPolygon(c, {8, 9, 12, 7, 16, 13, 13, 17}, ink);
        Digit(c, 14, 2, SKILL[k], 1, TRIM);
    } else if (k == 2) { // light infantry
        Disc(c, 11, 4, 2, ink);
        Line(c, 11, 6, 9, 12, ink, 2);
        Line(c, 9, 12, 5, 17, ink, 2), Line(c, 9, 12, 13, 17, ink, 2);
        Line(c, 10, 8, 15, 6, ink), Line(c, 10, 8, 5, 10, ink);
    } else if (k == 6) { // paratroops
        for (int y = -5; y <= 0; y++) {
            int half = int(std::sqrt(double(25 - y * y)) * 1.5);
            Fill(c, 10 - half, 8 + y, 2 * half + 1, 1, ink);
        }
        Line(c, 3, 8, 10, 14, ink), Line(c, 17, 8, 10, 14, ink);
        Disc(c, 10, 15, 2, ink);
    } else { // the combat supply base
        Fill(c, 4, 10, 12, 7, ink);
        Fill(c, 5, 13, 10, 1, Shade(PANEL, 85));
        Fill(c, 9, 3, 1, 8, ink);
        Fill(c, 10, 3, 6, 4, TRIM);
    }
    return c;
}

// A value tile of the unit panel: an icon on top, room for the value printed below it.
// The panel prints a tile's value in its lower strip or across the next tile's upper strip,
// so the icon lives in the middle band (rows 14..37), drawn at two thirds of its size.
Canvas ValueTile(int frame, bool lit) {
    const int bandTop = 14, bandH = 24, iconW = 29;
    uint16_t back = lit ? Shade(FACE, 120) : Shade(PANEL, 85);
    Canvas icon = Make(43, 36);
    Fill(icon, 0, 0, 43, 36, back);
    DrawTileIcon(icon, TILE_ICONS[frame - 34], back);
    Canvas c = Make(43, 52);
    Fill(c, 0, bandTop, 43, bandH, back);
    PutScaled(c, icon, (43 - iconW) / 2, bandTop, iconW, bandH);
    Box(c, 0, bandTop, 43, bandH, INK);
    Box(c, 1, bandTop + 1, 41, bandH - 2, lit ? C(250, 230, 80) : Shade(TRIM, 60));
    return c;
}
