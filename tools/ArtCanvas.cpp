// ArtCanvas.cpp -- the demo pictures' canvas: colours, lines, shapes and digits in 16-bit pixels, and their encoding
#include "ArtCanvas.h"
#include "world/Hex.h"
#include "platform/Memory.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// Packs red into 5 bits, green into 6 and blue into 5. Nothing is masked, so each part must be 0
// to 255. C(206, 176, 96) keeps 25, 44 and 12.
uint16_t C(int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }
// Scales the three packed parts, rounding down. Above 100 percent the caps 31, 63 and 31 keep one
// part from spilling into its neighbour's bits.
uint16_t Shade(uint16_t c, int percent) {
    int r = (c >> 11) * percent / 100, g = ((c >> 5) & 63) * percent / 100, b = (c & 31) * percent / 100;
    return uint16_t((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
}
uint16_t Grey(uint16_t c) {
    // Red and blue are doubled to match green's finer scale. The sum is at most 187, so v stays
    // within 31 and v * 2 fits green's 6 bits.
    int v = ((c >> 11) * 2 + ((c >> 5) & 63) + (c & 31) * 2) / 6; // about 0..31
    return uint16_t(v << 11 | (v * 2) << 5 | v);
}

Canvas Make(int w, int h, uint16_t fill) { return {w, h, 0, 0, w, h, std::vector<uint16_t>(size_t(w) * h, fill)}; }
// Every shape here ends in this call, so its bounds test is what lets them run over the canvas
// edge.
void Put(Canvas& c, int x, int y, uint16_t col) {
    if (x >= 0 && y >= 0 && x < c.w && y < c.h)
        c.px[size_t(y) * c.w + x] = col;
}
// The right and bottom ends are exclusive; a width or height of zero or less draws nothing.
void Fill(Canvas& c, int x, int y, int w, int h, uint16_t col) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            Put(c, i, j, col);
}
void Box(Canvas& c, int x, int y, int w, int h, uint16_t col) {
    Fill(c, x, y, w, 1, col);
    Fill(c, x, y + h - 1, w, 1, col);
    Fill(c, x, y, 1, h, col);
    Fill(c, x + w - 1, y, 1, h, col);
}
void Line(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col, int thick) {
    // One step per pixel of the longer axis leaves no gaps. If both ends coincide, n is 0 and a
    // single stamp is drawn.
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; i++) {
        int x = n ? x0 + (x1 - x0) * i / n : x0, y = n ? y0 + (y1 - y0) * i / n : y0;
        // An even thickness leans up and left: 2 covers x - 1 and x, while 3 covers x - 1 to x +
        // 1.
        Fill(c, x - thick / 2, y - thick / 2, thick, thick, col);
    }
}
void Disc(Canvas& c, int cx, int cy, int r, uint16_t col) {
    for (int j = -r; j <= r; j++)
        for (int i = -r; i <= r; i++)
            if (i * i + j * j <= r * r)
                Put(c, cx + i, cy + j, col);
}
void Ring(Canvas& c, int cx, int cy, int r, uint16_t col) {
    for (int j = -r; j <= r; j++)
        for (int i = -r; i <= r; i++) {
            int d = i * i + j * j;
            // Keeps a band about two pixels wide inside r: for r = 10 the squared distance must
            // lie above 64 and up to 100.
            if (d <= r * r && d > (r - 2) * (r - 2))
                Put(c, cx + i, cy + j, col);
        }
}

void HexFill(Canvas& c, int left, int top, uint16_t col) {
    for (int y = 0; y < 50; y++)
        for (int x = HEX_SPANS[y].first; x <= HEX_SPANS[y].last && x < 60; x++)
            Put(c, left + x, top + y, col);
}
void HexOutline(Canvas& c, int left, int top, uint16_t col, int thick) {
    // The corners fit the same 60 x 50 box as HexFill. Rows 24 and 25 both carry the side corners,
    // and each segment starts where or next to where the last one ended.
    static const int SEG[6][4] = {{15, 0, 44, 0},   {44, 0, 59, 24}, {59, 25, 44, 49},
                                  {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0}};
    for (auto& s : SEG)
        Line(c, left + s[0], top + s[1], left + s[2], top + s[3], col, thick);
}

// 3 x 5 digits, one row of three bits each.
static const uint16_t DIGITS[10] = {075557, 026222, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717};
// The top row sits in the highest bits: row 0, bit 0 is shifted down by 4 * 3 + 2 = 14. d indexes
// the table, so it must be 0 to 9.
void Digit(Canvas& c, int x, int y, int d, int scale, uint16_t col) {
    for (int row = 0; row < 5; row++)
        for (int bit = 0; bit < 3; bit++)
            if (DIGITS[d] >> ((4 - row) * 3 + (2 - bit)) & 1)
                Fill(c, x + bit * scale, y + row * scale, scale, scale, col);
}
// Draws the last two digits at most, so 137 shows as 37; n must not be negative. The step of 4 *
// scale is a digit's 3 columns plus one blank.
void Number(Canvas& c, int x, int y, int n, int scale, uint16_t col) {
    if (n >= 10) {
        Digit(c, x, y, n / 10 % 10, scale, col);
        x += 4 * scale;
    }
    Digit(c, x, y, n % 10, scale, col);
}

uint16_t FaceOf(int state) { return state == GREYED ? Grey(FACE) : state == PRESSED ? C(150, 128, 70) : FACE; }

// Fills a polygon given as x, y pairs: every pixel whose centre lies inside.
void FillPolygon(Canvas& c, std::initializer_list<int> xy, uint16_t col) {
    std::vector<int> p(xy);
    size_t n = p.size() / 2;
    int top = p[1], bottom = p[1], left = p[0], right = p[0];
    for (size_t i = 0; i < n; i++) {
        left = std::min(left, p[2 * i]), right = std::max(right, p[2 * i]);
        top = std::min(top, p[2 * i + 1]), bottom = std::max(bottom, p[2 * i + 1]);
    }
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            // Testing centres at .5 means that no whole-number corner falls level with one. A
            // square from 0 to 4 fills columns 0 to 3, so callers give right and bottom edges one
            // past the last pixel.
            double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            // j trails i and starts at the last point, which closes the polygon.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
                // Each edge crossed to the right of the centre flips inside. The first test also
                // drops horizontal edges, whose yj - yi would divide by zero.
                if ((yi > py) != (yj > py) && px < xi + (py - yi) * (xj - xi) / (yj - yi))
                    inside = !inside;
            }
            if (inside)
                Put(c, x, y, col);
        }
}
// A line with an arrow head at its end.
void Arrow(Canvas& c, int x0, int y0, int x1, int y1, uint16_t col) {
    Line(c, x0, y0, x1, y1, col, 2);
    // The head's two strokes run back from the tip, 5 pixels long and 0.7 radians either side of
    // the shaft.
    double a = std::atan2(y1 - y0, x1 - x0);
    for (double side : {-0.7, 0.7})
        Line(c, x1, y1, x1 - int(std::lround(5 * std::cos(a + side))), y1 - int(std::lround(5 * std::sin(a + side))),
             col, 2);
}

// Copies src into dst's rectangle (x, y, w, h), scaled to it; src's transparent pixels are skipped.
void PutScaled(Canvas& dst, const Canvas& src, int x, int y, int w, int h) {
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            // Takes the nearest source pixel, rounding down: halving a width of 100 to 50 reads
            // column 20 for i = 10.
            uint16_t p = src.px[size_t(j * src.h / h) * size_t(src.w) + size_t(i * src.w / w)];
            if (p != KEY)
                Put(dst, x + i, y + j, p);
        }
}

bool EncodeCanvases(const std::vector<Canvas>& frames, std::vector<uint8_t>& out) {
    std::vector<ShapeImage> images;
    // The images only point at the canvases' pixels, so frames must stay unchanged until the
    // encoding is done.
    for (const Canvas& c : frames)
        images.push_back({c.w, c.h, c.x, c.y, c.fullW, c.fullH, c.px.data(), true});
    size_t size = 0;
    uint8_t* image = EncodeShapeSet(images.data(), int(images.size()), &size);
    // On failure out keeps its former content.
    if (!image)
        return false;
    out.assign(image, image + size);
    TrackedFree(image);
    return true;
}
