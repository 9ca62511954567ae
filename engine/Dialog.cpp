// Dialog.cpp -- in-game dialogs: control state, focus and keys, mouse hits, drawing, the modal stack
#include "engine/Dialog.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs modal dialogs described by constant templates, whose coordinates are screen pixels.
// RunDialog builds a Dialog with one ControlState per template control, sends DLG_INIT to the
// dialog's procedure, then hands the dialog to the driver or stacks it and runs a modal loop.
// DialogWndProc passes input to the top dialog through DlgMouse, DlgKey and DlgChar; these change
// control state, and Send reports clicks and selections to the procedure, which finishes with
// DlgEnd. Changes set the dirty mark, which makes the loop's draw callback paint the dialog again.
struct ControlState {
    char text[DIALOG_TEXT_SIZE];
    uint8_t checked;
    // Starts as a copy of the template's flags; DlgEnable and DlgShow change this copy, so the
    // template stays constant.
    uint16_t flags;
    // Byte offset into text where the next character goes, from 0 to the text's length.
    int16_t caret;
    // Index into rows, or -1 when nothing is chosen.
    int16_t selection;
    int16_t firstRow;
    std::vector<std::string> rows;
};

// One open dialog, alive for the length of a RunDialog call. Controls are addressed here by their
// index in the template, while the procedure and the Dlg functions use ids.
struct Dialog {
    const DialogTemplate* t;
    DialogProc proc;
    void* user;
    char caption[DIALOG_ROW_SIZE];
    ControlState c[DIALOG_MAX_CONTROLS];
    int focus;      // control index, -1 none
    int pressed;    // control index under a held button, -1 none
    int openCombo;  // control index of the open drop-down, -1 none
    int comboFirst; // the drop-down's first row
    int lastClickRow, lastClickControl;
    uint32_t lastClickTime;
    // Cleared by DlgEnd; the modal loop watches it through a pointer, so the Dialog must outlive
    // the loop.
    uint8_t running;
    uint8_t dirty;
    int result;
};

// The open dialogs, oldest first; input goes to sStack[sDepth - 1]. The pointers are borrowed: the
// RunDialog call that pushed a dialog also pops and deletes it.
static Dialog* sStack[DIALOG_STACK_MAX];
static int sDepth;
// When set, RunDialog calls it in place of the modal loop, and the dialog never enters the stack.
static DialogDriver sDriver;
// Followed from the Shift key's own down and up messages, because DlgKey needs it to tell
// Shift+Tab from Tab.
static bool sShiftHeld;

void SetDialogDriver(DialogDriver driver) { sDriver = driver; }
int DialogDepth() { return sDepth; }

// The first control with the id wins, so where labels share an id the later ones can't be reached
// through it.
static int IndexOf(const Dialog* d, int id) {
    for (int i = 0; i < d->t->count; i++)
        if (d->t->controls[i].id == id)
            return i;
    return -1;
}
static const DialogControl& Ctl(const Dialog* d, int i) { return d->t->controls[i]; }
static bool IsList(const DialogControl& k) { return k.kind == DLG_LIST || k.kind == DLG_COMBO; }
static bool Usable(const Dialog* d, int i) { return !(d->c[i].flags & (DLGF_HIDDEN | DLGF_DISABLED)); }
// Also decides what the mouse can hit, so labels and group boxes never take a click or the focus.
static bool Focusable(const Dialog* d, int i) {
    uint8_t k = Ctl(d, i).kind;
    return Usable(d, i) && k != DLG_LABEL && k != DLG_GROUP;
}
// Longest text a control may hold, without the terminating zero. A template limit of 0, or one too
// big for the buffer, falls back to DIALOG_TEXT_SIZE - 1.
static int MaxLength(const Dialog* d, int i) {
    int m = Ctl(d, i).maxLength;
    return m > 0 && m < DIALOG_TEXT_SIZE - 1 ? m : DIALOG_TEXT_SIZE - 1;
}
// The procedure may call DlgEnd or open another dialog from here; d stays valid afterwards because
// RunDialog alone deletes it.
static void Send(Dialog* d, int i, int notify) {
    d->dirty = 1;
    if (d->proc)
        d->proc(d, {DLG_COMMAND, Ctl(d, i).id, notify});
}

// Only records the answer and lets the loop run out, so a procedure may still use d after calling
// this.
void DlgEnd(Dialog* d, int result) {
    d->result = result;
    d->running = 0;
}
int DlgTemplateId(const Dialog* d) { return d->t->id; }
void* DlgUser(const Dialog* d) { return d->user; }
int DlgFocus(const Dialog* d) { return d->focus >= 0 ? Ctl(d, d->focus).id : -1; }

// Text beyond the control's limit is cut off, and the caret goes to the end of what was kept.
static void SetTextAt(Dialog* d, int i, const char* text) {
    snprintf(d->c[i].text, size_t(MaxLength(d, i)) + 1, "%s", text ? text : "");
    d->c[i].caret = int16_t(strlen(d->c[i].text));
    d->dirty = 1;
}
bool DlgSetText(Dialog* d, int id, const char* text) {
    int i = IndexOf(d, id);
    if (i < 0)
        return false;
    SetTextAt(d, i, text);
    return true;
}
// An unknown id gives an empty string and false; with a size of 0 nothing is written.
bool DlgGetText(const Dialog* d, int id, char* out, int size) {
    int i = IndexOf(d, id);
    if (size > 0)
        snprintf(out, size_t(size), "%s", i >= 0 ? d->c[i].text : "");
    return i >= 0;
}
bool DlgSetInt(Dialog* d, int id, int value) {
    char s[16];
    snprintf(s, sizeof s, "%d", value);
    return DlgSetText(d, id, s);
}
// The whole text must be a number: "42" passes, while "42x" and an empty field leave ok false and
// return 0.
int DlgGetInt(const Dialog* d, int id, bool* ok) {
    int i = IndexOf(d, id);
    *ok = false;
    if (i < 0)
        return 0;
    const char* s = d->c[i].text;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (end == s || *end || v < -2147483647L || v > 2147483647L)
        return 0;
    *ok = true;
    return int(v);
}
// Both limits are allowed values. On a bad entry it blocks in a message box, moves the focus back
// to the field and returns false with out untouched, so the caller can keep the dialog open.
bool DlgReadInt(Dialog* d, int id, int min, int max, const char* field, int* out) {
    bool ok = false;
    int v = DlgGetInt(d, id, &ok);
    if (ok && v >= min && v <= max) {
        *out = v;
        return true;
    }
    char text[160];
    snprintf(text, sizeof text, "%s must be a number from %d to %d.", field ? field : "The value", min, max);
    DialogMessageBox(d->caption, text, MSGBOX_OK);
    int i = IndexOf(d, id);
    if (i >= 0 && Focusable(d, i))
        d->focus = i;
    d->dirty = 1;
    return false;
}

void DlgCheck(Dialog* d, int id, bool on) {
    int i = IndexOf(d, id);
    if (i >= 0) {
        d->c[i].checked = on;
        d->dirty = 1;
    }
}
bool DlgIsChecked(const Dialog* d, int id) {
    int i = IndexOf(d, id);
    return i >= 0 && d->c[i].checked;
}
// Checks one radio button and clears the others with the same group number. The procedure isn't
// told; DlgClick does that after calling here.
void DlgCheckRadio(Dialog* d, int id) {
    int i = IndexOf(d, id);
    if (i < 0)
        return;
    for (int j = 0; j < d->t->count; j++)
        if (Ctl(d, j).kind == DLG_RADIO && Ctl(d, j).group == Ctl(d, i).group)
            d->c[j].checked = j == i;
    d->dirty = 1;
}
static void SetFlag(Dialog* d, int id, uint16_t flag, bool on) {
    int i = IndexOf(d, id);
    if (i < 0)
        return;
    d->c[i].flags = on ? d->c[i].flags | flag : d->c[i].flags & ~flag;
    // A control that was hidden or disabled can't keep the focus, or keys would still reach it.
    // With the focus at -1 the next Tab starts from the first control.
    if (!Focusable(d, i) && d->focus == i)
        d->focus = -1;
    d->dirty = 1;
}
void DlgEnable(Dialog* d, int id, bool on) { SetFlag(d, id, DLGF_DISABLED, !on); }
void DlgShow(Dialog* d, int id, bool on) { SetFlag(d, id, DLGF_HIDDEN, !on); }
void DlgSetCaption(Dialog* d, const char* caption) {
    snprintf(d->caption, sizeof d->caption, "%s", caption ? caption : "");
    d->dirty = 1;
}

// Gives nullptr for an unknown id and for a control without rows, so the row functions need a
// single check.
static ControlState* ListState(Dialog* d, int id) {
    int i = IndexOf(d, id);
    return i >= 0 && IsList(Ctl(d, i)) ? &d->c[i] : nullptr;
}
// The cast is sound because the other overload only looks the control up and changes nothing.
static const ControlState* ListState(const Dialog* d, int id) { return ListState(const_cast<Dialog*>(d), id); }

// Rows a list shows at once; a combo shows one.
static int VisibleRows(const DialogControl& k) {
    if (k.kind == DLG_COMBO)
        return 1;
    // Two pixels of margin above and below are taken off first: a box 64 pixels high has 60 for
    // its rows. At least one row is reported, so paging by this number moves the list.
    int n = (k.bottom - k.top - 4) / DIALOG_ROW_HEIGHT;
    return n > 0 ? n : 1;
}
// Scrolls just far enough to bring the selection into view. With 5 rows shown from row 0,
// selecting row 7 sets firstRow to 7 - 5 + 1 = 3, so rows 3 to 7 show.
static void KeepSelectionShown(Dialog* d, int i) {
    ControlState& s = d->c[i];
    int shown = VisibleRows(Ctl(d, i));
    if (s.selection >= 0 && s.selection < s.firstRow)
        s.firstRow = s.selection;
    if (s.selection >= s.firstRow + shown)
        s.firstRow = int16_t(s.selection - shown + 1);
    if (s.firstRow < 0)
        s.firstRow = 0;
}

void DlgReset(Dialog* d, int id) {
    if (ControlState* s = ListState(d, id)) {
        s->rows.clear();
        s->selection = -1;
        s->firstRow = 0;
        d->dirty = 1;
    }
}
// Returns the new row's index, or -1 when the control has no rows or already holds
// DIALOG_MAX_ROWS.
int DlgAdd(Dialog* d, int id, const char* row) {
    ControlState* s = ListState(d, id);
    if (!s || int(s->rows.size()) >= DIALOG_MAX_ROWS)
        return -1;
    s->rows.emplace_back(row ? row : "");
    d->dirty = 1;
    return int(s->rows.size()) - 1;
}
bool DlgDelete(Dialog* d, int id, int row) {
    ControlState* s = ListState(d, id);
    if (!s || row < 0 || row >= int(s->rows.size()))
        return false;
    s->rows.erase(s->rows.begin() + row);
    // The selection follows its row: with row 5 chosen, deleting row 2 makes it 4, and deleting
    // row 5 itself leaves nothing chosen.
    if (s->selection == row)
        s->selection = -1;
    else if (s->selection > row)
        s->selection--;
    d->dirty = 1;
    return true;
}
// Changes the selection without telling the procedure, so a procedure can call it while handling
// DLGN_SELCHANGE and not be called again. A row out of range clears the selection.
void DlgSetSel(Dialog* d, int id, int row) {
    int i = IndexOf(d, id);
    ControlState* s = ListState(d, id);
    if (!s)
        return;
    s->selection = int16_t(row >= 0 && row < int(s->rows.size()) ? row : -1);
    KeepSelectionShown(d, i);
    d->dirty = 1;
}
int DlgGetSel(const Dialog* d, int id) {
    const ControlState* s = ListState(d, id);
    return s ? s->selection : -1;
}
int DlgCount(const Dialog* d, int id) {
    const ControlState* s = ListState(d, id);
    return s ? int(s->rows.size()) : 0;
}
bool DlgGetRow(const Dialog* d, int id, int row, char* out, int size) {
    const ControlState* s = ListState(d, id);
    bool ok = s && row >= 0 && row < int(s->rows.size());
    if (size > 0)
        snprintf(out, size_t(size), "%s", ok ? s->rows[size_t(row)].c_str() : "");
    return ok;
}

// Does what a user's click would do, for the mouse, the keys and a driver alike. The check mark
// changes before Send, so the procedure already reads the new state; labels, edits and lists send
// nothing.
void DlgClick(Dialog* d, int id) {
    int i = IndexOf(d, id);
    if (i < 0 || !Usable(d, i))
        return;
    switch (Ctl(d, i).kind) {
    case DLG_CHECK: d->c[i].checked = !d->c[i].checked; break;
    case DLG_RADIO: DlgCheckRadio(d, id); break;
    case DLG_BUTTON: break;
    default: return;
    }
    Send(d, i, DLGN_CLICKED);
}
// Unlike DlgSetSel this notifies the procedure, even when the row was already chosen. A row out of
// range is ignored and doesn't clear the selection.
void DlgSelect(Dialog* d, int id, int row) {
    int i = IndexOf(d, id);
    if (i < 0 || !Usable(d, i) || !IsList(Ctl(d, i)) || row < 0 || row >= DlgCount(d, id))
        return;
    DlgSetSel(d, id, row);
    Send(d, i, DLGN_SELCHANGE);
}
void DlgDoubleClick(Dialog* d, int id, int row) {
    int i = IndexOf(d, id);
    if (i < 0 || !Usable(d, i) || Ctl(d, i).kind != DLG_LIST || row < 0 || row >= DlgCount(d, id))
        return;
    // The row is chosen first, so the procedure finds it with DlgGetSel when the double click
    // arrives.
    if (DlgGetSel(d, id) != row)
        DlgSelect(d, id, row);
    // In the modal loop, a selection handler that has just ended the dialog gets no double click
    // after it.
    if (d->running || sDriver)
        Send(d, i, DLGN_DBLCLK);
}

// Steps through the controls in template order, wrapping at the ends, until one can take the
// focus. After n tries it gives up and leaves the focus as it was.
static void MoveFocus(Dialog* d, int step) {
    int n = d->t->count;
    int at = d->focus;
    for (int k = 0; k < n; k++) {
        // Adding n keeps the remainder from going negative. With 3 controls and no focus, step 1
        // starts at -1 and reaches 0, while step -1 starts at 0 and reaches 2.
        at = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step + n) % n;
        if (Focusable(d, at)) {
            d->focus = at;
            d->dirty = 1;
            return;
        }
    }
}
// The role comes from the template's flags and the usable test from the live ones, so a disabled
// default button doesn't answer Enter.
static int FlaggedButton(const Dialog* d, uint16_t flag) {
    for (int i = 0; i < d->t->count; i++)
        if (Ctl(d, i).kind == DLG_BUTTON && (Ctl(d, i).flags & flag) && Usable(d, i))
            return i;
    return -1;
}
static void EditKey(Dialog* d, int i, uint32_t vk) {
    ControlState& s = d->c[i];
    int len = int(strlen(s.text));
    if (s.caret > len)
        s.caret = int16_t(len);
    switch (vk) {
    case VK_LEFT:
        if (s.caret > 0)
            s.caret--;
        break;
    case VK_RIGHT:
        if (s.caret < len)
            s.caret++;
        break;
    case VK_HOME: s.caret = 0; break;
    case VK_END: s.caret = int16_t(len); break;
    case VK_BACK:
        if (s.caret > 0 && !(s.flags & DLGF_READ_ONLY)) {
            // The count includes the terminating zero. In "abcd" with the caret at 2, the 3 bytes
            // "cd" and zero move down one place, giving "acd" with the caret at 1.
            memmove(s.text + s.caret - 1, s.text + s.caret, size_t(len - s.caret + 1));
            s.caret--;
        }
        break;
    case VK_DELETE:
        if (s.caret < len && !(s.flags & DLGF_READ_ONLY))
            memmove(s.text + s.caret, s.text + s.caret + 1, size_t(len - s.caret));
        break;
    default: return;
    }
    d->dirty = 1;
}
static void ListKey(Dialog* d, int i, uint32_t vk) {
    int count = int(d->c[i].rows.size());
    int sel = d->c[i].selection;
    // A combo shows one row when closed, so it pages by the height of its drop-down instead.
    int page = VisibleRows(Ctl(d, i)) > 1 ? VisibleRows(Ctl(d, i)) : DIALOG_COMBO_ROWS;
    int to = sel;
    switch (vk) {
    case VK_UP: to = sel > 0 ? sel - 1 : 0; break;
    case VK_DOWN: to = sel + 1; break;
    case VK_PRIOR: to = sel - page; break;
    case VK_NEXT: to = sel < 0 ? page - 1 : sel + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
    }
    // Steps past either end stop at the end: with 20 rows and pages of 5, page down from row 17
    // gives 22 and lands on 19. In an empty list the target becomes -1 and nothing is selected.
    if (to >= count)
        to = count - 1;
    if (to < 0)
        to = count > 0 ? 0 : -1;
    // A key that doesn't move the selection sends no notification.
    if (to != sel && to >= 0)
        DlgSelect(d, Ctl(d, i).id, to);
}

void DlgKey(Dialog* d, uint32_t vk, uint8_t mods) {
    // With a drop-down open these two keys only close it; the dialog's default and cancel buttons
    // aren't pressed. A row already picked with the arrow keys stays chosen.
    if (d->openCombo >= 0 && (vk == VK_ESCAPE || vk == VK_RETURN)) {
        d->openCombo = -1;
        d->dirty = 1;
        return;
    }
    int f = d->focus;
    if (vk == VK_TAB) {
        MoveFocus(d, (mods & KEYMOD_SHIFT) ? -1 : 1);
        return;
    }
    if (vk == VK_RETURN) {
        // Enter presses the focused button if there is one, otherwise the default button; a
        // focused check box doesn't take it.
        int b = f >= 0 && Ctl(d, f).kind == DLG_BUTTON ? f : FlaggedButton(d, DLGF_DEFAULT);
        if (b >= 0)
            DlgClick(d, Ctl(d, b).id);
        return;
    }
    if (vk == VK_ESCAPE) {
        // Only a dialog that has a cancel control answers Escape.
        int b = FlaggedButton(d, DLGF_CANCEL);
        if (b >= 0)
            DlgClick(d, Ctl(d, b).id);
        return;
    }
    if (f < 0)
        return;
    uint8_t kind = Ctl(d, f).kind;
    if (vk == VK_SPACE && (kind == DLG_BUTTON || kind == DLG_CHECK || kind == DLG_RADIO))
        DlgClick(d, Ctl(d, f).id);
    else if (kind == DLG_EDIT)
        EditKey(d, f, vk);
    else if (IsList(Ctl(d, f)))
        ListKey(d, f, vk);
}

static bool Accepts(uint16_t flags, const char* text, int caret, uint32_t ch) {
    // Control codes such as Backspace and Enter also arrive as characters; they are refused here
    // because DlgKey deals with the keys themselves.
    if (ch < 32 || ch == 127 || ch > 255)
        return false;
    if (flags & DLGF_NUMERIC)
        return (ch >= '0' && ch <= '9') || (ch == '-' && caret == 0 && text[0] != '-');
    if (flags & DLGF_NAME)
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
    return true;
}
void DlgChar(Dialog* d, uint32_t ch) {
    int f = d->focus;
    if (f < 0 || Ctl(d, f).kind != DLG_EDIT)
        return;
    ControlState& s = d->c[f];
    int len = int(strlen(s.text));
    uint16_t flags = uint16_t(s.flags | Ctl(d, f).flags);
    // Stopping at MaxLength leaves room in the buffer for one more byte and the terminating zero.
    if ((flags & DLGF_READ_ONLY) || len >= MaxLength(d, f) || !Accepts(flags, s.text, s.caret, ch))
        return;
    if (s.caret > len)
        s.caret = int16_t(len);
    // Opens a gap of one byte, moving the terminating zero along: "ac" with the caret at 1 becomes
    // "abc" when b is typed, and the caret moves to 2.
    memmove(s.text + s.caret + 1, s.text + s.caret, size_t(len - s.caret + 1));
    s.text[s.caret++] = char(ch);
    d->dirty = 1;
}
// Replaces the text by typing it character by character, so the field's filter and length limit
// apply: "1a2" in a numeric field leaves "12". The control also takes the focus, which DlgChar
// needs.
void DlgType(Dialog* d, int id, const char* text) {
    int i = IndexOf(d, id);
    if (i < 0 || !Focusable(d, i))
        return;
    d->focus = i;
    d->c[i].text[0] = 0;
    d->c[i].caret = 0;
    for (const char* p = text; *p; p++)
        DlgChar(d, uint8_t(*p));
}

// --- mouse ---

static bool Inside(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }
// Searches backwards because later controls are drawn over earlier ones. Disabled and hidden
// controls are passed over, so a usable one beneath them can still be hit.
static int HitControl(const Dialog* d, int x, int y) {
    for (int i = d->t->count - 1; i >= 0; i--) {
        const DialogControl& k = Ctl(d, i);
        if (!Focusable(d, i) || !Inside(x, y, k.left, k.top, k.right, k.bottom))
            continue;
        return i;
    }
    return -1;
}
// Screen rectangle of the open drop-down, right and bottom exclusive. DrawDialog and DlgMouse both
// use it, so the rows seen and the rows clicked agree.
static void ComboRect(const Dialog* d, int i, int* l, int* t, int* r, int* b) {
    const DialogControl& k = Ctl(d, i);
    int rows = int(d->c[i].rows.size());
    if (rows > DIALOG_COMBO_ROWS)
        rows = DIALOG_COMBO_ROWS;
    *l = k.left;
    *r = k.right;
    *t = k.bottom;
    *b = k.bottom + rows * DIALOG_ROW_HEIGHT + 4;
    if (*b > 599) { // opens upwards when it would leave the screen
        *b = k.top;
        *t = k.top - rows * DIALOG_ROW_HEIGHT - 4;
    }
}
static void ClickList(Dialog* d, int i, int x, int y) {
    const DialogControl& k = Ctl(d, i);
    ControlState& s = d->c[i];
    int shown = VisibleRows(k);
    int count = int(s.rows.size());
    // The right-hand strip pages: its upper half up, its lower half down.
    if (count > shown && x >= k.right - 12) {
        int first = y < (k.top + k.bottom) / 2 ? s.firstRow - shown : s.firstRow + shown;
        // Keeps the last page full: with 20 rows, 6 shown and the first at 12, paging down gives
        // 18 and is held at 14.
        if (first > count - shown)
            first = count - shown;
        s.firstRow = int16_t(first < 0 ? 0 : first);
        d->dirty = 1;
        return;
    }
    // The 2 pixels are the same top margin that DrawControl uses; change one and clicks fall on
    // the wrong row.
    int row = s.firstRow + (y - k.top - 2) / DIALOG_ROW_HEIGHT;
    if (row < 0 || row >= count)
        return;
    uint32_t now = PlatformTimeMs();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    bool twice = d->lastClickControl == i && d->lastClickRow == row && now - d->lastClickTime <= DIALOG_DOUBLE_CLICK_MS;
    d->lastClickControl = i;
    d->lastClickRow = row;
    d->lastClickTime = now;
    if (twice) {
        // Forgets the pair, so a quick third click counts as a new first click and not as another
        // double click.
        d->lastClickControl = -1;
        DlgDoubleClick(d, k.id, row);
    } else {
        DlgSelect(d, k.id, row);
    }
}

// A press arms a control and gives it the focus; the action waits for the release on that same
// control. An open drop-down takes both messages before any control sees them.
void DlgMouse(Dialog* d, uint32_t message, int x, int y) {
    if (d->openCombo >= 0 && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
        // The press is swallowed and the release decides: inside the drop-down it picks a row,
        // elsewhere it just closes it.
        if (message == WM_LBUTTONDOWN)
            return;
        int i = d->openCombo, l, t, r, b;
        ComboRect(d, i, &l, &t, &r, &b);
        d->openCombo = -1;
        d->dirty = 1;
        // The drop-down may reach beyond the dialog's own rectangle, which drawing the dialog
        // alone would not cover again.
        RequestRedraw(true);
        if (Inside(x, y, l, t, r, b)) {
            int row = d->comboFirst + (y - t - 2) / DIALOG_ROW_HEIGHT;
            if (row >= 0 && row < int(d->c[i].rows.size()))
                DlgSelect(d, Ctl(d, i).id, row);
        }
        return;
    }
    int i = HitControl(d, x, y);
    if (message == WM_LBUTTONDOWN) {
        d->pressed = i;
        if (i >= 0) {
            d->focus = i;
            if (Ctl(d, i).kind == DLG_EDIT)
                d->c[i].caret = int16_t(strlen(d->c[i].text));
        }
        d->dirty = 1;
        return;
    }
    if (message != WM_LBUTTONUP)
        return;
    int was = d->pressed;
    // Cleared before any action, since the click may run the procedure and open another dialog.
    d->pressed = -1;
    d->dirty = 1;
    // Sliding off the control before letting go cancels the click.
    if (i < 0 || i != was)
        return;
    const DialogControl& k = Ctl(d, i);
    if (k.kind == DLG_LIST) {
        ClickList(d, i, x, y);
    } else if (k.kind == DLG_COMBO) {
        d->openCombo = i;
        int sel = d->c[i].selection;
        // Scrolls the drop-down so that a selection further down appears on its last line; a
        // selection equal to DIALOG_COMBO_ROWS starts the rows at 1.
        d->comboFirst = sel >= DIALOG_COMBO_ROWS ? sel - DIALOG_COMBO_ROWS + 1 : 0;
    } else {
        DlgClick(d, k.id);
    }
}

// --- drawing ---

// Lines in the text colour 9, so they show on the dialog's dark face.
static void Line(int x1, int y1, int x2, int y2) {
    uint16_t ink = ColorToPixel(COLOUR_LIGHT_GREEN);
    int dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx - dy;
    // Horizontal and vertical lines take one fill; the added 1 keeps the end pixel in, as the fill
    // stops short of its right and bottom.
    if (dx == 0 || dy == 0) {
        FillRectColor(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 > x2 ? x1 : x2) + 1, (y1 > y2 ? y1 : y2) + 1, ink);
        return;
    }
    // Steps pixel by pixel, with err choosing between a move in x, in y or in both. From (0,0) to
    // (3,1) it plots (0,0), (1,0), (2,1) and (3,1).
    for (;;) {
        FillRectColor(x1, y1, x1 + 1, y1 + 1, ink);
        if (x1 == x2 && y1 == y2)
            return;
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
}
// Right and bottom are exclusive, as in the templates: a frame from 10 to 20 draws its edges at 10
// and 19.
static void Frame(int l, int t, int r, int b) {
    Line(l, t, r - 1, t);
    Line(r - 1, t, r - 1, b - 1);
    Line(r - 1, b - 1, l, b - 1);
    Line(l, b - 1, l, t);
}
static void Text(int l, int t, int r, int b, const char* s, bool centred) {
    // The target's right and bottom are inclusive, hence the 1 taken off; the print position is
    // then relative to this box. The text goes through "%s" so a percent sign in it prints as it
    // is.
    DrawTarget box = {l, t, r - 1, b - 1, gBackBuffer};
    if (centred)
        PrintCentered(0, 0, r - l, b - t, &box, "%s", s);
    else
        PrintXY(0, 0, &box, "%s", s);
}
static int Colour(const Dialog* d, int i) { return Usable(d, i) ? COLOUR_LIGHT_GREEN : COLOUR_GREY; }

static void DrawControl(const Dialog* d, int i) {
    const DialogControl& k = Ctl(d, i);
    const ControlState& s = d->c[i];
    if (s.flags & DLGF_HIDDEN)
        return;
    SelectTextColor(Colour(d, i));
    switch (k.kind) {
    case DLG_LABEL: Text(k.left, k.top, k.right, k.bottom, s.text, false); break;
    case DLG_GROUP:
        Frame(k.left, k.top + 6, k.right, k.bottom);
        Text(k.left + 8, k.top, k.right, k.top + 14, s.text, false);
        break;
    case DLG_BUTTON:
        DrawBoxFrame(k.left, k.top, k.right, k.bottom);
        if (d->pressed == i)
            Frame(k.left + 1, k.top + 1, k.right - 1, k.bottom - 1);
        // The second frame marks the button that Enter presses when no other button has the focus.
        if (k.flags & DLGF_DEFAULT)
            Frame(k.left - 1, k.top - 1, k.right + 1, k.bottom + 1);
        SelectTextColor(Usable(d, i) ? COLOUR_PALE_YELLOW : COLOUR_GREY);
        Text(k.left, k.top + 2, k.right, k.bottom, s.text, true);
        break;
    case DLG_CHECK:
    case DLG_RADIO: {
        // Centres an 11-pixel box on the control's height: from top 100 to bottom 120 the box
        // starts at 105.
        int y = (k.top + k.bottom) / 2 - 5;
        Frame(k.left, y, k.left + 11, y + 11);
        if (s.checked) {
            if (k.kind == DLG_CHECK) {
                Line(k.left + 2, y + 5, k.left + 4, y + 8);
                Line(k.left + 4, y + 8, k.left + 9, y + 2);
            } else {
                FillRectColor(k.left + 3, y + 3, k.left + 8, y + 8, ColorToPixel(COLOUR_LIGHT_GREEN));
            }
        }
        Text(k.left + 16, k.top, k.right, k.bottom, s.text, false);
        break;
    }
    case DLG_EDIT: {
        FillRectColor(k.left, k.top, k.right, k.bottom, 0);
        Frame(k.left, k.top, k.right, k.bottom);
        DrawTarget box = {k.left + 3, k.top + 2, k.right - 4, k.bottom - 2, gBackBuffer};
        if (d->focus == i && !(s.flags & DLGF_READ_ONLY)) {
            // One byte more than the text buffer makes room for the caret bar beside the longest
            // text and its zero.
            char shown[DIALOG_TEXT_SIZE + 1];
            int c = s.caret < int(strlen(s.text)) ? s.caret : int(strlen(s.text));
            // Puts the caret bar into the copy shown: "abc" with the caret at 1 appears as "a|bc".
            snprintf(shown, sizeof shown, "%.*s|%s", c, s.text, s.text + c);
            PrintXY(0, 0, &box, "%s", shown);
        } else {
            PrintXY(0, 0, &box, "%s", s.text);
        }
        break;
    }
    case DLG_LIST:
    case DLG_COMBO: {
        FillRectColor(k.left, k.top, k.right, k.bottom, 0);
        Frame(k.left, k.top, k.right, k.bottom);
        int shown = VisibleRows(k);
        // A closed combo shows its chosen row whatever firstRow says, and stays blank when nothing
        // is chosen.
        int first = k.kind == DLG_COMBO ? (s.selection >= 0 ? s.selection : 0) : s.firstRow;
        for (int r = 0; r < shown && first + r < int(s.rows.size()); r++) {
            int row = first + r;
            if (k.kind == DLG_COMBO && s.selection < 0)
                break;
            int top = k.top + 2 + r * DIALOG_ROW_HEIGHT;
            bool chosen = row == s.selection && k.kind == DLG_LIST;
            if (chosen) // dark words on a bright band: the chosen row reads at a glance
                FillRectColor(k.left + 1, top, k.right - 13, top + DIALOG_ROW_HEIGHT, ColorToPixel(COLOUR_LIGHT_GREEN));
            SelectTextColor(chosen ? COLOUR_DARK_GREEN : Colour(d, i));
            Text(k.left + 3, top, k.right - 14, top + DIALOG_ROW_HEIGHT, s.rows[size_t(row)].c_str(), false);
        }
        if (k.kind == DLG_COMBO) {
            Line(k.right - 11, k.top + 6, k.right - 5, k.top + 6);
            Line(k.right - 10, k.top + 7, k.right - 8, k.top + 10);
            Line(k.right - 6, k.top + 7, k.right - 8, k.top + 10);
        } else if (int(s.rows.size()) > shown) {
            Line(k.right - 12, k.top, k.right - 12, k.bottom - 1);
            int h = k.bottom - k.top;
            // The thumb's offset and height are shares of the box: 100 pixels high, 20 rows, 5
            // shown from row 5 puts it from about 25 to 50. This branch has more rows than are
            // shown, so the divisor isn't zero.
            int thumb = int(int64_t(h) * s.firstRow / int64_t(s.rows.size()));
            FillRectColor(k.right - 10, k.top + thumb + 1, k.right - 2, k.top + thumb + h * shown / int(s.rows.size()),
                          ColorToPixel(COLOUR_LIGHT_GREEN));
        }
        break;
    }
    }
    // An edit field shows its focus by the caret bar, so it gets no frame.
    if (d->focus == i && k.kind != DLG_EDIT)
        Frame(k.left - 2, k.top - 2, k.right + 2, k.bottom + 2);
}

static void DrawDialog(const Dialog* d) {
    const DialogTemplate* t = d->t;
    DrawBoxFrame(t->left, t->top, t->right, t->bottom);
    // Wipes the face first; otherwise old text and focus frames would stay under the new ones.
    FillRectColor(t->left + 3, t->top + 20, t->right - 3, t->bottom - 3, 0);
    SelectTextColor(COLOUR_PALE_YELLOW);
    Text(t->left + 6, t->top + 3, t->right - 6, t->top + 18, d->caption, false);
    for (int i = 0; i < t->count; i++)
        DrawControl(d, i);
    // Drawn after the controls so that the drop-down covers them.
    if (d->openCombo >= 0) {
        int i = d->openCombo, l, top, r, b;
        ComboRect(d, i, &l, &top, &r, &b);
        FillRectColor(l, top, r, b, 0);
        Frame(l, top, r, b);
        const ControlState& s = d->c[i];
        for (int row = d->comboFirst; row < int(s.rows.size()) && row < d->comboFirst + DIALOG_COMBO_ROWS; row++) {
            int y = top + 2 + (row - d->comboFirst) * DIALOG_ROW_HEIGHT;
            SelectTextColor(row == s.selection ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
            Text(l + 3, y, r - 3, y + DIALOG_ROW_HEIGHT, s.rows[size_t(row)].c_str(), false);
        }
        // Marked separately because the drop-down can lie outside the dialog's rectangle, which is
        // marked below.
        AddDirtyRect(int16_t(l), int16_t(top), int16_t(r), int16_t(b));
    }
    AddDirtyRect(t->left, t->top, t->right, t->bottom);
}

// Paints from the oldest dialog to the newest, so the top one ends up over the others.
void DrawDialogStack() {
    for (int i = 0; i < sDepth; i++) {
        DrawDialog(sStack[i]);
        sStack[i]->dirty = 0;
    }
}

// Paints the top dialog alone, and only after a change. A change to a lower dialog keeps its mark
// until DrawDialogStack runs or that dialog is on top again.
static void DrawTopWhenChanged(const char*) {
    if (sDepth > 0 && sStack[sDepth - 1]->dirty) {
        sStack[sDepth - 1]->dirty = 0;
        DrawDialog(sStack[sDepth - 1]);
    }
}

int32_t DialogWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    Dialog* d = sDepth > 0 ? sStack[sDepth - 1] : nullptr;
    if (!d)
        return 0;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The position is packed in two signed 16-bit halves, x low and y high: 0x00640032 is x
        // 50, y 100.
        gMouseX = int16_t(lParam & 0xFFFF);
        gMouseY = int16_t(uint32_t(lParam) >> 16);
        if (message != WM_MOUSEMOVE)
            DlgMouse(d, message, gMouseX, gMouseY);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_F11)
            return MainWndProc(message, wParam, lParam); // the screen capture
        if (wParam == VK_SHIFT)
            sShiftHeld = true;
        else
            DlgKey(d, wParam, sShiftHeld ? KEYMOD_SHIFT : 0);
        break;
    case WM_KEYUP:
        if (wParam == VK_SHIFT)
            sShiftHeld = false;
        break;
    case WM_CHAR: DlgChar(d, wParam); break;
    case WM_DESTROY:
    case WM_CLOSE: PlatformPostQuitMessage(0); break;
    default: break;
    }
    return 0;
}

int RunDialog(const DialogTemplate* t, DialogProc proc, void* user) {
    // A refused dialog reads as cancelled. The stack limit doesn't count under a driver, as
    // nothing is pushed then.
    if (!t || t->count > DIALOG_MAX_CONTROLS || (!sDriver && sDepth >= DIALOG_STACK_MAX))
        return DLG_IDCANCEL;
    // The empty parentheses zero the plain members, so only those whose start value isn't zero are
    // set below.
    Dialog* d = new Dialog();
    d->t = t;
    d->proc = proc;
    d->user = user;
    d->focus = d->pressed = d->openCombo = d->lastClickControl = -1;
    // Stands until DlgEnd replaces it, so a dialog left in any other way counts as cancelled.
    d->result = DLG_IDCANCEL;
    d->running = 1;
    d->dirty = 1;
    snprintf(d->caption, sizeof d->caption, "%s", t->caption ? t->caption : "");
    for (int i = 0; i < t->count; i++) {
        d->c[i].flags = t->controls[i].flags;
        d->c[i].selection = -1;
        SetTextAt(d, i, t->controls[i].text); // by position: labels may share an id
    }
    // The texts, flags and focus are in place before DLG_INIT, so the procedure can change them
    // and have the last word.
    MoveFocus(d, 1);
    if (proc)
        proc(d, {DLG_INIT, 0, 0});
    if (sDriver) {
        // The procedure may already have called DlgEnd during DLG_INIT; then neither the driver
        // nor the loop runs and its result is returned.
        if (d->running)
            sDriver(d);
    } else if (d->running) {
        HidePopupText(); // the help of the button that opened the dialog would float over it
        sStack[sDepth++] = d;
        RequestRedraw(true);
        uint8_t* running = &d->running;
        ModalLoop loop = {gGameMode, running, nullptr, true, false, true, nullptr, DrawTopWhenChanged, nullptr};
        int code = 0;
        // A nonzero return means the loop was broken off from outside, and that overrides an
        // answer the procedure may have given.
        if (RunModalLoop(&loop, &code))
            d->result = DLG_IDCANCEL;
        sDepth--;
        // Asks for a full redraw to clear away the area the dialog covered.
        RequestRedraw(true);
    }
    int result = d->result;
    delete d;
    return result;
}

// --- the message box and the text prompt ---

struct MessageBoxState {
    const char* text;
    int buttons;
};

enum { MSG_TEXT = 100 };
// The id of the clicked button becomes the dialog's result, so the button tables alone decide the
// possible answers.
static void MessageBoxProc(Dialog* d, const DialogEvent& e) {
    if (e.kind == DLG_INIT) {
        DlgSetText(d, MSG_TEXT, static_cast<MessageBoxState*>(DlgUser(d))->text);
        return;
    }
    if (e.notify == DLGN_CLICKED && e.id != MSG_TEXT)
        DlgEnd(d, e.id);
}

int DialogMessageBox(const char* title, const char* text, int buttons) {
    // The single button is both default and cancel, so Enter and Escape both dismiss the box.
    static const DialogControl OK_ONLY[] = {
        {MSG_TEXT, DLG_LABEL, 170, 205, 630, 370, "", 0, 0, 0},
        {DLG_IDOK, DLG_BUTTON, 355, 380, 445, 402, "OK", 0, DLGF_DEFAULT | DLGF_CANCEL, 0},
    };
    static const DialogControl YES_NO[] = {
        {MSG_TEXT, DLG_LABEL, 170, 205, 630, 370, "", 0, 0, 0},
        {DLG_IDYES, DLG_BUTTON, 300, 380, 390, 402, "Yes", 0, DLGF_DEFAULT, 0},
        {DLG_IDNO, DLG_BUTTON, 410, 380, 500, 402, "No", 0, DLGF_CANCEL, 0},
    };
    static const DialogControl OK_CANCEL[] = {
        {MSG_TEXT, DLG_LABEL, 170, 205, 630, 370, "", 0, 0, 0},
        {DLG_IDOK, DLG_BUTTON, 300, 380, 390, 402, "OK", 0, DLGF_DEFAULT, 0},
        {DLG_IDCANCEL, DLG_BUTTON, 410, 380, 500, 402, "Cancel", 0, DLGF_CANCEL, 0},
    };
    const DialogControl* controls = buttons == MSGBOX_YES_NO      ? YES_NO
                                    : buttons == MSGBOX_OK_CANCEL ? OK_CANCEL
                                                                  : OK_ONLY;
    // The template and state may live on this stack frame because RunDialog returns only once the
    // dialog is finished.
    DialogTemplate t = {DIALOG_MESSAGE_BOX_ID, title, 160, 180, 640, 412, controls, buttons == MSGBOX_OK ? 2 : 3};
    MessageBoxState s = {text ? text : "", buttons};
    int r = RunDialog(&t, MessageBoxProc, &s);
    // A box that was closed or refused comes back as cancel, which a yes/no caller sees as No.
    if (buttons == MSGBOX_YES_NO && r != DLG_IDYES)
        return DLG_IDNO;
    if (buttons == MSGBOX_OK)
        return DLG_IDOK;
    return r;
}

enum { PROMPT_EDIT = 100 };
struct PromptState {
    // Holds the starting text on entry and receives the answer on OK; the caller owns it.
    char* out;
    int maxLength;
};
static void PromptProc(Dialog* d, const DialogEvent& e) {
    PromptState* s = static_cast<PromptState*>(DlgUser(d));
    if (e.kind == DLG_INIT) {
        DlgSetText(d, PROMPT_EDIT, s->out);
        return;
    }
    if (e.id == DLG_IDOK) {
        // Writes up to maxLength characters and the zero, so the caller's buffer needs maxLength +
        // 1 bytes. On cancel it is left unchanged.
        DlgGetText(d, PROMPT_EDIT, s->out, s->maxLength + 1);
        DlgEnd(d, DLG_IDOK);
    } else if (e.id == DLG_IDCANCEL) {
        DlgEnd(d, DLG_IDCANCEL);
    }
}

bool DialogPromptText(const char* title, char* out, int maxLength) {
    if (!out || maxLength <= 0)
        return false;
    // Holds the limit to what a control's buffer can store, which is also the limit the edit field
    // gets.
    if (maxLength > DIALOG_TEXT_SIZE - 1)
        maxLength = DIALOG_TEXT_SIZE - 1;
    // Built on each call, not static, because the field's limit comes from the argument.
    const DialogControl controls[] = {
        {PROMPT_EDIT, DLG_EDIT, 220, 270, 580, 290, "", 0, 0, int16_t(maxLength)},
        {DLG_IDOK, DLG_BUTTON, 300, 310, 390, 332, "OK", 0, DLGF_DEFAULT, 0},
        {DLG_IDCANCEL, DLG_BUTTON, 410, 310, 500, 332, "Cancel", 0, DLGF_CANCEL, 0},
    };
    DialogTemplate t = {DIALOG_PROMPT_ID, title, 200, 240, 600, 345, controls, 3};
    PromptState s = {out, maxLength};
    return RunDialog(&t, PromptProc, &s) == DLG_IDOK;
}
