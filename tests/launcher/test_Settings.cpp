// ARREG.INI: the reader's rules, the launcher's settings and their defaults, the auto-run marker.
#include "LauncherFixture.h"
#include "launcher/AutoRun.h"
#include "launcher/Launcher.h"

// The rows of the table ask for the spellings in this text one by one, so a failing row points at
// the rule it breaks. "Late" stands in a second [ALPHA] section and gives the default: a lookup
// stays in the first section of a name and does not merge later ones.
TEST(IniReader, NamesIgnoreCaseValuesAreTrimmedFirstMatchWins) {
    std::string ini = "\xEF\xBB\xBF"
                      "Loose=before any section\r\n"
                      "[ Alpha ]\r\n"
                      "  Key  =  plain value  \r\n"
                      "; Hidden=comment\r\n"
                      "Quoted=\"  kept blanks  \"\n"
                      "Single=' x '\n"
                      "Half=\"open\n"
                      "NoEquals\n"
                      "Empty=\n"
                      "key=second of the name\n"
                      "Eq=a=b\n"
                      "[beta]\n"
                      "Key=beta value\n"
                      "[ALPHA]\n"
                      "Late=in a second section of the name\n";
    // `length` is the returned count, taken after trimming and unquoting: "  kept blanks  " is 2 +
    // 11 + 2 = 15 without its quotes. A lone opening quote belongs to the value, so "Half" has 5.
    // A key with nothing after its "=" counts as found and gives 0, while a line without "=" gives
    // the default.
    struct Case {
        const char *section, *key, *expect;
        size_t length;
    } cases[] = {
        {"alpha", "KEY", "plain value", 11}, {"Alpha", "Quoted", "  kept blanks  ", 15},
        {"Alpha", "Single", " x ", 3},       {"Alpha", "Half", "\"open", 5},
        {"Alpha", "Empty", "", 0},           {"Alpha", "Eq", "a=b", 3},
        {"BETA", "key", "beta value", 10},   {"Alpha", "Hidden", "dflt", 4},
        {"Alpha", "NoEquals", "dflt", 4},    {"Alpha", "Late", "dflt", 4},
        {"Alpha", "Loose", "dflt", 4},       {"Gamma", "Key", "dflt", 4},
    };
    for (const Case& c : cases) {
        // The old content makes a row fail when the reader leaves `out` untouched; "Empty" must
        // overwrite it with "".
        std::string out = "stale";
        EXPECT_EQ(ReadIniString(ini, c.section, c.key, "dflt", out), c.length) << c.section << "/" << c.key;
        EXPECT_EQ(out, c.expect) << c.section << "/" << c.key;
    }
}

TEST(IniReader, LongValuesAreCutAndNumbersReadTheirLeadingDigits) {
    // "Long" must stay longer than INI_VALUE_MAX, or the cut is not exercised.
    std::string ini = "[S]\nLong=" + std::string(300, 'v') + "\nOne= 1 \nMixed=12abc\nWord=abc\nNeg=-3\nEmpty=\n";
    std::string out;
    EXPECT_EQ(ReadIniString(ini, "S", "Long", "", out), INI_VALUE_MAX);
    EXPECT_EQ(out, std::string(INI_VALUE_MAX, 'v'));
    EXPECT_EQ(ReadIniInt(ini, "S", "One", 7), 1);
    EXPECT_EQ(ReadIniInt(ini, "S", "Mixed", 7), 12);
    // Text with no leading number is 0, not the default. The 7 comes back for an empty value or a
    // missing key, as the last two checks show.
    EXPECT_EQ(ReadIniInt(ini, "S", "Word", 7), 0);
    EXPECT_EQ(ReadIniInt(ini, "S", "Neg", 7), -3);
    EXPECT_EQ(ReadIniInt(ini, "S", "Empty", 7), 7);
    EXPECT_EQ(ReadIniInt(ini, "S", "Missing", 7), 7);
}

TEST_F(LauncherTest, TheSettingsFileIsFoundIgnoringCaseAndRefusedWhenHuge) {
    Put(launcher / "arreg.Ini", "[Configuration]\nApplication=x\n");
    EXPECT_EQ(ReadIniFileIn(Folder()), "[Configuration]\nApplication=x\n");
    // The folder is accepted with or without its trailing slash.
    EXPECT_EQ(ReadIniFileIn(launcher.string()), "[Configuration]\nApplication=x\n");
    // 70000 bytes are over 64 KiB (65536). The result is the same "" as for a missing folder, so
    // this return value alone cannot tell the two apart.
    Put(launcher / "arreg.Ini", std::string(70000, ';'));
    EXPECT_EQ(ReadIniFileIn(Folder()), "");
    EXPECT_EQ(ReadIniFileIn((root / "none").string()), "");
}

// A settings file the reader cannot take is reported as what it is, not as naming no program.
TEST_F(LauncherTest, ASettingsFileThatCannotBeReadIsReportedAsWhatItIs) {
    const std::string good = "[Configuration]\nApplication=Test Game\n[Demo]\nName=game\n";
    // UTF-16 in little-endian order: the mark FF FE, then each ASCII character followed by a zero
    // byte. The zero is appended as a counted string, because a plain "\0" literal would append
    // nothing.
    std::string utf16 = "\xFF\xFE";
    for (char c : good)
        utf16 += std::string(1, c) + std::string(1, '\0');
    std::string lone = good;
    for (char& c : lone)
        if (c == '\n')
            c = '\r';
    // The third row is the second without its two mark bytes, so the encoding can no longer be
    // named and the zero bytes are what gets reported.
    struct Case {
        std::string text;
        const char* said;
    } cases[] = {{std::string(70000, ';'), "is larger than 64 KiB"},
                 {utf16, "is UTF-16 text"},
                 {utf16.substr(2), "holds zero bytes"},
                 {lone, "lone carriage returns"},
                 {"", "is empty"}};
    for (const Case& c : cases) {
        Put(launcher / "ARREG.INI", c.text);
        // Each capture is closed within its own pass, since gtest allows one stderr capture at a
        // time.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"}));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("names no program"), std::string::npos) << said;
    }
    fs::remove(launcher / "ARREG.INI");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ARREG.INI in " + Folder() + " is missing"),
              std::string::npos);
    // Windows line ends are line ends.
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Put(launcher / "ARREG.INI", crlf);
    EXPECT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
}

TEST_F(LauncherTest, ADllPathThatClimbsOutOfTheLaunchersFolderIsRefused) {
    // A ".." between separators is refused wherever it stands, even in "a/../b", which would end
    // up inside the folder again. Backslashes count as separators here too.
    for (const char* dll : {"..", "../other", "ARREG/../..", "\\..\\x", "a/../b"}) {
        Settings("", std::string("DllPath=") + dll + "\n");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"})) << dll;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("climbs out"), std::string::npos) << dll;
    }
    // Dots that are just part of a longer name are no climb, and "." stays in the folder.
    for (const char* dll : {"..data", "data..", "a/b", "."}) {
        Settings("", std::string("DllPath=") + dll + "\n");
        EXPECT_TRUE(ReadLauncherSettings(Folder(), {"Demo"})) << dll;
    }
}

// The values read from the file, in the order of the settings table.
static std::string Values() {
    // Joining the fields lets one comparison cover them all. `folder`, `key`, `skipAutoRunAtom`
    // and `tail` are not in the string, so tests that care about them check them separately.
    const LauncherSettings& s = gLauncherSettings;
    return s.cdName + "|" + s.name + "|" + s.cd + "|" + s.exec + "|" + std::to_string(s.useAssociation) + "|" +
           std::to_string(s.setWorkingDirectory) + "|" + std::to_string(s.tryNativeBitness) + "|" +
           std::to_string(s.useDllPath) + "|" + s.application + "|" + s.dllPath + "|" + s.windowTitle;
}

TEST_F(LauncherTest, DefaultsFillEverythingTheFileLeavesOut) {
    Settings("");
    // The first argument is the key: it is trimmed but keeps its case, and still finds [Demo]. The
    // rest becomes the tail unchanged, including the empty argument.
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"  DEMO  ", "a b", "", "-x"}));
    const LauncherSettings& s = gLauncherSettings;
    EXPECT_EQ(s.folder, Folder());
    EXPECT_EQ(s.key, "DEMO");
    EXPECT_EQ(s.skipAutoRunAtom, "");
    EXPECT_EQ(s.tail, (std::vector<std::string>{"a b", "", "-x"}));
    EXPECT_EQ(Values(), "the Ostrel's Vordane CD|game|the Ostrel's Vordane CD|%N|0|1|1|1|Test Game|ARREG|");
}

TEST_F(LauncherTest, EveryValueIsReadAndDllPathLosesItsSeparators) {
    // The four switches are the opposite of their defaults (1|0|0|0 against 0|1|1|1), so a switch
    // that is not read shows up in the comparison.
    Settings("CD=the demo disc\nExec=%N -x\nUseAssociation=1\nSetWorkingDirectory=0\nTryNativeBitness=0\n"
             "UseDLLPath=0\nWindowTitle=Demo\n",
             "CDName=our disc\nDllPath=\\\\ARREG\\\\\nSkipAutoRunAtom=\n");
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
    EXPECT_EQ(Values(), "our disc|game|the demo disc|%N -x|1|0|0|0|Test Game|ARREG|Demo");
    EXPECT_TRUE(gLauncherSettings.tail.empty());

    // The CD falls back to CDName; a sub-folder path keeps its inner separators.
    Settings("", "CDName=our disc\nDllPath=/data\\ARREG/\n");
    // The settings are global and still hold "the demo disc" from the reading above, so this also
    // shows that a new reading replaces values its file leaves out. In DllPath the outer
    // separators go and the inner backslash becomes a slash.
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"demo"}));
    EXPECT_EQ(gLauncherSettings.cd, "our disc");
    EXPECT_EQ(gLauncherSettings.dllPath, "data/ARREG");
}

TEST_F(LauncherTest, NoKeyNoNameOrNoApplicationEndsWithZeroAndNoBox) {
    Settings("");
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {}));
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"   "}));
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Other"}));
    Put(launcher / "ARREG.INI", "[Configuration]\nApplication=Test Game\n[Demo]\nName=\n");
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"}));
    // Unquoting turns "" into an empty value, which counts as no application.
    Put(launcher / "ARREG.INI", "[Configuration]\nApplication=\"\"\n[Demo]\nName=game\n");
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"}));
    fs::remove(launcher / "ARREG.INI");
    EXPECT_FALSE(ReadLauncherSettings(Folder(), {"Demo"}));
    // The whole run: exit code 0, and the player is never asked for a disc.
    EXPECT_EQ(RunLauncher(Folder(), {" "}), 0);
    // ARREG.INI is already removed, so the run ends at the settings and never reaches the search
    // that could prompt.
    EXPECT_EQ(RunLauncher(Folder(), {"Demo"}), 0);
    EXPECT_TRUE(sBoxes.empty());
}

TEST_F(LauncherTest, TheAutoRunMarkerLivesWhileTheLauncherRunsAndNamesNoOtherFolder) {
    // Letters, digits, "-", "_" and inner points stay; a leading point and other characters become
    // "_". So "../x y" turns into "_._x_y", which has no separator left and cannot lead out of the
    // marker's folder.
    struct Case {
        const char *atom, *name;
    } names[] = {{"VordaneLauncher", "VordaneLauncher"},
                 {"../x y", "_._x_y"},
                 {"a/b", "a_b"},
                 {".", "_"},
                 {"ok-1.2_z", "ok-1.2_z"}};
    for (const Case& c : names)
        EXPECT_EQ(AutoRunMarkerName(c.atom), c.name) << c.atom;

    fs::path runtime = root / "run";
    fs::create_directories(runtime);
    const char* before = getenv("XDG_RUNTIME_DIR");
    // A copy is needed because setenv may invalidate the pointer from getenv; afterwards `before`
    // only tells a set variable from an unset one. This local hides the fixture's `saved`, which
    // holds the seams.
    std::string saved = before ? before : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Settings("", "SkipAutoRunAtom=../Vordane Run\n");
    ASSERT_TRUE(ReadLauncherSettings(Folder(), {"Demo"}));
    EXPECT_TRUE(fs::exists(runtime / "_._Vordane_Run"));
    // This is where the atom would have led from `runtime` if its "../" had been used as written.
    EXPECT_FALSE(fs::exists(root / "Vordane Run"));
    ReleaseAutoRunMarker();
    EXPECT_FALSE(fs::exists(runtime / "_._Vordane_Run"));
    // A run that finds nothing still removes it at its end.
    EXPECT_EQ(RunLauncher(Folder(), {"Demo"}), 0);
    EXPECT_TRUE(fs::is_empty(runtime));
    if (before)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
