// mkart.cpp -- draws the demo pictures and packs them into zr2vor.dat and the map folder
// Usage: mkart <unit-icons.txt> <interface texts> <game folder> <map description>...
#include "engine/Archive.h"
#include "engine/Mapdraw.h"
#include "engine/Shape.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/sdl/Font.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include "DemoMap.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

struct Canvas {
    int w, h, x, y, fullW, fullH; // x, y, full size: placement inside the full picture
    std::vector<uint16_t> px;
};

static uint16_t C(int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }
static uint16_t Shade(uint16_t c, int percent) {
    int r = (c >> 11) * percent / 100, g = ((c >> 5) & 63) * percent / 100, b = (c & 31) * percent / 100;
    return uint16_t((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
}
static uint16_t Grey(uint16_t c) {
    int v = ((c >> 11) * 2 + ((c >> 5) & 63) + (c & 31) * 2) / 6; // about 0..31
    return uint16_t(v << 11 | (v * 2) << 5 | v);
}

const uint16_t KEY = SHAPE_FILE_KEY;
const uint16_t INK = C(16, 16, 20);
const uint16_t PANEL = C(44, 56, 74);
const uint16_t TRIM = C(206, 176, 96);
const uint16_t FACE = C(92, 112, 142);
const uint16_t LIGHT = C(230, 226, 206);
const uint16_t FIELD = C(24, 30, 40); // the inside of value fields
const uint16_t SIDE_COLOUR[2] = {C(120, 140, 90), C(190, 160, 110)};
const uint16_t PLAYER_COLOUR[4] = {C(70, 110, 200), C(200, 70, 60), C(90, 170, 80), C(220, 190, 60)};

static Canvas Make(int w, int h, uint16_t fill = KEY) {
    return {w, h, 0, 0, w, h, std::vector<uint16_t>(size_t(w) * h, fill)};
}
static void Put(Canvas& c, int x, int y, uint16_t col) {
    if (x >= 0 && y >= 0 && x < c.w && y < c.h)
        c.px[size_t(y) * c.w + x] = col;
}
static void Fill(Canvas& c, int x, int y, int w, int h, uint16_t col) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            Put(c, i, j, col);
}
static void Box(Canvas& c, int x, int y, int w, int h, uint16_t col) {
    Fill(c, x, y, w, 1, col);
    Fill(c, x, y + h - 1, w, 1, col);
    Fill(c, x, y, 1, h, col);
    Fill(c, x + w - 1, y, 1, h, col);
}
static void Line(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col, int thick = 1) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; i++) {
        int x = n ? x0 + (x1 - x0) * i / n : x0, y = n ? y0 + (y1 - y0) * i / n : y0;
        Fill(c, x - thick / 2, y - thick / 2, thick, thick, col);
    }
}
static void Disc(Canvas& c, int cx, int cy, int r, uint16_t col) {
    for (int j = -r; j <= r; j++)
        for (int i = -r; i <= r; i++)
            if (i * i + j * j <= r * r)
                Put(c, cx + i, cy + j, col);
}
static void Ring(Canvas& c, int cx, int cy, int r, uint16_t col) {
    for (int j = -r; j <= r; j++)
        for (int i = -r; i <= r; i++) {
            int d = i * i + j * j;
            if (d <= r * r && d > (r - 2) * (r - 2))
                Put(c, cx + i, cy + j, col);
        }
}

static void HexFill(Canvas& c, int left, int top, uint16_t col) {
    for (int y = 0; y < 50; y++)
        for (int x = HEX_SPANS[y].first; x <= HEX_SPANS[y].last && x < 60; x++)
            Put(c, left + x, top + y, col);
}
static void HexOutline(Canvas& c, int left, int top, uint16_t col, int thick) {
    static const int SEG[6][4] = {{15, 0, 44, 0},   {44, 0, 59, 24}, {59, 25, 44, 49},
                                  {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0}};
    for (auto& s : SEG)
        Line(c, left + s[0], top + s[1], left + s[2], top + s[3], col, thick);
}

// 3 x 5 digits, one row of three bits each.
static const uint16_t DIGITS[10] = {075557, 026222, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717};
static void Digit(Canvas& c, int x, int y, int d, int scale, uint16_t col) {
    for (int row = 0; row < 5; row++)
        for (int bit = 0; bit < 3; bit++)
            if (DIGITS[d] >> ((4 - row) * 3 + (2 - bit)) & 1)
                Fill(c, x + bit * scale, y + row * scale, scale, scale, col);
}
static void Number(Canvas& c, int x, int y, int n, int scale, uint16_t col) {
    if (n >= 10) {
        Digit(c, x, y, n / 10 % 10, scale, col);
        x += 4 * scale;
    }
    Digit(c, x, y, n % 10, scale, col);
}

// A symbol that tells buttons of one set apart.
static void Glyph(Canvas& c, int kind, int cx, int cy, int s, uint16_t col) {
    switch (kind % 10) {
    case 0:
        Line(c, cx - s, cy, cx + s, cy, col, 2);
        Line(c, cx + s, cy, cx, cy - s, col, 2);
        Line(c, cx + s, cy, cx, cy + s, col, 2);
        break;
    case 1:
        Line(c, cx + s, cy, cx - s, cy, col, 2);
        Line(c, cx - s, cy, cx, cy - s, col, 2);
        Line(c, cx - s, cy, cx, cy + s, col, 2);
        break;
    case 2:
        Line(c, cx, cy + s, cx, cy - s, col, 2);
        Line(c, cx, cy - s, cx - s, cy, col, 2);
        Line(c, cx, cy - s, cx + s, cy, col, 2);
        break;
    case 3:
        Line(c, cx, cy - s, cx, cy + s, col, 2);
        Line(c, cx, cy + s, cx - s, cy, col, 2);
        Line(c, cx, cy + s, cx + s, cy, col, 2);
        break;
    case 4:
        Line(c, cx - s, cy - s, cx + s, cy + s, col, 2);
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 2);
        break;
    case 5:
        Line(c, cx - s, cy, cx - s / 3, cy + s, col, 2);
        Line(c, cx - s / 3, cy + s, cx + s, cy - s, col, 2);
        break;
    case 6: Disc(c, cx, cy, s / 2 + 1, col); break;
    case 7:
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        Box(c, cx - s + 1, cy - s + 1, 2 * s - 1, 2 * s - 1, col);
        break;
    case 8:
        Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col);
        Fill(c, cx - 1, cy - s, 3, 2 * s + 1, col);
        break;
    default: Ring(c, cx, cy, s, col); break;
    }
}

// The face of a button in its state: pressed or checked reads at a glance.
static uint16_t FaceOf(int state);
// Pictures drawn further down, which icons and unit counters share.
static void FillPolygon(Canvas& c, std::initializer_list<int> xy, uint16_t col);
static void Figure(Canvas& c, int cx, int cy, uint16_t col);
static void PlaneFromAbove(Canvas& c, int cx, int cy, int s, uint16_t col);
static void ClassPicture(Canvas& c, int equipClass, int cx, int cy, uint16_t col, uint16_t back);

// Pictures that say what a button does; the glyphs above stand in for the rest.
enum Icon {
    ICON_NONE,
    ICON_CHECK,
    ICON_CROSS,
    ICON_NEXT,
    ICON_BACK,
    ICON_END_TURN,
    ICON_PLANE,
    ICON_MAP,
    ICON_COIN,
    ICON_DEPLOY,
    ICON_LIST,
    ICON_CHAT,
    ICON_GEAR,
    ICON_FULL_SCREEN,
    ICON_MENU,
    ICON_EYE,
    ICON_HEX,
    ICON_NOTE,
    ICON_SPEAKER,
    ICON_PAGE,
    ICON_INFO,
    ICON_QUESTION,
    ICON_PLAY,
    ICON_FLAG,
    ICON_NETWORK,
    ICON_LETTER,
    ICON_LENS,
    ICON_PENCIL,
    ICON_DISK,
    ICON_CRATE,
    ICON_MOVIE,
    ICON_COMPUTER,
    ICON_PERSON,
    ICON_REINFORCE,
    ICON_MEDAL,
    ICON_BLANK,
    ICON_PLUS,
    ICON_MINUS,
};
static void IconPicture(Canvas& c, int icon, int cx, int cy, int s, uint16_t col) {
    switch (icon) {
    case ICON_CHECK:
        Line(c, cx - s, cy, cx - s / 3, cy + s, col, 3);
        Line(c, cx - s / 3, cy + s, cx + s, cy - s, col, 3);
        break;
    case ICON_CROSS:
        Line(c, cx - s, cy - s, cx + s, cy + s, col, 3);
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 3);
        break;
    case ICON_NEXT:
        Glyph(c, 0, cx - 1, cy, s - 1, col);
        Fill(c, cx + s, cy - s, 2, 2 * s + 1, col);
        break;
    case ICON_BACK: // a curved arrow back
        Line(c, cx + s, cy + s, cx + s, cy - s / 2, col, 2);
        Line(c, cx + s, cy - s / 2, cx - s, cy - s / 2, col, 2);
        Line(c, cx - s, cy - s / 2, cx - s / 3, cy - s, col, 2);
        Line(c, cx - s, cy - s / 2, cx - s / 3, cy, col, 2);
        break;
    case ICON_END_TURN: // an hourglass
        Fill(c, cx - s, cy - s, 2 * s + 1, 2, col);
        Fill(c, cx - s, cy + s - 1, 2 * s + 1, 2, col);
        Line(c, cx - s + 1, cy - s, cx + s - 1, cy + s, col, 2);
        Line(c, cx + s - 1, cy - s, cx - s + 1, cy + s, col, 2);
        break;
    case ICON_PLANE: PlaneFromAbove(c, cx, cy, s + 1, col); break;
    case ICON_MAP:
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        HexOutline(c, cx - 5, cy - 4, col, 1);
        break;
    case ICON_COIN:
        Ring(c, cx, cy, s, col);
        Fill(c, cx - 1, cy - s / 2, 3, s + 1, col);
        break;
    case ICON_DEPLOY:
        Glyph(c, 3, cx, cy - 2, s - 2, col);
        Fill(c, cx - s, cy + s - 1, 2 * s + 1, 2, col);
        break;
    case ICON_LIST:
    case ICON_MENU:
    case ICON_PAGE:
        if (icon == ICON_PAGE)
            Box(c, cx - s, cy - s - 1, 2 * s + 1, 2 * s + 3, col);
        for (int k = -1; k <= 1; k++)
            Fill(c,
                 cx - s +
                     (icon == ICON_PAGE   ? 3
                      : icon == ICON_LIST ? 4
                                          : 0),
                 cy + k * (s * 2 / 3) - 1,
                 2 * s + 1 -
                     (icon == ICON_MENU   ? 0
                      : icon == ICON_PAGE ? 6
                                          : 4),
                 2, col);
        if (icon == ICON_LIST)
            for (int k = -1; k <= 1; k++)
                Fill(c, cx - s, cy + k * (s * 2 / 3) - 1, 2, 2, col);
        break;
    case ICON_CHAT:
        Box(c, cx - s, cy - s, 2 * s + 1, s + s / 2, col);
        Line(c, cx - s / 2, cy + s / 2, cx - s / 2, cy + s, col, 2);
        break;
    case ICON_GEAR:
        for (int k = 0; k < 8; k++)
            Line(c, cx, cy, cx + int(s * std::cos(k * M_PI / 4)), cy + int(s * std::sin(k * M_PI / 4)), col, 2);
        Disc(c, cx, cy, s * 2 / 3, col);
        Disc(c, cx, cy, 2, FACE);
        break;
    case ICON_FULL_SCREEN:
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        Fill(c, cx - s, cy - s, 4, 4, col);
        Fill(c, cx + s - 3, cy - s, 4, 4, col);
        Fill(c, cx - s, cy + s - 3, 4, 4, col);
        Fill(c, cx + s - 3, cy + s - 3, 4, 4, col);
        break;
    case ICON_EYE:
        Line(c, cx - s, cy, cx, cy - s / 2 - 1, col, 2);
        Line(c, cx, cy - s / 2 - 1, cx + s, cy, col, 2);
        Line(c, cx - s, cy, cx, cy + s / 2 + 1, col, 2);
        Line(c, cx, cy + s / 2 + 1, cx + s, cy, col, 2);
        Disc(c, cx, cy, 2, col);
        break;
    case ICON_HEX:
        Line(c, cx - s / 2, cy - s, cx + s / 2, cy - s, col, 2);
        Line(c, cx + s / 2, cy - s, cx + s, cy, col, 2);
        Line(c, cx + s, cy, cx + s / 2, cy + s, col, 2);
        Line(c, cx + s / 2, cy + s, cx - s / 2, cy + s, col, 2);
        Line(c, cx - s / 2, cy + s, cx - s, cy, col, 2);
        Line(c, cx - s, cy, cx - s / 2, cy - s, col, 2);
        break;
    case ICON_NOTE:
        Disc(c, cx - s / 2, cy + s / 2, 2, col);
        Line(c, cx - s / 2 + 2, cy + s / 2, cx - s / 2 + 2, cy - s, col, 2);
        Line(c, cx - s / 2 + 2, cy - s, cx + s / 2, cy - s / 2, col, 2);
        break;
    case ICON_SPEAKER:
        Fill(c, cx - s, cy - 2, 3, 5, col);
        Line(c, cx - s + 3, cy - 2, cx, cy - s, col, 2);
        Line(c, cx - s + 3, cy + 2, cx, cy + s, col, 2);
        Line(c, cx, cy - s, cx, cy + s, col, 2);
        Line(c, cx + 3, cy - 2, cx + 3, cy + 2, col);
        Line(c, cx + s, cy - s / 2, cx + s, cy + s / 2, col);
        break;
    case ICON_INFO:
        Fill(c, cx - 1, cy - s, 3, 3, col);
        Fill(c, cx - 1, cy - s + 5, 3, 2 * s - 4, col);
        break;
    case ICON_QUESTION:
        Line(c, cx - s / 2, cy - s / 2, cx, cy - s, col, 2);
        Line(c, cx, cy - s, cx + s / 2, cy - s / 2, col, 2);
        Line(c, cx + s / 2, cy - s / 2, cx, cy + 1, col, 2);
        Fill(c, cx - 1, cy + s - 2, 3, 3, col);
        break;
    case ICON_PLAY:
    case ICON_MOVIE:
        for (int y = -s; y <= s; y++)
            Fill(c, cx - s / 2, cy + y, (s - std::abs(y)) + 1, 1, col);
        if (icon == ICON_MOVIE)
            Box(c, cx - s - 1, cy - s - 1, 2 * s + 3, 2 * s + 3, col);
        break;
    case ICON_FLAG:
        Fill(c, cx - s, cy - s, 2, 2 * s + 1, col);
        Fill(c, cx - s + 2, cy - s, 2 * s - 1, s, col);
        break;
    case ICON_NETWORK:
        Disc(c, cx - s + 2, cy + s / 2, 3, col);
        Disc(c, cx + s - 2, cy + s / 2, 3, col);
        Disc(c, cx, cy - s / 2, 3, col);
        Line(c, cx - s + 2, cy + s / 2, cx, cy - s / 2, col);
        Line(c, cx + s - 2, cy + s / 2, cx, cy - s / 2, col);
        break;
    case ICON_LETTER:
        Box(c, cx - s, cy - s / 2 - 1, 2 * s + 1, s + 3, col);
        Line(c, cx - s, cy - s / 2 - 1, cx, cy + 1, col);
        Line(c, cx, cy + 1, cx + s, cy - s / 2 - 1, col);
        break;
    case ICON_LENS:
        Ring(c, cx - 2, cy - 2, s * 2 / 3 + 1, col);
        Line(c, cx + 2, cy + 2, cx + s, cy + s, col, 3);
        break;
    case ICON_PENCIL:
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 3);
        Fill(c, cx - s, cy + s - 1, 3, 2, INK);
        break;
    case ICON_DISK:
        Fill(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        Fill(c, cx - s / 2, cy - s, s + 1, s - 1, FACE);
        Fill(c, cx - s / 2, cy + 2, s + 1, s - 3, FACE);
        break;
    case ICON_CRATE: // a supply crate of planks with a shell standing on it
        Fill(c, cx - s, cy, 2 * s + 1, s + 1, col);
        Fill(c, cx - s + 1, cy + s / 2, 2 * s - 1, 1, FACE);
        Fill(c, cx - 1, cy + 1, 1, s, FACE);
        Fill(c, cx - s / 2 - 1, cy - s + 2, 4, s - 2, col);
        Fill(c, cx - s / 2, cy - s, 2, 2, col);
        Fill(c, cx + s / 2 - 1, cy - s + 3, 3, s - 3, col);
        break;
    case ICON_PLUS:
        Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col);
        Fill(c, cx - 1, cy - s, 3, 2 * s + 1, col);
        break;
    case ICON_MINUS: Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col); break;
    case ICON_COMPUTER:
        Box(c, cx - s, cy - s, 2 * s + 1, s + s / 2, col);
        Box(c, cx - s + 1, cy - s + 1, 2 * s - 1, s + s / 2 - 2, col);
        Fill(c, cx - 1, cy + s / 2, 3, 3, col);
        Fill(c, cx - s / 2 - 1, cy + s - 1, s + 3, 2, col);
        break;
    case ICON_PERSON:
    case ICON_REINFORCE: { // reinforcements: a person and a plus
        int px = icon == ICON_REINFORCE ? cx - s / 3 : cx;
        Disc(c, px, cy - s / 2 - 1, s / 3 + 1, col);
        for (int y = 0; y <= s / 2 + 1; y++)
            Fill(c, px - y - 2, cy + y + 1, 2 * y + 5, 1, col);
        if (icon == ICON_REINFORCE)
            Fill(c, cx + s / 2, cy - s, 2, 7, col), Fill(c, cx + s / 2 - 3, cy - s + 3, 8, 2, col);
        break;
    }
    case ICON_MEDAL: // a ribbon and a medal: the commander's record
        FillPolygon(c, {cx - s / 2, cy - s, cx + s / 2, cy - s, cx + 1, cy, cx, cy}, col);
        Disc(c, cx, cy + s / 3 + 1, s / 2 + 1, col);
        Disc(c, cx, cy + s / 3 + 1, s / 4, FACE);
        break;
    default: break;
    }
}

enum { NORMAL, PRESSED, GREYED };
static uint16_t FaceOf(int state) { return state == GREYED ? Grey(FACE) : state == PRESSED ? C(150, 128, 70) : FACE; }
// A bevelled button; the glyph moves down-right by one when pressed.
static Canvas Button(int w, int h, int glyph, int state, int icon = ICON_NONE) {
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
static Canvas Panel(int w, int h, uint16_t base = PANEL) {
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
static Canvas Medal(int level) {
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
static bool ReadGuiTexts(const char* path) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        sGuiTexts.push_back(line);
    }
    return !sGuiTexts.empty();
}
static const char* GuiText(int entry) {
    return entry >= 0 && size_t(entry) < sGuiTexts.size() ? sGuiTexts[entry].c_str() : "";
}

// Words in the game's font, with a dark shadow, aligned 0 left, 2 right at x; nothing without a font.
static void Words(Canvas& c, int x, int y, const char* text, int align, uint16_t col) {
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
static void LabelStartButtons(Canvas& c) {
    for (int i = 0; i < 10; i++) {
        int centre = 382 + 38 * i, y = 520 - 19 * i;
        Words(c, centre - 6, y - 7, GuiText(START_BUTTON_HELP[i]), 2, LIGHT);
        Fill(c, centre - 4, y, 5, 1, TRIM);
        Fill(c, centre, y, 1, 538 - y, TRIM);
    }
}

static Canvas Background(int variant) {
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
static void Inset(Canvas& c, int l, int t, int r, int b, uint16_t fill) {
    Fill(c, l, t, r - l, b - t, fill);
    Box(c, l, t, r - l, b - t, INK);
    Box(c, l + 1, t + 1, r - l - 2, b - t - 2, Shade(TRIM, 60));
}
// The keyboard page's background: one framed area that holds both columns of commands and the title.
static Canvas TextPageBackground() {
    uint16_t base = C(34, 48, 58);
    Canvas c = Panel(800, 600, base);
    Inset(c, 24, 24, 776, 540, Shade(base, 70));
    return c;
}
static Canvas MenuBackground() {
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
static Canvas Flag(int nation, int w, int h, bool frozen) {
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
static Canvas Cursor(int frame) {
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
static Canvas Burst(int step, int steps, bool smoke) {
    Canvas c = Make(60, 50);
    int r = 4 + step * 18 / std::max(steps, 1);
    Disc(c, 30, 25, r, smoke ? C(110, 100, 90) : C(250, 140, 30));
    Disc(c, 30, 25, r * 2 / 3, smoke ? C(170, 150, 120) : C(255, 220, 80));
    if (!smoke)
        Disc(c, 30, 25, r / 3, C(255, 255, 220));
    return c;
}
// Strength marks: a small numbered box placed at the bottom of a hex-sized full picture.
static Canvas Strength(int player, int strength, int kind) {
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
static Canvas Unit(int equipClass, int side, int facing) {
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
static Canvas Bridge() {
    Canvas c = Make(60, 50);
    Fill(c, 6, 20, 48, 10, C(150, 110, 70));
    Box(c, 6, 20, 48, 10, INK);
    for (int x = 10; x < 54; x += 8)
        Fill(c, x, 20, 1, 10, INK);
    return c;
}

// Terrain of the demo map picture by hex, from the map description; Clear off the map.
static MapRecord sDemoMap;
static int DemoTerrain(int col, int row) {
    return col < sDemoMap.width && row < sDemoMap.height ? int(sDemoMap.cells[row][col].terrain) : int(TERRAIN_CLEAR);
}
static void PaintHex(Canvas& map, int col, int row) {
    int left = (col - 1) * 45, top = row * 50 + (col & 1) * 25 - 25;
    int t = DemoTerrain(col, row);
    static const uint16_t BASE[TERRAIN_COUNT] = {
        C(150, 180, 100), C(170, 165, 150), C(160, 170, 130), C(70, 120, 60),   C(50, 110, 50),
        C(160, 150, 100), C(140, 125, 110), C(220, 200, 140), C(100, 130, 110), C(50, 90, 160),
        C(150, 180, 100), C(150, 150, 120), C(150, 160, 170), C(150, 180, 100), C(150, 140, 100),
        C(150, 180, 100), C(150, 140, 110), C(70, 120, 180),  C(130, 170, 110), C(110, 150, 150)};
    HexFill(map, left, top, BASE[t]);
    int cx = left + 30, cy = top + 25;
    switch (t) {
    case TERRAIN_FOREST:
    case TERRAIN_JUNGLE:
        for (int i = 0; i < 5; i++)
            Disc(map, cx - 14 + (i * 13) % 28, cy - 10 + (i * 7) % 20, 5, C(40, 90, 40));
        break;
    case TERRAIN_CITY:
        for (int i = 0; i < 4; i++)
            Fill(map, cx - 16 + (i % 2) * 18, cy - 14 + (i / 2) * 16, 12, 10,
                 i % 2 ? C(130, 90, 80) : C(110, 110, 120));
        break;
    case TERRAIN_AIRFIELD: Fill(map, cx - 20, cy - 3, 40, 6, C(90, 90, 95)); break;
    case TERRAIN_PORT:
        Fill(map, cx - 4, cy - 16, 8, 32, C(110, 100, 90));
        Fill(map, cx - 14, cy - 4, 28, 8, C(110, 100, 90));
        break;
    case TERRAIN_FORTIFICATION:
        Box(map, cx - 12, cy - 10, 24, 20, INK);
        Box(map, cx - 11, cy - 9, 22, 18, INK);
        break;
    case TERRAIN_HILL: Disc(map, cx, cy + 4, 9, C(130, 120, 80)); break;
    case TERRAIN_ROUGH:
        for (int i = 0; i < 3; i++)
            Disc(map, cx - 12 + i * 12, cy + 2, 4, C(120, 110, 90));
        break;
    case TERRAIN_MOUNTAIN:
        for (int y = 0; y < 20; y++)
            Fill(map, cx - y, cy - 12 + y, 2 * y + 1, 1, y < 6 ? LIGHT : C(110, 95, 85));
        break;
    case TERRAIN_SWAMP:
        for (int i = 0; i < 4; i++)
            Fill(map, cx - 14 + i * 7, cy - 6 + (i % 2) * 10, 8, 2, C(60, 90, 120));
        break;
    case TERRAIN_RIVER:
    case TERRAIN_IMPASSABLE_RIVER: Fill(map, cx - 6, top, 12, 50, C(60, 110, 180)); break;
    case TERRAIN_STREAM: Fill(map, cx - 2, top, 4, 50, C(70, 120, 190)); break;
    default:
        if ((col + row) % 3 == 0)
            Put(map, cx, cy, C(120, 150, 80));
        break;
    }
}
// Roads from each hex centre half way to the neighbour, so both halves meet.
static void PaintRoads(Canvas& map, int col, int row) {
    if (col >= sDemoMap.width || row >= sDemoMap.height)
        return;
    int cx = (col - 1) * 45 + 30, cy = row * 50 + (col & 1) * 25;
    for (int d : HEX_NEIGHBOUR_DIRS)
        if (sDemoMap.cells[row][col].roads & (1 << d)) {
            int c2 = col + HEX_STEP[col & 1][d][0], r2 = row + HEX_STEP[col & 1][d][1];
            int x2 = (c2 - 1) * 45 + 30, y2 = r2 * 50 + (c2 & 1) * 25;
            Line(map, cx, cy, (cx + x2) / 2, (cy + y2) / 2, C(120, 90, 60), 4);
        }
}

struct Output {
    std::string name;
    std::vector<uint8_t> data;
};

static bool EncodeCanvases(const std::vector<Canvas>& frames, std::vector<uint8_t>& out) {
    std::vector<ShapeImage> images;
    for (const Canvas& c : frames)
        images.push_back({c.w, c.h, c.x, c.y, c.fullW, c.fullH, c.px.data(), true});
    size_t size = 0;
    uint8_t* image = EncodeShapeSet(images.data(), int(images.size()), &size);
    if (!image)
        return false;
    out.assign(image, image + size);
    TrackedFree(image);
    return true;
}

// The icons of "buttons.s16" by frame (picture id - 68); frames left out keep a plain glyph.
static const uint8_t BUTTON_ICONS[72] = {ICON_DISK,
                                         ICON_NEXT,
                                         0,
                                         ICON_BACK,
                                         ICON_PLANE,
                                         ICON_CRATE,
                                         ICON_REINFORCE,
                                         ICON_MAP,
                                         ICON_PLANE,
                                         ICON_END_TURN,
                                         ICON_DEPLOY,
                                         ICON_MEDAL,
                                         ICON_MAP,
                                         ICON_COIN,
                                         ICON_HEX,
                                         ICON_MENU,
                                         ICON_EYE,
                                         ICON_SPEAKER,
                                         ICON_LETTER,
                                         ICON_CHAT,
                                         ICON_CROSS,
                                         ICON_LIST,
                                         ICON_GEAR,
                                         ICON_FULL_SCREEN,
                                         0,
                                         0,
                                         0,
                                         ICON_PENCIL,
                                         ICON_PLAY,
                                         ICON_FLAG,
                                         ICON_CHECK,
                                         ICON_NETWORK,
                                         ICON_LENS,
                                         ICON_PENCIL,
                                         ICON_PAGE,
                                         ICON_MOVIE,
                                         ICON_MOVIE,
                                         ICON_PLANE,
                                         ICON_NOTE,
                                         ICON_SPEAKER,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         ICON_INFO,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         ICON_QUESTION};

// The small list arrows: 18 x 10, an arrow head up or down.
static Canvas SmallArrow(bool up, int state) {
    Canvas c = Button(18, 10, 0, state);
    Fill(c, 2, 2, 14, 6, FaceOf(state));
    uint16_t ink = state == GREYED ? Shade(LIGHT, 60) : LIGHT;
    int d = state == PRESSED ? 1 : 0;
    for (int k = 0; k < 4; k++)
        Fill(c, 9 - k + d - 1, (up ? 3 + k : 6 - k) + d, 2 * k + 2, 1, ink);
    return c;
}

// A list row of the scenario choice: dark with light text, light with dark text when chosen.
static Canvas ListRow(int state) {
    uint16_t face = state == PRESSED ? C(226, 214, 160) : state == GREYED ? Grey(PANEL) : Shade(PANEL, 80);
    Canvas c = Make(266, 27, face);
    Box(c, 0, 0, 266, 27, INK);
    Box(c, 1, 1, 264, 25, state == PRESSED ? TRIM : Shade(TRIM, 60));
    return c;
}

// Value tile icons: what each tile of the unit panel stands for, by frame of "infoicon.s16" (34..55);
// frame 36 is shown by no screen and stays blank.
enum TileIcon {
    TILE_BLANK,
    TILE_AIR_TRANSPORT,
    TILE_SEA_TRANSPORT,
    TILE_SOFT_TARGET,
    TILE_HARD_TARGET,
    TILE_AMMUNITION,
    TILE_SPOTTING,
    TILE_PROFILE,
    TILE_MOVE_GROUND,
    TILE_MOVE_WATER,
    TILE_MOVE_AIR,
    TILE_MOVE_LEG,
    TILE_RANGE,
    TILE_SOFT_ATTACK,
    TILE_CLOSE_COMBAT,
    TILE_HELI_ATTACK,
    TILE_HARD_ATTACK,
    TILE_AIR_ATTACK,
    TILE_CLOSE_DEFENCE,
    TILE_GROUND_DEFENCE,
    TILE_AIR_DEFENCE,
    TILE_INDIRECT_DEFENCE,
};
static const uint8_t TILE_ICONS[22] = {
    TILE_AIR_TRANSPORT, TILE_SEA_TRANSPORT,    TILE_BLANK,      TILE_SOFT_TARGET,   TILE_HARD_TARGET,
    TILE_AMMUNITION,    TILE_SPOTTING,         TILE_PROFILE,    TILE_MOVE_GROUND,   TILE_MOVE_WATER,
    TILE_MOVE_AIR,      TILE_MOVE_LEG,         TILE_RANGE,      TILE_SOFT_ATTACK,   TILE_CLOSE_COMBAT,
    TILE_HELI_ATTACK,   TILE_HARD_ATTACK,      TILE_AIR_ATTACK, TILE_CLOSE_DEFENCE, TILE_GROUND_DEFENCE,
    TILE_AIR_DEFENCE,   TILE_INDIRECT_DEFENCE,
};
const uint16_t STRIKE = C(236, 72, 56); // attacks and aiming
const uint16_t WATER = C(90, 150, 220);
const uint16_t EMBLEM = C(40, 46, 60); // symbols drawn on a shield

// Fills a polygon given as x, y pairs: every pixel whose centre lies inside.
static void FillPolygon(Canvas& c, std::initializer_list<int> xy, uint16_t col) {
    std::vector<int> p(xy);
    size_t n = p.size() / 2;
    int top = p[1], bottom = p[1], left = p[0], right = p[0];
    for (size_t i = 0; i < n; i++) {
        left = std::min(left, p[2 * i]), right = std::max(right, p[2 * i]);
        top = std::min(top, p[2 * i + 1]), bottom = std::max(bottom, p[2 * i + 1]);
    }
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
                if ((yi > py) != (yj > py) && px < xi + (py - yi) * (xj - xi) / (yj - yi))
                    inside = !inside;
            }
            if (inside)
                Put(c, x, y, col);
        }
}
// A line with an arrow head at its end.
static void Arrow(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col) {
    Line(c, x0, y0, x1, y1, col, 2);
    double a = std::atan2(y1 - y0, x1 - x0);
    for (double side : {-0.7, 0.7})
        Line(c, x1, y1, x1 - int(std::lround(5 * std::cos(a + side))), y1 - int(std::lround(5 * std::sin(a + side))),
             col, 2);
}
static void Figure(Canvas& c, int cx, int cy, uint16_t col) { // a soldier standing, about 24 high
    Disc(c, cx, cy - 9, 3, col);
    Fill(c, cx - 4, cy - 15, 9, 5, col); // the helmet
    FillPolygon(c, {cx - 4, cy - 5, cx + 5, cy - 5, cx + 4, cy + 3, cx - 3, cy + 3}, col);
    Line(c, cx - 2, cy + 3, cx - 3, cy + 11, col, 2);
    Line(c, cx + 2, cy + 3, cx + 3, cy + 11, col, 2);
    Line(c, cx - 4, cy - 4, cx - 6, cy + 3, col, 2);
    Line(c, cx + 4, cy - 4, cx + 6, cy + 3, col, 2);
}
static void Tank(Canvas& c, int cx, int cy, uint16_t col, uint16_t back) { // side view, about 28 x 15
    Disc(c, cx - 9, cy + 4, 3, col);
    Disc(c, cx + 9, cy + 4, 3, col);
    Fill(c, cx - 9, cy + 1, 19, 7, col);
    for (int k = -1; k <= 1; k++)
        Fill(c, cx + k * 6 - 1, cy + 3, 2, 2, back);
    FillPolygon(c, {cx - 12, cy + 1, cx + 13, cy + 1, cx + 10, cy - 3, cx - 10, cy - 3}, col);
    FillPolygon(c, {cx - 6, cy - 3, cx + 5, cy - 3, cx + 3, cy - 7, cx - 4, cy - 7}, col);
    Line(c, cx + 4, cy - 5, cx + 15, cy - 5, col, 2);
}
static void PlaneFromAbove(Canvas& c, int cx, int cy, int s, uint16_t col) { // nose up, span 2 s
    Line(c, cx, cy - s, cx, cy + s, col, 3);
    FillPolygon(c,
                {cx - 1, cy - s / 3, cx + 2, cy - s / 3, cx + s + 1, cy + s / 4, cx + s + 1, cy + s / 2, cx - s,
                 cy + s / 2, cx - s, cy + s / 4},
                col);
    FillPolygon(c, {cx - 1, cy + s * 2 / 3, cx + 2, cy + s * 2 / 3, cx + s / 2 + 1, cy + s + 1, cx - s / 2, cy + s + 1},
                col);
}
static void Helicopter(Canvas& c, int cx, int cy, uint16_t col) { // side view, nose left, about 28 x 18
    FillPolygon(c, {cx - 10, cy + 1, cx - 7, cy - 4, cx + 2, cy - 4, cx + 4, cy + 4, cx - 8, cy + 4}, col);
    Line(c, cx + 2, cy - 1, cx + 15, cy - 2, col, 2);
    Line(c, cx + 15, cy - 6, cx + 15, cy + 1, col, 2);
    Fill(c, cx - 3, cy - 7, 2, 3, col);
    Line(c, cx - 14, cy - 8, cx + 10, cy - 8, col, 2);
    Line(c, cx - 7, cy + 4, cx - 7, cy + 7, col);
    Line(c, cx + 1, cy + 4, cx + 1, cy + 7, col);
    Line(c, cx - 11, cy + 8, cx + 4, cy + 8, col, 2);
}
static void Ship(Canvas& c, int cx, int cy, uint16_t col, bool cargo) { // side view, about 30 x 14, waterline at cy + 6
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
static void Crosshair(Canvas& c, int cx, int cy, int r, uint16_t col) {
    Ring(c, cx, cy, r, col);
    Fill(c, cx - r - 3, cy, 7, 1, col), Fill(c, cx + r - 3, cy, 7, 1, col);
    Fill(c, cx, cy - r - 3, 1, 7, col), Fill(c, cx, cy + r - 3, 1, 7, col);
}
static void Blade(Canvas& c, int x0, int y0, int x1, int y1, uint16_t blade, uint16_t grip) { // handle at x0, y0
    int gx = x0 + (x1 - x0) / 4, gy = y0 + (y1 - y0) / 4;
    Line(c, gx, gy, x1, y1, blade, 2);
    Line(c, x0, y0, gx, gy, grip, 3);
    Line(c, gx - (y1 - y0) / 6, gy + (x1 - x0) / 6, gx + (y1 - y0) / 6, gy - (x1 - x0) / 6, grip, 2);
}
static void Shield(Canvas& c, int cx, int cy) { // about 23 x 27, the emblem's middle near cx, cy - 2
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
static void ClassPicture(Canvas& c, int equipClass, int cx, int cy, uint16_t col, uint16_t back) {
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
static void MissionPicture(Canvas& c, int mission, int cx, int cy, uint16_t col, uint16_t back) {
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
// The mission of each frame of "airslct.s16" (picture 263 + k) and of the rows of "airset.s16" (5 + k, lit 12 + k).
static const uint8_t MISSION_BUTTON_TYPES[8] = {
    MISSION_NONE,   MISSION_AIRMOBILE, MISSION_STAY,          MISSION_AIR_DEFENCE_STRIKE,
    MISSION_STRIKE, MISSION_RECON,     MISSION_AIR_TRANSPORT, MISSION_COVER};
static const uint8_t MISSION_ROW_TYPES[7] = {
    MISSION_AIR_DEFENCE_STRIKE, MISSION_STRIKE,   MISSION_RECON, MISSION_STAY, MISSION_COVER,
    MISSION_AIR_TRANSPORT,      MISSION_AIRMOBILE};

// Copies src into dst's rectangle (x, y, w, h), scaled to it; src's transparent pixels are skipped.
static void PutScaled(Canvas& dst, const Canvas& src, int x, int y, int w, int h) {
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            uint16_t p = src.px[size_t(j * src.h / h) * size_t(src.w) + size_t(i * src.w / w)];
            if (p != KEY)
                Put(dst, x + i, y + j, p);
        }
}
// A mission button: its picture drawn at full size on a 43 x 36 face, then fitted into the button.
static Canvas MissionButton(int w, int h, int mission, int state, int iconW, int iconH, int iconX) {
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
static Canvas ClassButton(int k, int state) {
    Canvas c = Button(53, 45, 0, state, ICON_BLANK);
    int d = state == PRESSED ? 1 : 0;
    ClassPicture(c, PURCHASE_CLASSES[k], 26 + d, 22 + d, state == GREYED ? Shade(LIGHT, 60) : LIGHT, FaceOf(state));
    return c;
}

// The ability icons (button pictures 121..128, frames 53..60 of "buttons.s16"), 20 x 20 on a small tile:
// engineers a spade with their skill, light infantry a running man, paratroops a parachute, the
// combat supply base a crate under a flag.
static Canvas AbilityIcon(int frame, int state) {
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

static void DrawTileIcon(Canvas& c, int icon, uint16_t back) {
    const int cx = 21, cy = 17;
    switch (icon) {
    case TILE_AIR_TRANSPORT:
        PlaneFromAbove(c, cx - 5, cy - 2, 11, LIGHT);
        Fill(c, cx + 7, cy + 3, 10, 9, TRIM), Box(c, cx + 7, cy + 3, 10, 9, INK),
            Line(c, cx + 7, cy + 3, cx + 16, cy + 11, INK);
        break;
    case TILE_SEA_TRANSPORT: Ship(c, cx, cy + 1, LIGHT, true); break;
    case TILE_SOFT_TARGET:
        Figure(c, cx, cy + 1, LIGHT);
        Crosshair(c, cx, cy - 1, 10, STRIKE);
        break;
    case TILE_HARD_TARGET: // an armour plate in the sights
        Fill(c, cx - 5, cy - 5, 11, 11, LIGHT);
        Fill(c, cx - 5, cy + 5, 11, 1, Shade(LIGHT, 65)), Fill(c, cx + 5, cy - 5, 1, 11, Shade(LIGHT, 65));
        for (int k : {-3, 3})
            Put(c, cx + k, cy - 3, back), Put(c, cx + k, cy + 3, back);
        Crosshair(c, cx, cy, 10, STRIKE);
        break;
    case TILE_AMMUNITION:
        for (int k = -1; k <= 1; k++) {
            int x = cx + k * 9 - 3;
            Fill(c, x, cy - 2, 7, 13, TRIM);
            Fill(c, x - 1, cy + 10, 9, 2, Shade(TRIM, 70));
            FillPolygon(c, {x, cy - 2, x + 7, cy - 2, x + 7, cy - 6, x + 4, cy - 12, x + 3, cy - 12, x, cy - 6}, LIGHT);
        }
        break;
    case TILE_SPOTTING:
        for (int x = -14; x <= 14; x++) {
            int half = int(8 * (1.0 - double(x * x) / 196.0) + 0.5);
            Fill(c, cx + x, cy - half, 1, 2 * half + 1, LIGHT);
        }
        Disc(c, cx, cy, 6, C(70, 120, 190));
        Disc(c, cx, cy, 3, INK);
        Put(c, cx - 2, cy - 3, LIGHT), Put(c, cx - 1, cy - 3, LIGHT);
        break;
    case TILE_PROFILE:
        Figure(c, cx + 4, cy + 2, LIGHT);
        Fill(c, cx - 11, cy - 12, 2, 26, TRIM);
        for (int y = cy - 12; y <= cy + 13; y += 5)
            Fill(c, cx - 14, y, 4, 1, TRIM);
        Fill(c, cx - 14, cy + 13, 29, 1, Shade(LIGHT, 60));
        break;
    case TILE_MOVE_GROUND: // a track round its road wheels
        Disc(c, cx - 9, cy, 7, LIGHT), Disc(c, cx + 9, cy, 7, LIGHT), Fill(c, cx - 9, cy - 7, 19, 15, LIGHT);
        Disc(c, cx - 9, cy, 5, back), Disc(c, cx + 9, cy, 5, back), Fill(c, cx - 9, cy - 5, 19, 11, back);
        for (int k = -1; k <= 1; k++)
            Disc(c, cx + k * 9, cy, 3, TRIM), Disc(c, cx + k * 9, cy, 1, back);
        break;
    case TILE_MOVE_WATER: Ship(c, cx, cy, LIGHT, false); break;
    case TILE_MOVE_AIR:
        PlaneFromAbove(c, cx + 4, cy, 11, LIGHT);
        for (int k = -1; k <= 1; k++)
            Fill(c, cx - 15, cy + k * 5 + 2, 6 - std::abs(k) * 2, 1, Shade(LIGHT, 70));
        break;
    case TILE_MOVE_LEG: // a boot
        FillPolygon(c, {cx - 7, cy - 13, cx + 2, cy - 13, cx + 2, cy, cx + 11, cy + 4, cx + 12, cy + 8, cx - 7, cy + 8},
                    LIGHT);
        Fill(c, cx - 7, cy + 9, 20, 3, TRIM);
        Fill(c, cx - 7, cy - 10, 9, 1, back);
        break;
    case TILE_RANGE:
        Fill(c, cx - 16, cy - 8, 2, 17, TRIM), Fill(c, cx + 15, cy - 8, 2, 17, TRIM);
        Arrow(c, cx - 12, cy, cx + 12, cy, LIGHT);
        break;
    case TILE_SOFT_ATTACK:
        Figure(c, cx + 5, cy + 3, LIGHT);
        Arrow(c, cx - 15, cy - 12, cx - 5, cy - 4, STRIKE);
        break;
    case TILE_CLOSE_COMBAT:
        Blade(c, cx - 12, cy + 12, cx + 11, cy - 11, LIGHT, TRIM);
        Blade(c, cx + 12, cy + 12, cx - 11, cy - 11, LIGHT, TRIM);
        break;
    case TILE_HELI_ATTACK:
        Helicopter(c, cx + 3, cy - 3, LIGHT);
        Arrow(c, cx - 15, cy + 13, cx - 7, cy + 6, STRIKE);
        break;
    case TILE_HARD_ATTACK:
        Tank(c, cx + 3, cy + 4, LIGHT, back);
        Arrow(c, cx - 15, cy - 12, cx - 6, cy - 4, STRIKE);
        break;
    case TILE_AIR_ATTACK:
        PlaneFromAbove(c, cx + 4, cy - 2, 11, LIGHT);
        Arrow(c, cx - 15, cy + 13, cx - 6, cy + 5, STRIKE);
        break;
    case TILE_CLOSE_DEFENCE: // a shield with a sword, point up
        Shield(c, cx, cy + 1);
        Fill(c, cx, cy - 9, 2, 13, EMBLEM), Put(c, cx, cy - 10, EMBLEM);
        Fill(c, cx - 4, cy + 3, 10, 2, EMBLEM);
        Fill(c, cx, cy + 5, 2, 3, EMBLEM), Fill(c, cx - 1, cy + 8, 4, 2, EMBLEM);
        break;
    case TILE_GROUND_DEFENCE:
        Shield(c, cx, cy + 1);
        Fill(c, cx, cy - 11, 2, 22, Shade(TRIM, 70));
        break;
    case TILE_AIR_DEFENCE:
        Shield(c, cx, cy + 1);
        PlaneFromAbove(c, cx, cy - 2, 7, EMBLEM);
        break;
    case TILE_INDIRECT_DEFENCE: // a shield under a falling shell's dashed arc
        Shield(c, cx, cy + 3);
        for (int x = -8; x < 6; x += 3)
            Line(c, cx + x, cy - 6 + x * x / 7, cx + x + 1, cy - 6 + (x + 1) * (x + 1) / 7, EMBLEM, 2);
        Disc(c, cx + 7, cy + 2, 2, EMBLEM);
        break;
    default: break;
    }
}

// A value tile of the unit panel: an icon on top, room for the value printed below it.
// The panel prints a tile's value in its lower strip or across the next tile's upper strip,
// so the icon lives in the middle band (rows 14..37), drawn at two thirds of its size.
static Canvas ValueTile(int frame, bool lit) {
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

// The hex-flag screen's pictures in oldescen.s16: frame 5 the box of the flag player's marker (picture 40),
// 6..9 the marker of player slot 0..3 drawn in it, 67..73 the marks on its plain buttons: the supply,
// victory, owner and deployment-zone tools, then the unit list, the prestige schedule and the scenario choice.
static Canvas HexFlagScreenArt(int frame) {
    if (frame == 5) {
        Canvas c = Make(28, 21, Shade(PANEL, 70));
        Box(c, 0, 0, 28, 21, TRIM);
        return c;
    }
    if (frame >= 6 && frame <= 9) {
        Canvas c = Make(13, 13);
        Disc(c, 6, 6, 5, PLAYER_COLOUR[frame - 6]);
        Ring(c, 6, 6, 6, INK);
        return c;
    }
    static const int ICONS[7] = {ICON_CRATE, ICON_NONE, ICON_FLAG, ICON_DEPLOY, ICON_LIST, ICON_COIN, ICON_PAGE};
    int k = frame - 67;
    Canvas c = Make(16, 16);
    if (k == 1) // the victory mark of the map, small
        Glyph(c, 6, 8, 8, 10, C(230, 40, 40)), Ring(c, 8, 8, 6, INK);
    else
        IconPicture(c, ICONS[k], 8, 8, 6, LIGHT);
    return c;
}

// The editor's unit list (frame 4 of "oldescen.s16"): twelve rows of name, level and strength
// under their headings, the all-units row, and the scroll bar's track.
static Canvas UnitListArt() {
    Canvas c = Background(1);
    uint16_t well = Shade(C(50, 46, 40), 70);
    Inset(c, 68, 52, 540, 388, well);
    Inset(c, 68, 392, 540, 418, Shade(well, 120));
    for (int i = 0; i < 12; i++)
        Fill(c, 74, 84 + 25 * i, 460, 1, Shade(TRIM, 40));
    Inset(c, 549, 103, 578, 359, Shade(well, 60));
    Words(c, 360, 62, GuiText(192), 0, LIGHT);
    Words(c, 452, 62, GuiText(191), 0, LIGHT);
    return c;
}

// State of a frame among a set's buttons: first normal, first pressed, first greyed.
static int StateOf(int frame, int pressedFrom, int greyFrom) {
    return frame >= greyFrom ? GREYED : frame >= pressedFrom ? PRESSED : NORMAL;
}

// The network set-up's pictures in "dialog.s16": 0 and 1 a choice unmarked and marked, 2 and 3 the
// page panels (the session list's is taller), 4 the time-limit panel, 5 a text field or session row,
// 6-8 two, three and four players and 9 the time-limit button (+10 pressed, +5 greyed), 10 the chat line.
static Canvas NetworkSetupFrame(int i) {
    int role = i >= 10 ? i - 10 : i, state = i >= 10 ? PRESSED : NORMAL;
    if (i >= 11 && i <= 14) {
        role = i - 5;
        state = GREYED;
    }
    Canvas c = Make(16, 16);
    switch (role) {
    case 0:
    case 1:
        if (i == 10) { // the game page's chat line
            c = Make(265, 26, FIELD);
            Box(c, 0, 0, 265, 26, INK);
            Box(c, 1, 1, 263, 24, Shade(TRIM, 60));
        }
        if (i >= 10)
            break;
        Ring(c, 8, 8, 7, TRIM);
        if (role == 1)
            Disc(c, 8, 8, 4, C(250, 230, 80));
        break;
    case 2: c = Panel(262, 182); break;
    case 3: c = Panel(262, 237); break;
    case 4:
        if (i >= 10)
            break;
        c = Make(41, 25, FIELD);
        Box(c, 0, 0, 41, 25, INK);
        Box(c, 1, 1, 39, 23, TRIM);
        Ring(c, 10, 12, 8, LIGHT);
        Line(c, 10, 12, 10, 6, LIGHT);
        Line(c, 10, 12, 14, 12, LIGHT);
        break;
    case 5:
        if (i >= 10)
            break;
        c = Make(232, 27, FIELD);
        Box(c, 0, 0, 232, 27, INK);
        Box(c, 1, 1, 230, 25, Shade(TRIM, 60));
        break;
    case 6:
    case 7:
    case 8:
        c = Button(40, 40, 0, state, ICON_NONE);
        Fill(c, 6, 6, 28, 28, FaceOf(state));
        Number(c, 14 + (state == PRESSED), 10 + (state == PRESSED), role - 4, 4,
               state == GREYED ? Shade(LIGHT, 60) : LIGHT);
        break;
    case 9:
        c = Button(26, 26, 0, state, ICON_NONE);
        Fill(c, 4, 4, 18, 18, state == PRESSED ? C(150, 128, 70) : FACE);
        Ring(c, 13 + (state == PRESSED), 13 + (state == PRESSED), 8, LIGHT);
        Line(c, 13, 13, 13, 7, LIGHT);
        Line(c, 13, 13, 17, 13, LIGHT);
        break;
    default: break;
    }
    return c;
}

// The players screen's pictures: the column headings, the two side buttons, and the hover marks of
// the choice and flag boxes (frame 2), the value boxes (4) and the wide value boxes (6) of the editor screens.
static void PlayersScreenArt(const std::string& set, int i, Canvas& c) {
    const uint16_t RING = C(120, 220, 250);
    if (set == "edplshdn.s16") {
        static const struct {
            int w;
            const char* words;
        } HEADINGS[6] = {{60, "Players"}, {62, "Side"},     {52, "Main"},
                         {96, "Allies"},  {68, "Prestige"}, {68, "Max air"}};
        c = Make(HEADINGS[i].w, 20, Shade(TRIM, 45));
        Box(c, 0, 0, c.w, 20, INK);
        Words(c, 4, 2, HEADINGS[i].words, 0, LIGHT);
    } else if (set == "tz_scen.s16" && i == 2) {
        // Choice buttons and flag boxes differ in size: a corner mark fits inside both.
        c = Make(16, 16);
        Fill(c, 0, 0, 16, 3, RING);
        Fill(c, 0, 0, 3, 16, RING);
    } else if (set == "tz_scen.s16" && (i == 4 || i == 6)) {
        c = Make(i == 6 ? 60 : 40, 26);
        Box(c, 0, 0, c.w, c.h, RING);
        Box(c, 1, 1, c.w - 2, c.h - 2, RING);
    } else if (set == "tz_scen.s16" && (i % 36 == 3 || i % 36 == 4) && i >= 36) {
        // Button pictures 181 and 182: normal 39/40, checked 75/76, greyed 111/112.
        int side = i % 36 - 3, state = i >= 108 ? GREYED : i >= 72 ? PRESSED : NORMAL;
        c = Button(30, 30, 0, state);
        Fill(c, 5, 5, 20, 20, c.px[size_t(3) * 30 + 3]);
        Disc(c, 15, 15, 9, state == GREYED ? Grey(SIDE_COLOUR[side]) : SIDE_COLOUR[side]);
        Ring(c, 15, 15, 9, INK);
        Digit(c, 12 + (state == PRESSED), 10 + (state == PRESSED), side, 2, state == GREYED ? Shade(LIGHT, 60) : INK);
    }
}

// The player-hex screen's column: the victory and trigger tools (button pictures 178, 179) are column
// buttons, and the country-flag tool (167) a wider one that its flag is drawn over.
static void PlayerHexToolArt(const std::string& set, int i, Canvas& c) {
    if (set != "tz_scen.s16")
        return;
    int state = i >= 108 ? GREYED : i >= 72 ? PRESSED : NORMAL;
    if (i >= 36 && (i % 36 == 0 || i % 36 == 1))
        c = Button(25, 25, 0, state, i % 36 == 0 ? ICON_FLAG : ICON_EYE);
    else if (i % 36 == 25)
        c = Button(34, 26, 0, i >= 72 ? GREYED : i >= 36 ? PRESSED : NORMAL);
}

// One interface set; frames not given a role are buttons.
static std::vector<Canvas> InterfaceSet(const char* name, int count) {
    std::vector<Canvas> f;
    std::string n = name;
    for (int i = 0; i < count; i++) {
        Canvas c = Button(26, 26, i, NORMAL);
        if (n == "buttons.s16") {
            int role = i % 74, state = StateOf(i, 74, 148);
            if (role == 41 || role == 42)
                c = SmallArrow(role == 42, state);
            else if (role >= 53 && role <= 60)
                c = AbilityIcon(role, state);
            else
                c = i == 62 ? Make(26, 26)
                            : Button(26, 26, role, state, role < 72 ? int(BUTTON_ICONS[role]) : int(ICON_NONE));
            if (i == 62)
                Box(c, 0, 0, 26, 26, TRIM), Box(c, 1, 1, 24, 24, TRIM);
        } else if (n == "starb.s16") {
            c = i == 0 ? MenuBackground() : i == 2 ? TextPageBackground() : Background(1);
            if (i == 1)
                LabelStartButtons(c);
        } else if (n == "mouse.s16")
            c = Cursor(i);
        else if (n == "fire.s16") {
            int group = i < 180 ? 10 : i < 252 ? 8 : 10, base = i < 90 ? 0 : i < 180 ? 90 : i < 252 ? 180 : 252;
            c = Burst((i - base) % group, group, false);
        } else if (n == "explode.s16")
            c = Burst(i, 12, i > 8);
        else if (n == "hex.s16") {
            c = Make(60, 50);
            HexOutline(c, 0, 0, C(250, 230, 80), 3);
        } else if (n == "olduInfo.s16") {
            c = Make(60, 50);
            if (i == 16) { // the attack mark: small sights in the hex's top corner, clear of the counter's picture
                c = Make(15, 15);
                Crosshair(c, 7, 7, 4, C(230, 40, 40));
                Disc(c, 7, 7, 1, C(230, 40, 40));
                c.x = 42, c.y = 1, c.fullW = 60, c.fullH = 50;
            } else
                HexOutline(c, 0, 0, PLAYER_COLOUR[(i + 3) % 4], 2), Glyph(c, i, 30, 25, 6, PLAYER_COLOUR[(i + 3) % 4]);
            // The zone marks are drawn from 65 above the hex centre: the offset brings them onto the hex.
            if (i >= 1 && i <= 4)
                c.y = 40, c.fullH = 90;
        } else if (n == "purchase.s16") {
            if (i == 0)
                c = Background(0);
            else if (i <= 3)
                c = Panel(i == 1 ? 82 : i == 2 ? 500 : 160, 505);
            else
                c = ClassButton((i - 4) % 7, StateOf(i, 11, 18));
        } else if (n == "flagsb.s16") {
            bool big = i >= 20 && i < 40, small = i >= 40;
            c = Flag(i % 20, big ? 48 : small ? 14 : 30, big ? 32 : small ? 9 : 20, i >= 100);
        } else if (n == "brief.s16") {
            // Frame 9 backs the message panels, which are cut from it: wide and tall enough for the largest.
            if (i == 9) {
                c = Make(600, 300, C(22, 20, 16));
                for (int y = 0; y < 300; y += 4)
                    Fill(c, 0, y, 600, 1, C(30, 28, 22));
            } else
                c = i == 0 ? Panel(532, 160) : Panel(200, 150);
        } else if (n == "DOSSZR1.s16")
            c = i == 3 ? Panel(318, 492) : Medal(i);
        else if (n == "oldneqp.s16")
            c = i == 0 ? Panel(578, 472) : Button(90, 28, 5, NORMAL);
        else if (n == "career.s16")
            c = Panel(560, 260);
        else if (n == "loadsave.s16")
            c = i == 0 ? Panel(412, 444) : Button(80, 26, i, StateOf(i, 10, 20));
        else if (n == "dialog.s16")
            c = NetworkSetupFrame(i);
        else if (n == "oldescen.s16") {
            if (i == 4)
                c = UnitListArt();
            else if (i == 0 || i == 1)
                c = Background(1);
            else if ((i >= 5 && i <= 9) || i >= 67)
                c = HexFlagScreenArt(i);
            else
                c = Button(80, 26, i, StateOf(i, 19, 38));
        } else if (n == "tz_scen.s16") {
            int role = i % 36, state = StateOf(i, 36, 72);
            if (i == 1) {
                c = Make(266, 27);
                Box(c, 0, 0, 266, 27, C(250, 230, 80));
                Box(c, 1, 1, 264, 25, C(250, 230, 80));
            } else if (i == 9 || i == 45) { // location marker on the small map
                c = Make(25, 25);
                Ring(c, 12, 12, 11, C(230, 40, 40));
                Ring(c, 12, 12, 10, INK);
                Disc(c, 12, 12, 4, C(230, 40, 40));
            } else if (role == 7 || role == 8)
                c = Button(25, 26, 0, state, role == 7 ? ICON_COMPUTER : ICON_PERSON);
            else if (role == 12) {
                c = Make(40, 26, FIELD);
                Box(c, 0, 0, 40, 26, INK);
                Box(c, 1, 1, 38, 24, TRIM);
            } else if (role == 13)
                c = ListRow(state);
            else if (role >= 28 &&
                     role <= 35) { // the editor bar: four player slots, then chooser, map, settings, players
                static const int BAR_ICONS[8] = {ICON_FLAG, ICON_FLAG, ICON_FLAG, ICON_FLAG,
                                                 ICON_LIST, ICON_MAP,  ICON_GEAR, ICON_PERSON};
                c = Button(25, 25, role < 32 ? role - 27 : 0, state, BAR_ICONS[role - 28]);
            } else
                c = Button(80, 24, i, state);
        } else if (n == "infoicon.s16") {
            // The cards are as wide as the screens' card places (118): a card that went leaves no edge behind.
            if (i == 33 || i == 56)
                c = Panel(118, 55, i == 33 ? Grey(PANEL) : PANEL);
            else if (i == 79) { // the chosen card: lit, with a bright double edge
                c = Panel(118, 55, Shade(PANEL, 150));
                Box(c, 0, 0, 118, 55, C(250, 230, 80));
                Box(c, 1, 1, 116, 53, C(250, 230, 80));
            } else if (i == 32) {
                c = Make(118, 55);
                Box(c, 0, 0, 118, 55, C(250, 230, 80));
                Box(c, 1, 1, 116, 53, C(250, 230, 80));
            } else if (i <= 6 || (i >= 17 && i <= 30)) {
                c = Make(16, 16);
                for (int s = 0; s <= i % 7; s++)
                    Disc(c, 2 + s * 2, 8, 2, i >= 24 ? C(200, 200, 210) : TRIM);
            } else if (i == 7) {
                c = Make(16, 16);
                Glyph(c, 8, 8, 8, 6, TRIM);
            } else if ((i >= 34 && i <= 55) || (i >= 57 && i <= 78))
                c = ValueTile(i >= 57 ? i - 23 : i, i >= 57);
            else
                c = Button(20, 20, i, NORMAL);
        } else if (n == "mainbar.s16")
            c = Make(4, 30, TRIM);
        // The sound panel stands the whole height of the map window, behind both the music and the effects half.
        else if (n == "audio.s16")
            c = i == 1 ? Panel(48, 550) : Make(8, 150, Shade(TRIM, 60));
        else if (n == "airset.s16") {
            // 0 the panel, 1-2 the supremacy bar, 3 the slider track, 4 the heading, 5-18 the mission
            // rows (lit from 12).
            if (i == 0)
                c = Panel(340, 490);
            else if (i <= 2) {
                c = Make(64, 12, i == 1 ? Shade(TRIM, 40) : C(90, 150, 230));
                Box(c, 0, 0, 64, 12, INK);
            } else if (i == 3) {
                c = Make(26, 279, Shade(TRIM, 50));
                Box(c, 0, 0, 26, 279, INK);
                Fill(c, 12, 4, 2, 271, TRIM);
            } else if (i == 4)
                c = Panel(230, 60, Shade(PANEL, 120));
            else
                c = MissionButton(100, 24, MISSION_ROW_TYPES[(i - 5) % 7], i <= 11 ? GREYED : NORMAL, 27, 22, 4);
        } else if (n == "gamefunc.s16") {
            if (i == 0)
                c = Panel(412, 232);
            else if (i == 1) {
                c = Make(380, 20, Shade(TRIM, 70));
                Box(c, 0, 0, 380, 20, TRIM);
            } else
                c = Button(100, 26, 5, i == 3 ? PRESSED : NORMAL);
        } else if (n == "airslct.s16") { // mission buttons: greyed, normal (+8), pressed (+16)
            int k = i % 8, state = i < 8 ? GREYED : i < 16 ? NORMAL : PRESSED;
            if (i == 8 || i == 16 || i == 24) // the fly button
                c = Button(26, 26, 5, i == 8 ? GREYED : i == 16 ? NORMAL : PRESSED);
            else if (i >= 27) {
                // The army screen's reduce and reinforce buttons (pictures 272, 273): greyed, normal, pressed.
                int armyState = i < 29 ? GREYED : i < 31 ? NORMAL : PRESSED;
                c = Button(26, 26, 0, armyState, i % 2 ? ICON_MINUS : ICON_PLUS);
            } else
                c = k == 0 || i > 24 ? Button(26, 26, 5, state)
                                     : MissionButton(65, 41, MISSION_BUTTON_TYPES[k], state, 43, 36, 11);
        } else if (n == "inspunit.s16") {
            if (i == 0) {
                c = Make(16, 16);
                Glyph(c, 5, 8, 8, 6, TRIM);
            } else if (i <= 16) {
                c = Make(14, 14, i <= 8 ? C(180, 60, 50) : C(70, 70, 70));
                Box(c, 0, 0, 14, 14, INK);
                Number(c, 5, 4, i <= 8 ? i : 0, 1, LIGHT);
            } else
                c = Button(80, 24, i, NORMAL);
        } else if (n == "deploy.s16")
            c = Panel(180, 550);
        else if (n == "vicflags.s16") {
            c = Make(18, 18);
            if (i != 1)
                Fill(c, 2, 2, 14, 14, C(230, 200, 60)), Box(c, 2, 2, 14, 14, INK);
            if (i >= 1)
                Glyph(c, 6, 9, 9, 8, C(230, 40, 40)), Ring(c, 9, 9, 6, INK);
        } else if (n == "leaders.s16") {
            c = Make(16, 16);
            Glyph(c, i < 2 ? 8 : i, 8, 8, 6, i < 2 ? SIDE_COLOUR[i] : TRIM);
        } else if (n == "strngm.s16")
            c = Strength(i / 66, i % 22, i % 66 / 22);
        else if (n == "scendesc.s16")
            c = Button(90, 28, i, i == 2 ? PRESSED : NORMAL);
        PlayersScreenArt(n, i, c);
        PlayerHexToolArt(n, i, c);
        f.push_back(c);
    }
    return f;
}

static const struct {
    const char* name;
    int frames;
} INTERFACE_SETS[30] = {
    {"buttons.s16", 222}, {"starb.s16", 3},     {"mouse.s16", 36},    {"fire.s16", 343},    {"explode.s16", 13},
    {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25}, {"flagsb.s16", 120},  {"brief.s16", 10},
    {"DOSSZR1.s16", 4},   {"oldneqp.s16", 2},   {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},
    {"oldescen.s16", 74}, {"tz_scen.s16", 115}, {"infoicon.s16", 80}, {"mainbar.s16", 4},   {"audio.s16", 2},
    {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 33},  {"inspunit.s16", 26}, {"deploy.s16", 1},
    {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},  {"edplshdn.s16", 6},  {"scendesc.s16", 3}};

// The class fallbacks, drawn whether or not the equipment names them.
static const struct {
    const char* name;
    int equipClass;
} FALLBACKS[] = {{"TBD", 0}, {"I30", 1}, {"GP20", 10}, {"ac23us", 12}, {"VOR20", 15}};

static bool AddUnitSet(std::vector<Output>& out, const char* name, int equipClass, int side) {
    for (const Output& o : out)
        if (CompareArchiveNames(o.name.c_str(), (std::string(name) + ".s16").c_str()) == 0)
            return true;
    std::vector<Canvas> frames;
    for (int facing = 0; facing < 9; facing++)
        frames.push_back(Unit(equipClass, side, facing));
    out.push_back({std::string(name) + ".s16", {}});
    return EncodeCanvases(frames, out.back().data);
}

static bool WriteOut(const std::string& path, const std::vector<uint8_t>& data) {
    if (!WriteWholeFile(path.c_str(), data.data(), data.size())) {
        fprintf(stderr, "mkart: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The picture's size for the map: 45 pixels a column and 50 a row, with the demo's margins, so
// every map's far corner reads back as the demo's does.
static bool MapPictureSize(int* width, int* height) {
    *width = (sDemoMap.width - 1) * 45 + 20;
    *height = (sDemoMap.height - 1) * 50 + 60;
    int col = 0, row = 0;
    return MapPixelToHex(*width, *height, &col, &row) && col == sDemoMap.width && row == sDemoMap.height &&
           *width <= MAP_PIECE_COLUMNS * MAP_PIECE_WIDTH && *height <= MAP_PIECE_ROWS * MAP_PIECE_HEIGHT;
}

// The map picture: hexes painted on the whole picture, then cut into pieces of 640 x 480 (the
// last of a row or column cut to the picture's edge), named as the game looks them up.
static bool DrawMapPieces(const std::string& game) {
    int width = 0, height = 0;
    if (!MapPictureSize(&width, &height)) {
        fprintf(stderr, "mkart: no picture fits a %d x %d map\n", sDemoMap.width, sDemoMap.height);
        return false;
    }
    Canvas map = Make(width, height, C(150, 180, 100));
    for (int col = 0; col * 45 < width + 45; col++)
        for (int row = 0; row * 50 < height + 50; row++)
            PaintHex(map, col, row);
    for (int col = 0; col < sDemoMap.width; col++)
        for (int row = 0; row < sDemoMap.height; row++)
            PaintRoads(map, col, row);
    bool ok = true;
    for (int col = 0; col * 640 < width; col++)
        for (int row = 0; row * 480 < height; row++) {
            int w = std::min(640, width - col * 640), h = std::min(480, height - row * 480);
            Canvas piece = Make(w, h);
            for (int y = 0; y < h; y++)
                memcpy(&piece.px[size_t(y) * size_t(w)],
                       &map.px[size_t(row * 480 + y) * size_t(width) + size_t(col) * 640], size_t(w) * 2);
            std::vector<uint8_t> data;
            char name[32];
            ok = MapPieceName(sDemoMap.picture, col, row, name, sizeof name) && EncodeCanvases({piece}, data) &&
                 WriteOut(game + "/map/" + name, data) && ok;
        }
    return ok;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: mkart <unit-icons.txt> <interface texts> <game folder> <map description>...\n");
        return 2;
    }
    if (!ReadGuiTexts(argv[2])) {
        fprintf(stderr, "mkart: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!PlatformOpenFont("DejaVuSans.ttf", 12))
        fprintf(stderr, "mkart: no font: the start screen's buttons get no words\n");
    std::vector<Output> files;
    for (const auto& set : INTERFACE_SETS) {
        files.push_back({set.name, {}});
        if (!EncodeCanvases(InterfaceSet(set.name, set.frames), files.back().data)) {
            fprintf(stderr, "mkart: cannot encode %s\n", set.name);
            return 1;
        }
    }
    for (const auto& f : FALLBACKS)
        AddUnitSet(files, f.name, f.equipClass, 0);
    files.push_back({"bridg.s16", {}});
    EncodeCanvases({Bridge()}, files.back().data);

    FILE* list = fopen(argv[1], "r");
    if (!list) {
        fprintf(stderr, "mkart: cannot read %s\n", argv[1]);
        return 1;
    }
    char line[256];
    for (int number = 1; fgets(line, sizeof line, list); number++) {
        char name[64];
        int equipClass, side;
        if (line[0] == '#' || line[0] == '\n')
            continue;
        if (sscanf(line, "%63s %d %d", name, &equipClass, &side) != 3 || strlen(name) > 8 ||
            !AddUnitSet(files, name, equipClass, side)) {
            fprintf(stderr, "mkart: %s:%d: want \"name class side\" with a name of at most 8 characters\n", argv[1],
                    number);
            fclose(list);
            return 1;
        }
    }
    fclose(list);

    std::vector<ArchiveInput> inputs;
    for (const Output& o : files)
        inputs.push_back({o.name.c_str(), o.data.data(), o.data.size()});
    size_t size = 0;
    uint8_t* archive = PackArchive(inputs.data(), int(inputs.size()), &size);
    if (!archive) {
        fprintf(stderr, "mkart: cannot pack the archive\n");
        return 1;
    }
    PlatformCloseFont();
    std::string game = argv[3];
    std::filesystem::create_directories(game + "/map");
    bool ok = WriteOut(game + "/zr2vor.dat", std::vector<uint8_t>(archive, archive + size));
    TrackedFree(archive);

    for (int i = 4; i < argc; i++)
        ok = ReadDemoMap(argv[i], &sDemoMap) && DrawMapPieces(game) && ok;
    // Picture 0 for new maps in the editor: one piece of plain open ground.
    sDemoMap.width = sDemoMap.height = 0;
    Canvas blank = Make(640, 480, C(150, 180, 100));
    for (int col = 0; col * 45 < 640 + 45; col++)
        for (int row = 0; row * 50 < 480 + 50; row++)
            PaintHex(blank, col, row);
    std::vector<uint8_t> blankData;
    ok = EncodeCanvases({blank}, blankData) && WriteOut(game + "/map/map0000.s16", blankData) && ok;
    return ok ? 0 : 1;
}
