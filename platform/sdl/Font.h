// Font.h -- the one game font: opening, measuring, our own word wrap, and 1-bit drawing onto 16-bit surfaces
#pragma once
#include <cstdint>
#include "platform/Surface.h"

enum { FONT_LINE_HEIGHT = 14, FONT_MAX_LINES = 400, FONT_FOLDER_MAX = 4 };

// One wrapped line: a byte range of the text (Windows-1252) and its width in pixels.
struct FontLine {
    int start, length, width;
};

// Opens fileName (case ignored) from the system's font folders at pixelHeight; false with a
// message on stderr when it cannot be found or opened. Closes a font opened before.
bool PlatformOpenFont(const char* fileName, int pixelHeight);
void PlatformCloseFont();
bool PlatformFontOpen();
// The path found for fileName into out (size bytes); false when no font folder holds it.
bool PlatformFindFontFile(const char* fileName, char* out, int size);

// Width of len bytes of text (trailing spaces count); 0 without a font.
int PlatformTextWidth(const char* text, int len);

// Wraps text into lines of at most width pixels: breaks after CR, LF or CR LF, and at spaces
// when the next word would pass the edge; a word wider than the line is not broken. Spaces at a
// wrapped line's end are dropped, as are those opening the next line. Returns the number of
// lines (at most maxLines are stored, all are counted); an empty text has none.
int PlatformWrapText(const char* text, int width, FontLine* lines, int maxLines);

// Draws text wrapped in [left, right) from top, each line aligned (0 left, 1 centred, 2 right),
// 14 pixels a line, in pixel, cut to clip (right and bottom exclusive) and the surface. Glyphs
// are solid (no blending), so they land cleanly on colour-keyed surfaces. Returns lines x 14,
// or 0 when the surface cannot be locked or no font is open.
int PlatformDrawText(Surface* s, const SurfaceRect* clip, int left, int top, int right, const char* text, int align,
                     uint16_t pixel);
