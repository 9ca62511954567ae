// StandaloneBox.h -- message boxes of a program without a window, on stderr when there is no display
#pragma once

enum StandaloneBoxKind {
    BOX_ERROR,     // a failure: OK only
    BOX_OK_CANCEL, // a question: OK or Cancel
};

// Called by the launcher, which has no window of its own. Shows the box and waits: true for OK.
// Without a display the box goes to stderr; a question then takes its answer from the terminal
// (Enter for OK, "c" for Cancel), and is cancelled when there is no terminal to ask.
bool PlatformStandaloneBox(const char* title, const char* text, StandaloneBoxKind kind);
