// Text.h -- text drawing, colour slots, the fixed text boxes, measuring, the pop-up message box and the chat overlay
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/DrawTarget.h"

enum : int {
    TEXT_BOX_COUNT = 271,
    TEXT_BUFFER_SIZE = 1500,
    TEXT_LINE_HEIGHT = 14,
    POPUP_SLOT_COUNT = 10,
    POPUP_TEXT_MAX = 126,
    POPUP_WIDTH = 300,
    POPUP_HEIGHT = 60,
};

// Alignment of DrawTextInTarget and DrawTextOnSurface.
enum : int { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };

// Box flags: the low three bits 2 centred, 3 right-aligned, else left; value 4 word-wrapped.
enum : uint32_t { TEXT_BOX_CENTRED = 2, TEXT_BOX_RIGHT = 3, TEXT_BOX_WRAPPED = 4 };

// Box backgrounds below zero; zero and more is an art frame.
enum : int16_t { TEXT_BG_FILL = -1, TEXT_BG_WORK_MAP = -2, TEXT_BG_SAVED_SCREEN = -3 };

struct TextBox {
    int16_t left, top, right, bottom;
    int16_t background;
    uint8_t artOrColour;
    uint32_t flags;
};

struct PopupMessage {
    uint8_t shown;
    int16_t x, y, w, h;
    char text[POPUP_TEXT_MAX + 1];
};

extern TextBox gTextBoxes[TEXT_BOX_COUNT]; // boxes 0, 245, 263-267 are set by screens at run time
extern PopupMessage gPopupMessages[POPUP_SLOT_COUNT];
extern char gTextBuffer[TEXT_BUFFER_SIZE];
extern uint8_t gTextColor[3];

// The palette of the text and fill routines, by index.
enum TextColour : uint8_t {
    COLOUR_PALE_YELLOW = 0, // also what an index outside the palette gives
    COLOUR_YELLOW = 1,
    COLOUR_ORANGE = 2,
    COLOUR_RED = 3,
    COLOUR_GOLD = 4,
    COLOUR_CYAN = 5,
    COLOUR_WHITE = 6,
    COLOUR_BLACK = 7,
    COLOUR_DARK_GREEN = 8,
    COLOUR_LIGHT_GREEN = 9,
    COLOUR_RED_ORANGE = 10,
    COLOUR_BRIGHT_YELLOW = 11,
    COLOUR_FLAME = 12,
    COLOUR_GREY = 13,
    TEXT_COLOUR_COUNT = 14,
};
extern uint8_t gStatBoosted;

// Formats (cut to the buffer) and draws left-aligned, wrapped, in target's rectangle moved by (x, y).
// Texts from files, players or the network go in as the argument of "%s", never as fmt.
void PrintXY(int x, int y, const DrawTarget* target, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
// The rectangle is relative to the target's top-left.
void PrintCentered(int left, int top, int right, int bottom, const DrawTarget* target, const char* fmt, ...)
    __attribute__((format(printf, 6, 7)));
void PrintRightAligned(int left, int top, int right, int bottom, const DrawTarget* target, const char* fmt, ...)
    __attribute__((format(printf, 6, 7)));
// Wrapped line count of text in the target's width when drawn, else 0; dirties the target's own rect.
int DrawTextInTarget(int x, int y, const char* text, const DrawTarget* target, int align);
// Draws wrapped in rect (right and bottom exclusive) moved by (x, y), cut to it; the text's height
// in pixels, 0 when the surface cannot be drawn on.
int DrawTextOnSurface(const SurfaceRect* rect, int x, int y, Surface* surface, const char* text, int align);
void PrintScrolledText(int skipLines, const char* text, const DrawTarget* target, bool caret);
void PrintTextWithCaret(int skipLines, const char* text, const DrawTarget* target);

// Restores the box's background, then prints with a black shadow. Bad boxes are ignored.
void PrintTextBox(int box, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void PrintTextBoxWithCaret(int box, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void ClearTextBox(int box);
// Right and bottom exclusive; recorded dirty.
void FillRectColor(int left, int top, int right, int bottom, uint16_t pixel);

// Wrapped in rect's width (right exclusive): width = widest line, height = lines * 14 + 3.
// False only for a null text.
bool MeasureText(const char* text, int* width, int* height, int* lines, const SurfaceRect* rect);
int GetTextWidth(const char* text);
// The length of the longest start of text that is at most width pixels wide; with atSpace, one that ends
// before a space when there is such (the rest wraps to the next line).
size_t FitTextLength(const char* text, int width, bool atSpace);
int CountTextLines(const char* text, const DrawTarget* target);
// The start of the (n+1)-th wrapped line; the text itself for n <= 0 or n >= the line count.
const char* SkipWrappedLines(const char* text, int n, const DrawTarget* target);

void SelectTextColor(int index);
void GetTextColorRGB(int index, uint8_t* r, uint8_t* g, uint8_t* b);
uint16_t ColorToPixel(int index);
// COLOUR_FLAME when the value just computed was raised, else COLOUR_LIGHT_GREEN; clears gStatBoosted.
void SelectStatColor();

// 1 shown, 0 for a null fmt, -1 when no slot was free (slot < 0 picks the first free one).
int ShowPopupText(int x, int y, int slot, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void HidePopupText();
bool RenderPopupText(int slot, const char* text);
void RedrawChatOverlay();

// False (with a message) when no font file can be found or opened.
bool CreateGameFont();
void DeleteGameFont();
// Fills the pop-up and text box seams of the engine core.
void InitTextSeams();
