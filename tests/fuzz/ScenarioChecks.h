// ScenarioChecks.h -- what must hold in the running tables after any scenario load that succeeded
#pragma once
#include "world/Scenario.h"
#include "world/Unit.h"
#include <cstdlib>

// Aborts at the first out-of-range value in the header, the players, the map cells or the units,
// so that a fuzzer records the input as a crash.
inline void CheckLoadedScenario() {
    const ScenarioHeader& h = gScenarioHeader;
    // The month is tested before the day, so DaysInMonth is reached only with 1 to 12.
    if (h.title < -1 || h.title >= TEXT_TABLE_SIZE || h.sky > 3 || h.latitude > 4 || h.month < 1 || h.month > 12 ||
        h.day < 1 || h.day > DaysInMonth(h.month, h.year) || h.ground > 1)
        abort();
    for (const auto& s : h.players)
        if (s.side > 1 || s.coreCount < 0 || s.auxCount < 0)
            abort();
    // Runs one cell beyond each map edge, holding GetHexCell to the same limits there.
    for (int r = -1; r <= MAP_ROWS; r++)
        for (int c = -1; c <= MAP_COLUMNS; c++) {
            HexCell cell = GetHexCell(c, r);
            if (((cell.flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) > 4 ||
                ((cell.flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT) > 4 || cell.name > TEXT_TABLE_SIZE)
                abort();
        }
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& u : gUnitTable[p])
            if (u.status != UNIT_FREE &&
                (u.currentEquip >= MAX_EQUIP || !u.equipment || u.col > OFF_MAP_COL || u.col < 0))
                abort();
}
