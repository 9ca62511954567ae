// Font.cpp -- the game font on SDL_ttf: Windows-1252 texts, our own wrapping, solid glyphs on 16-bit surfaces
#include "platform/sdl/Font.h"
#include <SDL_ttf.h>
#include <dirent.h>
#include <strings.h>
#include <cstdio>
#include <cstring>

// Finds a font file, keeps one font open in sFont, and uses it to measure, wrap and draw byte
// strings. PlatformOpenFont must succeed before measuring or drawing returns anything but 0.
// PlatformDrawText first has PlatformWrapText split the text into byte ranges by measuring ever
// longer pieces, then renders each range and copies its pixels to the locked surface. Measuring
// and rendering both go through ToUtf8, so the widths used for wrapping and alignment belong to
// the glyphs drawn.
static TTF_Font* sFont = nullptr;

static const char* const FONT_FOLDERS[FONT_FOLDER_MAX] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

// Code points of 0x80..0x9F; 0 where the code page leaves the byte undefined.
static const uint16_t CP1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Room for 2048 characters of three bytes, the longest encoding written here, plus the terminating
// zero.
enum { UTF8_BUFFER = 3 * 2048 + 1 };

// len bytes of Windows-1252 into UTF-8; undefined bytes become '?'; cut at the buffer's end.
static void ToUtf8(const char* text, int len, char* out) {
    int o = 0;
    // Each step needs room for three bytes and the final zero, so a character is written whole or
    // not at all.
    for (int i = 0; i < len && o + 3 < UTF8_BUFFER; i++) {
        unsigned c = uint8_t(text[i]);
        // Bytes from 0xA0 up equal their Unicode code points, so only this range needs the table:
        // 0x80 becomes 0x20AC and is written as E2 82 AC.
        if (c >= 0x80 && c < 0xA0)
            c = CP1252_HIGH[c - 0x80] ? CP1252_HIGH[c - 0x80] : '?';
        if (c < 0x80) {
            out[o++] = char(c);
        } else if (c < 0x800) {
            out[o++] = char(0xC0 | (c >> 6));
            out[o++] = char(0x80 | (c & 0x3F));
        } else {
            out[o++] = char(0xE0 | (c >> 12));
            out[o++] = char(0x80 | ((c >> 6) & 0x3F));
            out[o++] = char(0x80 | (c & 0x3F));
        }
    }
    out[o] = 0;
}

bool PlatformFindFontFile(const char* fileName, char* out, int size) {
    // The first folder with a match wins; subfolders are not entered.
    for (const char* folder : FONT_FOLDERS) {
        DIR* d = opendir(folder);
        if (!d)
            continue;
        bool found = false;
        while (dirent* e = readdir(d)) {
            if (strcasecmp(e->d_name, fileName) == 0) {
                // snprintf returns the length it needed, so a path too long for out counts as not
                // found and the next folder is tried.
                found = snprintf(out, size_t(size), "%s/%s", folder, e->d_name) < size;
                break;
            }
        }
        closedir(d);
        if (found)
            return true;
    }
    return false;
}

bool PlatformOpenFont(const char* fileName, int pixelHeight) {
    // The old font goes first, so a failed open leaves none open.
    PlatformCloseFont();
    char path[512];
    if (!PlatformFindFontFile(fileName, path, sizeof path)) {
        fprintf(stderr,
                "vordane: the font %s was not found in the system's font folders "
                "(install fonts-dejavu-core)\n",
                fileName);
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        fprintf(stderr, "vordane: the font library could not start: %s\n", TTF_GetError());
        return false;
    }
    sFont = TTF_OpenFont(path, pixelHeight);
    if (!sFont) {
        fprintf(stderr, "vordane: the font %s could not be opened: %s\n", path, TTF_GetError());
        return false;
    }
    TTF_SetFontHinting(sFont, TTF_HINTING_MONO);
    return true;
}

void PlatformCloseFont() {
    if (sFont)
        TTF_CloseFont(sFont);
    sFont = nullptr;
}

bool PlatformFontOpen() { return sFont != nullptr; }

int PlatformTextWidth(const char* text, int len) {
    if (!sFont || !text || len <= 0)
        return 0;
    char utf8[UTF8_BUFFER];
    ToUtf8(text, len, utf8);
    int w = 0, h = 0;
    return TTF_SizeUTF8(sFont, utf8, &w, &h) == 0 ? w : 0;
}

static bool IsBreak(char c) { return c == '\r' || c == '\n'; }

int PlatformWrapText(const char* text, int width, FontLine* lines, int maxLines) {
    if (!text)
        return 0;
    int len = int(strlen(text));
    int count = 0, p = 0;
    while (p < len) {
        int start = p, end = p, i = p;
        bool wrapped = false;
        for (;;) {
            int j = i;
            while (j < len && text[j] == ' ')
                j++;
            int k = j;
            while (k < len && text[k] != ' ' && !IsBreak(text[k]))
                k++;
            if (k == j) { // only spaces up to the line's end
                i = j;
                break;
            }
            // The line is measured whole from its start, inner spaces included. The end > start
            // test accepts a line's first word at any width, so every pass moves forward. If "AB
            // CD" fits but "AB CD EF" does not, the line is {0, 5} and the next starts at 6.
            if (end > start && PlatformTextWidth(text + start, k - start) > width) {
                wrapped = true;
                break;
            }
            end = i = k;
            if (i >= len || IsBreak(text[i]))
                break;
        }
        if (count < maxLines && lines)
            lines[count] = {start, end - start, PlatformTextWidth(text + start, end - start)};
        count++;
        if (wrapped) {
            p = end;
            while (p < len && text[p] == ' ')
                p++;
        } else {
            p = i;
            // CR LF is taken as one break, while two LFs leave an empty line between them. A break
            // at the very end adds no further line.
            if (p < len && text[p] == '\r')
                p++;
            if (p < len && text[p] == '\n')
                p++;
        }
    }
    return count;
}

// Copies the set pixels of a solid (8-bit, index 0 empty) glyph run to (x, y), cut to clip.
static void PutSolid(uint16_t* pixels, int pitch, const SurfaceRect& clip, const SDL_Surface* g, int x, int y,
                     uint16_t pixel) {
    // Nothing here checks the surface's bounds, so clip must already lie inside it. The pitch is
    // in bytes.
    for (int row = 0; row < g->h; row++) {
        int dy = y + row;
        if (dy < clip.top || dy >= clip.bottom)
            continue;
        const uint8_t* src = static_cast<const uint8_t*>(g->pixels) + row * g->pitch;
        uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + dy * pitch);
        for (int col = 0; col < g->w; col++) {
            int dx = x + col;
            if (src[col] && dx >= clip.left && dx < clip.right)
                dst[dx] = pixel;
        }
    }
}

int PlatformDrawText(Surface* s, const SurfaceRect* clip, int left, int top, int right, const char* text, int align,
                     uint16_t pixel) {
    if (!sFont || !s || !text)
        return 0;
    // The array is shared between calls, so two draws must not overlap.
    static FontLine lines[FONT_MAX_LINES];
    int count = PlatformWrapText(text, right - left, lines, FONT_MAX_LINES);
    uint16_t* pixels;
    int pitch;
    if (LockSurface(s, &pixels, &pitch) != SURFACE_OK)
        return 0;
    SurfaceRect c = clip ? *clip : SurfaceRect{0, 0, s->width, s->height};
    if (c.left < 0)
        c.left = 0;
    if (c.top < 0)
        c.top = 0;
    if (c.right > s->width)
        c.right = s->width;
    if (c.bottom > s->height)
        c.bottom = s->height;
    SDL_Color colour = {255, 255, 255, 255};
    char utf8[UTF8_BUFFER];
    int shown = count < FONT_MAX_LINES ? count : FONT_MAX_LINES;
    for (int i = 0; i < shown; i++) {
        const FontLine& l = lines[i];
        int y = top + i * FONT_LINE_HEIGHT;
        // Lines above the clip are still rendered, since their glyphs may reach into it; PutSolid
        // cuts them.
        if (l.length == 0 || y >= c.bottom || c.left >= c.right)
            continue;
        // With left 100, right 300 and a width of 50, centred text starts at 175 and right-aligned
        // text at 250. An unbroken word wider than the space starts left of left in both cases.
        int x = align == 1 ? left + (right - left - l.width) / 2 : align == 2 ? right - l.width : left;
        ToUtf8(text + l.start, l.length, utf8);
        SDL_Surface* g = TTF_RenderUTF8_Solid(sFont, utf8, colour);
        if (!g)
            continue;
        if (SDL_MUSTLOCK(g))
            SDL_LockSurface(g);
        PutSolid(pixels, pitch, c, g, x, y, pixel);
        if (SDL_MUSTLOCK(g))
            SDL_UnlockSurface(g);
        SDL_FreeSurface(g);
    }
    UnlockSurface(s);
    // Clipped lines and those past FONT_MAX_LINES count too, so this is the full height of the
    // text.
    return count * FONT_LINE_HEIGHT;
}
