#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ApplicationMain.h"
#include "app/MainFrameWindow.h"
#include "app/SplashTimer.h"
#include "app/UserConfiguration.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "platform/MessageBox.h"
#include "tests/app/ConfigFixture.h"
#include "tests/support/KitWindows.h"

namespace tavrix_test {

/// A working configuration with the real help pages and image storage of the build tree, the
/// run configuration filled from it, and the platform's message boxes recorded instead of shown.
class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        CopyGiven(TAVRIX_BINARY_DIR "/storage-seed/tvx1.dat", config_.storage + "/tvx1.dat");
        CopyGiven(TAVRIX_BINARY_DIR "/storage-seed/comp.dat", config_.storage + "/comp.dat");
        std::filesystem::copy(TAVRIX_BINARY_DIR "/application/help", config_.application + "/help",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive,
                              ignored_);
        EXPECT_EQ(CheckUserConfiguration(gRunConfiguration), 0);
        platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
            boxes_.emplace_back(text, caption);
        });
        gComponentTable.selectedCount = 0;
    }
    ~ShellTest() override {
        platform::SetMessageBoxHook({});
        UI_APPLICATION* app = UI_APPLICATION::Current();
        if (gMainFrame != nullptr) {
            MainFrameWindow* frame = gMainFrame;
            if (app->windowManager->Contains(frame)) app->windowManager->Subtract(frame);
            delete frame;
        }
        tavrix_test::DeleteEveryWindow(app->windowManager);
        if (gSplashTimer != nullptr) {
            SplashTimer* timer = gSplashTimer;
            app->eventManager->Subtract(timer);
            delete timer;
        }
        app->eventManager->Clear();
        if (gErrorSystem == nullptr) gErrorSystem = &fallbackErrors_;
        app->windowManager->exitFunction = {};
        gComponentTable.selectedCount = 0;
    }

    static void CopyGiven(const std::string& from, const std::string& to) {
        std::error_code ec;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                       ec);
    }

    UI_APPLICATION* App() const { return UI_APPLICATION::Current(); }

    static inline UI_ERROR_SYSTEM fallbackErrors_;
    ConfigFixture config_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::error_code ignored_;
};

}  // namespace tavrix_test
