// test_EditMenu.cpp -- the editor menu's equipment text import: a damaged pick loses nothing and says why
#include "ScreenFixture.h"
#include "editor/EditorModes.h"
#include "engine/Dialog.h"
#include "world/Equipment.h"
#include "world/TextTables.h"
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Cuts one record of an equipment text short, imports that copy through the editor menu and checks
// that the table, the count, a name and the stored equipment file stay as they were. A dialog
// driver picks the damaged file and collects each message box's text in gBoxes, which has file
// scope because the driver lambda captures nothing.
static std::vector<std::string> gBoxes;

class EditMenuTest : public CopiedGameTest {
protected:
    void TearDown() override {
        SetDialogDriver(nullptr);
        CopiedGameTest::TearDown();
    }
    std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(EditMenuTest, ADamagedEquipmentTextLosesNothingAndTheMessageNamesTheFile) {
    // The demo text with its third record cut short, as a broken copy would be.
    std::string text = FileBytes(VORDANE_SOURCE_DIR "/data/equipment.tsv");
    size_t third = 0;
    for (int line = 0; line < 3; line++)
        third = text.find('\n', third) + 1;
    text.erase(third + 20, text.find('\n', third) - third - 20);
    std::ofstream(folder + "/broken.txt", std::ios::binary) << text;
    static EquipRecord before[MAX_EQUIP];
    memcpy(before, gEquipTable, sizeof before);
    int count = gEquipCount;
    std::string name = GetText(TEXT_EQUIP_NAMES, 3);
    std::string file = FileBytes(folder + "/zr1-eqp.eqp");
    // FileBytes gives an empty string for a file it cannot open, so two missing files would
    // compare equal at the end.
    ASSERT_FALSE(file.empty());
    gBoxes.clear();
    SetDialogDriver([](Dialog* d) {
        if (DlgTemplateId(d) == DIALOG_OPEN_FILE_ID) {
            DlgType(d, 101, "broken");
            DlgClick(d, DLG_IDOK);
        } else if (DlgTemplateId(d) == DIALOG_MESSAGE_BOX_ID) {
            char box[320];
            DlgGetText(d, 100, box, sizeof box);
            gBoxes.push_back(box);
            DlgClick(d, DLG_IDOK);
        }
    });
    GoTo(GAME_MODE_EDITOR_MENU);
    ClickHotspot(EDIT_MENU_IMPORT_EQUIPMENT);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], folder + "/broken.txt: line 4 ends before column \"name\"; nothing was imported");
    EXPECT_EQ(gEquipCount, count);
    EXPECT_EQ(memcmp(before, gEquipTable, sizeof before), 0);
    EXPECT_EQ(GetText(TEXT_EQUIP_NAMES, 3), name);
    EXPECT_EQ(FileBytes(folder + "/zr1-eqp.eqp"), file);
}
