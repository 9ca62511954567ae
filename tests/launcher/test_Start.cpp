// Starting the program: the Exec words, and whole runs checked through a stand-in game that
// records its arguments and working folder.
#include "LauncherFixture.h"
#include "launcher/Launcher.h"
#include "launcher/Start.h"

TEST(ExecLine, WordsWithTheProgramAndFolderSubstituted) {
    // The program's path has a blank and must still come out as one word, so substituted text is
    // not split again. The folder ends in a slash, hence the double one in the expected "--data="
    // word.
    const std::string program = "/media/my disc/ARREG/game", folder = "/opt/vordane/";
    using Words = std::vector<std::string>;
    // A "%" before any character other than N, W makes that character literal: "%%" is "%", an
    // escaped quote opens nothing and an escaped blank does not split. A "%" at the end vanishes
    // and makes no word by itself, whereas "" makes an empty one.
    struct Case {
        const char* exec;
        Words expect;
    } cases[] = {
        {"%N", {program}},
        {"%N %W", {program, folder}},
        {"%n  %w", {program, folder}},
        {"%N --data=%W/x", {program, "--data=" + folder + "/x"}},
        {"  \"%N\" \"a b\"  c\t", {program, "a b", "c"}},
        {"%N \"\"", {program, ""}},
        {"%N 100%%", {program, "100%"}},
        {"%N %x%\"", {program, "x\""}},
        {"%N a% b", {program, "a b"}},
        {"%N ab%", {program, "ab"}},
        {"%N %", {program}},
        {"%N \"open quote", {program, "open quote"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandExecLine(c.exec, program, folder), c.expect) << c.exec;
}

TEST_F(LauncherTest, TheProgramGetsItsWordsAndTheRestOfTheArgumentsInItsOwnFolder) {
    fs::path program = root / "disc one" / "ARREG" / "game";
    FakeGame(program);
    sMountTable = Mount("/dev/sr0", root / "disc one", "iso9660");
    Settings("Exec=%N --from \"%W\" -q\n");
    // The arguments reach the program as they are; nothing reads them as commands.
    fs::path trap = root / "trap";
    // If a shell ever saw this argument, it would create the trap file.
    std::string sneaky = "$(touch " + trap.string() + "); touch " + trap.string();
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", "a b", sneaky, ""}), 1);
    EXPECT_EQ(RecordOf(program), program.string() + "\n" + fs::canonical(program.parent_path()).string() +
                                     "\n[--from]\n[" + Folder() + "]\n[-q]\n[a b]\n[" + sneaky + "]\n[]\n");
    EXPECT_FALSE(fs::exists(trap));
    EXPECT_TRUE(sBoxes.empty());

    // SetWorkingDirectory=0: the launcher's folder.
    Settings("SetWorkingDirectory=0\n");
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", "-x"}), 1);
    EXPECT_EQ(RecordOf(program), program.string() + "\n" + fs::canonical(launcher).string() + "\n[-x]\n");

    // UseAssociation: the program itself, with no arguments, in its folder.
    Settings("UseAssociation=1\nExec=%N --never\nSetWorkingDirectory=0\n");
    // Association wins over the other two settings: "--never" and "-x" are both dropped, and the
    // working folder is the program's despite SetWorkingDirectory=0.
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", "-x"}), 1);
    EXPECT_EQ(RecordOf(program), program.string() + "\n" + fs::canonical(program.parent_path()).string() + "\n");
}

TEST_F(LauncherTest, AFoundProgramThatCannotRunGivesTheErrorBoxAndZero) {
    fs::path program = launcher / "game";
    // Marked runnable but no program: the start fails with ENOEXEC.
    Put(program, "not a program\n", fs::perms(0755));
    Settings("Exec=%N -x\n");
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", "y"}), 0);
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(sBoxes[0].title, "Error");
    EXPECT_EQ(sBoxes[0].text, "Error 8 launching " + program.string() + " -x y.");
    EXPECT_EQ(sBoxes[0].kind, BOX_ERROR);

    // A command that is not there.
    sBoxes.clear();
    FakeGame(program);
    // The search still finds the game, so the failure comes from starting the missing command; 2
    // is ENOENT.
    Settings("Exec=" + (root / "missing").string() + " %N\n");
    EXPECT_EQ(RunLauncher(Folder(), {"Demo"}), 0);
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(sBoxes[0].text, "Error 2 launching " + (root / "missing").string() + " " + program.string() + ".");

    // An Exec with no words runs nothing: the arguments never become the command.
    sBoxes.clear();
    Settings("Exec=  \n");
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", program.string()}), 0);
    EXPECT_EQ(RecordOf(program), "");
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(sBoxes[0].text, "Error 2 launching .");
}

TEST_F(LauncherTest, AMissingProgramAsksForTheDiscUntilItIsMountedOrCancelled) {
    Settings("");
    EXPECT_EQ(RunLauncher(Folder(), {"Demo"}), 0);
    EXPECT_EQ(sBoxes.size(), 1u);

    fs::path disc = root / "media" / "disc";
    FakeGame(disc / "ARREG" / "game");
    sBoxes.clear();
    // The box is recorded before this is called, so the size is 1 at the first prompt. The limit
    // of 5 ends the loop if the disc is never found.
    sOnPrompt = [&] {
        sMountTable = Mount("/dev/sr0", disc, "udf");
        return sBoxes.size() < 5;
    };
    EXPECT_EQ(RunLauncher(Folder(), {"Demo", "--go"}), 1);
    EXPECT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(RecordOf(disc / "ARREG" / "game"),
              (disc / "ARREG" / "game").string() + "\n" + fs::canonical(disc / "ARREG").string() + "\n[--go]\n");
}
