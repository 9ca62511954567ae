// mkart.cpp -- draws the demo pictures and packs them into zr2vor.dat and the map folder
// Usage: mkart <unit-icons.txt> <interface texts> <game folder> <map description>...
#include "engine/Archive.h"
#include "engine/Mapdraw.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/sdl/Font.h"
#include "ArtCanvas.h"
#include "ArtScreens.h"
#include "ArtWidgets.h"
#include "DemoMap.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Terrain of the demo map picture by hex, from the map description; Clear off the map.
static MapRecord sDemoMap;
// Tests only the upper bounds, so col and row must not be negative. The painting loops run past
// the map's edge on purpose to cover the whole picture, and a map of size 0 x 0 makes every hex
// Clear.
static int DemoTerrain(int col, int row) {
    return col < sDemoMap.width && row < sDemoMap.height ? int(sDemoMap.cells[row][col].terrain) : int(TERRAIN_CLEAR);
}
// Columns are 45 pixels apart, rows 50, and odd columns sit 25 lower. Hex 1,0 starts at 0,0 and
// hex 2,1 at 45,25, while hex 0,0 starts at -45,-25, so the drawing helpers are handed coordinates
// outside the canvas.
static void PaintHex(Canvas& map, int col, int row) {
    int left = (col - 1) * 45, top = row * 50 + (col & 1) * 25 - 25;
    int t = DemoTerrain(col, row);
    // Indexed directly by terrain number, so the colours must stay in the order of the terrain
    // numbers and a new terrain needs its own entry here.
    static const uint16_t BASE[TERRAIN_COUNT] = {
        C(150, 180, 100), C(170, 165, 150), C(160, 170, 130), C(70, 120, 60),   C(50, 110, 50),
        C(160, 150, 100), C(140, 125, 110), C(220, 200, 140), C(100, 130, 110), C(50, 90, 160),
        C(150, 180, 100), C(150, 150, 120), C(150, 160, 170), C(150, 180, 100), C(150, 140, 100),
        C(150, 180, 100), C(150, 140, 110), C(70, 120, 180),  C(130, 170, 110), C(110, 150, 150)};
    HexFill(map, left, top, BASE[t]);
    int cx = left + 30, cy = top + 25;
    switch (t) {
    case TERRAIN_FOREST:
    case TERRAIN_JUNGLE:
        // Multiplying and wrapping scatters the trees yet gives the same picture on every run: the
        // x offsets come out as 0, 13, 26, 11, 24 and the y offsets as 0, 7, 14, 1, 8.
        for (int i = 0; i < 5; i++)
            Disc(map, cx - 14 + (i * 13) % 28, cy - 10 + (i * 7) % 20, 5, C(40, 90, 40));
        break;
    case TERRAIN_CITY:
        for (int i = 0; i < 4; i++)
            Fill(map, cx - 16 + (i % 2) * 18, cy - 14 + (i / 2) * 16, 12, 10,
                 i % 2 ? C(130, 90, 80) : C(110, 110, 120));
        break;
    case TERRAIN_AIRFIELD: Fill(map, cx - 20, cy - 3, 40, 6, C(90, 90, 95)); break;
    case TERRAIN_PORT:
        Fill(map, cx - 4, cy - 16, 8, 32, C(110, 100, 90));
        Fill(map, cx - 14, cy - 4, 28, 8, C(110, 100, 90));
        break;
    case TERRAIN_FORTIFICATION:
        Box(map, cx - 12, cy - 10, 24, 20, INK);
        Box(map, cx - 11, cy - 9, 22, 18, INK);
        break;
    case TERRAIN_HILL: Disc(map, cx, cy + 4, 9, C(130, 120, 80)); break;
    case TERRAIN_ROUGH:
        for (int i = 0; i < 3; i++)
            Disc(map, cx - 12 + i * 12, cy + 2, 4, C(120, 110, 90));
        break;
    case TERRAIN_MOUNTAIN:
        // Row y is 2 * y + 1 pixels wide around cx, so the peak is one pixel and the foot 39; the
        // first six rows form the light cap.
        for (int y = 0; y < 20; y++)
            Fill(map, cx - y, cy - 12 + y, 2 * y + 1, 1, y < 6 ? LIGHT : C(110, 95, 85));
        break;
    case TERRAIN_SWAMP:
        for (int i = 0; i < 4; i++)
            Fill(map, cx - 14 + i * 7, cy - 6 + (i % 2) * 10, 8, 2, C(60, 90, 120));
        break;
    case TERRAIN_RIVER:
    // The band spans the hex's full 50 rows, so river hexes above one another in a column join
    // without a gap.
    case TERRAIN_IMPASSABLE_RIVER: Fill(map, cx - 6, top, 12, 50, C(60, 110, 180)); break;
    case TERRAIN_STREAM: Fill(map, cx - 2, top, 4, 50, C(70, 120, 190)); break;
    default:
        if ((col + row) % 3 == 0)
            Put(map, cx, cy, C(120, 150, 80));
        break;
    }
}
// Roads from each hex centre half way to the neighbour, so both halves meet.
static void PaintRoads(Canvas& map, int col, int row) {
    if (col >= sDemoMap.width || row >= sDemoMap.height)
        return;
    int cx = (col - 1) * 45 + 30, cy = row * 50 + (col & 1) * 25;
    for (int d : HEX_NEIGHBOUR_DIRS)
        if (sDemoMap.cells[row][col].roads & (1 << d)) {
            // ReadDemoMap sets a road bit in both hexes, so the neighbour's own call draws the
            // other half. Both calls halve the same sums and reach the same pixel: centres 30,25
            // and 75,0 meet at 52,12.
            int c2 = col + HEX_STEP[col & 1][d][0], r2 = row + HEX_STEP[col & 1][d][1];
            int x2 = (c2 - 1) * 45 + 30, y2 = r2 * 50 + (c2 & 1) * 25;
            Line(map, cx, cy, (cx + x2) / 2, (cy + y2) / 2, C(120, 90, 60), 4);
        }
}

// One archive member, encoded and kept in memory until everything is packed together.
struct Output {
    std::string name;
    std::vector<uint8_t> data;
};

// Each name and frame count go to InterfaceSet together. The size is fixed at 30: an extra entry
// will not compile, but a missing one leaves a null name that main would turn into a string.
static const struct {
    const char* name;
    int frames;
} INTERFACE_SETS[30] = {
    {"buttons.s16", 222}, {"starb.s16", 3},     {"mouse.s16", 36},    {"fire.s16", 343},    {"explode.s16", 13},
    {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25}, {"flagsb.s16", 120},  {"brief.s16", 10},
    {"DOSSZR1.s16", 4},   {"oldneqp.s16", 2},   {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},
    {"oldescen.s16", 74}, {"tz_scen.s16", 115}, {"infoicon.s16", 80}, {"mainbar.s16", 4},   {"audio.s16", 2},
    {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 33},  {"inspunit.s16", 26}, {"deploy.s16", 1},
    {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},  {"edplshdn.s16", 6},  {"scendesc.s16", 3}};

// The class fallbacks, drawn whether or not the equipment names them.
static const struct {
    const char* name;
    int equipClass;
} FALLBACKS[] = {{"TBD", 0}, {"I30", 1}, {"GP20", 10}, {"ac23us", 12}, {"VOR20", 15}};

// Adds the nine facings of a unit under name plus ".s16". A name already present counts as success
// and keeps its first picture, so the class and side of a later duplicate are ignored.
static bool AddUnitSet(std::vector<Output>& out, const char* name, int equipClass, int side) {
    for (const Output& o : out)
        if (CompareArchiveNames(o.name.c_str(), (std::string(name) + ".s16").c_str()) == 0)
            return true;
    std::vector<Canvas> frames;
    for (int facing = 0; facing < 9; facing++)
        frames.push_back(UnitPicture(equipClass, side, facing));
    out.push_back({std::string(name) + ".s16", {}});
    return EncodeCanvases(frames, out.back().data);
}

static bool WriteOut(const std::string& path, const std::vector<uint8_t>& data) {
    if (!WriteWholeFile(path.c_str(), data.data(), data.size())) {
        fprintf(stderr, "mkart: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The picture's size for the map: 45 pixels a column and 50 a row, with the demo's margins, so
// every map's far corner reads back as the demo's does.
static bool MapPictureSize(int* width, int* height) {
    *width = (sDemoMap.width - 1) * 45 + 20;
    *height = (sDemoMap.height - 1) * 50 + 60;
    // The size is tried on the game's own pixel-to-hex conversion, which must answer with the
    // column and row one past the last. The remaining tests keep the picture within the grid of
    // pieces.
    int col = 0, row = 0;
    return MapPixelToHex(*width, *height, &col, &row) && col == sDemoMap.width && row == sDemoMap.height &&
           *width <= MAP_PIECE_COLUMNS * MAP_PIECE_WIDTH && *height <= MAP_PIECE_ROWS * MAP_PIECE_HEIGHT;
}

// The map picture: hexes painted on the whole picture, then cut into pieces of 640 x 480 (the
// last of a row or column cut to the picture's edge), named as the game looks them up.
static bool DrawMapPieces(const std::string& game) {
    int width = 0, height = 0;
    if (!MapPictureSize(&width, &height)) {
        fprintf(stderr, "mkart: no picture fits a %d x %d map\n", sDemoMap.width, sDemoMap.height);
        return false;
    }
    Canvas map = Make(width, height, C(150, 180, 100));
    // A hex's left edge is (col - 1) * 45, so this bound paints every column that starts before
    // the right edge. A picture 920 wide needs columns 0 to 21, the last of them starting at 900.
    for (int col = 0; col * 45 < width + 45; col++)
        for (int row = 0; row * 50 < height + 50; row++)
            PaintHex(map, col, row);
    // Roads need their own pass after all hexes, or the fill and symbols of a hex painted later
    // would cover them.
    for (int col = 0; col < sDemoMap.width; col++)
        for (int row = 0; row < sDemoMap.height; row++)
            PaintRoads(map, col, row);
    bool ok = true;
    for (int col = 0; col * 640 < width; col++)
        for (int row = 0; row * 480 < height; row++) {
            // A 21 x 11 map gives a 920 x 560 picture, cut into pieces 640 and 280 wide and 480
            // and 80 high.
            int w = std::min(640, width - col * 640), h = std::min(480, height - row * 480);
            Canvas piece = Make(w, h);
            // Copied row by row because a row of the picture is width pixels long and a row of the
            // piece only w; each pixel takes two bytes.
            for (int y = 0; y < h; y++)
                memcpy(&piece.px[size_t(y) * size_t(w)],
                       &map.px[size_t(row * 480 + y) * size_t(width) + size_t(col) * 640], size_t(w) * 2);
            std::vector<uint8_t> data;
            char name[32];
            // The old ok stands last so that the remaining pieces are still written after a
            // failure, which the result nevertheless remembers.
            ok = MapPieceName(sDemoMap.picture, col, row, name, sizeof name) && EncodeCanvases({piece}, data) &&
                 WriteOut(game + "/map/" + name, data) && ok;
        }
    return ok;
}

// Collects every archive member first, packs them in one go, then writes the map pictures as
// separate files. Trouble before the archive is packed ends the run at once; later failures are
// gathered in ok and become exit code 1.
int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: mkart <unit-icons.txt> <interface texts> <game folder> <map description>...\n");
        return 2;
    }
    if (!ReadGuiTexts(argv[2])) {
        fprintf(stderr, "mkart: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!PlatformOpenFont("DejaVuSans.ttf", 12))
        fprintf(stderr, "mkart: no font: the start screen's buttons get no words\n");
    std::vector<Output> files;
    for (const auto& set : INTERFACE_SETS) {
        files.push_back({set.name, {}});
        if (!EncodeCanvases(InterfaceSet(set.name, set.frames), files.back().data)) {
            fprintf(stderr, "mkart: cannot encode %s\n", set.name);
            return 1;
        }
    }
    // The fallbacks go in ahead of the unit list, so a list line with the same name cannot replace
    // them.
    for (const auto& f : FALLBACKS)
        AddUnitSet(files, f.name, f.equipClass, 0);
    files.push_back({"bridg.s16", {}});
    EncodeCanvases({Bridge()}, files.back().data);

    FILE* list = fopen(argv[1], "r");
    if (!list) {
        fprintf(stderr, "mkart: cannot read %s\n", argv[1]);
        return 1;
    }
    char line[256];
    // Counting in the loop header includes skipped comments and blank lines, so the number in a
    // message matches the text file.
    for (int number = 1; fgets(line, sizeof line, list); number++) {
        char name[64];
        int equipClass, side;
        if (line[0] == '#' || line[0] == '\n')
            continue;
        // The length is tested before AddUnitSet runs; eight characters plus ".s16" make a member
        // name of at most twelve.
        if (sscanf(line, "%63s %d %d", name, &equipClass, &side) != 3 || strlen(name) > 8 ||
            !AddUnitSet(files, name, equipClass, side)) {
            fprintf(stderr, "mkart: %s:%d: want \"name class side\" with a name of at most 8 characters\n", argv[1],
                    number);
            fclose(list);
            return 1;
        }
    }
    fclose(list);

    // The inputs only point into files, so files must not grow or change until PackArchive has
    // returned.
    std::vector<ArchiveInput> inputs;
    for (const Output& o : files)
        inputs.push_back({o.name.c_str(), o.data.data(), o.data.size()});
    size_t size = 0;
    uint8_t* archive = PackArchive(inputs.data(), int(inputs.size()), &size);
    if (!archive) {
        fprintf(stderr, "mkart: cannot pack the archive\n");
        return 1;
    }
    PlatformCloseFont();
    std::string game = argv[3];
    // Creates the game folder too if need be, and must come before the first write into either
    // folder.
    std::filesystem::create_directories(game + "/map");
    bool ok = WriteOut(game + "/zr2vor.dat", std::vector<uint8_t>(archive, archive + size));
    TrackedFree(archive);

    // ReadDemoMap clears the record first, so nothing carries over from the map before. A
    // description that fails is skipped and the others are still drawn.
    for (int i = 4; i < argc; i++)
        ok = ReadDemoMap(argv[i], &sDemoMap) && DrawMapPieces(game) && ok;
    // Picture 0 for new maps in the editor: one piece of plain open ground.
    sDemoMap.width = sDemoMap.height = 0;
    Canvas blank = Make(640, 480, C(150, 180, 100));
    for (int col = 0; col * 45 < 640 + 45; col++)
        for (int row = 0; row * 50 < 480 + 50; row++)
            PaintHex(blank, col, row);
    std::vector<uint8_t> blankData;
    ok = EncodeCanvases({blank}, blankData) && WriteOut(game + "/map/map0000.s16", blankData) && ok;
    return ok ? 0 : 1;
}
