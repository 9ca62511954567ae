// Fuzzes the unit image codec and its check: an accepted unit only holds in-range indexes.
#include "world/Unit.h"
#include <cstdlib>

// Decodes one unit and, if it passes the check, tests its position against its status, then its
// bounded fields and equipment pointer, and encodes it again to confirm the fixed image size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit u{};
    ByteReader r = MakeReader(data, size);
    ReadUnitImage(r, u);
    if (r.failed || !ValidateUnitImage(u))
        return 0;
    bool onMap = u.col >= 0 && u.col < OFF_MAP_COL && u.row >= 0 && u.row < OFF_MAP_ROW;
    // Off the map needs both coordinates at their limit: OFF_MAP_COL with row 0 is neither on nor
    // off, and aborts.
    bool offMap = u.col == OFF_MAP_COL && u.row == OFF_MAP_ROW;
    if (!(onMap || offMap) || (u.status == UNIT_ON_MAP && !onMap) || u.status > UNIT_ON_MAP || u.status == UNIT_FREE)
        abort();
    if (u.facing < 0 || u.facing > 15 || u.level > MAX_UNIT_LEVEL || (u.spotted & 0x0F) > 4)
        abort();
    if (u.attachment1 >= ATTACH_COUNT || u.attachment2 >= ATTACH_COUNT || u.pathSlot > NO_PATH_SLOT)
        abort();
    if (u.equipment != &gEquipTable[u.currentEquip])
        abort();
    uint8_t back[UNIT_IMAGE_SIZE];
    ByteWriter w = MakeWriter(back, sizeof back);
    WriteUnitImage(w, u);
    if (w.failed || w.pos != UNIT_IMAGE_SIZE)
        abort();
    return 0;
}
