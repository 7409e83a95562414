#include "widgets/PrinterSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/DeviceContext.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"
#include "tests/support/PdfPageCount.h"
#include "tests/support/ScratchDirectory.h"

namespace {

using tavrix_test::PdfPageCount;
using tavrix_test::ScratchDirectory;

using platform::PrintAbortDialog;
using platform::PrinterDevice;

class PrintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_ = new UIW_WINDOW(5, 3, 40, 12);
        owner_->Add(new UIW_TITLE("Log"));
        UI_WINDOW_OBJECT::windowManager->Add(owner_);
        driver_.RunUntilIdle();
        ASSERT_NE(owner_->NativeHandle(), nullptr);
        gPrintAborted = 7;
    }
    void TearDown() override {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        if (gPrintAbortDialog != nullptr) {
            gPrintAbortDialog->Destroy();
            gPrintAbortDialog = nullptr;
        }
        UI_WINDOW_OBJECT::windowManager->Subtract(owner_);
        delete owner_;
        driver_.RunUntilIdle();
    }
    bool OwnerEnabled() const { return platform::IsNativeWindowEnabled(owner_->NativeHandle()); }

    // Steps 1 to 3 of a printout; the printer with its document started.
    std::unique_ptr<PrinterDevice> StartPrintout(const std::string& pdf) {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
        int result = -1;
        std::unique_ptr<PrinterDevice> printer = GetPrinterDC(owner_, &result);
        EXPECT_EQ(result, 1);
        if (!printer) return printer;
        OpenPrintAbortDialog(owner_);
        EXPECT_EQ(printer->SetAbortProc(AbortProc), 1);
        EXPECT_GT(printer->StartDoc("TAVRIX: Printing"), 0);
        return printer;
    }

    static void PrintPage(PrinterDevice& printer, const std::string& text) {
        ASSERT_GT(printer.StartPage(), 0);
        platform::DeviceContext* context = printer.Context();
        ASSERT_NE(context, nullptr);
        context->TextOut(200, 200, text);
    }

    kit::TestDriver driver_;
    UIW_WINDOW* owner_ = nullptr;
    ScratchDirectory dir_;
};

TEST_F(PrintingTest, CancelledPrintDialogLeavesNoDialogAndNoDisabledWindow) {
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    int result = -1;
    EXPECT_EQ(GetPrinterDC(owner_, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(OwnerEnabled());
}

TEST_F(PrintingTest, PrintsAPdfWhileTheCancelDialogStands) {
    const std::string pdf = dir_.File("log.pdf");
    std::unique_ptr<PrinterDevice> printer = StartPrintout(pdf);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(gPrintAborted, 0);
    EXPECT_FALSE(OwnerEnabled());
    ASSERT_NE(gPrintAbortDialog, nullptr);
    EXPECT_EQ(gPrintAbortDialog->Title(), "TAVRIX+");
    EXPECT_EQ(gPrintAbortDialog->Text(), "Cancel Printing");
    EXPECT_FALSE(gPrintAbortDialog->IsSystemCloseEnabled());
    EXPECT_EQ(gPrintAbortDialog->Owner(), owner_->NativeHandle());

    PrintPage(*printer, "TAVRIX+ page 1");
    EXPECT_GT(printer->NewFrame(), 0);
    PrintPage(*printer, "TAVRIX+ page 2");
    EXPECT_GT(printer->NewFrame(), 0);
    EXPECT_GT(printer->EndDoc(), 0);
    ClosePrintAbortDialog(owner_);
    EXPECT_TRUE(OwnerEnabled());
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    printer.reset();
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

TEST_F(PrintingTest, CancelStopsThePrintoutAtTheNextAbortCall) {
    const PrintAbortDialog::Gesture gestures[] = {PrintAbortDialog::Gesture::ClickCancel,
                                                  PrintAbortDialog::Gesture::PressEnter,
                                                  PrintAbortDialog::Gesture::PressEscape};
    for (PrintAbortDialog::Gesture gesture : gestures) {
        SCOPED_TRACE(static_cast<int>(gesture));
        const std::string pdf = dir_.File("cancelled.pdf");
        std::unique_ptr<PrinterDevice> printer = StartPrintout(pdf);
        ASSERT_NE(printer, nullptr);
        ASSERT_NE(gPrintAbortDialog, nullptr);
        PrintPage(*printer, "page 1");
        EXPECT_GT(printer->NewFrame(), 0);
        PrintPage(*printer, "page 2");
        gPrintAbortDialog->PostUserInput(gesture);
        EXPECT_EQ(printer->NewFrame(), PrinterDevice::kSpAppAbort);
        EXPECT_EQ(gPrintAborted, 1);
        EXPECT_EQ(gPrintAbortDialog, nullptr);
        EXPECT_TRUE(OwnerEnabled());
        ClosePrintAbortDialog(owner_);
        EXPECT_TRUE(OwnerEnabled());
        printer.reset();
        EXPECT_FALSE(std::filesystem::exists(pdf));
        driver_.RunUntilIdle();
    }
}

TEST_F(PrintingTest, GreyedCloseLeavesThePrintoutRunning) {
    const std::string pdf = dir_.File("closed.pdf");
    std::unique_ptr<PrinterDevice> printer = StartPrintout(pdf);
    ASSERT_NE(gPrintAbortDialog, nullptr);
    PrintPage(*printer, "page 1");
    gPrintAbortDialog->PostUserInput(PrintAbortDialog::Gesture::SystemClose);
    EXPECT_GT(printer->NewFrame(), 0);
    EXPECT_EQ(gPrintAborted, 0);
    ASSERT_NE(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(gPrintAbortDialog->IsVisible());
    EXPECT_GT(printer->EndDoc(), 0);
    ClosePrintAbortDialog(owner_);
    EXPECT_TRUE(OwnerEnabled());
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

}  // namespace
