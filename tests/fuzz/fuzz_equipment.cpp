// Fuzzes the equipment-file loader: any image is refused or loads into a table that holds.
#include "world/Equipment.h"
#include <cstdlib>
#include <cstring>

// An accepted image is checked from the count outwards: the count bounds the walk over the
// records, then the transport indexes are tested and the list builder runs on the same table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!LoadEquipmentFromBytes(data, size))
        return 0;
    if (gEquipCount > MAX_EQUIP)
        abort();
    char name[ICON_NAME_LEN + 1];
    for (int i = 0; i < gEquipCount; i++) {
        const EquipRecord& e = gEquipTable[i];
        if (e.range == 0 || e.iconName[ICON_NAME_LEN] != 0)
            abort();
        GetIconName(e, name);
        GetMoveIconName(e, name);
        if (strlen(name) > ICON_NAME_LEN)
            abort();
    }
    for (int n = 0; n < NATION_COUNT; n++)
        if (gSeaTransportByNation[n] >= MAX_EQUIP || gAirTransportByNation[n] >= MAX_EQUIP)
            abort();
    int16_t rows[MAX_EQUIP];
    // rows has MAX_EQUIP entries, so even a list of the whole table fits.
    BuildEquipmentList(-1, -1, rows, MAX_EQUIP);
    return 0;
}
