// RulesViewFixture.h -- the demo on the map, with checks that every counter and flag shows what the rules left
#pragma once
#include "ScreenFixture.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mount.h"
#include "world/Unit.h"
#include <string>

class RulesViewTest : public ScreenTest {
protected:
    // The two-person demo on the map, its waiting unit placed on the first hex it may take.
    static void StartTwoPersonDemoOnTheMap() {
        StartDemoToDeployment();
        Unit* waiting = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
        ASSERT_NE(waiting, nullptr);
        int col, row;
        ASSERT_TRUE(FirstPlaceHex(waiting, &col, &row));
        ClickHex(col, row);
        ClickToMap(774, 539);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    static bool Shaded(int x, int y) {
        int bit = y * MAP_PICTURE_SIZE + x;
        for (const auto& plane : gShadePlanes)
            if (plane[bit / 8] & (1 << (bit % 8)))
                return true;
        return false;
    }

    // Whether the hex's victory or supply mark, drawn over its flag, covers the map pixel.
    static bool UnderMark(int col, int row, int mx, int my) {
        uint32_t flags = GetHexCell(col, row).flags;
        int mark = (flags & HEX_VICTORY) && (flags & HEX_SUPPLY) ? 2
                   : (flags & HEX_VICTORY)                       ? 1
                   : (flags & HEX_SUPPLY)                        ? 0
                                                                 : -1;
        if (mark < 0 || uint32_t(mark) >= gVictoryFlagShapes.count)
            return false;
        const ShapeFrame& f = gVictoryFlagShapes.frames[mark];
        int cx, cy;
        HexToMapPixel(col, row, &cx, &cy);
        int x = mx - (cx - f.width / 2), y = my - (cy - f.height + 29);
        return x >= 0 && y >= 0 && x < f.width && y < f.height &&
               f.surface->pixels[y * (f.surface->pitch / 2) + x] != f.surface->colorKey;
    }

    // The flag of the set that best matches the work map where a hex's flag is drawn: 1 + frame, 0 none,
    // -1 when shading leaves too little to tell the flags apart (shaded pixels are left out).
    static int FlagShownAt(int col, int row) {
        int cx, cy;
        HexToMapPixel(col, row, &cx, &cy);
        const Surface* map = gMapTarget.surface;
        int best = 0;
        double bestShare = 0;
        bool measured = false, tied = false;
        for (uint32_t n = 0; n < gFlagShapes.count && n < uint32_t(NATION_COUNT - 1); n++) {
            const ShapeFrame& f = gFlagShapes.frames[n];
            int left = cx - f.width / 2, top = cy - f.height + 25, opaque = 0, same = 0;
            for (int y = 0; y < f.height; y++)
                for (int x = 0; x < f.width; x++) {
                    uint16_t p = f.surface->pixels[y * (f.surface->pitch / 2) + x];
                    int mx = left + x, my = top + y;
                    if (p == f.surface->colorKey || mx < 0 || my < 0 || mx >= map->width || my >= map->height ||
                        mx >= MAP_PICTURE_SIZE || my >= MAP_PICTURE_SIZE || Shaded(mx, my) ||
                        UnderMark(col, row, mx, my))
                        continue;
                    opaque++;
                    same += map->pixels[my * (map->pitch / 2) + mx] == p;
                }
            if (opaque < 10)
                continue;
            measured = true;
            double share = double(same) / opaque;
            if (share == bestShare)
                tied = true;
            if (share > bestShare) {
                tied = false;
                bestShare = share;
                best = int(n) + 1;
            }
        }
        if (!measured || tied)
            return -1;
        return bestShare > 0.5 ? best : 0;
    }

    // Every counter on its unit's hex (none drawn for a unit off the map), every flag its hex's nation.
    static void ExpectMapShowsWorld(const std::string& step) {
        SCOPED_TRACE(step);
        for (auto& units : gUnitTable)
            for (Unit& u : units) {
                if (u.status == UNIT_FREE || !u.equipment)
                    continue;
                const MapObject* o = GetMapObject(u.mapObject);
                if (u.status != UNIT_ON_MAP) {
                    EXPECT_TRUE(!o || !(o->flags & OBJ_DRAWN)) << GetUnitName(&u) << " is drawn off the map";
                    continue;
                }
                ASSERT_NE(o, nullptr) << GetUnitName(&u);
                int x, y;
                HexToMapPixel(u.col, u.row, &x, &y);
                EXPECT_TRUE(o->x == x && o->y == y) << GetUnitName(&u) << " stands on " << u.col << "," << u.row
                                                    << " but its counter at (" << o->x << "," << o->y << ")";
            }
        // The flags are read with the counters taken off the map picture, then the counters go back.
        RestoreObjectBackgrounds();
        for (int r = 0; r < gMap.height; r++)
            for (int c = 0; c < gMap.width; c++) {
                int nation = int(GetHexCell(c, r).flags & HEX_NATION_MASK), shown = nation ? FlagShownAt(c, r) : 0;
                if (shown >= 0) {
                    EXPECT_EQ(shown, nation) << "the flag of " << c << "," << r;
                }
            }
        RedrawMapObjects(true, true);
    }

    // An empty hex next to the unit that its base equipment may enter and that lies off the map's edge.
    static bool EmptyNeighbour(const Unit* u, int* col, int* row, int terrain = -1) {
        for (int d : HEX_NEIGHBOUR_DIRS) {
            int c = u->col, r = u->row, p, i;
            if (!GetAdjacentHex(d, &c, &r) || c <= 0 || r <= 0 || c >= gMap.width - 1 || r >= gMap.height - 1)
                continue;
            if (GetUnitAtHex(c, r, false, true, &p, &i) || !BaseMayEnter(u, c, r))
                continue;
            if (terrain >= 0 && GetTerrainType(c, r) != terrain)
                continue;
            *col = c;
            *row = r;
            return true;
        }
        return false;
    }

    // Puts a unit on a hex at once, as a set-up for the next step.
    static void SetUnitOnHex(Unit* u, int col, int row) {
        u->col = int16_t(col);
        u->row = int16_t(row);
        RebuildUnitGrid();
        HookPlaceObjectAtHex(u->mapObject, col, row);
    }

    // The hex turned over to the other side, its flag drawn.
    static void GiveHexTo(int col, int row, int player) {
        HexCell* cell = GetHexCellPtr(col, row);
        int nation = gScenarioHeader.players[player].nations[0];
        cell->flags = (cell->flags & ~(HEX_OWNER_MASK | HEX_NATION_MASK | HEX_CURRENT_SIDE)) |
                      (uint32_t(player + 1) << HEX_OWNER_SHIFT) | uint32_t(nation) |
                      (GetPlayerSide(player) ? uint32_t(HEX_CURRENT_SIDE) : 0u);
        RestoreObjectBackgrounds();
        HookDrawHexFlag(col, row);
        RedrawMapObjects(true, true);
    }

    static void Undo() {
        Key('X');
        Pump();
        Settle();
    }
};
