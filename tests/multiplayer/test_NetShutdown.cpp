// The network connection when the process ends under it.
#include "platform/sdl/Net.h"
#include <cstdlib>
#include <gtest/gtest.h>

// Hosts a session on ports the system chooses, then exits with 7 while its thread runs.
static void ExitWhileHosting() {
    gNetSettings = {"127.0.0.1", 0, 0, 250, 5000};
    uint32_t id = 0;
    if (!NetOpen(1, nullptr) || !NetCreateSession("exit", 2, "Ann", &id))
        _Exit(2);
    exit(7);
}

// A display that goes away ends the process from inside the toolkit, with a hosted session's thread
// still running: the end must be the exit asked for, not an abort from the thread's destructor.
TEST(NetShutdownDeathTest, AnExitWhileASessionRunsIsAnOrdinaryExit) {
    EXPECT_EXIT(ExitWhileHosting(), testing::ExitedWithCode(7), "");
}
