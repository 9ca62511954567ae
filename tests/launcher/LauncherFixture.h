// A launcher folder in a temporary tree, a written mount table and a recording message box.
#pragma once
#include "launcher/Seams.h"
#include "launcher/Settings.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

struct Box {
    std::string title, text;
    StandaloneBoxKind kind;
};

struct LauncherTest : ::testing::Test {
    fs::path root, launcher; // launcher: the folder of the launcher and its ARREG.INI
    static inline std::string sMountTable;
    static inline std::vector<Box> sBoxes;
    // The answer to the disc prompt; it may change the mount table first, like a player who
    // inserts the disc before pressing OK.
    static inline std::function<bool()> sOnPrompt;
    LauncherSeams saved{};

    static std::string FakeTable() { return sMountTable; }
    static bool FakeBox(const char* title, const char* text, StandaloneBoxKind kind) {
        sBoxes.push_back({title, text, kind});
        return kind == BOX_OK_CANCEL ? sOnPrompt() : true;
    }

    void SetUp() override {
        char tmpl[] = "/tmp/vordane-launcher-XXXXXX";
        root = mkdtemp(tmpl);
        launcher = root / "launcher";
        fs::create_directories(launcher);
        saved = gLauncherSeams;
        gLauncherSeams = {FakeTable, FakeBox};
        sMountTable.clear();
        sBoxes.clear();
        sOnPrompt = [] { return false; };
    }
    void TearDown() override {
        gLauncherSeams = saved;
        fs::remove_all(root);
    }

    std::string Folder() const { return launcher.string() + "/"; }
    static void Put(const fs::path& p, const std::string& text, fs::perms mode = fs::perms(0644)) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        fs::permissions(p, mode);
    }
    static std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // A stand-in for the game: writes its own path, its working folder and each argument in
    // brackets to record.txt beside itself.
    static void FakeGame(const fs::path& p) {
        Put(p,
            "#!/bin/sh\n"
            "{ echo \"$0\"; pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"${0%/*}/record.txt\"\n",
            fs::perms(0755));
    }
    // Waits for the program the launcher started; its record, "" when none ran.
    static std::string RecordOf(const fs::path& program) {
        int status = 0;
        while (waitpid(-1, &status, 0) > 0) {}
        return Get(program.parent_path() / "record.txt");
    }
    // ARREG.INI beside the launcher: our Application and a [Demo] section with the given lines.
    void Settings(const std::string& demoLines, const std::string& configuration = "") const {
        Put(launcher / "ARREG.INI",
            "[Configuration]\nApplication=Test Game\n" + configuration + "\n[Demo]\nName=game\n" + demoLines);
    }
    // One line of a mount table, with the point escaped as the kernel writes it.
    static std::string Mount(const std::string& device, const fs::path& point, const std::string& type) {
        std::string escaped;
        for (char c : point.string())
            escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
        return device + " " + escaped + " " + type + " rw,relatime 0 0\n";
    }
};
