// Mapobj.cpp -- map objects (unit sprites and short effects) with their save-under areas, their redraw and the view centred on them
#include "engine/Mapobj.h"
#include "engine/PutBack.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "platform/Diag.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstring>

MapObject gMapObjects[MAP_OBJECT_COUNT];
int16_t gMovingObjects[MOVING_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void ClearMapObjects() {
    for (MapObject& o : gMapObjects) {
        FreeSurface(o.save);
        memset(&o, 0, sizeof o);
    }
    for (int16_t& m : gMovingObjects)
        m = -1;
}

MapObject* GetMapObject(int object) {
    if (object < 0 || object >= MAP_OBJECT_COUNT || !(gMapObjects[object].flags & OBJ_ALLOCATED))
        return nullptr;
    return &gMapObjects[object];
}

Unit* ObjectUnit(const MapObject* o) { return o && o->kind == OBJECT_UNIT ? GetUnitPtr(o->player, o->unit) : nullptr; }

int CreateMapObject(int width, int height) {
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        MapObject& o = gMapObjects[i];
        if (o.flags & OBJ_ALLOCATED)
            continue;
        FreeSurface(o.save);
        memset(&o, 0, sizeof o);
        o.save = CreateSurface(width, height);
        if (!o.save)
            return -1;
        o.flags = OBJ_ALLOCATED;
        o.saveWidth = width;
        o.saveHeight = height;
        o.picture = -1;
        return i;
    }
    return -1;
}

void FreeMapObject(int object) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return;
    FreeSurface(o->save);
    o->save = nullptr;
    if (o->flags & OBJ_MOVING)
        for (int16_t& m : gMovingObjects)
            if (m == object)
                m = -1;
    o->flags &= ~(OBJ_ALLOCATED | OBJ_DRAWN | OBJ_MOVING);
}

// Put back by the last restore of all, each from its own save.
static bool sRestored[MAP_OBJECT_COUNT];
// The map's stamp after that restore when every save it put back was copied from one state of
// the map: then each restored area shows exactly its save again, as long as the map keeps the stamp.
static uint64_t sRestoredStamp = 0;

// The save-under's corner for an object at (x, y), kept inside the map picture.
static void ClampSaveCorner(const MapObject* o, int* x, int* y) {
    int maxX = MAP_PICTURE_SIZE - o->saveWidth - 1, maxY = MAP_PICTURE_SIZE - o->saveHeight - 1;
    *x = *x < 0 ? 0 : *x > maxX ? maxX : *x;
    *y = *y < 0 ? 0 : *y > maxY ? maxY : *y;
}

// Every save holds the map without sprites, as a whole redraw's restore left it; the redraw of
// changed objects relies on it and keeps it. A save taken on its own may hold sprites.
static bool sSavesHoldBareMap = false;

static void TakeSave(int x, int y, int object) {
    MapObject* o = GetMapObject(object);
    if (!o || !o->save || !gMapSurface)
        return;
    ClampSaveCorner(o, &x, &y);
    o->saved[0] = x;
    o->saved[1] = y;
    o->saved[2] = x + o->saveWidth;
    o->saved[3] = y + o->saveHeight;
    SurfaceRect r = {x, y, x + o->saveWidth, y + o->saveHeight};
    o->savedFrom = 0;
    if (BltFastSurface(o->save, 0, 0, gMapSurface, &r, false) != SURFACE_OK) {
        DebugPrint("ERROR : Get Object Back Buffer failed \n");
        return;
    }
    o->savedFrom = gMapSurface->stamp;
    o->saveStamp = o->save->stamp;
}

void SaveObjectBackground(int x, int y, int object) {
    sSavesHoldBareMap = false;
    TakeSave(x, y, object);
}

// The object's save lies where a save now would be taken.
static bool SavedWhereItStands(const MapObject& o) {
    int x = o.x - o.halfWidth, y = o.y - o.halfHeight;
    ClampSaveCorner(&o, &x, &y);
    return o.saved[0] == x && o.saved[1] == y && o.saved[2] == x + o.saveWidth && o.saved[3] == y + o.saveHeight;
}

// True when a save now would copy what the object's save holds already: it was put back by the
// last restore, has not been written since, and the object has not moved.
static bool SaveStillHolds(int i) {
    const MapObject& o = gMapObjects[i];
    return sRestored[i] && o.savedFrom != 0 && o.save->stamp == o.saveStamp && SavedWhereItStands(o);
}

void SaveObjectBackgrounds() {
    sSavesHoldBareMap = false; // taken on their own they may hold sprites; a redraw says when not
    bool mapAsRestored =
        gMapSurface && !gMapSurface->lost && sRestoredStamp != 0 && gMapSurface->stamp == sRestoredStamp;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        MapObject& o = gMapObjects[i];
        if ((o.flags & OBJ_ALLOCATED) && o.save) {
            if (mapAsRestored && SaveStillHolds(i))
                o.savedFrom = gMapSurface->stamp; // what the map shows there now
            else
                TakeSave(o.x - o.halfWidth, o.y - o.halfHeight, i);
            o.flags |= OBJ_BACK_SAVED;
        } else {
            o.flags &= ~OBJ_BACK_SAVED;
        }
    }
}

static bool RestoreFromSave(MapObject* o) {
    SurfaceRect r = {0, 0, o->saveWidth, o->saveHeight};
    return BltFastSurface(gMapSurface, o->saved[0], o->saved[1], o->save, &r, false) == SURFACE_OK;
}

void RestoreObjectBackground(int object) {
    MapObject* o = GetMapObject(object);
    if (o && o->save && gMapSurface)
        RestoreFromSave(o);
}

bool HasSaveToPutBack(const MapObject& o) { return (o.flags & OBJ_ALLOCATED) && (o.flags & OBJ_BACK_SAVED) && o.save; }

// Every save to put back is as it was taken.
static bool SavesAsTaken() {
    for (const MapObject& o : gMapObjects)
        if (HasSaveToPutBack(o) && (o.savedFrom == 0 || o.save->lost || o.save->stamp != o.saveStamp))
            return false;
    return true;
}

static const int32_t WHOLE_MAP[4] = {0, 0, MAP_PICTURE_SIZE, MAP_PICTURE_SIZE};

// Puts every save back; where the saves hold the bare map, each pixel once, leaving out the covers.
static void RestoreBackgrounds(const int32_t (*covers)[4], int coverCount) {
    bool once = sSavesHoldBareMap && gMapSurface && !gMapSurface->lost && SavesAsTaken();
    if (once)
        PutBackBareMap(WHOLE_MAP, covers, coverCount);
    uint64_t from = 0;
    bool oneState = gMapSurface != nullptr;
    // Else last saved first, so overlapping save-unders unwind in the reverse order of saving.
    for (int i = MAP_OBJECT_COUNT - 1; i >= 0; i--) {
        MapObject& o = gMapObjects[i];
        sRestored[i] = false;
        if (!HasSaveToPutBack(o) || !gMapSurface)
            continue;
        sRestored[i] = (once || RestoreFromSave(&o)) && o.savedFrom != 0 && o.save->stamp == o.saveStamp;
        if (from == 0)
            from = o.savedFrom;
        oneState = oneState && sRestored[i] && o.savedFrom == from;
    }
    sRestoredStamp = oneState ? gMapSurface->stamp : 0;
}

void RestoreObjectBackgrounds() { RestoreBackgrounds(nullptr, 0); }

static bool SeenByViewer(const Unit* u) {
    return !gFogOfWar || (gCurrentPlayer >= 0 && u->side == gViewSide) || SpottedLevel(u) >= SPOT_PRESENT;
}

static bool FullyKnown(const Unit* u) { return SpottedLevel(u) == SPOT_IDENTIFIED || u->side == gViewSide; }

void ForceRedraw(int) {
    gRedrawNeeded = 1;
    RequestRedraw(true);
}

int FacingFrame(int facing, bool* mirrored) {
    if (facing < 0 || facing > 15)
        facing = 0;
    *mirrored = facing > 8;
    return facing > 8 ? 16 - facing : facing;
}

// The picture set the unit shows now; -1 when it has none loaded.
static int UnitPictureSet(const MapObject* o, const Unit* u) {
    int set = (o->flags & OBJ_MOVE_LOOK) ? u->equipment->movePicture : u->equipment->picture;
    return set < 0 || set >= SHAPE_NAME_MAX || !gUnitShapes[set].frames ? -1 : set;
}

// The sprite's half size once it shows set.
static void PictureHalfSize(const MapObject* o, int set, int16_t* halfWidth, int16_t* halfHeight) {
    *halfWidth = o->halfWidth;
    *halfHeight = o->halfHeight;
    int w, h;
    if (set != o->picture &&
        (GetShapeSize(&gUnitShapes[set], 4, &w, &h) || GetShapeSize(&gUnitShapes[set], 0, &w, &h))) {
        *halfWidth = int16_t(w / 2);
        *halfHeight = int16_t(h / 2);
    }
}

static bool SetUnitPicture(MapObject* o, const Unit* u) {
    int set = UnitPictureSet(o, u);
    if (set < 0) {
        DebugPrint("ERROR : Shapetable is null \n");
        return false;
    }
    PictureHalfSize(o, set, &o->halfWidth, &o->halfHeight);
    o->picture = int16_t(set);
    return true;
}

// An enemy gets the attack marker when the selected unit may attack it from where it stands.
static bool SelectedUnitCanFireAt(const Unit* u) {
    const Unit* s = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    if (!s || s->status != UNIT_ON_MAP || !(s->flags & UNIT_MAY_ATTACK) || s->side == u->side)
        return false;
    int range = HexDistance(s->col, s->row, u->col, u->row);
    return range <= GetFireRange(s) && CanFire(s, u, range, true, false, IsCloseCombat(s, u, range, false));
}

// One picture of a unit's draw, in target coordinates.
struct UnitPart {
    const ShapeSet* set;
    int32_t frame, x, y;
    uint32_t blit; // SHAPE_BLIT_* for the sprite itself; 0 for a mark drawn keyed
};
static_assert(sizeof(UnitPart) == 24, "looks compare as bytes: no padding");

enum { UNIT_PART_MAX = 5 };

// A mark placed by its frame's own offset.
static void AddOffsetMark(UnitPart* parts, int* n, const ShapeSet* set, int frame, int x, int y) {
    if (set->frames && frame >= 0 && uint32_t(frame) < set->count)
        parts[(*n)++] = {set, frame, x + set->frames[frame].x, y + set->frames[frame].y, 0};
}

// What a unit's draw with its anchor at (x, y) shows, in drawing order: the selection outline,
// then the sprite (or the spotted sign in its place) and its marks. halfWidth and halfHeight are
// the sprite's once it shows set.
static int ChooseUnitParts(const MapObject* o, const Unit* u, int set, int halfWidth, int halfHeight, int x, int y,
                           UnitPart* parts) {
    int n = 0;
    if (u->player == gCurrentPlayer && u->unitIx == gSelectedUnit)
        parts[n++] = {&gHexShapes, 0, x - 29, y - 24, 0};
    if (gFogOfWar && u->side != gViewSide && SpottedLevel(u) == SPOT_PRESENT) {
        int w = 0, h = 0;
        GetShapeSize(&gMouseShapes, 35, &w, &h);
        parts[n++] = {&gMouseShapes, 35, x - w / 2, y - h / 2, 0};
        return n;
    }
    bool mirrored;
    int frame = FacingFrame(o->facing, &mirrored);
    parts[n++] = {&gUnitShapes[set], frame, x - halfWidth, y - halfHeight,
                  SHAPE_BLIT_KEYED | (mirrored ? uint32_t(SHAPE_BLIT_MIRROR) : 0u)};
    int lift = 0;
    if (u->equipment->medium != 0) {
        const MoveCell* cell = GetMoveCell(u->col, u->row);
        if (cell && cell->groundPlayer != NO_OCCUPANT)
            lift = 8;
    }
    bool own = u->player == gCurrentPlayer;
    if (gShowStrengthMarks && FullyKnown(u)) {
        int strength = u->player * 66 + u->strength;
        if (own && !(u->flags & UNIT_MAY_MOVE))
            strength += 22;
        else if (own && (u->flags & UNIT_AUXILIARY) && gCampaignRunning && gCurrentPlayer == 0)
            strength += 44;
        AddOffsetMark(parts, &n, &gStrengthShapes, strength, x - 30, y - 25 - lift);
        if (u->leaderSlot)
            parts[n++] = {&gLeaderShapes, u->side ? 1 : 0, x + 7, y + 17 - lift, 0};
    }
    if (gEditorActive)
        return n;
    bool marker = own && FullyKnown(u) && (u->flags & UNIT_MAY_ATTACK);
    if (!marker && !own)
        marker = SelectedUnitCanFireAt(u);
    if (marker)
        AddOffsetMark(parts, &n, &gOldUnitInfoShapes, 16, x - 30, y - 25 - lift);
    return n;
}

// The parts a unit object's draw would show now with its anchor where it stands; -1 when it has no
// picture to show (not a unit, no equipment, no set loaded).
static int UnitPartsNow(const MapObject& o, UnitPart* parts) {
    const Unit* u = ObjectUnit(&o);
    int set = u && u->equipment ? UnitPictureSet(&o, u) : -1;
    if (set < 0)
        return -1;
    // The draw takes the set's size before it draws.
    int16_t halfWidth, halfHeight;
    PictureHalfSize(&o, set, &halfWidth, &halfHeight);
    return ChooseUnitParts(&o, u, set, halfWidth, halfHeight, o.x, o.y, parts);
}

// Draws a unit's sprite and marks with its anchor at (x, y) of target.
static bool DrawUnitAt(const DrawTarget* t, MapObject* o, const Unit* u, int x, int y) {
    if (!u->equipment || !SetUnitPicture(o, u))
        return false;
    UnitPart parts[UNIT_PART_MAX];
    int n = ChooseUnitParts(o, u, o->picture, o->halfWidth, o->halfHeight, x, y, parts);
    bool ok = false;
    for (int i = 0; i < n; i++) {
        const UnitPart& p = parts[i];
        if (!p.blit) {
            bool drawn = DrawShape(t, p.set, p.frame, p.x, p.y);
            ok = ok || (p.set == &gMouseShapes && drawn);
            continue;
        }
        bool mirrored = p.blit & SHAPE_BLIT_MIRROR;
        ok = DrawShapeClipped(t, p.set, p.frame, p.x, p.y, p.blit);
        if (!ok)
            DebugPrint(mirrored ? "ERROR : Failed to draw unit with rot\n"
                                : "ERROR : Failed to draw unit without rot\n");
        else if (t->surface == gBackBuffer)
            AddDirtyRect(int16_t(t->left + p.x), int16_t(t->top + p.y), int16_t(t->left + x + o->halfWidth),
                         int16_t(t->top + y + o->halfHeight));
    }
    return ok;
}

// Whether the object is to be drawn on the map by this redraw.
static bool DrawnOnMap(const MapObject& o) {
    if (!(o.flags & OBJ_ALLOCATED) || (o.flags & OBJ_MOVING))
        return false;
    if (o.kind == OBJECT_EFFECT)
        return true;
    const Unit* u = ObjectUnit(&o);
    return u && u->status == UNIT_ON_MAP && !((o.flags & OBJ_FOG_HIDDEN) && gFogOfWar) && SeenByViewer(u);
}

static void MarkDrawnObjects() {
    for (MapObject& o : gMapObjects)
        o.flags = DrawnOnMap(o) ? o.flags | OBJ_DRAWN : o.flags & ~OBJ_DRAWN;
}

// Draws an object onto a part of the work map; its coordinates stay those of the map.
static bool DrawOnMap(int object, const DrawTarget* part) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return false;
    int x = o->x - part->left, y = o->y - part->top;
    if (o->kind != OBJECT_EFFECT) {
        const Unit* u = ObjectUnit(o);
        return u && DrawUnitAt(part, o, u, x, y);
    }
    if (!(o->flags & OBJ_DRAWN) || !o->effectSet || o->picture == EFFECT_FINISHED)
        return false;
    if (o->flags & OBJ_BLENDED)
        return DrawShapeBlended(part, o->effectSet, o->picture, x, y);
    return DrawShape(part, o->effectSet, o->picture, x, y);
}

// Draws every object marked drawn (or only those only[] picks) onto part of the work map: ground
// units and effects first, air units over them.
static void DrawObjectsOnMap(const bool* only, const DrawTarget* part) {
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
            const MapObject& o = gMapObjects[i];
            if (!(o.flags & OBJ_DRAWN) || (only && !only[i]))
                continue;
            if (o.kind == OBJECT_EFFECT) {
                // A keyed effect is drawn again over the air units, which covers all it drew on the ground pass.
                if (pass == 1 || (o.flags & OBJ_BLENDED))
                    DrawOnMap(i, part);
            } else {
                const Unit* u = ObjectUnit(&o);
                if (u && u->equipment && (u->equipment->medium == MEDIUM_AIR ? 1 : 0) == pass)
                    DrawOnMap(i, part);
            }
        }
}

// Everything an object's restore, save and draw on the map depend on. While the map keeps the
// stamp the last redraw left, an object whose look is as then, and whose area meets no changed
// object's, would be put back and drawn to the same pixels: it is left as it is.
struct ObjectLook {
    uint32_t flags;
    int16_t x, y, halfWidth, halfHeight, facing, kind, picture;
    int32_t saved[4];
    int32_t nextSave[2]; // where a save now would be taken
    const Surface* save;
    uint64_t saveStamp;
    const ShapeSet* effectSet;
    UnitPart parts[UNIT_PART_MAX];
    uint64_t spriteStamp;
    int32_t area[4]; // save-under and every picture drawn, joined
};

bool gRedrawOnlyChanged = true;
static ObjectLook sLooks[MAP_OBJECT_COUNT];
static const Surface* sLookedMap = nullptr; // the map and its stamp when the looks were taken; null none
static uint64_t sLookedStamp = 0;

static void JoinBox(int32_t* area, int l, int t, int r, int b) {
    if (area[0] >= area[2]) {
        area[0] = l, area[1] = t, area[2] = r, area[3] = b;
        return;
    }
    area[0] = l < area[0] ? l : area[0];
    area[1] = t < area[1] ? t : area[1];
    area[2] = r > area[2] ? r : area[2];
    area[3] = b > area[3] ? b : area[3];
}

static void JoinPicture(int32_t* area, const ShapeSet* set, int frame, int x, int y) {
    int w, h;
    if (GetShapeSize(set, frame, &w, &h))
        JoinBox(area, x, y, x + w, y + h);
}

static void TakeLook(int i, ObjectLook* k) {
    const MapObject& o = gMapObjects[i];
    memset(k, 0, sizeof *k);
    if (!(o.flags & OBJ_ALLOCATED))
        return;
    k->flags = o.flags & (OBJ_ALLOCATED | OBJ_DRAWN | OBJ_MOVING | OBJ_BACK_SAVED | OBJ_BLENDED | OBJ_MOVE_LOOK);
    k->x = o.x, k->y = o.y, k->halfWidth = o.halfWidth, k->halfHeight = o.halfHeight;
    k->facing = o.facing, k->kind = o.kind, k->picture = o.picture;
    memcpy(k->saved, o.saved, sizeof k->saved);
    k->save = o.save;
    k->saveStamp = o.save ? o.save->stamp : 0;
    k->effectSet = o.effectSet;
    int x = o.x - o.halfWidth, y = o.y - o.halfHeight;
    ClampSaveCorner(&o, &x, &y);
    k->nextSave[0] = x, k->nextSave[1] = y;
    if (o.save) {
        JoinBox(k->area, o.saved[0], o.saved[1], o.saved[2], o.saved[3]);
        JoinBox(k->area, x, y, x + o.saveWidth, y + o.saveHeight);
    }
    if (!(o.flags & OBJ_DRAWN))
        return;
    int n = UnitPartsNow(o, k->parts);
    if (n >= 0) {
        for (int p = 0; p < n; p++) {
            const UnitPart& part = k->parts[p];
            JoinPicture(k->area, part.set, part.frame, part.x, part.y);
            if (part.blit && part.set->frames && part.frame >= 0 && uint32_t(part.frame) < part.set->count &&
                part.set->frames[part.frame].surface)
                k->spriteStamp = part.set->frames[part.frame].surface->stamp;
        }
    } else if (o.kind == OBJECT_EFFECT && o.effectSet && o.picture != EFFECT_FINISHED) {
        JoinPicture(k->area, o.effectSet, o.picture, o.x, o.y);
        if (o.picture >= 0 && uint32_t(o.picture) < o.effectSet->count && o.effectSet->frames[o.picture].surface)
            k->spriteStamp = o.effectSet->frames[o.picture].surface->stamp;
    }
}

static bool AreasMeet(const int32_t* a, const int32_t* b) {
    return a[0] < a[2] && b[0] < b[2] && a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// Where the coming draw writes every pixel: an object drawn keyed and unblended covers its
// frame's opaque core. A cover that meets a save taken before the draw is left out, as that save
// must find the bare map.
static int32_t sCovers[MAP_OBJECT_COUNT][4];

static bool CoverOf(const MapObject& o, int32_t* box) {
    const ShapeSet* set = nullptr;
    int frame = -1, x = 0, y = 0;
    bool mirrored = false;
    if (o.kind == OBJECT_EFFECT) {
        if ((o.flags & OBJ_BLENDED) || !o.effectSet || o.picture == EFFECT_FINISHED)
            return false;
        set = o.effectSet, frame = o.picture, x = o.x, y = o.y;
    } else {
        UnitPart parts[UNIT_PART_MAX];
        int n = UnitPartsNow(o, parts);
        for (int p = 0; p < n; p++)
            if (parts[p].blit) {
                set = parts[p].set, frame = parts[p].frame, x = parts[p].x, y = parts[p].y;
                mirrored = parts[p].blit & SHAPE_BLIT_MIRROR;
            }
        if (!set)
            return false; // the spotted sign alone
    }
    SurfaceRect core;
    if (!set->frames || frame < 0 || uint32_t(frame) >= set->count || !set->frames[frame].surface ||
        !SurfaceOpaqueCore(set->frames[frame].surface, &core))
        return false;
    int width = set->frames[frame].width;
    box[0] = x + (mirrored ? width - core.right : core.left);
    box[2] = x + (mirrored ? width - core.left : core.right);
    box[1] = y + core.top, box[3] = y + core.bottom;
    return true;
}

bool gLeaveOutCovered = true;

// The covers of the objects drawn (of those near[] picks, when given), when the saves taken[]
// marks are taken before the draw; none when more saves are taken than are worth checking against.
static int CollectCovers(const bool* taken, const bool* near) {
    if (!gLeaveOutCovered)
        return 0;
    enum { TAKES_MAX = 16 };
    int32_t takes[TAKES_MAX][4];
    int nTakes = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        const MapObject& o = gMapObjects[i];
        if (!taken[i] || !(o.flags & OBJ_ALLOCATED) || !o.save)
            continue;
        if (nTakes == TAKES_MAX)
            return 0;
        int x = o.x - o.halfWidth, y = o.y - o.halfHeight;
        ClampSaveCorner(&o, &x, &y);
        int32_t* t = takes[nTakes++];
        t[0] = x, t[1] = y, t[2] = x + o.saveWidth, t[3] = y + o.saveHeight;
    }
    int n = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        if (!(gMapObjects[i].flags & OBJ_DRAWN) || (near && !near[i]) || !CoverOf(gMapObjects[i], sCovers[n]))
            continue;
        bool meetsTake = false;
        for (int k = 0; k < nTakes && !meetsTake; k++)
            meetsTake = AreasMeet(sCovers[n], takes[k]);
        n += meetsTake ? 0 : 1;
    }
    return n;
}

// Which saves a whole redraw takes again before it draws, as SaveObjectBackgrounds will decide
// after a restore from the bare map; false when it takes them all (saves from two states of the map).
static bool WholeRedrawRetakes(bool* taken) {
    uint64_t from = 0;
    for (const MapObject& o : gMapObjects)
        if (HasSaveToPutBack(o)) {
            from = from ? from : o.savedFrom;
            if (o.savedFrom != from)
                return false;
        }
    for (int i = 0; i < MAP_OBJECT_COUNT; i++)
        taken[i] = !HasSaveToPutBack(gMapObjects[i]) || !SavedWhereItStands(gMapObjects[i]);
    return true;
}

// A redraw would leave the object as it is: its look is the one taken after the last redraw,
// the next save would be taken where the last was, and a blend over itself would not darken.
static bool Unchanged(int i, const ObjectLook& now) {
    const MapObject& o = gMapObjects[i];
    if (memcmp(&now, &sLooks[i], sizeof now) != 0)
        return false;
    if (!(o.flags & OBJ_ALLOCATED))
        return true;
    if ((o.flags & OBJ_BLENDED) && (o.flags & OBJ_DRAWN))
        return false;
    return !o.save || ((o.flags & OBJ_BACK_SAVED) && o.saved[0] == now.nextSave[0] && o.saved[1] == now.nextSave[1] &&
                       o.savedFrom != 0 && o.save->stamp == o.saveStamp);
}

static void TakeLooks() {
    for (int i = 0; i < MAP_OBJECT_COUNT; i++)
        TakeLook(i, &sLooks[i]);
    sLookedMap = gMapSurface;
    sLookedStamp = gMapSurface ? gMapSurface->stamp : 0;
}

// The damaged part of the map: pieces that neither overlap nor touch, so each pixel is rebuilt once.
enum { DAMAGE_MAX = 2 * MAP_OBJECT_COUNT };
static int32_t sDamage[DAMAGE_MAX][4];
static int sDamageCount = 0;

static void AddDamage(const int32_t* area) {
    if (area[0] >= area[2] || area[1] >= area[3])
        return;
    int32_t box[4] = {area[0] < 0 ? 0 : area[0], area[1] < 0 ? 0 : area[1],
                      area[2] > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : area[2],
                      area[3] > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : area[3]};
    if (box[0] >= box[2] || box[1] >= box[3])
        return;
    // A piece that meets the new one is taken into it, and the grown box is tried again.
    for (int k = 0; k < sDamageCount;) {
        int32_t* d = sDamage[k];
        if (d[0] <= box[2] && box[0] <= d[2] && d[1] <= box[3] && box[1] <= d[3]) {
            JoinBox(box, d[0], d[1], d[2], d[3]);
            memcpy(d, sDamage[--sDamageCount], sizeof sDamage[0]);
            k = 0;
        } else {
            k++;
        }
    }
    memcpy(sDamage[sDamageCount++], box, sizeof box);
}

// Redraws the objects that changed. What they covered and will cover is rebuilt: the bare map is
// put back there from the saves, the changed objects take their saves from it, and every object
// that reaches into it is drawn again, clipped to it, in the order of a whole redraw. False when
// the map or the saves are not as the last redraw left them, or when most objects changed: then
// all are redrawn.
static bool RedrawChangedObjects() {
    if (!gRedrawOnlyChanged || !sSavesHoldBareMap || !gMapSurface || gMapSurface->lost || sLookedMap != gMapSurface ||
        gMapSurface->stamp != sLookedStamp)
        return false;
    MarkDrawnObjects();
    static ObjectLook now[MAP_OBJECT_COUNT];
    bool redo[MAP_OBJECT_COUNT];
    int changed = 0, allocated = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        allocated += (gMapObjects[i].flags & OBJ_ALLOCATED) ? 1 : 0;
        TakeLook(i, &now[i]);
        redo[i] = !Unchanged(i, now[i]);
        changed += redo[i] ? 1 : 0;
    }
    if (changed == 0)
        return true;
    if (2 * changed > allocated)
        return false;
    sDamageCount = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++)
        if (redo[i]) {
            AddDamage(sLooks[i].area);
            AddDamage(now[i].area);
        }
    // Only the objects reaching into the damage can cover any of it.
    static bool near[MAP_OBJECT_COUNT];
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        near[i] = false;
        for (int k = 0; k < sDamageCount && !near[i]; k++)
            near[i] = AreasMeet(now[i].area, sDamage[k]);
    }
    int coverCount = CollectCovers(redo, near);
    for (int k = 0; k < sDamageCount; k++)
        PutBackBareMap(sDamage[k], sCovers, coverCount);
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        MapObject& o = gMapObjects[i];
        if (!redo[i])
            continue;
        if ((o.flags & OBJ_ALLOCATED) && o.save) {
            TakeSave(o.x - o.halfWidth, o.y - o.halfHeight, i);
            o.flags |= OBJ_BACK_SAVED;
        } else {
            o.flags &= ~OBJ_BACK_SAVED;
        }
    }
    // The saves of the others were taken from an earlier state of the map.
    sRestoredStamp = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++)
        if (redo[i])
            TakeLook(i, &now[i]); // the area with the new save
    static bool reaches[MAP_OBJECT_COUNT];
    for (int k = 0; k < sDamageCount; k++) {
        const int32_t* d = sDamage[k];
        for (int i = 0; i < MAP_OBJECT_COUNT; i++)
            reaches[i] = AreasMeet(now[i].area, d);
        DrawTarget part = {d[0], d[1], d[2] - 1, d[3] - 1, gMapSurface};
        DrawObjectsOnMap(reaches, &part);
    }
    for (int i = 0; i < MAP_OBJECT_COUNT; i++)
        if (redo[i])
            sLooks[i] = now[i];
    sLookedStamp = gMapSurface->stamp;
    return true;
}

void RedrawMapObjects(bool keepBackgrounds, bool runShadingHook) {
    // The shading may change the map under any object, so it needs them all put back first.
    bool shading = runShadingHook && gShadingHook;
    if (!keepBackgrounds && !shading && RedrawChangedObjects())
        return;
    if (!keepBackgrounds) {
        static bool taken[MAP_OBJECT_COUNT];
        int covers = 0;
        if (!shading) {
            MarkDrawnObjects();
            covers = WholeRedrawRetakes(taken) ? CollectCovers(taken, nullptr) : 0;
        }
        RestoreBackgrounds(sCovers, covers);
    }
    if (shading)
        gShadingHook();
    SaveObjectBackgrounds();
    // Put back first, every save was taken from the bare map; kept, they may hold sprites.
    sSavesHoldBareMap = !keepBackgrounds;
    MarkDrawnObjects();
    DrawObjectsOnMap(nullptr, &gMapTarget);
    TakeLooks();
}

bool DrawEffectObject(int object) {
    MapObject* o = GetMapObject(object);
    return o && o->kind == OBJECT_EFFECT && DrawOnMap(object, &gMapTarget);
}

static bool PageOverlapsView(const int32_t* r) {
    int w = gMapWindowRight - gMapWindowLeft + 1, h = gMapWindowBottom - gMapWindowTop + 1;
    return r[0] < gMapScrollX + w && r[2] > gMapScrollX && r[1] < gMapScrollY + h && r[3] > gMapScrollY;
}

void DrawMovingObjects() {
    int page = gFlipPage & 1;
    // Erase what this page showed of each moving object last time.
    for (int16_t m : gMovingObjects) {
        MapObject* o = GetMapObject(m);
        if (!o || !PageOverlapsView(o->page[page]))
            continue;
        int w = gMapWindowRight - gMapWindowLeft + 1, h = gMapWindowBottom - gMapWindowTop + 1;
        int l = o->page[page][0] > gMapScrollX ? o->page[page][0] : gMapScrollX;
        int t = o->page[page][1] > gMapScrollY ? o->page[page][1] : gMapScrollY;
        int r = o->page[page][2] < gMapScrollX + w ? o->page[page][2] : gMapScrollX + w;
        int b = o->page[page][3] < gMapScrollY + h ? o->page[page][3] : gMapScrollY + h;
        if (r > MAP_PICTURE_SIZE)
            r = MAP_PICTURE_SIZE;
        if (b > MAP_PICTURE_SIZE)
            b = MAP_PICTURE_SIZE;
        if (l < 0)
            l = 0;
        if (t < 0)
            t = 0;
        if (r <= l || b <= t)
            continue;
        SurfaceRect src = {l, t, r, b};
        int sx = gMapWindowLeft + l - gMapScrollX, sy = gMapWindowTop + t - gMapScrollY;
        if (BltFastSurface(gBackBuffer, sx, sy, gMapSurface, &src, false) == SURFACE_OK)
            AddDirtyRect(int16_t(sx), int16_t(sy), int16_t(sx + r - l - 1), int16_t(sy + b - t - 1));
    }
    for (int16_t m : gMovingObjects) {
        MapObject* o = GetMapObject(m);
        if (!o)
            continue;
        int32_t* r = o->page[page];
        int grow = o->kind == OBJECT_UNIT ? 20 : 0;
        r[0] = o->x - o->halfWidth - grow;
        r[1] = o->y - o->halfHeight - grow;
        r[2] = o->x - o->halfWidth + o->saveWidth + grow;
        r[3] = o->y - o->halfHeight + o->saveHeight + grow;
        if (!PageOverlapsView(r))
            continue;
        int x = o->x - gMapScrollX, y = o->y - gMapScrollY;
        if (o->kind == OBJECT_UNIT) {
            const Unit* u = ObjectUnit(o);
            if (u && (o->flags & (OBJ_SHOWN | OBJ_DRAW_UNSHOWN)))
                DrawUnitAt(&gMapWindowTarget, o, u, x, y);
        } else if ((o->flags & OBJ_SHOWN) && o->effectSet && o->picture != EFFECT_FINISHED) {
            int l = x - o->halfWidth, t = y - o->halfHeight;
            if (o->flags & OBJ_BLENDED)
                DrawShapeBlended(&gMapWindowTarget, o->effectSet, o->picture, l, t);
            else if (DrawShapeClipped(&gMapWindowTarget, o->effectSet, o->picture, l, t,
                                      SHAPE_BLIT_KEYED | (o->mirrored ? uint32_t(SHAPE_BLIT_MIRROR) : 0u)))
                AddDirtyRect(int16_t(gMapWindowLeft + l), int16_t(gMapWindowTop + t),
                             int16_t(gMapWindowLeft + l + 2 * o->halfWidth),
                             int16_t(gMapWindowTop + t + 2 * o->halfHeight));
        }
    }
    CallSeam(gSeams.redrawChatOverlay);
}

void DrawStrategicUnitFlags(int left, int top, int width, int height) {
    if (gMapPixelWidth <= 0 || gMapPixelHeight <= 0)
        return;
    for (const MapObject& o : gMapObjects) {
        const Unit* u = ObjectUnit(&o);
        if (!(o.flags & OBJ_ALLOCATED) || !u || u->status != UNIT_ON_MAP || !u->equipment || !u->nation)
            continue;
        if ((o.flags & OBJ_FOG_HIDDEN) && gFogOfWar)
            continue;
        bool air = IsAircraftClass(u->equipment->equipClass);
        if (gAirLayer && !air)
            continue;
        if (!SeenByViewer(u))
            continue;
        int x, y;
        HexToMapPixel(u->col, u->row, &x, &y);
        x = x * width / gMapPixelWidth + left;
        y = y * height / gMapPixelHeight + top;
        int frame = u->nation - 1 + (u->player == gCurrentPlayer && !(u->flags & UNIT_MAY_MOVE) ? 100 : 80);
        DrawShape(&gScreenTarget, &gFlagShapes, frame, x - 3, y - 2);
    }
}

// The object's box: left, top, right, bottom.
static void ObjectBox(const MapObject* o, int* b) {
    b[0] = o->x - o->halfWidth;
    b[1] = o->y - o->halfHeight;
    b[2] = b[0] + o->saveWidth;
    b[3] = b[1] + o->saveHeight;
}

static bool BoxInView(const int* b) {
    return b[0] < gMapScrollX + (gMapWindowRight - gMapWindowLeft) - 79 && b[2] > gMapScrollX + 80 &&
           b[1] < gMapScrollY + (gMapWindowBottom - gMapWindowTop) - 39 && b[3] > gMapScrollY + 40;
}

bool CentreViewOnObject(int object, bool force) {
    MapObject* o = GetMapObject(object);
    if (!o || (o->flags & OBJ_NO_CENTRE))
        return false;
    int b[4];
    ObjectBox(o, b);
    if (!force && BoxInView(b))
        return false;
    CentreViewOnPoint((b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
    return true;
}

// Centres on the midpoint of two map points unless both lie well inside the view; true when it scrolled.
static bool CentreViewOnPoints(int ax, int ay, int cx, int cy) {
    int box[4] = {ax < cx ? ax : cx, ay < cy ? ay : cy, ax > cx ? ax : cx, ay > cy ? ay : cy};
    if (BoxInView(box))
        return false;
    CentreViewOnPoint((ax + cx) / 2, (ay + cy) / 2);
    return true;
}

bool CentreViewOnHexPair(int col1, int row1, int col2, int row2) {
    int ax, ay, cx, cy;
    HexToMapPixel(col1, row1, &ax, &ay);
    HexToMapPixel(col2, row2, &cx, &cy);
    return CentreViewOnPoints(ax, ay, cx, cy);
}

void SetObjectSpotted(int object, int level) {
    MapObject* o = GetMapObject(object);
    Unit* u = ObjectUnit(o);
    if (!u)
        return;
    u->spotted = uint8_t((level & 0x0F) | (level & 0x0F) << 4);
    if (gFogOfWar && level < 2 && u->side != gViewSide) {
        o->flags &= ~OBJ_SHOWN;
    } else if (!(o->flags & OBJ_SHOWN)) {
        CentreViewOnObject(object, false);
        o->flags |= OBJ_SHOWN;
    }
}
