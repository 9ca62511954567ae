// Chat.cpp -- the map screen's chat: its lines, the typed entry, the window's opening and closing
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "world/State.h"
#include <cstring>

ChatState gChat;

void SetChatEntries(bool open) {
    Hotspot& strip = gMainColumnList[MAIN_CHAT_STRIP];
    Hotspot& line = gMainColumnList[MAIN_CHAT_LINE];
    if (open) {
        strip.flags = uint16_t((strip.flags | HOTSPOT_VISIBLE) & ~HOTSPOT_TRANSPARENT);
        line.flags = uint16_t((line.flags | HOTSPOT_VISIBLE | HOTSPOT_ACTIVE) & ~HOTSPOT_TRANSPARENT);
    } else {
        strip.flags = uint16_t((strip.flags | HOTSPOT_TRANSPARENT) & ~HOTSPOT_VISIBLE);
        line.flags = uint16_t((line.flags | HOTSPOT_TRANSPARENT) & ~(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE));
    }
}

void ToggleChatWindow() {
    gChatWindowOpen = uint8_t(1 - gChatWindowOpen);
    SetChatEntries(gChatWindowOpen);
    SetChecked(&gMainColumnList[MAIN_BUTTON_CHAT], gChatWindowOpen);
    if (gHotspotList == gMainColumnList)
        RedrawHotspot(MAIN_BUTTON_CHAT);
    RequestRedraw(true);
    if (gChatWindowOpen) {
        gChatNewLine = 0;
        RedrawChatOverlay();
        RunChatEntry();
    }
}

static void DrawChatEntry(const char* text) { PrintTextBoxWithCaret(CHAT_ENTRY_BOX, "%s", text); }

// A chat entry is running; cleared when the turn's end takes the entry away from under it.
static bool sTyping = false;

// Ends the running chat entry without sending it: its line waits in gChat.typed for the next entry.
static void KeepTypedLine() {
    if (!sTyping)
        return;
    size_t n = strnlen(gEntryBuffer, CHAT_TEXT_SIZE);
    memcpy(gChat.typed, gEntryBuffer, n);
    gChat.typed[n] = 0;
    sTyping = false;
    gEntryRunning = 0;
}

void InterruptChatEntry(bool reopen) {
    KeepTypedLine();
    gChatNewLine = 0;
    if (gChatWindowOpen)
        ToggleChatWindow();
    gChat.resume = reopen;
}

void RunChatEntry() {
    for (;;) {
        char initial[sizeof gChat.typed];
        memcpy(initial, gChat.typed, sizeof initial);
        gChat.typed[0] = 0;
        gChat.resume = 0;
        sTyping = true;
        bool ok = EnterText(CHAT_TEXT_SIZE, false, initial, DrawChatEntry);
        if (sTyping && gTurnTimeUp) { // the turn ends on time and closes the window; the line waits
            KeepTypedLine();
            if (gChatWindowOpen)
                ToggleChatWindow();
        }
        if (!sTyping) // taken away: nothing is sent, and the next entry goes on with the line
            return;
        sTyping = false;
        if (gEntryClicked) {
            ReplayTextEntryClick();
            return;
        }
        CallSeam(gSeams.sendChat, (const char*)gEntryBuffer);
        AddChatLine(gEntryBuffer, gMySlot, true);
        if (gEntryCancelled || !ok) {
            RequestRedraw(true);
            return;
        }
    }
}

void ClickChatLine() {
    if (gChatWindowOpen)
        RunChatEntry();
}

void StopTextEntry() { gEntryCancelled = 1; }

bool AddChatLine(const char* text, int sender, bool redraw) {
    if (!text)
        return false;
    if (gChat.count > CHAT_LINES - 1) {
        gChat.count = CHAT_LINES - 1;
        memmove(gChat.lines[0], gChat.lines[1], sizeof gChat.lines[0] * (CHAT_LINES - 1));
    }
    uint8_t* line = gChat.lines[gChat.count];
    memset(line, 0, CHAT_LINE_SIZE);
    line[CHAT_TEXT_SIZE] = uint8_t(sender);
    size_t n = strnlen(text, CHAT_TEXT_SIZE - 1);
    memcpy(line, text, n);
    gChat.offset = int16_t(gChat.count - 10 > 0 ? gChat.count - 10 : 0);
    gChat.count++;
    if (gChatWindowOpen) {
        if (redraw) {
            RedrawChatOverlay();
            if (gGameMode == GAME_MODE_MAP || (gGameMode == GAME_MODE_TEXT_ENTRY && gLastGameMode == GAME_MODE_MAP))
                CallSeam(gSeams.blitChatWindow);
        }
    } else {
        gChatNewLine = 1;
        CallSeam(gSeams.playSoundEffect, 2, false);
    }
    return true;
}
