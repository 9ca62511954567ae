// Start.cpp -- the start screen, the text page, the e-mail game choice with its passwords
#include "screens/Start.h"
#include "screens/LoadSave.h"
#include "screens/MapScreen.h"
#include "screens/ScenarioChoice.h"
#include "screens/TurnScreens.h"
#include "engine/Music.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstring>
#include <initializer_list>
#include <sodium.h>

// Runs the screens that come before a game: the start menu, a text page and the e-mail game choice
// with its password prompt, plus the window procedure they share. RegisterStartScreens ties each
// screen to a mode, whose init routine installs a hotspot list and whose draw routine paints it.
// Handlers find the entry concerned in gActiveButton, and gStart keeps the highlighted entry and
// the e-mail choice between calls. The init routines ask ReturningFromModal whether the screen is
// merely resumed, and if so leave the choices as they are.
StartState gStart;

enum { TEXT_FILE_BUFFER_SIZE = 32768, DOUBLE_CLICK_MS = 500 };
// One byte longer than the size given to ReadWholeFile, so a file of the full 32768 bytes still
// has room for its closing zero.
static uint8_t sTextFileBuffer[TEXT_FILE_BUFFER_SIZE + 1];

// Picture ids and frames these screens draw themselves.
enum {
    START_PICTURE_FRAME = 1,
    TEXT_PAGE_FRAME = 2,
    EMAIL_PANEL_FRAME = 0,
    EMAIL_MARKER_FRAME = 1,
    PASSWORD_BOX = 263,
};

// Works from gLastGameMode alone, so it has to be asked while the init routine runs, before
// another mode change overwrites that value.
bool ReturningFromModal(bool alsoYesNoAndPanel) {
    int last = gLastGameMode;
    if (last == GAME_MODE_TIMED_WAIT || last == GAME_MODE_TEXT_ENTRY)
        return true;
    return alsoYesNoAndPanel && (last == GAME_MODE_YES_NO || last == GAME_MODE_MESSAGE_PANEL);
}

// The hover rule of these screens: the old entry is redrawn, the new one highlighted and recorded.
static bool TakeHover() {
    // The range check matters because callers use gActiveButton as an index into their own list
    // once this returns true.
    if (gActiveButton == gStart.lastHover || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return false;
    RedrawHotspot(gStart.lastHover);
    gStart.lastHover = gActiveButton;
    return true;
}

// ---- Start screen ------------------------------------------------------------------------------

static void RestoreStartBackground(int index);
static void HoverStartScreen();

// Buttons are 24 pixels square and 38 apart: button 0 spans x 370 to 394, button 9 spans 712 to
// 736. HOTSPOT_DRAW_BEFORE goes with RestoreStartBackground, which puts the picture back under the
// button.
#define START_BUTTON(i, pic, help)                                                                                     \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE, int16_t(370 + 38 * (i)), 543, int16_t(394 + 38 * (i)), \
            567, pic, help, 0, RestoreStartBackground, nullptr, PressStartButton, nullptr, HoverStartScreen            \
    }

// The order must match StartButton, since PressStartButton switches on the index. The greyed
// full-screen entry after the buttons has only a hover handler: when it becomes active, TakeHover
// redraws the button the pointer has left.
static Hotspot sStartList[] = {
    START_BUTTON(0, 96, 162),
    START_BUTTON(1, 97, 161),
    START_BUTTON(2, 99, 163),
    START_BUTTON(3, 86, 57),
    START_BUTTON(4, 100, 321),
    START_BUTTON(5, 101, 165),
    START_BUTTON(6, 68, 166),
    START_BUTTON(7, 103, 168),
    START_BUTTON(8, 104, 164),
    START_BUTTON(9, 88, 169),
    {HOTSPOT_GREYED, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverStartScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static void RestoreStartBackground(int index) {
    const Hotspot& h = sStartList[index];
    // The target reaches 5 pixels beyond the button on each side. The full-screen picture is then
    // shifted by the target's corner so that it lines up with what is around it: button 0 gives a
    // corner at 365, 538 and draws the picture at -365, -538.
    DrawTarget t = {h.left - 5, h.top - 5, h.right + 5, h.bottom + 5, gBackBuffer};
    DrawShape(&t, &gStartBackgroundShapes, START_PICTURE_FRAME, -t.left, -t.top);
}

static void HoverStartScreen() {
    if (TakeHover())
        ShowHotspotHelp();
}

static void DrawStartScreen() {
    // The background and title are painted only on a full redraw; the buttons below are drawn on
    // every call.
    if (gFullRedraw) {
        FillSurface(gBackBuffer, nullptr, 0);
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
        gFullRedraw = 0;
        SelectTextColor(COLOUR_GOLD);
        PrintXY(5, 5, &gScreenTarget, "%s", GetText(TEXT_EQUIP_NAMES, 0));
        SelectTextColor(COLOUR_LIGHT_GREEN);
        gDirtyOverflow = 1;
    }
    DrawHotspotList(sStartList);
}

static void InitStartScreen() {
    SetHotspotList(sStartList);
    gStart.lastHover = -1;
    gEditorActive = false;
    gCampaignRunning = 0;
    gMultiPlayerActive = false;
    // The game flags above are cleared on every entry, even behind a modal mode. Only the e-mail
    // flag and the redraw request depend on a fresh entry.
    NoteGameInPlay(false);
    if (ReturningFromModal(false))
        return;
    gStart.emailGame = 0;
    RequestRedraw(false);
}

static void PlayIntroMovie() {
    CallSeam(gSeams.playMovie, "intro.avi");
    RequestRedraw(true);
}

// Also called by EscapeStartScreen, which sets gActiveButton itself first. An index outside the
// buttons, such as the full-screen entry, matches no case and does nothing.
void PressStartButton() {
    switch (gActiveButton) {
    case START_PLAY_SCENARIO: SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true); break;
    case START_PLAY_CAMPAIGN: SetGameMode(GAME_MODE_CAMPAIGN_CHOICE, true); break;
    case START_NETWORK_GAME: SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true); break;
    case START_EMAIL_GAME:
        // Set before the mode changes, and kept until InitStartScreen runs for a fresh entry.
        gStart.emailGame = 1;
        SetGameMode(GAME_MODE_EMAIL_CHOICE, true);
        break;
    case START_HIGH_SCORES: SetGameMode(GAME_MODE_HIGH_SCORES, true); break;
    case START_EDITOR: SetGameMode(GAME_MODE_EDITOR_SCENARIO_LIST, true); break;
    case START_LOAD_GAME:
        gMenuReturnMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_LOAD_GAME, true);
        break;
    case START_INTRO_AGAIN:
    case START_INTRO: PlayIntroMovie(); break;
    case START_QUIT: endgame(__LINE__, "Start"); break;
    }
}

static void EscapeStartScreen() {
    gActiveButton = START_QUIT;
    PressStartButton();
}

// Entry of the reset mode: the start screen made current through its entry routine, so its
// list takes the clicks.
void ResetToStartScreen() {
    StopMusic();
    gMouseX = 320;
    gMouseY = 200;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

// ---- Text page ---------------------------------------------------------------------------------

static void LeaveTextScreen() {
    RestoreGameMode();
    RequestRedraw(true);
}

static void HoverTextScreen() {
    if (TakeHover())
        ShowHotspotHelp();
}

static Hotspot sTextPageList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 750, 550, 776, 576, 98, 110, 0, nullptr, nullptr, LeaveTextScreen, nullptr,
     HoverTextScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static void DrawTextScreen() {
    if (gFullRedraw) {
        FillSurface(gBackBuffer, nullptr, 0);
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, TEXT_PAGE_FRAME, 0, 0);
        gDirtyOverflow = 1;
    }
    DrawHotspotList(sTextPageList);
    // Box and text numbers run in step, 178 apart: box 203 shows text 381 and box 243 shows text
    // 421. Box 236 is left out, and its text 414 with it.
    for (int box = 203; box <= 243; box++) {
        if (box == 236)
            continue;
        SelectTextColor(box == 204 || box == 211 || box == 231 || box == 240 ? COLOUR_WHITE : COLOUR_LIGHT_GREEN);
        PrintTextBox(box, "%s", GetText(TEXT_GUI, box + 178));
    }
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(244, "%s", GetText(TEXT_GUI, GUI_GO_BACK_HINT));
    gFullRedraw = 0;
}

static void InitTextScreen() {
    SetHotspotList(sTextPageList);
    gStart.lastHover = -1;
    if (!ReturningFromModal(false))
        RequestRedraw(false);
}

// ---- Passwords ---------------------------------------------------------------------------------

static void DrawPasswordPanel() {
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
    DrawShape(&gScreenTarget, &gGameFunctionShapes, EMAIL_PANEL_FRAME, 194, 184);
    gDirtyOverflow = 1;
    // Saved last, so that the stored picture includes the panel; DrawEmailGameScreen relies on it
    // when it calls RestoreScreen.
    SaveScreen();
}

// The field shows one mask character per typed character, never the text.
static void RedrawPasswordField(const char* text) {
    char mask[PASSWORD_MAX_LENGTH + 1];
    // Bounded by the mask's own size, which leaves one byte for the closing zero: a typed "abc" is
    // shown as "***".
    size_t n = strnlen(text, PASSWORD_MAX_LENGTH);
    memset(mask, '*', n);
    mask[n] = 0;
    ClearTextBox(PASSWORD_BOX);
    PrintTextBoxWithCaret(PASSWORD_BOX, "%s", mask);
}

// Asks for a password into out (room PASSWORD_MAX_LENGTH + 1); false when cancelled.
static bool AskSlotPassword(char* out) {
    // The box is defined before EnterText starts, because RedrawPasswordField clears and prints in
    // it during the entry.
    gTextBoxes[PASSWORD_BOX] = {234, 234, 581, 254, TEXT_BG_SAVED_SCREEN, 0, 1};
    CallSeam(gSeams.setCursorShape, 0);
    DrawPasswordPanel();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(204, 194, 581, 214, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_ENTER_PASSWORD));
    // EnterText finishing is not enough: an entry ended by cancelling is also reported as false.
    bool typed = EnterText(PASSWORD_MAX_LENGTH, false, "", RedrawPasswordField) && !gEntryCancelled;
    // The text is copied out on a cancel too, so both callers wipe their copy whatever the result.
    size_t n = strnlen(gEntryBuffer, PASSWORD_MAX_LENGTH);
    memcpy(out, gEntryBuffer, n);
    out[n] = 0;
    // The typed text leaves the entry buffer at once.
    sodium_memzero(gEntryBuffer, sizeof gEntryBuffer);
    // Length and caret go back to zero together with the buffer, so they do not point into text
    // that is gone.
    gEntryLength = gEntryCaret = 0;
    return typed;
}

// Repeats the prompt until a password is stored or the person cancels. A slot outside 0 to 3 is
// refused before anything is drawn, as it indexes gSidePasswords.
bool SetSlotPassword(int slot) {
    if (slot < 0 || slot >= 4)
        return false;
    char typed[PASSWORD_MAX_LENGTH + 1];
    bool stored = false;
    // An empty password would leave the slot open to whoever opens the file next: ask again.
    while (!stored) {
        if (!AskSlotPassword(typed))
            break;
        // The empty text is tested first, so StorePassword is not called for it. A failure of
        // StorePassword leads to another prompt as well.
        stored = typed[0] && StorePassword(&gSidePasswords[slot], typed);
    }
    // Reached after a cancel as well as after storing, so no path leaves the loop with the typed
    // text still on the stack.
    sodium_memzero(typed, sizeof typed);
    return stored;
}

// Tells a cancel from a wrong password: a cancel returns false silently, while a refused password
// shows a message first.
bool CheckSlotPassword(int slot) {
    char typed[PASSWORD_MAX_LENGTH + 1];
    bool asked = AskSlotPassword(typed);
    bool admitted = asked && AdmitSlotPassword(slot, typed);
    // Wiped before the message box below runs, so the password is not held while that box waits.
    sodium_memzero(typed, sizeof typed);
    if (admitted)
        return true;
    if (asked) {
        // One redraw is requested before the box and another after it, since the password panel
        // and then the box have covered the caller's screen.
        RequestRedraw(true);
        AskYesNo(GetText(TEXT_GUI, GUI_WRONG_PASSWORD), false);
        RequestRedraw(true);
    }
    return false;
}

// ---- E-mail game choice ------------------------------------------------------------------------

static void ClearEmailChoice(int index);
static void PrintEmailChoice(int index);
static void ClickEmailChoice();
static void PressEmailOk();
static void PressEmailCancel();
static void HoverEmailScreen();

// The first two entries must stay at indices 0 and 1: those values are also stored as emailChoice,
// and ClickEmailChoice finds the other one as 1 - index. On screen the new game entry (y 242) lies
// below the load entry (y 207).
static Hotspot sEmailList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 215, 242, 366, 261, -1, 239, 0,
     ClearEmailChoice, PrintEmailChoice, ClickEmailChoice, nullptr, HoverEmailScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 215, 207, 366, 226, -1, 236, 0,
     ClearEmailChoice, PrintEmailChoice, ClickEmailChoice, nullptr, HoverEmailScreen},
    {HOTSPOT_VISIBLE | HOTSPOT_GREYED, 501, 287, 526, 322, 98, -1, 0, nullptr, nullptr, PressEmailOk, nullptr,
     HoverEmailScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 540, 287, 565, 322, 88, -1, 0, nullptr, nullptr, PressEmailCancel, nullptr,
     HoverEmailScreen},
    {0, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverEmailScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// EMAIL_SCREEN is 4, so the list must have 6 rows: five named entries and the end marker.
static_assert(sizeof sEmailList / sizeof sEmailList[0] == EMAIL_SCREEN + 2, "one name per entry");

static void ClearEmailChoice(int index) { ClearTextBox(index == EMAIL_NEW_GAME ? 260 : 259); }

static void PrintEmailChoice(int index) {
    const Hotspot& h = sEmailList[index];
    // TakeHover has already recorded the new entry when HoverEmailScreen calls this, so the entry
    // under the pointer comes out bright. A checked entry stays bright without the pointer.
    bool lit = index == gStart.lastHover || (h.flags & HOTSPOT_CHECKED);
    SelectTextColor(lit ? COLOUR_BRIGHT_YELLOW : COLOUR_LIGHT_GREEN);
    // The 19 pixel indent leaves room for the marker that HoverEmailScreen draws at the entry's
    // left edge.
    PrintXY(h.left + 19, h.top + 2, &gScreenTarget, "%s", GetText(TEXT_GUI, h.text));
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

static void DrawEmailGameScreen() {
    RestoreScreen();
    gFullRedraw = 0;
    DrawHotspotList(sEmailList);
}

static void InitEmailGameScreen() {
    SetHotspotList(sEmailList);
    gStart.lastHover = -1;
    // Done even on a modal return, because the draw routine only restores the saved screen and
    // another mode may have saved its own picture meanwhile.
    DrawPasswordPanel();
    if (ReturningFromModal(true))
        return;
    gStart.emailChoice = -1;
    // No entry has index -1, so the first click after a fresh entry cannot count as a double
    // click, whatever time is still stored.
    gStart.emailLastClick = -1;
    SetButtonActive(EMAIL_OK, false);
    sEmailList[EMAIL_NEW_GAME].flags &= ~HOTSPOT_CHECKED;
    sEmailList[EMAIL_LOAD_GAME].flags &= ~HOTSPOT_CHECKED;
    RequestRedraw(false);
}

// Escape clears the choice but stays on this screen; PressEmailCancel is what goes back to the
// start screen.
static void EscapeEmailGameScreen() {
    gLastGameMode = GAME_MODE_EMAIL_CHOICE; // not a modal return: the choice is reset
    InitEmailGameScreen();
}

// Also called directly by ClickEmailChoice on a double click. With no choice made, emailChoice is
// -1 and neither branch runs.
static void PressEmailOk() {
    if (gStart.emailChoice == 0) {
        // A new game starts with no slot's password from an earlier one.
        ClearSidePasswords();
        // The first player's password is set before the scenario is chosen; a cancel stays here
        // and has the choice drawn again.
        if (SetSlotPassword(0))
            SetGameMode(GAME_MODE_CHOOSE_SCENARIO, true);
        else
            RequestRedraw(true);
    } else if (gStart.emailChoice == 1) {
        gMenuReturnMode = GAME_MODE_START_SCREEN;
        SetGameMode(GAME_MODE_LOAD_GAME, true);
    }
}

static void ClickEmailChoice() {
    int index = gActiveButton;
    uint32_t now = PlatformTimeMs();
    // Worked out before the last click is overwritten below. With a first click at 1000 ms, a
    // second on the same entry at 1499 is a double click and one at 1500 is not. The unsigned
    // subtraction stays right when the clock wraps round.
    bool twice = index == gStart.emailLastClick && now - gStart.emailLastClickTime < DOUBLE_CLICK_MS;
    gStart.emailLastClick = int16_t(index);
    gStart.emailLastClickTime = now;
    gFullRedraw = 0;
    SetButtonActive(EMAIL_OK, true);
    gStart.emailChoice = int16_t(index);
    sEmailList[index].flags |= HOTSPOT_CHECKED;
    sEmailList[1 - index].flags &= ~HOTSPOT_CHECKED;
    RedrawHotspot(EMAIL_NEW_GAME);
    RedrawHotspot(EMAIL_LOAD_GAME);
    RedrawHotspot(EMAIL_OK);
    // Comes last, since PressEmailOk may change the mode and must find emailChoice already set.
    if (twice)
        PressEmailOk();
}

static void PressEmailCancel() {
    gRedrawNeeded = 1;
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

static void HoverEmailScreen() {
    if (!TakeHover())
        return;
    // The two buttons get the usual highlight and the two choices a marker with bright text. The
    // background entry gets nothing; reaching it only has TakeHover redraw the old entry.
    if (gActiveButton == EMAIL_OK || gActiveButton == EMAIL_CANCEL)
        DrawButtonHighlight();
    else if (gActiveButton <= EMAIL_LOAD_GAME) {
        const Hotspot& h = sEmailList[gActiveButton];
        DrawShape(&gScreenTarget, &gGameFunctionShapes, EMAIL_MARKER_FRAME, h.left, h.top);
        PrintEmailChoice(gActiveButton);
    }
}

bool LoadTextFile(const char* name) {
    if (!name || !*name)
        return false;
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", name);
    // The given extension is dropped before the language's own is added, so callers may pass a
    // name with or without one.
    StripExtension(path);
    if (!AddLanguageExtension(path, path))
        return false;
    size_t size = 0;
    if (!ReadWholeFile(path, FOLDER_PATH, &size, sTextFileBuffer, TEXT_FILE_BUFFER_SIZE))
        return false;
    sTextFileBuffer[size] = 0;
    return true;
}

// Points into the one shared buffer, so the text lasts only until the next LoadTextFile. Before
// the first load it is an empty string.
const char* TextFileText() { return reinterpret_cast<const char*>(sTextFileBuffer); }

// ---- Modes -------------------------------------------------------------------------------------

// The screens before a game answer Escape, quit and the list keys although no turn is local yet.
int32_t PreGameProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == WM_COMMAND && !IsLocalTurn()) {
        int command = int(wParam & 0xFFFF);
        bool list = gGameMode == GAME_MODE_CHOOSE_ANY_SCENARIO || gGameMode == GAME_MODE_CHOOSE_SCENARIO;
        // A range test, so it relies on the file modes being numbered consecutively from
        // GAME_MODE_SAVE_GAME to GAME_MODE_SAVE_SCENARIO.
        bool files = gGameMode >= GAME_MODE_SAVE_GAME && gGameMode <= GAME_MODE_SAVE_SCENARIO;
        // The handler is tested because a mode can be registered without one, as the reset mode
        // is; Escape then goes on to MainWndProc.
        if (command == CMD_ESCAPE && gModeTable[gGameMode].escape) {
            gModeTable[gGameMode].escape();
            return 0;
        }
        if (command == CMD_QUIT) {
            endgame(__LINE__, "Start");
            return 0;
        }
        if ((list || files) && (command == CMD_SCROLL_UP || command == CMD_SCROLL_DOWN)) {
            gModeTable[gGameMode].command(command);
            return 0;
        }
    }
    return MainWndProc(message, wParam, lParam);
}

static void StartScreenCommand(int command) {
    if (command == CMD_SOUND_EFFECTS)
        ToggleSoundEffects();
    if (command == CMD_MUSIC)
        ToggleMusic();
    if (command == CMD_SCROLL_UP)
        FlipSurface();
}

void RegisterStartScreens() {
    RegisterGameMode(GAME_MODE_START_SCREEN, InitStartScreen, DrawStartScreen, EscapeStartScreen, PreGameProc);
    RegisterGameMode(GAME_MODE_TEXT_PAGE, InitTextScreen, DrawTextScreen, LeaveTextScreen, PreGameProc);
    RegisterGameMode(GAME_MODE_EMAIL_CHOICE, InitEmailGameScreen, DrawEmailGameScreen, EscapeEmailGameScreen,
                     PreGameProc);
    RegisterScenarioChoice();
    // RegisterGameMode takes no command handler, so this one is written into the mode's row
    // directly.
    gModeTable[GAME_MODE_START_SCREEN].command = StartScreenCommand;
    // This mode has only an init routine: it moves on to the start screen at once, so there is
    // nothing to draw or to escape from.
    RegisterGameMode(GAME_MODE_RESET_TO_START, ResetToStartScreen, nullptr, nullptr, nullptr);
    RegisterTurnScreens();
}
