// Seams.h -- the engine core's call-up table: the layers above and the engine's own subsystems fill it at start-up
#pragma once
#include <cstdint>
#include "world/Hooks.h"

struct Unit;

// Each member is filled by the module that owns the routine; a null member is skipped (or
// answers its default), so the core runs before those modules exist and tests fill recorders.
// The map column's END TURN by its index in the column's list: the engine sets gActiveButton to it
// before pressMainButton when the turn ends by the clock or by the computer.
constexpr int16_t MAIN_COLUMN_END_TURN = 11;

struct EngineSeams {
    // Start-up: DoInit registers the layers above the engine in this order, after its own modes;
    // the program's entry fills them before GameMain, so the engine never names a screen.
    void (*registerScreenModes)();
    void (*registerEditorModes)();
    void (*registerNetworkPlay)(); // the network's hooks, seams and screen

    // Main loop and start-up.
    void (*startClockThread)();
    void (*playMusicTrack)(int track);
    void (*alternateMusicTrack)();
    void (*playComputerTurn)(int player);
    int (*startNextPlayerTurn)(bool fromMessage); // -1: no further player
    bool (*startNewRound)(bool checkEnd, bool fromMessage);
    void (*refreshSessionList)();
    void (*receiveGameMessages)();
    void (*serveClockRequests)(); // the turn clock's show and blink requests
    void (*redrawChatOverlay)();
    void (*blitChatWindow)(); // the open chat window onto the back buffer
    void (*closeSession)();
    bool (*startSound)(); // null: no sound, which is not a failure
    void (*stopSound)();
    void (*setMusicVolume)(int percent);
    void (*setEffectsVolume)(int percent);
    void (*placeScrollThumbs)();
    bool (*initMovies)();
    bool (*connectFromLobby)();
    void (*playMovie)(const char* name);
    void (*loadHighScores)();
    void (*setCursorShape)(int shape);
    void (*refreshScreenFrame)(); // the map screen's frame around the strategic map
    // The frame draw, the main loop and the modal loops draw the cursor; the flip takes it off.
    void (*drawCursor)();
    void (*eraseCursor)();
    // After lost display surfaces came back: reload the map picture, rebuild objects, re-enter the mode.
    void (*afterSurfacesRestored)();

    // Hotspots, help and text boxes.
    void (*redrawHotspot)(int index);
    int (*playSoundEffect)(int id, bool loop); // the voice, or a value outside 0..3
    void (*hidePopupText)();
    void (*setHelpHotspot)(int index);
    void (*clearScreenBars)();
    void (*clearTextBox)(int box);

    // The map screen's column, pressed for the turn clock and the computer's turn end.
    void (*pressMainButton)(); // reads gActiveButton
    void (*quickSaveGame)();
    bool (*canFlyAirMission)(Unit* unit, int mission, int player);
    bool (*canResupplyUnit)(Unit* unit);
    void (*sendSupply)(int player, int unitIx); // SUPPLY to the other machines
    bool (*canReinforceUnit)(Unit* unit);

    bool (*airMissionPossible)(int player); // a mission can be flown now
    void (*cancelAirMission)();
    void (*doTheAirMission)(int col, int row);
    void (*sendChat)(const char* text);          // CHAT to the other machines
    void (*sendPlayerQuit)(bool lostConnection); // PLAYER_QUIT: this machine leaves the game
    bool (*confirmQuit)();                       // closing the window, Ctrl+Q; null: quit

    // The message layer, while a full send cache waits for receipts: it refreshes the window and
    // then takes what the transport received, each pass; InstallNetworkPlay fills both, and
    // empty, the wait pumps nothing.
    void (*refreshDuringWait)();
    void (*receiveDuringWait)();
    // The message layer, when the receipts never came and the session was closed; null: ExitError,
    // which ends the program (tests record the text instead).
    void (*leaveOnLostReceipts)(const char* text);
    // The message layer, after a player's numbered message was applied (or refused); null in the
    // game, filled by the networked self-play that compares the machines after every message.
    void (*messageApplied)(int type, int senderSlot, int32_t index);
};

extern EngineSeams gSeams;
extern const MemberName ENGINE_SEAM_NAMES[];
extern const int ENGINE_SEAM_COUNT;

// Calls a seam when it is filled.
template <typename F, typename... A> inline void CallSeam(F f, A... args) {
    if (f)
        f(args...);
}
// The seam's answer, or fallback when it is empty.
template <typename R, typename F, typename... A> inline R AskSeam(F f, R fallback, A... args) {
    return f ? f(args...) : fallback;
}
