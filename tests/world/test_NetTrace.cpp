// Network-trace lines appear only for a loud call during a network game.
#include "world/NetTrace.h"
#include "platform/Diag.h"
#include "world/State.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Catches in a vector what PrintNetTrace hands to gNetDebugSink and compares it once, after three
// calls.
static std::vector<std::string> gNetLines;
static void CaptureNet(const char* line) { gNetLines.push_back(line); }

TEST(NetTrace, OnlyLoudCallsInANetworkGame) {
    gNetLines.clear();
    gNetDebugSink = CaptureNet;
    gMultiPlayerActive = false;
    PrintNetTrace(0, "solo %d", 1);
    gMultiPlayerActive = true;
    PrintNetTrace(1, "quiet %d", 2);
    // The percent signs inside the string argument must come out as plain text, not be read as a
    // second format.
    PrintNetTrace(0, "sent %s to %d", "%n%s", 3);
    gMultiPlayerActive = false;
    gNetDebugSink = nullptr;
    EXPECT_EQ(gNetLines, (std::vector<std::string>{"sent %n%s to 3"}));
}
