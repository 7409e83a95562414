/*
 * Tests the start screen shown at start-up and by the About command, and the closing window shown
 * on exit, by driving the application through the shell fixture and a TestDriver. Pictures are
 * copied from the build folder into the application folder, and screenshot pixels are compared
 * with colours read from the bitmap file itself. The splash timer's tick closes the start screen,
 * while the closing window's OK queues the exit that ends the second loop, after which the output
 * file is gone.
 */
#include "app/StartScreenWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>

#include "app/ClosingWindow.h"
#include "app/ConfirmExit.h"
#include "model/Commands.h"
#include "model/Preferences.h"
#include "platform/BitmapFile.h"
#include "tests/app/ScriptDevice.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/WholeFile.h"
#include "widgets/BitmapWindow.h"

using kit::TestDriver;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScriptDevice;

namespace {

// Bitmaps built alongside the tests, copied by CopyPictures and read directly for the pixel
// checks.
constexpr const char* kBuiltFront = TAVRIX_BINARY_DIR "/application/Front.bmp";
constexpr const char* kBuiltBack = TAVRIX_BINARY_DIR "/application/back.bmp";
// The caption bar and the left edge the test driver's screenshot adds around a top-level window.
constexpr int kShotCaption = 22;
constexpr int kShotEdge = 1;

std::filesystem::path ScreenshotFolder() {
    const std::filesystem::path folder = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

/// The colour of a pixel of an 8-bit bitmap file, read from its bytes: x, y from the top left.
QRgb BitmapFilePixel(const std::string& bytes, int width, int height, int x, int y) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
    // The BMP file header keeps the pixel data offset little-endian at byte 10; only three of its
    // four bytes are read here.
    const std::size_t offset = byte(10) | (byte(11) << 8) | (byte(12) << 16);
    // Each row is padded to a multiple of four bytes: a width of 534 gives (534 + 3) / 4 * 4 =
    // 536.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    // Rows are stored bottom-up, so for (267, 125) in a 534 by 250 picture the byte is at offset +
    // (250 - 1 - 125) * 536 + 267 = offset + 66731.
    const unsigned char index = byte(offset + (height - 1 - y) * stride + x);
    // The palette follows the 14-byte file header and the 40-byte info header at byte 54, four
    // bytes per entry stored blue, green, red.
    const std::size_t entry = 54 + 4 * static_cast<std::size_t>(index);
    return qRgb(byte(entry + 2), byte(entry + 1), byte(entry));
}

class PictureScreenTest : public tavrix_test::ShellTest {
  protected:
    // Each test starts from default preferences and a preferences file, and writes an output file
    // that the exit test expects the clean-up to remove.
    PictureScreenTest() {
        gPreferences = Preferences{};
        config_.dir.Write("storage/prefer.cfg",
                          std::string(1, '\0') + std::string(4, '\1') + "2" + std::string(3, '\1'));
        config_.dir.Write("output/tvx.1x1", "exchange");
    }
    void CopyPictures() {
        CopyGiven(kBuiltFront, config_.application + "/Front.bmp");
        CopyGiven(kBuiltBack, config_.application + "/back.bmp");
    }
    StartScreenWindow* StartScreen() const {
        return dynamic_cast<StartScreenWindow*>(TestDriver::Find(StartScreenWindow::kStringId));
    }
};

TEST_F(PictureScreenTest, StartUpShowsTheStartScreenUntilItsTimeIsUp) {
    CopyPictures();
    StartApplication(App());
    TestDriver driver;
    // Running until idle lets start-up open the start screen and start the splash timer before
    // anything is checked.
    driver.RunUntilIdle();
    StartScreenWindow* screen = StartScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(App()->windowManager->First(), screen);
    EXPECT_NE(gMainFrame->woStatus & WOS_MAXIMIZED, 0);
    EXPECT_EQ(screen->Text(), "TAVRIX+ Version 4.6");
    UI_WINDOW_OBJECT* version = TestDriver::FindByText(screen, "Version 4.6");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(version->Parent(), nullptr);
    const UI_REGION strip = TestDriver::ShownRegion(version->Parent());
    EXPECT_EQ(strip.Width(), 700);
    EXPECT_EQ(strip.Height(), 40);
    ASSERT_NE(gSplashTimer, nullptr);
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_ON);
    ASSERT_NE(screen->Picture(), nullptr);
    ASSERT_NE(screen->Picture()->Picture(), nullptr);

    const std::string png = (ScreenshotFolder() / "start-screen.png").string();
    ASSERT_TRUE(TestDriver::Screenshot(screen, png));
    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    auto* top = static_cast<QWidget*>(screen->NativeHandle());
    auto* picture = static_cast<QWidget*>(screen->Picture()->NativeHandle());
    const std::string bytes = ReadWholeFile(kBuiltFront);
    // Three points inside the 534 by 250 front picture, each compared with the colour the bitmap
    // file gives for it.
    for (QPoint at : {QPoint(267, 125), QPoint(40, 200), QPoint(500, 30)}) {
        // Labels a failure with x * 1000 + y, so the point (267, 125) shows as 267125.
        SCOPED_TRACE(at.x() * 1000 + at.y());
        // Maps the point from the picture widget into the top-level window, then past the
        // screenshot's left edge and caption bar.
        const QPoint inShot = picture->mapTo(top, at) + QPoint(kShotEdge, kShotCaption);
        EXPECT_EQ(shot.pixel(inShot) & 0xFFFFFF,
                  BitmapFilePixel(bytes, 534, 250, at.x(), at.y()) & 0xFFFFFF);
    }
    // The blue panel shows beside the picture.
    const QPoint besidePicture = picture->mapTo(top, QPoint(0, 0)) + QPoint(-3, 0);
    // The point three pixels left of the picture's corner is compared with the kit's colour for
    // CLR_BLUE, alpha masked off on both sides.
    const platform::Rgb blue = KitColourRgb(CLR_BLUE);
    EXPECT_EQ(shot.pixel(besidePicture + QPoint(kShotEdge, kShotCaption)) & 0xFFFFFF,
              qRgb(blue.red, blue.green, blue.blue) & 0xFFFFFF);

    // Running the driver for 1700 lets the splash timer's tick fire; afterwards the screen is gone
    // and the timer is off.
    driver.RunFor(1700);
    EXPECT_EQ(StartScreen(), nullptr);
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_OFF);
    EXPECT_EQ(App()->windowManager->First(), gMainFrame)
        << "the tick closes the start screen, never the frame behind it";
    EXPECT_EQ(TestDriver::Find(kExitBoxName), nullptr);

    // The About menu shows it again and starts the timer once more.
    driver.Queue(CMD_SHOW_START_SCREEN);
    // The queued command reopens the screen and turns the timer back on, and a second run of 1700
    // closes it again.
    driver.RunUntilIdle();
    ASSERT_NE(StartScreen(), nullptr);
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_ON);
    driver.RunFor(1700);
    EXPECT_EQ(StartScreen(), nullptr);
    FinishApplication();
}

TEST_F(PictureScreenTest, WithoutItsPictureTheStartScreenHoldsPanelTitleAndBorderAndStillCloses) {
    StartApplication(App());
    TestDriver driver;
    driver.RunUntilIdle();
    StartScreenWindow* screen = StartScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Picture(), nullptr);
    EXPECT_EQ(screen->Children().size(), 4u) << "geometry, panel, title and border";
    EXPECT_EQ(TestDriver::FindByText(screen, "Version 4.6"), nullptr);
    ASSERT_TRUE(TestDriver::Screenshot(
        screen, (ScreenshotFolder() / "start-screen-without-picture.png").string()));
    driver.RunFor(1700);
    EXPECT_EQ(StartScreen(), nullptr);
    FinishApplication();
}

TEST_F(PictureScreenTest, DamagedPictureLeavesThePictureWindowBlank) {
    std::string bytes = ReadWholeFile(kBuiltFront);
    ASSERT_GT(bytes.size(), 100000u);
    // Cutting the file to 100000 bytes leaves it unreadable as a picture; the assertion above
    // makes sure there is something to cut.
    bytes.resize(100000);
    config_.dir.Write("application/Front.bmp", bytes);
    StartApplication(App());
    TestDriver driver;
    driver.RunUntilIdle();
    StartScreenWindow* screen = StartScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Picture(), nullptr);
    EXPECT_EQ(screen->Picture()->Picture(), nullptr);
    EXPECT_NE(TestDriver::FindByText(screen, "Version 4.6"), nullptr)
        << "the strip goes with the file, read or not";
    ASSERT_TRUE(TestDriver::Screenshot(
        screen, (ScreenshotFolder() / "start-screen-damaged-picture.png").string()));
    FinishApplication();
}

TEST_F(PictureScreenTest, ExitGoesThroughTheClosingWindowAndThenCleansUp) {
    CopyPictures();
    bool sawClosingWindow = false;
    bool closingWindowInFront = false;
    // The three steps ask to exit, press OK on the exit question, then inspect the closing window
    // and press its OK; the flags carry what the third step saw out of the loop.
    auto* script = new ScriptDevice({
        [&] { App()->eventManager->Put(UI_EVENT(ZEV_EXIT_REQUEST), Q_TAIL); },
        [&] { TestDriver::Click(TestDriver::FindByText(TestDriver::Find(kExitBoxName), "~OK")); },
        [&] {
            auto* closing =
                dynamic_cast<ClosingWindow*>(TestDriver::Find(ClosingWindow::kStringId));
            sawClosingWindow = closing != nullptr;
            if (closing == nullptr) return;
            closingWindowInFront = App()->windowManager->First() == closing;
            EXPECT_EQ(closing->Text(), "TAVRIX+ Version 4.6");
            ASSERT_NE(closing->Picture(), nullptr);
            EXPECT_NE(closing->Picture()->Picture(), nullptr);
            EXPECT_TRUE(TestDriver::Screenshot(
                closing, (ScreenshotFolder() / "closing-window.png").string()));
            EXPECT_TRUE(std::filesystem::exists(config_.output + "/tvx.1x1"))
                << "the clean-up waits for the closing window";
            TestDriver::Click(TestDriver::FindByText(closing, "~OK"));
        },
    });
    App()->eventManager->Add(script);
    const auto start = std::chrono::steady_clock::now();
    // ApplicationMain runs both loops to the end and must return 0; the 15-second bound catches a
    // second loop that never ends.
    EXPECT_EQ(ApplicationMain(App()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
        << "the closing window's OK ended the second loop";
    EXPECT_EQ(script->StepsTaken(), 3u);
    EXPECT_TRUE(sawClosingWindow);
    EXPECT_TRUE(closingWindowInFront);
    EXPECT_EQ(TestDriver::Find(ClosingWindow::kStringId), nullptr);
    // After the closing window's OK the clean-up has removed the output file that existed while
    // the window was shown.
    EXPECT_FALSE(std::filesystem::exists(config_.output + "/tvx.1x1"));
    EXPECT_EQ(gErrorSystem, nullptr);
    App()->eventManager->Subtract(script);
    delete script;
}

// Enter presses the closing window's only button, as on the exit question before it.
TEST_F(PictureScreenTest, EnterOnTheClosingWindowEndsTheSecondLoop) {
    CopyPictures();
    App()->windowManager->Add(new UIW_WINDOW(0, 0, 20, 10));
    auto* closing = new ClosingWindow();
    App()->windowManager->AddCentered(closing);
    TestDriver driver;
    driver.RunUntilIdle();
    // PressKey reports whether the key was delivered; the run then ends with ZEV_EXIT and the
    // closing window gone.
    ASSERT_TRUE(TestDriver::PressKey(closing, VK_RETURN));
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_EXIT);
    EXPECT_EQ(TestDriver::Find(ClosingWindow::kStringId), nullptr);
}

TEST_F(PictureScreenTest, ClosingWindowOkQueuesTheExitAndStopsTheTimer) {
    CopyPictures();
    gSplashTimer = new SplashTimer();
    App()->eventManager->Add(gSplashTimer);
    // The main frame stays behind the closing window in the second loop.
    App()->windowManager->Add(new UIW_WINDOW(0, 0, 20, 10));
    auto* closing = new ClosingWindow();
    App()->windowManager->Center(closing);
    App()->windowManager->Add(closing);
    TestDriver driver;
    driver.RunUntilIdle();
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_ON);
    // Emptying the queue first means the count below sees only what the OK command puts there.
    App()->eventManager->Clear();
    // Sending CMD_CLOSING_OK directly returns ZEV_CLOSE and leaves exactly one ZEV_EXIT queued;
    // the next run then ends on that exit.
    EXPECT_EQ(closing->Event(UI_EVENT(CMD_CLOSING_OK)), ZEV_CLOSE);
    ASSERT_EQ(App()->eventManager->Count(), 1);
    EXPECT_EQ(App()->eventManager->Queue().front().type, ZEV_EXIT);
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_OFF);
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_EXIT);
    EXPECT_EQ(TestDriver::Find(ClosingWindow::kStringId), nullptr);
}

}  // namespace
