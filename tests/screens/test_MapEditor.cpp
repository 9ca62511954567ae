// test_MapEditor.cpp -- roads, fill and the brush shading, the brush and picture dialogs, the load-map list
#include "ScreenFixture.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/MapEditor.h"
#include "engine/Dialog.h"
#include "world/Hex.h"
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <vector>
#include "engine/Draw.h"
#include "engine/Mapdraw.h"
#include "platform/Surface.h"

// Runs the map editor's routines directly or through mode changes and hotspot clicks, and reads
// the results from the shared globals gMap and gMapEditor and, in the last test, from the pixels
// of gMapSurface. Modal dialogs are answered by a callback given to SetDialogDriver, which has to
// be installed before the call that opens the dialog. The tests that save files or change the
// scenario folder work under the fixture's folder. Since the globals outlive a test, SetUp empties
// the map and the road start, while a test that changes the brush, the labels or the editor flag
// puts them back itself.
class MapEditorTest : public CopiedGameTest {
protected:
    void SetUp() override {
        CopiedGameTest::SetUp();
        gMap = MapRecord{};
        gMap.width = 10;
        gMap.height = 8;
        // With -1 there is no hex to continue from, so the first LayRoadTo of a test only sets the
        // start of a road.
        gMapEditor.lastRoadHex[0] = gMapEditor.lastRoadHex[1] = -1;
    }
    void TearDown() override {
        // A driver left in place would go on answering the dialogs of later tests.
        SetDialogDriver(nullptr);
        CopiedGameTest::TearDown();
    }
};

TEST_F(MapEditorTest, RoadsJoinNeighboursOnlyAndShiftTakesThemAway) {
    LayRoadTo(2, 2, false);
    LayRoadTo(3, 2, false);
    int there = GetHexDirection(2, 2, 3, 2), back = GetHexDirection(3, 2, 2, 2);
    // A road is a bit mask of directions, and both hexes of a joined pair hold the bit that points
    // at the other. The cells are indexed row first, so column 3 of row 2 is cells[2][3].
    EXPECT_EQ(gMap.cells[2][2].roads, 1u << there);
    EXPECT_EQ(gMap.cells[2][3].roads, 1u << back);
    LayRoadTo(5, 2, false); // two columns away: nothing, but the road goes on from here
    EXPECT_EQ(gMap.cells[2][5].roads, 0);
    // This hex is next to (5, 2), where the road was restarted, so now both ends get a bit.
    LayRoadTo(5, 3, false);
    EXPECT_NE(gMap.cells[2][5].roads, 0);
    EXPECT_NE(gMap.cells[3][5].roads, 0);
    // Going from (5, 3) to (3, 2) skips a column and joins nothing. It only moves the start back,
    // so that the erasing step that follows runs between two neighbours.
    LayRoadTo(3, 2, false);
    LayRoadTo(2, 2, true); // erased both ways
    EXPECT_EQ(gMap.cells[2][2].roads, 0);
    EXPECT_EQ(gMap.cells[2][3].roads, 0);
    LayRoadTo(40, 30, false); // off the map: nothing, the last hex stays
    EXPECT_EQ(gMapEditor.lastRoadHex[0], 2);
    // The road between (5, 2) and (5, 3) is still there, so the clearing has something to remove.
    ClearAllRoads();
    for (auto& row : gMap.cells)
        for (TerrainCell& c : row)
            EXPECT_EQ(c.roads, 0);
}

TEST_F(MapEditorTest, FillThenABrushChangeShadesEveryOtherTerrain) {
    gMapEditor.brushTerrain = TERRAIN_FOREST;
    FillMapWithBrush();
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            EXPECT_TRUE(HexMatchesBrush(c, r));
    // One cell of the 80 now differs from the forest fill, so with the city brush exactly that one
    // may match.
    SetHexTerrain(4, 4, TERRAIN_CITY);
    gMapEditor.brushTerrain = TERRAIN_CITY;
    int matching = 0;
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            matching += HexMatchesBrush(c, r);
    EXPECT_EQ(matching, 1);
    EXPECT_TRUE(HexMatchesBrush(4, 4));
    gMapEditor.brushTerrain = 0;
}

TEST_F(MapEditorTest, TheBrushAndPictureDialogsThroughTheDriver) {
    SetDialogDriver([](Dialog* d) {
        // The terrain buttons have consecutive ids, so the terrain's number is added to the first
        // id.
        DlgClick(d, int(BRUSH_DIALOG_FIRST) + TERRAIN_SWAMP);
        DlgClick(d, DLG_IDCANCEL); // the brush is set at the click; Cancel only closes
    });
    ChooseBrushTerrain();
    EXPECT_EQ(gMapEditor.brushTerrain, TERRAIN_SWAMP);
    // No picture is current, yet the list is expected to open on entry 0.
    gCurrentMap = -1;
    SetDialogDriver([](Dialog* d) {
        EXPECT_EQ(DlgCount(d, PICTURE_COMBO), MAP_PICTURES);
        EXPECT_EQ(DlgGetSel(d, PICTURE_COMBO), 0);
        DlgSelect(d, PICTURE_COMBO, 1);
        DlgClick(d, DLG_IDCANCEL);
    });
    EXPECT_FALSE(ChooseMapPicture());
    EXPECT_EQ(gCurrentMap, -1); // Cancel changes nothing
    SetDialogDriver([](Dialog* d) {
        DlgSelect(d, PICTURE_COMBO, 1);
        DlgClick(d, DLG_IDOK);
    });
    EXPECT_TRUE(ChooseMapPicture());
    EXPECT_EQ(gCurrentMap, 1);
    EXPECT_GT(gMap.width, 0);
    SetDialogDriver([](Dialog* d) {
        DlgSelect(d, PICTURE_COMBO, 7); // no pieces
        DlgClick(d, DLG_IDOK);
    });
    // A static local can be used inside the lambda without a capture. It is set to 0 in a separate
    // statement because its initialiser runs only once per process.
    static int boxes;
    boxes = 0;
    // The refusal is a message box, answered by the same driver: count it.
    SetDialogDriver([](Dialog* d) {
        // The same callback sees the picture dialog and then the message box, so it has to tell
        // them apart first. The early return keeps the picture clicks away from the message box.
        if (DlgTemplateId(d) == DIALOG_MESSAGE_BOX_ID) {
            boxes++;
            DlgClick(d, DLG_IDOK);
            return;
        }
        DlgSelect(d, PICTURE_COMBO, 7);
        DlgClick(d, DLG_IDOK);
    });
    EXPECT_FALSE(ChooseMapPicture());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(gCurrentMap, 1); // the picture before stays
    gMapEditor.brushTerrain = 0;
}

TEST_F(MapEditorTest, SavedMapsLoadBackEqualThroughTheChoosers) {
    gCurrentMap = -1;
    ASSERT_TRUE(LoadMapPicture(0));
    gMap.cells[1][1].terrain = TERRAIN_PORT;
    // The value 5 sets direction bits 0 and 2. Together with the changed terrain, it makes the
    // comparison at the end cover edited cells as well as those the picture came with.
    gMap.cells[1][2].roads = 5;
    MapRecord saved = gMap;
    SetDialogDriver([](Dialog* d) {
        DlgType(d, 101, "round_trip");
        DlgClick(d, DLG_IDOK);
    });
    ASSERT_TRUE(SaveMapWithChooser());
    // The map is wiped after the copy is taken, so the equality below can only come from the
    // loaded file.
    gMap = MapRecord{};
    SetDialogDriver([](Dialog* d) {
        ASSERT_GT(DlgCount(d, 100), 0);
        // The row is found by its text, as the saved name need not be the first in the list. No OK
        // click follows: the double click alone has to choose the map and close the dialog.
        for (int i = 0; i < DlgCount(d, 100); i++) {
            char row[32];
            DlgGetRow(d, 100, i, row, sizeof row);
            if (strcmp(row, "round_trip") == 0)
                DlgDoubleClick(d, 100, i);
        }
    });
    ASSERT_TRUE(OpenMapWithChooser());
    EXPECT_EQ(gMap.picture, 0);
    EXPECT_EQ(gMap.width, saved.width);
    EXPECT_EQ(memcmp(gMap.cells, saved.cells, sizeof saved.cells), 0);
}

TEST_F(MapEditorTest, TheLoadMapListSortsPagesAndLoads) {
    std::string scen = folder + "/Scenzr1/";
    for (auto& e : std::filesystem::directory_iterator(scen))
        if (e.path().extension() == ".map")
            std::filesystem::remove(e.path());
    gEditorActive = true;
    GoTo(GAME_MODE_EDITOR_LOAD_MAP);
    // The list is read from the folder when the mode is entered, which is why GoTo is repeated
    // after every change to the files that the list must show.
    EXPECT_EQ(LoadMapListCount(), 0);
    ClickHotspot(LOAD_MAP_OK); // OK on an empty list
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_LOAD_MAP);

    // The three spellings of the extension show that it is matched whatever its case.
    std::filesystem::copy_file(VORDANE_BUILD_DIR "/game/Scenzr1/demo.map", scen + "b.map");
    std::filesystem::copy_file(VORDANE_BUILD_DIR "/game/Scenzr1/demo.map", scen + "A.MAP");
    std::filesystem::copy_file(VORDANE_BUILD_DIR "/game/Scenzr1/demo.map", scen + "c.Map");
    std::ofstream(scen + "a_name_far_too_long.map") << "x"; // 23 characters: never listed
    GoTo(GAME_MODE_EDITOR_LOAD_MAP);
    ASSERT_EQ(LoadMapListCount(), 3);
    EXPECT_STREQ(LoadMapListName(0), "A.MAP");
    EXPECT_STREQ(LoadMapListName(1), "b.map");
    EXPECT_STREQ(LoadMapListName(2), "c.Map");
    // The names m10 to m20 add 11 files to the 3 listed ones, which makes 14.
    for (int i = 0; i < 11; i++)
        std::filesystem::copy_file(scen + "b.map", scen + "m" + std::to_string(10 + i) + ".map");
    GoTo(GAME_MODE_EDITOR_LOAD_MAP);
    ASSERT_EQ(LoadMapListCount(), 14);
    // Paging down stops at scroll 1 with 14 names, so a second page down changes nothing, and
    // paging up returns to 0.
    PageLoadMapList(false);
    EXPECT_EQ(LoadMapListScroll(), 1);
    PageLoadMapList(false);
    EXPECT_EQ(LoadMapListScroll(), 1);
    PageLoadMapList(true);
    EXPECT_EQ(LoadMapListScroll(), 0);

    // A refused file keeps the screen; a good one names the scenario's map and opens the configuration.
    std::ofstream(scen + "A.MAP", std::ios::trunc) << "broken";
    // Row 0 is still A.MAP, since the list has not been rebuilt; only the file's content has
    // changed.
    EXPECT_FALSE(LoadSelectedMap(0));
    ClickAndPump(400, 300); // the refusal's message
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_LOAD_MAP);
    ClickHotspot(LOAD_MAP_FIRST_ROW + 1); // b.map
    ClickHotspot(LOAD_MAP_OK);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_CONFIG);
    EXPECT_STREQ(gScenarioHeader.mapName, "b.map");
    // Searching the whole fixed-size field finds the first terminator at index 5, right after the
    // five characters of b.map, without reading beyond the field.
    EXPECT_EQ(std::string(gScenarioHeader.mapName, HEADER_NAME_SIZE).find('\0'), 5u);
    gEditorActive = false;
}

// Painting a hex with the labels on redraws that hex alone, and ends as the whole redraw would.
TEST_F(MapEditorTest, APaintedHexIsRedrawnAloneAsTheWholeRedrawWouldDrawIt) {
    GoTo(GAME_MODE_MAP_EDITOR);
    gCurrentMap = -1;
    ASSERT_TRUE(LoadMapPicture(0));
    gMap.width = 10;
    gMap.height = 8;
    gMapEditor.brushTerrain = TERRAIN_CLEAR;
    FillMapWithBrush();
    // The city above and the road through (4, 4) give the redraw of that hex more to restore than
    // plain ground.
    SetHexTerrain(4, 3, TERRAIN_CITY);
    LayRoadTo(3, 4, false);
    LayRoadTo(4, 4, false);
    LayRoadTo(5, 4, false);
    gMapEditor.showHexLabels = 1;
    // No hex is forest yet, so the redraw shades the whole map, and painting (4, 4) has to take
    // the shading off that hex.
    gMapEditor.brushTerrain = TERRAIN_FOREST;
    RedrawMapEditorPicture();
    auto snapshot = [] {
        uint16_t* pixels;
        int pitch;
        std::vector<uint16_t> out;
        // A failed lock gives an empty vector, which the assertion on the marked picture catches.
        if (LockSurface(gMapSurface, &pixels, &pitch) != SURFACE_OK)
            return out;
        // The pitch is in bytes and a pixel takes two, hence the halving. Rows are stored without
        // padding, so pixel (x, y) is found at y * width + x.
        for (int y = 0; y < gMapSurface->height; y++)
            out.insert(out.end(), pixels + y * (pitch / 2), pixels + y * (pitch / 2) + gMapSurface->width);
        UnlockSurface(gMapSurface);
        return out;
    };
    // A mark far away: a whole redraw would wipe it.
    int markX = HexCentreX(8), markY = HexCentreY(8, 1) + 15;
    ASSERT_TRUE(DrawSurfaceLine(gMapSurface, markX, markY, markX + 4, markY));
    std::vector<uint16_t> marked = snapshot();
    ASSERT_FALSE(marked.empty());
    // Row 10 lies below the last row, 7, of the map set up above.
    EXPECT_FALSE(PaintHexTerrain(3, 3 + 7)) << "off the map";
    ASSERT_TRUE(PaintHexTerrain(4, 4));
    EXPECT_EQ(gMap.cells[4][4].terrain, TERRAIN_FOREST);
    EXPECT_FALSE(PaintHexTerrain(4, 4)) << "already of the brush";
    std::vector<uint16_t> painted = snapshot();
    size_t at = size_t(markY) * gMapSurface->width + markX;
    EXPECT_EQ(painted[at], marked[at]) << "the rest of the map is left as it was";
    RedrawMapEditorPicture();
    std::vector<uint16_t> whole = snapshot();
    ASSERT_EQ(whole.size(), painted.size());
    // The full redraw has wiped the mark, so its four pixels are taken over before the pictures
    // are compared.
    for (int x = 0; x < 4; x++)
        painted[at + x] = whole[at + x];
    // Only the hex's own outline may differ: its neighbours' shading reaches onto the shared edge pixels,
    // which the whole redraw darkens again and the hex's own unshading leaves light.
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); i++) {
        int dx = int(i % gMapSurface->width) - HexCentreX(4), dy = int(i / gMapSurface->width) - HexCentreY(4, 4);
        // The half width shrinks from 30 at the centre row to 15 at 25 rows away. At dy = 10 the
        // slanted edge lies at 30 - 6 = 24, so dx from 23 to 25 on either side counts as outline.
        bool outline = std::abs(std::abs(dx) - (30 - 15 * std::abs(dy) / 25.0)) <= 1.5 || std::abs(dy) >= 24;
        // The limits on dx and dy are needed because the test for the flat edges alone would
        // excuse whole rows above and below the hex.
        if (whole[i] != painted[i] && !(outline && std::abs(dx) <= 31 && std::abs(dy) <= 25))
            differ++;
    }
    EXPECT_EQ(differ, 0u);
    gMapEditor.showHexLabels = 0;
    gMapEditor.brushTerrain = 0;
}
