// MapEffects.cpp -- the firing and explosion effects shown over map objects
#include "engine/MapEffects.h"
#include "engine/Animate.h"
#include "engine/Draw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "world/Unit.h"

// Plays the firing and explosion animations, each running to its end before the call returns. A
// spare map object is taken for the effect, placed at the unit's anchor and marked moving; its
// picture is then stepped through the shape set with a timed wait per step, and the object is
// freed. If the unit's own object was at rest it is set moving first, and that is undone at the
// end or when no object is free. For firing, the equipment class and the facing choose the run of
// frames.
void FiringFrames(int equipClass, uint32_t equipFlags, int facing, int* first, int* count, bool* mirrored) {
    int start = 0;
    *count = 10;
    if (equipClass == 1) {
        start = 180;
        *count = 8;
    } else if (equipClass == 8) {
        start = (equipFlags & 0x80000) ? 252 : 90;
    }
    // Facings 9 to 15 reuse the frames of 16 - facing, mirrored: class 1 at facing 12 starts at
    // 180 + 4 * 8 = 212.
    if (facing < 0 || facing > 15)
        facing = 0;
    *mirrored = facing >= 9;
    *first = start + (facing >= 9 ? 16 - facing : facing) * *count;
}

static void SetEffectHalfSize(MapObject* e) {
    // Stays 0 when the picture is outside the set.
    int w = 0, h = 0;
    if (e->effectSet && e->picture >= 0 && uint32_t(e->picture) < e->effectSet->count) {
        w = e->effectSet->frames[e->picture].fullWidth;
        h = e->effectSet->frames[e->picture].fullHeight;
    }
    e->halfWidth = int16_t(w / 2);
    e->halfHeight = int16_t(h / 2);
}

// An effect object at the unit's anchor showing frame of set; -1 when none is free.
static int CreateEffect(const MapObject* at, const ShapeSet* set, int frame) {
    // Sizes the save-under from this one frame; it is not resized as the picture advances.
    int w = 1, h = 1;
    if (set->frames && frame >= 0 && uint32_t(frame) < set->count) {
        w = set->frames[frame].fullWidth + 1;
        h = set->frames[frame].fullHeight + 1;
    }
    int e = CreateMapObject(w, h);
    if (e < 0)
        return -1;
    MapObject& o = gMapObjects[e];
    o.kind = OBJECT_EFFECT;
    o.x = at->x;
    o.y = at->y;
    o.effectSet = set;
    o.picture = int16_t(frame);
    o.flags |= OBJ_SHOWN;
    SetEffectHalfSize(&o);
    return e;
}

// Frees the effect, shows the frame without it and lets the object rest again if the effect set it moving.
static void EndEffect(int e, int object, bool started) {
    // Hidden and marked finished before anything else, so a draw in between shows nothing. The
    // index is dead after FreeMapObject, which lets the slot be handed out again.
    gMapObjects[e].flags &= ~OBJ_SHOWN;
    gMapObjects[e].picture = EFFECT_FINISHED;
    StopMovingObject(e);
    FreeMapObject(e);
    DrawFrame();
    if (started)
        StopMovingObject(object);
    RequestRedraw(true);
}

void AnimateFiring(int object) {
    MapObject* o = GetMapObject(object);
    const Unit* u = ObjectUnit(o);
    if (!u || !u->equipment)
        return;
    // An object that was moving already must still be moving on return.
    bool started = !(o->flags & OBJ_MOVING);
    if (started)
        StartMovingObject(object, false);
    int first, count;
    bool mirrored;
    FiringFrames(u->equipment->equipClass, u->equipment->equipFlags, o->facing, &first, &count, &mirrored);
    int e = CreateEffect(o, &gFireShapes, first);
    if (e < 0) {
        DebugPrint("ERROR : Ran out of objects for firing, this is bad \n");
        if (started)
            StopMovingObject(object);
        return;
    }
    gMapObjects[e].mirrored = mirrored;
    StartMovingObject(e, false);
    CallSeam(gSeams.playSoundEffect, 2000 + u->equipment->fireSound, false);
    for (int i = 0; i < count; i++) {
        gRedrawNeeded = 1;
        gMapObjects[e].picture++;
        // The draw places the effect by its half size, so this follows each change of picture.
        SetEffectHalfSize(&gMapObjects[e]);
        TimedWait(25, true);
    }
    EndEffect(e, object, started);
}

void AnimateExplosion(int object) {
    MapObject* o = GetMapObject(object);
    const Unit* u = ObjectUnit(o);
    // An object without a unit or equipment still explodes, but silently.
    if (!o)
        return;
    bool started = !(o->flags & OBJ_MOVING);
    if (started)
        StartMovingObject(object, false);
    int e = CreateEffect(o, &gExplodeShapes, 0);
    if (e < 0) {
        if (started)
            StopMovingObject(object);
        return;
    }
    if (u && u->equipment)
        CallSeam(gSeams.playSoundEffect, 3000 + u->equipment->deathSound, false);
    // The explosion replaces the sprite: without OBJ_SHOWN the moving draw passes it over, unless
    // OBJ_DRAW_UNSHOWN is set.
    o->flags = (o->flags & ~(OBJ_SHOWN | OBJ_DRAWN)) | OBJ_FOG_HIDDEN;
    StartMovingObject(e, false);
    // Thirteen draws but twelve advances, so pictures 0 to 12 are drawn and the last has no wait
    // after it.
    for (int step = 0; step < 13; step++) {
        DrawFrame();
        if (step < 12) {
            gMapObjects[e].picture++;
            SetEffectHalfSize(&gMapObjects[e]);
            TimedWait(25, true);
        }
    }
    EndEffect(e, object, started);
}
