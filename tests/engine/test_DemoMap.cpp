// test_DemoMap.cpp -- the demo scenario on screen: a move animation that leaves the map as it was but for
#include "tests/HeadlessGame.h"
// the unit, and one picture of the map with its units, the grid and a popup menu
#include "engine/Animate.h"
#include "engine/Archive.h"
#include "engine/Capture.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "editor/EditScenario.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

class DemoMapTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        PlatformUseVirtualClock(true);
        PlatformAdvanceClock(1000);
        PlatformResetMessages();
        PlatformSetWindowProc(WndProcByMode);
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        ASSERT_TRUE(OpenArchive(VORDANE_BUILD_DIR "/game/zr2vor.dat", ARCHIVE_GAME_HANDLES));
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        ASSERT_TRUE(InitShapeLibrary(gIs555 != 0, gColourKey));
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeInstallPath("zr1-eqp.eqp", path));
        ASSERT_TRUE(LoadEquipmentFile(path));
        gSeams = {};
        gHooks = {};
        InitGameModes();
        InstallMapDrawing();
        RegisterToolkitModes();
        ASSERT_TRUE(InitGlobalText());
        ASSERT_TRUE(CreateGameFont());
        gHexGridOn = true;
        ASSERT_TRUE(LoadInterfaceShapes());
        gCurrentMap = -1;
        ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        gAppActive = 1;
        gFogOfWar = 0; // every unit shows, so a move changes no other sprite
        gStrategicMap = 0;
        gGameMode = GAME_MODE_MAP_BACKDROP;
        SetMapWindow(0, 22, 799, 571, false);
    }
    void TearDown() override {
        PlatformSetWindowProc(nullptr);
        ClearMapObjects();
        FreeAllShapes();
        FreeAllText();
        CloseArchive();
        ReleaseDisplaySurfaces();
        gHooks = {};
        gSeams = {};
        gSeams.drawCursor = gSeams.eraseCursor = nullptr; // the cursor's picture was freed with the shapes
        gHexGridOn = false;
        gMapPicture = nullptr; // the surface it named is gone
        gCurrentMap = -1;
    }
    static uint16_t At(const Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
    static std::vector<uint16_t> Copy(const Surface* s) {
        std::vector<uint16_t> v(size_t(s->height) * (s->pitch / 2));
        memcpy(v.data(), s->pixels, v.size() * 2);
        return v;
    }
};

struct Box {
    int left, top, right, bottom; // inclusive
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The map area a unit's sprite and its marks may cover.
static Box SpriteBox(const MapObject* o) { return {o->x - 45, o->y - 45, o->x + 45, o->y + 45}; }

static int sRefreshSteps = 0;

// Counts the pixels of surface that differ from before outside both boxes (shifted by dy on screen).
static int ChangedOutside(const std::vector<uint16_t>& before, const Surface* s, int top, int bottom, int width, int dy,
                          Box a, Box b, int* changed) {
    int pitch = s->pitch / 2, outside = 0;
    *changed = 0;
    for (int py = top; py < bottom; py++)
        for (int px = 0; px < width; px++) {
            if (before[size_t(py) * pitch + px] == s->pixels[size_t(py) * pitch + px])
                continue;
            ++*changed;
            if (!a.Holds(px, py - dy) && !b.Holds(px, py - dy) && outside++ < 3)
                ADD_FAILURE() << "changed at " << px << "," << py;
        }
    return outside;
}

// A move three hexes down and right, as it runs and when a quit is waiting: either way the unit
// ends on its hex, the track is spent and the map and screen change only where the sprite was and is.
TEST_F(DemoMapTest, MoveAnimationEndsOnTheHexAndLeavesTheRestOfTheScreen) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit waiting" : "plain move");
        if (quit) {
            TearDown();
            SetUp();
        }
        gCurrentPlayer = 0;
        gViewSide = gPlayerTable[0].side;
        Unit* u = GetUnitPtr(0, 6);
        ASSERT_TRUE(u && u->status == UNIT_ON_MAP);
        gSelectedUnit = u->unitIx;
        u->movePoints = u->equipment->move; // as at the start of its turn
        u->flags |= UNIT_MAY_MOVE;
        FillMoveMaps(u, 255, 255);
        int destCol = -1, destRow = -1;
        for (int c = u->col; c < gMap.width && destCol < 0; c++)
            for (int r = u->row; r < gMap.height && destCol < 0; r++)
                if (HexDistance(u->col, u->row, c, r) == 3 && GetMoveMapMP(c, r) != 255 &&
                    GetHexCell(c, r).flags == 0) {
                    destCol = c;
                    destRow = r;
                }
        ASSERT_GE(destCol, 0) << "no free hex three away";
        gMapScrollX = gMapScrollY = 0;
        RedrawMapObjects(false, false);
        gRedrawNeeded = 1;
        ASSERT_TRUE(DrawFrame());
        std::vector<uint16_t> workBefore = Copy(gMapSurface), backBefore = Copy(gBackBuffer);
        const MapObject* o = GetMapObject(u->mapObject);
        ASSERT_NE(o, nullptr);
        Box from = SpriteBox(o);
        sRefreshSteps = 0;
        gSeams.serveClockRequests = [] { sRefreshSteps++; };
        if (quit) {
            ASSERT_TRUE(PlatformPostMessage(WM_QUIT, 0, 0)); // code 0, as a closed window posts
        }
        ASSERT_TRUE(MoveUnitComplete(u, destCol, destRow, false, false));
        if (quit) {
            EXPECT_EQ(sRefreshSteps, 0) << "no pumping after the quit";
            PlatformMessage m;
            ASSERT_TRUE(PlatformPeekMessage(&m, true));
            EXPECT_EQ(m.message, uint32_t(WM_QUIT)) << "the quit is left for the main loop";
        } else {
            EXPECT_GT(sRefreshSteps, 5) << "the move was animated";
        }
        int x, y;
        HexToMapPixel(destCol, destRow, &x, &y);
        EXPECT_EQ(u->col, destCol);
        EXPECT_EQ(u->row, destRow);
        EXPECT_EQ(o->x, x);
        EXPECT_EQ(o->y, y);
        EXPECT_EQ(FindTrackOfObject(u->mapObject), TRACK_COUNT) << "the track is spent";
        EXPECT_FALSE(InMovingList(u->mapObject));
        EXPECT_EQ(gAnimating, 0);
        ASSERT_EQ(gMapScrollX, 0);
        ASSERT_EQ(gMapScrollY, 0);
        Box to = SpriteBox(o);
        gRedrawNeeded = 1;
        ASSERT_TRUE(DrawFrame());
        int changed;
        EXPECT_EQ(ChangedOutside(workBefore, gMapSurface, 0, gMapPixelHeight, gMapPixelWidth, 0, from, to, &changed),
                  0);
        EXPECT_GT(changed, 0) << "the sprite moved on the work map";
        EXPECT_EQ(ChangedOutside(backBefore, gBackBuffer, 0, 600, 800, gMapWindowTop, from, to, &changed), 0);
        EXPECT_GT(changed, 0) << "the sprite moved on the screen";
    }
}

// The demo map with its units, the grid and a popup menu, written as a capture and checked by pixel.
TEST_F(DemoMapTest, PictureOfTheDemoMapWithUnitsGridAndMenu) {
    gCurrentPlayer = 0;
    gViewSide = gPlayerTable[0].side;
    const Unit* u = GetUnitPtr(0, 0);
    ASSERT_TRUE(u && u->status == UNIT_ON_MAP);
    CentreViewOnHex(u->col, u->row);
    RedrawMapObjects(false, false);
    gDrawnScrollX[0] = gDrawnScrollX[1] = -1;
    ASSERT_TRUE(DrawFrame());
    ClearPopupMenu();
    ASSERT_TRUE(AddPopupMenuItem("Move", OnPopupMenuItem));
    ASSERT_TRUE(AddPopupMenuItem("Attack", OnPopupMenuItem));
    ASSERT_TRUE(AddPopupMenuItem("Cancel", OnPopupMenuItem));
    const int menuX = 560, menuY = 60;
    ASSERT_TRUE(DrawPopupMenu(menuX, menuY, false));

    fs::path dir = fs::temp_directory_path() / ("vordane-picture-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(SetDataFoldersAt((dir.string() + "/").c_str()));
    gCaptureCount = 0;
    ASSERT_TRUE(CaptureScreen());
    EXPECT_EQ(fs::file_size(dir / "screen0.bmp"), uintmax_t(CAPTURE_FILE_SIZE));
    if (const char* keep = getenv("VORDANE_KEEP_CAPTURE"))
        fs::copy_file(dir / "screen0.bmp", keep, fs::copy_options::overwrite_existing);

    auto screenX = [](int mapX) { return mapX - gMapScrollX + gMapWindowLeft; };
    auto screenY = [](int mapY) { return mapY - gMapScrollY + gMapWindowTop; };
    // Every unit in view covers some of the clean map around its hex centre.
    int inView = 0;
    for (int p = 0; p < 2; p++)
        for (const Unit& v : gUnitTable[p]) {
            if (v.status != UNIT_ON_MAP)
                continue;
            int x, y;
            HexToMapPixel(v.col, v.row, &x, &y);
            int sx = screenX(x), sy = screenY(y);
            if (sx < 30 || sx > 770 || sy < 60 || sy > 540 || (sx > menuX - 40 && sy < menuY + 120))
                continue;
            inView++;
            int differ = 0;
            for (int dy = -10; dy <= 10; dy++)
                for (int dx = -10; dx <= 10; dx++)
                    differ += At(gBackBuffer, sx + dx, sy + dy) != At(gCleanMapSurface, x + dx, y + dy);
            EXPECT_GT(differ, 40) << "no sprite at hex " << v.col << "," << v.row;
        }
    EXPECT_GE(inView, 5);
    // Grid: the top edge of every hex in view without a unit is colour 0 on screen, and the clean map has no grid.
    int lines = 0, cleanBlack = 0;
    for (int c = 0; c < gMap.width; c++)
        for (int r = 1; r < gMap.height; r++) {
            int x = HexCentreX(c), y = HexCentreY(c, r) - 25;
            int sx = screenX(x), sy = screenY(y);
            const MoveCell* cell = GetMoveCell(c, r);
            const MoveCell* above = GetMoveCell(c, r - 1);
            if (sx < 0 || sx >= 800 || sy < gMapWindowTop || sy > gMapWindowBottom || sx >= menuX - 60 || !cell ||
                cell->groundPlayer != NO_OCCUPANT || cell->airPlayer != NO_OCCUPANT || !above ||
                above->groundPlayer != NO_OCCUPANT || above->airPlayer != NO_OCCUPANT)
                continue;
            lines++;
            EXPECT_EQ(At(gBackBuffer, sx, sy), 0) << "grid at hex " << c << "," << r;
            cleanBlack += At(gCleanMapSurface, x, y) == 0;
        }
    EXPECT_GT(lines, 20);
    EXPECT_LT(cleanBlack, lines / 4) << "the clean map carries no grid";
    // The menu: black outer edge, then the toolkit's blue, at the asked position.
    EXPECT_EQ(At(gBackBuffer, menuX, menuY), 0);
    EXPECT_EQ(At(gBackBuffer, menuX + 1, menuY + 1), BOX_FILL_PIXEL);
    EXPECT_EQ(gPopupMenuList[0].left, menuX + 5);
    EXPECT_EQ(gPopupMenuList[0].top, menuY + 5);
    EXPECT_EQ(At(gBackBuffer, menuX + 1, menuY - 1),
              At(gMapSurface, menuX + 1 + gMapScrollX, menuY - 1 - gMapWindowTop + gMapScrollY))
        << "nothing drawn above the menu";
    ClearPopupMenu();
    fs::remove_all(dir);
}

// One number for the map, the screen and every save-under: equal runs give equal numbers.
static uint64_t PictureHash() {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const Surface* s) {
        if (!s)
            return;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(s->pixels);
        for (size_t i = 0, n = size_t(s->height) * s->pitch; i < n; i++)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    add(gMapSurface);
    add(gBackBuffer);
    for (const MapObject& o : gMapObjects)
        if (o.flags & OBJ_ALLOCATED)
            add(o.save);
    return h;
}

// The same walk through moves, overlaps, turns, picture and mark changes, shading, hidden and
// spotted units, a moving object and scrolling, drawn after each step; the pictures after each
// step, with only the changed objects redrawn, must be those of redrawing every object, and
// both those of whole redraws that put every save back: what is left out under the covers is
// never seen.
TEST_F(DemoMapTest, RedrawingOnlyChangedObjectsGivesThePicturesOfWholeRedraws) {
    // Each unit picture becomes a block over its left two thirds, so a unit turned to a mirrored
    // facing covers other columns than it did.
    auto cutPictures = [] {
        for (ShapeSet& set : gUnitShapes)
            for (uint32_t f = 0; set.frames && f < set.count; f++) {
                Surface* s = set.frames[f].surface;
                uint16_t* p;
                int pitch;
                if (!s || LockSurface(s, &p, &pitch) != SURFACE_OK)
                    continue;
                for (int y = 0; y < s->height; y++)
                    for (int x = 0; x < s->width; x++) {
                        uint16_t& pixel = p[y * (pitch / 2) + x];
                        pixel = x >= s->width * 2 / 3 ? s->colorKey : pixel == s->colorKey ? uint16_t(0x4208) : pixel;
                    }
                UnlockSurface(s);
                IndexSurfaceRuns(s);
            }
    };
    auto walk = [&](std::vector<uint64_t>* hashes, int* untouched) {
        cutPictures();
        gCurrentPlayer = 0;
        gViewSide = gPlayerTable[0].side;
        gShowStrengthMarks = 1;
        std::vector<int> objects;
        for (int p = 0; p < 2; p++)
            for (const Unit& v : gUnitTable[p])
                if (v.status == UNIT_ON_MAP && GetMapObject(v.mapObject))
                    objects.push_back(v.mapObject);
        ASSERT_GE(objects.size(), 6u);
        Unit* first = GetUnitPtr(0, 0);
        ASSERT_TRUE(first && first->status == UNIT_ON_MAP);
        CentreViewOnHex(first->col, first->row);
        MapObject* a = &gMapObjects[objects[0]];
        MapObject* b = &gMapObjects[objects[1]];
        Unit* enemy = nullptr;
        for (Unit& v : gUnitTable[1])
            if (v.status == UNIT_ON_MAP && GetMapObject(v.mapObject))
                enemy = &v;
        ASSERT_TRUE(enemy);
        auto draw = [&](bool shade) {
            uint64_t stamp = gMapSurface->stamp;
            RedrawMapObjects(false, shade);
            if (gMapSurface->stamp == stamp)
                ++*untouched;
            ASSERT_TRUE(DrawFrame());
            hashes->push_back(PictureHash());
        };
        std::vector<std::function<void()>> steps = {
            [] {},
            [] {},
            [&] { a->x = int16_t(a->x + 13); },
            [&] { a->x = int16_t(b->x + 10), a->y = int16_t(b->y + 6); }, // onto another unit
            [&] { b->facing = int16_t(b->facing > 8 ? 3 : 12); },         // to or from a mirrored facing
            [] {},
            [&] { a->flags |= OBJ_MOVE_LOOK; },
            [&] { first->strength = uint8_t(first->strength > 3 ? first->strength - 2 : 9); },
            [&] { gSelectedUnit = first->unitIx; },
            [&] {
                FillMoveMaps(first, -1, -1);
                ShadeMoveRange();
            },
            [] {},
            [&] {
                gFogOfWar = 1;
                enemy->spotted = 0x22;
            },
            [&] { enemy->spotted = 0x00; },
            [&] { gMapObjects[enemy->mapObject].flags |= OBJ_FOG_HIDDEN; },
            [&] { StartMovingObject(objects[2], false); },
            [&] { gMapObjects[objects[2]].y = int16_t(gMapObjects[objects[2]].y + 20); },
            [&] { StopMovingObject(objects[2]); },
            [&] { gMapScrollX = int16_t(gMapScrollX + 40), gMapScrollY = int16_t(gMapScrollY + 24); },
            [&] { a->x = int16_t(a->x - 200); },
            [&] { gSelectedUnit = -1; },
            [] {},
        };
        for (size_t i = 0; i < steps.size(); i++) {
            steps[i]();
            draw(i == 9 || i == 19);
        }
        gFogOfWar = 0;
    };
    // The reference puts back every save whole, the pixels that the draw covers again too.
    std::vector<uint64_t> skipping, whole, reference;
    int untouched = 0, untouchedWhole = 0, untouchedReference = 0;
    gRedrawOnlyChanged = true;
    walk(&skipping, &untouched);
    TearDown();
    SetUp();
    gRedrawOnlyChanged = false;
    walk(&whole, &untouchedWhole);
    TearDown();
    SetUp();
    gLeaveOutCovered = false;
    walk(&reference, &untouchedReference);
    gLeaveOutCovered = true;
    gRedrawOnlyChanged = true;
    ASSERT_EQ(skipping.size(), reference.size());
    ASSERT_EQ(whole.size(), reference.size());
    for (size_t i = 0; i < reference.size(); i++) {
        EXPECT_EQ(skipping[i], reference[i]) << "after step " << i;
        EXPECT_EQ(whole[i], reference[i]) << "after step " << i;
    }
    EXPECT_GE(untouched, 3) << "redraws with nothing changed left the map alone";
    EXPECT_EQ(untouchedWhole, 0);
}

// Each campaign scenario's map: its own picture, read back at the map's whole size, with every unit
// on it. VORDANE_KEEP_MAPS=<folder> keeps a picture of each whole map there.
TEST_F(DemoMapTest, EachCampaignMapsPictureHoldsTheWholeMap) {
    struct Case {
        const char* scenario;
        const char* map;
        int picture, width, height;
    } cases[] = {
        {"demo01.scn", "demo", 1, 29, 19}, {"demo02.scn", "tarrin", 2, 24, 16}, {"demo03.scn", "harrow", 3, 24, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        char path[PATH_SIZE];
        gCurrentMap = -1;
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        ASSERT_TRUE(MakeScenarioPath(c.scenario, path));
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        EXPECT_STREQ(gScenarioHeader.mapName, c.map);
        EXPECT_EQ(gCurrentMap, c.picture);
        // The picture reads back one hex beyond the record each way, the same for every map.
        EXPECT_EQ(gMap.width, c.width + 1);
        EXPECT_EQ(gMap.height, c.height + 1);
        int onMap = 0;
        for (int p = 0; p < MAX_PLAYERS; p++)
            for (const Unit& u : gUnitTable[p])
                if (u.status == UNIT_ON_MAP) {
                    onMap++;
                    EXPECT_TRUE(u.col > 0 && u.col < gMap.width - 1 && u.row > 0 && u.row < gMap.height - 1)
                        << u.col << "," << u.row;
                }
        EXPECT_GT(onMap, 0);
        if (const char* keep = getenv("VORDANE_KEEP_MAPS")) {
            gStrategicMap = 1;
            DrawStrategicMap();
            gStrategicMap = 0;
            ASSERT_TRUE(SetDataFoldersAt((std::string(keep) + "/").c_str()));
            gCaptureCount = 0;
            ASSERT_TRUE(CaptureScreen());
            fs::rename(fs::path(keep) / "screen0.bmp", fs::path(keep) / (std::string(c.map) + ".bmp"));
        }
    }
}

// The demo scenarios for three and four players load onto their map and pass the editor's save check.
TEST_F(DemoMapTest, SeveralPlayerScenariosPassTheSaveCheck) {
    for (const char* scenario : {"demo3p.scn", "demo4p.scn"}) {
        SCOPED_TRACE(scenario);
        char path[PATH_SIZE];
        gCurrentMap = -1;
        ASSERT_TRUE(MakeScenarioPath(scenario, path));
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        EXPECT_EQ(gCurrentMap, 1);
        EXPECT_EQ(ValidateScenario(), 0);
    }
}
