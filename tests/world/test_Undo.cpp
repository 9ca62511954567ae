// Undo: taking back a move or a capture.
#include "RulesWorld.h"

namespace {

TEST_F(RulesWorld, UndoRestoresTheUnitByteForByte) {
    Unit* u = Put(0, 4, EQ_INF, 3, 3);
    u->movePoints = 3;
    u->entrenchment = 2;
    u->entrenchPoints = 7;
    u->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
    gSelectedUnit = 4;
    uint8_t before[UNIT_IMAGE_SIZE], after[UNIT_IMAGE_SIZE];
    ByteWriter w = MakeWriter(before, sizeof before);
    WriteUnitImage(w, *u);
    SaveUndoState(u);
    u->col = 5;
    u->row = 6;
    u->movePoints = 0;
    u->entrenchment = 0;
    u->entrenchPoints = 0;
    u->flags |= UNIT_MOVED;
    ASSERT_TRUE(AbortMove(u, true));
    ByteWriter w2 = MakeWriter(after, sizeof after);
    WriteUnitImage(w2, *u);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
    EXPECT_FALSE(gUndoAllowed);
}

TEST_F(RulesWorld, UndoImageRoundTripAndPeerRecordRefused) {
    UndoRecord r{};
    r.col = 3;
    r.row = 4;
    r.baseEquip = r.currentEquip = EQ_INF;
    r.flags = 0xA5A5A5A5;
    r.prestigeGained = -7;
    uint8_t image[UNDO_IMAGE_SIZE];
    ByteWriter w = MakeWriter(image, sizeof image);
    WriteUndoImage(w, r);
    ASSERT_FALSE(w.failed);
    UndoRecord back{};
    ByteReader rd = MakeReader(image, sizeof image);
    ReadUndoImage(rd, back);
    EXPECT_EQ(back.flags, r.flags);
    EXPECT_EQ(back.prestigeGained, -7);
    EXPECT_TRUE(ValidateUndoRecord(back));
    back.col = -1;
    EXPECT_FALSE(ValidateUndoRecord(back));
    back.col = 3;
    back.currentEquip = 999;
    EXPECT_FALSE(ValidateUndoRecord(back));
    gUndo = back;
    Unit* u = Put(0, 0, EQ_INF, 1, 1);
    Unit copy = *u;
    EXPECT_FALSE(RestoreUndoState(u));
    EXPECT_EQ(memcmp(&copy, u, sizeof copy), 0);
}

TEST_F(RulesWorld, UndoTakesBackACapture) {
    Unit* u = Put(0, 0, EQ_INF, 3, 3);
    gSelectedUnit = 0;
    SaveUndoState(u);
    HexCell* cell = GetHexCellPtr(4, 4);
    cell->flags = (2u << HEX_OWNER_SHIFT) | HEX_CURRENT_SIDE;
    uint8_t old[HEX_CELL_IMAGE_SIZE];
    ByteWriter w = MakeWriter(old, sizeof old);
    WriteU32(w, cell->flags);
    WriteU16(w, cell->name);
    memcpy(gUndo.oldHexCell, old, sizeof old);
    gUndo.captured = 1;
    gUndo.capturedCol = 4;
    gUndo.capturedRow = 4;
    gUndo.prestigeGained = 25;
    cell->flags = (1u << HEX_OWNER_SHIFT) | HEX_CAPTURE_PAID;
    gPrestige[0] = 100;
    ASSERT_TRUE(AbortMove(u, true));
    EXPECT_EQ(cell->flags, (2u << HEX_OWNER_SHIFT) | HEX_CURRENT_SIDE);
    EXPECT_EQ(gPrestige[0], 75);
}

} // namespace
