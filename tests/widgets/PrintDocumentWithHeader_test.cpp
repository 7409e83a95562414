#include "widgets/PrintDocumentWithHeader.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/DeviceContext.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"
#include "tests/support/PdfPageCount.h"
#include "tests/widgets/PrintingFrameTest.h"
#include "widgets/Printable.h"
#include "widgets/PrinterSupport.h"

namespace {

using tavrix_test::PdfPageCount;

// Records its pages; can press Cancel in the cancel dialog while its page is drawn.
class RecordingPrintable : public Printable {
  public:
    void PrintPage(platform::DeviceContext* context) override {
        ++pages;
        width = context != nullptr ? context->Width() : 0;
        if (context != nullptr) context->Rectangle(100, 100, 400, 300);
        if (pressCancel && gPrintAbortDialog != nullptr)
            gPrintAbortDialog->PostUserInput(platform::PrintAbortDialog::Gesture::ClickCancel);
    }
    int pages = 0;
    int width = 0;
    bool pressCancel = false;
};

class PagePrinting : public PrintingFrameTest {
  protected:
    bool FrameEnabled() const { return platform::IsNativeWindowEnabled(frame_->NativeHandle()); }
};

TEST_F(PagePrinting, CancelledDialogPrintsNothing) {
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    RecordingPrintable printable;
    EXPECT_EQ(PrintDocumentWithHeader(&printable, "one", "two"), kPrintDialogCancelled);
    EXPECT_EQ(printable.pages, 0);
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(FrameEnabled());
}

TEST_F(PagePrinting, PrintsOnePageWithThePrintablesDrawing) {
    const std::string pdf = dir_.File("page.pdf");
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    RecordingPrintable printable;
    EXPECT_EQ(PrintDocumentWithHeader(&printable, "Lake run\n", "TAVRIX+ (4.6) Graphics Output"),
              0);
    EXPECT_EQ(printable.pages, 1);
    EXPECT_GT(printable.width, 0);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(FrameEnabled());
}

TEST_F(PagePrinting, CancelWhileThePageSpoolsReportsItAndEnablesTheFrame) {
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, dir_.File("x.pdf"));
    RecordingPrintable printable;
    printable.pressCancel = true;
    EXPECT_NE(PrintDocumentWithHeader(&printable, "a", "b"), 0);
    EXPECT_EQ(gPrintAborted, 1);
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(FrameEnabled());
}

// The header is compared as pixels with the header it must equal, never with a measured width.
TEST(PrintHeaderLines, PrintsAtMost80CharactersWithoutTheLineEnd) {
    const std::string long120 = std::string(60, 'W') + std::string(60, 'M');
    struct Case {
        const char* name;
        std::string line1, line2;
        std::string same1, same2;
    };
    const Case cases[] = {
        {"120 characters print 80", long120, "x", long120.substr(0, 80), "x"},
        {"line ends dropped", "header\r\n", "second\n", "header", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto printed = platform::DeviceContext::CreateImage(2400, 200);
        auto expected = platform::DeviceContext::CreateImage(2400, 200);
        PrintHeaderLines(nullptr, printed.get(), c.line1.c_str(), c.line2.c_str());
        PrintHeaderLines(nullptr, expected.get(), c.same1.c_str(), c.same2.c_str());
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < 200; y += 2)
            for (int x = 0; x < 2400; x += 2) {
                const platform::Rgb a = printed->PixelAt(x, y);
                differing += !(a == expected->PixelAt(x, y));
                inked += !(a == platform::Rgb{255, 255, 255});
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0);
    }
}

}  // namespace
