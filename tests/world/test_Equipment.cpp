// Equipment records, the .eqp load rules and refusals, the save round trip and the editor lists.
#include "world/Equipment.h"
#include "world/TextTables.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static std::vector<std::string> gLog;
// Stores a copy of the text, so the entry does not depend on the caller's buffer.
static void Capture(const char* line) { gLog.push_back(line); }

// Builds the bytes of an .eqp file: a 16-bit count, then one packed image per record, so record n
// starts at 2 + n * EQUIP_IMAGE_SIZE. The count is a separate argument and is not compared with
// the vector's size.
static std::vector<uint8_t> EncodeFile(const std::vector<EquipRecord>& records, size_t count) {
    std::vector<uint8_t> out(2 + EQUIP_IMAGE_SIZE * records.size());
    ByteWriter w = MakeWriter(out.data(), out.size());
    WriteU16(w, uint16_t(count));
    for (const EquipRecord& e : records)
        WriteEquipImage(w, e);
    return out;
}

// Gives the least a defined record needs to load unchanged: its own index, a valid class and a
// range of 1. The index must equal the position it is stored at, or the load refuses the file.
static EquipRecord Defined(int index, uint8_t cls, uint8_t nation) {
    EquipRecord e{};
    e.equipIndex = uint16_t(index);
    e.equipClass = cls;
    e.nation = nation;
    e.range = 1;
    e.equipFlags = EQUIP_DEFINED;
    // Copies three letters without a terminator; the zeroed record supplies it.
    memcpy(e.iconName, "TBD", 3);
    return e;
}

struct EquipmentTest : ::testing::Test {
    fs::path root;
    std::vector<EquipRecord> records;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/vordane-equip-XXXXXX";
        root = mkdtemp(tmpl);
        gLog.clear();
        gDebugSink = Capture;
        // Record 0 stays all zero, which the load accepts although its class is 0.
        records.assign(61, EquipRecord{});
        for (int i = 1; i < 61; i++)
            records[i] = Defined(i, CLASS_INFANTRY, 1);
        // Range 0 is the value the load raises to 1, and range 2 is its counterpart that must
        // stay.
        records[5].range = 0;
        records[6].range = 2;
        records[10].equipClass = CLASS_TANK;
        records[11].equipClass = CLASS_TANK;
        records[11].nation = 2;
        records[12].equipClass = CLASS_TANK;
        records[12].equipFlags = 0; // not defined: never listed
        // Two sea transports for nation 3 and two air transports for nation 20 show which record
        // takes the nation's entry.
        records[40] = Defined(40, CLASS_SEA_TRANS, 3);
        records[60] = Defined(60, CLASS_SEA_TRANS, 3);
        records[41] = Defined(41, CLASS_AIRTRANS, 20);
        records[42] = Defined(42, CLASS_AIRTRANS, 20);
        // Eleven characters fill the whole name field and leave no room for a terminator.
        memcpy(records[7].iconName, "ABCDEFGHIJK", 11);
        memcpy(records[7].moveIconName, "LMNOPQRSTUV", 11);
    }
    void TearDown() override {
        gDebugSink = nullptr;
        // Global as well; left set, it would make a file write fail in a later test.
        gFailNthFileWrite = 0;
        FreeAllText();
        fs::remove_all(root);
    }
    void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, so a missing file shows up as a mismatch
    // in the comparison.
    std::vector<uint8_t> Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(EquipmentTest, ImageRoundTripIsByteExactAndFieldsSitAtTheirOffsets) {
    uint8_t image[EQUIP_IMAGE_SIZE], back[EQUIP_IMAGE_SIZE];
    for (size_t i = 0; i < sizeof image; i++)
        image[i] = uint8_t(i * 37 + 11);
    EquipRecord e;
    ByteReader r = MakeReader(image, sizeof image);
    ReadEquipImage(r, e);
    ByteWriter w = MakeWriter(back, sizeof back);
    WriteEquipImage(w, e);
    EXPECT_FALSE(r.failed || w.failed);
    EXPECT_EQ(w.pos, EQUIP_IMAGE_SIZE);
    EXPECT_EQ(memcmp(image, back, sizeof image), 0);
    // Values are stored low byte first. The pattern gives bytes 26 to 29 as CD, F2, 17 and 3C in
    // hex, so the flags read 3C17F2CD. Fields such as fireSound at 45 start at odd offsets,
    // because the image has no padding.
    EXPECT_EQ(e.equipFlags, uint32_t(image[26] | image[27] << 8 | image[28] << 16 | uint32_t(image[29]) << 24));
    EXPECT_EQ(e.fireSound, uint16_t(image[45] | image[46] << 8));
    EXPECT_EQ(e.movePicture, uint16_t(image[66] | image[67] << 8));
    EXPECT_EQ(e.nation, image[25]);
}

TEST_F(EquipmentTest, LoadFixesRangesIconNamesAndFillsTransportTablesLastWins) {
    gSeaTransportByNation[4] = 77; // no Sea Trans of nation 4: kept
    // The encoded vector is a temporary that lives until the end of this full expression, so its
    // pointer stays valid during the load.
    ASSERT_TRUE(LoadEquipmentFromBytes(EncodeFile(records, 61).data(), 2 + 61 * EQUIP_IMAGE_SIZE));
    EXPECT_EQ(gEquipCount, 61);
    EXPECT_EQ(gEquipTable[5].range, 1);
    EXPECT_EQ(gEquipTable[6].range, 2);
    // Records 40 and 60 both qualify, and the later one wins. Nations without a transport in the
    // file keep their old entry, as the 77 below shows.
    EXPECT_EQ(gSeaTransportByNation[3], 60);
    EXPECT_EQ(gSeaTransportByNation[4], 77);
    EXPECT_EQ(gAirTransportByNation[20], 42);
    EXPECT_EQ(gEquipTable[7].iconName[10], 0);
    char name[ICON_NAME_LEN + 1];
    GetIconName(gEquipTable[7], name);
    EXPECT_STREQ(name, "ABCDEFGHIJ");
    // The load ends iconName inside the record, but for this name the cut happens in the copy: the
    // save test expects all eleven stored characters to come back unchanged.
    GetMoveIconName(gEquipTable[7], name);
    EXPECT_STREQ(name, "LMNOPQRSTU");
}

TEST_F(EquipmentTest, RefusedImagesLeaveTheTableAsItWas) {
    // A good load first, so that there are known contents for the refused loads to leave alone.
    ASSERT_TRUE(LoadEquipmentFromBytes(EncodeFile(records, 61).data(), 2 + 61 * EQUIP_IMAGE_SIZE));
    std::vector<EquipRecord> many(1001, Defined(1, CLASS_TANK, 9));
    // The records all carry index 1, which is wrong at nearly every position, yet the expected
    // reason is the count, so the count has to be checked first.
    std::vector<uint8_t> over = EncodeFile(many, 1001);
    std::vector<uint8_t> good = EncodeFile(records, 61);
    // Changes one record in a copy, so each case has a single fault and the shared records stay
    // valid.
    auto with = [&](int index, void (*change)(EquipRecord&)) {
        std::vector<EquipRecord> r = records;
        change(r[index]);
        return EncodeFile(r, 61);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"count 1001", over, "counts 1001 records"},
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1), "ends inside record 60 of the 61"},
        {"one byte", {1}, "too few"},
        {"empty", {}, "too few"},
        {"own index", with(9, [](EquipRecord& e) { e.equipIndex = 8; }), "record 9 has index 8"},
        {"class 0", with(9, [](EquipRecord& e) { e.equipClass = 0; }), "record 9 has class 0"},
        {"class 22", with(9, [](EquipRecord& e) { e.equipClass = 22; }), "record 9 has class 22"},
        {"target type", with(9, [](EquipRecord& e) { e.targetType = 4; }), "record 9 has target type 4"},
        {"medium", with(9, [](EquipRecord& e) { e.medium = 2; }), "record 9 has medium 2"},
        {"move mode", with(9, [](EquipRecord& e) { e.moveMode = 12; }), "record 9 has move mode 12"},
        {"transport", with(9, [](EquipRecord& e) { e.transportType = 4; }), "record 9 has transport type 4"},
        {"nation", with(41, [](EquipRecord& e) { e.nation = 25; }), "record 41 has nation 25"},
        {"undefined record", with(12, [](EquipRecord& e) { e.moveMode = 200; }), "record 12 has move mode 200"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by the one before cannot satisfy the search.
        gLoadRefusal[0] = 0;
        EXPECT_FALSE(LoadEquipmentFromBytes(c.bytes.data(), c.bytes.size(), "units.eqp")) << c.what;
        EXPECT_NE(std::string(gLoadRefusal).find(c.reason), std::string::npos) << c.what << ": " << gLoadRefusal;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the given name.
        EXPECT_EQ(std::string(gLoadRefusal).rfind("units.eqp: ", 0), 0u) << c.what;
        EXPECT_EQ(gEquipCount, 61) << c.what;
        EXPECT_EQ(gEquipTable[10].equipClass, CLASS_TANK) << c.what;
        EXPECT_EQ(gSeaTransportByNation[3], 60) << c.what;
    }
}

TEST_F(EquipmentTest, BytesAfterTheRecordsAreIgnored) {
    std::vector<uint8_t> good = EncodeFile(records, 61);
    // The load needs at least the bytes its count calls for, not exactly that many.
    good.insert(good.end(), 5, 0xEE);
    ASSERT_TRUE(LoadEquipmentFromBytes(good.data(), good.size()));
    EXPECT_EQ(gEquipCount, 61);
    // A full table with bytes after it, through the file: more than a full table's bytes.
    std::vector<EquipRecord> full(MAX_EQUIP, EquipRecord{});
    // The other records are all zero, so their index does not match their position and their class
    // is 0. They must still load, unlike the defined record 9 with the same faults in the test
    // above.
    full[999] = Defined(999, CLASS_TANK, 4);
    std::vector<uint8_t> image = EncodeFile(full, MAX_EQUIP);
    image.insert(image.end(), 300, 0x55);
    Put(root / "full.eqp", image);
    ASSERT_TRUE(LoadEquipmentFile((root / "full.eqp").c_str()));
    EXPECT_EQ(gEquipCount, MAX_EQUIP);
    EXPECT_EQ(gEquipTable[999].equipClass, CLASS_TANK);
}

TEST_F(EquipmentTest, FileLoadReadsNamesAndSaveWritesTheSameBytesBackApartFromTheFixes) {
    fs::path eqp = root / "units.eqp";
    std::vector<uint8_t> original = EncodeFile(records, 61);
    Put(eqp, original);
    std::string names;
    for (int i = 0; i < 61; i++)
        names += "Type " + std::to_string(i) + "\r\n";
    Put(root / "units.txt", std::vector<uint8_t>(names.begin(), names.end()));
    ASSERT_TRUE(LoadEquipmentFile(eqp.c_str()));
    EXPECT_EQ(gEquipNameCount, 61);
    EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 40), "Type 40");
    for (int i = 0; i < 61; i++)
        gEquipTable[i].picture = gEquipTable[i].movePicture = 9; // what the picture loader fills in

    // A separate folder keeps the saved pair from overwriting the files that were loaded.
    fs::path saved = root / "out" / "saved.eqp";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(SaveEquipmentFile(61, saved.c_str()));
    std::vector<uint8_t> back = Get(saved);
    ASSERT_EQ(back.size(), original.size());
    for (size_t i = 0; i < back.size(); i++) {
        if (i < 2) {
            EXPECT_EQ(back[i], original[i]);
            continue;
        }
        // The two count bytes come off first, so byte 2 is offset 0 of record 0.
        size_t rec = (i - 2) / EQUIP_IMAGE_SIZE, off = (i - 2) % EQUIP_IMAGE_SIZE;
        // Lists the bytes allowed to differ: both picture numbers set above, the last character of
        // record 7's icon name, and a range that was 0, as in records 0 and 5.
        bool fixed = off == EQ_OFF_PICTURE || off == EQ_OFF_PICTURE + 1 || off == EQ_OFF_MOVE_PICTURE ||
                     off == EQ_OFF_MOVE_PICTURE + 1 || (rec == 7 && off == 44) ||
                     (off == EQ_OFF_RANGE && original[i] == 0);
        if (!fixed) {
            EXPECT_EQ(back[i], original[i]) << "record " << rec << " offset " << off;
        } else if (off == EQ_OFF_RANGE) {
            EXPECT_EQ(back[i], 1) << "record " << rec;
        }
    }
    EXPECT_EQ(Get(root / "out" / "saved.txt"), std::vector<uint8_t>(names.begin(), names.end()));
}

TEST_F(EquipmentTest, RecordsAndNamesAreSavedTogetherOrNotAtAll) {
    ASSERT_TRUE(LoadEquipmentFromBytes(EncodeFile(records, 61).data(), 2 + 61 * EQUIP_IMAGE_SIZE));
    fs::path eqp = root / "pair.eqp", txt = root / "pair.txt";
    // Short old contents that no save would produce, so any replacement is noticed.
    Put(eqp, {1, 2, 3});
    Put(txt, {'o', 'l', 'd'});
    // The names' write fails after the records were written: neither file changes, nothing is left over.
    for (int nth : {1, 2}) {
        // 1 makes the first file write fail, 2 the second.
        gFailNthFileWrite = nth;
        EXPECT_FALSE(SaveEquipmentFile(61, eqp.c_str())) << nth;
        EXPECT_EQ(Get(eqp), std::vector<uint8_t>({1, 2, 3})) << nth;
        EXPECT_EQ(Get(txt), std::vector<uint8_t>({'o', 'l', 'd'})) << nth;
        // Counts the folder's entries, so a leftover temporary file would make it more than 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2) << nth;
    }
    // gFailNthFileWrite is not reset here, so a failure that has already struck must not affect
    // later writes.
    ASSERT_TRUE(SaveEquipmentFile(61, eqp.c_str()));
    EXPECT_EQ(Get(eqp).size(), 2 + 61 * EQUIP_IMAGE_SIZE);
}

TEST_F(EquipmentTest, MissingFilesAndMissingNames) {
    EXPECT_FALSE(LoadEquipmentFile((root / "none.eqp").c_str()));
    // The message carries the file name without its folder.
    EXPECT_STREQ(gLoadRefusal, "none.eqp: the file is missing");
    Put(root / "bare.eqp", EncodeFile(records, 61));
    EXPECT_TRUE(LoadEquipmentFile((root / "bare.eqp").c_str())); // no bare.txt: names stay empty
    EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 1), "");
    EXPECT_FALSE(SaveEquipmentFile(1001, (root / "x.eqp").c_str()));
}

TEST_F(EquipmentTest, EditorListsFilterDefinedRecordsAndNeverIndexZero) {
    // A defined tank in slot 0 would match the first query below, so its absence there shows that
    // index 0 is skipped.
    records[0] = Defined(0, CLASS_TANK, 1);
    ASSERT_TRUE(LoadEquipmentFromBytes(EncodeFile(records, 61).data(), 2 + 61 * EQUIP_IMAGE_SIZE));
    int16_t rows[MAX_EQUIP];
    // -1 leaves a filter open. Tanks 10 and 11 remain; 12 has the class but is not defined.
    int n = BuildEquipmentList(-1, CLASS_TANK, rows, MAX_EQUIP);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(rows[0], 10);
    EXPECT_EQ(rows[1], 11);
    EXPECT_EQ(BuildEquipmentList(2, -1, rows, MAX_EQUIP), 1);
    EXPECT_EQ(BuildEquipmentList(3, CLASS_SEA_TRANS, rows, MAX_EQUIP), 2);
    // 59 records would match, 1 to 60 without 12, so the result is limited by the room for 5 rows.
    EXPECT_EQ(BuildEquipmentList(-1, -1, rows, 5), 5);

    const char* powers[40];
    ASSERT_EQ(BuildLeaderPowerList(powers, 40), 37);
    EXPECT_STREQ(powers[0], "None");
    EXPECT_STREQ(gClassNames[CLASS_LIGHT_CRUISER], "Light Cruiser");
    EXPECT_STREQ(gNationNames[20], "United Nations");
}
