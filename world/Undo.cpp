// Undo.cpp -- the undo snapshot of the selected unit's move and AbortMove
#include "world/Undo.h"
#include "world/Dossier.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/Unitmove.h"
#include "world/State.h"
#include "world/Values.h"
#include <cstring>

// Holds one snapshot of a unit from before its move and puts it back on request. SaveUndoState
// fills the single global record, RestoreUndoState checks it and copies it into the unit, and
// AbortMove adds the move maps, the redraw and the message. The capture fields are emptied by a
// save and not filled here, so a capture has to be recorded after the save. The image functions
// turn the record into its fixed 36-byte form and back.
UndoRecord gUndo = {};
uint8_t gUndoAllowed = 0;

// Reads field by field because the struct's layout differs from the image: flags starts at byte 26
// here, while four-byte alignment puts it at 28 in memory. Order and widths must stay equal to
// WriteUndoImage and the UNDO_OFF_ constants. Nothing is checked at this point; that is left to
// ValidateUndoRecord.
void ReadUndoImage(ByteReader& r, UndoRecord& u) {
    u.objectX = ReadI16(r);
    u.objectY = ReadI16(r);
    u.objectFrame = ReadI16(r);
    u.currentEquip = ReadU16(r);
    u.baseEquip = ReadU16(r);
    u.transportEquip = ReadU16(r);
    u.col = ReadI16(r);
    u.row = ReadI16(r);
    u.movePoints = ReadU8(r);
    u.entrenchment = ReadU8(r);
    u.entrenchPoints = ReadU8(r);
    u.captured = ReadU8(r);
    u.capturedCol = ReadI16(r);
    u.capturedRow = ReadI16(r);
    u.prestigeGained = ReadI16(r);
    u.flags = ReadU32(r);
    ReadBytes(r, u.oldHexCell, HEX_CELL_IMAGE_SIZE);
}

void WriteUndoImage(ByteWriter& w, const UndoRecord& u) {
    WriteI16(w, u.objectX);
    WriteI16(w, u.objectY);
    WriteI16(w, u.objectFrame);
    WriteU16(w, u.currentEquip);
    WriteU16(w, u.baseEquip);
    WriteU16(w, u.transportEquip);
    WriteI16(w, u.col);
    WriteI16(w, u.row);
    WriteU8(w, u.movePoints);
    WriteU8(w, u.entrenchment);
    WriteU8(w, u.entrenchPoints);
    WriteU8(w, u.captured);
    WriteI16(w, u.capturedCol);
    WriteI16(w, u.capturedRow);
    WriteI16(w, u.prestigeGained);
    WriteU32(w, u.flags);
    WriteBytes(w, u.oldHexCell, HEX_CELL_IMAGE_SIZE);
}

// Index 0 stands for no equipment, which is acceptable for the transport but not for the base or
// current equipment.
static bool UsableEquip(int index, bool zeroAllowed) {
    if (index == 0)
        return zeroAllowed;
    return index < gEquipCount && (gEquipTable[index].equipFlags & EQUIP_DEFINED);
}

bool ValidateUndoRecord(const UndoRecord& u) {
    bool offMap = u.col == OFF_MAP_COL && u.row == OFF_MAP_ROW;
    if (!offMap && !IsHexOnMap(u.col, u.row))
        return false;
    if (!UsableEquip(u.baseEquip, false) || !UsableEquip(u.transportEquip, true) || !UsableEquip(u.currentEquip, false))
        return false;
    // The unit is either on its own equipment or in its transport. With base 12 and transport 40,
    // a current value of 12 or 40 passes and 41 is refused.
    if (u.currentEquip != u.baseEquip && u.currentEquip != u.transportEquip)
        return false;
    if (u.entrenchment > MAX_ENTRENCHMENT)
        return false;
    // The captured hex matters only when the flag is set, so stale coordinates do not refuse a
    // record without a capture.
    return !u.captured || IsHexOnMap(u.capturedCol, u.capturedRow);
}

void SaveUndoState(const Unit* unit) {
    if (!unit || unit->player != gCurrentPlayer || unit->unitIx != gSelectedUnit)
        return;
    // Clearing the whole record first keeps the capture, prestige and old hex of an earlier move
    // from being undone with this one.
    gUndo = UndoRecord{};
    HookGetObjectState(unit->mapObject, &gUndo.objectX, &gUndo.objectY, &gUndo.objectFrame);
    gUndo.currentEquip = unit->currentEquip;
    gUndo.baseEquip = unit->baseEquip;
    gUndo.transportEquip = unit->transportEquip;
    gUndo.col = unit->col;
    gUndo.row = unit->row;
    gUndo.movePoints = unit->movePoints;
    gUndo.entrenchment = unit->entrenchment;
    gUndo.entrenchPoints = unit->entrenchPoints;
    gUndo.flags = unit->flags;
}

bool RestoreUndoState(Unit* unit) {
    if (!unit || !ValidateUndoRecord(gUndo))
        return false;
    HookRestoreObjectBackgrounds();
    unit->col = gUndo.col;
    unit->row = gUndo.row;
    unit->entrenchment = gUndo.entrenchment;
    unit->entrenchPoints = gUndo.entrenchPoints;
    unit->flags = gUndo.flags;
    unit->baseEquip = gUndo.baseEquip;
    unit->transportEquip = gUndo.transportEquip;
    unit->movePoints = gUndo.movePoints;
    unit->currentEquip = gUndo.currentEquip;
    // The equipment pointer is derived from currentEquip and has to follow it, or the unit would
    // keep using the values of the equipment it had after the move.
    unit->equipment = GetEquipRecord(gUndo.currentEquip);
    // The sprite goes back to its saved place, kept on the map picture.
    int x = gUndo.objectX < 0 ? 0 : gUndo.objectX > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : gUndo.objectX;
    int y = gUndo.objectY < 0 ? 0 : gUndo.objectY > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : gUndo.objectY;
    HookSetObjectState(unit->mapObject, x, y, gUndo.objectFrame);
    if (gUndo.captured) {
        HexCell* cell = GetHexCellPtr(gUndo.capturedCol, gUndo.capturedRow);
        ByteReader r = MakeReader(gUndo.oldHexCell, HEX_CELL_IMAGE_SIZE);
        HexCell old;
        old.flags = ReadU32(r);
        old.name = ReadU16(r);
        // Tested on the old cell: if the hex already carried HEX_CAPTURE_PAID before the move, the
        // dossier is left alone.
        if (!(old.flags & HEX_CAPTURE_PAID))
            UpdateDossierCaptures(DOSSIER_CAPTURE_TAKE_BACK, unit->player);
        *cell = old;
        ChangePrestige(gUndo.prestigeGained, gCurrentPlayer, true);
    }
    return true;
}

bool AbortMove(Unit* unit, bool fromMessage) {
    if (!RestoreUndoState(unit))
        return false;
    HookCentreViewOnObject(unit->mapObject); // only when it is out of view
    // Must follow the restore, since the range is worked out from the unit's position and move
    // points.
    FillMoveMaps(unit, 255, 255);
    if (gUndo.captured) {
        HookRestoreObjectBackgrounds();
        HookDrawHexFlag(gUndo.capturedCol, gUndo.capturedRow);
        HookRedrawMapObjects(true, false);
        gUndo.captured = 0;
    } else {
        HookRedrawMapObjects(false, true); // the shaded range is the one from where the unit stands again
    }
    // An abort that came in as a message is not sent out again, otherwise two machines would keep
    // answering each other.
    if (!fromMessage) {
        uint8_t image[UNDO_IMAGE_SIZE];
        ByteWriter w = MakeWriter(image, sizeof image);
        WriteUndoImage(w, gUndo);
        HookSendAbortMove(unit->player, unit->unitIx, image, int(sizeof image));
    }
    HookRequestRedraw(false);
    gUndoAllowed = 0;
    return true;
}
