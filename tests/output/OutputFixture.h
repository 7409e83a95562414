#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/ResultImport.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ComponentTable.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/KitWindows.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/WindowSlots.h"

namespace output_test {

namespace fs = std::filesystem;

/// The descriptor of an object whose run was never imported: the engine's start line only.
inline constexpr const char* kEngineStart = "3 1\n";

/// The objects of the fixture Output Path, in the order the Output Manager lists them.
inline const std::vector<std::string> kObjects = {"alpha.TVD", "Lake Erie.TVD", "Pond.TVD"};

/// The standard output (and errors) of a shell command.
inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "cannot run " + command;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) out += line;
    ::pclose(pipe);
    return out;
}

/// Runs the engine and the import for one of the calc fixtures under base, in directory.
inline void MakeObject(calctest::FixtureRun run, const std::string& base,
                       const std::string& directory) {
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    run.base = base;
    ASSERT_EQ(calctest::RunEngine(run.problem, base, run.points), 0) << base;
    const ImportOutcome outcome = ImportRunResults(calctest::FixtureRequest(run, directory));
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    fs::current_path(previous);
}

/// A root folder holding an Output Path with three data objects made by real engine runs (a
/// single run, a titration, a two-way analysis), an incomplete object and a user's small file,
/// a second folder "Other" with a sub-folder and an incomplete descriptor of its own; the Storage
/// Path with the component list and the button pictures; and an MDI frame.
class OutputManagerTest : public ::testing::Test {
  public:
    OutputManagerTest() {
        fs::create_directories(output_);
        fs::create_directories(other_ + "/Run1");
        const std::string seed = TAVRIX_BINARY_DIR "/storage-seed";
        std::error_code ignored;
        fs::copy_file(seed + "/comp.dat", storage_ + "/comp.dat", ignored);
        gComponentTable = ComponentTable{};
        gRunConfiguration = RunConfiguration{};
        gPreferences = Preferences{};
        std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                      storage_.c_str());
        std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s/",
                      output_.c_str());
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      "Lake Erie.TVD");
        EXPECT_TRUE(gComponentTable.Load());
        const std::vector<calctest::FixtureRun> runs = calctest::FixtureRuns();
        MakeObject(runs[0], "Lake Erie", output_);
        MakeObject(runs[1], "alpha", output_);
        MakeObject(runs[2], "Pond", output_);
        tavrix_test::WriteWholeFile(output_ + "/Broken.TVD", kEngineStart);
        tavrix_test::WriteWholeFile(output_ + "/notes.tvd", "my notes\n");
        tavrix_test::WriteWholeFile(other_ + "/Stale.TVD", kEngineStart);

        images_.Open(seed + "/tvx1.dat");
        previousImages_ = gDefaultStorage;
        gDefaultStorage = &images_;
        frame_ = new UIW_WINDOW(0, 0, 110, 32, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
        frame_->Add(new UIW_TITLE("Frame"));
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
        startDirectory_ = fs::current_path().string();
    }

    ~OutputManagerTest() override {
        tavrix_test::DeleteEveryWindow(UI_WINDOW_OBJECT::windowManager);
        UI_WINDOW_OBJECT::eventManager->Clear();
        gDefaultStorage = previousImages_;
        std::error_code ignored;
        fs::current_path(startDirectory_, ignored);
    }

    /// Files of a folder, by name.
    static std::vector<std::string> Files(const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string ScreenshotPath(const std::string& name) {
        const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
        fs::create_directories(shots);
        return (shots / name).string();
    }

    tavrix_test::ScratchDirectory root_{"tavrix-om"};
    std::string output_ = root_ / "Output";
    std::string other_ = root_ / "Other";
    tavrix_test::ScratchDirectory storageDirectory_{"tavrix-om-storage"};
    std::string storage_ = storageDirectory_.str();
    UI_STORAGE images_;
    UI_STORAGE* previousImages_ = nullptr;
    UIW_WINDOW* frame_ = nullptr;
    kit::TestDriver driver_;
    std::string startDirectory_;
};

}  // namespace output_test
