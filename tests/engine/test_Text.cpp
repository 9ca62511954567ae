// test_Text.cpp -- wrapping, alignment, clipping, text boxes, colours and the pop-up box on a fixed-pitch font
#include "tests/HeadlessGame.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Text.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Font.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

// Checks text layout and drawing by printing onto an in-memory back buffer and searching its
// pixels for the text colour. SetUp gives each fixture test new surfaces, the mono font, colour 6
// and a plain background, and TearDown releases font and surfaces again. Expected positions are
// multiples of cw, the measured advance of one character, so the font must be open before it is
// taken. Span turns a print into its leftmost and rightmost column, and At reads single pixels.
// The last test works without the fixture and opens and closes its fonts itself.
class TextTest : public testing::Test {
protected:
    // The platform is started once for the suite, while surfaces and font are made anew for each
    // test, so drawings do not carry over.
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        // Every glyph of the mono face has one advance, so the geometry below is exact.
        ASSERT_TRUE(PlatformOpenFont("dejavusansmono.TTF", 12));
        // Measured rather than written down as a number, so the expectations follow whatever
        // advance the font has at this size.
        cw = GetTextWidth("a");
        ASSERT_GT(cw, 4);
        // These globals outlive a test. A leftover full redraw would stop ClearTextBox from
        // restoring, and colour 6 is the one the tests later look for through ColorToPixel(6).
        gFullRedraw = 0;
        ClearDirtyRects();
        SelectTextColor(6);
        FillSurface(gBackBuffer, nullptr, 0x1234);
    }
    void TearDown() override {
        DeleteGameFont();
        ReleaseDisplaySurfaces();
    }
    // Leftmost and rightmost column of pixel in rows top..bottom of s; -1 when none.
    static void Span(Surface* s, uint16_t pixel, int top, int bottom, int* minX, int* maxX) {
        *minX = *maxX = -1;
        // Both top and bottom are searched, so a 14-pixel line starting at 100 is rows 100 to 113.
        for (int y = top; y <= bottom; y++)
            for (int x = 0; x < s->width; x++)
                if (s->pixels[y * (s->pitch / 2) + x] == pixel) {
                    // A later row can reach further left or right than an earlier one, so both
                    // ends are compared for each match; a negative minX means nothing was found
                    // yet.
                    if (*minX < 0 || x < *minX)
                        *minX = x;
                    if (x > *maxX)
                        *maxX = x;
                }
    }
    // The pitch counts bytes and a pixel takes two, hence the halving. There is no range check, so
    // x and y must lie on the surface.
    static uint16_t At(Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
    int cw = 0;
};

TEST_F(TextTest, WrapsAtSpacesAndBreaksWithoutSplittingLongWords) {
    EXPECT_EQ(GetTextWidth("abcdefgh"), 8 * cw);
    // The width is given in characters and the expected lines are joined by a bar. "aaa bbb" is
    // exactly 7 wide and stays whole at 7, so the limit is inclusive; at 6 the second word moves
    // down. A word wider than the limit keeps its own line uncut.
    struct Case {
        const char* text;
        int chars;
        const char* lines;
    } cases[] = {
        {"aaa bbb ccc", 7, "aaa bbb|ccc"},
        {"aaa bbb ccc", 6, "aaa|bbb|ccc"},
        {"aaa   bbb", 4, "aaa|bbb"},
        {"a\r\nb\rc\nd", 20, "a|b|c|d"},
        {"averyverylongword xx", 5, "averyverylongword|xx"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        FontLine lines[10];
        int n = PlatformWrapText(c.text, c.chars * cw, lines, 10);
        // Lines come back as start and length within the original text, so joining them shows that
        // break characters and the spaces at a wrap belong to no line.
        std::string got;
        for (int i = 0; i < n; i++)
            got += (i ? "|" : "") + std::string(c.text + lines[i].start, size_t(lines[i].length));
        EXPECT_EQ(got, c.lines) << c.text;
    }
    int w, h, n;
    SurfaceRect r = {0, 0, 7 * cw, 100};
    ASSERT_TRUE(MeasureText("aaa bbb ccc", &w, &h, &n, &r));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(w, 7 * cw);
    // The measured height is the two lines plus 3 pixels, which callers sizing a box from it have
    // to expect.
    EXPECT_EQ(h, 2 * TEXT_LINE_HEIGHT + 3);
    EXPECT_FALSE(MeasureText(nullptr, &w, &h, &n, &r));
}

TEST_F(TextTest, FitTextLengthCutsToTheWidthOrBeforeTheLastWordThatFits) {
    // Within 15 characters lies "Halvard Main Ba". Cut plainly that is 15; cut at a space it goes
    // back to "Halvard Main", 12 without the space. With no space to go back to, the long word is
    // cut at the width, 8.
    struct Case {
        const char* text;
        int chars;
        bool atSpace;
        size_t fits;
    } cases[] = {
        {"Halvard Main Battle Tank", 30, false, 24},
        {"Halvard Main Battle Tank", 15, false, 15},
        {"Halvard Main Battle Tank", 15, true, 12},
        {"Halvard Main Battle Tank", 30, true, 24},
        {"Averyverylongword tank", 8, true, 8},
        {"", 5, true, 0},
        {"abc", 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitTextLength(c.text, c.chars * cw, c.atSpace), c.fits) << c.text << " in " << c.chars;
    EXPECT_EQ(FitTextLength(nullptr, 100, true), 0u);
}

TEST_F(TextTest, SkipWrappedLinesStartsAtTheLinesFirstWord) {
    const char* text = "one two three";
    // Five advances hold "three" but not "one two", so each word gets its own line.
    DrawTarget t = {0, 0, 5 * cw, 100, gBackBuffer};
    ASSERT_EQ(CountTextLines(text, &t), 3);
    EXPECT_EQ(SkipWrappedLines(text, 0, &t), text);
    // Skipping as many lines as there are gives the start of the text, not its end. EXPECT_EQ
    // compares pointers here, so the result must point into the caller's string.
    EXPECT_EQ(SkipWrappedLines(text, 3, &t), text);
    EXPECT_STREQ(SkipWrappedLines(text, 1, &t), "two three");
    EXPECT_STREQ(SkipWrappedLines(text, 2, &t), "three");
}

TEST_F(TextTest, AlignmentAndClippingOfDrawnLines) {
    uint16_t white = ColorToPixel(6);
    int minX, maxX;
    PrintCentered(100, 100, 100 + 20 * cw, 130, &gScreenTarget, "%s", "abcd");
    // Four characters centred in 20 advances leave 8 on each side, so the ink must lie in advances
    // 8 to 12; right-aligned below, in 16 to 20.
    Span(gBackBuffer, white, 100, 113, &minX, &maxX);
    EXPECT_GE(minX, 100 + 8 * cw);
    EXPECT_LT(maxX, 100 + 12 * cw);
    FillSurface(gBackBuffer, nullptr, 0);
    PrintRightAligned(100, 200, 100 + 20 * cw, 230, &gScreenTarget, "%s", "abcd");
    Span(gBackBuffer, white, 200, 213, &minX, &maxX);
    EXPECT_GE(minX, 100 + 16 * cw);
    EXPECT_LT(maxX, 100 + 20 * cw);
    // A second line that falls below the rectangle, and columns past its right edge, are cut.
    FillSurface(gBackBuffer, nullptr, 0);
    SurfaceRect clip = {300, 300, 300 + 3 * cw, 310};
    // The return value counts both wrapped lines, although the rectangle is only 10 pixels high
    // and shows just part of the first.
    EXPECT_EQ(DrawTextOnSurface(&clip, 0, 0, gBackBuffer, "WWWWWW WWW", ALIGN_LEFT), 2 * TEXT_LINE_HEIGHT);
    Span(gBackBuffer, white, 0, 599, &minX, &maxX);
    EXPECT_GE(minX, 300);
    EXPECT_LT(maxX, 300 + 3 * cw);
    // Row 299 is just above the rectangle, 310 is the first row below it, and 315 lies in the
    // second line, which starts at 314.
    for (int x = 0; x < 800; x++)
        for (int y : {299, 310, 315}) {
            ASSERT_NE(At(gBackBuffer, x, y), white) << x << "," << y;
        }
}

TEST_F(TextTest, TextBoxTableRowsAndPlacement) {
    const TextBox& b12 = gTextBoxes[12];
    EXPECT_EQ((std::vector<int>{b12.left, b12.top, b12.right, b12.bottom}), (std::vector<int>{266, 126, 398, 141}));
    EXPECT_EQ(gTextBoxes[121].top, 81);
    EXPECT_EQ(gTextBoxes[270].background, 185);
    EXPECT_EQ(gTextBoxes[269].flags, 4u);
    // Box 10 is right-aligned on 600; a 4-character text starts 4 advances before it.
    uint16_t white = ColorToPixel(6);
    int minX, maxX;
    PrintTextBox(10, "%s", "abcd");
    Span(gBackBuffer, white, 2, 20, &minX, &maxX);
    // This bound allows for empty columns inside the first glyph, so the ink may start later than
    // the advance does.
    EXPECT_GE(minX, 600 - 4 * cw);
    EXPECT_LT(maxX, 600);
    // Box 263 before its screen set it: printed from the top-left corner, not cut to its 1x1 rectangle.
    FillSurface(gBackBuffer, nullptr, 0);
    PrintTextBox(263, "%s", "abcdef");
    Span(gBackBuffer, white, 0, 14, &minX, &maxX);
    EXPECT_LT(minX, cw);
    EXPECT_GT(maxX, 4 * cw);
    PrintTextBox(271, "%s", "x"); // outside the table: ignored
    PrintTextBox(-1, "%s", "x");
}

TEST_F(TextTest, PrintTextBoxRestoresItsBackgroundFirst) {
    const TextBox& b = gTextBoxes[11]; // saved-screen background
    // The saved screen and the back buffer get different values, so a pixel tells whether it was
    // restored from the one or left alone in the other.
    FillSurface(gScreenSaveSurface, nullptr, 0x0F0F);
    FillSurface(gBackBuffer, nullptr, 0x5555);
    PrintTextBox(11, "%s", "ab");
    EXPECT_EQ(At(gBackBuffer, b.right - 2, b.bottom - 2), 0x0F0F);
    EXPECT_EQ(At(gBackBuffer, b.left, b.top), 0x0F0F);
    EXPECT_EQ(At(gBackBuffer, b.right, b.top), 0x5555); // right and bottom are exclusive
    int minX, maxX;
    Span(gBackBuffer, ColorToPixel(6), b.top, b.bottom, &minX, &maxX);
    EXPECT_GE(minX, b.left);
    // Black shadow one pixel down and right of the text.
    Span(gBackBuffer, 0, b.top, b.bottom + 1, &minX, &maxX);
    EXPECT_GE(minX, b.left + 1);
    // Fill box 1 with colour 7; during a full redraw nothing is restored.
    FillSurface(gBackBuffer, nullptr, 0x5555);
    gFullRedraw = 1;
    ClearTextBox(1);
    EXPECT_EQ(At(gBackBuffer, 100, 5), 0x5555);
    gFullRedraw = 0;
    ClearTextBox(1);
    EXPECT_EQ(At(gBackBuffer, 100, 5), ColorToPixel(7));
}

TEST_F(TextTest, PercentSignsPrintLiterallyAndCp1252BytesRender) {
    // The text goes in as an argument, so its percent signs must survive. A second formatting pass
    // would read %s and %n as conversions with no arguments behind them.
    const char* hostile = "100% %s%n%d";
    PrintTextBox(1, "%s", hostile);
    EXPECT_STREQ(gTextBuffer, hostile);
    PrintXY(10, 300, &gScreenTarget, "%s", hostile);
    EXPECT_STREQ(gTextBuffer, hostile);
    // One glyph each, and it draws.
    EXPECT_EQ(GetTextWidth("\xE9"), cw);
    // Byte 0x81 has no character in CP1252, yet it must still take one full advance so that
    // measured and drawn widths agree.
    EXPECT_EQ(GetTextWidth("\x80\x81"), 2 * cw);
    FillSurface(gBackBuffer, nullptr, 0);
    PrintXY(400, 400, &gScreenTarget, "%s", "\xE9");
    int minX, maxX;
    Span(gBackBuffer, ColorToPixel(6), 400, 414, &minX, &maxX);
    EXPECT_GE(minX, 400);
    // An over-long text is cut to the buffer, never overrun.
    std::string longText(5000, 'x');
    PrintXY(0, 0, &gScreenTarget, "%s", longText.c_str());
    // One byte of the buffer is kept for the terminating zero.
    EXPECT_EQ(strlen(gTextBuffer), size_t(TEXT_BUFFER_SIZE - 1));
}

TEST_F(TextTest, ColoursAndPixels) {
    uint8_t r, g, b;
    // Index 0, 14 and the negative -3 must give the same colour, so a negative index must not read
    // before the table.
    for (int i : {0, 14, -3}) {
        GetTextColorRGB(i, &r, &g, &b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{251, 251, 153})) << i;
    }
    SelectTextColor(7);
    EXPECT_EQ((std::vector<int>{gTextColor[0], gTextColor[1], gTextColor[2]}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ColorToPixel(6), 0xFFFF);
    // With five bits for each channel the top bit stays unused, so white is 0x7FFF instead of
    // 0xFFFF. The flag is global and is set back for the code that follows.
    gIs555 = 1;
    EXPECT_EQ(ColorToPixel(6), 0x7FFF);
    gIs555 = 0;
    gStatBoosted = 1;
    SelectStatColor();
    EXPECT_EQ(gTextColor[1], 64);
    EXPECT_EQ(gStatBoosted, 0);
    // The first call used up the boost flag, so the same call now gives the normal green of 255
    // instead of 64.
    SelectStatColor();
    EXPECT_EQ(gTextColor[1], 255);
}

TEST_F(TextTest, PopupClampsCutsAndDrawsSolidOutlinedText) {
    // Empties the slots first, since the checks below read slot 0 through a reference that stays
    // valid over several calls.
    std::memset(gPopupMessages, 0, sizeof gPopupMessages);
    EXPECT_EQ(ShowPopupText(-50, 0, 0, nullptr), 0);
    EXPECT_EQ(ShowPopupText(5, 5, 10, "%s", "x"), -1);
    std::string text(200, 'k');
    ASSERT_EQ(ShowPopupText(-50, 0, 0, "%s", text.c_str()), 1);
    const PopupMessage& m = gPopupMessages[0];
    // Both -50 and 0 are moved in to 2, which keeps the popup off the screen's edge.
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 2);
    EXPECT_EQ(strlen(m.text), size_t(POPUP_TEXT_MAX));
    EXPECT_EQ(m.shown, 1);
    ASSERT_EQ(ShowPopupText(10, 10, 0, "%s", "50%"), 1);
    EXPECT_STREQ(m.text, "50%");
    EXPECT_EQ(m.w, 3 * cw);
    EXPECT_EQ(m.h, TEXT_LINE_HEIGHT + 3);
    // Only the key, the outline and the text colour: no blended edges to fringe the key.
    uint16_t white = ColorToPixel(6);
    int counts[3] = {0, 0, 0};
    for (int y = 0; y < POPUP_HEIGHT; y++)
        for (int x = 0; x < POPUP_WIDTH; x++) {
            uint16_t p = At(gPopupSurface, x, y);
            // Comes before the count because the last counter takes whatever is neither key nor
            // black; a blended pixel would otherwise pass as text.
            ASSERT_TRUE(p == gColourKey || p == 0 || p == white) << x << "," << y;
            counts[p == gColourKey ? 0 : p == 0 ? 1 : 2]++;
        }
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    HidePopupText();
    EXPECT_EQ(m.shown, 0);
}

TEST_F(TextTest, CaretBlinksAboutEvery100Ms) {
    // Time now moves only by the 10 ms steps below, so the number of blinks does not depend on the
    // machine's speed.
    PlatformUseVirtualClock(true);
    DrawTarget field = {50, 50, 50 + 10 * cw, 70, gBackBuffer};
    uint16_t white = ColorToPixel(6);
    int changes = 0, last = -1;
    for (int t = 0; t < 1000; t += 10) {
        FillSurface(gBackBuffer, nullptr, 0);
        PrintTextWithCaret(0, "ab", &field);
        int minX, maxX;
        Span(gBackBuffer, white, 50, 64, &minX, &maxX);
        // "ab" ends two advances into the field, so white at or beyond that column can only be the
        // caret.
        int shown = maxX >= 50 + 2 * cw;
        // The starting value -1 keeps the first pass from counting as a change.
        if (last >= 0 && shown != last)
            changes++;
        last = shown;
        PlatformAdvanceClock(10);
    }
    // A change each 100 ms gives about 9 over the 990 ms between first and last look; the range
    // leaves one either way.
    EXPECT_GE(changes, 8);
    EXPECT_LE(changes, 10);
    PlatformUseVirtualClock(false);
}

TEST(TextFont, MissingFontIsAClearFailureAndTheGameFontMeasuresIn14PixelLines) {
    EXPECT_FALSE(PlatformOpenFont("no-such-face.ttf", 12));
    // After a failed open no font may count as open.
    EXPECT_FALSE(PlatformFontOpen());
    ASSERT_TRUE(CreateGameFont());
    int w1, h1, n1, w2, h2, n2;
    SurfaceRect r = {0, 0, 800, 600};
    MeasureText("Vordane\nline two", &w1, &h1, &n1, &r);
    // Measuring the same text a second time must give the same width.
    MeasureText("Vordane\nline two", &w2, &h2, &n2, &r);
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(h1, 2 * 14 + 3);
    EXPECT_EQ(w1, w2);
    EXPECT_GT(w1, 0);
    DeleteGameFont();
}
