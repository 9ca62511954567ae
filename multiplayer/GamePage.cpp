// GamePage.cpp -- the set-up screen's game page (scenario, slots, prestige, time limit, log and chat), the
// start of a network game, and the map screen's chat window
#include "multiplayer/GamePage.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "engine/TurnClock.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Senders.h"
#include "multiplayer/Session.h"
#include "multiplayer/SetupScreen.h"
#include "multiplayer/StateHash.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "screens/Chat.h"
#include "screens/ScenarioChoice.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstdio>
#include <cstring>

// Runs the network game's set-up page and carries it over into the running game. The host's clicks
// change the shared choice, prestige and time limit and send them out; on the other machines the
// message appliers change the same globals and ask for a redraw. RefreshGamePageStates sets which
// entries show and respond, and the draw and click functions work from the entry's index. Starting
// goes through StartNetworkScenario, which loads here before it tells the others. The set-up log
// and the map's chat window share gChat and one line-drawing routine.
GamePageState gGamePage;
static char sSelfPlayScenario[START_FILE_NAME_MAX + 1];
static int32_t sSelfPlaySeed = 0;

namespace {
// The E_ values index gSetupList and the _BOX values gTextBoxes. Groups are addressed as base plus
// row or slot, so their members must stay adjacent: slot 2 uses entries 54, 58, 62 and 66. The gap
// from E_ROW to E_LIST_UP leaves room for eight rows.
enum {
    E_DESCRIPTION_UP = 37,
    E_DESCRIPTION_DOWN = 38,
    E_ROW = 39,
    E_LIST_UP = 47,
    E_LIST_DOWN = 48,
    E_LOG_UP = 49,
    E_LOG_DOWN = 50,
    E_CHAT = 51,
    E_SLOT = 52,
    E_PERCENT_UP = 56,
    E_PERCENT_DOWN = 60,
    E_PERCENT = 64,
    E_TIME_LIMIT = 68,
    E_START = 69,
    E_CANCEL = 70,
    E_TIME_PANEL = 71,
    E_MINUTES = 72,
    E_MINUTES_UP = 73,
    E_MINUTES_DOWN = 74,
    LOG_BOX = 105,
    PERCENT_BOX = 106,
    MINUTES_BOX = 110,
    SLOT_NAME_BOX = 113,
    DESCRIPTION_BOX = 117,
    CHAT_BOX = 118,
    OUTLINE_COLOUR = COLOUR_BLACK,
    CHAT_FIELD_FRAME = 10,
    TEXT_NOT_STARTED = 362,
    TEXT_NAME_TOO_LONG = 429,
    CHAT_SURFACE_WIDTH = 420,
    CHAT_SURFACE_HEIGHT = 200,
    CHAT_WINDOW_X = 20,
    CHAT_WINDOW_Y = 43,
};
const int SLOT_COLOURS[NET_SLOTS] = {COLOUR_YELLOW, COLOUR_LIGHT_GREEN, COLOUR_WHITE, COLOUR_CYAN};
// Lies outside the slots, so SlotName gives no name for it and SlotColour falls back to light
// green.
constexpr uint8_t NO_SENDER = 255; // a line whose sender's name is in its text

bool IsHost() { return gNet->isHost != 0; }
int Players() { return gNet->numPlayers; }

// Null when nothing is chosen or the catalog has become shorter than the selection. The pointer
// leads into the catalog and is lost once FreeScenarioCatalog runs.
const ScenarioCatalogEntry* Chosen() {
    if (gScenarioChoice.selection < 0 || gScenarioChoice.selection >= gNumCatalogScenarios)
        return nullptr;
    return &gScenarioCatalog[gScenarioChoice.selection];
}

// Null gives an empty string, and a path without '/' comes back unchanged. The result points into
// the path and lives no longer than it does.
const char* BareFileName(const char* path) {
    const char* slash = path ? strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : path ? path : "";
}

// The country the chosen scenario gives a slot, 0 none.
int SlotCountry(int slot) {
    const ScenarioCatalogEntry* e = Chosen();
    return e && slot >= 0 && slot < NET_SLOTS ? e->players[slot].nations[0] : 0;
}

const char* SlotName(int slot) {
    return slot >= 0 && slot < NET_SLOTS && gNet->players[slot].used ? gNet->players[slot].name : "";
}

int SlotColour(int slot) { return slot >= 0 && slot < NET_SLOTS ? SLOT_COLOURS[slot] : COLOUR_LIGHT_GREEN; }

// The lines from gChat.offset on, word-wrapped into the target, each outlined and then in its sender's colour.
void DrawMessageLines(const DrawTarget& area, int maxLines, bool withNames) {
    int y = area.top, units = 0;
    // units counts wrapped lines, not messages. It is tested before a message is drawn, so the
    // last one is drawn whole even when it passes maxLines; with a limit of 5 and 4 used, a
    // message of 3 lines still starts.
    for (int i = gChat.offset; i < gChat.count && i < CHAT_LINES && units < maxLines; i++) {
        const uint8_t* line = gChat.lines[i];
        if (!line[0])
            continue;
        // The byte after the text holds the sender's slot.
        int slot = line[CHAT_TEXT_SIZE];
        char text[CHAT_TEXT_SIZE + NET_NAME_SIZE + 4];
        if (withNames && SlotName(slot)[0])
            snprintf(text, sizeof text, "<%.*s> %.*s", NET_NAME_SIZE - 1, SlotName(slot), CHAT_TEXT_SIZE - 1,
                     reinterpret_cast<const char*>(line));
        else
            snprintf(text, sizeof text, "%s", reinterpret_cast<const char*>(line));
        // Measured in a tall rectangle of the area's width, so h is the full wrapped height and
        // not just what is left of the area.
        SurfaceRect r = {area.left, 0, area.right, 600};
        int w = 0, h = 0, lines = 0;
        MeasureText(text, &w, &h, &lines, &r);
        if (h <= 0)
            h = TEXT_LINE_HEIGHT;
        if (y > area.bottom)
            break;
        // A message that starts inside the area but runs past its end is cut at the bottom edge.
        int bottom = y + h > area.bottom ? area.bottom : y + h;
        static const int OUTLINE[4][2] = {{-1, 1}, {0, -1}, {1, 0}, {0, 1}};
        SelectTextColor(OUTLINE_COLOUR);
        // The text is printed four times in black, shifted by a pixel, and once more in colour at
        // the true position. The coloured pass must come last or the outline would cover it.
        for (const auto& o : OUTLINE) {
            DrawTarget t = {area.left + o[0], y + o[1], area.right + o[0], bottom + o[1], area.surface};
            PrintScrolledText(0, text, &t, false);
        }
        SelectTextColor(SlotColour(slot));
        DrawTarget t = {area.left, y, area.right, bottom, area.surface};
        PrintScrolledText(0, text, &t, false);
        y += h;
        units += lines > 0 ? lines : 1;
    }
    // Puts back the colour the page's other texts are drawn in.
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

void DrawMessageLog() {
    ClearTextBox(LOG_BOX);
    const TextBox& b = gTextBoxes[LOG_BOX];
    DrawMessageLines({b.left, b.top, b.right, b.bottom, gBackBuffer}, LOG_LINES_SHOWN, true);
    AddDirtyRect(b.left, b.top, b.right, b.bottom);
}

void DrawRows() {
    for (int r = 0; r < GAME_PAGE_ROWS; r++) {
        Hotspot& h = gSetupList[E_ROW + r];
        bool chosen = gScenarioChoice.scroll + r == gScenarioChoice.selection && gScenarioChoice.selection >= 0;
        // The mark is cleared as well as set, because after scrolling the same row shows another
        // entry.
        h.flags = uint16_t(chosen ? h.flags | HOTSPOT_CHECKED : h.flags & ~HOTSPOT_CHECKED);
        DrawHotspot(gSetupList, E_ROW + r);
    }
}

// A slot's four entries show when the chosen scenario gives it a country; only the host changes them.
void SetSlotEntries(int slot, bool on) {
    bool host = IsHost();
    SetSetupEntry(E_SLOT + slot, on, true);
    SetSetupEntry(E_PERCENT_UP + slot, on, host);
    SetSetupEntry(E_PERCENT_DOWN + slot, on, host);
    SetSetupEntry(E_PERCENT + slot, on, false);
    // Hiding an entry does not remove what was drawn, so the background is painted back over it.
    // The negative offsets line the picture up with the screen: an entry at left 300 shows the
    // background from column 300 on.
    if (!on)
        for (int e : {E_SLOT, E_PERCENT_UP, E_PERCENT_DOWN, E_PERCENT}) {
            const Hotspot& h = gSetupList[e + slot];
            DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
            DrawShape(&t, &gStartBackgroundShapes, 0, -t.left, -t.top);
        }
}

// Every machine sees the turn time limit; only the host opens the panel to change it.
void SetTimePanelEntries() {
    bool host = IsHost();
    // A guest's panel never counts as open, whatever the flag says; the panel and minutes are then
    // shown to it without the buttons.
    bool open = gGamePage.timeLimitPanelOpen && host;
    SetSetupEntry(E_TIME_PANEL, open || !host, false);
    SetSetupEntry(E_MINUTES, open || !host, false);
    SetSetupEntry(E_MINUTES_UP, open, true);
    SetSetupEntry(E_MINUTES_DOWN, open, true);
    Hotspot& b = gSetupList[E_TIME_LIMIT];
    b.flags = uint16_t(open ? b.flags | HOTSPOT_CHECKED : b.flags & ~HOTSPOT_CHECKED);
}

// The choice of the host's row r: marked, described, its slots shown, and told to the others.
void ChooseScenario(int entry, bool tell) {
    if (entry < 0 || entry >= gNumCatalogScenarios)
        return;
    gScenarioChoice.selection = int16_t(entry);
    gScenarioChoice.descriptionScroll = 0;
    gGamePage.timeLimitPanelOpen = 0;
    RequestRedraw(false);
    // tell is false when the choice came from a message, so it is not sent out again. Only the
    // bare file name travels, since folders differ between machines.
    if (tell)
        MessageSetScenario(BareFileName(gScenarioCatalog[entry].fileName));
}

void InitGamePage() {
    gMultiPlayerActive = true;
    gAmmoRule = 1;
    gWeatherEffects = 1;
    FreeScenarioCatalog();
    // The catalog is built for the current number of players, so it has to be built again when the
    // page is entered afresh.
    BuildScenarioCatalog(Players());
    gScenarioChoice.scroll = 0;
    gScenarioChoice.selection = -1;
    // An empty catalog leaves nothing chosen.
    if (gNumCatalogScenarios > 0)
        ChooseScenario(0, IsHost());
    // 100 percent leaves each slot's prestige unchanged as the starting point.
    for (int32_t& p : gPrestigePercent)
        p = 100;
    gGamePage.timeLimitPanelOpen = 0;
    gGamePage.markedSlot = -1;
    // Cleared at the end so that showing the page again keeps the scenario, percentages and scroll
    // position.
    gSetup.gamePageFresh = 0;
}

void ScrollRows(bool up) {
    int top = gScenarioChoice.scroll + (up ? -1 : 1);
    // With fewer entries than rows this bound is negative, and the next line brings it back to 0.
    // Scrolling up from the top gives -1 and ends at 0 the same way.
    if (!up && top > gNumCatalogScenarios - GAME_PAGE_ROWS)
        top = gNumCatalogScenarios - GAME_PAGE_ROWS;
    gScenarioChoice.scroll = int16_t(top < 0 ? 0 : top);
    DrawRows();
}

void ScrollLog(bool up) {
    if (up && gChat.offset > 0)
        gChat.offset--;
    else if (!up && gChat.offset + LOG_LINES_SHOWN + 1 < gChat.count)
        gChat.offset++;
    DrawMessageLog();
}

void StepPercent(int slot, bool raise) {
    gPrestigePercent[slot] = StepPrestigePercent(gPrestigePercent[slot], raise, NET_PERCENT_STEP);
    DrawHotspot(gSetupList, E_PERCENT + slot);
    MessageSetPrestigeMod(slot, gPrestigePercent[slot]);
}

void StepMinutes(bool up) {
    int m = gTimeLimitMinutes + (up ? 1 : -1);
    // A step past either end is dropped without wrapping round, and nothing is sent.
    if (m < 0 || m > TIME_LIMIT_MAX)
        return;
    gTimeLimitMinutes = int16_t(m);
    DrawHotspot(gSetupList, E_MINUTES);
    MessageTimeLimit(m);
}

void ClickSlot(int slot) {
    if (!IsHost())
        return;
    // The first click marks a slot, and a click on a different one swaps the two. Clicking 1 and
    // then 3 swaps them; clicking 1 twice just removes the mark. The mark is cleared before the
    // swap, so no stale one remains.
    if (gGamePage.markedSlot >= 0 && gGamePage.markedSlot != slot) {
        int other = gGamePage.markedSlot;
        gGamePage.markedSlot = -1;
        SwapMultiPlayer(other, slot, false);
    } else {
        gGamePage.markedSlot = int8_t(gGamePage.markedSlot == slot ? -1 : slot);
    }
    RequestRedraw(false);
}

void ToggleTimePanel() {
    gGamePage.timeLimitPanelOpen = uint8_t(!gGamePage.timeLimitPanelOpen);
    RequestRedraw(false);
}

void DrawChatLineField(const char* text) {
    SelectTextColor(SlotColour(gMySlot));
    PrintTextBoxWithCaret(CHAT_BOX, "%s", text);
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

// Line after line until a click (passed on) or Escape ends the entry.
void RunChatLine() {
    for (;;) {
        bool ok = EnterText(CHAT_LINE_LENGTH, false, "", DrawChatLineField);
        // Messages can be applied while the entry runs, so the screen may have changed by the time
        // it returns. This is tested first, because clearing the chat box would draw over whatever
        // replaced the page.
        if (gGameMode != GAME_MODE_MULTIPLAYER_SETUP || TopSetupPage() != SETUP_PAGE_GAME)
            return; // the game started, or the session ended, meanwhile
        if (!ok || gEntryCancelled) {
            ClearTextBox(CHAT_BOX);
            return;
        }
        // The click that ended the entry is played again, so the button under it reacts without a
        // second click. The text typed so far is dropped.
        if (gEntryClicked) {
            ClearTextBox(CHAT_BOX);
            ReplayTextEntryClick();
            return;
        }
        // An empty line sends nothing and starts the next entry. A sent line is added to the log
        // here directly, while the other machines add it when the message arrives.
        if (gEntryBuffer[0]) {
            MessageChat(gEntryBuffer, CHAT_KIND_SETUP);
            AddMessageLogLine(gEntryBuffer, gMySlot);
        }
    }
}

void PrintNumber(int box, int value) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(box, "%d", value);
}
} // namespace

void LeaveSession() {
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    // The quit has to go out while the session is still open, so it comes before CloseSession.
    MessagePlayerQuit(true);
    gMultiPlayerActive = false;
    CloseSession();
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

void ShowGamePage() {
    if (gSetup.gamePageFresh)
        InitGamePage();
    // The second argument tells arriving at the page from refreshing it while it is already on
    // top.
    ShowSetupPage(SETUP_PAGE_GAME, TopSetupPage() != SETUP_PAGE_GAME);
}

void RefreshGamePageStates() {
    bool host = IsHost();
    for (int i = E_ROW; i < E_ROW + GAME_PAGE_ROWS; i++)
        SetSetupEntry(i, true, host);
    SetSetupEntry(E_LIST_UP, true, host);
    SetSetupEntry(E_LIST_DOWN, true, host);
    // These entries work for guests as well; the rows, list arrows and time limit above and below
    // need the host.
    for (int e : {E_DESCRIPTION_UP, E_DESCRIPTION_DOWN, E_LOG_UP, E_LOG_DOWN, E_CHAT, E_CANCEL})
        SetSetupEntry(e, true, true);
    SetSetupEntry(E_TIME_LIMIT, true, host);
    // Starting needs the host, filled slots and a chosen scenario. The greyed flag follows the
    // same condition, so the button's look and its response agree.
    bool start = host && AllPlayerSlotsFilled() && Chosen();
    SetSetupEntry(E_START, true, start);
    Hotspot& s = gSetupList[E_START];
    s.flags = uint16_t(start ? s.flags & ~HOTSPOT_GREYED : s.flags | HOTSPOT_GREYED);
    for (int slot = 0; slot < NET_SLOTS; slot++)
        SetSlotEntries(slot, SlotCountry(slot) > 0);
    SetTimePanelEntries();
}

void DrawGamePageEntry(int index) {
    const Hotspot& h = gSetupList[index];
    if (index >= E_ROW && index < E_ROW + GAME_PAGE_ROWS) {
        int entry = gScenarioChoice.scroll + index - E_ROW;
        if (entry < 0 || entry >= gNumCatalogScenarios || !gScenarioCatalog[entry].title)
            return;
        // The chosen row is drawn as checked, so its title turns black to stand out from the light
        // green ones.
        SelectTextColor(entry == gScenarioChoice.selection ? COLOUR_BLACK : COLOUR_LIGHT_GREEN);
        PrintXY(h.left + 9, h.top + 7, &gScreenTarget, "%s", gScenarioCatalog[entry].title);
        SelectTextColor(COLOUR_LIGHT_GREEN);
        return;
    }
    if (index >= E_SLOT && index < E_SLOT + NET_SLOTS) {
        int slot = index - E_SLOT;
        int country = SlotCountry(slot);
        // Countries count from 1 and flag shapes from 0, so country 1 uses shape 0; 0 means no
        // country and draws no flag.
        if (country > 0)
            DrawShape(&gScreenTarget, &gFlagShapes, country - 1, h.left + 11, h.top + 7);
        if (slot == gGamePage.markedSlot)
            DrawShape(&gScreenTarget, &gDialogShapes, 1, h.left - 18, h.top + 5);
        // Cleared even for an empty slot, so the name of a player who left or moved does not stay
        // behind.
        ClearTextBox(SLOT_NAME_BOX + slot);
        SelectTextColor(SlotColour(slot));
        PrintTextBox(SLOT_NAME_BOX + slot, "%s", SlotName(slot));
        SelectTextColor(COLOUR_LIGHT_GREEN);
        return;
    }
    if (index == E_CHAT)
        DrawShape(&gScreenTarget, &gDialogShapes, CHAT_FIELD_FRAME, h.left, h.top);
    else if (index >= E_PERCENT && index < E_PERCENT + NET_SLOTS)
        PrintNumber(PERCENT_BOX + index - E_PERCENT, gPrestigePercent[index - E_PERCENT]);
    else if (index == E_MINUTES)
        PrintNumber(MINUTES_BOX, gTimeLimitMinutes);
}

void DrawGamePageTexts() {
    DrawRows();
    DrawScenarioDescription(DESCRIPTION_BOX);
    DrawMessageLog();
}

void ClickGamePageEntry(int index) {
    bool host = IsHost();
    if (index >= E_ROW && index < E_ROW + GAME_PAGE_ROWS) {
        int entry = gScenarioChoice.scroll + index - E_ROW;
        // A row below the last entry can still be clicked and is ignored. The host test is
        // repeated here for the same reason the other cases have it: a guest may look but not
        // change.
        if (host && entry < gNumCatalogScenarios)
            ChooseScenario(entry, true);
        return;
    }
    if (index >= E_SLOT && index < E_SLOT + NET_SLOTS) {
        ClickSlot(index - E_SLOT);
        return;
    }
    // One range covers both arrow groups, as the lowering arrows directly follow the raising ones.
    // Entry 61 gives (61 - 56) % 4 = 1, so slot 1, and lowers because 61 is not below 60.
    if (host && index >= E_PERCENT_UP && index < E_PERCENT_DOWN + NET_SLOTS) {
        StepPercent((index - E_PERCENT_UP) % NET_SLOTS, index < E_PERCENT_DOWN);
        return;
    }
    switch (index) {
    case E_DESCRIPTION_UP:
    case E_DESCRIPTION_DOWN: ScrollDescriptionIn(DESCRIPTION_BOX, index == E_DESCRIPTION_UP); return;
    case E_LIST_UP:
    case E_LIST_DOWN:
        if (host)
            ScrollRows(index == E_LIST_UP);
        return;
    case E_LOG_UP:
    case E_LOG_DOWN: ScrollLog(index == E_LOG_UP); return;
    case E_CHAT: RunChatLine(); return;
    case E_TIME_LIMIT:
        if (host)
            ToggleTimePanel();
        return;
    case E_START: StartMultiPlayerGame(); return;
    case E_CANCEL: LeaveSession(); return;
    case E_MINUTES_UP:
    case E_MINUTES_DOWN:
        if (host)
            StepMinutes(index == E_MINUTES_UP);
        return;
    default: return;
    }
}

bool StartMultiPlayerGame() {
    const ScenarioCatalogEntry* e = Chosen();
    if (!e || !e->fileName || !IsHost() || !AllPlayerSlotsFilled() || TopSetupPage() != SETUP_PAGE_GAME)
        return false;
    char path[PATH_SIZE], name[START_FILE_NAME_MAX + 1];
    const char* bare = BareFileName(e->fileName);
    // START carries 19 characters of the name: a longer one would start elsewhere what it does here.
    if (strlen(bare) > START_FILE_NAME_MAX) {
        ShowMessage(GetText(TEXT_GUI, TEXT_NAME_TOO_LONG));
        return false;
    }
    // Both names are copied before the catalog is freed, because e and bare point into it.
    snprintf(path, sizeof path, "%s", e->fileName);
    snprintf(name, sizeof name, "%s", bare);
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    if (!StartNetworkScenario(path, name, GetTimeSeed())) {
        DebugPrint("ERROR : the scenario %s could not be loaded \n", path);
        // The page stays up after a failed load, so its catalog is built again, with the first
        // entry chosen or -1 when there is none.
        BuildScenarioCatalog(Players());
        gScenarioChoice.selection = gNumCatalogScenarios > 0 ? 0 : -1;
        ShowMessage(GetText(TEXT_GUI, TEXT_NOT_STARTED));
        RequestRedraw(false);
        return false;
    }
    return true;
}

bool StartNetworkScenario(const char* path, const char* name, int32_t seed) {
    // Seeded before the load, so that loading runs from the same seed here and on the machines
    // that receive it ahead of START.
    SetRandomSeed(seed, __LINE__, __FILE__);
    ClearPlayerTable();
    if (!LoadScenarioFile(path, false, true))
        return false;
    for (int i = 0; i < MAX_PLAYERS; i++) {
        const PlayerSetup& r = gScenarioHeader.players[i];
        gPlayerTable[i].computer = 0;
        // A slot plays only when the scenario gives it a country; the rest are switched off. The
        // computer flag is cleared for both kinds, since people play a network game.
        if (r.nations[0])
            SetPlayerSlot(i, r.side, r.aiStance);
        else
            gPlayerTable[i].playing = 0;
    }
    // Nothing is sent until the load has worked, so a failure here leaves the others on the set-up
    // page. The seed goes before START, and both before the first round begins.
    MessageSetSeed(seed);
    MessageStart(name);
    PlayScenarioMusic();
    gFogOfWar = 1; // as at a local start: the viewed side decides what is seen
    gRedrawNeeded = 1;
    ResetStateHashes();
    StartFirstRound(true, true);
    return true;
}

// Only stores the request; StartNetSelfPlayWhenReady acts on it later. A name too long for START
// is refused here rather than cut.
bool SetNetSelfPlay(const char* scenario, int32_t seed) {
    if (!scenario || strlen(scenario) > START_FILE_NAME_MAX)
        return false;
    snprintf(sSelfPlayScenario, sizeof sSelfPlayScenario, "%s", scenario);
    sSelfPlaySeed = seed;
    return true;
}

void StartNetSelfPlayWhenReady() {
    // Returns without effect until the slots are filled and the send cache is empty, so it can be
    // called again and again while the set-up messages are still under way.
    if (!sSelfPlayScenario[0] || !IsHost() || gGameMode != GAME_MODE_MULTIPLAYER_SETUP || !AllPlayerSlotsFilled() ||
        UsedSendCacheEntries() != 0)
        return;
    char path[PATH_SIZE], name[START_FILE_NAME_MAX + 1];
    snprintf(name, sizeof name, "%s", sSelfPlayScenario);
    // Cleared before the attempt, so a scenario that fails to load is reported once and not tried
    // again on the next call.
    sSelfPlayScenario[0] = 0;
    FreeScenarioCatalog();
    gNumCatalogScenarios = 0;
    if (!MakeScenarioPath(name, path) || !StartNetworkScenario(path, name, sSelfPlaySeed)) {
        DebugPrint("ERROR : the scenario %s could not be loaded \n", name);
        ShowMessage(GetText(TEXT_GUI, TEXT_NOT_STARTED));
    }
}

void MultiPlayerStartButton() {
    // Obeys the same state as a click on the button, so a start by this way cannot get ahead of
    // the host and slot checks.
    if (TopSetupPage() == SETUP_PAGE_GAME && (gSetupList[E_START].flags & HOTSPOT_ACTIVE))
        StartMultiPlayerGame();
}

bool SelectScenarioByName(const char* fileName) {
    RequestRedraw(false);
    if (!fileName)
        return false;
    for (int i = 0; i < gNumCatalogScenarios; i++)
        if (strcmp(BareFileName(gScenarioCatalog[i].fileName), fileName) == 0) {
            ChooseScenario(i, false);
            // The list moves only when the entry is out of sight, and then puts it in the top row.
            if (i < gScenarioChoice.scroll || i >= gScenarioChoice.scroll + GAME_PAGE_ROWS)
                gScenarioChoice.scroll = int16_t(i);
            return true;
        }
    return false;
}

void AddMessageLogLine(const char* text, int slot) {
    if (!AddChatLine(text, slot, false))
        return;
    // Jumps to the newest lines, giving up any place the reader had scrolled back to. A log
    // shorter than the box stays at 0.
    gChat.offset = int16_t(gChat.count - LOG_LINES_SHOWN > 0 ? gChat.count - LOG_LINES_SHOWN : 0);
    if (OnSetupScreen())
        DrawMessageLog();
}

void DetachMessageLines(int slot) {
    // Must run while the slot still has its name, since that name is written into the lines; with
    // no name there is nothing to keep.
    if (slot < 0 || slot >= NET_SLOTS || !SlotName(slot)[0])
        return;
    for (int i = 0; i < gChat.count && i < CHAT_LINES; i++) {
        uint8_t* line = gChat.lines[i];
        if (line[CHAT_TEXT_SIZE] != slot)
            continue;
        char text[CHAT_TEXT_SIZE + NET_NAME_SIZE + 4];
        // Built in a separate buffer because the line is both the source and the target. With the
        // name inside the text, the line no longer changes its sender when the slot goes to
        // someone else.
        snprintf(text, sizeof text, "<%.*s> %.*s", NET_NAME_SIZE - 1, SlotName(slot), CHAT_TEXT_SIZE - 1,
                 reinterpret_cast<const char*>(line));
        memcpy(line, text, CHAT_TEXT_SIZE - 1); // cut to the line's room
        line[CHAT_TEXT_SIZE - 1] = 0;
        line[CHAT_TEXT_SIZE] = NO_SENDER;
    }
}

bool OnSetupScreen() {
    // A modal mode hides the screen beneath it, so gLastGameMode is asked which one that is. A
    // chat entry on the set-up page therefore still counts as the set-up screen.
    bool modal = gGameMode == GAME_MODE_TEXT_ENTRY || gGameMode == GAME_MODE_MESSAGE_PANEL ||
                 gGameMode == GAME_MODE_YES_NO || gGameMode == GAME_MODE_TIMED_WAIT;
    return gGameMode == GAME_MODE_MULTIPLAYER_SETUP || (modal && gLastGameMode == GAME_MODE_MULTIPLAYER_SETUP);
}

void DrawChatWindow() {
    if (!gChatSurface)
        return;
    // Filled with the colour key so that the map shows through around the letters when the window
    // is copied. The area is two pixels smaller than the surface, leaving room for the outline's
    // shift to the right and down.
    FillSurface(gChatSurface, nullptr, gColourKey);
    DrawMessageLines({0, 0, CHAT_SURFACE_WIDTH - 2, CHAT_SURFACE_HEIGHT - 2, gChatSurface}, CHAT_WINDOW_LINES, true);
}

void BlitChatWindow() {
    // The surface is drawn again only when the lines or the names changed.
    static uint8_t drawn[sizeof gChat.lines + 2 * sizeof(int16_t) + sizeof(MultiPlayerEntry) * NET_SLOTS];
    uint8_t now[sizeof drawn];
    memcpy(now, gChat.lines, sizeof gChat.lines);
    memcpy(now + sizeof gChat.lines, &gChat.count, sizeof gChat.count);
    memcpy(now + sizeof gChat.lines + sizeof gChat.count, &gChat.offset, sizeof gChat.offset);
    memcpy(now + sizeof gChat.lines + 2 * sizeof(int16_t), gNet->players, sizeof(MultiPlayerEntry) * NET_SLOTS);
    static bool once = false;
    // once forces the first drawing, when an empty chat could otherwise equal the zeroed copy and
    // leave the surface unfilled.
    if (!once || memcmp(now, drawn, sizeof now) != 0) {
        DrawChatWindow();
        memcpy(drawn, now, sizeof now);
        once = true;
    }
    // Copied on every call, even when the surface was kept, because the back buffer may have been
    // drawn over since.
    if (BlitSurface(gBackBuffer, CHAT_WINDOW_X, CHAT_WINDOW_Y, gChatSurface, nullptr, true) != SURFACE_OK)
        DebugPrint("BlitChatWindow : the chat window could not be copied \n");
    AddDirtyRect(CHAT_WINDOW_X, CHAT_WINDOW_Y, CHAT_WINDOW_X + CHAT_SURFACE_WIDTH, CHAT_WINDOW_Y + 200);
}
