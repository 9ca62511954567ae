// Dialog.h -- in-game dialogs: templates of controls as data, a procedure per dialog, a stack over the screen
#pragma once
#include <cstdint>

enum : uint8_t { DLG_LABEL, DLG_GROUP, DLG_BUTTON, DLG_CHECK, DLG_RADIO, DLG_EDIT, DLG_LIST, DLG_COMBO };

enum : uint16_t {
    DLGF_READ_ONLY = 0x01,
    DLGF_NUMERIC = 0x02, // signed whole numbers: digits and one leading minus
    DLGF_DEFAULT = 0x04, // Enter clicks it
    DLGF_CANCEL = 0x08,  // Escape clicks it
    DLGF_HIDDEN = 0x10,
    DLGF_DISABLED = 0x20,
    DLGF_NAME = 0x40, // letters, digits and '_' only
};

enum : int { DLG_IDOK = 1, DLG_IDCANCEL = 2, DLG_IDYES = 6, DLG_IDNO = 7 };
enum : int { DLGN_CLICKED = 0, DLGN_SELCHANGE = 1, DLGN_DBLCLK = 2 };
enum : int { DLG_INIT = 0, DLG_COMMAND = 1 };
enum : int16_t {
    DIALOG_MESSAGE_BOX_ID = 900,
    DIALOG_PROMPT_ID = 901,
    DIALOG_OPEN_FILE_ID = 902,
    DIALOG_SAVE_FILE_ID = 903
};

enum : int {
    DIALOG_MAX_CONTROLS = 128,
    DIALOG_TEXT_SIZE = 512,
    DIALOG_ROW_SIZE = 64,
    DIALOG_MAX_ROWS = 1024,
    DIALOG_STACK_MAX = 4,
    DIALOG_ROW_HEIGHT = 16,
    DIALOG_COMBO_ROWS = 12,
    DIALOG_DOUBLE_CLICK_MS = 500,
};

// Rectangles in screen pixels, right and bottom exclusive. Radios of one group share group.
struct DialogControl {
    int16_t id;
    uint8_t kind;
    int16_t left, top, right, bottom;
    const char* text;
    int16_t group;
    uint16_t flags;
    int16_t maxLength; // edits; 0 the whole text room
};

struct DialogTemplate {
    int16_t id;
    const char* caption;
    int16_t left, top, right, bottom;
    const DialogControl* controls;
    int count;
};

struct DialogEvent {
    int kind;   // DLG_INIT or DLG_COMMAND
    int id;     // the control
    int notify; // DLGN_*
};

struct Dialog;
typedef void (*DialogProc)(Dialog* d, const DialogEvent& e);

// Runs the dialog over the current screen until its procedure calls DlgEnd; the result given
// there, or DLG_IDCANCEL when a quit came (the quit is posted again). Dialogs may nest.
int RunDialog(const DialogTemplate* t, DialogProc proc, void* user);

// With a driver installed, RunDialog sends the init event, hands the dialog to the driver and
// returns what the driver ended it with (DLG_IDCANCEL when it did not end it). Null removes it.
typedef void (*DialogDriver)(Dialog* d);
void SetDialogDriver(DialogDriver driver);

// What a procedure and a driver call. An unknown id changes nothing and reads as empty.
void DlgEnd(Dialog* d, int result);
int DlgTemplateId(const Dialog* d);
void* DlgUser(const Dialog* d);
bool DlgSetText(Dialog* d, int id, const char* text);
// out gets the text cut to size; false for an unknown id.
bool DlgGetText(const Dialog* d, int id, char* out, int size);
bool DlgSetInt(Dialog* d, int id, int value);
// The signed number of the text; *ok false (and 0) when it is no number.
int DlgGetInt(const Dialog* d, int id, bool* ok);
// The number of an edit within min..max into *out; otherwise a message names the field and its
// range, the field gets the focus, and false (out unchanged).
bool DlgReadInt(Dialog* d, int id, int min, int max, const char* field, int* out);
void DlgCheck(Dialog* d, int id, bool on);
bool DlgIsChecked(const Dialog* d, int id);
// Checks id and clears every other radio of its group.
void DlgCheckRadio(Dialog* d, int id);
void DlgEnable(Dialog* d, int id, bool on);
void DlgShow(Dialog* d, int id, bool on);
void DlgSetCaption(Dialog* d, const char* caption);
// Lists and combos.
void DlgReset(Dialog* d, int id);
int DlgAdd(Dialog* d, int id, const char* row); // the row's index, or -1 when full
bool DlgDelete(Dialog* d, int id, int row);
void DlgSetSel(Dialog* d, int id, int row); // out of range clears the selection
int DlgGetSel(const Dialog* d, int id);     // -1 none
int DlgCount(const Dialog* d, int id);
bool DlgGetRow(const Dialog* d, int id, int row, char* out, int size);
int DlgFocus(const Dialog* d); // the focused control's id, -1 none

// What a person does, as the mouse and the keys deliver it; the driver calls these too.
// A disabled or hidden control takes nothing.
void DlgClick(Dialog* d, int id);           // a button, check or radio
void DlgSelect(Dialog* d, int id, int row); // a list or combo row, sends the change
void DlgDoubleClick(Dialog* d, int id, int row);
void DlgKey(Dialog* d, uint32_t vk, uint8_t mods);
void DlgChar(Dialog* d, uint32_t ch);
void DlgType(Dialog* d, int id, const char* text); // focus id, select all, then each character
void DlgMouse(Dialog* d, uint32_t message, int x, int y);

// The stack: the main loop's procedure hands messages to the top dialog, the frame draw draws them.
int DialogDepth();
int32_t DialogWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void DrawDialogStack();

// A box with a title, wrapped text and OK, Yes/No or OK/Cancel; the button pressed.
enum : int { MSGBOX_OK = 0, MSGBOX_YES_NO = 1, MSGBOX_OK_CANCEL = 2 };
int DialogMessageBox(const char* title, const char* text, int buttons);
// A one-line text prompt; false on cancel, out then unchanged.
bool DialogPromptText(const char* title, char* out, int maxLength);
