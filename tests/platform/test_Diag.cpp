// Display error names, the debug text buffer and the message-box fallback.
#include "platform/Diag.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Checks the lines that error reports and debug text send to gDebugSink, and the answers the debug
// boxes give with and without a gMessageBox. The fixture puts Capture in the sink, so every
// reported line lands in gLines, where a test reads it back or clears it before the next case.
// Sink and box are globals that outlive a test, which is why the fixture resets both to null
// afterwards.
static std::vector<std::string> gLines;
static void Capture(const char* line) { gLines.push_back(line); }

struct DiagTest : ::testing::Test {
    void SetUp() override {
        gLines.clear();
        gDebugSink = Capture;
    }
    void TearDown() override {
        gDebugSink = nullptr;
        gMessageBox = nullptr;
    }
};

TEST_F(DiagTest, OutputErrorNamesCodes) {
    // A code without a name is printed as a signed decimal: 0x88760999 comes out as -2005530215.
    struct {
        uint32_t code;
        const char* line;
    } cases[] = {
        {0x80004005u, "OutputError : DDERR_GENERIC\n at 12 from draw.cpp\n"},
        {0x80070057u, "OutputError : DDERR_INVALIDPARAMS\n at 12 from draw.cpp\n"},
        {0x8007000Eu, "OutputError : DDERR_OUTOFMEMORY\n at 12 from draw.cpp\n"},
        {0x80004001u, "OutputError : DDERR_UNSUPPORTED\n at 12 from draw.cpp\n"},
        {0x887601C2u, "OutputError : DDERR_SURFACELOST\n at 12 from draw.cpp\n"},
        {0x88760005u, "OutputError : DDERR_ALREADYINITIALIZED\n at 12 from draw.cpp\n"},
        {0x8876024Du, "OutputError : DDERR_NOTPALETTIZED\n at 12 from draw.cpp\n"},
        {0x88760999u, "OutputError : Confused = -2005530215 \n at 12 from draw.cpp\n"},
        {5u, "OutputError : Confused = 5 \n at 12 from draw.cpp\n"},
    };
    for (auto& c : cases) {
        gLines.clear();
        OutputError(int32_t(c.code), 12, "draw.cpp");
        ASSERT_EQ(gLines.size(), 1u) << std::hex << c.code;
        EXPECT_EQ(gLines[0], c.line);
    }
    // These two codes are dropped silently: no line reaches the sink.
    gLines.clear();
    OutputError(int32_t(0x88760078u), 1, "a.cpp");
    OutputError(int32_t(0x8876024Bu), 1, "a.cpp");
    EXPECT_TRUE(gLines.empty());
}

TEST_F(DiagTest, DebugTextIsCutNeverOverflowed) {
    std::string longText(5000, 'x');
    // With a non-zero last byte beforehand, the length below can only come out right if the call
    // writes the terminator itself.
    gDebugText[DEBUG_TEXT_SIZE - 1] = 'z';
    OutputDebugText("%s!", longText.c_str());
    EXPECT_EQ(strlen(gDebugText), size_t(DEBUG_TEXT_SIZE - 1));
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], std::string(DEBUG_TEXT_SIZE - 1, 'x'));
}

static std::string gBox;
static int gBoxAnswer;
static int Box(const char* caption, const char* text, bool yesNo) {
    gBox = std::string(caption) + "|" + text + (yesNo ? "|yn" : "|ok");
    return gBoxAnswer;
}

TEST_F(DiagTest, DebugBoxesAnswerYesNoAndFallBackToNo) {
    // Headless: logged, No assumed.
    EXPECT_EQ(DebugMessage("keep %d?", 3), ANSWER_NO);
    ASSERT_FALSE(gLines.empty());
    EXPECT_EQ(gLines[0], "keep 3?");

    gMessageBox = Box;
    gBoxAnswer = ANSWER_YES;
    // The argument holds format marks of its own; they must come through as plain text, so the
    // message is formatted just once.
    EXPECT_EQ(DebugMessage("keep %s?", "%s%n"), ANSWER_YES);
    EXPECT_EQ(gBox, "Debug Message|keep %s%n?|yn");
    gBoxAnswer = 42; // anything but Yes is No
    EXPECT_EQ(DebugMessage("again"), ANSWER_NO);
    ShowDebugMessage("unit %d lost", 7);
    EXPECT_EQ(gBox, "Debug Message|unit 7 lost|ok");
}
