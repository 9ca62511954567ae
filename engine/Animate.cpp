// Animate.cpp -- move tracks, the moving list, sprite turning and MoveUnitComplete, the animated move
#include "engine/Animate.h"
#include "world/AirMission.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/NetTrace.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/MoveAction.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstdlib>
#include <cstring>

// Plays unit moves as sprite animation over state the rules have already changed. BuildMoveTrack
// turns a path from the path table into pixel steps in gMoveTracks, and StepMoveTracks plays one
// step per due pass, counting in gTrackStep. The loops around it, RunTracks and
// StartMoveAnimation, must advance gFrameTime between passes, or no further step comes due. An
// object joins gMovingObjects before it is animated and leaves afterwards only if the same call
// put it there. A move that is cut short places the sprite on the unit's hex and clears the rest
// of its track.
MoveTrack gMoveTracks[TRACK_COUNT];
// Index of the next step to play; a track runs while this is below its steps, so a finished track
// keeps its data but counts as free.
int16_t gTrackStep[TRACK_COUNT];
uint8_t gTurboMove = 0;

int DirectionToFacing(int direction) { return (direction + 4) % FACING_COUNT; }

// Appends one straight line to the track, in steps of 4 pixels on the longer axis and a
// proportional share on the other. From (0,0) to (40,20) it adds ten steps of dx 4, dy 2. The
// track must have been cleared first, since steps without a share on the shorter axis leave the
// stored zero alone. Add segments before playing starts, because the rounding repair at the end
// may alter steps from the beginning of the track.
void AddTrackSegment(int track, int x1, int y1, int x2, int y2) {
    if (track < 0 || track >= TRACK_COUNT)
        return;
    MoveTrack& t = gMoveTracks[track];
    const Unit* unit = ObjectUnit(GetMapObject(t.object));
    bool perHex = false;
    int vis = 4;
    // Only an enemy of the viewing side under fog needs a level looked up; other units keep 4. If
    // that enemy belongs to the side now playing, the level is worked out again for each hex
    // entered, so the sprite can appear or vanish along the way; otherwise its present level
    // serves for the whole segment.
    if (unit && gFogOfWar && unit->side != gViewSide) {
        bool current =
            gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS && unit->side == gPlayerTable[gCurrentPlayer].side;
        perHex = current;
        vis = SpottedLevel(unit);
    }
    int hexCol = -1, hexRow = -1;
    auto visibility = [&](int x, int y) {
        int c, r;
        // The look-up runs only when the pixel falls in another hex than the last one. A pixel
        // that maps to no hex keeps the previous level.
        if (perHex && MapPixelToHex(x, y, &c, &r) && (c != hexCol || r != hexRow)) {
            hexCol = c;
            hexRow = r;
            vis = SpottedLevelAt(unit, c, r, true, false);
        }
        return uint8_t(vis);
    };
    visibility(x1, y1);
    uint8_t facing = uint8_t(DirectionToFacing(FacingFromVector(x1, y1, x2, y2)));
    int nx = (x2 - x1) / MOVE_STEP_PIXELS, ny = (y2 - y1) / MOVE_STEP_PIXELS;
    // A segment shorter than 4 pixels on both axes adds no step.
    if (nx == 0 && ny == 0)
        return;
    int ax = abs(nx), ay = abs(ny);
    int sx = nx < 0 ? -MOVE_STEP_PIXELS : MOVE_STEP_PIXELS, sy = ny < 0 ? -MOVE_STEP_PIXELS : MOVE_STEP_PIXELS;
    int first = t.steps;
    if (first < 0 || first > TRACK_STEPS - 1)
        return;
    int major = ax > ay ? ax : ay;
    // A segment that does not fit is dropped whole, so steps never passes TRACK_STEPS - 1.
    if (first + major > TRACK_STEPS - 1)
        return;
    int acc = 0;
    for (int i = first; i < first + major; i++) {
        if (ax > ay) {
            x1 += sx;
            t.dx[i] = int8_t(sx);
            acc += ay * 256;
            // acc holds the shorter axis's debt in 256ths, scaled by the longer axis's step count.
            // It is paid out once it exceeds a quarter of a step, that is one pixel, which spreads
            // a shallow slope evenly. With ax 10 and ay 1 it grows by 256 a step, and on the third
            // step 768 * 4 passes 2560, giving d = 768 * 4 / 2560 = 1.
            if (acc * 4 > ax * 256) {
                int d = acc * sy / (ax * 256);
                t.dy[i] = int8_t(d);
                y1 += d;
                acc = 0;
            }
        } else {
            y1 += sy;
            t.dy[i] = int8_t(sy);
            acc += ax * 256;
            if (acc * 4 > ay * 256) {
                int d = acc * sx / (ay * 256);
                t.dx[i] = int8_t(d);
                x1 += d;
                acc = 0;
            }
        }
        t.facing[i] = facing;
        t.visibility[i] = visibility(x1, y1);
    }
    t.steps = int16_t(first + major);
    // What the rounding left over is spread over the whole track, so it ends on the point.
    int ex = x2 - x1, ey = y2 - y1;
    int last = t.steps - 1;
    // For 43 pixels straight east on a fresh track, ten steps cover 40 and ex is 3. Then k is 3
    // and steps 0, 2 and 5 each get one pixel more, so the sum is 43. If fewer steps than missing
    // pixels exist, k is 0 and the whole remainder goes on step 0.
    if ((ex || ey) && last >= 0 && last < TRACK_STEPS) {
        if (ex) {
            int k = t.steps / abs(ex);
            for (int j = 0; j < abs(ex); j++) {
                int at = j * k - 1 > 0 ? j * k - 1 : 0;
                t.dx[at] = int8_t(t.dx[at] + (ex > 0 ? 1 : -1));
            }
        }
        if (ey) {
            int k = t.steps / abs(ey);
            for (int j = 0; j < abs(ey); j++) {
                int at = j * k - 1 > 0 ? j * k - 1 : 0;
                t.dy[at] = int8_t(t.dy[at] + (ey > 0 ? 1 : -1));
            }
        }
    }
}

void ClearTrack(int track) {
    if (track < 0 || track >= TRACK_COUNT)
        return;
    memset(&gMoveTracks[track], 0, sizeof gMoveTracks[track]);
    gTrackStep[track] = 0;
}

// Reads the path from its highest index, nearest the unit, down to entry 0, the destination. It
// starts from unit->col and unit->row, so it must run while these still hold the hex the move
// begins on. A path that is too long leaves the track with its object set but no steps, which
// counts as not running.
void BuildMoveTrack(Unit* unit, int track) {
    if (!unit || unit->status != UNIT_ON_MAP || track < 0 || track >= TRACK_COUNT)
        return;
    ClearTrack(track);
    gMoveTracks[track].object = uint16_t(unit->mapObject);
    int n = gPathLength[track];
    if (n >= TRACK_STEPS || n >= PATH_STEPS)
        return;
    int col = unit->col, row = unit->row;
    for (; n >= 0; n--) {
        const PathStep& p = gPathTable[track][n];
        int x1, y1, x2, y2;
        HexToMapPixel(col, row, &x1, &y1);
        HexToMapPixel(p.col, p.row, &x2, &y2);
        // The path may begin with the unit's own hex; that gives no distance and no segment.
        if (x1 != x2 || y1 != y2)
            AddTrackSegment(track, x1, y1, x2, y2);
        col = p.col;
        row = p.row;
        if (n >= 2) {
            const PathStep& q = gPathTable[track][n - 2];
            // Called for its side effect on gDirectionPair, not for its result. With a pair at n =
            // 4, this n-- and the loop's own lead to entry 2, so the sprite goes straight from
            // entry 4 to entry 2 instead of zigzagging. The test n >= 2 ensures entry 0 is never
            // skipped.
            GetHexDirection(p.col, p.row, q.col, q.row);
            if (gDirectionPair)
                n--; // the middle hex lies on the straight line: run to the one after it
        }
    }
}

void BuildMoveTrackOf(int player, int unitIx, int track) { BuildMoveTrack(GetUnitPtr(player, unitIx), track); }

int FindFreeTrack() {
    for (int i = 0; i < TRACK_COUNT; i++)
        if (gMoveTracks[i].steps == 0 || gTrackStep[i] >= gMoveTracks[i].steps)
            return i;
    return TRACK_COUNT;
}

// Finds running tracks only. For an object whose track has ended it gives TRACK_COUNT, which
// ClearTrack ignores, so the result can be passed on unchecked.
int FindTrackOfObject(int object) {
    for (int i = 0; i < TRACK_COUNT; i++)
        if (gTrackStep[i] < gMoveTracks[i].steps && gMoveTracks[i].object == object)
            return i;
    return TRACK_COUNT;
}

// Frames differ in size, so the half extents are renewed with the facing to keep the sprite
// centred on x, y. If the size cannot be had, the old extents stay.
static void SetFacingLook(MapObject* o, int facing) {
    o->facing = int16_t(facing);
    if (o->kind == OBJECT_UNIT && o->picture >= 0 && o->picture < SHAPE_NAME_MAX) {
        bool mirrored;
        int w, h;
        if (GetShapeSize(&gUnitShapes[o->picture], FacingFrame(facing, &mirrored), &w, &h)) {
            o->halfWidth = int16_t(w / 2);
            o->halfHeight = int16_t(h / 2);
        }
    }
    // The unit's own facing is the rules' (the attack and the move set it): only the sprite turns here.
}

// Goes round the wrap when the direct way is longer than 8 steps: from 14 to 2, 14 - 8 = 6 is
// above 2, so it steps up to 15. At exactly 8 it takes the direct way. Equal facings would step
// away from the target, so callers must compare first.
static int TurnStep(int f, int t) {
    if (f > t)
        f += f - 8 > t ? 1 : -1;
    else
        f += f + 8 < t ? -1 : 1;
    return (f + FACING_COUNT) % FACING_COUNT;
}

void StepObjectFacing(int object, int target, int* frame) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return;
    int f = TurnStep(o->facing, target);
    SetFacingLook(o, f);
    bool mirrored;
    if (frame)
        *frame = FacingFrame(f, &mirrored);
}

// Jumps to the facing without the steps between; a value out of range becomes 0.
void SetObjectFacing(int object, int facing) {
    MapObject* o = GetMapObject(object);
    if (!o || o->facing == facing)
        return;
    SetFacingLook(o, facing >= FACING_COUNT || facing < 0 ? 0 : facing);
}

int StepMoveTracks() {
    int result = 0;
    int winW = gMapWindowRight - gMapWindowLeft + 1, winH = gMapWindowBottom - gMapWindowTop + 1;
    for (int i = 0; i < TRACK_COUNT; i++) {
        MoveTrack& t = gMoveTracks[i];
        MapObject* o = GetMapObject(t.object);
        // A track whose object is gone or is no unit counts as not running, so a waiting loop can
        // end instead of hanging on it.
        if (gTrackStep[i] >= t.steps || !o || o->kind != OBJECT_UNIT)
            continue;
        if (result < 1)
            result = 1;
        uint32_t since = gFrameTime - o->stepTime;
        // The second test covers a stepTime slightly ahead of gFrameTime, where the unsigned
        // difference wraps to a huge value. With frame 1000 and stepTime 1003, since is near 2^32
        // but the reverse is 3, so it waits. A stepTime 10 or more ahead passes both tests and
        // counts as due, so a stale time cannot stall the track.
        if (since < MOVE_STEP_DELAY || uint32_t(o->stepTime - gFrameTime) < MOVE_STEP_DELAY)
            continue;
        result = 2;
        o->stepTime = gFrameTime;
        int s = gTrackStep[i];
        // Turning uses up the pass and leaves gTrackStep alone, so the sprite turns on the spot
        // until it faces along the step, and only then moves.
        if (o->facing != t.facing[s]) {
            StepObjectFacing(t.object, t.facing[s], nullptr);
            continue;
        }
        int dx = t.dx[s], dy = t.dy[s];
        o->x = int16_t(o->x + dx);
        o->y = int16_t(o->y + dy);
        SetObjectSpotted(t.object, t.visibility[s]);
        gTrackStep[i]++;
        bool follow = (o->flags & OBJ_MOVING) && (o->flags & OBJ_SHOWN) && !(o->flags & OBJ_DRAW_UNSHOWN);
        // The view scrolls only when the sprite nears the edge it is heading for, within 60 pixels
        // sideways or 40 up and down. It scrolls by the sprite's own step, so the sprite holds its
        // place on screen until the map edge clamps the view.
        if (follow && ((dx > 0 && o->x > gMapScrollX + winW - 60) || (dx < 0 && o->x < gMapScrollX + 60) ||
                       (dy > 0 && o->y > gMapScrollY + winH - 40) || (dy < 0 && o->y < gMapScrollY + 40))) {
            gMapScrollX += dx;
            gMapScrollY += dy;
            ClampMapScroll();
        }
    }
    return result;
}

bool InMovingList(int object) {
    // Free slots hold -1, so a negative object must not count as a match.
    for (int16_t m : gMovingObjects)
        if (m == object && object >= 0)
            return true;
    return false;
}

// Slot 0 belongs to the exclusive object and a new one displaces the old. Others take the first
// free slot from 1 on; when all are taken the call returns with nothing changed, which JoinMoving
// detects by looking in the list again.
void StartMovingObject(int object, bool exclusive) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return;
    if (exclusive) {
        if (MapObject* old = GetMapObject(gMovingObjects[0]))
            old->flags &= ~OBJ_MOVING;
        gMovingObjects[0] = int16_t(object);
        o->flags |= OBJ_MOVING;
    } else if (!InMovingList(object)) {
        int slot = -1;
        for (int i = 1; i < MOVING_SLOTS && slot < 0; i++)
            if (gMovingObjects[i] < 0)
                slot = i;
        if (slot < 0)
            return;
        gMovingObjects[slot] = int16_t(object);
        o->flags = (o->flags | OBJ_MOVING) & ~OBJ_FOG_HIDDEN;
    }
    int grow = o->kind == OBJECT_UNIT ? 20 : 0;
    // The rectangle of each page starts around the sprite's present place, with 20 pixels of
    // margin on every side for a unit, so no bounds from an earlier place remain.
    for (auto& r : o->page) {
        r[0] = o->x - o->halfWidth - grow;
        r[1] = o->y - o->halfHeight - grow;
        r[2] = o->x - o->halfWidth + o->saveWidth + grow;
        r[3] = o->y - o->halfHeight + o->saveHeight + grow;
    }
    if (const Unit* u = ObjectUnit(o)) {
        o->flags &= ~OBJ_SHOWN;
        SetObjectSpotted(object, SpottedLevel(u));
    }
    RedrawMapObjects(false, true);
}

void StopMovingObject(int object) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return;
    // Clears the object from slot 0 as well, whoever put it there. Callers that only borrow the
    // list therefore go through JoinMoving and LeaveMoving.
    for (int16_t& m : gMovingObjects)
        if (m == object)
            m = -1;
    o->flags &= ~(OBJ_MOVING | OBJ_BACK_SAVED);
    RedrawMapObjects(false, false);
}

// Null units give 0, which is also a real facing, so the result does not show the failure.
int RotToTarget(const Unit* unit, const Unit* target) {
    if (!unit || !target)
        return 0;
    int rot = FacingTowardHex(unit->col, unit->row, target->col, target->row);
    DebugPrint("RotToTarget(%s) towards (%s) \nrot = %d\natt = (%d,%d) def = (%d,%d) \n", GetUnitName(unit),
               GetUnitName(target), rot, unit->col, unit->row, target->col, target->row);
    return rot;
}

// One pump and refresh step; true when a WM_QUIT came (it is posted again for the main loop),
// so the animation must stop pumping. A quit code of 0 counts too.
static bool PumpQuit() {
    int code;
    return PumpMessagesUntilIdle(&code);
}

// Joins the moving list; true when this call put it there.
static bool JoinMoving(int object) {
    if (object < 0 || InMovingList(object))
        return false;
    StartMovingObject(object, false);
    return InMovingList(object);
}

// With joined false the object was listed before, and taking it out would end a move someone else
// has under way.
static void LeaveMoving(int object, bool joined) {
    if (joined)
        StopMovingObject(object);
}

// Turns only the sprites; the units' own facing is left alone. Both turn one step per round until
// neither needs to, and a quit or a failed wait leaves them part way.
void RotateToFaceEachOther(Unit* attacker, Unit* defender) {
    if (!attacker || !defender)
        return;
    bool ja = JoinMoving(attacker->mapObject), jd = JoinMoving(defender->mapObject);
    int ta = RotToTarget(attacker, defender), td = RotToTarget(defender, attacker);
    // An artillery or air defence attacker turns alone; the defender keeps its facing.
    bool defenderTurns = !(attacker->equipment && (attacker->equipment->equipClass == CLASS_ARTILLERY ||
                                                   attacker->equipment->equipClass == CLASS_AIR_DEFENSE));
    // The longer of the two turns needs about 8 rounds, so 64 is only a bound against looping
    // forever.
    for (int guard = 0; guard < 64; guard++) {
        gAnimating = 2;
        if (PumpQuit())
            break;
        bool turned = false;
        MapObject* a = GetMapObject(attacker->mapObject);
        MapObject* d = GetMapObject(defender->mapObject);
        if (a && a->facing != ta) {
            StepObjectFacing(attacker->mapObject, ta, nullptr);
            turned = true;
        }
        if (d && defenderTurns && d->facing != td) {
            StepObjectFacing(defender->mapObject, td, nullptr);
            turned = true;
        }
        if (!turned || TimedWait(25, false) != 1)
            break;
    }
    gAnimating = 0;
    LeaveMoving(attacker->mapObject, ja);
    LeaveMoving(defender->mapObject, jd);
    RequestRedraw(true);
}

void RotateObjectTowardHex(int object, int col, int row) {
    MapObject* o = GetMapObject(object);
    const Unit* unit = o && o->kind == OBJECT_UNIT ? GetUnitPtr(o->player, o->unit) : nullptr;
    if (!unit)
        return;
    if (CentreViewOnObject(object, false))
        RequestRedraw(true);
    // A hex has no direction to itself, so nothing turns, though the view has already been
    // centred.
    if (unit->col == col && unit->row == row)
        return;
    bool joined = JoinMoving(object);
    int want = FacingTowardHex(unit->col, unit->row, col, row);
    for (int guard = 0; guard < 16; guard++) {
        // Looked up again each round, as messages are pumped in between; the loop ends if the
        // object is gone.
        o = GetMapObject(object);
        if (!o || o->facing == want)
            break;
        if (PumpQuit())
            break;
        StepObjectFacing(object, want, nullptr);
    }
    LeaveMoving(object, joined);
}

static void PutObjectOnHex(Unit* unit) {
    if (MapObject* o = GetMapObject(unit->mapObject)) {
        int x, y;
        HexToMapPixel(unit->col, unit->row, &x, &y);
        o->x = int16_t(x);
        o->y = int16_t(y);
    }
}

// Steps the tracks with a wait between passes until none is left; false when a click (turbo),
// a quit or a failed wait ended it first.
static bool RunTracks(int waitMs) {
    for (;;) {
        gAnimating = uint8_t(StepMoveTracks());
        if (gAnimating == 0)
            return true;
        // On false the sprite stands somewhere along its track and gAnimating is still set; the
        // caller must place the sprite and reset the flag.
        if (gTurboMove || TimedWait(waitMs, true) != 1)
            return false;
        gFrameTime = PlatformTimeMs();
    }
}

// The unit's fresh move map and sprites after a move.
static void AfterMoveRedraw() {
    if (gSelectedUnit != -1)
        FillMoveMaps(GetUnitPtr(gCurrentPlayer, gSelectedUnit), 255, 255);
    RedrawMapObjects(false, true);
    gRedrawNeeded = 1;
}

// Moves the unit by the rules first and then plays the track left for it, so the unit's fields
// already hold the destination while the sprite is still travelling.
void AnimateCombatMove(Unit* unit, int col, int row) {
    if (!unit)
        return;
    bool joined = JoinMoving(unit->mapObject);
    // The retreat or advance happens inside an attack, maybe an ambush of a move: that move's marks stay.
    AmbushRecord ambush = gAmbush;
    uint8_t airStopped = gAirMoveStopped;
    MoveUnit(unit->player, unit->unitIx, col, row, {.direct = true, .animate = true});
    gAmbush = ambush;
    gAirMoveStopped = airStopped;
    // Taken after MoveUnit, so it is the level the rules settled on, and put back once the steps
    // have shown their own levels.
    uint8_t spotted = unit->spotted;
    gAnimating = 1;
    if (MapObject* o = GetMapObject(unit->mapObject))
        o->flags &= ~OBJ_BACK_SAVED;
    // Forgets an earlier click, which would otherwise cut this move short at its first pass.
    gTurboMove = 0;
    if (!RunTracks(15)) {
        // Cut short: the sprite goes to the hex the rules already gave the unit.
        ClearTrack(FindTrackOfObject(unit->mapObject));
        PutObjectOnHex(unit);
    }
    unit->spotted = spotted;
    // The last segment's facing may differ from the one the rules gave the unit, so the sprite
    // takes the unit's.
    SetObjectFacing(unit->mapObject, unit->facing);
    gAnimating = 0;
    unit->entrenchment = 0;
    unit->entrenchPoints = 0;
    LeaveMoving(unit->mapObject, joined);
    if (gSelectedUnit != -1)
        AfterMoveRedraw();
}

// The engine's showing of a move: the unit's sprite along its track with its sound, as this
// machine's side sees it (the rules' spotted level stays); a click (turbo) or a quit puts it on
// the destination at once.
static void StartMoveAnimation(Unit* unit, bool fromMessage, MoveShowing* showing) {
    uint8_t spotted = unit->spotted;
    int object = unit->mapObject;
    showing->object = object;
    showing->joined = JoinMoving(object);
    gAnimating = 1;
    MapObject* o = GetMapObject(object);
    if (o)
        o->flags &= ~OBJ_BACK_SAVED;
    int sound = unit->equipment ? unit->equipment->moveSound + 1000 : 0;
    int voice = -1;
    bool playing = false;
    // The sound starts at once if this side can see the unit or there is no fog. Otherwise the
    // loop below starts it when the unit comes into view on its way.
    if (sound && (SpottedLevel(unit) >= SPOT_PRESENT || !gFogOfWar)) {
        voice = AskSeam(gSeams.playSoundEffect, -1, sound, true);
        playing = gSeams.playSoundEffect != nullptr;
    }
    gTurboMove = 0;
    if (o)
        o->flags |= OBJ_MOVE_LOOK;
    bool turbo = false;
    // Runs without a wait of its own; MOVE_STEP_DELAY inside StepMoveTracks sets the pace and
    // messages are pumped between passes.
    for (;;) {
        gAnimating = uint8_t(StepMoveTracks());
        if (gAnimating == 0)
            break;
        if (gTurboMove || PumpQuit()) {
            turbo = true;
            break;
        }
        gFrameTime = PlatformTimeMs();
        if (!playing && sound && SpottedLevel(unit) > SPOT_SENSED && gSeams.playSoundEffect) {
            voice = gSeams.playSoundEffect(sound, true);
            playing = true;
        }
    }
    if (fromMessage)
        PrintNetTrace(0, "1 ");
    if (turbo) {
        PutObjectOnHex(unit);
        gAnimating = 0;
        if (o)
            DebugPrint("gTurboMove = %d,%d vs. %d,%d \n", o->x, o->y, unit->col, unit->row);
    }
    if (playing)
        StopSoundEffect(voice);
    unit->spotted = spotted;
    SetObjectFacing(object, unit->facing);
    if (o)
        o->flags &= ~OBJ_MOVE_LOOK;
    gAnimating = 0;
    // The rest of the track is still there at this point; FinishMoveAnimation clears it. Stepping
    // the tracks in between would carry the sprite on past its hex.
    showing->cutShort = turbo;
}

// Works from the object id kept in showing and never reads unit. The list is left only if
// StartMoveAnimation joined it.
static void FinishMoveAnimation(Unit* unit, bool standing, bool fromMessage, const MoveShowing& showing) {
    if (showing.cutShort)
        ClearTrack(FindTrackOfObject(showing.object));
    if (fromMessage)
        PrintNetTrace(0, " done \n");
    LeaveMoving(showing.object, showing.joined);
    if (standing)
        AfterMoveRedraw();
}

static const MoveShow MOVE_ANIMATION = {StartMoveAnimation, FinishMoveAnimation};

bool MoveUnitComplete(Unit* unit, int col, int row, bool send, bool fromMessage) {
    if (fromMessage)
        PrintNetTrace(0, "Move Unit ");
    return CarryOutMove(unit, col, row, send, fromMessage, &MOVE_ANIMATION);
}

// Needs the move map to be filled for this unit already; 255 there means a hex it cannot reach.
// The nearest reachable corner, one hex in from the map edge, wins, and on a tie the earlier in
// the list.
bool FindFleeHex(Unit* unit, int* col, int* row) {
    if (!unit || unit->status != UNIT_ON_MAP)
        return false;
    *col = *row = 1;
    // The mission aircraft coming in is what the unit flees from.
    int refCol = gMissionAircraft ? gMissionAircraft->col : 1, refRow = gMissionAircraft ? gMissionAircraft->row : 1;
    const int cand[4][2] = {{1, 1}, {1, gMap.height - 2}, {gMap.width - 2, 1}, {gMap.width - 2, gMap.height - 2}};
    int best = 1 << 30;
    for (const auto& c : cand) {
        if (GetMoveMapMP(c[0], c[1]) == 255)
            continue;
        int d = ApproxHexDistance(unit->col, unit->row, c[0], c[1]);
        if (d < best) {
            best = d;
            *col = c[0];
            *row = c[1];
        }
    }
    if (best != 1 << 30)
        return true;
    // With no corner in reach, it searches the rectangle between the unit and the corner on its
    // side of the aircraft. On a 40 by 30 map with the unit at (20,15) and the aircraft at
    // (25,10), that is columns 1 to 20 and rows 15 to 28.
    int toCol = unit->col >= refCol ? gMap.width - 2 : 1, toRow = unit->row >= refRow ? gMap.height - 2 : 1;
    int c0 = unit->col < toCol ? unit->col : toCol, c1 = unit->col < toCol ? toCol : unit->col;
    int r0 = unit->row < toRow ? unit->row : toRow, r1 = unit->row < toRow ? toRow : unit->row;
    int far = -1;
    for (int c = c0; c <= c1; c++)
        for (int r = r0; r <= r1; r++)
            if (GetMoveMapMP(c, r) != 255) {
                int d = ApproxHexDistance(refCol, refRow, c, r);
                // Takes the reachable hex farthest from the aircraft, the last one scanned on a
                // tie. If none is reachable, col and row stay 1, 1 and the result is still true.
                if (d >= far) {
                    far = d;
                    *col = c;
                    *row = r;
                }
            }
    return true;
}
