// test_FileDialog.cpp -- the in-game Open and Save dialogs: choosing, typing, refusing, folders and cancel
#include "ToolkitFixture.h"
#include "engine/FileDialog.h"
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// List rows are 18 pixels from y 140: row 0 "..", then folders, then files.
static int RowY(int row) { return 140 + row * 18 + 5; }

class FileDialogTest : public ToolkitTest {
protected:
    fs::path dir;
    void SetUp() override {
        ToolkitTest::SetUp();
        dir = fs::temp_directory_path() / ("vordane_dialog_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "alpha.map") << "m";
        std::ofstream(dir / "notes.txt") << "t";
        std::ofstream(dir / "sub" / "deep.map") << "d";
        snprintf(gDialogFolder, PATH_SIZE, "%s", dir.c_str());
    }
    void TearDown() override {
        fs::remove_all(dir);
        ToolkitTest::TearDown();
    }
    std::string Real(const fs::path& p) { return fs::canonical(p.parent_path()).string() + "/" + p.filename().string(); }
};

TEST_F(FileDialogTest, OpenChoosesAListedFile) {
    char out[FILE_DIALOG_PATH_SIZE] = "junk";
    Click(300, RowY(2)); // alpha.map: notes.txt is filtered out
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, Real(dir / "alpha.map"));
    ExpectCallerRestored();
}

TEST_F(FileDialogTest, CancelAndEscapeGiveAnEmptyPath) {
    char out[FILE_DIALOG_PATH_SIZE] = "junk";
    Key(VK_ESCAPE);
    EXPECT_FALSE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_STREQ(out, "");
    strcpy(out, "junk");
    Click(540, 487); // Cancel
    EXPECT_FALSE(ChooseSaveFile(nullptr, out, FILE_KIND_SCENARIO));
    EXPECT_STREQ(out, "");
    ExpectCallerRestored();
    strcpy(out, "junk");
    EXPECT_FALSE(ChooseOpenFile(nullptr, out, 9));
    EXPECT_STREQ(out, "");
}

TEST_F(FileDialogTest, TypedNamesAreCheckedAndGetTheDefaultExtension) {
    char out[FILE_DIALOG_PATH_SIZE];
    // Open: a missing file and a path are refused, the dialog stays; then an existing name.
    Type("missing");
    Key(VK_RETURN);
    for (int i = 0; i < 7; i++)
        Key(VK_BACK);
    Type("../alpha");
    Key(VK_RETURN);
    for (int i = 0; i < 8; i++)
        Key(VK_BACK);
    Type("alpha");
    Click(440, 487); // OK
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, Real(dir / "alpha.map"));

    // Save takes a new name; ".." alone is refused.
    Type("..");
    Key(VK_RETURN);
    Key(VK_BACK);
    Key(VK_BACK);
    Type("fresh");
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseSaveFile(nullptr, out, FILE_KIND_CAMPAIGN));
    EXPECT_EQ(out, Real(dir / "fresh.cam"));
    EXPECT_FALSE(fs::exists(dir / "fresh.cam")); // the dialog only names it
}

TEST_F(FileDialogTest, FoldersChangeThroughTheListAndAreRemembered) {
    char out[FILE_DIALOG_PATH_SIZE];
    Click(300, RowY(1)); // [sub]
    Click(300, RowY(1)); // deep.map
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, Real(dir / "sub" / "deep.map"));
    EXPECT_EQ(std::string(gDialogFolder), fs::canonical(dir / "sub").string() + "/");

    Click(300, RowY(0)); // ".." back up
    Key(VK_ESCAPE);
    EXPECT_FALSE(ChooseSaveFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(std::string(gDialogFolder), fs::canonical(dir).string() + "/");
}
