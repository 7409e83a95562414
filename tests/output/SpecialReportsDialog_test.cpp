// The Special Reports dialog opened from the Output Manager over objects made by real engine
// runs, run headless through the kit's test driver; its report shown, printed to PDF and closed.
#include "output/SpecialReportsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/TemporaryNames.h"
#include "output/OutputManagerWindow.h"
#include "platform/PrintDialog.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/PdfPageCount.h"
#include "tests/support/RequiredTool.h"
#include "widgets/ProgressWindow.h"
#include "widgets/TextWindow.h"

namespace output_test {
namespace {

using kit::TestDriver;

// Gets the printed PDF's text in its page layout, written by pdftotext to standard output and
// captured.
std::string PdfText(const std::string& pdf) {
    return Capture("pdftotext -layout '" + pdf + "' -");
}

class SpecialReportsDialogTest : public OutputManagerTest {
  protected:
    // A fixed shuffle seed makes the temporary names the same on each run, and the text-window
    // slots start empty so slot 0 takes the first report.
    SpecialReportsDialogTest() {
        calctest::UseBuildFolder(gRunConfiguration.applicationPath, "TAVRIX_APPLICATION_DIR",
                                 TAVRIX_BINARY_DIR "/application");
        SeedShuffledRandom(7);
        MakeTemporaryNames();
        for (UIW_WINDOW*& slot : gTextWindows) slot = nullptr;
    }
    // Turns off the print dialog override, then removes from the frame and deletes any text
    // windows and Output Manager a test left open.
    ~SpecialReportsDialogTest() override {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        for (UIW_WINDOW*& slot : gTextWindows) {
            if (slot == nullptr) continue;
            UIW_WINDOW* doomed = slot;
            frame_->Subtract(doomed);
            delete doomed;
        }
        if (UI_WINDOW_OBJECT* window = TestDriver::Find(OutputManagerWindow::kStringId)) {
            frame_->Subtract(window);
            delete window;
        }
    }

    // The Output Manager on the titration "alpha" (21 runs), the dialog opened through View.
    SpecialReportsDialog* OpenDialog() {
        // Output windows the manager opens are added to the test's frame.
        OutputManagerShell shell;
        shell.addOutputWindow = [this](UIW_WINDOW* window) { frame_->Add(window); };
        manager_ = new OutputManagerWindow(shell);
        frame_->Add(manager_);
        driver_.RunUntilIdle();
        // Object 0 must be alpha.TVD. The Special Reports type and View then open the dialog, with
        // each step run to idle so the next click finds its window.
        EXPECT_TRUE(TestDriver::Choose(manager_->ObjectList(), 0));
        driver_.RunUntilIdle();
        EXPECT_EQ(manager_->ObjectNames()[static_cast<std::size_t>(manager_->SelectedObject())],
                  "alpha.TVD");
        EXPECT_TRUE(TestDriver::Click(manager_->TypeRadio(OutputManagerWindow::kSpecialReports)));
        driver_.RunUntilIdle();
        EXPECT_TRUE(TestDriver::Click(manager_->ButtonAt(OutputManagerWindow::kView)));
        driver_.RunUntilIdle();
        return dynamic_cast<SpecialReportsDialog*>(
            TestDriver::Find(SpecialReportsDialog::kStringId));
    }

    // Running to idle lets the press close the dialog and write any report before the caller
    // checks.
    void Press(SpecialReportsDialog* dialog, const char* text) {
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, text)));
        driver_.RunUntilIdle();
    }

    OutputManagerWindow* manager_ = nullptr;
};

TEST_F(SpecialReportsDialogTest, MakesTheSpeciesSummaryOfTheChosenRunInATextWindow) {
    SpecialReportsDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // While the dialog is open the manager's buttons are off. Type 6 enables the run list, and
    // type 0 dims it again but keeps run 2 chosen. The explanation box starts checked and one
    // click clears it.
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_FALSE(TestDriver::IsSelectable(manager_->ButtonAt(b))) << b;
    ASSERT_EQ(dialog->RunNames().size(), 21u);
    EXPECT_EQ(dialog->RunNames()[20], "Run 21");
    EXPECT_EQ(dialog->TypeList()->Count(), kSpecialReportTypes);
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->RunList()));
    EXPECT_EQ(TestDriver::PaletteOf(dialog->RunList()), gDimmedPalette);
    EXPECT_TRUE(dialog->ExplanationBox()->IsSelected());
    EXPECT_TRUE(TestDriver::Screenshot(dialog, ScreenshotPath("special_reports_dialog.png")));

    ASSERT_TRUE(TestDriver::Choose(dialog->TypeList(), 6));
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->RunList()));
    ASSERT_TRUE(TestDriver::Choose(dialog->RunList(), 2));
    EXPECT_EQ(dialog->RunIndex(), 2);
    ASSERT_TRUE(TestDriver::Choose(dialog->TypeList(), 0));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->RunList()));
    EXPECT_EQ(dialog->RunIndex(), 2);
    ASSERT_TRUE(TestDriver::Choose(dialog->TypeList(), 6));
    ASSERT_TRUE(TestDriver::Click(dialog->ExplanationBox()));
    EXPECT_FALSE(dialog->IncludeExplanation());
    Press(dialog, "&OK");

    // After OK the dialog is gone, no message was reported and the buttons are on again.
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
    EXPECT_TRUE(driver_.Reports().empty());
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_TRUE(TestDriver::IsSelectable(manager_->ButtonAt(b))) << b;
    auto* window = dynamic_cast<TextWindow*>(gTextWindows[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(TestDriver::FindByText(window, kSpecialReportTitles[6]), nullptr);
    // The report is written in storagePath under the first temporary name, and run index 2 is
    // shown as "Run: 3".
    const std::string report =
        JoinDirectoryAndName(gRunConfiguration.storagePath, gTempReportNames[0]);
    const std::string text = tavrix_test::ReadWholeFile(report);
    EXPECT_NE(text.find("Run: 3\n"), std::string::npos);
    EXPECT_EQ(text.find("How to read it"), std::string::npos);  // no explanation
    EXPECT_NE(text.find("Activity of H+"), std::string::npos);
    EXPECT_TRUE(TestDriver::Screenshot(window, ScreenshotPath("special_report_window.png")));
    // The progress window was shown while the report was written, and is gone.
    const auto& shown = driver_.ShownWindows();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& line) {
        return line.find("Extracting Data Please Wait.") != std::string::npos;
    }));
    for (UI_WINDOW_OBJECT* top : UI_WINDOW_OBJECT::windowManager->Windows())
        EXPECT_EQ(dynamic_cast<ProgressWindow*>(top), nullptr);

    // Printing goes to a PDF file through the override and must give one page with no message.
    const std::string pdf = root_ / "report.pdf";
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    window->Event(UI_EVENT(CMD_PRINT));
    EXPECT_TRUE(driver_.Reports().empty());
    EXPECT_EQ(tavrix_test::PdfPageCount(pdf), 1);
    // pdftotext must be installed; otherwise the test stops and names the package.
    ASSERT_TRUE(tavrix_test::HaveTool("pdftotext"))
        << tavrix_test::NotInstalled("pdftotext", "poppler-utils");
    const std::string printed = PdfText(pdf);
    EXPECT_NE(printed.find("Run: 3"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Type II - COMPLEXES"), std::string::npos);

    // Closing the window deletes its report file.
    frame_->Subtract(window);
    delete window;
    EXPECT_FALSE(fs::exists(report));
}

// Cancel closes the dialog, opens no text window and turns the manager's buttons back on.
TEST_F(SpecialReportsDialogTest, CancelMakesNothingAndGivesTheButtonsBack) {
    SpecialReportsDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, "&Cancel");
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
    EXPECT_EQ(gTextWindows[0], nullptr);
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_TRUE(TestDriver::IsSelectable(manager_->ButtonAt(b))) << b;
}

TEST_F(SpecialReportsDialogTest, AReportThatCannotBeMadeIsNamedAndOpensNoWindow) {
    // alkrport.hxt, with a 300-character second line, is the only template in the scratch
    // application folder, so pressing OK without choosing a type reads it.
    const tavrix_test::ScratchDirectory templates("tavrix-damaged-templates");
    tavrix_test::WriteWholeFile(templates / "alkrport.hxt",
                                "Alkalinity\n" + std::string(300, '=') + "\n@@%7d%10.2f\n");
    std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                  "%s/", templates.str().c_str());
    SpecialReportsDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, "&OK");
    // The failure is reported once, naming the file and the line, and no text window opens, yet
    // the dialog still closes.
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, "The report template " + (templates / "alkrport.hxt") +
                                             " is damaged: line 2 is longer than 99 characters.");
    EXPECT_EQ(gTextWindows[0], nullptr);
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
}

TEST_F(SpecialReportsDialogTest, AllTextSlotsTakenGiveTheMessageAndNoReport) {
    SpecialReportsDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Every slot points at the frame so none is free. The slots are cleared again before any
    // check, so the destructor never deletes the frame.
    for (UIW_WINDOW*& slot : gTextWindows) slot = frame_;
    Press(dialog, "&OK");
    for (UIW_WINDOW*& slot : gTextWindows) slot = nullptr;
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Sorry, no more than 25 text windows can be open at one time");
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
    // No report file is written when no slot is free.
    EXPECT_FALSE(
        fs::exists(JoinDirectoryAndName(gRunConfiguration.storagePath, gTempReportNames[0])));
}

}  // namespace
}  // namespace output_test
