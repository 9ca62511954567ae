// Text.cpp -- text drawing, colour slots, the fixed text boxes, measuring, carets, the pop-up message box and the chat overlay
#include "engine/Text.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Font.h"
#include "world/State.h"
#include "world/Values.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Draws text through the platform font and keeps a table of fixed screen boxes whose background
// can be put back before new text goes over it. The print routines format their arguments, then
// pass through DrawTextOnSurface, which opens the font on demand and turns gTextColor into a
// pixel. That colour is shared state: a selection stays in force for later draws, so the routines
// that draw shadows or outlines save and restore it. Draws that land on the back buffer also
// record a dirty rectangle. Pop-ups differ in that they are rendered once into their own surface.
// InitTextSeams has to run before the engine core can reach the functions here through gSeams.
static const char* const GAME_FONT_FILE = "DejaVuSans.ttf";
// SCROLL_BUFFER_SIZE is larger than TEXT_BUFFER_SIZE, so a formatted text of up to 1499 characters
// always has room for the caret bar.
enum { GAME_FONT_PIXELS = 12, CARET_BLINK_MS = 100, SCROLL_BUFFER_SIZE = 2000 };

// Scratch space shared by PrintXY, the aligned printers, PrintTextBox and ShowPopupText; each call
// overwrites it. Do not pass it as a "%s" argument to them, since formatting a buffer into itself
// is undefined.
char gTextBuffer[TEXT_BUFFER_SIZE];
uint8_t gTextColor[3] = {251, 251, 153};
PopupMessage gPopupMessages[POPUP_SLOT_COUNT];
TextBox gTextBoxes[TEXT_BOX_COUNT];

// Rows stand in the order of the TextColour enum, because Colour uses the enum value directly as
// the row index.
static const uint8_t COLOURS[TEXT_COLOUR_COUNT][3] = {
    {251, 251, 153}, {220, 220, 50}, {255, 128, 64},  {255, 0, 0},  {255, 219, 111}, {128, 255, 255}, {255, 255, 255},
    {0, 0, 0},       {0, 50, 0},     {125, 255, 100}, {255, 75, 0}, {255, 255, 0},   {255, 64, 0},    {200, 200, 200},
};
enum { SHADOW_COLOUR = COLOUR_BLACK };

// Rows of boxes sharing background, art or colour and flags; each box is the one before moved by the step.
struct TextBoxRow {
    // Both first and last are included. A step may be negative: the row for 120 to 121 has top 336
    // and stepY -255, which puts box 121 at top 81 and bottom 95.
    int16_t first, last, left, top, right, bottom, stepX, stepY, background;
    // Read according to background: a palette index for TEXT_BG_FILL, an art id for ResolveBoxArt
    // when background is zero or more, and not looked at for the two kinds copied from another
    // surface.
    uint8_t artOrColour;
    uint32_t flags;
};
// The rows cover boxes 0 to 270 without gap or overlap, which matches TEXT_BOX_COUNT. A row's last
// must stay below that count, as it is used directly as an index.
static const TextBoxRow BOX_ROWS[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 86, 2, 241, 20, 0, 0, -1, 7, 1},
    {2, 2, 86, 2, 712, 20, 0, 0, -1, 7, 2},
    {3, 3, 570, 2, 712, 20, 0, 0, -1, 7, 3},
    {4, 4, 86, 576, 241, 594, 0, 0, -1, 7, 2},
    {5, 5, 242, 576, 569, 594, 0, 0, -1, 7, 2},
    {6, 6, 570, 576, 712, 594, 0, 0, -1, 7, 2},
    {7, 7, 86, 576, 712, 594, 0, 0, -1, 7, 2},
    {8, 8, 20, 43, 334, 342, 0, 0, -2, 0, 4},
    {9, 9, 10, 576, 790, 594, 0, 0, -1, 7, 4},
    {10, 10, 560, 2, 600, 20, 0, 0, -1, 7, 3},
    {11, 12, 127, 126, 259, 141, 139, 0, -3, 0, 1},
    {13, 14, 127, 212, 259, 227, 139, 0, -3, 0, 1},
    {15, 16, 127, 298, 259, 313, 139, 0, -3, 0, 1},
    {17, 18, 127, 384, 259, 399, 139, 0, -3, 0, 1},
    {19, 20, 127, 470, 259, 485, 139, 0, -3, 0, 1},
    {21, 22, 127, 139, 259, 154, 139, 0, -3, 0, 1},
    {23, 24, 127, 225, 259, 240, 139, 0, -3, 0, 1},
    {25, 26, 127, 311, 259, 326, 139, 0, -3, 0, 1},
    {27, 28, 127, 397, 259, 412, 139, 0, -3, 0, 1},
    {29, 30, 127, 483, 259, 498, 139, 0, -3, 0, 1},
    {31, 31, 391, 52, 589, 67, 0, 0, -3, 0, 3},
    {32, 33, 451, 81, 589, 96, 0, 76, -3, 0, 1},
    {34, 35, 451, 170, 589, 185, 0, 13, -3, 0, 1},
    {36, 36, 422, 78, 444, 93, 0, 0, -3, 0, 1},
    {37, 38, 517, 246, 537, 261, 44, 0, -3, 0, 2},
    {39, 40, 430, 305, 450, 320, 44, 0, -3, 0, 2},
    {41, 42, 517, 305, 537, 320, 44, 0, -3, 0, 2},
    {43, 43, 430, 365, 450, 380, 0, 0, -3, 0, 2},
    {44, 44, 469, 365, 499, 380, 0, 0, -3, 0, 2},
    {45, 46, 517, 365, 537, 380, 44, 0, -3, 0, 2},
    {47, 48, 430, 420, 450, 435, 44, 0, -3, 0, 2},
    {49, 50, 517, 420, 537, 435, 44, 0, -3, 0, 2},
    {51, 55, 636, 126, 765, 141, 0, 72, -3, 0, 1},
    {56, 56, 636, 487, 765, 502, 0, 0, -3, 0, 1},
    {57, 58, 323, 123, 455, 138, 142, 0, -3, 0, 1},
    {59, 60, 323, 211, 455, 226, 142, 0, -3, 0, 1},
    {61, 62, 323, 299, 455, 314, 142, 0, -3, 0, 1},
    {63, 64, 323, 387, 455, 402, 142, 0, -3, 0, 1},
    {65, 66, 323, 475, 455, 490, 142, 0, -3, 0, 1},
    {67, 68, 323, 138, 455, 153, 142, 0, -3, 0, 1},
    {69, 70, 323, 226, 455, 241, 142, 0, -3, 0, 1},
    {71, 72, 323, 314, 455, 329, 142, 0, -3, 0, 1},
    {73, 74, 323, 402, 455, 417, 142, 0, -3, 0, 1},
    {75, 76, 323, 490, 455, 505, 142, 0, -3, 0, 1},
    {77, 80, 154, 165, 292, 180, 0, 15, -3, 0, 1},
    {81, 81, 121, 66, 143, 81, 0, 0, -3, 0, 1},
    {82, 83, 216, 259, 236, 274, 44, 0, -3, 0, 2},
    {84, 85, 129, 318, 149, 333, 44, 0, -3, 0, 2},
    {86, 87, 216, 318, 236, 333, 44, 0, -3, 0, 2},
    {88, 88, 129, 378, 149, 393, 0, 0, -3, 0, 2},
    {89, 89, 168, 378, 198, 393, 0, 0, -3, 0, 2},
    {90, 91, 216, 378, 236, 393, 44, 0, -3, 0, 2},
    {92, 93, 129, 433, 149, 448, 44, 0, -3, 0, 2},
    {94, 95, 216, 433, 236, 448, 44, 0, -3, 0, 2},
    {96, 96, 205, 43, 510, 58, 0, 0, -3, 0, 2},
    {97, 97, 352, 10, 750, 600, 0, 0, 185, 12, 4},
    {98, 99, 85, 479, 110, 499, 0, 69, 185, 12, 2},
    {100, 100, 44, 2, 320, 17, 0, 0, 185, 12, 1},
    {101, 102, 230, 99, 547, 211, 0, 0, -3, 0, 4},
    {103, 104, 230, 99, 547, 211, 0, 0, -3, 0, 1},
    {105, 105, 381, 50, 644, 173, 0, 0, 185, 12, 4},
    {106, 109, 424, 273, 447, 288, 0, 69, 185, 12, 2},
    {110, 110, 424, 548, 447, 567, 0, 0, 185, 12, 2},
    {111, 111, 5, 5, 635, 15, 0, 0, 185, 12, 2},
    {112, 112, 86, 2, 712, 20, 0, 0, 185, 12, 2},
    {113, 116, 458, 275, 701, 286, 0, 69, 185, 12, 1},
    {117, 117, 44, 50, 297, 237, 0, 0, 185, 12, 4},
    {118, 118, 390, 216, 633, 234, 0, 0, 185, 12, 1},
    {119, 119, 5, 5, 635, 20, 0, 0, 185, 12, 2},
    {120, 121, 34, 336, 287, 350, 0, -255, 185, 12, 2},
    {122, 122, 331, 81, 728, 95, 0, 0, 185, 12, 2},
    {123, 123, 34, 161, 287, 175, 0, 0, 185, 12, 2},
    {124, 124, 34, 211, 113, 225, 0, 0, 185, 12, 2},
    {125, 125, 118, 211, 204, 225, 0, 0, 185, 12, 2},
    {126, 126, 209, 211, 287, 225, 0, 0, 185, 12, 2},
    {127, 127, 429, 257, 646, 271, 0, 0, 185, 12, 3},
    {128, 128, 34, 288, 287, 299, 0, 0, 185, 12, 2},
    {129, 129, 34, 458, 287, 482, 0, 0, 185, 12, 2},
    {130, 131, 34, 396, 287, 410, 0, 122, 185, 12, 2},
    {132, 134, 429, 289, 646, 303, 0, 33, 185, 12, 3},
    {135, 136, 429, 403, 646, 417, 0, 33, 185, 12, 3},
    {137, 138, 429, 485, 646, 499, 0, 33, 185, 12, 3},
    {139, 139, 336, 103, 728, 234, 0, 0, 185, 12, 4},
    {140, 140, 34, 104, 287, 118, 0, 0, 185, 12, 2},
    {141, 142, 60, 187, 86, 201, 88, 0, 185, 12, 2},
    {143, 144, 235, 187, 261, 201, 445, 70, 185, 12, 2},
    {145, 147, 680, 289, 706, 303, 0, 33, 185, 12, 2},
    {148, 149, 680, 403, 706, 417, 0, 33, 185, 12, 2},
    {150, 150, 94, 169, 334, 182, 0, 0, 185, 12, 2},
    {151, 151, 680, 436, 706, 450, 0, 0, 185, 12, 2},
    {152, 152, 138, 515, 378, 530, 0, 0, -3, 0, 2},
    {153, 153, 272, 212, 580, 222, 0, 0, 185, 12, 2},
    {154, 154, 23, 217, 617, 224, 0, 0, 185, 12, 2},
    {155, 155, 23, 423, 405, 431, 0, 0, 185, 12, 3},
    {156, 156, 52, 16, 582, 23, 0, 0, 36, 6, 2},
    {157, 157, 77, 59, 342, 66, 0, 0, 39, 6, 2},
    {158, 159, 77, 401, 342, 408, 0, 37, 39, 6, 3},
    {160, 171, 77, 89, 342, 96, 0, 25, 39, 6, 3},
    {172, 172, 176, 214, 642, 227, 0, 0, -3, 0, 2},
    {173, 175, 176, 238, 398, 251, 0, 27, -3, 0, 1},
    {176, 178, 405, 238, 552, 251, 0, 27, -3, 0, 1},
    {179, 181, 562, 238, 642, 251, 0, 27, -3, 0, 3},
    {182, 182, 176, 319, 642, 332, 0, 0, -3, 0, 1},
    {183, 187, 169, 180, 377, 195, 0, 37, -3, 0, 1},
    {188, 192, 391, 180, 420, 195, 0, 37, -3, 0, 1},
    {193, 197, 435, 180, 653, 195, 0, 37, -3, 0, 1},
    {198, 198, 145, 84, 295, 91, 0, 0, 65, 9, 2},
    {199, 202, 318, 140, 432, 147, 0, 79, 65, 9, 2},
    {203, 203, 86, 2, 712, 20, 0, 0, 67, 10, 2},
    {204, 209, 54, 61, 307, 68, 0, 14, 67, 10, 1},
    {210, 211, 54, 143, 307, 150, 0, 30, 67, 10, 1},
    {212, 224, 54, 187, 307, 194, 0, 14, 67, 10, 1},
    {225, 225, 71, 367, 307, 374, 0, 0, 67, 10, 1},
    {226, 230, 54, 381, 307, 388, 0, 14, 67, 10, 1},
    {231, 239, 434, 61, 712, 68, 0, 14, 67, 10, 1},
    {240, 242, 434, 201, 712, 208, 0, 14, 67, 10, 1},
    {243, 244, 434, 244, 712, 251, 0, 15, 67, 10, 1},
    {245, 245, 248, 114, 289, 127, 0, 0, -3, 0, 2},
    {246, 247, 479, 73, 522, 86, 0, 17, -3, 0, 1},
    {248, 248, 492, 135, 514, 148, 0, 0, -3, 0, 2},
    {249, 249, 492, 437, 514, 451, 0, 0, -3, 0, 2},
    {250, 250, 492, 437, 514, 448, 0, 0, -3, 0, 2},
    {251, 255, 274, 182, 290, 196, 0, 68, -3, 0, 2},
    {256, 257, 514, 76, 577, 88, 0, 17, -3, 0, 1},
    {258, 258, 289, 128, 514, 168, 0, 0, -3, 0, 4},
    {259, 260, 215, 207, 366, 226, 0, 35, -3, 0, 2},
    {261, 262, 426, 207, 577, 226, 0, 35, -3, 0, 2},
    {263, 267, 0, 0, 1, 1, 0, 0, -3, 0, 1},
    {268, 268, 0, 0, 1, 1, 0, 0, -2, 0, 2},
    {269, 269, 224, 211, 561, 310, 0, 0, 260, 15, 4},
    {270, 270, 400, 119, 750, 500, 0, 0, 185, 12, 4},
};

// Expands each row into its boxes. The result is always true and exists so that a static
// initialiser can run the function.
static bool BuildTextBoxes() {
    for (const TextBoxRow& r : BOX_ROWS)
        for (int i = r.first; i <= r.last; i++) {
            // k counts from the row's first box, so that one stays unmoved. For the row 11 to 12
            // with left 127 and stepX 139, box 12 gets k = 1 and left 266, right 398.
            int k = i - r.first;
            // The sums are int, and brace initialisation refuses to narrow them to int16_t without
            // the casts.
            gTextBoxes[i] = {int16_t(r.left + k * r.stepX),
                             int16_t(r.top + k * r.stepY),
                             int16_t(r.right + k * r.stepX),
                             int16_t(r.bottom + k * r.stepY),
                             r.background,
                             r.artOrColour,
                             r.flags};
        }
    return true;
}
// Nothing needs the value; its initialiser fills gTextBoxes before main. Static initialisers in
// other source files have no fixed order against this one and may still find the boxes all zero.
[[maybe_unused]] static const bool sBoxesBuilt = BuildTextBoxes();

// Boxes and free text fields each have their own state, so drawing one does not disturb the blink
// of the other. Both start dark with a last flip at time 0.
struct CaretState {
    uint8_t phase;
    uint32_t lastToggle;
};
static CaretState sBoxCaret, sFieldCaret;

// ---- Font ----

bool CreateGameFont() { return PlatformFontOpen() || PlatformOpenFont(GAME_FONT_FILE, GAME_FONT_PIXELS); }

// Closing is not final: the next draw or measurement opens the font again through FontReady.
void DeleteGameFont() { PlatformCloseFont(); }

// The font is made on the first text drawn or measured.
static bool FontReady() { return PlatformFontOpen() || CreateGameFont(); }

// ---- Colours ----

static const uint8_t* Colour(int index) {
    // Index 0 can fail the test without harm because the fallback is the same row. Callers may
    // pass any int; the pointer returned always lies inside COLOURS.
    return COLOURS[index > 0 && index < TEXT_COLOUR_COUNT ? index : COLOUR_PALE_YELLOW];
}

// Drops the low bits of each channel to fit 16 bits, with green keeping six bits unless gIs555 is
// set. Flame (255, 64, 0) becomes 31<<11 | 16<<5 | 0 = 64000, or 31<<10 | 8<<5 | 0 = 32000 in 555.
static uint16_t PackRGB(const uint8_t* c) {
    if (gIs555)
        return uint16_t((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
    return uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3);
}

void SelectTextColor(int index) { memcpy(gTextColor, Colour(index), 3); }

// A null pointer skips that channel, so a caller can ask for just the ones it needs.
void GetTextColorRGB(int index, uint8_t* r, uint8_t* g, uint8_t* b) {
    const uint8_t* c = Colour(index);
    if (r)
        *r = c[0];
    if (g)
        *g = c[1];
    if (b)
        *b = c[2];
}

// The result depends on gIs555 at the time of the call, so a stored pixel is valid only while the
// pixel format stays the same.
uint16_t ColorToPixel(int index) { return PackRGB(Colour(index)); }

// The flag is used up by the call. Call it once for each computed value: a second call for the
// same value finds the flag cleared and picks light green.
void SelectStatColor() {
    SelectTextColor(gStatBoosted ? COLOUR_FLAME : COLOUR_LIGHT_GREEN);
    gStatBoosted = 0;
}

// ---- Drawing ----

int DrawTextOnSurface(const SurfaceRect* rect, int x, int y, Surface* surface, const char* text, int align) {
    if (!rect || !surface || !text || !FontReady())
        return 0;
    // The whole rectangle moves, clip edges included, so the wrapping width stays the same. A
    // rectangle from 86 to 241 drawn with x = 10 wraps and clips between 96 and 251.
    SurfaceRect r = {rect->left + x, rect->top + y, rect->right + x, rect->bottom + y};
    return PlatformDrawText(surface, &r, r.left, r.top, r.right, text, align, PackRGB(gTextColor));
}

int DrawTextInTarget(int x, int y, const char* text, const DrawTarget* target, int align) {
    // Empty text ends here too, so it draws nothing, dirties nothing and counts as 0 lines.
    if (!text || !*text || !target || !target->surface)
        return 0;
    SurfaceRect r = {target->left, target->top, target->right, target->bottom};
    if (DrawTextOnSurface(&r, x, y, target->surface, text, align) <= 0)
        return 0;
    if (target->surface == gBackBuffer)
        AddDirtyRect(int16_t(target->left), int16_t(target->top), int16_t(target->right), int16_t(target->bottom));
    // The draw reports a height in pixels, so the line count comes from wrapping the text a second
    // time at the target's width.
    return CountTextLines(text, target);
}

// Cuts the text to size - 1 characters and always terminates it. The va_list is used up, so a
// caller must start a new one to format again.
static void FormatInto(char* out, size_t size, const char* fmt, va_list ap) { vsnprintf(out, size, fmt, ap); }

void PrintXY(int x, int y, const DrawTarget* target, const char* fmt, ...) {
    if (!fmt) {
        DebugPrint("ERROR : PrintXY %d %s \n", y, "(null)");
        return;
    }
    va_list ap;
    va_start(ap, fmt);
    FormatInto(gTextBuffer, sizeof gTextBuffer, fmt, ap);
    va_end(ap);
    DrawTextInTarget(x, y, gTextBuffer, target, ALIGN_LEFT);
}

// Shared body of the centred and right-aligned printers. Unlike DrawTextInTarget it dirties only
// the given rectangle, not the whole target. With a target left of 100, l = 10 and r = 60 give
// screen columns 110 to 160.
static void PrintAligned(int l, int t, int r, int b, const DrawTarget* target, int align, const char* fmt, va_list ap) {
    if (!fmt || !target || !target->surface)
        return;
    FormatInto(gTextBuffer, sizeof gTextBuffer, fmt, ap);
    SurfaceRect rect = {target->left + l, target->top + t, target->left + r, target->top + b};
    if (DrawTextOnSurface(&rect, 0, 0, target->surface, gTextBuffer, align) > 0 && target->surface == gBackBuffer)
        AddDirtyRect(int16_t(rect.left), int16_t(rect.top), int16_t(rect.right), int16_t(rect.bottom));
}

void PrintCentered(int left, int top, int right, int bottom, const DrawTarget* target, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    PrintAligned(left, top, right, bottom, target, ALIGN_CENTRE, fmt, ap);
    va_end(ap);
}

void PrintRightAligned(int left, int top, int right, int bottom, const DrawTarget* target, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    PrintAligned(left, top, right, bottom, target, ALIGN_RIGHT, fmt, ap);
    va_end(ap);
}

void PrintScrolledText(int skipLines, const char* text, const DrawTarget* target, bool caret) {
    // Skipping must wrap at the width the draw uses, so both get the same target; otherwise the
    // tail would not begin at a line start. Null comes back only for null text.
    const char* from = SkipWrappedLines(text, skipLines, target);
    if (!from)
        return;
    if (!caret) {
        DrawTextInTarget(0, 0, from, target, ALIGN_LEFT);
        return;
    }
    char drawn[SCROLL_BUFFER_SIZE];
    // The bar goes onto a copy, leaving the caller's text as it was. Since it follows the last
    // character directly, it is wrapped together with the last word. Up to 1998 characters keep
    // their bar; a longer text is cut before it.
    snprintf(drawn, sizeof drawn, "%s|", from);
    DrawTextInTarget(0, 0, drawn, target, ALIGN_LEFT);
}

// Flips the phase when more than the blink time passed since the last flip.
static bool CaretPhase(CaretState& c) {
    uint32_t now = PlatformTimeMs();
    // Unsigned subtraction keeps this right when the millisecond clock wraps: a last flip at
    // 0xFFFFFFF0 and a present time of 0x60 differ by 112, which is over 100 and flips. A call
    // flips at most once, so a caret drawn less often than that simply changes at each draw.
    if (now - c.lastToggle > CARET_BLINK_MS) {
        c.phase ^= 1;
        c.lastToggle = now;
    }
    return c.phase != 0;
}

void PrintTextWithCaret(int skipLines, const char* text, const DrawTarget* target) {
    // The blink advances only when this is called, so the field has to be redrawn repeatedly for
    // the caret to move between its phases.
    PrintScrolledText(skipLines, text, target, CaretPhase(sFieldCaret));
}

// ---- Measuring ----

bool MeasureText(const char* text, int* width, int* height, int* lines, const SurfaceRect* rect) {
    if (!text)
        return false;
    // Both stay 0 when rect is null or the font cannot be opened. The call still succeeds and then
    // reports width 0, no lines and a height of 3.
    int w = 0, n = 0;
    if (rect && FontReady()) {
        // Static, so the array takes no stack, but the function must not be entered from two
        // threads at once.
        static FontLine wrapped[FONT_MAX_LINES];
        n = PlatformWrapText(text, rect->right - rect->left, wrapped, FONT_MAX_LINES);
        // The second bound keeps the loop inside the array whatever count the wrapper returns.
        for (int i = 0; i < n && i < FONT_MAX_LINES; i++)
            if (wrapped[i].width > w)
                w = wrapped[i].width;
    }
    if (width)
        *width = w;
    // Two lines give 2 * 14 + 3 = 31.
    if (height)
        *height = n * TEXT_LINE_HEIGHT + 3;
    if (lines)
        *lines = n;
    return true;
}

// Wraps at the screen width and returns the widest line, so text too long for one screen line
// gives the width of its widest piece, not of the whole. Null text gives 0.
int GetTextWidth(const char* text) {
    SurfaceRect r = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    int w = 0;
    MeasureText(text, &w, nullptr, nullptr, &r);
    return w;
}

// Tries ever longer starts of the text and measures each as a whole, which costs one wrapping per
// character and suits short input lines. At most TEXT_BUFFER_SIZE characters are considered.
size_t FitTextLength(const char* text, int width, bool atSpace) {
    if (!text)
        return 0;
    char part[TEXT_BUFFER_SIZE + 1];
    size_t length = strlen(text), fits = 0, word = 0;
    for (size_t n = 1; n <= length && n <= TEXT_BUFFER_SIZE; n++) {
        memcpy(part, text, n);
        part[n] = 0;
        if (GetTextWidth(part) > width)
            break;
        // fits is the longest start that fits, word the longest one that is followed by a space.
        // For "ab cd ef" with room for seven characters, fits ends at 7 and word at 5.
        fits = n;
        if (n < length && text[n] == ' ')
            word = n;
    }
    // The break at a space applies only when something is left over: the example above returns 5
    // with atSpace and 7 without. A text that fits completely, or has no space to break at,
    // returns fits.
    return atSpace && fits < length && word > 0 ? word : fits;
}

int CountTextLines(const char* text, const DrawTarget* target) {
    if (!target)
        return 0;
    // Only the distance from left to right matters to the measurement; the 1000 is never compared
    // with anything.
    SurfaceRect r = {target->left, 0, target->right, 1000};
    int n = 0;
    MeasureText(text, nullptr, nullptr, &n, &r);
    return n;
}

// Line starts come straight from the wrapping, so the tail begins at the line's first word.
const char* SkipWrappedLines(const char* text, int n, const DrawTarget* target) {
    if (!text || !target)
        return text;
    // Separate from the array in MeasureText, so measuring and skipping do not overwrite each
    // other's lines.
    static FontLine wrapped[FONT_MAX_LINES];
    int total = FontReady() ? PlatformWrapText(text, target->right - target->left, wrapped, FONT_MAX_LINES) : 0;
    if (n <= 0 || n >= total || n >= FONT_MAX_LINES)
        return text;
    // The result points into the caller's text and lives only as long as that does. With five
    // wrapped lines, n = 2 gives the start of the third, while n = 5 was already turned into the
    // whole text above.
    return text + wrapped[n].start;
}

// ---- Text boxes ----

void FillRectColor(int left, int top, int right, int bottom, uint16_t pixel) {
    if (!gBackBuffer)
        return;
    SurfaceRect r = {left, top, right, bottom};
    FillSurface(gBackBuffer, &r, pixel);
    AddDirtyRect(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom));
}

// Copies r of the back buffer from src at r moved by (dx, dy), cut to both surfaces.
static void CopyUnderBox(Surface* src, SurfaceRect r, int dx, int dy) {
    if (!src || !gBackBuffer)
        return;
    SurfaceRect s = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    int x = r.left, y = r.top;
    // Cutting the source on the left or top moves the destination by the same amount, so the
    // remaining pixels keep their places. With r.left = 20 and dx = -30 the source starts at -10;
    // it becomes 0 and x becomes 30.
    if (s.left < 0) {
        x -= s.left;
        s.left = 0;
    }
    if (s.top < 0) {
        y -= s.top;
        s.top = 0;
    }
    if (s.right > src->width)
        s.right = src->width;
    if (s.bottom > src->height)
        s.bottom = src->height;
    // The reverse case: a destination that starts off screen skips as many source columns. x = -5
    // raises s.left by 5. It follows the source cut because that cut can change x.
    if (x < 0) {
        s.left -= x;
        x = 0;
    }
    if (y < 0) {
        s.top -= y;
        y = 0;
    }
    // The cuts can leave an empty or inverted rectangle when the box lies outside the source, and
    // that must not reach the blit.
    if (s.left < s.right && s.top < s.bottom)
        BlitSurface(gBackBuffer, x, y, src, &s, false);
    AddDirtyRect(int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom));
}

// The picture set, frame and screen place of a box's art; false when the art id has none.
static bool ResolveBoxArt(const TextBox& b, const ShapeSet** set, int* frame, int* x, int* y) {
    // Background numbers count through several picture sets; base is the number of the chosen
    // set's frame 0. Background 39 with art id 6 has base 35 and so means frame 4 of
    // gEditScenarioShapes at (0, 0). The outputs are written only on success, and the frame may be
    // negative, which the caller has to check.
    int bg = b.background;
    int px = 0, py = 0, base = 0;
    const ShapeSet* s = nullptr;
    switch (b.artOrColour) {
    case 1:
        s = &gPurchaseShapes;
        // In this set the place depends on the picture: 3 has a fixed corner, 0 starts at the
        // screen's origin and others sit at the box's own corner.
        if (bg == 3) {
            px = 318;
            py = 37;
        } else if (bg != 0) {
            px = b.left;
            py = b.top;
        }
        break;
    case 2:
        s = &gDossierShapes;
        base = 11;
        break;
    case 3:
        s = &gPurchaseShapes;
        px = 105;
        py = 38;
        break;
    case 5:
        s = &gLoadSaveShapes;
        base = 14;
        px = 194;
        py = 78;
        break;
    case 6:
        s = &gEditScenarioShapes;
        base = 35;
        // Background 38 is frame 3, the one picture of this set with a place away from the
        // screen's corner.
        if (bg == 38) {
            px = 272;
            py = 199;
        }
        break;
    case 7:
        s = &gBriefShapes;
        base = 25;
        px = 134;
        py = 193;
        break;
    case 8:
        s = &gCareerShapes;
        base = 64;
        px = 120;
        py = 170;
        break;
    case 9:
        s = &gNewEquipmentShapes;
        base = 65;
        px = 111;
        py = 64;
        break;
    case 10:
    case 12:
        s = &gStartBackgroundShapes;
        base = 185;
        break;
    case 11:
        s = &gScenarioListShapes;
        base = 142;
        px = b.left;
        py = b.top;
        break;
    case 13:
        s = &gAirSetShapes;
        base = 248;
        px = 218;
        py = 44;
        break;
    case 14:
        s = &gAirSetShapes;
        base = 248;
        px = 264;
        py = 48;
        break;
    case 15:
        s = &gGameFunctionShapes;
        base = 260;
        px = 194;
        py = 184;
        break;
    case 16:
        s = &gAirSetShapes;
        base = 248;
        px = 231;
        py = 46;
        break;
    case 17:
        s = &gPurchaseShapes;
        px = 18;
        py = 40;
        break;
    case 18:
        s = &gPurchaseShapes;
        px = 103;
        py = 40;
        break;
    case 19:
        s = &gPurchaseShapes;
        px = 620;
        py = 40;
        break;
    // Box 0 as built from the table has art id 0 and ends here, so clearing it leaves the screen
    // alone until its fields are changed.
    default: return false;
    }
    *set = s;
    *frame = bg - base;
    *x = px;
    *y = py;
    return true;
}

// Any negative edge switches a box off for printing, without removing it from the table.
static bool BoxUsable(int box) {
    if (box < 0 || box >= TEXT_BOX_COUNT)
        return false;
    const TextBox& b = gTextBoxes[box];
    return b.left >= 0 && b.top >= 0 && b.right >= 0 && b.bottom >= 0;
}

void ClearTextBox(int box) {
    // While gFullRedraw is set no background is restored, yet PrintBoxText still draws its text
    // over what is there.
    if (box < 0 || box >= TEXT_BOX_COUNT || gFullRedraw)
        return;
    const TextBox& b = gTextBoxes[box];
    SurfaceRect r = {b.left, b.top, b.right, b.bottom};
    if (b.background >= 0) {
        const ShapeSet* set;
        int frame, x, y;
        if (!ResolveBoxArt(b, &set, &frame, &x, &y) || frame < 0)
            return;
        DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
        // The box is the target, so the art's screen place is made relative to the box's corner.
        // Box 198 at (145, 84) with art placed at (111, 64) draws it at (-34, -20), which puts the
        // matching part of the picture under the box.
        DrawShape(&t, set, frame, x - b.left, y - b.top);
    } else if (b.background == TEXT_BG_FILL) {
        FillRectColor(b.left, b.top, b.right, b.bottom, ColorToPixel(b.artOrColour));
    } else if (b.background == TEXT_BG_WORK_MAP) {
        // Turns a screen place into a map place: subtract the window's corner, add the scroll.
        // With a window left of 20 and a scroll of 100, screen x 20 reads map x 100.
        CopyUnderBox(gMapSurface, r, gMapScrollX - gMapWindowLeft, gMapScrollY - gMapWindowTop);
    } else if (b.background == TEXT_BG_SAVED_SCREEN) {
        // The saved picture shares the screen's coordinates, so no shift is needed. It must
        // already hold the screen as it was without the text.
        CopyUnderBox(gScreenSaveSurface, r, 0, 0);
    }
}

// The box's background, then text with a black shadow one pixel down and right.
static void PrintBoxText(int box, const char* text) {
    if (!BoxUsable(box))
        return;
    uint8_t colour[3];
    // The shadow overwrites the shared colour, so the caller's choice is kept here and put back
    // before the real text. It is therefore still selected after the call.
    memcpy(colour, gTextColor, 3);
    const TextBox& b = gTextBoxes[box];
    int x = b.left;
    // Box 2 runs from 86 to 712, so its middle is 399 and a text 100 pixels wide starts at 349.
    // Right-aligned up to 712 the same text starts at 612. Text wider than the box starts left of
    // it.
    if ((b.flags & 7) == TEXT_BOX_CENTRED)
        x = b.left + (b.right - b.left) / 2 - GetTextWidth(text) / 2;
    else if ((b.flags & 7) == TEXT_BOX_RIGHT)
        x = b.right - GetTextWidth(text);
    // The order is background, shadow, text; each covers part of the one before.
    ClearTextBox(box);
    SelectTextColor(SHADOW_COLOUR);
    if (b.flags == TEXT_BOX_WRAPPED) {
        // Moved by one pixel but equally wide, so the shadow breaks its lines at the same words as
        // the text above it.
        DrawTarget shadow = {b.left + 1, b.top + 1, b.right + 1, b.bottom + 1, gBackBuffer};
        DrawTarget area = {b.left, b.top, b.right, b.bottom, gBackBuffer};
        PrintScrolledText(0, text, &shadow, false);
        memcpy(gTextColor, colour, 3);
        PrintScrolledText(0, text, &area, false);
    } else {
        // Not clipped to the box: the whole screen is the formatting rectangle.
        DrawTextInTarget(x + 1, b.top + 1, text, &gScreenTarget, ALIGN_LEFT);
        memcpy(gTextColor, colour, 3);
        DrawTextInTarget(x, b.top, text, &gScreenTarget, ALIGN_LEFT);
    }
}

void PrintTextBox(int box, const char* fmt, ...) {
    if (!fmt)
        return;
    va_list ap;
    va_start(ap, fmt);
    FormatInto(gTextBuffer, sizeof gTextBuffer, fmt, ap);
    va_end(ap);
    PrintBoxText(box, gTextBuffer);
}

void PrintTextBoxWithCaret(int box, const char* fmt, ...) {
    if (!fmt)
        return;
    // Formatting is limited to TEXT_BUFFER_SIZE, at most 1499 characters, which leaves room for
    // the bar and the terminator. Being local, it leaves gTextBuffer untouched.
    char text[TEXT_BUFFER_SIZE + 1];
    va_list ap;
    va_start(ap, fmt);
    FormatInto(text, TEXT_BUFFER_SIZE, fmt, ap);
    va_end(ap);
    if (CaretPhase(sBoxCaret))
        strcat(text, "|");
    PrintBoxText(box, text);
}

// ---- Pop-up messages ----

void HidePopupText() { gPopupMessages[0].shown = 0; }

// All slots share gPopupSurface, so rendering one replaces the picture of the one before; only the
// measured size is kept for each slot.
bool RenderPopupText(int slot, const char* text) {
    if (slot < 0 || slot >= POPUP_SLOT_COUNT || !text || !gPopupSurface)
        return false;
    // Pixels that no glyph touches keep the colour key, which marks them as see-through for a
    // keyed copy.
    FillSurface(gPopupSurface, nullptr, gColourKey);
    SurfaceRect r = {0, 0, POPUP_WIDTH, POPUP_HEIGHT};
    uint8_t colour[3];
    memcpy(colour, gTextColor, 3);
    SelectTextColor(SHADOW_COLOUR);
    // The four direct neighbours of (1, 1), where the text itself goes. Starting at 1 rather than
    // 0 keeps the left and upper outline on the surface.
    static const int OUTLINE[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (const auto& o : OUTLINE)
        DrawTextOnSurface(&r, o[0], o[1], gPopupSurface, text, ALIGN_LEFT);
    memcpy(gTextColor, colour, 3);
    DrawTextOnSurface(&r, 1, 1, gPopupSurface, text, ALIGN_LEFT);
    int w = 0, h = 0;
    // Measured in the rectangle used for drawing, so the line breaks agree with the picture.
    MeasureText(text, &w, &h, nullptr, &r);
    gPopupMessages[slot].w = int16_t(w);
    gPopupMessages[slot].h = int16_t(h);
    return true;
}

int ShowPopupText(int x, int y, int slot, const char* fmt, ...) {
    if (!fmt)
        return 0;
    // A slot past the end becomes -1 without a search, so it ends in the same -1 result as a full
    // table.
    if (slot >= POPUP_SLOT_COUNT)
        slot = -1;
    else if (slot < 0) {
        for (int i = 0; i < POPUP_SLOT_COUNT && slot < 0; i++)
            if (!gPopupMessages[i].shown) {
                slot = i;
                gPopupMessages[i].text[0] = 0;
                gPopupMessages[i].shown = 1;
            }
    }
    // HidePopupText clears the flag of slot 0, so this has to come before m.shown is set. When
    // slot 0 was just picked, its flag goes from 1 to 0 and back to 1.
    if (slot >= 0 && gPopupMessages[slot].shown)
        HidePopupText();
    va_list ap;
    va_start(ap, fmt);
    FormatInto(gTextBuffer, sizeof gTextBuffer, fmt, ap);
    va_end(ap);
    // Comes after the formatting, so gTextBuffer holds the new message even when no slot takes it.
    if (slot < 0)
        return -1;
    PopupMessage& m = gPopupMessages[slot];
    m.x = int16_t(x < 2 ? 2 : x);
    m.y = int16_t(y < 2 ? 2 : y);
    // Long messages are cut to 126 characters, leaving the last byte of text for the terminator.
    // The slot needs its own copy because the next print overwrites gTextBuffer.
    size_t n = strnlen(gTextBuffer, POPUP_TEXT_MAX);
    memcpy(m.text, gTextBuffer, n);
    m.text[n] = 0;
    m.shown = 1;
    // The slot keeps its text and its shown flag even when the rendering reports failure and the
    // result is 0.
    return RenderPopupText(slot, m.text) ? 1 : 0;
}

// ---- Other ----

void RedrawChatOverlay() {
    // A timed wait or a text entry begun on the map still has the map behind it, so the chat
    // window is redrawn there too.
    bool fromMap =
        (gGameMode == GAME_MODE_TIMED_WAIT || gGameMode == GAME_MODE_TEXT_ENTRY) && gLastGameMode == GAME_MODE_MAP;
    if (gChatWindowOpen && (gGameMode == GAME_MODE_MAP || fromMap))
        CallSeam(gSeams.blitChatWindow);
}

void InitTextSeams() {
    gSeams.hidePopupText = HidePopupText;
    gSeams.clearTextBox = ClearTextBox;
    gSeams.redrawChatOverlay = RedrawChatOverlay;
}
