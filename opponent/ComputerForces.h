// ComputerForces.h -- the computer's purchases, deployment, airfields, dismounting, artillery and recon placement
#pragma once
#include "world/Unit.h"
#include <cstdint>

constexpr int AI_BUY_ROLLS = 10;
constexpr uint16_t AI_THREAT_IMMUNE = 200; // defence of an air target against indirect fire

// The class bought for an objective that has a good holder already, by stance (0 defensive,
// 1 offensive) and a 1d10 roll less one.
extern const uint8_t gAiBuyClasses[2][AI_BUY_ROLLS];

// Planning step of the turn driver: up to 7 passes over the supply-source objectives, each
// buying and placing one auxiliary unit where the prestige and a free hex allow.
void ComputerPurchases(int player);
// The better of two equipments for the stance (mode); b when a scores lower, else a; the valid
// one when only one is, -1 when neither.
int BetterEquipment(int a, int b, int mode);
// Places a waiting unit on the first legal hex, column by column; false when there is none.
bool DeployComputerUnit(Unit* unit);
// Sets the task hex to the best own airfield for an air unit; false when it has none.
bool FindAirfieldTarget(Unit* unit, bool wantsCargo);
// An idle Airtrans goes to an airfield (task 4); true when it got that task.
bool SendAirtransToAirfield(Unit* unit);
// Back onto the base equipment before a fight; nothing while riding the transport.
bool DismountForCombat(Unit* unit, int slot, bool send);
// Moves an artillery, air-defence or recon unit to the least threatened hex in reach, keeping
// enemies (else friends) in range; afterAttack leaves the hex it fired from.
bool MoveArtillery(Unit* unit, bool afterAttack);
// Threat points of the other slots' units against unit standing on (col, row).
uint16_t ThreatToUnitAt(const Unit* unit, int col, int row, bool skipArtillery);
bool OwnAirDefenseCovers(int col, int row, int player);
bool EnemyInRange(const Unit* unit, int col, int row, int range);
bool FriendInRange(const Unit* unit, int col, int row, int range);
// Execution phase: recon units head for enemy hot spots their side does not see well.
void ComputerReconPhase(int player);
