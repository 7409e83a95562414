/*
 * Test fixture for the selection editors: each test gets its own scratch Storage Path with a
 * component list, globals reset to defaults, and an MDI frame. Construction copies comp.dat from
 * the seed directory into the scratch directory. It then resets the species, component, run,
 * preference and multi-run globals and points the run paths at the scratch and application
 * directories. After that it loads the component table and installs the seed image file as the
 * default storage. Destruction undoes this: it deletes every window, clears pending events,
 * restores the previous default storage and empties the species table.
 */
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/KitWindows.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace selection_test {

// Returns the environment variable when it is set and not empty, otherwise the fallback; an unset
// variable and one set to "" both give the fallback.
inline std::string BuildDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return std::string(value != nullptr && *value != '\0' ? value : fallback);
}

/// A fresh Storage Path with the given component list, the generated database as the
/// Application Path, the problem records reset, and an MDI frame for the windows under test.
class SelectionTest : public ::testing::Test {
  protected:
    SelectionTest() {
        const std::string seed =
            BuildDirectory("TAVRIX_STORAGE_SEED_DIR", TAVRIX_BINARY_DIR "/storage-seed");
        const std::string application =
            BuildDirectory("TAVRIX_APPLICATION_DIR", TAVRIX_BINARY_DIR "/application");
        std::error_code ignored;
        // Failure here is neither thrown nor reported, and an existing file is not overwritten;
        // the Load expectation below is what shows whether a component list was found.
        std::filesystem::copy_file(seed + "/comp.dat", storage_ + "/comp.dat", ignored);

        gSpeciesTable.Clear();
        gComponentTable = ComponentTable{};
        gRunConfiguration = RunConfiguration{};
        gPreferences = Preferences{};
        gMultiRunSettings = MultiRunSettings{};
        // Both paths are stored with a trailing slash so file names can be appended directly;
        // snprintf cuts a path that is too long to the buffer size.
        std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                      storage_.c_str());
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s/", application.c_str());
        EXPECT_TRUE(gComponentTable.Load());

        storage_images_.Open(seed + "/tvx1.dat");
        // Kept so the destructor can put the previous default storage back.
        previousStorage_ = gDefaultStorage;
        gDefaultStorage = &storage_images_;

        frame_ = new UIW_WINDOW(0, 0, 110, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
        frame_->Add(new UIW_TITLE("Frame"));
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
    }

    // Windows are deleted before the storage is restored, so none of them is still open while the
    // default storage changes back.
    ~SelectionTest() override {
        tavrix_test::DeleteEveryWindow(UI_WINDOW_OBJECT::windowManager);
        UI_WINDOW_OBJECT::eventManager->Clear();
        gDefaultStorage = previousStorage_;
        gSpeciesTable.Clear();
    }

    std::string StorageFile(const char* name) const { return storage_ + "/" + name; }

    tavrix_test::ScratchDirectory storageDirectory_{"tavrix-sel"};
    // Initialised from storageDirectory_, which must therefore stay declared above it; members are
    // built in declaration order.
    std::string storage_ = storageDirectory_.str();
    UI_STORAGE storage_images_;
    UI_STORAGE* previousStorage_ = nullptr;
    UIW_WINDOW* frame_ = nullptr;
};

using records_test::SelectColumns;

}  // namespace selection_test
