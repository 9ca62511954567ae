// Finding the program: the "32" name, the kinds of mounts, the candidate test, the search order
// over folder trees standing in for mounts, and the disc prompt with the table read again.
#include "LauncherFixture.h"
#include "launcher/Search.h"

TEST(NativeBitness, ThirtyTwoGoesBeforeTheExtensionOfTheFileName) {
    struct Case {
        const char *name, *expect;
    } cases[] = {{"game.exe", "game32.exe"},   {"game", "game32"},   {"a.b/game", "a.b/game32"},
                 {"a.b/g.x.y", "a.b/g.x32.y"}, {"game.", "game32."}, {"", "32"}};
    for (const Case& c : cases)
        EXPECT_EQ(NativeBitnessName(c.name), c.expect) << c.name;
}

TEST(MountKinds, DiscsNetworkSharesOthersAndWhatIsSkipped) {
    struct Case {
        const char *device, *type;
        MountClass expect;
    } cases[] = {
        {"/dev/sr0", "iso9660", MOUNT_OPTICAL},   {"/dev/loop3", "udf", MOUNT_OPTICAL},
        {"/dev/sr1", "hfsplus", MOUNT_OPTICAL},   {"/dev/cdrom", "auto", MOUNT_OPTICAL},
        {"srv:/export", "nfs4", MOUNT_REMOTE},    {"//srv/games", "cifs", MOUNT_REMOTE},
        {"me@host:", "fuse.sshfs", MOUNT_REMOTE}, {"/dev/sda1", "ext4", MOUNT_OTHER},
        {"overlay", "overlay", MOUNT_OTHER},      {"tmpfs", "tmpfs", MOUNT_OTHER},
        {"/dev/sdb1", "vfat", MOUNT_OTHER},       {"proc", "proc", MOUNT_SKIPPED},
        {"sysfs", "sysfs", MOUNT_SKIPPED},        {"cgroup2", "cgroup2", MOUNT_SKIPPED},
        {"devpts", "devpts", MOUNT_SKIPPED},      {"systemd-1", "autofs", MOUNT_SKIPPED},
        {"/dev/fd0", "vfat", MOUNT_SKIPPED},      {"mqueue", "mqueue", MOUNT_SKIPPED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyMount({c.device, "/m", c.type}), c.expect) << c.device << " " << c.type;
}

TEST_F(LauncherTest, ACandidateHoldsTheProgramRunnableAndIsNotAnotherApplications) {
    Settings("");
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
    fs::path dir = root / "disc";
    std::string found;

    // Absent: rejected, with the "32" name tried or not.
    fs::create_directories(dir);
    EXPECT_FALSE(TestCandidate(dir.string(), found));
    gLauncherSettings.tryNativeBitness = 0;
    EXPECT_FALSE(TestCandidate(dir.string(), found));

    // A folder, or a file that may not be run, of that name is no program.
    fs::create_directories(dir / "game");
    Put(dir / "GAME32", "x", fs::perms(0644));
    gLauncherSettings.tryNativeBitness = 1;
    EXPECT_FALSE(TestCandidate(dir.string(), found));

    // The "32" form only with TryNativeBitness; names match ignoring case.
    fs::permissions(dir / "GAME32", fs::perms(0755));
    ASSERT_TRUE(TestCandidate(dir.string(), found));
    EXPECT_EQ(found, (dir / "GAME32").string());
    gLauncherSettings.tryNativeBitness = 0;
    EXPECT_FALSE(TestCandidate(dir.string() + "/", found));
    fs::remove(dir / "game");
    Put(dir / "Game", "x", fs::perms(0755));
    ASSERT_TRUE(TestCandidate(dir.string() + "/", found));
    EXPECT_EQ(found, (dir / "Game").string());

    // The folder's own settings: another Application rejects it, ours (in any case) does not.
    Put(dir / "Arreg.ini", "[configuration]\napplication=Another Game\n");
    EXPECT_FALSE(TestCandidate(dir.string(), found));
    Put(dir / "Arreg.ini", "[configuration]\napplication=TEST GAME\n");
    EXPECT_TRUE(TestCandidate(dir.string(), found));
    Put(dir / "Arreg.ini", "[configuration]\nCDName=no application named\n");
    EXPECT_TRUE(TestCandidate(dir.string(), found));
}

TEST_F(LauncherTest, SearchGoesOwnFolderThenSubFolderThenDiscsNetworkAndOthers) {
    Settings("");
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
    fs::path other = root / "disk", net = root / "net share", cd = root / "cd", proc = root / "proc", fd = root / "fd";
    for (const fs::path& m : {other, net, cd, proc, fd})
        Put(m / "ARREG" / "game", "x", fs::perms(0755));
    sMountTable = Mount("/dev/sda1", other, "ext4") + Mount("proc", proc, "proc") + Mount("/dev/fd0", fd, "vfat") +
                  Mount("srv:/games", net, "nfs4") + Mount("/dev/sr0", cd, "iso9660") + "broken line\n";

    EXPECT_EQ(
        MediaCandidates(sMountTable.c_str()),
        (std::vector<std::string>{(cd / "ARREG").string(), (net / "ARREG").string(), (other / "ARREG").string()}));
    std::string found;
    struct Step {
        fs::path removed, expect;
    } steps[] = {
        {launcher / "none", launcher / "game"},
        {launcher / "game", launcher / "ARREG" / "game"},
        {launcher / "ARREG" / "game", cd / "ARREG" / "game"},
        {cd / "ARREG" / "game", net / "ARREG" / "game"},
        {net / "ARREG" / "game", other / "ARREG" / "game"},
    };
    Put(launcher / "game", "x", fs::perms(0755));
    Put(launcher / "ARREG" / "game", "x", fs::perms(0755));
    for (const Step& step : steps) {
        fs::remove(step.removed);
        ASSERT_TRUE(FindProgram(found)) << step.expect;
        EXPECT_EQ(found, step.expect.string());
    }
    EXPECT_TRUE(sBoxes.empty());

    // Neither the pseudo file system nor the floppy is searched.
    fs::remove(other / "ARREG" / "game");
    EXPECT_FALSE(FindProgram(found));
    EXPECT_EQ(sBoxes.size(), 1u);

    // With UseDLLPath a medium is searched only in its sub-folder; without, only at its root.
    Put(cd / "game", "x", fs::perms(0755));
    EXPECT_FALSE(FindProgram(found));
    gLauncherSettings.useDllPath = 0;
    ASSERT_TRUE(FindProgram(found));
    EXPECT_EQ(found, (cd / "game").string());
}

TEST_F(LauncherTest, TheDiscPromptRepeatsTheSearchWithTheMountTableReadAgain) {
    Settings("CD=the demo disc\n");
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
    std::string found;

    // Cancel ends the search.
    EXPECT_FALSE(FindProgram(found));
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(sBoxes[0].title, "Insert CD");
    EXPECT_EQ(sBoxes[0].text,
              "Please insert the demo disc\ninto any drive and press OK.\n\nPress Cancel if the CD is not available.");
    EXPECT_EQ(sBoxes[0].kind, BOX_OK_CANCEL);

    // OK with nothing new asks again; a disc mounted before the next OK is found.
    fs::path disc = root / "media" / "DEMO DISC";
    Put(disc / "arreg" / "GAME", "x", fs::perms(0755));
    sBoxes.clear();
    int prompts = 0;
    sOnPrompt = [&] {
        if (++prompts == 2)
            sMountTable += Mount("/dev/sr0", disc, "iso9660");
        return prompts < 5;
    };
    ASSERT_TRUE(FindProgram(found));
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(found, (disc / "arreg" / "GAME").string());
}
