// The description files (a campaign's title and description) and the text wrapper that shows
// them: every wrapped line lies inside the text in order, only a single word passes the width,
// and measuring, skipping and drawing stay within the text and the surface.
#include "FuzzInput.h"
#include "engine/Text.h"
#include "platform/Memory.h"
#include "platform/Surface.h"
#include "platform/sdl/Font.h"
#include "world/TextTables.h"
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!CreateGameFont())
        abort();
    return 0;
}

static void CheckWrap(const char* text, int width) {
    static FontLine lines[FONT_MAX_LINES];
    int n = PlatformWrapText(text, width, lines, FONT_MAX_LINES);
    int len = int(strlen(text)), end = 0;
    if (n < 0 || (len == 0 && n != 0))
        abort();
    for (int i = 0; i < n && i < FONT_MAX_LINES; i++) {
        const FontLine& l = lines[i];
        if (l.start < end || l.length < 0 || l.start + l.length > len || l.width < 0)
            abort();
        // Only one word, after the spaces that open a text or follow a hard break, may pass the width.
        int word = l.start;
        while (word < l.start + l.length && text[word] == ' ')
            word++;
        size_t rest = size_t(l.start + l.length - word);
        if (l.width > width && (memchr(text + word, ' ', rest) || memchr(text + word, '\n', rest)))
            abort();
        end = l.start + l.length;
    }
}

static void CheckShown(const char* text) {
    for (int width : {1, 37, 300})
        CheckWrap(text, width);
    static Surface* surface = CreateSurface(200, 120);
    DrawTarget target = {10, 10, 189, 109, surface};
    int lines = CountTextLines(text, &target), w = 0, h = 0, n = 0;
    SurfaceRect rect = {target.left, target.top, target.right, target.bottom};
    if (!MeasureText(text, &w, &h, &n, &rect) || n != lines || h != n * TEXT_LINE_HEIGHT + 3)
        abort();
    size_t len = strlen(text);
    for (int skip : {1, lines - 1, lines}) {
        const char* from = SkipWrappedLines(text, skip, &target);
        if (from < text || from > text + len)
            abort();
    }
    // Drawn scrolled to the end with the caret, and moved partly off the surface.
    PrintScrolledText(lines - 1, text, &target, true);
    DrawTextOnSurface(&rect, 150, 60, surface, text, ALIGN_RIGHT);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("campaign.txt", data, size);
    if (LoadCampaignText(FuzzPath("campaign.cmp").c_str())) {
        if (gCampaignTitle)
            CheckShown(gCampaignTitle);
        if (gCampaignDescription)
            CheckShown(gCampaignDescription);
    }
    TrackedFree(gCampaignTitle);
    TrackedFree(gCampaignDescription);
    gCampaignTitle = gCampaignDescription = nullptr;
    // The raw bytes as a description read whole (the scenario and .ply descriptions).
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckShown(text.c_str());
    return 0;
}
