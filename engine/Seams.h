// Seams.h -- the engine core's call-up table: the layers above and the engine's own subsystems fill it at start-up
#pragma once
#include <cstdint>
#include "world/Hooks.h"

struct Unit;

// The map column's END TURN by its index in the column's list: the engine sets gActiveButton to it
// before pressMainButton when the turn ends by the clock or by the computer.
constexpr int16_t MAIN_COLUMN_END_TURN = 11;

// Each member is filled by the module that owns the routine; a null member is skipped (or
// answers its default), so the core runs before those modules exist and tests fill recorders.
// The line over each member names the routines that call it and, after "by", the one that fills it.
struct EngineSeams {
    // Start-up: DoInit registers the layers above the engine in this order, after its own modes;
    // the program's entry fills them before GameMain, so the engine never names a screen.
    // DoInit; by main (RegisterScreenModes)
    void (*registerScreenModes)();
    // DoInit; by main (RegisterEditorModes)
    void (*registerEditorModes)();
    // DoInit; by main (InstallNetworkPlay)
    void (*registerNetworkPlay)(); // the network's hooks, seams and screen

    // Main loop and start-up.
    // GameMain, before the loop; by InstallTurnClockSeams
    void (*startClockThread)();
    // GameMain, track 2 before the loop; by InstallMusicSeams
    void (*playMusicTrack)(int track);
    // Each main and modal loop pass outside movies; by InstallMusicSeams
    void (*alternateMusicTrack)();
    // ComputerTurn, on a computer's turn on the map screen; by InstallRulesView; null: no computer play
    void (*playComputerTurn)(int player);
    // ComputerTurn, after a single-machine computer turn; by InstallRulesView
    int (*startNextPlayerTurn)(bool fromMessage); // -1: no further player
    // ComputerTurn, when no further player; by InstallRulesView
    bool (*startNewRound)(bool checkEnd, bool fromMessage);
    // MainLoopPass, each pass; by RegisterMultiPlayerScreen
    void (*refreshSessionList)();
    // MainLoopPass and RunModalLoop, each pass; by InstallNetworkPlay
    void (*receiveGameMessages)();
    // RefreshStep and RunModalLoop, each pass; by InstallTurnClockSeams
    void (*serveClockRequests)(); // the turn clock's show and blink requests
    // RefreshStep, DrawMovingObjects; by InitTextSeams
    void (*redrawChatOverlay)();
    // RedrawChatOverlay, AddChatLine; by InstallNetworkPlay
    void (*blitChatWindow)(); // the open chat window onto the back buffer
    // endgame, as the program ends; by InstallNetworkPlay
    void (*closeSession)();
    // DoInit; by InstallSoundSeams
    bool (*startSound)(); // null: no sound, which is not a failure
    // endgame, InitFail; by InstallSoundSeams
    void (*stopSound)();
    // LoadSettings, the options' ApplyVolume; by InstallMusicSeams
    void (*setMusicVolume)(int percent);
    // LoadSettings, the options' ApplyVolume; by InstallSoundSeams
    void (*setEffectsVolume)(int percent);
    // LoadSettings, with the stored settings; by RegisterMainScreen
    void (*placeScrollThumbs)();
    // DoInit; by InstallMovieSeams; null: no movies, which is not a failure
    bool (*initMovies)();
    // DoInit, network settings on the command line; by InstallNetworkPlay; null: false, no session
    bool (*connectFromLobby)();
    // DoInit, the intro, and the campaign's movies; by InstallMovieSeams
    void (*playMovie)(const char* name);
    // DoInit; by RegisterHighScoreScreen
    void (*loadHighScores)();
    // Mode entry, mouse moves, help and waits; by InstallMapDrawing
    void (*setCursorShape)(int shape);
    // DrawStrategicMap; by RegisterMainScreen
    void (*refreshScreenFrame)(); // the map screen's frame around the strategic map
    // The frame draw, the main loop and the modal loops draw the cursor; the flip takes it off.
    // FlipSurface, RefreshStep, RunModalLoop; by InstallMapDrawing
    void (*drawCursor)();
    // EraseCursor; by InstallMapDrawing
    void (*eraseCursor)();
    // After lost display surfaces came back: reload the map picture, rebuild objects, re-enter the mode.
    // RestoreLostSurfaces; by DoInit (RebuildAfterSurfacesRestored)
    void (*afterSurfacesRestored)();

    // Hotspots, help and text boxes.
    // The hotspots' Redraw; by InitHotspotDrawSeams
    void (*redrawHotspot)(int index);
    // Click sounds, unit moves, explosions, fire, chat; by InstallSoundSeams; null: -1
    int (*playSoundEffect)(int id, bool loop); // the voice, or a value outside 0..3
    // HandleMouseMove, EnterGameMode; by InitTextSeams
    void (*hidePopupText)();
    // HandleMouseMove, over a hotspot with help; by InitHotspotDrawSeams
    void (*setHelpHotspot)(int index);
    // HandleMouseMove, help and the screens' hovers and draws; by RegisterMainScreen
    void (*clearScreenBars)();
    // HandleMouseMove; by InitTextSeams
    void (*clearTextBox)(int box);

    // The map screen's column, pressed for the turn clock and the computer's turn end.
    // MainLoopPass (the clock ran out), ComputerTurn (network); by RegisterMainScreen
    void (*pressMainButton)(); // reads gActiveButton
    // The quick-save key, EndTurnNow; by RegisterLoadSaveScreens
    void (*quickSaveGame)();
    // InitUnitPanel; by RegisterAirScreens; null: false
    bool (*canFlyAirMission)(Unit* unit, int mission, int player);
    // The unit panel's CanResupply; by RegisterMainScreen; null: CheckSupply
    bool (*canResupplyUnit)(Unit* unit);
    // SupplyPanelUnit; by InstallNetworkPlay
    void (*sendSupply)(int player, int unitIx); // SUPPLY to the other machines
    // The unit panel's CanReinforce; by RegisterMainScreen; null: CheckReplacements
    bool (*canReinforceUnit)(Unit* unit);

    // The map screen's MissionPossible; by RegisterAirScreens; null: false
    bool (*airMissionPossible)(int player); // a mission can be flown now
    // PressMainButton, HandleMapRightClick, CancelAirMissionSeam; by RegisterAirScreens
    void (*cancelAirMission)();
    // HandleMapClick, in the air mission mode; by RegisterAirScreens
    void (*doTheAirMission)(int col, int row);
    // RunChatEntry; by InstallNetworkPlay
    void (*sendChat)(const char* text); // CHAT to the other machines
    // RunGameMenuChoice, leaving a network game; by InstallNetworkPlay
    void (*sendPlayerQuit)(bool lostConnection); // PLAYER_QUIT: this machine leaves the game
    // MainWndProc (closing the window), HandleCommand (Ctrl+Q); by RegisterLoadSaveScreens
    bool (*confirmQuit)(); // closing the window, Ctrl+Q; null: quit

    // The message layer, while a full send cache waits for receipts.
    // WaitForReceipts, each pass, first: the window's messages and redraws; by InstallNetworkPlay; null: nothing
    void (*refreshDuringWait)();
    // WaitForReceipts, each pass, after the refresh: what the transport received; by InstallNetworkPlay; null: nothing
    void (*receiveDuringWait)();
    // GiveUpOnReceipts, after the session closed; by tests only; null: ExitError, which ends the program
    void (*leaveOnLostReceipts)(const char* text);
    // EvaluateGameMessage, after a player's numbered message was applied or refused; by the networked
    // self-play only, which compares the machines after every message; null: nothing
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
