// Appliers.h -- repeats another machine's action here through the rules routine a local action uses
#pragma once
#include <cstdint>

// Checks the sender's right to send the type, the exact size and every field, then applies it
// with the from-message flag set, so nothing is sent back. False, with the world unchanged,
// when a check refuses it. senderSlot is the slot of the transport's sender id (-1 none).
bool ApplyGameMessage(int type, const uint8_t* payload, int size, int senderSlot, uint32_t fromId);
// The payload size each type must have; START and CHAT are checked by their appliers.
int MessagePayloadSize(int type);
