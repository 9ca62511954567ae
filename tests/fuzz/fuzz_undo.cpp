// Fuzzes the undo record image a peer sends with ABORT_MOVE: decode, check, restore.
#include "world/Undo.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader r = MakeReader(data, size);
    UndoRecord record{};
    ReadUndoImage(r, record);
    if (r.failed || !ValidateUndoRecord(record))
        return 0;
    gUndo = record;
    Unit unit{};
    unit.mapObject = -1;
    RestoreUndoState(&unit);
    return 0;
}
