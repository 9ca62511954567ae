// Undo.h -- the undo snapshot of the selected unit's move and AbortMove
#pragma once
#include "platform/Bytes.h"
#include "world/Unit.h"
#include <cstddef>
#include <cstdint>

constexpr int HEX_CELL_IMAGE_SIZE = 6;

// The selected unit's state before its last move; its image travels in ABORT_MOVE.
struct UndoRecord {
    int16_t objectX;
    int16_t objectY;
    int16_t objectFrame;
    uint16_t currentEquip;
    uint16_t baseEquip;
    uint16_t transportEquip;
    int16_t col;
    int16_t row;
    uint8_t movePoints;
    uint8_t entrenchment;
    uint8_t entrenchPoints;
    uint8_t captured; // the move captured a hex
    int16_t capturedCol;
    int16_t capturedRow;
    int16_t prestigeGained;
    uint32_t flags;
    uint8_t oldHexCell[HEX_CELL_IMAGE_SIZE]; // the captured hex's cell image before the capture
};

constexpr size_t UNDO_OFF_OBJECT_X = 0;
constexpr size_t UNDO_OFF_OBJECT_Y = UNDO_OFF_OBJECT_X + 2;
constexpr size_t UNDO_OFF_OBJECT_FRAME = UNDO_OFF_OBJECT_Y + 2;
constexpr size_t UNDO_OFF_CURRENT_EQUIP = UNDO_OFF_OBJECT_FRAME + 2;
constexpr size_t UNDO_OFF_BASE_EQUIP = UNDO_OFF_CURRENT_EQUIP + 2;
constexpr size_t UNDO_OFF_TRANSPORT_EQUIP = UNDO_OFF_BASE_EQUIP + 2;
constexpr size_t UNDO_OFF_COL = UNDO_OFF_TRANSPORT_EQUIP + 2;
constexpr size_t UNDO_OFF_ROW = UNDO_OFF_COL + 2;
constexpr size_t UNDO_OFF_MOVE_POINTS = UNDO_OFF_ROW + 2;
constexpr size_t UNDO_OFF_ENTRENCHMENT = UNDO_OFF_MOVE_POINTS + 1;
constexpr size_t UNDO_OFF_ENTRENCH_POINTS = UNDO_OFF_ENTRENCHMENT + 1;
constexpr size_t UNDO_OFF_CAPTURED = UNDO_OFF_ENTRENCH_POINTS + 1;
constexpr size_t UNDO_OFF_CAPTURED_COL = UNDO_OFF_CAPTURED + 1;
constexpr size_t UNDO_OFF_CAPTURED_ROW = UNDO_OFF_CAPTURED_COL + 2;
constexpr size_t UNDO_OFF_PRESTIGE = UNDO_OFF_CAPTURED_ROW + 2;
constexpr size_t UNDO_OFF_FLAGS = UNDO_OFF_PRESTIGE + 2;
constexpr size_t UNDO_OFF_OLD_HEX_CELL = UNDO_OFF_FLAGS + 4;
constexpr size_t UNDO_IMAGE_SIZE = UNDO_OFF_OLD_HEX_CELL + HEX_CELL_IMAGE_SIZE;
static_assert(UNDO_OFF_COL == 12 && UNDO_OFF_MOVE_POINTS == 16 && UNDO_OFF_CAPTURED_COL == 20);
static_assert(UNDO_OFF_FLAGS == 26 && UNDO_OFF_OLD_HEX_CELL == 30 && UNDO_IMAGE_SIZE == 36);

extern UndoRecord gUndo;
extern uint8_t gUndoAllowed;

void ReadUndoImage(ByteReader& r, UndoRecord& u);
void WriteUndoImage(ByteWriter& w, const UndoRecord& u);
// A record from a peer: false (refuse it) when a position, hex or equipment index is unusable.
bool ValidateUndoRecord(const UndoRecord& u);

// Only for the selected unit of the current player.
void SaveUndoState(const Unit* unit);
// False, with nothing changed, when the record does not fit the unit.
bool RestoreUndoState(Unit* unit);
bool AbortMove(Unit* unit, bool fromMessage);
