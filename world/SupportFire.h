// SupportFire.h -- fire by units outside an exchange at its attacker: cover, flak, artillery, leaders, counter-battery
#pragma once
#include <cstdint>

extern uint8_t gOverrunPreview; // set by the attack sequence around its overrun self-preview

// Each puts its firers into slot 2, fires at attackerSlot and applies the losses there;
// true when at least one unit fired.
bool FireDefensiveAirSupport(int attackerSlot, int defenderSlot, bool preview, bool ambush);
bool FireAntiAircraftSupport(int attackerSlot, int defenderSlot, bool preview);
bool FireArtillerySupport(int attackerSlot, int defenderSlot, bool preview, bool ambush, bool closeCombat);
bool FireLeaderSupport(int attackerSlot, int defenderSlot, bool preview, bool ambush, bool closeCombat);
// After the exchange: enemy artillery answers an artillery attacker.
bool FireCounterBattery(int attackerSlot, int defenderSlot, bool preview, bool ambush);
