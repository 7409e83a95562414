#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "platform/DeviceContext.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"
#include "platform/PrinterDevice.h"
#include "tests/support/PdfPageCount.h"

namespace {

using platform::PrintAbortDialog;
using platform::PrinterDevice;
using tavrix_test::PdfPageCount;
using tavrix_test::ReadWholeFile;

void DrawPage(PrinterDevice& printer, const std::string& text) {
    platform::DeviceContext* context = printer.Context();
    ASSERT_NE(context, nullptr);
    context->TextOut(100, 100, text);
    context->Line(100, 200, 800, 200);
}

TEST(PdfPrinter, EachFramePrintsOnePageAndNoBlankPageTrails) {
    struct Case {
        int frames;
        bool newFrameOnLast;
    };
    const Case cases[] = {{1, false}, {1, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + (c.newFrameOnLast ? " with" : " without"));
        tavrix_test::ScratchDirectory dir;
        const std::string path = dir / "out.pdf";
        std::unique_ptr<PrinterDevice> printer = PrinterDevice::CreatePdf(path);
        ASSERT_NE(printer, nullptr);
        EXPECT_GT(printer->Width(), 1000);
        EXPECT_GT(printer->Height(), printer->Width());
        ASSERT_GT(printer->StartDoc("TAVRIX: Printing"), 0);
        for (int frame = 0; frame < c.frames; ++frame) {
            ASSERT_GT(printer->StartPage(), 0);
            DrawPage(*printer, "page " + std::to_string(frame + 1));
            if (frame + 1 < c.frames || c.newFrameOnLast) {
                ASSERT_GT(printer->NewFrame(), 0);
            }
        }
        ASSERT_GT(printer->EndDoc(), 0);
        EXPECT_EQ(printer->PagesPrinted(), c.frames);
        EXPECT_EQ(printer->Context(), nullptr);
        EXPECT_EQ(ReadWholeFile(path).substr(0, 5), "%PDF-");
        EXPECT_EQ(PdfPageCount(path), c.frames);
    }
}

int gAbortCalls = 0;
int StopOnSecondCall(PrinterDevice*, int) {
    return ++gAbortCalls < 2 ? 1 : 0;
}

TEST(PdfPrinter, AbortProcedureStopsTheDocumentAndRemovesTheFile) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir / "out.pdf";
    std::unique_ptr<PrinterDevice> printer = PrinterDevice::CreatePdf(path);
    gAbortCalls = 0;
    EXPECT_EQ(printer->SetAbortProc(StopOnSecondCall), 1);
    ASSERT_GT(printer->StartDoc(""), 0);
    DrawPage(*printer, "one");
    EXPECT_GT(printer->NewFrame(), 0);
    printer->StartPage();
    DrawPage(*printer, "two");
    EXPECT_EQ(printer->NewFrame(), PrinterDevice::kSpAppAbort);
    EXPECT_TRUE(printer->Aborted());
    EXPECT_EQ(printer->EndDoc(), PrinterDevice::kSpAppAbort);
    EXPECT_EQ(printer->Context(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PdfPrinter, DocumentLeftOpenIsAbandonedWithItsDevice) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir / "out.pdf";
    {
        std::unique_ptr<PrinterDevice> printer = PrinterDevice::CreatePdf(path);
        ASSERT_GT(printer->StartDoc("x"), 0);
        DrawPage(*printer, "one");
        ASSERT_GT(printer->NewFrame(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(PrinterDevice::CreatePdf(""), nullptr);
}

TEST(PrintDialog, OverridesAnswerWithoutADialog) {
    tavrix_test::ScratchDirectory dir;
    int result = -1;
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    EXPECT_EQ(platform::ShowPrintDialog(nullptr, &result), nullptr);
    EXPECT_EQ(result, 0);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, dir / "a.pdf");
    std::unique_ptr<PrinterDevice> printer = platform::ShowPrintDialog(nullptr, &result);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printer->OutputFile(), dir / "a.pdf");
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
}

TEST(PrintDialog, CancelledDialogGivesNoPrinter) {
    QWidget owner;
    owner.show();
    QTimer::singleShot(50, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    int result = -1;
    const int before = platform::PrintDialogCount();
    EXPECT_EQ(platform::ShowPrintDialog(&owner, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(platform::PrintDialogCount(), before + 1);
}

struct Recorded {
    int message;
    int wParam;
};
std::vector<Recorded> gMessages;
bool gDestroyOnCommand = false;

int RecordingProcedure(PrintAbortDialog* dialog, int message, int wParam, long) {
    gMessages.push_back({message, wParam});
    if (message == PrintAbortDialog::kCommand && gDestroyOnCommand) dialog->Destroy();
    return 1;
}

TEST(PrintAbortDialog, IsBuiltFromTheDialogTemplate) {
    gMessages.clear();
    gDestroyOnCommand = false;
    PrintAbortDialog* dialog = PrintAbortDialog::Create(nullptr, RecordingProcedure);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].message, PrintAbortDialog::kInitDialog);
    EXPECT_EQ(dialog->Text(), "Cancel Printing");
    EXPECT_EQ(dialog->Title(), "");
    EXPECT_TRUE(dialog->IsVisible());
    auto* widget = static_cast<QWidget*>(dialog->NativeHandle());
    // 120 x 40 dialog units: three times as wide as high, give or take the font's proportions.
    EXPECT_GT(widget->width(), 2 * widget->height());
    dialog->SetTitle("TAVRIX+");
    EXPECT_EQ(dialog->Title(), "TAVRIX+");
    dialog->Destroy();
}

TEST(PrintAbortDialog, CancelEnterAndEscAreCommandsAndGreyedCloseIsNot) {
    struct Case {
        const char* label;
        PrintAbortDialog::Gesture gesture;
        bool closeEnabled;
        bool command;
    };
    const Case cases[] = {
        {"Cancel button", PrintAbortDialog::Gesture::ClickCancel, false, true},
        {"Enter", PrintAbortDialog::Gesture::PressEnter, false, true},
        {"Esc", PrintAbortDialog::Gesture::PressEscape, false, true},
        {"greyed Close", PrintAbortDialog::Gesture::SystemClose, false, false},
        {"enabled Close", PrintAbortDialog::Gesture::SystemClose, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gMessages.clear();
        gDestroyOnCommand = true;
        QWidget owner;
        owner.show();
        PrintAbortDialog* dialog = PrintAbortDialog::Create(&owner, RecordingProcedure);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Owner(), &owner);
        dialog->EnableSystemClose(c.closeEnabled);
        EXPECT_EQ(dialog->IsSystemCloseEnabled(), c.closeEnabled);
        platform::EnableNativeWindow(&owner, false);
        EXPECT_FALSE(platform::IsNativeWindowEnabled(&owner));
        dialog->PostUserInput(c.gesture);
        platform::PumpPlatformMessages();
        const bool commanded = gMessages.size() == 2 &&
                               gMessages[1].message == PrintAbortDialog::kCommand &&
                               gMessages[1].wParam == PrintAbortDialog::kCancelId;
        EXPECT_EQ(commanded, c.command);
        if (!commanded) {
            EXPECT_TRUE(dialog->IsVisible());
            dialog->Destroy();
        }
        platform::EnableNativeWindow(&owner, true);
        EXPECT_TRUE(platform::IsNativeWindowEnabled(&owner));
        platform::PumpPlatformMessages();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
