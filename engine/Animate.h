// Animate.h -- move tracks, the moving list, sprite turning and MoveUnitComplete, the animated move
#pragma once
#include <cstdint>

struct Unit;

constexpr int TRACK_COUNT = 10;
constexpr int TRACK_STEPS = 1000;
constexpr int MOVE_STEP_PIXELS = 4;
constexpr uint32_t MOVE_STEP_DELAY = 10;

struct MoveTrack {
    uint16_t object;
    int16_t steps;
    int8_t dx[TRACK_STEPS];
    int8_t dy[TRACK_STEPS];
    uint8_t facing[TRACK_STEPS];
    uint8_t visibility[TRACK_STEPS];
};

extern MoveTrack gMoveTracks[TRACK_COUNT];
extern int16_t gTrackStep[TRACK_COUNT];
extern uint8_t gTurboMove; // a click during a move finishes it at once

// Sprite facing of a direction (0 east, 4 north, counter-clockwise).
int DirectionToFacing(int direction);
void AddTrackSegment(int track, int x1, int y1, int x2, int y2);
void BuildMoveTrack(Unit* unit, int track);
void BuildMoveTrackOf(int player, int unitIx, int track);
int FindFreeTrack(); // TRACK_COUNT when none
void ClearTrack(int track);
int FindTrackOfObject(int object);
// 0 no track runs, 1 tracks run but no step was due, 2 an object stepped or turned.
int StepMoveTracks();

void StartMovingObject(int object, bool exclusive);
void StopMovingObject(int object);
bool InMovingList(int object);
int RotToTarget(const Unit* unit, const Unit* target);
// One facing step toward target the shorter way; the frame shown goes to *frame.
void StepObjectFacing(int object, int target, int* frame);
void SetObjectFacing(int object, int facing);
void RotateToFaceEachOther(Unit* attacker, Unit* defender);
// Turns a unit's sprite one facing step at a time until it faces the hex.
void RotateObjectTowardHex(int object, int col, int row);
void AnimateCombatMove(Unit* unit, int col, int row);
// A unit's move as an action (CarryOutMove) shown by the move animation.
bool MoveUnitComplete(Unit* unit, int col, int row, bool send, bool fromMessage);
bool FindFleeHex(Unit* unit, int* col, int* row);
