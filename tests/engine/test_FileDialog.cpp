// test_FileDialog.cpp -- the in-game Open and Save dialogs: fixed folders, stems, refusals, replace and cancel
#include "ToolkitFixture.h"
#include "engine/Dialog.h"
#include "engine/FileDialog.h"
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The list's rows are 16 pixels from y 137; OK at (440, 487), Cancel at (540, 487), the switch at (275, 396).
static int RowY(int row) { return 137 + row * 16 + 8; }

class FileDialogTest : public ToolkitTest {
protected:
    fs::path dir;
    char savedScenario[PATH_SIZE], savedUser[PATH_SIZE];
    void SetUp() override {
        ToolkitTest::SetUp();
        dir = fs::temp_directory_path() / ("vordane_dialog_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scen");
        fs::create_directories(dir / "user");
        std::ofstream(dir / "scen" / "alpha.map") << "m";
        std::ofstream(dir / "scen" / "Beta.MAP") << "m";
        std::ofstream(dir / "scen" / "notes.txt") << "t";
        std::ofstream(dir / "scen" / "bad name.map") << "m";
        std::ofstream(dir / "user" / "mine.scn") << "s";
        memcpy(savedScenario, gScenarioFolder, PATH_SIZE);
        memcpy(savedUser, gUserScenarioFolder, PATH_SIZE);
        snprintf(gScenarioFolder, PATH_SIZE, "%s/", (dir / "scen").c_str());
        snprintf(gUserScenarioFolder, PATH_SIZE, "%s/", (dir / "user").c_str());
    }
    void TearDown() override {
        memcpy(gScenarioFolder, savedScenario, PATH_SIZE);
        memcpy(gUserScenarioFolder, savedUser, PATH_SIZE);
        fs::remove_all(dir);
        ToolkitTest::TearDown();
    }
    std::string In(const char* sub, const char* name) { return (dir / sub).string() + "/" + name; }
};

TEST_F(FileDialogTest, OpenListsStemsOfTheKindInAnyCaseAndChoosesOne) {
    char out[FILE_DIALOG_PATH_SIZE] = "junk";
    Click(300, RowY(1)); // Beta: after alpha, ignoring case; notes.txt and "bad name" are not listed
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, In("scen", "Beta.MAP"));
    ExpectCallerRestored();
    EXPECT_EQ(DialogDepth(), 0);
}

TEST_F(FileDialogTest, TypedNamesAreStemsAndOpenFindsThemIgnoringCase) {
    char out[FILE_DIALOG_PATH_SIZE];
    Click(400, 427); // the name field
    Type("missing");
    Key(VK_RETURN); // no such file: the dialog stays
    for (int i = 0; i < 7; i++)
        Key(VK_BACK);
    Type("../alpha"); // '.' and '/' are not taken: "alpha"
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, In("scen", "alpha.map"));

    Click(400, 427);
    Type("ALPHA");
    Click(440, 487);
    ASSERT_TRUE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, In("scen", "alpha.map"));
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
    char out[FILE_DIALOG_PATH_SIZE];
    Click(400, 427);
    Type("fresh");
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseSaveFile(nullptr, out, FILE_KIND_CAMPAIGN));
    EXPECT_EQ(out, In("scen", "fresh.cam"));
    EXPECT_FALSE(fs::exists(dir / "scen" / "fresh.cam")); // the dialog only names it

    // An existing name: "No" keeps the dialog, then Cancel.
    Click(400, 427);
    Type("alpha");
    Key(VK_RETURN);
    Key(VK_ESCAPE); // the question's No
    Click(540, 487);
    EXPECT_FALSE(ChooseSaveFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_STREQ(out, "");
    Click(400, 427);
    Type("alpha");
    Key(VK_RETURN);
    Key(VK_RETURN); // Yes
    ASSERT_TRUE(ChooseSaveFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_EQ(out, In("scen", "alpha.map"));
}

TEST_F(FileDialogTest, ScenariosSaveToTheUserFolderAndTheSwitchShowsTheOther) {
    char out[FILE_DIALOG_PATH_SIZE];
    Click(300, RowY(0)); // mine, in the user folder
    Key(VK_RETURN);
    Key(VK_RETURN); // replace it
    ASSERT_TRUE(ChooseSaveFile(nullptr, out, FILE_KIND_SCENARIO));
    EXPECT_EQ(out, In("user", "mine.scn"));

    Click(275, 396); // to the game's scenario folder
    Click(400, 427);
    Type("new_1");
    Key(VK_RETURN);
    ASSERT_TRUE(ChooseSaveFile(nullptr, out, FILE_KIND_SCENARIO));
    EXPECT_EQ(out, In("scen", "new_1.scn"));
}

TEST_F(FileDialogTest, CancelEscapeLongNamesAndBadKindsGiveAnEmptyPath) {
    char out[FILE_DIALOG_PATH_SIZE] = "junk";
    Key(VK_ESCAPE);
    EXPECT_FALSE(ChooseOpenFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_STREQ(out, "");
    Click(400, 427);
    Type("a23456789012345678901"); // 21 characters: refused, the dialog stays
    Key(VK_RETURN);
    Click(540, 487);
    EXPECT_FALSE(ChooseSaveFile(nullptr, out, FILE_KIND_MAP));
    EXPECT_STREQ(out, "");
    ExpectCallerRestored();
    strcpy(out, "junk");
    EXPECT_FALSE(ChooseOpenFile(nullptr, out, 9));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(IsFileNameStem("a_1"));
    EXPECT_FALSE(IsFileNameStem("a.b"));
    EXPECT_FALSE(IsFileNameStem(""));
    EXPECT_FALSE(IsFileNameStem("12345678901234567890"));
}
