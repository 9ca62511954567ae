// test_Dialog.cpp -- the dialog toolkit on a small template: focus keys, Enter, Escape, lists, combos, the driver
#include "ToolkitFixture.h"
#include "engine/Dialog.h"
#include "engine/Text.h"
#include <cstring>
#include <string>
#include <vector>

// Runs whole dialogs built from one small template and checks what the procedure saw and what the
// controls held at the end. Most tests queue keys and clicks first and then call RunDialog, which
// works through the queue until something ends the dialog, so the order of the posts is the
// script. Others install a driver that works the controls through calls while the dialog is open.
// SmallProc records each command in the caller's Seen, and the assertions read it after RunDialog
// returns. The driver is shared state, so each test that sets one clears it again.
enum { NAME = 10, COUNT = 11, SHOW = 12, RED = 13, BLUE = 14, ROWS = 15, KIND = 16, APPLY = 17 };

// The order here is the order in which Tab visits the controls, each radio button being a stop of
// its own; moving an entry breaks the key scripts. Rectangles use the same coordinates as the
// posted clicks: (140, 248) falls in Apply.
static const DialogControl CONTROLS[] = {
    {NAME, DLG_EDIT, 120, 120, 300, 140, "", 0, 0, 8},
    {COUNT, DLG_EDIT, 120, 150, 300, 170, "", 0, DLGF_NUMERIC, 0},
    {SHOW, DLG_CHECK, 120, 180, 300, 196, "Show", 0, 0, 0},
    {RED, DLG_RADIO, 120, 200, 200, 216, "Red", 1, 0, 0},
    {BLUE, DLG_RADIO, 210, 200, 300, 216, "Blue", 1, 0, 0},
    {ROWS, DLG_LIST, 320, 120, 480, 184, "", 0, 0, 0}, // four rows shown
    {KIND, DLG_COMBO, 320, 200, 480, 220, "", 0, 0, 0},
    {APPLY, DLG_BUTTON, 120, 240, 200, 262, "Apply", 0, 0, 0},
    {DLG_IDOK, DLG_BUTTON, 300, 240, 380, 262, "OK", 0, DLGF_DEFAULT, 0},
    {DLG_IDCANCEL, DLG_BUTTON, 400, 240, 480, 262, "Cancel", 0, DLGF_CANCEL, 0},
};
static const DialogTemplate SMALL = {77,  "Small", 100,      90,
                                     500, 280,     CONTROLS, int(sizeof CONTROLS / sizeof CONTROLS[0])};

// What the procedure saw, and the fields it read back on OK.
struct Seen {
    // Pairs of control id and notification in order of arrival; DLG_INIT is not among them.
    std::vector<std::pair<int, int>> commands;
    char name[32];
    // This and the fields below are filled only on OK; after a cancel they keep what the caller
    // put there.
    int count;
    bool countOk;
    bool shown;
    bool blue;
    int row, kind;
};

// The user pointer must be a real Seen for any event but DLG_INIT, since every command is stored
// through it.
static void SmallProc(Dialog* d, const DialogEvent& e) {
    Seen* s = static_cast<Seen*>(DlgUser(d));
    if (e.kind == DLG_INIT) {
        // The one-button template runs this procedure too, so these calls must also cope with ids
        // that the dialog does not hold.
        for (const char* r : {"one", "two", "three", "four", "five", "six"})
            DlgAdd(d, ROWS, r);
        for (const char* r : {"light", "heavy"})
            DlgAdd(d, KIND, r);
        // The combo starts on row 0, so a single Down in the key test gives row 1.
        DlgSetSel(d, KIND, 0);
        DlgCheckRadio(d, RED);
        return;
    }
    // Stored before the command is handled, so the one that ends the dialog is the last entry.
    s->commands.push_back({e.id, e.notify});
    if (e.id == DLG_IDOK) {
        DlgGetText(d, NAME, s->name, sizeof s->name);
        s->count = DlgGetInt(d, COUNT, &s->countOk);
        s->shown = DlgIsChecked(d, SHOW);
        s->blue = DlgIsChecked(d, BLUE);
        s->row = DlgGetSel(d, ROWS);
        s->kind = DlgGetSel(d, KIND);
        DlgEnd(d, DLG_IDOK);
    } else if (e.id == DLG_IDCANCEL) {
        DlgEnd(d, DLG_IDCANCEL);
    }
}

using DialogTest = ToolkitTest;

TEST_F(DialogTest, TabMovesTheFocusTheKeysFillTheControlsAndEnterRunsTheDefault) {
    Seen s = {};
    // The name has the focus first; its room is 8 characters.
    Type("Lancer_1234");
    Key(VK_TAB);
    Type("-1x2"); // digits and a leading minus only: "-12"
    Key(VK_TAB);
    Key(VK_SPACE); // Show
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_SPACE); // Blue
    Key(VK_TAB);
    Key(VK_DOWN); // rows: none -> 0
    Key(VK_NEXT); // a page of four -> 4
    Key(VK_DOWN); // 5
    Key(VK_DOWN); // stays at the last
    // Shift goes down and up as messages of its own around the Tab, which then steps backwards.
    Post(WM_KEYDOWN, VK_SHIFT);
    Key(VK_TAB); // back to Blue
    Post(WM_KEYUP, VK_SHIFT);
    Key(VK_TAB);
    Key(VK_TAB);    // the combo
    Key(VK_DOWN);   // heavy
    Key(VK_RETURN); // the focus is no button: OK, the default
    EXPECT_EQ(RunDialog(&SMALL, SmallProc, &s), DLG_IDOK);
    EXPECT_STREQ(s.name, "Lancer_1");
    EXPECT_TRUE(s.countOk);
    EXPECT_EQ(s.count, -12);
    EXPECT_TRUE(s.shown);
    EXPECT_TRUE(s.blue);
    EXPECT_EQ(s.row, 5);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(DialogDepth(), 0);
    ExpectCallerRestored();
}

TEST_F(DialogTest, EscapeClicksCancelAndMouseClicksReachTheProcedure) {
    Seen s = {};
    Click(140, 248);          // Apply
    // List top 120, 2 for the edge, one row of 16 and 5 more: y = 143, inside the second row.
    Click(330, 122 + 16 + 5); // rows: the second row
    // Reported as DLGN_DBLCLK alone, with no second DLGN_SELCHANGE.
    Click(330, 143);          // again at once: a double click
    Click(400, 210);          // opens the combo's drop-down below it
    // The point (400, 243) also lies inside Cancel's rectangle, so the open drop-down has to take
    // the click before the controls under it.
    Click(400, 222 + 16 + 5); // heavy
    Key(VK_ESCAPE);
    EXPECT_EQ(RunDialog(&SMALL, SmallProc, &s), DLG_IDCANCEL);
    std::vector<std::pair<int, int>> want = {{APPLY, DLGN_CLICKED},
                                             {ROWS, DLGN_SELCHANGE},
                                             {ROWS, DLGN_DBLCLK},
                                             {KIND, DLGN_SELCHANGE},
                                             {DLG_IDCANCEL, DLGN_CLICKED}};
    EXPECT_EQ(s.commands, want);
}

TEST_F(DialogTest, WithoutACancelControlEscapeDoesNothingAndAQuitEndsTheDialog) {
    static const DialogControl ONLY_OK[] = {{DLG_IDOK, DLG_BUTTON, 300, 240, 380, 262, "OK", 0, 0, 0}};
    DialogTemplate t = {78, "Only OK", 100, 90, 500, 280, ONLY_OK, 1};
    // Queued ahead of Enter: had Escape ended the dialog, the result would not be DLG_IDOK.
    Key(VK_ESCAPE);
    Key(VK_RETURN); // the focused button
    Seen s = {};
    EXPECT_EQ(RunDialog(&t, SmallProc, &s), DLG_IDOK);
    EXPECT_EQ(s.commands.size(), 1u);
    PlatformPostQuitMessage(5);
    // A quit gives DLG_IDCANCEL even though the template has no such control, and its code 5 is
    // still there to be taken afterwards.
    EXPECT_EQ(RunDialog(&t, SmallProc, &s), DLG_IDCANCEL);
    EXPECT_EQ(TakeQuit(), 5);
}

static void FillAndOk(Dialog* d) {
    DlgType(d, NAME, "Alder");
    DlgType(d, COUNT, "40");
    DlgClick(d, SHOW);
    DlgClick(d, BLUE);
    DlgSelect(d, ROWS, 2);
    DlgSelect(d, ROWS, 9); // no such row: nothing
    DlgEnable(d, APPLY, false);
    DlgClick(d, APPLY); // disabled: nothing
    DlgClick(d, DLG_IDOK);
}

TEST_F(DialogTest, TheDriverFillsAndClicksThroughTheSameCalls) {
    Seen s = {};
    SetDialogDriver(FillAndOk);
    int r = RunDialog(&SMALL, SmallProc, &s);
    SetDialogDriver(nullptr);
    EXPECT_EQ(r, DLG_IDOK);
    EXPECT_STREQ(s.name, "Alder");
    EXPECT_EQ(s.count, 40);
    EXPECT_TRUE(s.shown && s.blue);
    EXPECT_EQ(s.row, 2);
    // Typing, the missing row 9 and the click on the disabled button leave no entry here.
    std::vector<std::pair<int, int>> want = {
        {SHOW, DLGN_CLICKED}, {BLUE, DLGN_CLICKED}, {ROWS, DLGN_SELCHANGE}, {DLG_IDOK, DLGN_CLICKED}};
    EXPECT_EQ(s.commands, want);
}

TEST_F(DialogTest, ListCallsKeepTheirIndicesInRange) {
    static Seen s;
    SetDialogDriver([](Dialog* d) {
        EXPECT_EQ(DlgCount(d, ROWS), 6);
        EXPECT_TRUE(DlgDelete(d, ROWS, 0));
        // Five rows are left after the first delete, so the last valid index is 4.
        EXPECT_FALSE(DlgDelete(d, ROWS, 5));
        DlgSetSel(d, ROWS, 7);
        EXPECT_EQ(DlgGetSel(d, ROWS), -1);
        char row[16];
        EXPECT_TRUE(DlgGetRow(d, ROWS, 0, row, sizeof row));
        EXPECT_STREQ(row, "two");
        EXPECT_EQ(DlgAdd(d, NAME, "x"), -1); // no list
        bool ok = true;
        // Setting the text gets round the filter on typed keys, so a numeric field can hold a
        // letter and the read must report it.
        DlgSetText(d, COUNT, "12a");
        DlgGetInt(d, COUNT, &ok);
        EXPECT_FALSE(ok);
        DlgReset(d, ROWS);
        EXPECT_EQ(DlgCount(d, ROWS), 0);
    });
    EXPECT_EQ(RunDialog(&SMALL, SmallProc, &s), DLG_IDCANCEL); // the driver did not end it
    SetDialogDriver(nullptr);
}

// The chosen row of a list stands out as a band of its own, the others stay dark.
static int gChosenLit, gOtherLit;
// Counts pixels of colour 9 over columns 322 to 459, so a completely filled row gives 138 *
// DIALOG_ROW_HEIGHT.
static int LitInRow(int row) {
    int top = 120 + 2 + row * DIALOG_ROW_HEIGHT, n = 0;
    for (int y = top; y < top + DIALOG_ROW_HEIGHT; y++)
        for (int x = 322; x < 460; x++)
            n += gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x] == ColorToPixel(9);
    return n;
}
static void DrawOnChoiceProc(Dialog* d, const DialogEvent& e) {
    if (e.kind == DLG_INIT) {
        for (const char* r : {"one", "two", "three"})
            DlgAdd(d, ROWS, r);
    } else if (e.id == ROWS) {
        // Paints the new selection into the back buffer before its pixels are counted.
        DrawDialogStack();
        gChosenLit = LitInRow(1), gOtherLit = LitInRow(0);
        DlgEnd(d, DLG_IDOK);
    }
}

TEST_F(DialogTest, TheChosenListRowIsABrightBand) {
    // Row counts cannot be negative, so a -1 left at the end means the procedure never got the
    // selection.
    gChosenLit = gOtherLit = -1;
    Post(WM_LBUTTONDOWN, 0, MouseLParam(400, 122 + DIALOG_ROW_HEIGHT + 8));
    Post(WM_LBUTTONUP, 0, MouseLParam(400, 122 + DIALOG_ROW_HEIGHT + 8));
    EXPECT_EQ(RunDialog(&SMALL, DrawOnChoiceProc, nullptr), DLG_IDOK);
    EXPECT_GT(gChosenLit, 138 * DIALOG_ROW_HEIGHT / 2);
    EXPECT_GE(gOtherLit, 0);
    EXPECT_LT(gOtherLit, 138 * DIALOG_ROW_HEIGHT / 4);
}

TEST_F(DialogTest, MessageBoxAnswersAndPromptText) {
    Key(VK_RETURN);
    EXPECT_EQ(DialogMessageBox("Title", "Replace?", MSGBOX_YES_NO), DLG_IDYES);
    Key(VK_ESCAPE);
    EXPECT_EQ(DialogMessageBox("Title", "Replace?", MSGBOX_YES_NO), DLG_IDNO);
    Key(VK_ESCAPE);
    EXPECT_EQ(DialogMessageBox("Title", "Note", MSGBOX_OK), DLG_IDOK);
    char text[12] = "old";
    // Takes the "d" off "old"; "ne" then makes "olne".
    Key(VK_BACK);
    Type("ne");
    Key(VK_RETURN);
    EXPECT_TRUE(DialogPromptText("Name", text, 10));
    EXPECT_STREQ(text, "olne");
    // Escape must leave the caller's buffer as the first prompt set it.
    Key(VK_ESCAPE);
    EXPECT_FALSE(DialogPromptText("Name", text, 10));
    EXPECT_STREQ(text, "olne");
    ExpectCallerRestored();
}

// A field read as a number refuses what lies outside its range, with a message naming both.
TEST_F(DialogTest, NumberFieldsRefuseValuesOutsideTheirRangeWithAMessage) {
    // Static, so that the driver, a lambda without captures, can reach them; cleared below because
    // they outlive one run of the test.
    static std::vector<std::string> messages;
    static int read;
    messages.clear();
    SetDialogDriver([](Dialog* d) {
        // A refused number opens a message box inside the call to DlgReadInt, and the same driver
        // is run for that box, so it must tell the two dialogs apart and close the inner one.
        if (DlgTemplateId(d) == DIALOG_MESSAGE_BOX_ID) {
            char text[160];
            DlgGetText(d, 100, text, sizeof text);
            messages.push_back(text);
            DlgClick(d, DLG_IDOK);
            return;
        }
        // The first four are refused, one message each; 30, the upper limit itself, is accepted.
        for (const char* typed : {"31", "-1", "", "7x", "30"}) {
            DlgSetText(d, COUNT, typed);
            // Outside the range 1 to 30, so it shows that a refused read leaves the variable
            // alone.
            int v = -5;
            if (DlgReadInt(d, COUNT, 1, 30, "Turns", &v))
                read = v;
            else
                EXPECT_EQ(v, -5) << typed;
        }
        // The focus began on NAME; a refusal moves it to the field at fault.
        EXPECT_EQ(DlgFocus(d), COUNT);
        DlgEnd(d, DLG_IDOK);
    });
    Seen s = {};
    EXPECT_EQ(RunDialog(&SMALL, SmallProc, &s), DLG_IDOK);
    SetDialogDriver(nullptr);
    EXPECT_EQ(read, 30);
    ASSERT_EQ(messages.size(), 4u);
    for (const std::string& m : messages)
        EXPECT_EQ(m, "Turns must be a number from 1 to 30.");
}

// Labels that the procedure never names may share an id; each keeps its own template text.
TEST_F(DialogTest, LabelsSharingAnIdEachShowTheirOwnText) {
    static const DialogControl LABELS[] = {
        {0, DLG_LABEL, 120, 120, 300, 136, "First", 0, 0, 0},
        {0, DLG_LABEL, 120, 140, 300, 156, "Second", 0, 0, 0},
        {DLG_IDOK, DLG_BUTTON, 300, 240, 380, 262, "OK", 0, 0, 0},
    };
    DialogTemplate t = {79, "Labels", 100, 90, 500, 280, LABELS, 3};
    SetDialogDriver([](Dialog* d) {
        char text[16];
        DlgGetText(d, 0, text, sizeof text);
        EXPECT_STREQ(text, "First"); // the first of the id, not the last one written
        DlgEnd(d, DLG_IDOK);
    });
    // A dialog may run without a procedure when the driver ends it.
    EXPECT_EQ(RunDialog(&t, nullptr, nullptr), DLG_IDOK);
    SetDialogDriver(nullptr);
}

// The help text of the button that opened a dialog does not stay floating over it.
TEST_F(DialogTest, OpeningADialogTakesAwayTheHelpText) {
    // Marked as showing by hand; opening the dialog has to clear it, and the queued Escape only
    // lets RunDialog return.
    gPopupMessages[0].shown = 1;
    Key(VK_ESCAPE);
    Seen s = {};
    EXPECT_EQ(RunDialog(&SMALL, SmallProc, &s), DLG_IDCANCEL);
    EXPECT_EQ(gPopupMessages[0].shown, 0);
}
