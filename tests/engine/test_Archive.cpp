// Archive round trips through the writer, handle rules and refusal of damaged directories.
#include "engine/Archive.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each test packs a small archive in memory, writes it to one file in a temporary folder of its
// own, and opens that file through the archive reader. What the writer puts out is therefore
// checked by the code that reads it back, and damage can be done to the bytes between packing and
// writing. The archive is one global, so TearDown closes it before the folder goes.
struct ArchiveTest : ::testing::Test {
    fs::path root;
    std::string path;
    void SetUp() override {
        // mkdtemp puts the folder's real name over the X's, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/vordane-archive-XXXXXX";
        root = mkdtemp(tmpl);
        path = (root / "zr2vor.dat").string();
    }
    void TearDown() override {
        CloseArchive();
        fs::remove_all(root);
    }
    // Copies the writer's image into a vector and frees the original with TrackedFree. This is for
    // inputs the writer accepts; refusals are tested on PackArchive directly.
    std::vector<uint8_t> Pack(const std::vector<ArchiveInput>& files) {
        size_t size = 0;
        uint8_t* image = PackArchive(files.data(), int(files.size()), &size);
        EXPECT_NE(image, nullptr);
        std::vector<uint8_t> out(image, image + size);
        TrackedFree(image);
        return out;
    }
    void Write(const std::vector<uint8_t>& image) {
        ASSERT_TRUE(WriteWholeFile(path.c_str(), image.data(), image.size()));
    }
    // The entries are given unsorted. Packed, they become a1, a_b, buttons, empty and zeta at
    // indexes 0 to 4, with the closing entry at 5; the damage cases count on these places.
    std::vector<uint8_t> Demo() {
        static const uint8_t a[] = {1, 2, 3, 4, 5}, b[] = {9, 8};
        return Pack({{"zeta.s16", a, 5},
                     {"buttons.s16", b, 2},
                     {"empty.bin", nullptr, 0},
                     {"a_b.s16", a, 1},
                     {"a1.s16", b, 1}});
    }
};

TEST_F(ArchiveTest, RoundTripFindsNamesWithoutRegardToCase) {
    Write(Demo());
    ASSERT_TRUE(OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES));
    size_t size = 0;
    // With no buffer given, the entry comes back in memory that the caller frees.
    uint8_t* data = ReadArchiveEntry("BUTTONS.S16", &size, nullptr, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(data[0], 9);
    TrackedFree(data);
    uint8_t buffer[8];
    ASSERT_NE(ReadArchiveEntry("Zeta.s16", &size, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(0, memcmp(buffer, "\1\2\3\4\5", 5));
    EXPECT_EQ(ReadArchiveEntry("zeta.s16", &size, buffer, 4), nullptr); // does not fit the buffer
    for (const char* name : {"a_b.s16", "a1.s16"}) {
        ArchiveHandle* h = OpenArchiveFile(name);
        EXPECT_NE(h, nullptr) << name;
        CloseArchiveFile(h);
    }
    // Missing, the closing entry's own name, and names too long to be stored are not found.
    for (const char* name : {"nothing.s16", "~~~~~~~~~~~~", "", "buttons.s16.longer"}) {
        EXPECT_EQ(OpenArchiveFile(name), nullptr) << name;
    }
}

TEST_F(ArchiveTest, WriterSortsLikeTheLookUp) {
    // Folding to lower case puts '_' before the letters (folding to upper would put it after).
    std::vector<uint8_t> image = Pack({{"bz", nullptr, 0}, {"B_X", nullptr, 0}, {"A", nullptr, 0}, {"b1", nullptr, 0}});
    const char* expected[] = {"A", "b1", "B_X", "bz", "~~~~~~~~~~~~"};
    for (int i = 0; i < 5; i++) {
        // A four-byte count comes first, then entries of 17 bytes: a four-byte offset and a name
        // field of 13. The name at index 2 thus starts at 4 + 34 + 4 = 42.
        EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 4 + 17 * i + 4), expected[i]);
    }
    EXPECT_GT(CompareArchiveNames("bz", "B_X"), 0);
    EXPECT_EQ(CompareArchiveNames("ABC", "abc"), 0);
}

TEST_F(ArchiveTest, WriterRefusesBadNames) {
    size_t size;
    // In turn: two names equal once case is folded, 13 characters that leave no room for the
    // terminator, an empty name, and one starting with the tilde of the closing entry.
    std::vector<std::vector<ArchiveInput>> bad = {
        {{"same.s16", nullptr, 0}, {"SAME.S16", nullptr, 0}},
        {{"thirteen.s16x", nullptr, 0}},
        {{"", nullptr, 0}},
        {{"~tilde", nullptr, 0}},
    };
    for (auto& files : bad) {
        EXPECT_EQ(PackArchive(files.data(), int(files.size()), &size), nullptr) << files[0].name;
    }
}

TEST_F(ArchiveTest, ReadsStopAtTheEndOfTheFile) {
    Write(Demo());
    ASSERT_TRUE(OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES));
    ArchiveHandle* h = OpenArchiveFile("zeta.s16");
    ASSERT_NE(h, nullptr);
    uint8_t out[8] = {};
    ASSERT_TRUE(ReadArchiveFile(h, out, 2));
    // Two of five bytes are read, so three remain. The refused reads must leave the position
    // alone, or the read of three below would not end on the last byte, 5.
    uint32_t position = h->position;
    EXPECT_FALSE(ReadArchiveFile(h, out, 4)); // one past the end: nothing copied
    EXPECT_EQ(h->position, position);
    EXPECT_FALSE(ReadArchiveFile(h, out, -1));
    EXPECT_TRUE(ReadArchiveFile(h, out, 3));
    EXPECT_EQ(out[2], 5);
    EXPECT_TRUE(CloseArchiveFile(h));
    EXPECT_FALSE(CloseArchiveFile(h));
    // Even a read of zero bytes needs an open handle; on the open empty entry below it succeeds.
    EXPECT_FALSE(ReadArchiveFile(h, out, 0));

    ArchiveHandle* e = OpenArchiveFile("empty.bin");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(ReadArchiveFile(e, out, 0));
    EXPECT_FALSE(ReadArchiveFile(e, out, 1));
    CloseArchiveFile(e);
    size_t size;
    // An empty entry gives null here just as a missing one does; only opening it tells the two
    // apart.
    EXPECT_EQ(ReadArchiveEntry("empty.bin", &size, nullptr, 0), nullptr);
}

TEST_F(ArchiveTest, HandlesRunOutAndComeBack) {
    Write(Demo());
    ASSERT_TRUE(OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES));
    ArchiveHandle* open[ARCHIVE_GAME_HANDLES];
    for (auto& h : open) {
        ASSERT_NE(h = OpenArchiveFile("zeta.s16"), nullptr);
    }
    EXPECT_EQ(OpenArchiveFile("zeta.s16"), nullptr);
    CloseArchiveFile(open[3]);
    // With all other handles still taken, the one just closed is the only one that can be given
    // out again.
    EXPECT_EQ(OpenArchiveFile("zeta.s16"), open[3]);
}

TEST_F(ArchiveTest, DamagedDirectoriesAreRefused) {
    const std::vector<uint8_t> good = Demo();
    auto putU32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
        ByteWriter w = MakeWriter(v.data() + at, 4);
        WriteU32(w, x);
    };
    struct Case {
        const char* what;
        // The cases are plain function pointers, which a lambda with captures cannot become, so
        // putU32 is passed in as an argument.
        void (*damage)(std::vector<uint8_t>&, decltype(putU32)&);
    };
    // Offsets follow the directory layout: 4 + 17 * i is the offset field of entry i, and its name
    // starts four bytes later. Entry 5 is the closing one, whose offset marks the end of the data.
    // With six entries the directory takes 4 + 17 * 6 = 106 bytes, so an offset of 8 points into
    // it. Writing 'z' at byte 8 turns a1.s16 into z1.s16, which then stands before a_b.s16.
    const Case cases[] = {
        {"truncated count", [](std::vector<uint8_t>& v, decltype(putU32)&) { v.resize(3); }},
        {"count past the end", [](std::vector<uint8_t>& v, decltype(putU32)& put) { put(v, 0, 1000); }},
        {"zero count", [](std::vector<uint8_t>& v, decltype(putU32)& put) { put(v, 0, 0); }},
        {"directory cut", [](std::vector<uint8_t>& v, decltype(putU32)&) { v.resize(4 + 17 * 3); }},
        {"end offset past the end",
         [](std::vector<uint8_t>& v, decltype(putU32)& put) { put(v, 4 + 17 * 5, uint32_t(v.size() + 1)); }},
        {"offset inside the directory", [](std::vector<uint8_t>& v, decltype(putU32)& put) { put(v, 4, 8); }},
        {"decreasing offsets",
         [](std::vector<uint8_t>& v, decltype(putU32)& put) { put(v, 4 + 17 * 2, uint32_t(v.size())); }},
        {"unterminated name",
         [](std::vector<uint8_t>& v, decltype(putU32)&) { memset(v.data() + 4 + 17 + 4, 'x', 13); }},
        {"unsorted names", [](std::vector<uint8_t>& v, decltype(putU32)&) { v[4 + 4] = 'z'; }},
        {"duplicate names",
         [](std::vector<uint8_t>& v, decltype(putU32)&) { memcpy(v.data() + 4 + 17 + 4, v.data() + 8, 13); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so a refusal comes from that one change.
        std::vector<uint8_t> v = good;
        c.damage(v, putU32);
        Write(v);
        EXPECT_FALSE(OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES)) << c.what;
        // A refused archive must leave nothing open, and looking up a name must then fail cleanly.
        EXPECT_FALSE(IsArchiveOpen()) << c.what;
        EXPECT_EQ(OpenArchiveFile("zeta.s16"), nullptr) << c.what;
    }
    EXPECT_FALSE(OpenArchive((root / "missing.dat").c_str(), ARCHIVE_GAME_HANDLES));
}
