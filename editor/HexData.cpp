// HexData.cpp -- one hex's editable data: its flag nation and name, the brush that copies them, the redraws after an edit
#include "editor/HexData.h"
#include "editor/HexPaint.h"
#include "editor/MapEditor.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Text.h"
#include "platform/Memory.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/TextTables.h"
#include <cstdio>
#include <cstring>

// Edits one hex at a time and mirrors the edit into gHexData.brush, so that the same data can be
// copied to other hexes later. A name is held as an index into the scenario text table, counted
// from 1 with 0 for none, and several hexes may hold the same index. The setters therefore search
// the whole hex grid before an entry is overwritten or freed. The label routines paint straight
// onto the map surface and then ask for a redraw.
HexDataState gHexData;

// The brush takes the nation even when there is no such hex or the hex has it already; the redraw
// is skipped then.
void SetHexNation(int col, int row, int nation) {
    uint32_t bits = uint32_t(nation) & HEX_NATION_MASK;
    gHexData.brush.flags = (gHexData.brush.flags & ~HEX_NATION_MASK) | bits;
    HexCell* cell = GetHexCellPtr(col, row);
    if (!cell || (cell->flags & HEX_NATION_MASK) == bits)
        return;
    cell->flags = (cell->flags & ~HEX_NATION_MASK) | bits;
    RedrawHexFlags(bits == 0, true);
}

static int NameIndexOf(int col, int row) {
    const HexCell* cell = GetHexCellPtr(col, row);
    return cell ? cell->name : 0;
}

bool IsHexNameUsed(int nameIndex) {
    if (nameIndex <= 0)
        return false;
    for (const auto& row : gScenarioHeader.hexes)
        for (const HexCell& c : row)
            if (c.name == nameIndex)
                return true;
    return false;
}

// Index n reads entry n - 1, so name 5 is entry 4. An entry that is null, empty or "FREE" counts
// as no name.
const char* GetHexName(int col, int row) {
    int n = NameIndexOf(col, row);
    if (n <= 0 || n > TEXT_TABLE_SIZE)
        return nullptr;
    const char* s = gTextTables[TEXT_SCENARIO][n - 1];
    return s && *s && strcmp(s, "FREE") != 0 ? s : nullptr;
}

// The title or other hexes than (col, row) that use the name index's entry.
static bool SharedWithOthers(int col, int row, int nameIndex) {
    if (nameIndex - 1 == gScenarioHeader.title)
        return true;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++)
            if ((c != col || r != row) && gScenarioHeader.hexes[r][c].name == nameIndex)
                return true;
    return false;
}

bool SetHexName(int col, int row, const char* text) {
    HexCell* cell = GetHexCellPtr(col, row);
    if (!cell || !text || !*text)
        return false;
    int n = cell->name;
    bool stored = false;
    // Overwriting a shared entry would rename the title or the other hexes too, so such an entry
    // is left alone and the hex gets one of its own.
    if (n > 0 && n <= TEXT_TABLE_SIZE && gTextTables[TEXT_SCENARIO][n - 1] && !SharedWithOthers(col, row, n)) {
        // The copy is made before the old text is freed: if it fails, the hex keeps its old name.
        if (char* copy = CopyOwnedText(text)) {
            TrackedFree(gTextTables[TEXT_SCENARIO][n - 1]);
            gTextTables[TEXT_SCENARIO][n - 1] = copy;
            stored = true;
        }
    } else {
        size_t len = strlen(text);
        int entry = AllocTextEntry(TEXT_SCENARIO, len + 1);
        if (entry >= 0) {
            memcpy(gTextTables[TEXT_SCENARIO][entry], text, len);
            stored = true;
        }
        // Entry 0 is stored as name 1; a failed allocation leaves the hex without a name.
        cell->name = uint16_t(entry >= 0 ? entry + 1 : 0);
    }
    gHexData.brush.name = cell->name;
    return stored;
}

void ClearHexName(int col, int row) {
    HexCell* cell = GetHexCellPtr(col, row);
    gHexData.brush.name = 0;
    if (!cell || cell->name == 0)
        return;
    int n = cell->name;
    // Zeroed before the search, or IsHexNameUsed would find this very hex and the entry would not
    // be freed.
    cell->name = 0;
    if (n <= TEXT_TABLE_SIZE && n - 1 != gScenarioHeader.title && !IsHexNameUsed(n))
        FreeTextEntry(TEXT_SCENARIO, n - 1);
}

enum { LABEL_HEIGHT = 8, LABEL_ROOM = 50, LABEL_LIFT = 3 };

static void PrintLabel(int col, int row, const char* text) {
    int x = HexCentreX(col), y = HexCentreY(col, row) - LABEL_LIFT;
    SurfaceRect rect = {x - HEX_WIDTH, y, x + HEX_WIDTH, y + LABEL_HEIGHT + 4};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    DrawTextOnSurface(&rect, 0, 0, gMapSurface, text, ALIGN_CENTRE);
}

void DrawHexLabel(int col, int row) {
    if (!gMapEditor.showHexLabels || !IsHexOnMap(col, row))
        return;
    uint32_t f = GetHexCell(col, row).flags;
    char label[40] = "";
    // Owner 2 with the current-side bit, supply and victory gives "p2side1 s  vic"; owner 0 leaves
    // out the player part.
    int owner = int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT);
    if (owner)
        snprintf(label, sizeof label, "p%dside%d ", owner, (f & HEX_CURRENT_SIDE) ? 1 : 0);
    if (f & HEX_SUPPLY)
        strcat(label, "s ");
    if (f & HEX_VICTORY)
        strcat(label, " vic");
    ShadeHex(col, row, SHADE_RESTORE);
    // A shorter label than the last one must not leave the old one's ends standing.
    int width = label[0] ? GetTextWidth(label) : 0;
    if (width < LABEL_ROOM)
        width = LABEL_ROOM;
    CleanObjectOnMap(HexCentreX(col) - width / 2, HexCentreY(col, row) - LABEL_LIFT, width, LABEL_HEIGHT);
    if (label[0])
        PrintLabel(col, row, label);
    RequestRedraw(false);
}

void DrawDeploymentLabels() {
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
            // The zone is stored as player slot + 1, so zone 1 is printed as 0.
            int zone = int((GetHexCell(c, r).flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT);
            if (zone > 0) {
                char text[8];
                snprintf(text, sizeof text, " %d", zone - 1);
                PrintLabel(c, r, text);
            }
        }
    RequestRedraw(false);
}

void RedrawAfterDialog() {
    gFullRedraw = 2;
    gRedrawNeeded = 1;
}
