// What each sender puts on the wire, byte for byte, from fixed arguments on a fixed little world; the
// encoders write the same bytes from fixed records, and the decoders take them back and refuse any
// other size.
#include "multiplayer/MessageCodec.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Senders.h"
#include "tests/multiplayer/MemoryNet.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// One net serves all the cases. SentPayload accepts exactly one frame in machine 1's inbox, so it
// relies on the Start in FixedWorld to drop what the case before left there.
MemoryNet gWire;

// The step of 7 gives neighbouring entries different bytes, so a shifted or swapped entry shows up
// in the hex. The first entry is negative and tests the sign as well: -300 is 0xFED4 and goes out
// as d4 fe.
int16_t DiceAt(int i) { return int16_t(i * 7 - 300); }
void Dice(int16_t* dice) {
    for (int i = 0; i < DICE_RECORD_SIZE; i++)
        dice[i] = DiceAt(i);
}
// Gives 01, 06, 0b and so on, up to b0 for the 36 bytes seen in the abort move text. No value
// repeats, so a byte in the wrong place cannot go unnoticed.
void UndoImage(uint8_t* image) {
    for (size_t i = 0; i < UNDO_IMAGE_SIZE; i++)
        image[i] = uint8_t(i * 5 + 1);
}

// Two machines, this one in slot 0 on its turn; a unit whose mounts and experience the senders read,
// a dice record and a player table with a value in every field.
void FixedWorld() {
    gWire.Start(2);
    gCurrentPlayer = 0;
    // The place in the table and the two fields below must agree with the 0, 3 that the cases pass
    // to the senders. The two bytes of each 16-bit value differ, so a wrong byte order is caught:
    // 0x0506 has to appear as 06 05.
    Unit& u = gUnitTable[0][3];
    u.player = 0;
    u.unitIx = 3;
    u.baseEquip = 0x0102;
    u.transportEquip = 0x0304;
    u.experience = 0x0506;
    Dice(gDiceRecord);
    for (int p = 0; p < MAX_PLAYERS; p++) {
        PlayerSlot& s = gPlayerTable[p];
        // Only the two slots that have a machine play, and only slot 1 is done, so the flags of
        // slots 0 and 1 differ in the start message.
        s.playing = int8_t(p < 2);
        s.done = uint8_t(p == 1);
        s.computer = 0;
        s.side = uint8_t(p & 1);
        s.aiStance = uint8_t(p + 2);
        for (int m = 0; m < MISSION_TYPES; m++) {
            // The player number is part of the value, so a slot written in another's place is
            // seen: player 1's first mission is 100, or 64 00 on the wire, and its first
            // experience 1000, or e8 03.
            s.queuedMissions[m] = uint16_t(p * 100 + m);
            s.missionExperience[m] = uint16_t(p * 1000 + m);
            s.aircraftLosses[m] = uint16_t(m + 7);
        }
        s.airPointsSpent = uint16_t(0x1234 + p);
    }
}

// Two lower-case digits a byte without separators, the form of the pinned texts; b holds the two
// digits and the terminator. No bytes give an empty string.
std::string Hex(const uint8_t* bytes, size_t size) {
    std::string out;
    char b[3];
    for (size_t i = 0; i < size; i++) {
        snprintf(b, sizeof b, "%02x", bytes[i]);
        out += b;
    }
    return out;
}

// The pinned text with <dice> standing for the fixture's dice record, little-endian.
std::string Expand(const char* pinned) {
    // The image is built here with shifts and not with the codec's ByteWriter, so a mistake in the
    // writer cannot cancel itself out in the comparison.
    uint8_t image[DICE_RECORD_IMAGE_SIZE];
    for (int i = 0; i < DICE_RECORD_SIZE; i++) {
        image[2 * i] = uint8_t(DiceAt(i) & 0xFF);
        image[2 * i + 1] = uint8_t((DiceAt(i) >> 8) & 0xFF);
    }
    std::string s = pinned;
    // Only the first mark is replaced, and a text without one comes back as it is, so every case
    // can go through here. The 6 below is the length of the mark.
    size_t at = s.find("<dice>");
    if (at != std::string::npos)
        s.replace(at, 6, Hex(image, sizeof image));
    return s;
}

// Takes expanded text only: stoi throws on the characters of a <dice> mark. Testing i + 1 against
// the size keeps an empty string from wrapping below zero and ignores an odd last digit.
std::vector<uint8_t> Unhex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The payload of the one frame machine 1 got from the sender.
std::string SentPayload(const std::function<void()>& send) {
    // The world is set before the sender runs, because some senders add values from it that are
    // not among their arguments, such as the dice record or a unit's mount.
    FixedWorld();
    send();
    // A sender that sent nothing, or more than one frame, gives a text such as "frames: 0", which
    // matches no pinned bytes and names the count in the failure.
    if (gWire.inbox[1].size() != 1)
        return "frames: " + std::to_string(gWire.inbox[1].size());
    const std::vector<uint8_t>& f = gWire.inbox[1].front().bytes;
    return Hex(f.data() + MESSAGE_HEADER_SIZE, f.size() - MESSAGE_HEADER_SIZE);
}

using Again = std::function<bool(const std::vector<uint8_t>&, int, ByteWriter&)>;

// Decodes the first size bytes and, when that is taken, encodes the record again.
template <typename M> Again MakeAgain(bool (*decode)(const uint8_t*, int, M*), void (*encode)(ByteWriter&, const M&)) {
    // The two function pointers are captured by value, so the result can stay in the table after
    // MakeAgain has returned. The writer is untouched when the decoder refuses the size.
    return [decode, encode](const std::vector<uint8_t>& bytes, int size, ByteWriter& w) {
        M m;
        if (!decode(bytes.data(), size, &m))
            return false;
        encode(w, m);
        return true;
    };
}

// One message reached by three routes that must agree on the same bytes: the sender through the
// net, the encoder from a record filled by hand, and the decoder followed by the encoder.
struct WireCase {
    // Shown in failures, but "start" is also compared in the decoder test to pick the checks for a
    // payload of variable length, so that name must not change alone.
    const char* name;
    std::function<void()> send;
    std::function<void(ByteWriter&)> encode;
    Again again;
    const char* pinned; // what the senders wrote before they had the codec
};

// The receiver for senders that address a single machine. It has to be machine 1, whose inbox
// SentPayload reads.
const uint32_t PEER = MemoryNet::IdOf(1);

const WireCase WIRE_CASES[] = {
    {"start", [] { MessageStart("demo.scn"); },
     [](ByteWriter& w) {
         StartMsg m = {};
         // Reads the live table, so FixedWorld must have run before this encoder too.
         memcpy(m.slots, gPlayerTable, sizeof m.slots);
         // The name travels without a terminator: the pinned text stops at the 6e of its last
         // letter, and the payload's size depends on the name's length.
         memcpy(m.name, "demo.scn", 8);
         m.nameLength = 8;
         EncodeStart(w, m);
     },
     MakeAgain(DecodeStart, EncodeStart),
     "010000000002000001000200030004000500060007000000010002000300040005000600070034120700080009000a00"
     "0b000c000d000e000101000001036400650066006700680069006a006b00e803e903ea03eb03ec03ed03ee03ef033512"
     "0700080009000a000b000c000d000e00000000000004c800c900ca00cb00cc00cd00ce00cf00d007d107d207d307d407"
     "d507d607d70736120700080009000a000b000c000d000e000000000001052c012d012e012f013001310132013301b80b"
     "b90bba0bbb0bbc0bbd0bbe0bbf0b37120700080009000a000b000c000d000e0064656d6f2e73636e"},
    {"move unit", [] { MessageMoveUnit(1, 300, 20, -2); },
     [](ByteWriter& w) {
         // Each value takes 16 bits, low byte first: 300 is 0x012c and becomes 2c 01, and -2
         // becomes fe ff.
         EncodeMoveUnit(w, {1, 300, 20, -2});
     },
     MakeAgain(DecodeMoveUnit, EncodeMoveUnit), "01002c011400feff"},
    {"end of turn", [] { MessageEndTurn(); },
     [](ByteWriter& w) {
         EndOfTurnMsg m;
         Dice(m.dice);
         EncodeEndOfTurn(w, m);
     },
     MakeAgain(DecodeEndOfTurn, EncodeEndOfTurn), "<dice>"},
    {"attack unit", [] { MessageAttackUnit(0, 3, 1, 260, 2, true, false); },
     [](ByteWriter& w) {
         // The dice lie in the middle of this message, before the last three values, and not at
         // the end as in the air mission and trigger cases.
         AttackUnitMsg m = {0, 3, 1, 260, {}, 2, 1, 0};
         Dice(m.dice);
         EncodeAttackUnit(w, m);
     },
     MakeAgain(DecodeAttackUnit, EncodeAttackUnit), "000300010401<dice>02000100"},
    {"set seed", [] { MessageSetSeed(-123456789); }, [](ByteWriter& w) { EncodeSetSeed(w, {-123456789}); },
     MakeAgain(DecodeSetSeed, EncodeSetSeed), "eb32a4f8"},
    {"change mount", [] { MessageChangeMount(0, 3, 1); },
     [](ByteWriter& w) {
         // The equipment is not an argument of the sender, which takes it from the unit: mount 1
         // gives transportEquip, and mount 0 in the next case gives baseEquip.
         EncodeChangeMount(w, {0, 3, 1, 0x0304});
     },
     MakeAgain(DecodeChangeMount, EncodeChangeMount), "000300010403"},
    {"change mount, base", [] { MessageChangeMount(0, 3, 0); },
     [](ByteWriter& w) {
         EncodeChangeMount(w, {0, 3, 0, 0x0102});
     },
     MakeAgain(DecodeChangeMount, EncodeChangeMount), "000300000201"},
    {"disembark", [] { MessageDisembark(0, 3, 17, 33); },
     [](ByteWriter& w) {
         EncodeDisembark(w, {0, 3, 17, 33});
     },
     MakeAgain(DecodeDisembark, EncodeDisembark), "00030011002100"},
    {"embark", [] { MessageEmbark(0, 3); },
     [](ByteWriter& w) {
         EncodeUnitRef(w, {0, 3});
     },
     MakeAgain(DecodeUnitRef, EncodeUnitRef), "000300"},
    {"supply", [] { MessageSupply(1, 258); },
     [](ByteWriter& w) {
         EncodeUnitRef(w, {1, 258});
     },
     MakeAgain(DecodeUnitRef, EncodeUnitRef), "010201"},
    {"purchase", [] { MessagePurchase(0x1ff, 1, 4, 5, 9, 2); },
     [](ByteWriter& w) {
         // The sender's 9 appears nowhere in the record, while its last argument, 2, gives the two
         // last fields, 2 and 200. With -1 in the next case both are 0.
         EncodePurchase(w, {0x1ff, 1, 4, 5, 2, 200});
     },
     MakeAgain(DecodePurchase, EncodePurchase), "ff010100040502c800"},
    {"purchase, no grade", [] { MessagePurchase(7, 0, 0, 1, 0, -1); },
     [](ByteWriter& w) {
         EncodePurchase(w, {7, 0, 0, 1, 0, 0});
     },
     MakeAgain(DecodePurchase, EncodePurchase), "070000000001000000"},
    {"place unit", [] { MessagePlaceUnit(12, 13, 0, 3, true); },
     [](ByteWriter& w) {
         EncodePlaceUnit(w, {12, 13, 0, 3, 1});
     },
     MakeAgain(DecodePlaceUnit, EncodePlaceUnit), "0c000d0000030001"},
    {"pick up unit", [] { MessagePickUpUnit(0, 3); },
     [](ByteWriter& w) {
         EncodeUnitRef(w, {0, 3});
     },
     MakeAgain(DecodeUnitRef, EncodeUnitRef), "000300"},
    {"replacements", [] { MessageReplacements(0, 3, 4, 321); },
     [](ByteWriter& w) {
         // The order differs from the sender's arguments, and 0x0506 is the experience read from
         // the fixture's unit.
         EncodeReplacements(w, {0, 4, 0x0506, 3, 321});
     },
     MakeAgain(DecodeReplacements, EncodeReplacements), "0004060503004101"},
    {"destroy unit", [] { MessageDestroyUnit(0, 3, true); },
     [](ByteWriter& w) {
         EncodeUnitFlag(w, {0, 3, 1});
     },
     MakeAgain(DecodeUnitFlag, EncodeUnitFlag), "00030001"},
    {"set active unit", [] { MessageSetUnitActive(0, 3); },
     [](ByteWriter& w) {
         EncodeUnitFlag(w, {0, 3, 1});
     },
     MakeAgain(DecodeUnitFlag, EncodeUnitFlag), "00030001"},
    {"abort move",
     [] {
         uint8_t image[UNDO_IMAGE_SIZE];
         UndoImage(image);
         MessageAbortMove(0, 3, image, int(sizeof image));
     },
     [](ByteWriter& w) {
         uint8_t image[UNDO_IMAGE_SIZE];
         UndoImage(image);
         AbortMoveMsg m = {0, 3, {}};
         // The record holds the undo data in decoded form, so the raw image is read into it first;
         // encoding must then give back the same 36 bytes.
         ByteReader r = MakeReader(image, sizeof image);
         ReadUndoImage(r, m.undo);
         EncodeAbortMove(w, m);
     },
     MakeAgain(DecodeAbortMove, EncodeAbortMove),
     "00030001060b10151a1f24292e33383d42474c51565b60656a6f74797e83888d92979ca1a6abb0"},
    {"set player", [] { MessageSetPlayer(1, 0x01020304, "a name of exactly thirty chars!!", 77); },
     [](ByteWriter& w) {
         SetPlayerMsg m = {1, 2, 0x01020304, 77, {}};
         // The sender is given 32 characters, but the field has 30 bytes: 29 are kept and the
         // zeroed record supplies the terminator, so the pinned text ends in 72 00.
         memcpy(m.name, "a name of exactly thirty char", 29);
         EncodeSetPlayer(w, m);
     },
     MakeAgain(DecodeSetPlayer, EncodeSetPlayer),
     "0102040302014d00000061206e616d65206f662065786163746c7920746869727479206368617200"},
    {"set all players",
     [] {
         // Set here and not in FixedWorld, which has already run when the sender is called. The
         // message carries 41 itself, then 42 for this machine's own entry, one more than its last
         // index, and 12 for the other player.
         gNet->lastMessageIndex = 41;
         gNet->lastReceived[1] = 12;
         MessageSetAllPlayers();
     },
     [](ByteWriter& w) {
         SetAllPlayersMsg m = {41, {{1, 101, 42, "player 1"}, {1, 102, 12, "player 2"}, {}, {}}};
         EncodeSetAllPlayers(w, m);
     },
     MakeAgain(DecodeSetAllPlayers, EncodeSetAllPlayers),
     "290001000000650000002a000000706c6179657220310000000000000000000000000000000000000000000001000000"
     "660000000c000000706c6179657220320000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000"},
    {"set scenario", [] { MessageSetScenario("demo.scn"); }, [](ByteWriter& w) { EncodeSetScenario(w, {"demo.scn"}); },
     MakeAgain(DecodeSetScenario, EncodeSetScenario), "64656d6f2e73636e00000000000000000000000000000000000000000000"},
    {"chat", [] { MessageChat("hello there", CHAT_KIND_MAP); },
     [](ByteWriter& w) {
         // The text is padded with zeros to a fixed field, so a chat takes 102 bytes however short
         // it is.
         EncodeChat(w, {"hello there", CHAT_KIND_MAP, 0});
     },
     MakeAgain(DecodeChat, EncodeChat),
     "68656c6c6f20746865726500000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000500"},
    {"resend", [] { MessageResend(0x11223344, PEER); },
     [](ByteWriter& w) {
         // PEER only directs the frame and is not written; the payload is the index and a slot.
         EncodeResend(w, {0x11223344, 0});
     },
     MakeAgain(DecodeResend, EncodeResend), "4433221100"},
    {"sell unit", [] { MessageSellUnit(0, 3, 250); },
     [](ByteWriter& w) {
         EncodeSellUnit(w, {0, 3, 250});
     },
     MakeAgain(DecodeSellUnit, EncodeSellUnit), "000300fa00"},
    {"swap players", [] { MessageSwapPlayers(2, 3); },
     [](ByteWriter& w) {
         EncodeSwapPlayers(w, {2, 3});
     },
     MakeAgain(DecodeSwapPlayers, EncodeSwapPlayers), "0203"},
    {"set prestige mod", [] { MessageSetPrestigeMod(3, 150); },
     [](ByteWriter& w) {
         EncodeSlotNumber(w, {3, 150});
     },
     MakeAgain(DecodeSlotNumber, EncodeSlotNumber), "0396000000"},
    {"player quit", [] { MessagePlayerQuit(true); },
     [](ByteWriter& w) {
         EncodeSlotNumber(w, {0, 1});
     },
     MakeAgain(DecodeSlotNumber, EncodeSlotNumber), "0001000000"},
    {"time limit", [] { MessageTimeLimit(45); }, [](ByteWriter& w) { EncodeTimeLimit(w, {45}); },
     MakeAgain(DecodeTimeLimit, EncodeTimeLimit), "2d00"},
    {"receipt", [] { MessageReceipt(-2, PEER); },
     [](ByteWriter& w) {
         EncodeSlotNumber(w, {0, -2});
     },
     MakeAgain(DecodeSlotNumber, EncodeSlotNumber), "00feffffff"},
    {"air mission", [] { MessageAirMission(1, 5, -1, 30, 31, 1); },
     [](ByteWriter& w) {
         // The sender's third argument, -1, goes behind the two coordinates 30 and 31 on the wire,
         // as ff ff.
         AirMissionMsg m = {1, 5, 30, 31, -1, 1, {}};
         Dice(m.dice);
         EncodeAirMission(w, m);
     },
     MakeAgain(DecodeAirMission, EncodeAirMission), "01050000001e001f00ffff01<dice>"},
    {"fire hidden ada", [] { MessageFireHiddenADA(1, 4, true); },
     [](ByteWriter& w) {
         FireHiddenAdaMsg m = {1, 4, 1, {}};
         Dice(m.dice);
         EncodeFireHiddenAda(w, m);
     },
     MakeAgain(DecodeFireHiddenAda, EncodeFireHiddenAda), "0100040001<dice>"},
    {"trigger", [] { MessageGoodTrigger(8, 9, 0, 3, true); },
     [](ByteWriter& w) {
         TriggerMsg m = {0, 3, 8, 9, 1, {}};
         Dice(m.dice);
         EncodeTrigger(w, m);
     },
     MakeAgain(DecodeTrigger, EncodeTrigger), "000003000800090001<dice>"},
};
} // namespace

TEST(MessageCodec, SendersAndEncodersWriteThePinnedBytes) {
    for (const WireCase& c : WIRE_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SentPayload(c.send), Expand(c.pinned));
        // Set again because the sender's run may have changed the state, as the one for all
        // players does with the indexes, and the start encoder reads the player table.
        FixedWorld();
        uint8_t out[MAX_PAYLOAD_SIZE];
        ByteWriter w = MakeWriter(out, sizeof out);
        c.encode(w);
        ASSERT_FALSE(w.failed);
        EXPECT_EQ(Hex(out, w.pos), Expand(c.pinned));
    }
    // The flag is global, so it is cleared for the tests that run later in the same process.
    gMultiPlayerActive = false;
}

// Needs no fixed world: the pinned text supplies the bytes, and the round trip must return them
// unchanged.
TEST(MessageCodec, DecodersGiveBackTheRecordAndRefuseAByteShortOrLong) {
    for (const WireCase& c : WIRE_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Unhex(Expand(c.pinned));
        int size = int(bytes.size());
        uint8_t out[MAX_PAYLOAD_SIZE];
        ByteWriter w = MakeWriter(out, sizeof out);
        ASSERT_TRUE(c.again(bytes, size, w));
        EXPECT_EQ(Hex(out, w.pos), Expand(c.pinned));
        // Makes the longer size below readable, so the decoder is refused a byte that really
        // exists in the buffer.
        bytes.push_back(0);
        w = MakeWriter(out, sizeof out);
        // A start payload one byte longer or shorter is still valid, as its name would just have 9
        // or 7 characters, so the general checks below would fail and its own limits are tried
        // instead.
        if (std::string(c.name) == "start") {
            // A name of 5 to 19 bytes: 244 bytes and 228 are the first sizes refused.
            std::vector<uint8_t> longest(START_SLOTS_SIZE + START_NAME_MAX + 1, 'a');
            EXPECT_TRUE(c.again(longest, START_SLOTS_SIZE + START_NAME_MAX, w));
            EXPECT_FALSE(c.again(longest, START_SLOTS_SIZE + START_NAME_MAX + 1, w));
            EXPECT_FALSE(c.again(longest, START_SLOTS_SIZE + 4, w));
            continue;
        }
        EXPECT_FALSE(c.again(bytes, size + 1, w));
        EXPECT_FALSE(c.again(bytes, size - 1, w));
    }
}
