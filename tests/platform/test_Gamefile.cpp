// Whole-file reads by folder kind, atomic writes and case-insensitive data names.
#include "platform/Gamefile.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Each test gets its own fresh folder under /tmp, made the data root by SetDataFoldersAt, so
// install files sit directly in root and scenario files in its Scenzr1 folder. Tests put files
// there with Put and read them back through the platform calls. TearDown removes the whole tree,
// so no test sees files left by another.
struct GamefileTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X characters, so the template must be a
        // writable array and not a string literal.
        char tmpl[] = "/tmp/vordane-gamefile-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "Scenzr1");
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the test reads it.
    void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(GamefileTest, ReadsByFolderKindWithTrailingZero) {
    Put(root / "Scenzr1" / "demo.map", "abc");
    // Starts at a wrong value so that the 3 checked below can only come from the call.
    size_t size = 99;
    uint8_t* data = ReadWholeFile("demo.map", FOLDER_SCENARIO, &size, nullptr, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3u);
    // The string compare needs a zero byte after the three read, while size still counts only the
    // file's own bytes.
    EXPECT_STREQ(reinterpret_cast<char*>(data), "abc");
    TrackedFree(data);
    // Kind 0 and unknown kinds take the name as a path.
    std::string full = (root / "Scenzr1" / "demo.map").string();
    // Both kinds get the full path, since no folder is put in front of the name.
    for (uint8_t kind : {uint8_t(0), uint8_t(6)}) {
        data = ReadWholeFile(full.c_str(), kind, &size, nullptr, 0);
        ASSERT_NE(data, nullptr);
        TrackedFree(data);
    }
}

TEST_F(GamefileTest, RefusesEmptyMissingAndOversizedFiles) {
    Put(root / "empty.txt", "");
    Put(root / "big.bin", "12345");
    // Starts non-zero so that the check below proves a refused empty file sets the size to 0.
    size_t size = 7;
    uint8_t buf[4];
    EXPECT_EQ(ReadWholeFile("empty.txt", FOLDER_INSTALL, &size, nullptr, 0), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ReadWholeFile("none.txt", FOLDER_INSTALL, &size, nullptr, 0), nullptr);
    // Five bytes do not fit the four of buf, and the read is refused rather than cut short.
    EXPECT_EQ(ReadWholeFile("big.bin", FOLDER_INSTALL, &size, buf, sizeof buf), nullptr);
    uint8_t big[8];
    // With a large enough buffer the result is the caller's own array, so it is not passed to
    // TrackedFree.
    EXPECT_EQ(ReadWholeFile("big.bin", FOLDER_INSTALL, &size, big, sizeof big), big);
    EXPECT_EQ(size, 5u);
}

TEST_F(GamefileTest, ReadOnlyFilesAreReadable) {
    Put(root / "ro.txt", "x");
    // With only the owner's read permission left, an open that also asked for write access would
    // be refused to an ordinary user.
    fs::permissions(root / "ro.txt", fs::perms::owner_read);
    size_t size;
    uint8_t* data = ReadWholeFile("ro.txt", FOLDER_INSTALL, &size, nullptr, 0);
    EXPECT_NE(data, nullptr);
    TrackedFree(data);
}

TEST_F(GamefileTest, FindsDataNamesIgnoringCase) {
    Put(root / "Scenzr1" / "Demo.SCN", "s");
    size_t size;
    uint8_t* data = ReadWholeFile("demo.scn", FOLDER_SCENARIO, &size, nullptr, 0);
    ASSERT_NE(data, nullptr);
    TrackedFree(data);
    char out[PATH_SIZE];
    // Folder and file name both differ in case from what is on disk, and the result must carry the
    // spelling on disk for both.
    std::string lower = root.string() + "/scenzr1/DEMO.scn";
    ASSERT_TRUE(ResolveDataPath(lower.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), (root / "Scenzr1" / "Demo.SCN").string());
}

TEST_F(GamefileTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = (root / "out.bin").string();
    // The old text is longer than the new, so writing over it in place without cutting the file
    // would leave a tail that the compare below catches.
    Put(path, "old contents");
    ASSERT_TRUE(WriteWholeFile(path.c_str(), "new", 3));
    std::ifstream in(path);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "new");
    int files = 0;
    // Counts regular files only, so the Scenzr1 folder is left out and a temporary left beside
    // out.bin would make the count 2.
    for (auto& e : fs::directory_iterator(root)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A folder that does not exist: the write fails and creates nothing.
    EXPECT_FALSE(WriteWholeFile((root / "no" / "x.bin").c_str(), "a", 1));
}

TEST(IsBareFileName, AcceptsOnlyPlainNames) {
    struct { const char* name; bool ok; } cases[] = {
        {"demo.map", true}, {"a", true}, {"", false}, {"..", false}, {".", false},
        {"../x.map", false}, {"a/b", false}, {"a\\b", false}, {"c:x", false}, {"/etc/passwd", false},
    };
    // The name is streamed into the failure message because the loop would otherwise not tell
    // which case failed.
    for (auto& c : cases) EXPECT_EQ(IsBareFileName(c.name), c.ok) << c.name;
    EXPECT_FALSE(IsBareFileName(nullptr));
}
