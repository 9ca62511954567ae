// SetupScreen.cpp -- the multiplayer set-up screen: its stack of pages (connection, host or join, names,
// address, number of players, open sessions) over which the game page lies, and the session refresh
#include "multiplayer/SetupScreen.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Session.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "screens/Chat.h"
#include "screens/Start.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Walks a player through the choices before a network game, each on a page pushed over the last.
// gSetup holds the stack and the answers; gSetupList holds the entries of all pages, with flags
// for what shows and what takes clicks. A click reaches ClickSetupButton through gActiveButton,
// and the OK handlers check the answer and call ShowSetupPage, which freezes the lower pages, lays
// out the stack bottom up and starts typing if the page has a field. RegisterMultiPlayerScreen has
// to run first, since layout works from its copy of the table.
extern char** environ;

SetupScreenState gSetup;

namespace {
// Pictures, frames and texts of the pages.
enum {
    PANEL_FRAME = 2,
    SESSION_PANEL_FRAME = 3,
    MARK_OFF_FRAME = 0,
    MARK_ON_FRAME = 1,
    FIELD_FRAME = 5,
    BACKGROUND_FRAME = 0,
    OK_PICTURE = 98,
    CANCEL_PICTURE = 88,
    UP_PICTURE = 110,
    DOWN_PICTURE = 109,
    HELP_BOX = 112,
    FIELD_BOX = 263,
    TEXT_OK = 425,
    TEXT_CANCEL = 111,
    TEXT_CONNECTION = 426,
    TEXT_PLAYERS = 427,
    TEXT_HOST_OR_JOIN = 428,
    TEXT_SESSIONS = 351,
    TEXT_UP = 352,
    TEXT_DOWN = 353,
    TEXT_SESSION_NAME = 230,
    TEXT_PLAYER_NAME = 229,
    TEXT_ADDRESS = 264,
    // entries
    E_CONNECTION_OK = 5,
    E_CONNECTION_CANCEL = 6,
    // Entries 7 to 11 serve pages 1, 2 and 3 alike, so code that gets one of these indexes has to
    // find out the page before it knows what the field edits.
    E_FIELD_TITLE = 8,
    E_FIELD = 9,
    E_FIELD_OK = 10,
    E_FIELD_CANCEL = 11,
    E_PLAYERS_OK = 17,
    E_PLAYERS_CANCEL = 18,
    E_JOIN = 21,
    E_HOST = 22,
    E_ROLE_OK = 23,
    E_ROLE_CANCEL = 24,
    E_ROW = 27,
    E_SCROLL_UP = 32,
    E_SCROLL_DOWN = 33,
    E_SESSIONS_OK = 34,
    E_SESSIONS_CANCEL = 35,
    E_HOVER = 75,
};

// First and last entry of each page, both inclusive. Pages 1 to 3 share one range; the other
// ranges don't overlap, and together they cover 0 to 74, leaving the whole-screen entry 75 to no
// page.
const int8_t PAGE_FIRST[SETUP_PAGE_COUNT] = {0, 7, 7, 7, 12, 19, 25, 36};
const int8_t PAGE_LAST[SETUP_PAGE_COUNT] = {6, 11, 11, 11, 18, 24, 35, 74};

void DrawSetupEntryBackground(int index);
void DrawSetupEntry(int index);
void ClickSetupButton();
void ShowSetupHelp();

constexpr uint16_t HIDDEN = HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER;
#define E(l, t, r, b, pic, text)                                                                                       \
    {                                                                                                                  \
        HIDDEN, l, t, r, b, pic, text, 0, DrawSetupEntryBackground, DrawSetupEntry, ClickSetupButton, nullptr,         \
            ShowSetupHelp                                                                                              \
    }
#define OK_CANCEL(y)                                                                                                   \
    E(197, y, 221, int16_t((y) + 24), OK_PICTURE, TEXT_OK),                                                            \
        E(231, y, 255, int16_t((y) + 24), CANCEL_PICTURE, TEXT_CANCEL)
#define TITLE(text) E(10, 10, 255, 35, -1, text)
#define SESSION_ROW(r) E(13, int16_t(41 + 31 * (r)), 244, int16_t(67 + 31 * (r)), -1, -1)

} // namespace

// Pages 0-6 relative to their page's place on the stack; page 7 where it is drawn.
Hotspot gSetupList[SETUP_ENTRY_COUNT + 1] = {
    // page 0: the connection
    E(0, 0, 265, 185, -1, -1),
    TITLE(TEXT_CONNECTION),
    E(20, 45, 251, 76, -1, 223),
    E(20, 75, 251, 106, -1, 224),
    E(20, 105, 251, 131, -1, 225),
    OK_CANCEL(151),
    // pages 1-3: a session name, the player's name, the host's address
    E(0, 0, 265, 185, -1, -1),
    TITLE(TEXT_SESSION_NAME),
    E(20, 60, 245, 85, -1, -1),
    OK_CANCEL(151),
    // page 4: the number of players
    E(0, 0, 265, 185, -1, -1),
    TITLE(TEXT_PLAYERS),
    E(30, 60, 69, 99, 298, 354),
    E(112, 60, 151, 99, 299, 355),
    E(194, 60, 233, 99, 300, 356),
    OK_CANCEL(151),
    // page 5: host or join
    E(0, 0, 265, 185, -1, -1),
    TITLE(TEXT_HOST_OR_JOIN),
    E(20, 45, 251, 76, -1, 228),
    E(20, 75, 251, 106, -1, 227),
    OK_CANCEL(151),
    // page 6: the open sessions
    E(0, 0, 265, 240, -1, -1),
    TITLE(TEXT_SESSIONS),
    SESSION_ROW(0),
    SESSION_ROW(1),
    SESSION_ROW(2),
    SESSION_ROW(3),
    SESSION_ROW(4),
    E(248, 41, 262, 51, UP_PICTURE, TEXT_UP),
    E(248, 181, 262, 191, DOWN_PICTURE, TEXT_DOWN),
    OK_CANCEL(205),
    // page 7: the game page
    E(0, 0, 639, 479, 185, -1),
    E(306, 52, 322, 60, UP_PICTURE, TEXT_UP),
    E(306, 228, 322, 236, DOWN_PICTURE, TEXT_DOWN),
    E(33, 282, 297, 307, 155, -1),
    E(33, 315, 297, 340, 155, -1),
    E(33, 348, 297, 373, 155, -1),
    E(33, 381, 297, 406, 155, -1),
    E(33, 414, 297, 439, 155, -1),
    E(33, 447, 297, 472, 155, -1),
    E(33, 480, 297, 505, 155, -1),
    E(33, 513, 297, 538, 155, -1), // rows 39-46
    E(306, 285, 322, 293, UP_PICTURE, TEXT_UP),
    E(306, 536, 322, 544, DOWN_PICTURE, TEXT_DOWN),
    E(653, 52, 669, 60, UP_PICTURE, TEXT_UP),
    E(653, 163, 669, 171, DOWN_PICTURE, TEXT_DOWN),
    E(380, 212, 644, 237, -1, 357), // chat line 51
    E(380, 267, 420, 292, -1, 451),
    E(380, 336, 420, 361, -1, 451),
    E(380, 405, 420, 430, -1, 451),
    E(380, 474, 420, 499, -1, 451), // slots 52-55
    E(427, 258, 443, 266, UP_PICTURE, 360),
    E(427, 327, 443, 335, UP_PICTURE, 360),
    E(427, 396, 443, 404, UP_PICTURE, 360),
    E(427, 465, 443, 473, UP_PICTURE, 360), // 56-59
    E(427, 293, 443, 301, DOWN_PICTURE, 361),
    E(427, 362, 443, 370, DOWN_PICTURE, 361),
    E(427, 431, 443, 439, DOWN_PICTURE, 361),
    E(427, 500, 443, 508, DOWN_PICTURE, 361), // 60-63
    E(424, 270, 443, 290, -1, -1),
    E(424, 339, 443, 359, -1, -1),
    E(424, 408, 443, 428, -1, -1),
    E(424, 477, 443, 497, -1, -1), // 64-67
    E(724, 455, 749, 480, 301, 344),
    E(724, 499, 749, 524, OK_PICTURE, 162),
    E(724, 543, 749, 568, CANCEL_PICTURE, 359),
    E(380, 542, 420, 566, 296, 344),
    E(427, 546, 443, 565, -1, -1),
    E(427, 534, 443, 542, UP_PICTURE, 345),
    E(427, 569, 443, 577, DOWN_PICTURE, 346), // 68-74
    {0, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, ShowSetupHelp},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The E_ constants, the page ranges and the numbers in the switches are positions in this table,
// so a row added in the middle changes the meaning of those after it. The check catches a changed
// count, not a changed order.
static_assert(sizeof gSetupList / sizeof gSetupList[0] == SETUP_ENTRY_COUNT + 1);

namespace {

// The templates, kept apart from the laid-out rectangles.
Hotspot sTemplates[SETUP_ENTRY_COUNT];
int8_t sLayoutPage = -1; // the page being laid out; its entries draw for it

// Finds the page an entry is drawn for. The page under layout comes first because of the shared
// entries: with pages 0, 5, 1, 2 stacked, entry 8 belongs to page 1 while that page is laid out
// and to page 2 at other times, as the search then runs from the top down. An entry of no stacked
// page gives -1.
int PageOfEntry(int index) {
    if (sLayoutPage >= 0 && index >= PAGE_FIRST[sLayoutPage] && index <= PAGE_LAST[sLayoutPage])
        return sLayoutPage;
    for (int i = gSetup.pageDepth; i >= 0; i--) {
        int p = gSetup.pageStack[i];
        if (index >= PAGE_FIRST[p] && index <= PAGE_LAST[p])
            return p;
    }
    return -1;
}

int StackPosition(int page) {
    for (int i = gSetup.pageDepth; i >= 0; i--)
        if (gSetup.pageStack[i] == page)
            return i;
    return -1;
}

// Each step up the stack moves a page 13 right and 37 down, so the titles of the pages below stay
// in view. The bottom page lies at (53, 94) and the one at depth 2 at (79, 168). The game page,
// and a page that isn't stacked, get (0, 0).
void PageOrigin(int page, int* x, int* y) {
    int i = page == SETUP_PAGE_GAME ? -1 : StackPosition(page);
    *x = i < 0 ? 0 : 13 * i + 53;
    *y = i < 0 ? 0 : 37 * i + 94;
}

void MarkOne(int first, int last, int chosen) {
    for (int i = first; i <= last; i++) {
        SetHotspotFlag(gSetupList[i], HOTSPOT_CHECKED, i == chosen);
        DrawHotspot(gSetupList, i);
    }
}

int MarkedOf(int first, int last) {
    for (int i = first; i <= last; i++)
        if (gSetupList[i].flags & HOTSPOT_CHECKED)
            return i;
    return -1;
}

// Restores what lies behind an entry. The target covers just the entry's rectangle, so the picture
// is shifted back by the entry's left and top to stay lined up with the screen; for a panel the
// page's origin is added. An entry at left 73 on a page at x 53 draws the panel at 53 + 2 - 73 =
// -18.
void DrawSetupEntryBackground(int index) {
    const Hotspot& h = gSetupList[index];
    DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
    int page = PageOfEntry(index);
    if (page == SETUP_PAGE_GAME || page < 0) {
        DrawShape(&t, &gStartBackgroundShapes, BACKGROUND_FRAME, -t.left, -t.top);
        return;
    }
    int x, y;
    PageOrigin(page, &x, &y);
    DrawShape(&t, &gDialogShapes, page == 6 ? SESSION_PANEL_FRAME : PANEL_FRAME, x + 2 - t.left, y + 4 - t.top);
}

const char* FieldText(int kind) { return kind == 0 ? gSessionName : kind == 1 ? gPlayerName : gSetup.addressText; }

int FieldLength(int kind) { return kind == 0 ? SESSION_NAME_LENGTH : kind == 1 ? PLAYER_NAME_LENGTH : ADDRESS_LENGTH; }

// The field's picture is drawn afresh under its text, so its box clears nothing itself.
void DrawField(const char* text, bool caret) {
    const Hotspot& h = gSetupList[E_FIELD];
    DrawShape(&gScreenTarget, &gDialogShapes, FIELD_FRAME, h.left, h.top);
    gTextBoxes[FIELD_BOX] = {
        int16_t(h.left + 8), int16_t(h.top + 6), int16_t(h.right - 8), int16_t(h.bottom - 4), 0, 0, 1};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    if (caret)
        PrintTextBoxWithCaret(FIELD_BOX, "%s", text);
    else
        PrintTextBox(FIELD_BOX, "%s", text);
    AddDirtyRect(h.left, h.top, h.right, h.bottom);
}

void DrawEntryField(const char* text) { DrawField(text, true); }

void PrintInEntry(const Hotspot& h, int colour, const char* text, bool centred) {
    SelectTextColor(colour);
    if (centred)
        PrintCentered(h.left, h.top, h.right, h.bottom, &gScreenTarget, "%s", text);
    else
        PrintXY(h.left + 26, h.top + (h.bottom - h.top) / 2 - 6, &gScreenTarget, "%s", text);
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

void DrawSetupEntry(int index) {
    const Hotspot& h = gSetupList[index];
    if (!(h.flags & HOTSPOT_VISIBLE))
        return;
    int page = PageOfEntry(index);
    if (page == SETUP_PAGE_GAME) {
        DrawGamePageEntry(index);
        return;
    }
    switch (index) {
    case 1:
    case 13:
    case 20:
    case 26: PrintInEntry(h, COLOUR_LIGHT_GREEN, GetText(TEXT_GUI, h.text), true); return;
    case E_FIELD_TITLE: {
        int text = page == 1 ? TEXT_SESSION_NAME : page == 2 ? TEXT_PLAYER_NAME : TEXT_ADDRESS;
        PrintInEntry(h, COLOUR_LIGHT_GREEN, GetText(TEXT_GUI, text), true);
        return;
    }
    case E_FIELD: DrawField(FieldText(page - 1), false); return;
    case 2:
    case 3:
    case 4:
    case E_JOIN:
    case E_HOST: {
        bool on = h.flags & HOTSPOT_CHECKED;
        DrawShape(&gScreenTarget, &gDialogShapes, on ? MARK_ON_FRAME : MARK_OFF_FRAME, h.left + 4,
                  h.top + (h.bottom - h.top) / 2 - 8);
        PrintInEntry(h, on ? COLOUR_BLACK : COLOUR_LIGHT_GREEN, GetText(TEXT_GUI, h.text), false);
        return;
    }
    default: break;
    }
    if (index >= E_ROW && index < E_ROW + SESSION_ROWS) {
        DrawShape(&gScreenTarget, &gDialogShapes, FIELD_FRAME, h.left, h.top);
        const char* name = SessionNameAt(gSetup.sessionListTop + index - E_ROW);
        if (!name)
            return;
        // The choice is matched by name and not by row, so the mark stays with its session after
        // scrolling or a new enumeration.
        bool chosen = gSetup.joinSessionName[0] && strcmp(name, gSetup.joinSessionName) == 0;
        SelectTextColor(chosen ? COLOUR_BLACK : COLOUR_LIGHT_GREEN);
        PrintXY(h.left + 8, h.top + 7, &gScreenTarget, "%s", name);
        SelectTextColor(COLOUR_LIGHT_GREEN);
    }
}

// Clears the old help first, so moving onto the whole-screen entry 75 leaves the box empty. Help
// is shown for entries of the top page alone, and those with text -1 have none.
void ShowSetupHelp() {
    int index = gActiveButton;
    ClearTextBox(HELP_BOX);
    if (index < 0 || index >= E_HOVER)
        return;
    int top = TopSetupPage();
    const Hotspot& h = gSetupList[index];
    if (top >= 0 && index >= PAGE_FIRST[top] && index <= PAGE_LAST[top] && h.text >= 0 && (h.flags & HOTSPOT_VISIBLE)) {
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintTextBox(HELP_BOX, "%s", GetText(TEXT_GUI, h.text));
    }
}

// The text of the current kind typed into its field; Enter goes on as OK, a click is passed on.
void RunFieldEntry() {
    // An address is typed from empty each time and the old one is wiped before typing starts,
    // while the two names are offered again for editing. A cancelled entry therefore keeps a name
    // as it was but leaves the address empty.
    int kind = gSetup.entryKind;
    if (kind == 2)
        gSetup.addressText[0] = 0;
    char* target = kind == 0 ? gSessionName : kind == 1 ? gPlayerName : gSetup.addressText;
    int room = kind == 0 ? SESSION_NAME_SIZE : kind == 1 ? PLAYER_NAME_SIZE : ADDRESS_TEXT_SIZE;
    const char* initial = kind == 2 ? "" : target;
    char start[ADDRESS_TEXT_SIZE];
    snprintf(start, sizeof start, "%.*s", FieldLength(kind), initial);
    bool ok = EnterText(FieldLength(kind), false, start, DrawEntryField);
    if (!ok)
        return;
    // A click that ends the typing keeps the text and is then replayed, so that a press on OK or
    // Cancel takes effect without a second one.
    if (gEntryClicked) {
        snprintf(target, size_t(room), "%.*s", FieldLength(kind), gEntryBuffer);
        ReplayTextEntryClick();
        return;
    }
    if (gEntryCancelled)
        return;
    snprintf(target, size_t(room), "%.*s", FieldLength(kind), gEntryBuffer);
    DrawField(target, false);
    // Enter acts as a click on OK by setting the active button first. That can show the next page
    // and start its typing before this call returns, so nothing may follow that relies on this
    // page still being on top.
    gActiveButton = E_FIELD_OK;
    ClickSetupButton();
}

void StartPageEntry(int page) {
    if (page < 1 || page > 3)
        return;
    gSetup.entryKind = uint8_t(page - 1);
    RunFieldEntry();
}

void PressFieldOk() {
    // The OK entry is shared by three pages, so the top of the stack tells which answer is being
    // confirmed. An empty answer keeps the page, and clicking the field starts typing again.
    switch (TopSetupPage()) {
    case 1:
        if (gSessionName[0])
            ShowSetupPage(2, true);
        return;
    case 2:
        if (!gPlayerName[0])
            return;
        ShowSetupPage(!gSetup.joining ? 4 : gSetup.useTcp ? 3 : 6, true);
        return;
    case 3:
        if (!gSetup.addressText[0])
            return;
        if (!UseTcpAddress(gSetup.addressText))
            endgame(__LINE__, "SetupScreen");
        else
            ShowSetupPage(6, true);
        return;
    default: return;
    }
}

void PressConnectionOk() {
    // Provider 1 goes with the first mark and provider 0 with the second, the reverse of the order
    // on screen. useTcp is set once the provider is bound, since the player name page later reads
    // it to choose between address and session list. The third mark leaves ok false, so no page is
    // pushed.
    int chosen = MarkedOf(2, 4);
    bool ok = false;
    if (chosen == 2) {
        gSetup.useTcp = 0;
        ok = GetServiceProvider(1);
    } else if (chosen == 3) {
        ok = GetServiceProvider(0);
        if (ok)
            gSetup.useTcp = 1;
    } else if (chosen == 4) {
        StartOnlineServiceLauncher();
    }
    if (ok)
        ShowSetupPage(5, true);
}

void DrawSessionRows() {
    for (int r = 0; r < SESSION_ROWS; r++)
        DrawHotspot(gSetupList, E_ROW + r);
}

void ClickSessionRow(int row) {
    const char* name = SessionNameAt(gSetup.sessionListTop + row);
    // Clicking a row with no session clears the choice, and OK on the page then does no more than
    // redraw.
    snprintf(gSetup.joinSessionName, JOIN_SESSION_NAME_KEPT + 1, "%s", name ? name : "");
    DrawSessionRows();
}

void ScrollSessions(bool up) {
    int top = gSetup.sessionListTop + (up ? -1 : 1);
    int most = SessionCount() - SESSION_ROWS;
    if (most > SESSION_LIST_TOP_MAX)
        most = SESSION_LIST_TOP_MAX;
    // The upper bound comes first and zero last, because with fewer than five sessions the bound
    // is negative: 3 sessions give 3 - 5 = -2, and the final test brings the top back to 0. With 7
    // sessions the top stops at 2, and with 12 at the cap of 5.
    if (top > most)
        top = most;
    gSetup.sessionListTop = int16_t(top < 0 ? 0 : top);
    DrawSessionRows();
}

void Cancel(int index) {
    if (index == E_CONNECTION_CANCEL) {
        SetGameMode(GAME_MODE_START_SCREEN, true);
        return;
    }
    // Page 4 writes the count as soon as a picture is clicked, so leaving it puts the full number
    // of slots back.
    if (index == E_PLAYERS_CANCEL)
        gNet->numPlayers = NET_SLOTS;
    PopSetupPage();
}

void ClickSetupButton() {
    int index = gActiveButton;
    if (index < 0 || index >= E_HOVER)
        return;
    if (index >= GAME_PAGE_FIRST_ENTRY) {
        ClickGamePageEntry(index);
        return;
    }
    switch (index) {
    case 2:
    case 3:
    case 4: MarkOne(2, 4, index); return;
    case E_CONNECTION_OK: PressConnectionOk(); return;
    case E_FIELD: StartPageEntry(TopSetupPage()); return;
    case E_FIELD_OK: PressFieldOk(); return;
    case 14:
    case 15:
    case 16:
        MarkOne(14, 16, index);
        // Entries 14, 15 and 16 stand for 2, 3 and 4 players.
        gNet->numPlayers = uint8_t(index - 12);
        return;
    case E_PLAYERS_OK:
        if (MarkedOf(14, 16) >= 0 && CreateNewSession())
            ShowGamePage();
        return;
    case E_JOIN:
    case E_HOST: MarkOne(E_JOIN, E_HOST, index); return;
    case E_ROLE_OK: {
        int chosen = MarkedOf(E_JOIN, E_HOST);
        if (chosen < 0)
            return;
        gSetup.joining = chosen == E_JOIN ? 1 : 0;
        ShowSetupPage(gSetup.joining ? 2 : 1, true);
        return;
    }
    case E_SCROLL_UP:
    case E_SCROLL_DOWN: ScrollSessions(index == E_SCROLL_UP); return;
    case E_SESSIONS_OK:
        if (gSetup.joinSessionName[0] && JoinSessionByName(gSetup.joinSessionName))
            ShowGamePage();
        else
            RequestRedraw(false);
        return;
    case E_CONNECTION_CANCEL:
    case E_FIELD_CANCEL:
    case E_PLAYERS_CANCEL:
    case E_ROLE_CANCEL:
    case E_SESSIONS_CANCEL: Cancel(index); return;
    default:
        if (index >= E_ROW && index < E_ROW + SESSION_ROWS)
            ClickSessionRow(index - E_ROW);
        return;
    }
}

// Lower pages show but take no clicks and no hover.
void FreezeOtherPages(int page) {
    // Active entries of the other pages turn transparent but stay visible. The shared field
    // entries lie inside the range of each of pages 1 to 3, so going from page 1 to 2 leaves them
    // live for the new page.
    for (int i = 0; i < E_HOVER; i++) {
        if (i >= PAGE_FIRST[page] && i <= PAGE_LAST[page])
            continue;
        if (gSetupList[i].flags & HOTSPOT_ACTIVE)
            gSetupList[i].flags = uint16_t((gSetupList[i].flags & ~HOTSPOT_ACTIVE) | HOTSPOT_TRANSPARENT);
    }
}

void SetPageEntries(int page) {
    for (int i = PAGE_FIRST[page]; i <= PAGE_LAST[page]; i++) {
        Hotspot& h = gSetupList[i];
        // The second entry is a title on pages 0 to 6, but on the game page it's a scroll arrow
        // that has to take clicks.
        bool panelOrTitle = i == PAGE_FIRST[page] || (page < 7 && i == PAGE_FIRST[page] + 1);
        // A panel or title takes no click and lets hover through to what lies under it.
        h.flags |= HOTSPOT_VISIBLE;
        SetHotspotFlag(h, HOTSPOT_ACTIVE, !panelOrTitle);
        SetHotspotFlag(h, HOTSPOT_TRANSPARENT, panelOrTitle);
    }
    if (page == SETUP_PAGE_GAME)
        RefreshGamePageStates();
}

// Places a page by adding its origin to the untouched templates; adding to the current rectangles
// would move it further with each layout. sLayoutPage is set while drawing so that the shared
// entries take the title, text and panel position of this page.
void LayOutPage(int page) {
    int x, y;
    PageOrigin(page, &x, &y);
    sLayoutPage = int8_t(page);
    for (int i = PAGE_FIRST[page]; i <= PAGE_LAST[page]; i++) {
        Hotspot& h = gSetupList[i];
        const Hotspot& t = sTemplates[i];
        h.left = int16_t(t.left + x);
        h.top = int16_t(t.top + y);
        h.right = int16_t(t.right + x);
        h.bottom = int16_t(t.bottom + y);
    }
    // The states first, so the start button and the slots are drawn as they now are.
    if (page == SETUP_PAGE_GAME)
        RefreshGamePageStates();
    for (int i = PAGE_FIRST[page]; i <= PAGE_LAST[page]; i++)
        DrawHotspot(gSetupList, i);
    if (page == SETUP_PAGE_GAME)
        DrawGamePageTexts();
    sLayoutPage = -1;
}

void InitMultiPlayerScreen() {
    // After a timed wait or text entry the screen is taken up again in the middle of a page, so
    // just the hotspot list is put back and the stack stays.
    SetHotspotList(gSetupList);
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    // Back from a message over the pages (a join that failed, a start that did not load) they stay.
    if ((gLastGameMode == GAME_MODE_MESSAGE_PANEL || gLastGameMode == GAME_MODE_YES_NO) && gSetup.pageDepth >= 0) {
        RequestRedraw(false);
        return;
    }
    // A game that ended with its session closed goes back to the start screen.
    if (gStayInSession && (!NetReady() || gNet->sessionClosed)) {
        gStayInSession = 0;
        SetGameMode(GAME_MODE_START_SCREEN, true);
        return;
    }
    gSetup.joinSessionName[0] = 0;
    memset(gChat.lines, 0, sizeof gChat.lines);
    gChat.count = gChat.offset = 0;
    for (int i = 0; i < E_HOVER; i++)
        gSetupList[i].flags &= ~(HOTSPOT_CHECKED | HOTSPOT_ACTIVE | HOTSPOT_VISIBLE);
    gSetup.gamePageFresh = 1;
    gSetup.pageDepth = -1;
    // Staying in a session keeps the network tables and the connection choice and leads straight
    // to the game page. A fresh visit starts at the connection page.
    if (!gStayInSession) {
        ResetMultiPlayerTables();
        gSetup.useTcp = 0;
    }
    gGamePage.timeLimitPanelOpen = 0;
    gGamePage.markedSlot = -1;
    gSetup.sessionListTop = 0;
    RequestRedraw(false);
    if (gStayInSession)
        ShowGamePage();
    else
        ShowSetupPage(0, true);
}

void DrawMultiPlayerScreen() {
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, BACKGROUND_FRAME, 0, 0);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    LayoutSetupPages();
}
} // namespace

int TopSetupPage() { return gSetup.pageDepth >= 0 ? gSetup.pageStack[gSetup.pageDepth] : -1; }

void SetSetupEntry(int index, bool visible, bool active) {
    if (index < 0 || index >= E_HOVER)
        return;
    Hotspot& h = gSetupList[index];
    SetHotspotFlag(h, HOTSPOT_VISIBLE, visible);
    SetHotspotFlag(h, HOTSPOT_ACTIVE, visible && active);
    SetHotspotFlag(h, HOTSPOT_TRANSPARENT, !(visible && active));
}

// With push false the page has to be on the stack already, as PageOrigin takes its place from
// there. A push onto a full stack of eight is ignored.
void ShowSetupPage(int page, bool push) {
    if (page < 0 || page >= SETUP_PAGE_COUNT)
        return;
    if (push) {
        if (gSetup.pageDepth >= SETUP_PAGE_COUNT - 1)
            return;
        gSetup.pageStack[++gSetup.pageDepth] = int8_t(page);
    }
    FreezeOtherPages(page);
    SetPageEntries(page);
    // The sessions are fetched before layout so the rows are drawn with the new names, and the
    // time is noted so that RefreshSessionList waits a full interval.
    if (page == 6) {
        EnumerateSessions();
        gSetup.lastSessionRefresh = PlatformTimeMs();
        gSetup.sessionListTop = 0;
    }
    LayoutSetupPages();
    // Comes last: typing runs inside this call, and confirming it can push the next page before it
    // returns.
    StartPageEntry(page);
}

void HideSetupPage(int page) {
    if (page < 0 || page >= SETUP_PAGE_COUNT)
        return;
    for (int i = PAGE_FIRST[page]; i <= PAGE_LAST[page]; i++)
        gSetupList[i].flags &= ~(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_CHECKED);
}

void PopSetupPage() {
    if (gSetup.pageDepth <= 0)
        return;
    // Hiding comes before showing because pages 1 to 3 share entries: in the other order, going
    // back from 2 to 1 would hide the field just shown.
    HideSetupPage(gSetup.pageStack[gSetup.pageDepth--]);
    // A full redraw is needed to paint out the popped page, and it's requested first since
    // ShowSetupPage may start typing before it returns.
    RequestRedraw(false);
    ShowSetupPage(TopSetupPage(), false);
}

// Goes from the bottom up so that higher pages cover lower ones, and so that shared entries end
// with the rectangles of the highest page that uses them, which are the ones clicks must match.
void LayoutSetupPages() {
    for (int i = 0; i <= gSetup.pageDepth; i++)
        LayOutPage(gSetup.pageStack[i]);
    AddDirtyRect(0, 0, 799, 599);
}

void RefreshSessionList() {
    if (TopSetupPage() != 6 || PlatformTimeMs() - gSetup.lastSessionRefresh <= SESSION_REFRESH_MS)
        return;
    gSetup.lastSessionRefresh = PlatformTimeMs();
    int before = SessionCount();
    EnumerateSessions();
    if (SessionCount() != before)
        RequestRedraw(false);
}

bool StartOnlineServiceLauncher() {
    char path[PATH_SIZE];
    struct stat st;
    if (!MakeInstallPath("mplaynow", path) || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & S_IXUSR))
        return false;
    // The child starts in the install folder, with no shell and no arguments.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, gInstallFolder);
    char* argv[] = {path, nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    endgame(__LINE__, "SetupScreen");
    return true;
}

// Escape goes back as the keyboard page says: the top connection page's Cancel; on the game page
// it is the start, as before.
static void EscapeSetupScreen() {
    // Indexed by page, with the shared Cancel entry for pages 1 to 3. Going through Cancel gives
    // Escape the same side effects as a click, such as resetting the player count on page 4.
    static const int8_t PAGE_CANCEL[SETUP_PAGE_GAME] = {E_CONNECTION_CANCEL, E_FIELD_CANCEL,   E_FIELD_CANCEL,
                                                        E_FIELD_CANCEL,      E_PLAYERS_CANCEL, E_ROLE_CANCEL,
                                                        E_SESSIONS_CANCEL};
    int page = TopSetupPage();
    if (page == SETUP_PAGE_GAME)
        MultiPlayerStartButton();
    else if (page >= 0 && page < SETUP_PAGE_GAME)
        Cancel(PAGE_CANCEL[page]);
}

// The templates have to be taken before any page is laid out, because LayOutPage overwrites the
// rectangles in gSetupList. A call after that would save moved rectangles as templates and shift
// the pages.
void RegisterMultiPlayerScreen() {
    memcpy(sTemplates, gSetupList, sizeof sTemplates);
    RegisterGameMode(GAME_MODE_MULTIPLAYER_SETUP, InitMultiPlayerScreen, DrawMultiPlayerScreen, EscapeSetupScreen,
                     PreGameProc);
    gSeams.refreshSessionList = RefreshSessionList;
}
