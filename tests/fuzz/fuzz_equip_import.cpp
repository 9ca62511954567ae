// Fuzzes the equipment text import: any text is refused or gives a table that holds.
#include "world/EquipImport.h"
#include "world/Equipment.h"
#include "world/TextTables.h"
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint16_t before = gEquipCount;
    if (!ImportEquipmentFromBytes(data, size)) {
        if (gEquipCount != before)
            abort();
        return 0;
    }
    if (gEquipCount < 2 || gEquipCount > MAX_EQUIP || gEquipNameCount != gEquipCount)
        abort();
    for (int i = 0; i < gEquipCount; i++) {
        const EquipRecord& e = gEquipTable[i];
        if (e.range == 0 || e.iconName[ICON_NAME_LEN] != 0 || strlen(GetText(TEXT_EQUIP_NAMES, i)) > TEXT_ENTRY_MAX)
            abort();
    }
    return 0;
}
