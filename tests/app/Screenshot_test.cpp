#include <gtest/gtest.h>

#include <filesystem>

#include "app/ConfirmExit.h"
#include "app/MenuMasks.h"
#include "model/Commands.h"
#include "platform/ScreenCapture.h"
#include "tests/app/ShellFixture.h"

using kit::TestDriver;

namespace {

class MainFrameScreenshot : public tavrix_test::ShellTest {};

TEST_F(MainFrameScreenshot, MaximisedFrameWithEachMenuOpen) {
    StartApplication(App());
    TestDriver driver;
    driver.RunUntilIdle();
    ASSERT_NE(gMainFrame->woStatus & WOS_MAXIMIZED, 0);

    const std::filesystem::path folder = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    struct Shot {
        const char* file;
        int menu;
        int subMenu;
    };
    const Shot shots[] = {
        {"main-frame.png", -1, -1},
        {"main-frame-file-menu.png", 0, -1},
        {"main-frame-model-menu.png", 1, -1},
        {"main-frame-about-menu.png", 2, -1},
        {"main-frame-model-tableau-menu.png", 1, 1},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // The tableau sub-menu opens once components are chosen, which takes Tableau out of grey.
        if (shot.subMenu >= 0) gMainFrame->RestoreMenuItems(MASK_NO_COMPONENTS);
        if (shot.menu >= 0) {
            ASSERT_TRUE(
                platform::OpenMenuBarMenu(gMainFrame->NativeHandle(), shot.menu, shot.subMenu));
        }
        std::filesystem::path file = folder / shot.file;
        std::filesystem::remove(file);
        ASSERT_TRUE(platform::SaveWindowWithMenusPng(gMainFrame->NativeHandle(), file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
        platform::CloseOpenMenus();
    }

    driver.Queue(ZEV_EXIT_REQUEST);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* box = TestDriver::Find(kExitBoxName);
    ASSERT_NE(box, nullptr);
    std::filesystem::path boxFile = folder / "exit-confirmation.png";
    ASSERT_TRUE(TestDriver::Screenshot(box, boxFile.string()));
    EXPECT_GT(std::filesystem::file_size(boxFile), 1000u);
    FinishApplication();
}

}  // namespace
