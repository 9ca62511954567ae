// test_RulesViewPanels.cpp -- the panels and modal boxes over the map: each shows itself alone and leaves the
// screen under it whole
#include "RulesViewFixture.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Toolkit.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Mapobj.h"
#include "engine/RulesView.h"
#include "screens/Purchase.h"
#include "screens/Mapclick.h"
#include "engine/Text.h"
#include "engine/Shape.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Mount.h"
#include "world/TextTables.h"
#include "world/Place.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <functional>
#include <string>
#include <vector>

namespace {

// A panel picture as its screen draws it: a frame of a set with its top-left corner at (x, y), cut to a rectangle.
struct PanelPiece {
    const ShapeSet* set;
    int frame, x, y;
    int clipLeft = 0, clipTop = 0, clipRight = 799, clipBottom = 599;
};

uint16_t PixelAt(const Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }

// The screen points the panel pictures cover (their key-coloured holes left out).
std::vector<std::pair<int, int>> PanelPoints(const std::vector<PanelPiece>& pieces) {
    std::vector<std::pair<int, int>> points;
    for (const PanelPiece& p : pieces) {
        EXPECT_LT(uint32_t(p.frame), p.set->count);
        if (uint32_t(p.frame) >= p.set->count)
            continue;
        const ShapeFrame& f = p.set->frames[p.frame];
        for (int y = 0; y < f.height; y++)
            for (int x = 0; x < f.width; x++) {
                int sx = p.x + x, sy = p.y + y;
                if (sx >= p.clipLeft && sx <= p.clipRight && sy >= p.clipTop && sy <= p.clipBottom && sx < 800 &&
                    sy < 600 && PixelAt(f.surface, x, y) != f.surface->colorKey)
                    points.emplace_back(sx, sy);
            }
    }
    return points;
}

// The screen as it is shown now, without the pointer.
std::vector<uint16_t> Shown() {
    Pump(1);
    EraseCursor();
    return std::vector<uint16_t>(gBackBuffer->pixels, gBackBuffer->pixels + size_t(gBackBuffer->pitch / 2) * 600);
}

// The screen as a frame drawn whole shows it.
std::vector<uint16_t> ShowFrame() {
    gRedrawNeeded = 1;
    gFullRedraw = 1;
    return Shown();
}

// The two screens agree over the panel; a text may differ at a stray pixel, a counter or the map shows at hundreds.
void ExpectSamePanel(const std::vector<PanelPiece>& pieces, const std::vector<uint16_t>& a,
                     const std::vector<uint16_t>& b, const std::string& what) {
    const size_t pitch = size_t(gBackBuffer->pitch / 2);
    int differ = 0, firstX = -1, firstY = -1;
    auto points = PanelPoints(pieces);
    for (auto [x, y] : points)
        if (a[size_t(y) * pitch + x] != b[size_t(y) * pitch + x] && differ++ == 0) {
            firstX = x;
            firstY = y;
        }
    EXPECT_FALSE(points.empty());
    EXPECT_LE(differ, 20) << what << ": " << differ << " of " << points.size() << " panel pixels, first at (" << firstX
                          << "," << firstY << ")";
}

// Every pixel of the back buffer and the visible page turned over: what a screen leaves behind shows.
void TurnScreenOver() {
    for (Surface* s : {gBackBuffer, gPrimarySurface})
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                s->pixels[y * (s->pitch / 2) + x] ^= 0xFFFF;
}

// The message panel's frames as it tiles them over its rectangle.
std::vector<PanelPiece> MessagePanelPieces() {
    std::vector<PanelPiece> pieces;
    int fw, fh;
    EXPECT_TRUE(GetShapeSize(&gBriefShapes, 9, &fw, &fh));
    for (int y = gPanelRect.top; y <= gPanelRect.bottom; y += fh)
        for (int x = gPanelRect.left; x <= gPanelRect.right; x += fw)
            pieces.push_back(
                {&gBriefShapes, 9, x, y, gPanelRect.left, gPanelRect.top, gPanelRect.right, gPanelRect.bottom});
    return pieces;
}

// Each panel is opened twice, over the counters round the tank and over another part of the map with the screen
// before it turned over: the panel alone shows, the same both times. After each step on it, it is the panel
// drawn afresh.
TEST_F(RulesViewTest, EveryPanelOverTheMapShowsItselfNotTheCountersOrTheScreenBefore) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    ASSERT_EQ(tank->status, UNIT_ON_MAP);
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
    auto viewOnTank = [tank] { CentreViewOnHex(tank->col, tank->row); };
    auto viewElsewhere = [tank] { CentreViewOnHex(tank->col < gMap.width / 2 ? gMap.width - 1 : 0, 0); };

    struct Panel {
        const char* name;
        int mode;
        std::function<void()> open;
        std::vector<PanelPiece> pieces;
        std::vector<std::pair<const char*, std::function<void()>>> steps;
        std::function<void()> close = nullptr; // null: Escape, or a click for the turn information
    };
    const std::vector<Panel> panels = {
        {"turn information", GAME_MODE_SCENARIO_INFO, [] { Key('1'); }, {{&gBriefShapes, 0, 134, 193}}, {}},
        {"unit panel", GAME_MODE_UNIT_VIEW, [] { Key('V'); }, {{&gAirSetShapes, 0, 231, 46}}, {}},
        {"inspection", GAME_MODE_INSPECT_UNIT, [] { Key('B'); }, {{&gAirSetShapes, 0, 231, 46}}, {}},
        {"purchase",
         GAME_MODE_PURCHASE,
         [] { Key('R'); },
         {{&gPurchaseShapes, 1, 18, 40}, {&gPurchaseShapes, 2, 103, 40}, {&gPurchaseShapes, 3, 620, 40}},
         {{"class Tank", [] { ClickHotspot(PURCHASE_CLASS + 5); }},
          {"a tank chosen", [] { ClickHotspot(PURCHASE_BUY_CARD); }},
          {"class Recon", [] { ClickHotspot(PURCHASE_CLASS + 4); }},
          {"class Infantry", [] { ClickHotspot(PURCHASE_CLASS + 3); }}}},
        {"army", GAME_MODE_ARMY, [] { Key('F'); }, {{&gPurchaseShapes, 2, 105, 38}}, {}},
        {"dossier", GAME_MODE_DOSSIER, [] { Key('G'); }, {{&gDossierShapes, 3, 242, 54}}, {}},
        {"save", GAME_MODE_SAVE_GAME, [] { Command(CMD_SAVE_GAME); }, {{&gLoadSaveShapes, 0, 194, 78}}, {}},
        {"load", GAME_MODE_LOAD_GAME, [] { Command(CMD_LOAD_GAME); }, {{&gLoadSaveShapes, 0, 194, 78}}, {}},
        {"in-game menu", GAME_MODE_GAME_MENU, [] { Key(VK_ESCAPE); }, {{&gGameFunctionShapes, 0, 194, 184}}, {}},
        {"sound panel",
         GAME_MODE_MAP,
         [] {
             ClickHotspot(MAIN_BUTTON_OPTIONS);
             ClickHotspot(OPTIONS_SOUND);
             ASSERT_TRUE(gMainPanelFlags & MAIN_PANEL_SOUND);
             // The panel stands behind both halves: down to the foot of the effects slider's track at (770, 332).
             ASSERT_GE(22 + gAudioShapes.frames[1].height, 332 + gAudioShapes.frames[0].height);
         },
         {{&gAudioShapes, 1, 751, 22}},
         {},
         [] {
             ClickHotspot(SOUND_PANEL_OK);
             ClickHotspot(OPTIONS_OK);
         }},
    };
    auto close = [](const Panel& p) {
        if (p.close) {
            p.close();
            ASSERT_EQ(gMainPanelFlags, 0);
            return;
        }
        Key(VK_ESCAPE);
        Pump();
        if (gGameMode != GAME_MODE_MAP) // the turn information closes with a click
            ClickToMap(400, 300);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        viewOnTank();
        ShowFrame();
        p.open();
        Pump();
        ASSERT_EQ(gGameMode, p.mode);
        std::vector<uint16_t> overTank = ShowFrame();
        for (const auto& [step, act] : p.steps) {
            act();
            ASSERT_EQ(gGameMode, p.mode) << step;
            std::vector<uint16_t> stepped = Shown();
            ExpectSamePanel(p.pieces, stepped, ShowFrame(), std::string(step) + " and the panel drawn afresh");
        }
        close(p);

        viewElsewhere();
        ShowFrame();
        TurnScreenOver();
        p.open();
        Pump();
        ASSERT_EQ(gGameMode, p.mode);
        ExpectSamePanel(p.pieces, overTank, ShowFrame(), "opened over the counters and opened elsewhere");
        close(p);
    }

    // A campaign text: the message panel over the map alone, and the map keeps its counters around it.
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "The river crossing must be held until the reserve arrives from the south. ";
    std::vector<uint16_t> shown[3];
    for (int run = 0; run < 3; run++) {
        run == 1 ? viewElsewhere() : viewOnTank();
        ShowFrame();
        if (run == 1)
            TurnScreenOver();
        if (run < 2) // a campaign text over the map alone; then a message over the map screen itself
            SetGameMode(GAME_MODE_MAP_BACKDROP, false);
        ShowMessage(text.c_str());
        ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
        shown[run] = ShowFrame();
        int mapDiffers = 0;
        // Inside the screen frame's corner marks.
        for (int y = gMapWindowTop + 5; y <= gMapWindowBottom - 5; y++)
            for (int x = gMapWindowLeft + 5; x <= gMapWindowRight - 5; x++)
                if ((x < gPanelRect.left || x > gPanelRect.right || y < gPanelRect.top || y > gPanelRect.bottom) &&
                    (run < 2 || x < 751)) // the map screen's button column stands over the map
                    mapDiffers += PixelAt(gBackBuffer, x, y) != PixelAt(gMapSurface, x - gMapWindowLeft + gMapScrollX,
                                                                        y - gMapWindowTop + gMapScrollY);
        EXPECT_EQ(mapDiffers, 0) << "around the message panel the map shows as the work map holds it";
        CloseMessagePanel();
        SetGameMode(GAME_MODE_MAP, true);
    }
    ExpectSamePanel(MessagePanelPieces(), shown[0], shown[1], "a campaign text over the counters and elsewhere");
}

// What a modal box over the map shows while its loop runs: the frame it opened with, then a frame drawn whole
// inside the loop; then the box is answered.
struct BoxFrames {
    int mode = 0;
    int answerX = 0, answerY = 0;
    std::vector<uint16_t> shown[2];
    int taken = 0;
};
BoxFrames gBox;

void WatchTheBox() {
    WatchModalLoopTicking();
    if (gGameMode != gBox.mode || gBox.taken >= 2)
        return;
    EraseCursor();
    gBox.shown[gBox.taken] =
        std::vector<uint16_t>(gBackBuffer->pixels, gBackBuffer->pixels + size_t(gBackBuffer->pitch / 2) * 600);
    if (++gBox.taken == 1) {
        gRedrawNeeded = 1;
        gFullRedraw = 1;
    } else {
        Click(gBox.answerX, gBox.answerY);
    }
}

// The box's rectangle, inclusive: the yes/no picture or the message panel.
void BoxRect(int mode, int* l, int* t, int* r, int* b) {
    if (mode == GAME_MODE_MESSAGE_PANEL) {
        *l = gPanelRect.left, *t = gPanelRect.top, *r = gPanelRect.right, *b = gPanelRect.bottom;
        return;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(GetShapeSize(&gGameFunctionShapes, 0, &w, &h));
    *l = 194, *t = 184, *r = 194 + w - 1, *b = 184 + h - 1;
}

// Each box that opens over the map screen, or over the in-game menu on it: while it shows, the screen round it is
// the screen under it drawn whole (the map with its counters, the button column), and once it is answered the
// screen is that screen again, with nothing of the box left.
TEST_F(RulesViewTest, EveryModalBoxOverTheMapKeepsTheScreenUnderItWholeAndLeavesNothingBehind) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    struct Box {
        const char* name;
        int mode;
        std::function<void()> open; // returns with the box answered
        int answerX, answerY;
        int under; // the screen under the box, and after it
    };
    auto menuItem = [](int x, int y) {
        Key(VK_ESCAPE);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_GAME_MENU);
        ClickAndPump(x, y);
        ClickAndPump(513, 300); // OK
    };
    const Box boxes[] = {
        {"the arrival notice", GAME_MODE_YES_NO,
         [tank] {
             gArrivals[gCurrentPlayer] = {1, {tank->unitIx, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
             Key('1'); // the turn information, closed onto the map screen
             Pump();
             ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
             ClickAndPump(100, 100);
         },
         400, 300, GAME_MODE_MAP},
        {"the quit question", GAME_MODE_YES_NO,
         [tank] {
             int col, row;
             ASSERT_TRUE(EmptyNeighbour(tank, &col, &row));
             ClickHex(col, row); // the game has changed: leaving it asks first
             ASSERT_TRUE(tank->col == col && tank->row == row);
             Command(CMD_QUIT);
             Pump();
         },
         552, 300, GAME_MODE_MAP},
        {"a message of the rules", GAME_MODE_MESSAGE_PANEL,
         [] { HookShowTimedMessage("The reserve arrives from the south.", 3); }, 400, 300, GAME_MODE_MAP},
        {"New game from the in-game menu", GAME_MODE_YES_NO, [&] { menuItem(446, 217); }, 552, 300,
         GAME_MODE_GAME_MENU},
        {"Leave the game from the in-game menu", GAME_MODE_YES_NO, [&] { menuItem(446, 252); }, 552, 300,
         GAME_MODE_GAME_MENU},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        CentreViewOnHex(tank->col + 4, tank->row); // the counters round the tank stand beside the box
        ShowFrame();
        gBox = BoxFrames();
        gBox.mode = box.mode;
        gBox.answerX = box.answerX;
        gBox.answerY = box.answerY;
        gSeams.serveClockRequests = WatchTheBox;
        box.open();
        gSeams.serveClockRequests = WatchModalLoopTicking;
        ASSERT_EQ(gBox.taken, 2) << "the box showed";
        Pump();
        ASSERT_EQ(gGameMode, box.under) << "answered, the box went";
        std::vector<uint16_t> after = Shown(), whole = ShowFrame();
        int l, t, r, b;
        BoxRect(box.mode, &l, &t, &r, &b);
        const size_t pitch = size_t(gBackBuffer->pitch / 2);
        int counters = 0, column = 0;
        for (int y = gMapWindowTop; y <= gMapWindowBottom; y++)
            for (int x = gMapWindowLeft; x <= gMapWindowRight; x++) {
                size_t i = size_t(y) * pitch + x;
                if (x < l || x > r || y < t || y > b) {
                    for (int n = 0; n < 2; n++)
                        if (gBox.shown[n][i] != whole[i]) {
                            ADD_FAILURE() << (n ? "a frame drawn while the box shows" : "the box as it opened")
                                          << " differs from the screen under it at (" << x << "," << y << ")";
                            n = 2, x = gMapWindowRight, y = gMapWindowBottom;
                        }
                }
                if (after[i] != whole[i]) {
                    ADD_FAILURE() << "left behind at (" << x << "," << y << ")";
                    x = gMapWindowRight, y = gMapWindowBottom;
                }
            }
        // Round the box: the counters as the work map holds them, and the button column standing over the map.
        for (const MapObject& o : gMapObjects)
            if ((o.flags & OBJ_ALLOCATED) && (o.flags & OBJ_DRAWN) && o.kind == OBJECT_UNIT)
                for (int y = o.y - o.halfHeight; y < o.y + o.halfHeight; y++)
                    for (int x = o.x - o.halfWidth; x < o.x + o.halfWidth; x++) {
                        int sx = x - gMapScrollX + gMapWindowLeft, sy = y - gMapScrollY + gMapWindowTop;
                        if (x >= 0 && y >= 0 && sx >= gMapWindowLeft && sx <= gMapWindowRight && sy >= gMapWindowTop &&
                            sy <= gMapWindowBottom && (sx < l || sx > r || sy < t || sy > b) &&
                            PixelAt(gMapSurface, x, y) != PixelAt(gCleanMapSurface, x, y))
                            counters += gBox.shown[1][size_t(sy) * pitch + sx] == PixelAt(gMapSurface, x, y);
                    }
        for (int y = 41; y < 553; y++)
            for (int x = 762; x <= 787; x++)
                column += gBox.shown[1][size_t(y) * pitch + x] !=
                          PixelAt(gMapSurface, x - gMapWindowLeft + gMapScrollX, y - gMapWindowTop + gMapScrollY);
        EXPECT_GT(counters, 500) << "the counters round the box show";
        EXPECT_GT(column, 26 * 26 * 5) << "the button column shows while the box does";
        if (gGameMode == GAME_MODE_GAME_MENU) {
            Key(VK_ESCAPE);
            Pump();
        }
        ExpectMapShowsWorld(box.name);
    }
}

} // namespace
