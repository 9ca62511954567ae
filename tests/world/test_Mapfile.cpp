// The .map image codec, loading and saving map files, cell look-ups and bridges.
#include "world/Mapfile.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/Surface.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/State.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Checks that map files are decoded, refused, saved and looked up correctly, using images built in
// memory with known header fields. The fixture gives each test an empty data folder, cleared map
// globals and fresh hooks, and collects debug lines in gLog. An image then goes either straight to
// LoadMapFromMemory or through a file to LoadMapFile, and the tests look at gMap, the load report
// texts and what the hooks were given. Saving takes gMap back to bytes, which are compared with
// the image.
static std::string gLog;

// A valid image with every byte varied: unused cell bytes, roads and the tail included.
static std::vector<uint8_t> MakeImage(int16_t picture, int16_t width, int16_t height) {
    std::vector<uint8_t> img(MAP_RECORD_SIZE);
    uint32_t seed = 99;
    for (auto& b : img) {
        // The fixed seed makes the bytes repeatable, and varied bytes expose a field that the
        // codec drops or moves.
        seed = seed * 1103515245 + 12345;
        b = uint8_t(seed >> 16);
    }
    // Words are stored low byte first, so -1 becomes FF FF.
    auto put16 = [&](size_t at, int v) {
        img[at] = uint8_t(v);
        img[at + 1] = uint8_t(v >> 8);
    };
    put16(MAP_OFS_PICTURE, picture);
    put16(MAP_OFS_WIDTH, width);
    put16(MAP_OFS_HEIGHT, height);
    // Random terrain words would be refused, so each cell gets a valid type, including cells
    // outside the chosen width and height. Row 2, column 3 gets 2 * 7 + 3 = 17.
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            put16(MAP_OFS_CELLS + size_t(r) * MAP_COLUMNS * TERRAIN_CELL_SIZE + c * TERRAIN_CELL_SIZE +
                      CELL_OFS_TERRAIN,
                  (r * 7 + c) % TERRAIN_COUNT);
    return img;
}

struct MapfileTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the chosen name into its argument, so this has to be a writable array and
        // not a string literal.
        char tmpl[] = "/tmp/vordane-mapfile-XXXXXX";
        root = mkdtemp(tmpl);
        // Names loaded as scenario maps are looked up in this folder; the root above it serves for
        // files that must not be found that way.
        fs::create_directories(root / "Scenzr1");
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
        ResetWorldHooks();
        gLog.clear();
        gDebugSink = [](const char* line) { gLog += line; };
        memset(&gMap, 0, sizeof gMap);
        // -1 means that no map picture is loaded; a save then keeps the number already in gMap.
        gCurrentMap = -1;
    }
    void TearDown() override {
        // The sink is global and writes to this test's log, so it is taken out before other tests
        // run.
        gDebugSink = nullptr;
        ResetWorldHooks();
        gCurrentMap = -1;
        fs::remove_all(root);
    }
    void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when Put returns.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MapfileTest, ImageFieldsAndRoundTrip) {
    std::vector<uint8_t> img = MakeImage(3, 45, 40);
    static MapRecord rec;
    ASSERT_TRUE(DecodeMapImage(img.data(), img.size(), &rec));
    EXPECT_EQ(rec.picture, 3);
    EXPECT_EQ(rec.width, 45);
    EXPECT_EQ(rec.height, 40);
    // Row 2, column 3 sits at 6 + 2 x 315 + 3 x 7.
    const uint8_t* cell = img.data() + 6 + 2 * 315 + 3 * 7;
    // A cell is seven bytes: four unused, the terrain word with its low byte first, then the
    // roads.
    EXPECT_EQ(rec.cells[2][3].terrain, cell[4] | cell[5] << 8);
    EXPECT_EQ(rec.cells[2][3].roads, cell[6]);
    EXPECT_EQ(memcmp(rec.cells[2][3].unused, cell, 4), 0);
    // The tail starts right after the full grid, whatever the map's own size: 6 + 40 * 45 * 7 =
    // 12606.
    EXPECT_EQ(rec.tail[0], img[12606]);
    std::vector<uint8_t> out(MAP_RECORD_SIZE);
    ASSERT_TRUE(EncodeMapImage(rec, out.data(), out.size()));
    EXPECT_EQ(out, img);
    // A buffer one byte too small is refused rather than filled in part.
    EXPECT_FALSE(EncodeMapImage(rec, out.data(), out.size() - 1));
}

TEST_F(MapfileTest, LoadThenSaveIsByteExact) {
    std::vector<uint8_t> img = MakeImage(5, 30, 20);
    Put(root / "Scenzr1" / "demo.map", img);
    static int picture;
    // The hook sets gCurrentMap as well, because a save writes that number as the picture. With 5
    // in both places the saved file can match the image byte for byte.
    gHooks.loadMapPicture = [](int n) {
        picture = n;
        gCurrentMap = int16_t(n);
        return true;
    };
    ASSERT_TRUE(LoadMapFile("demo.scn", true)); // the extension is replaced
    EXPECT_EQ(picture, 5);
    EXPECT_EQ(gMap.width, 30);
    std::string saved = (root / "saved.map").string();
    ASSERT_TRUE(SaveMapFile(saved.c_str()));
    EXPECT_EQ(Get(saved), img);
    // A path load takes the name as given.
    ASSERT_TRUE(LoadMapFile(saved.c_str(), false));
}

TEST_F(MapfileTest, SaveTakesTheLoadedPicture) {
    std::vector<uint8_t> img = MakeImage(5, 30, 20);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    std::string path = (root / "out.map").string();
    // Differs from the image's picture 5, so the saved byte shows which of the two numbers was
    // used.
    gCurrentMap = 9;
    ASSERT_TRUE(SaveMapFile(path.c_str()));
    EXPECT_EQ(Get(path)[0], 9);
    EXPECT_EQ(gMap.picture, 9);
    // Without a loaded picture the save still succeeds, keeps the 9 from the save before and logs
    // the bad number.
    gCurrentMap = -1;
    ASSERT_TRUE(SaveMapFile(path.c_str()));
    EXPECT_EQ(Get(path)[0], 9);
    EXPECT_NE(gLog.find("gCurrentMap is bad."), std::string::npos);
    EXPECT_FALSE(SaveMapFile((root / "no" / "such" / "x.map").c_str()));
}

TEST_F(MapfileTest, BadFilesAreRefusedAndLeaveTheMap) {
    std::vector<uint8_t> good = MakeImage(2, 20, 10);
    ASSERT_TRUE(LoadMapFromMemory(good.data(), good.size()));
    // Each case starts from a fresh copy of the good image with one word changed, so there is only
    // one reason to refuse it.
    auto withWord = [&](size_t at, int v) {
        std::vector<uint8_t> img = good;
        img[at] = uint8_t(v);
        img[at + 1] = uint8_t(v >> 8);
        return img;
    };
    std::vector<uint8_t> oversize = good;
    oversize.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"picture -1", withWord(MAP_OFS_PICTURE, -1)},
        {"oversize", oversize},
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
        {"width 0", withWord(MAP_OFS_WIDTH, 0)},
        {"width 46", withWord(MAP_OFS_WIDTH, 46)},
        {"height 41", withWord(MAP_OFS_HEIGHT, 41)},
        {"height -3", withWord(MAP_OFS_HEIGHT, -3)},
    };
    for (const Case& c : cases) {
        Put(root / "Scenzr1" / "bad.map", c.bytes);
        // Emptied for each case, so the message checked below comes from this load.
        gLog.clear();
        EXPECT_FALSE(LoadMapFile("bad", true)) << c.what;
        EXPECT_FALSE(gLog.empty()) << c.what;
        // The good map has picture 2 and width 20. Finding them unchanged shows that a refused
        // file has not overwritten these header fields.
        EXPECT_EQ(gMap.picture, 2) << c.what;
        EXPECT_EQ(gMap.width, 20) << c.what;
    }
    Put(root / "Scenzr1" / "bad.map", withWord(MAP_OFS_PICTURE, -1));
    gLog.clear();
    EXPECT_FALSE(LoadMapFile("bad", true));
    EXPECT_NE(gLog.find("error : Bad map index = -1 \n"), std::string::npos);
    // Missing, and names from a scenario that would leave the scenario folder.
    Put(root / "outside.map", good);
    // outside.map is a good map one level above the scenario folder, so "../outside" is refused
    // for its name and not for its contents.
    for (const char* name : {"none", "../outside", "/etc/passwd", "a\\b", ""}) {
        EXPECT_FALSE(LoadMapFile(name, true)) << name;
    }
    EXPECT_FALSE(LoadMapFile(nullptr, true));
    EXPECT_EQ(gMap.picture, 2);
}

TEST_F(MapfileTest, ShortImagesAndUnknownTerrainInTheMapAreRefused) {
    std::vector<uint8_t> good = MakeImage(1, 2, 2);
    ASSERT_TRUE(LoadMapFromMemory(good.data(), good.size()));
    // This is byte 6 + 4 + 7 = 17. The cell is named column first, as in the "hex 1,0" of the
    // message.
    size_t at = MAP_OFS_CELLS + CELL_OFS_TERRAIN + TERRAIN_CELL_SIZE; // cell (1, 0)
    std::vector<uint8_t> img = good;
    img[at] = 25;
    img[at + 1] = 0;
    ClearLoadReport();
    EXPECT_FALSE(LoadMapFromMemory(img.data(), img.size(), "x.map"));
    EXPECT_STREQ(gLoadRefusal, "x.map: hex 1,0 has terrain 25; terrain types are 0..19");
    // Outside the map's 2 x 2 hexes no cell is read: unknown terrain there is Clear.
    img = good;
    at = MAP_OFS_CELLS + 5 * TERRAIN_CELL_SIZE + CELL_OFS_TERRAIN; // cell (5, 0)
    img[at] = 25;
    img[at + 1] = 0;
    // The map is 2 x 2, so the bad word in column 5 does not count against it.
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_EQ(gMap.cells[0][5].terrain, TERRAIN_CLEAR);
    // A short image is never padded out.
    ClearLoadReport();
    // Cuts the image to 6 + 2 * 7 = 20 bytes, the size the message reports: a whole header and two
    // whole cells, but not a whole file.
    img.resize(MAP_OFS_CELLS + 2 * TERRAIN_CELL_SIZE);
    EXPECT_FALSE(LoadMapFromMemory(img.data(), img.size(), "x.map"));
    EXPECT_STREQ(gLoadRefusal, "x.map: the file holds 20 bytes; a map file holds exactly 14561");
}

TEST_F(MapfileTest, AMissingMapPictureIsNotedAndTheMapStillLoads) {
    std::vector<uint8_t> img = MakeImage(7, 20, 10);
    Put(root / "Scenzr1" / "dark.map", img);
    // A picture that cannot be loaded is no reason to refuse the map; the load succeeds and leaves
    // a notice instead.
    gHooks.loadMapPicture = [](int) { return false; };
    ASSERT_TRUE(LoadMapFile("dark", true));
    EXPECT_EQ(gMap.picture, 7);
    EXPECT_STREQ(gLoadNotice, "The picture of map 7 is missing from the map folder; the map is drawn black.");
    gHooks.loadMapPicture = [](int) { return true; };
    ASSERT_TRUE(LoadMapFile("dark", true));
    EXPECT_STREQ(gLoadNotice, "") << "each load reports only what it found";
}

TEST_F(MapfileTest, LookupsOffTheMapGiveDefaults) {
    std::vector<uint8_t> img = MakeImage(1, 45, 40);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    // City at (0, 0) tells the two look-ups apart off the map: GetTerrainType must answer Clear,
    // while GetTerrainPtr falls back to this very cell.
    gMap.cells[0][0].terrain = TERRAIN_CITY;
    gMap.cells[39][44].terrain = TERRAIN_LAKE;
    // Cells are indexed by row and then column, but the look-ups take the column first, so this is
    // HasRoad(4, 3).
    gMap.cells[3][4].roads = 0x10;
    gMap.cells[3][5].roads = 0;
    EXPECT_EQ(GetTerrainType(44, 39), TERRAIN_LAKE);
    EXPECT_EQ(GetTerrainType(45, 0), TERRAIN_CLEAR);
    EXPECT_EQ(GetTerrainType(-1, 0), TERRAIN_CLEAR);
    EXPECT_EQ(GetTerrainType(0, 40), TERRAIN_CLEAR);
    EXPECT_TRUE(HasRoad(4, 3));
    EXPECT_FALSE(HasRoad(5, 3));
    EXPECT_FALSE(HasRoad(-1, 3));
    EXPECT_EQ(GetTerrainPtr(44, 39), &gMap.cells[39][44].terrain);
    // The pointer for a hex off the grid is not null but that of cell (0, 0), so writing through
    // it would change that cell.
    for (auto [c, r] : {std::pair{45, 0}, {0, 40}, {-1, 0}, {0, -1}, {-100, 500}}) {
        EXPECT_EQ(GetTerrainPtr(c, r), &gMap.cells[0][0].terrain) << c << "," << r;
    }
    // A smaller map: terrain past its width reads as Clear, the cell pointer still reaches it.
    gMap.width = 10;
    gMap.cells[0][12].terrain = TERRAIN_HILL;
    EXPECT_EQ(GetTerrainType(12, 0), TERRAIN_CLEAR);
    // The pointer look-up is bounded by the full 45 x 40 grid and not by the map's width, so
    // column 12 is still reachable.
    EXPECT_EQ(*GetTerrainPtr(12, 0), TERRAIN_HILL);
    EXPECT_EQ(TerrainNameEntry(TERRAIN_LAKE_REGION), 19);
    EXPECT_EQ(TerrainNameEntry(20), 0);
}

static std::string gBridgeSetName;

TEST_F(MapfileTest, BridgesFindTheirHexes) {
    // The table is global and is changed below, so a copy is kept and put back at the end.
    BridgeTable saved = gBridgeTable;
    EXPECT_EQ(BridgeCount(1), 0);
    EXPECT_EQ(BridgeCount(32), 0);
    EXPECT_EQ(BridgeCount(-1), 0);
    gBridgeTable.maps[5][0] = {100, 200, {}, -1, -1};
    gBridgeTable.maps[5][1] = {300, 40, {}, -1, -1};
    // A negative x ends a map's list, so map 5 has two bridges.
    gBridgeTable.maps[5][2].x = -1;
    gHooks.loadBridgeShapes = [](const char* name, int16_t* w, int16_t* h, int capacity) {
        gBridgeSetName = name;
        // The third frame has no bridge to go with it and must not touch the entry that ends the
        // list, whose column stays 0 below.
        for (int i = 0; i < 3; i++) // one frame more than the map lists
            w[i] = 20, h[i] = 10;
        return 3;
    };
    std::vector<uint8_t> img = MakeImage(5, 30, 20);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_EQ(gBridgeSetName, "br_05.s16");
    int col, row;
    // A bridge belongs to the hex under the middle of its picture: 100 + 20 / 2 = 110 and 200 + 10
    // / 2 = 205. That point lies in hex (3, 4), while the corner (100, 200) would give (2, 4).
    ASSERT_TRUE(MapPixelToHex(110, 205, &col, &row));
    EXPECT_EQ(gBridgeTable.maps[5][0].col, col);
    EXPECT_EQ(gBridgeTable.maps[5][0].row, row);
    ASSERT_TRUE(MapPixelToHex(310, 45, &col, &row));
    EXPECT_EQ(gBridgeTable.maps[5][1].col, col);
    EXPECT_EQ(gBridgeTable.maps[5][2].col, 0);
    // The set names of map 0 and of two-digit maps; a failed set load still loads the map.
    gBridgeTable.maps[0][0] = gBridgeTable.maps[5][0];
    gBridgeTable.maps[12][0] = gBridgeTable.maps[5][0];
    img = MakeImage(0, 30, 20);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_EQ(gBridgeSetName, "br_32.s16");
    img = MakeImage(12, 30, 20);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_EQ(gBridgeSetName, "br_12.s16");
    // A null hook counts as a failed set load, which is logged but does not stop the map from
    // loading.
    gHooks.loadBridgeShapes = nullptr;
    gLog.clear();
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_NE(gLog.find("error loading map object shape 12 \n"), std::string::npos);
    // An x of 0 is a valid position, so this list has no end mark and the count has to stop at the
    // table's size.
    for (auto& e : gBridgeTable.maps[7])
        e.x = 0;
    EXPECT_EQ(BridgeCount(7), BRIDGE_ENTRIES);
    gBridgeTable = saved;
}

TEST_F(MapfileTest, LoadRunsTheMapHooksAndGrid) {
    static int resets;
    // The counter is static so that the lambda can reach it without a capture, and it would keep
    // its value if the test ran again in the same process.
    resets = 0;
    gHooks.resetMapObjectsForMap = [] { resets++; };
    Surface* s = CreateSurface(300, 300);
    FillSurface(s, nullptr, 0xFFFF);
    gMapPicture = s;
    // With the grid switched on, a load has to draw the lines itself, without a call to
    // ToggleHexGrid.
    gHexGridOn = true;
    std::vector<uint8_t> img = MakeImage(4, 5, 5);
    ASSERT_TRUE(LoadMapFromMemory(img.data(), img.size()));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(s->pixels[50 * 300 + 30], 0); // grid drawn: N edge of hex (1, 1)
    gHexGridOn = false;
    gMapPicture = nullptr;
    FreeSurface(s);
}
