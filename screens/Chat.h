// Chat.h -- the map screen's chat: its lines, the typed entry, the window's opening and closing
#pragma once
#include <cstdint>

enum : int {
    CHAT_LINES = 25,
    CHAT_TEXT_SIZE = 100,
    CHAT_LINE_SIZE = CHAT_TEXT_SIZE + 1, // text, then the sender's slot
    CHAT_ENTRY_BOX = 9,                  // the text box the map screen's chat line is typed into
};

// The lines are shared with the network set-up screen's chat, which shows the same table.
struct ChatState {
    uint8_t lines[CHAT_LINES][CHAT_LINE_SIZE] = {};
    int16_t count = 0;                   // lines in use
    int16_t offset = 0;                  // first line the chat window shows
    uint8_t resume = 0;                  // reopen the chat window at the next entry of the screen
    char typed[CHAT_TEXT_SIZE + 1] = {}; // the line an interrupted entry had; the next entry starts with it
};
extern ChatState gChat;

// Shows or hides the chat window's entries in the map screen's button column.
void SetChatEntries(bool open);
void ToggleChatWindow();
void RunChatEntry();
// Another machine's turn end or quit: closes the window over the line being typed, which comes back
// unsent at the next entry, with reopen when the window reopens at the map screen's next entry.
void InterruptChatEntry(bool reopen);
// The chat line's click: the entry again while the window is open.
void ClickChatLine();
// false for a missing text; the text is cut to 99 characters.
bool AddChatLine(const char* text, int sender, bool redraw);
void StopTextEntry();
