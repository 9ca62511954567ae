// The load report: the first refusal since a load began names the file and why; notices add up.
#include "platform/LoadReport.h"
#include "platform/Files.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// A scenario load fails from the inside out: the map is refused first, then the scenario that
// needed it. The test makes the two calls in that order and expects the first text to stay, with
// the folders stripped from the path.
TEST(LoadReport, TheInnermostRefusalIsKeptAndNamedWithoutItsFolders) {
    ClearLoadReport();
    // RefuseFile returns false, so a loader can record the reason and fail in one return
    // statement.
    EXPECT_FALSE(RefuseFile("/games/Scenzr1/demo.map", "hex %d,%d has terrain %d", 3, 4, 25));
    EXPECT_FALSE(RefuseFile("/games/Scenzr1/demo.scn", "its map was refused"));
    EXPECT_STREQ(gLoadRefusal, "demo.map: hex 3,4 has terrain 25");
    NoteLoad("first %s", "line");
    NoteLoad("second");
    // Notices are joined by a newline between them, with none after the last.
    EXPECT_STREQ(gLoadNotice, "first line\nsecond");
    // A notice that would not fit is dropped whole, never cut.
    NoteLoad("%s", std::string(LOAD_REPORT_SIZE, 'x').c_str());
    EXPECT_STREQ(gLoadNotice, "first line\nsecond");
    ClearLoadReport();
    EXPECT_STREQ(gLoadRefusal, "");
    EXPECT_STREQ(gLoadNotice, "");
}

// Each case names a path that a read would refuse and the exact sentence expected for it.
TEST(LoadReport, UnreadableFilesSayWhy) {
    char tmpl[] = "/tmp/vordane-report-XXXXXX";
    fs::path root = mkdtemp(tmpl);
    // Opening and closing the stream without writing leaves a file of zero bytes.
    std::ofstream(root / "empty.scn").close();
    std::ofstream(root / "big.map") << std::string(40, 'b');
    fs::create_directories(root / "folder.scn");
    struct Case {
        const char* name;
        size_t capacity;
        const char* reason;
    } cases[] = {
        {"none.scn", 0, "none.scn: the file is missing"},
        {"empty.scn", 0, "empty.scn: the file is empty"},
        {"folder.scn", 0, "folder.scn: this is not a file"},
        {"big.map", 30, "big.map: the file holds 40 bytes, more than the 30 expected"},
        {"big.map", 0, "big.map: the file cannot be read"},
    };
    // A capacity of 0 sets no limit to compare with, so the 40 bytes of big.map are too many for
    // 30, but with 0 only the general reason is left.
    for (const Case& c : cases) {
        // Without this the first case's refusal would be kept and every later compare would fail.
        ClearLoadReport();
        EXPECT_FALSE(RefuseUnreadableFile((root / c.name).c_str(), FOLDER_PATH, c.capacity)) << c.name;
        EXPECT_STREQ(gLoadRefusal, c.reason);
    }
    fs::remove_all(root);
}
