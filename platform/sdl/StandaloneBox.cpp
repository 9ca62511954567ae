// StandaloneBox.cpp -- message boxes of a program without a window, on stderr when there is no display
#include "platform/sdl/StandaloneBox.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static bool AskOnTerminal(const char* title, const char* text, StandaloneBoxKind kind) {
    fprintf(stderr, "%s\n%s\n", title, text);
    if (kind != BOX_OK_CANCEL)
        return true;
    if (!isatty(STDIN_FILENO)) {
        fprintf(stderr, "(no display and no terminal to answer: Cancel)\n");
        return false;
    }
    fprintf(stderr, "[Enter: OK, c and Enter: Cancel] ");
    char line[64];
    if (!fgets(line, sizeof line, stdin))
        return false;
    return line[0] != 'c' && line[0] != 'C';
}

bool PlatformStandaloneBox(const char* title, const char* text, StandaloneBoxKind kind) {
    title = title ? title : "";
    text = text ? text : "";
    // The dummy driver stands for "no screen" in tests and scripted runs.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver && strcmp(driver, "dummy") == 0)
        return AskOnTerminal(title, text, kind);
    const SDL_MessageBoxButtonData okOnly[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
    };
    const SDL_MessageBoxButtonData okCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    bool question = kind == BOX_OK_CANCEL;
    // SDL has no question icon; a question shows as information.
    SDL_MessageBoxData box = {question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR,
                              nullptr,
                              title,
                              text,
                              question ? 2 : 1,
                              question ? okCancel : okOnly,
                              nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        return AskOnTerminal(title, text, kind);
    // A box closed by its window frame answers -1: Cancel.
    return answer == 1;
}
