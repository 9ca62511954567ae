// Data folders, whole-file reads, file handles, name editing and folder lists.
#include "platform/Files.h"
#include "platform/Diag.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <atomic>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

// Exercises the file layer against a real folder tree: path lookup, whole reads and writes, open
// handles, name editing and folder lists. Each fixture test gets its own temporary root holding
// Scenzr1, and SetDataFoldersAt points the folder globals at it, so FOLDER_INSTALL names resolve
// in root and FOLDER_SCENARIO names in Scenzr1. Tests prepare files with Put and check them with
// Get, which use plain streams and so do not depend on the functions under test. The root and all
// in it go in TearDown.
struct FilesTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vordane-gamefile-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "Scenzr1");
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
    }
    void TearDown() override { fs::remove_all(root); }
    void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Counts regular files directly in root, leaving out folders and what they hold. A write that
    // left its temporary beside the target would raise the number by one.
    int CountFiles() {
        int n = 0;
        for (auto& e : fs::directory_iterator(root))
            n += e.is_regular_file();
        return n;
    }
};

TEST_F(FilesTest, ReadsByFolderKindWithTrailingZero) {
    Put(root / "Scenzr1" / "demo.map", "abc");
    // The odd starting value shows that the call sets the size. The trailing zero is not part of
    // it: "abc" reports 3, though the block can be read as a C string.
    size_t size = 99;
    uint8_t* data = ReadWholeFile("demo.map", FOLDER_SCENARIO, &size, nullptr, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(reinterpret_cast<char*>(data), "abc");
    // With no buffer passed in, the read returns a new block that the caller owns and releases
    // with TrackedFree.
    TrackedFree(data);
    // Kind 0 and unknown kinds take the name as a path.
    std::string full = (root / "Scenzr1" / "demo.map").string();
    for (uint8_t kind : {uint8_t(0), uint8_t(6)}) {
        data = ReadWholeFile(full.c_str(), kind, &size, nullptr, 0);
        ASSERT_NE(data, nullptr);
        TrackedFree(data);
    }
}

TEST_F(FilesTest, RefusesEmptyMissingAndOversizedFiles) {
    Put(root / "empty.txt", "");
    Put(root / "big.bin", "12345");
    // Starts at 7 so that the zero reported for the empty file is seen to be written by the call.
    // An empty file gives null just as a missing one does.
    size_t size = 7;
    uint8_t buf[4];
    EXPECT_EQ(ReadWholeFile("empty.txt", FOLDER_INSTALL, &size, nullptr, 0), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ReadWholeFile("none.txt", FOLDER_INSTALL, &size, nullptr, 0), nullptr);
    // Five bytes do not fit the four-byte buffer, so the read is refused and not cut short. With
    // eight bytes of room the result is the caller's own buffer, and there is nothing to free.
    EXPECT_EQ(ReadWholeFile("big.bin", FOLDER_INSTALL, &size, buf, sizeof buf), nullptr);
    uint8_t big[8];
    EXPECT_EQ(ReadWholeFile("big.bin", FOLDER_INSTALL, &size, big, sizeof big), big);
    EXPECT_EQ(size, 5u);
}

// A named pipe among the data files is refused at once. Should an open wait on it, a writer
// comes after two seconds to let the test end, and the wait is what fails.
TEST_F(FilesTest, NamedPipesAndDevicesAreRefusedWithoutWaiting) {
    fs::path pipe = root / "game.sav";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Both flags are shared between the test and the rescue thread, hence atomic.
    std::atomic<bool> done{false}, unblocked{false};
    // Waits up to 200 times 10 ms, then keeps opening the pipe for writing until the test is done.
    // A non-blocking open for writing fails while no reader is there, so the loop retries; once a
    // reader is waiting it succeeds and lets that reader go on.
    std::thread rescue([&] {
        for (int i = 0; i < 200 && !done; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            unblocked = true;
            int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    size_t size;
    uint8_t buf[16];
    // Up to the join the checks are EXPECT and not ASSERT: an ASSERT would return from the test
    // with the thread still joinable, and its destructor would then end the whole process.
    EXPECT_EQ(ReadWholeFile(pipe.c_str(), FOLDER_PATH, &size, nullptr, 0), nullptr);
    EXPECT_EQ(ReadWholeFile("game.sav", FOLDER_INSTALL, &size, buf, sizeof buf), nullptr);
    EXPECT_EQ(OpenFileForReading(pipe.c_str()), nullptr);
    EXPECT_EQ(OpenExistingFile(pipe.c_str()), nullptr);
    EXPECT_EQ(OpenFileAtEnd(pipe.c_str()), nullptr);
    EXPECT_FALSE(IsRegularDataFile(pipe.c_str()));
    // A device that yields bytes without end, and a folder, are no data files either.
    EXPECT_FALSE(IsRegularDataFile("/dev/zero"));
    EXPECT_FALSE(IsRegularDataFile(root.c_str()));
    EXPECT_EQ(OpenFileForReading("/dev/zero"), nullptr);
    // Must come before the join, since the rescue thread loops until it sees this flag.
    done = true;
    rescue.join();
    EXPECT_FALSE(unblocked) << "an open waited on the pipe";
    Put(root / "real.sav", "x");
    EXPECT_TRUE(IsRegularDataFile((root / "real.sav").c_str()));
}

TEST_F(FilesTest, AWholeReadIntoANewBlockStillKeepsToItsBound) {
    Put(root / "big.txt", std::string(100, 'a'));
    size_t size;
    // The last argument limits the file's size even when the block is allocated by the call. A
    // file of 100 bytes is refused at 99 and accepted at exactly 100, so the added zero does not
    // count. The value 0 used elsewhere means no such limit, as those reads succeed.
    EXPECT_EQ(ReadWholeFile("big.txt", FOLDER_INSTALL, &size, nullptr, 99), nullptr);
    uint8_t* data = ReadWholeFile("big.txt", FOLDER_INSTALL, &size, nullptr, 100);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 100u);
    TrackedFree(data);
}

TEST_F(FilesTest, ReadOnlyFilesAreReadable) {
    Put(root / "ro.txt", "x");
    // The owner may read but not write, so for an ordinary user an open that also asked for write
    // access would fail here.
    fs::permissions(root / "ro.txt", fs::perms::owner_read);
    size_t size;
    uint8_t* data = ReadWholeFile("ro.txt", FOLDER_INSTALL, &size, nullptr, 0);
    EXPECT_NE(data, nullptr);
    TrackedFree(data);
}

TEST_F(FilesTest, FindsDataNamesIgnoringCase) {
    Put(root / "Scenzr1" / "Demo.SCN", "s");
    size_t size;
    uint8_t* data = ReadWholeFile("demo.scn", FOLDER_SCENARIO, &size, nullptr, 0);
    ASSERT_NE(data, nullptr);
    TrackedFree(data);
    char out[PATH_SIZE];
    // Both the folder and the file are spelled differently from the disk. The resolved path must
    // carry the disk's spelling in both parts, because a case-sensitive file system opens nothing
    // else.
    std::string lower = root.string() + "/scenzr1/DEMO.scn";
    ASSERT_TRUE(ResolveDataPath(lower.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), (root / "Scenzr1" / "Demo.SCN").string());
}

TEST_F(FilesTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = (root / "out.bin").string();
    Put(path, "old contents");
    ASSERT_TRUE(WriteWholeFile(path.c_str(), "new", 3));
    std::ifstream in(path);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "new");
    // One regular file means the temporary was renamed or removed; a leftover would make it two.
    int files = 0;
    for (auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A folder that does not exist: the write fails and creates nothing.
    EXPECT_FALSE(WriteWholeFile((root / "no" / "x.bin").c_str(), "a", 1));
}

TEST_F(FilesTest, FilesWrittenTogetherChangeTogetherOrNotAtAll) {
    // The folder "sub" is never created, which is what makes the third file impossible to write.
    fs::path a = root / "units.eqp", b = root / "units.txt", c = root / "sub" / "units.ply";
    Put(a, "old a");
    Put(b, "old b");
    FileImage files[3] = {{a.c_str(), "new a", 5}, {b.c_str(), "new b", 5}, {c.c_str(), "new c", 5}};
    // The third cannot even be created (no such folder): the first two stay as they were.
    EXPECT_FALSE(WriteFilesTogether(files, 3));
    // Makes the first and then the second write fail on purpose. The checks after the loop show
    // that neither failure changed a file, even the one whose own write was not the failing one.
    for (int nth : {1, 2}) {
        gFailNthFileWrite = nth;
        EXPECT_FALSE(WriteFilesTogether(files, 2)) << nth;
    }
    // The switch is a global, so it has to be off again before the write that is meant to succeed,
    // and for later tests.
    gFailNthFileWrite = 0;
    EXPECT_EQ(Get(a), "old a");
    EXPECT_EQ(Get(b), "old b");
    EXPECT_EQ(CountFiles(), 2) << "no temporary file is left";
    ASSERT_TRUE(WriteFilesTogether(files, 2));
    EXPECT_EQ(Get(a), "new a");
    EXPECT_EQ(Get(b), "new b");
    EXPECT_EQ(CountFiles(), 2);
    // A count of zero is refused and not taken as a success with nothing to do; one above
    // MAX_FILES_TOGETHER is refused too.
    EXPECT_FALSE(WriteFilesTogether(files, 0));
    EXPECT_FALSE(WriteFilesTogether(files, MAX_FILES_TOGETHER + 1));
}

// A bare name cannot lead out of the folder it is joined to. Backslashes and colons are refused
// along with slashes, although Linux allows them in names, and so are the two dot names, the empty
// name and null.
TEST(IsBareFileName, AcceptsOnlyPlainNames) {
    struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"demo.map", true},  {"a", true},    {"", false},     {"..", false},  {".", false},
        {"../x.map", false}, {"a/b", false}, {"a\\b", false}, {"c:x", false}, {"/etc/passwd", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(IsBareFileName(c.name), c.ok) << c.name;
    EXPECT_FALSE(IsBareFileName(nullptr));
}

TEST_F(FilesTest, MoviesAndMapPicturesComeFromInstallFolderOrDisc) {
    // The space in "disc a" is deliberate: it makes the mount table parser undo an escape before
    // the path can be found.
    fs::path install = root / "game", a = root / "disc a", b = root / "discB";
    fs::create_directories(install);
    fs::create_directories(a);
    fs::create_directories(b);
    // Builds one line of a mount table in the form Linux uses, where a space in the mount point is
    // written as \040 because spaces separate the fields.
    auto disc = [](const fs::path& p, const char* type) {
        std::string s = p.string(), esc;
        for (char c : s)
            esc += c == ' ' ? std::string("\\040") : std::string(1, c);
        return "/dev/sr0 " + esc + " " + type + " ro,nosuid 0 0\n";
    };
    std::string aRoot = a.string() + "/", bRoot = b.string() + "/";
    std::string base = "/dev/sda1 / ext4 rw 0 0\n";

    // No disc: the default root.
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), base.c_str()));
    EXPECT_STREQ(gCdRoot, DEFAULT_CD_ROOT);
    EXPECT_STREQ(gMovieFolder, "/media/cdrom/cine/");
    EXPECT_STREQ(gMapFolder, "/media/cdrom/map/");

    // Only optical file systems count; a later disc wins only when it holds cine.
    fs::create_directories(b / "CINE");
    // Disc a comes first but has no movie folder, so disc b takes over. The movie path keeps the
    // disk's own spelling, CINE.
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), (base + disc(a, "iso9660") + disc(b, "udf")).c_str()));
    EXPECT_EQ(std::string(gCdRoot), bRoot);
    EXPECT_EQ(std::string(gMovieFolder), bRoot + "CINE/");
    fs::create_directories(a / "cine");
    fs::remove_all(b / "CINE");
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), (disc(a, "iso9660") + disc(b, "udf")).c_str()));
    EXPECT_EQ(std::string(gCdRoot), aRoot);
    // Now b has the movie folder as well and is listed first, yet its type is ext4, so it is
    // passed over and a is chosen.
    fs::create_directories(b / "cine");
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), (disc(b, "ext4") + disc(a, "iso9660")).c_str()));
    EXPECT_EQ(std::string(gCdRoot), aRoot);
    // The first disc stays even without cine when no later one has it.
    fs::remove_all(a / "cine");
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), disc(a, "iso9660").c_str()));
    // No such folder exists on the disc at this point; the path is formed with the default
    // spelling.
    EXPECT_EQ(std::string(gMovieFolder), aRoot + "cine/");

    // Beside the program: any cine folder; a map folder only when it holds a picture set.
    fs::create_directories(install / "Cine");
    fs::create_directories(install / "map");
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), disc(a, "iso9660").c_str()));
    // A movie folder beside the program goes before the one on the disc, even when empty, while
    // the empty map folder leaves the pictures on the disc.
    EXPECT_EQ(std::string(gMovieFolder), (install / "Cine").string() + "/");
    EXPECT_EQ(std::string(gMapFolder), aRoot + "map/");
    // This one picture is enough to make the local map folder count.
    Put(install / "map" / "MAP0100.S16", "x");
    ASSERT_TRUE(SetDataFoldersFrom(install.c_str(), disc(a, "iso9660").c_str()));
    EXPECT_EQ(std::string(gMapFolder), (install / "map").string() + "/");
    // There is no Scenzr1 under this install folder, only under root, so the path is again formed
    // with the default spelling.
    EXPECT_EQ(std::string(gScenarioFolder), (install / "Scenzr1").string() + "/");
}

TEST(FileNames, EditFinalComponentOnly) {
    enum Op { STRIP, MAP, TEXT, INSERT_U, DROP, LANG };
    // Each row is edited in place, and only after the last slash: "/x.y/demo" has no extension
    // although its folder has a dot. STRIP cuts at the last dot, so "a.b.c" becomes "a.b", while
    // TEXT cuts at the first, so "units.eqp.bak" becomes "units.txt". INSERT_U leaves a name
    // without an extension alone, and DROP leaves "_m.txt" alone, since nothing would remain
    // before the dot. Rows that change nothing still have to report success.
    struct {
        Op op;
        const char* in;
        const char* out;
    } cases[] = {
        {DROP, "a_m.txt", "a.txt"},
        {DROP, "scen_m.txt", "scen.txt"},
        {DROP, "_m.txt", "_m.txt"},
        {DROP, "scen.txt", "scen.txt"},
        {DROP, "/x/a_b.c/_m.txt", "/x/a_b.c/_m.txt"},
        {DROP, "/x/dir/a_u.deu", "/x/dir/a.deu"},
        {INSERT_U, "scen.txt", "scen_u.txt"},
        {INSERT_U, "scen", "scen"},
        {INSERT_U, "./Scenzr1/demo", "./Scenzr1/demo"},
        {INSERT_U, "/a.b/demo.scn", "/a.b/demo_u.scn"},
        {TEXT, "units.eqp.bak", "units.txt"},
        {TEXT, "units", "units.txt"},
        {TEXT, "/home/u/.local/units", "/home/u/.local/units.txt"},
        {TEXT, "./Scenzr1/a.b.c", "./Scenzr1/a.txt"},
        {STRIP, "demo.scn", "demo"},
        {STRIP, "a.b.c", "a.b"},
        {STRIP, "/x.y/demo", "/x.y/demo"},
        {MAP, "demo.scn", "demo.map"},
        {MAP, "demo", "demo.map"},
        {MAP, "/x.y/demo", "/x.y/demo.map"},
        {LANG, "zr1gui.txt", "zr1gui.fra"},
        {LANG, "/x.y/zr1gui", "/x.y/zr1gui.fra"},
    };
    int oldLanguage = gLanguageId;
    // The LANG rows expect ".fra", which belongs to id 12. The previous id is put back once the
    // language checks are over.
    gLanguageId = 12;
    for (auto& c : cases) {
        char buf[PATH_SIZE];
        snprintf(buf, sizeof buf, "%s", c.in);
        bool ok = true;
        switch (c.op) {
        case STRIP: ok = StripExtension(buf); break;
        case MAP: ok = SetMapExtension(buf); break;
        // Unlike the others this one returns a pointer: the buffer itself on success, null on
        // failure.
        case TEXT: ok = SetTextExtension(buf, ".txt") == buf; break;
        case INSERT_U: ok = InsertBeforeExtension(buf, "_u"); break;
        case DROP: ok = DropNameSuffix(buf); break;
        case LANG: ok = SetLanguageExtension(buf); break;
        }
        EXPECT_TRUE(ok) << c.in;
        EXPECT_STREQ(buf, c.out) << c.op << " " << c.in;
    }
    char out[PATH_SIZE];
    struct {
        int id;
        const char* ext;
    } langs[] = {{7, "a.deu"}, {12, "a.fra"}, {0, "a.txt"}, {9, "a.txt"}};
    // Ids without an extension of their own, here 0 and 9, fall back to ".txt".
    for (auto& l : langs) {
        gLanguageId = l.id;
        ASSERT_TRUE(AddLanguageExtension("a", out));
        EXPECT_STREQ(out, l.ext);
    }
    gLanguageId = oldLanguage;
    // Backslashes separate folders here as well as slashes.
    EXPECT_TRUE(GetFileNamePart("C:\\games\\demo.scn", out));
    EXPECT_STREQ(out, "demo.scn");
    EXPECT_TRUE(GetFileNamePart("/a/b/c.sav", out));
    EXPECT_STREQ(out, "c.sav");
    EXPECT_TRUE(GetFileNamePart("plain", out));
    EXPECT_STREQ(out, "plain");

    // Null arguments and results that would not fit change nothing.
    EXPECT_FALSE(StripExtension(nullptr));
    EXPECT_FALSE(GetFileNamePart(nullptr, out));
    EXPECT_EQ(SetTextExtension(nullptr, ".txt"), nullptr);
    char full[PATH_SIZE];
    // The name is PATH_SIZE - 2 characters long, leaving room for one more before the terminator.
    // Inserting "_m" would need two, so the call must fail and leave the text as it was.
    memset(full, 'a', PATH_SIZE - 2);
    full[PATH_SIZE - 2] = 0;
    full[10] = '.';
    std::string before = full;
    EXPECT_FALSE(InsertBeforeExtension(full, "_m"));
    EXPECT_EQ(before, full);
    // Without the dot an extension has to be appended at the end, four characters where one fits.
    // With the dot still at 10 the name would be cut there and the result would fit easily.
    full[10] = 'a';
    before = full;
    EXPECT_FALSE(SetMapExtension(full));
    EXPECT_FALSE(SetLanguageExtension(full));
    EXPECT_EQ(SetTextExtension(full, ".txt"), nullptr);
    EXPECT_EQ(before, full);
}

TEST_F(FilesTest, ListFolderSortsSkipsAndStopsAtCapacity) {
    fs::path dir = root / "save";
    // A folder whose name matches the pattern is listed among the files, marked by ATTR_FOLDER.
    // The path is the one gSaveFolder was given by the fixture.
    fs::create_directories(dir / "Sub.sav");
    Put(dir / "b.SAV", "12345");
    Put(dir / "A.sav", "1");
    Put(dir / "c.sav", "");
    Put(dir / "notes.txt", "x");
    fs::permissions(dir / "c.sav", fs::perms::owner_read);
    struct tm when = {};
    // struct tm counts years from 1900 and months from 0, so 99 and 11 stand for December 1999,
    // while the list reports 1999 and 12. The time is local, and the -1 below lets mktime work out
    // daylight saving.
    when.tm_year = 1999 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 31;
    when.tm_hour = 23;
    when.tm_min = 58;
    when.tm_isdst = -1;
    time_t t = mktime(&when);
    // The first entry is the access time and the second the modification time.
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "b.SAV").c_str(), times, 0), 0);

    FolderEntry list[8] = {};
    int n = ListFolder(list, 8, gSaveFolder, "*.sav", false);
    ASSERT_EQ(n, 4);
    std::vector<std::string> names;
    for (int i = 0; i < n; i++)
        names.push_back(list[i].name);
    // The order ignores case: plain byte order would put "Sub.sav" before "b.SAV". The pattern
    // ignores case too, or "b.SAV" would be missing.
    EXPECT_EQ(names, (std::vector<std::string>{"A.sav", "b.SAV", "c.sav", "Sub.sav"}));
    EXPECT_EQ(list[1].sizeLow, 5u);
    EXPECT_EQ(list[1].sizeHigh, 0u);
    EXPECT_EQ(list[1].attributes & ATTR_FOLDER, 0u);
    EXPECT_EQ(list[2].attributes & ATTR_READONLY, ATTR_READONLY);
    EXPECT_EQ(list[3].attributes & ATTR_FOLDER, ATTR_FOLDER);
    EXPECT_EQ((std::vector<int>{list[1].year, list[1].month, list[1].day, list[1].hour, list[1].minute}),
              (std::vector<int>{1999, 12, 31, 23, 58}));

    // Refilling reuses the slots; descriptions stay the user's.
    list[0].description = static_cast<char*>(TrackedCalloc(4, 1, __LINE__, __FILE__));
    // Five entries match but two fit, and those two are the first in sorted order, not whichever
    // the system returned first. Slots past the count keep their old contents, as list[3] shows,
    // so a caller must go by the returned number.
    EXPECT_EQ(ListFolder(list, 2, gSaveFolder, "*.*", false), 2);
    EXPECT_STREQ(list[0].name, "A.sav");
    EXPECT_STREQ(list[1].name, "b.SAV");
    EXPECT_NE(list[0].description, nullptr);
    EXPECT_STREQ(list[3].name, "Sub.sav");

    FolderEntry folders[4] = {};
    EXPECT_EQ(ListFolder(folders, 4, root.c_str(), "*", true), 2); // Scenzr1 and save, never . or ..
    EXPECT_STREQ(folders[0].name, "save");
    EXPECT_STREQ(folders[1].name, "Scenzr1");
    // The calls that find nothing get the two unused slots, which keeps the names in the first two
    // for the clean-up below.
    EXPECT_EQ(ListFolder(folders + 2, 2, gSaveFolder, "*.scn", false), 0);
    EXPECT_EQ(ListFolder(folders + 2, 2, (root / "none/").c_str(), "*.*", false), 0);
    EXPECT_EQ(ListFolder(nullptr, 2, gSaveFolder, "*.*", false), 0);
    EXPECT_EQ(ListFolder(folders + 2, 0, gSaveFolder, "*.*", false), 0);

    // Slots that were never filled are passed as well, so null names and descriptions must be
    // accepted. Both pointers are null afterwards.
    FreeFolderList(list, 8);
    FreeFolderList(folders, 4);
    for (auto& e : list)
        EXPECT_TRUE(e.name == nullptr && e.description == nullptr);
}

// A save killed half-way leaves its temporary beside the old file; the next start removes it and
// nothing else, in every folder the game writes.
TEST_F(FilesTest, TemporariesOfWritesCutShortGoAtTheNextStart) {
    fs::create_directories(root / "save");
    fs::create_directories(root / "Userzr1");
    Put(root / "save" / "game.sav", "old");
    // The empty string stands for root itself, making four folders with one interrupted write in
    // each.
    for (const char* folder : {"save", "Userzr1", "Scenzr1", ""}) {
        std::string target = (root / folder / "game.sav").string();
        // The write is cut short in a child process, because SIGKILL allows no clean-up and would
        // end the test run too. If the file cannot be created or written, the child leaves by
        // _exit, which skips the exit handlers copied from the parent, and the WIFSIGNALED check
        // then fails.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameFile* f = CreateNewFile(target.c_str());
            if (f && WriteToFile(f, "new", 3))
                raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Two names that look like temporaries but must survive: the removal goes by the exact form
    // the writes use, not by ".tmp" alone.
    Put(root / "save" / "notes.tmp", "kept");
    Put(root / "save" / "a.sav.tmp12345", "kept: not a name the writes make");
    // Looks through the subfolders as well, which CountFiles does not. Four interrupted writes and
    // two kept files make 6; removing four leaves 2.
    auto count = [&] {
        int n = 0;
        for (auto& e : fs::recursive_directory_iterator(root))
            n += e.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    };
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(), 4);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(Get(root / "save" / "game.sav"), "old");
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(), 0);
}

static std::vector<std::string> gBoxes;
static int RecordBox(const char* caption, const char* text, bool yesNo) {
    gBoxes.push_back(std::string(caption) + "|" + text);
    return ANSWER_OK;
}

TEST_F(FilesTest, NewFileReplacesTargetOnlyOnSuccessfulClose) {
    fs::path target = root / "game.sav";
    Put(target, "old");
    // Abandoned half-way: the old file stays, no temporary is left.
    GameFile* f = CreateNewFile(target.c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteToFile(f, "ne", 2));
    // The new bytes go to a temporary, so the target still reads "old" while the handle is open.
    EXPECT_EQ(Get(target), "old");
    AbandonNewFile(f);
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(CountFiles(), 1);
    // A failed write is never committed.
    f = CreateNewFile(target.c_str());
    ASSERT_NE(f, nullptr);
    // A failed write marks the handle for good. The write after it cannot clear the mark, so the
    // close reports failure, and the temporary is dropped instead of replacing the target.
    EXPECT_FALSE(WriteToFile(f, nullptr, 3));
    WriteToFile(f, "x", 1);
    EXPECT_FALSE(CloseFile(f));
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(CountFiles(), 1);
    // So is one the file system refuses (here: past the file-size limit).
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit drops to 4 bytes. The hard limit stays, so that the process may raise
    // the soft one again.
    struct rlimit small = {4, saved.rlim_max};
    f = CreateNewFile(target.c_str());
    ASSERT_NE(f, nullptr);
    setrlimit(RLIMIT_FSIZE, &small);
    bool wrote = WriteToFile(f, "too long", 8);
    // The limit holds for the whole process, so it is lifted before anything else is written. The
    // close still fails afterwards because the handle remembers the refused write.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(CloseFile(f));
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(CountFiles(), 1);
    // A whole write commits.
    f = CreateNewFile(target.c_str());
    ASSERT_TRUE(WriteToFile(f, "new data", 8));
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(Get(target), "new data");
    EXPECT_EQ(CountFiles(), 1);

    // Existing files: read and write in place, or append.
    f = OpenFileAtEnd((root / "GAME.SAV").c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteToFile(f, "!", 1));
    EXPECT_EQ(GetFileLength(f), 9);
    EXPECT_TRUE(CloseFile(f));
    f = OpenExistingFile(target.c_str());
    char buf[9];
    ASSERT_TRUE(ReadFromFile(f, buf, 9));
    EXPECT_EQ(std::string(buf, 9), "new data!");
    // All 9 bytes have been read, so asking for one more fails, without making the close fail.
    EXPECT_FALSE(ReadFromFile(f, buf, 1));
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(OpenExistingFile((root / "none.sav").c_str()), nullptr);
    // A load's handle only reads.
    f = OpenFileForReading(target.c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(ReadFromFile(f, buf, 3));
    // The refused write does not spoil the handle: closing it still succeeds, and the file is
    // unchanged.
    EXPECT_FALSE(WriteToFile(f, "x", 1));
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(Get(target), "new data!");

    // A folder that does not exist: the "ERROR" box, no handle.
    gBoxes.clear();
    // The fixture does not reset the message box, so it is set for this one call and cleared right
    // after.
    gMessageBox = RecordBox;
    std::string bad = (root / "no" / "x.sav").string();
    EXPECT_EQ(CreateNewFile(bad.c_str()), nullptr);
    gMessageBox = nullptr;
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "ERROR|unable to create " + bad + " \n");
}

TEST(DataFolders, TheMissingWritableFoldersAreMadeAtStartUp) {
    // The process id keeps runs going on at the same time apart, and a folder left by an earlier
    // run with the same id is removed first.
    std::string root = std::filesystem::temp_directory_path() / ("vordane_folders_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/Scenzr1");
    // This test does without the fixture and changes the folder globals directly, so it copies the
    // whole arrays here and puts them back at the end for the tests that follow.
    char saved[3][PATH_SIZE];
    memcpy(saved[0], gSaveFolder, PATH_SIZE);
    memcpy(saved[1], gUserScenarioFolder, PATH_SIZE);
    memcpy(saved[2], gScenarioFolder, PATH_SIZE);
    snprintf(gSaveFolder, PATH_SIZE, "%s/save/", root.c_str());
    snprintf(gUserScenarioFolder, PATH_SIZE, "%s/Userzr1/", root.c_str());
    snprintf(gScenarioFolder, PATH_SIZE, "%s/Scenzr1/", root.c_str());
    EXPECT_TRUE(CreateMissingDataFolders());
    EXPECT_TRUE(std::filesystem::is_directory(root + "/save"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Userzr1"));
    EXPECT_TRUE(CreateMissingDataFolders()); // all there: nothing to do
    memcpy(gSaveFolder, saved[0], PATH_SIZE);
    memcpy(gUserScenarioFolder, saved[1], PATH_SIZE);
    memcpy(gScenarioFolder, saved[2], PATH_SIZE);
    std::filesystem::remove_all(root);
}
