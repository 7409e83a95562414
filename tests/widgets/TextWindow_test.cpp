#include "widgets/TextWindow.h"
#include "tests/support/RequiredTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "platform/FileDialog.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"
#include "tests/support/PdfPageCount.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/ColorPanel.h"
#include "widgets/PrinterSupport.h"
#include "widgets/ScrollBarControl.h"
#include "widgets/TextClipboard.h"
#include "widgets/TextFileView.h"
#include "widgets/WindowSlots.h"

namespace {

using tavrix_test::PdfPageCount;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

platform::FileDialogAnswer Choose(const std::string& path) {
    return platform::FileDialogAnswer::Choose(path);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class TextWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedDisplay_ = *UI_WINDOW_OBJECT::display;
        SetTextClipboardSink([this](const std::string& text) {
            clipboard_.push_back(text);
            return true;
        });
    }
    void TearDown() override {
        for (TextWindow* window : windows_) {
            if (UI_WINDOW_OBJECT::windowManager->Contains(window))
                UI_WINDOW_OBJECT::windowManager->Subtract(window);
            delete window;
        }
        driver_.RunUntilIdle();
        *UI_WINDOW_OBJECT::display = savedDisplay_;
        platform::StopScriptingFileDialogs();
        SetTextClipboardSink({});
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
    }

    TextWindow* Open(const std::string& file, int slot, bool show = false) {
        auto* window = new TextWindow(file, slot, "A text");
        windows_.push_back(window);
        if (show) {
            UI_WINDOW_OBJECT::windowManager->Add(window);
            driver_.RunUntilIdle();
        }
        return window;
    }
    void Close(TextWindow* window) {
        std::erase(windows_, window);
        if (UI_WINDOW_OBJECT::windowManager->Contains(window))
            UI_WINDOW_OBJECT::windowManager->Subtract(window);
        delete window;
    }
    std::vector<std::string> ReportTexts() const {
        std::vector<std::string> texts;
        for (const UI_ERROR_REPORT& r : driver_.Reports()) texts.push_back(r.text);
        return texts;
    }

    kit::TestDriver driver_;
    ScratchDirectory dir_;
    UI_DISPLAY savedDisplay_;
    std::vector<TextWindow*> windows_;
    std::vector<std::string> clipboard_;
};

TEST_F(TextWindowTest, WindowsStepDownAndLeftFromTheTopRight) {
    struct Case {
        int screenWidth, screenHeight, slot;
        int width, height, row, columnsFromRight;
    };
    const Case cases[] = {
        {640, 480, 0, 75, 12, 0, 75},   {640, 480, 4, 75, 12, 4, 79},
        {1024, 768, 0, 90, 20, 0, 90},  {1024, 768, 4, 90, 20, 4, 94},
        {1024, 768, -1, 90, 20, 0, 90}, {800, 480, 2, 90, 12, 2, 92},
    };
    const std::string file = dir_.File("t.txt");
    WriteWholeFile(file, "x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " slot " + std::to_string(c.slot));
        UI_WINDOW_OBJECT::display->columns = c.screenWidth;
        UI_WINDOW_OBJECT::display->lines = c.screenHeight;
        TextWindow* window = Open(file, c.slot);
        const UI_REGION& r = window->Relative();
        EXPECT_EQ(r.right - r.left + 1, c.width);
        EXPECT_EQ(r.bottom - r.top + 1, c.height);
        EXPECT_EQ(r.top, c.row);
        EXPECT_EQ(r.left,
                  c.screenWidth / UI_WINDOW_OBJECT::display->cellWidth - c.columnsFromRight);
        Close(window);
    }
}

TEST_F(TextWindowTest, ChildrenInTheirOrder) {
    const std::string file = dir_.File("t.txt");
    WriteWholeFile(file, "x\n");
    TextWindow* window = Open(file, 0);
    const std::vector<UI_WINDOW_OBJECT*>& children = window->Children();
    ASSERT_EQ(children.size(), 13u);
    EXPECT_NE(dynamic_cast<UIW_BORDER*>(children[0]), nullptr);
    EXPECT_NE(dynamic_cast<UIW_MAXIMIZE_BUTTON*>(children[1]), nullptr);
    EXPECT_NE(dynamic_cast<UIW_MINIMIZE_BUTTON*>(children[2]), nullptr);
    EXPECT_NE(dynamic_cast<UIW_SYSTEM_BUTTON*>(children[3]), nullptr);
    EXPECT_EQ(window->Text(), "A text");
    EXPECT_NE(dynamic_cast<UIW_ICON*>(children[5]), nullptr);
    EXPECT_NE(dynamic_cast<UI_GEOMETRY_MANAGER*>(children[6]), nullptr);
    EXPECT_NE(dynamic_cast<ColorPanel*>(children[7]), nullptr);
    const struct {
        const char* text;
        EVENT_TYPE value;
    } buttons[] = {{"Save", CMD_SAVE_DATA},
                   {"Print", CMD_PRINT},
                   {"Clip Board", CMD_CLIPBOARD},
                   {"Help", CMD_WINDOW_HELP}};
    for (int i = 0; i < 4; ++i) {
        auto* button = dynamic_cast<UIW_BUTTON*>(children[8 + i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Text(), buttons[i].text);
        EXPECT_EQ(button->value, buttons[i].value);
        EXPECT_NE(button->btFlags & BTF_SEND_MESSAGE, 0);
    }
    EXPECT_EQ(children[12], window->View());
    EXPECT_EQ(window->View()->Children().size(), 3u);
}

TEST_F(TextWindowTest, DestroyingAWindowFreesItsSlot) {
    const std::string file = dir_.File("t.txt");
    WriteWholeFile(file, "x\n");
    TextWindow* window = Open(file, 3);
    gTextWindows[3] = window;
    TextWindow* log = Open(file, kRunLogSlot);
    gRunLogWindow = log;
    Close(window);
    EXPECT_EQ(gTextWindows[3], nullptr);
    Close(log);
    EXPECT_EQ(gRunLogWindow, nullptr);
}

TEST_F(TextWindowTest, ClosingAReportWindowDeletesItsScratchFile) {
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                  dir_.path().c_str());
    std::strcpy(gTempReportNames[2], "ab^cdefg.xx");
    const std::string report = dir_.File("ab^cdefg.xx");
    WriteWholeFile(report, "report\n");
    chmod(report.c_str(), 0444);
    TextWindow* window = Open(report, 2);
    Close(window);
    EXPECT_FALSE(std::filesystem::exists(report));

    WriteWholeFile(report, "report\n");
    Close(Open(report, kRunLogSlot));
    EXPECT_TRUE(std::filesystem::exists(report));
    gTempReportNames[2][0] = '\0';
}

TEST_F(TextWindowTest, SaveRefusesReservedNamesAndAsksAgain) {
    const std::string file = dir_.File("viewed.txt");
    WriteWholeFile(file, "one\ntwo\n");
    TextWindow* window = Open(file, 0);
    platform::ScriptFileDialogs(
        {Choose(dir_.File("Therm.dbf")), Choose(dir_.File("run.LOG")), Choose(dir_.File("copy"))});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    const std::vector<platform::FileDialogOptions>& dialogs = platform::ScriptedFileDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, std::string("Text Files (*.TXT)\0*.txt\0", 25));
    EXPECT_EQ(platform::UnexpectedFileDialogs(), 0);
    const std::vector<std::string> reports = ReportTexts();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0],
              "The file: " + Upper(dir_.File("Therm.dbf")) +
                  " is reserved by TAVRIX+ for internal use. Choose a different file name");
    EXPECT_EQ(reports[1].find(Upper(dir_.File("run.LOG"))), 10u);
    EXPECT_EQ(ReadWholeFile(dir_.File("copy.txt")), "one\ntwo\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("Therm.dbf")));
}

TEST_F(TextWindowTest, SavingOverTheViewedFileKeepsItAndAFailedSaveSaysSo) {
    const std::string file = dir_.File("viewed.txt");
    WriteWholeFile(file, "kept\ntext");
    TextWindow* window = Open(file, 0);
    platform::ScriptFileDialogs({Choose(file)});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    EXPECT_EQ(ReadWholeFile(file), "kept\ntext");
    EXPECT_TRUE(driver_.Reports().empty());

    // A name the dialog accepts but that cannot take a copy (a pipe, not a file).
    const std::string pipe = dir_.File("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    platform::ScriptFileDialogs({Choose(pipe)});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_NE(driver_.Reports()[0].text.find(pipe), std::string::npos);

    platform::ScriptFileDialogs({platform::FileDialogAnswer::Cancel()});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(platform::UnexpectedFileDialogs(), 0);
}

TEST_F(TextWindowTest, ClipBoardCopiesOrRefusesOver100K) {
    const std::string small = dir_.File("small.txt");
    WriteWholeFile(small, "a\nb");
    TextWindow* window = Open(small, 0);
    window->Event(UI_EVENT(CMD_CLIPBOARD));
    ASSERT_EQ(clipboard_.size(), 1u);
    EXPECT_EQ(clipboard_[0], "a\r\nb\r\n");
    EXPECT_TRUE(driver_.Reports().empty());

    const std::string large = dir_.File("large.txt");
    WriteWholeFile(large, std::string(100000, '\n'));
    TextWindow* big = Open(large, 1);
    big->Event(UI_EVENT(CMD_CLIPBOARD));
    EXPECT_EQ(clipboard_.size(), 1u);
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Unable to copy data to clipboard. TAVRIX+ limits clipboard memory to 100K.");

    SetTextClipboardSink({});
    window->Event(UI_EVENT(CMD_CLIPBOARD));
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].text.rfind("Unable to copy text data to clipboard.", 0), 0u);
}

TEST_F(TextWindowTest, PrintsOnePageAfterAnotherToPdf) {
    std::string text;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) text += "~ page break\n";
        for (int line = 1; line <= 5; ++line)
            text += "page " + std::to_string(page) + " line " + std::to_string(line) + "\n";
    }
    const std::string file = dir_.File("report.txt");
    WriteWholeFile(file, text);
    TextWindow* window = Open(file, 0, true);
    for (const char* name : {"first.pdf", "second.pdf"}) {
        SCOPED_TRACE(name);
        const std::string pdf = dir_.File(name);
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
        window->Event(UI_EVENT(CMD_PRINT));
        EXPECT_TRUE(driver_.Reports().empty());
        EXPECT_EQ(PdfPageCount(pdf), 3);
    }
    EXPECT_TRUE(platform::IsNativeWindowEnabled(window->View()->NativeHandle()));
}

// The text of a PDF as pdftotext gives it (pages end with a form feed); nullopt when it cannot
// be run.
std::optional<std::string> PdfText(const std::string& pdf) {
    std::FILE* pipe = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST_F(TextWindowTest, PrintedTextKeepsFirstAndLastLine) {
    std::string text;
    for (int line = 1; line <= 400; ++line) text += "report line " + std::to_string(line) + "\n";
    const std::string file = dir_.File("long.txt");
    WriteWholeFile(file, text);
    TextWindow* window = Open(file, 0, true);
    const std::string pdf = dir_.File("long.pdf");
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    window->Event(UI_EVENT(CMD_PRINT));
    EXPECT_TRUE(driver_.Reports().empty());
    const int pages = PdfPageCount(pdf);
    EXPECT_GT(pages, 1);
    ASSERT_TRUE(tavrix_test::HaveTool("pdftotext"))
        << tavrix_test::NotInstalled("pdftotext", "poppler-utils");
    std::optional<std::string> printed = PdfText(pdf);
    ASSERT_TRUE(printed);
    EXPECT_EQ(std::count(printed->begin(), printed->end(), '\f'), pages);
    const std::size_t first = printed->find_first_not_of(" \n\f");
    EXPECT_EQ(printed->compare(first, 13, "report line 1"), 0) << *printed;
    const std::size_t lastEnd = printed->find_last_not_of(" \n\f");
    const std::size_t lastStart = printed->rfind("report line", lastEnd);
    EXPECT_EQ(printed->substr(lastStart, lastEnd + 1 - lastStart), "report line 400");
}

TEST_F(TextWindowTest, ScrollBarsMoveTheFirstVisibleLineAndColumn) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + std::string(150, '.') + "\n";
    const std::string file = dir_.File("rows.txt");
    WriteWholeFile(file, text);
    TextWindow* window = Open(file, 0, true);
    TextFileView* view = window->View();
    ASSERT_EQ(view->Children().size(), 3u);
    UI_WINDOW_OBJECT* vertical = view->Children()[1];
    UI_WINDOW_OBJECT* horizontal = view->Children()[2];
    EXPECT_EQ(view->FirstVisibleLine(), 0);
    // The vertical bar counts up from the bottom: a step towards the file's end lowers its
    // position, which its raw messages call a line up.
    ASSERT_TRUE(kit::TestDriver::Scroll(vertical, SB_LINEUP));
    driver_.RunUntilIdle();
    EXPECT_EQ(view->FirstVisibleLine(), 1);
    ASSERT_TRUE(kit::TestDriver::Scroll(vertical, SB_LINEUP));
    ASSERT_TRUE(kit::TestDriver::Scroll(vertical, SB_LINEDOWN));
    driver_.RunUntilIdle();
    EXPECT_EQ(view->FirstVisibleLine(), 1);
    ASSERT_TRUE(kit::TestDriver::Scroll(horizontal, SB_LINEDOWN));
    driver_.RunUntilIdle();
    EXPECT_EQ(view->FirstVisibleColumn(), 1);
    EXPECT_TRUE(kit::TestDriver::Screenshot(window, dir_.File("shot.png")));
}

TEST_F(TextWindowTest, TheViewTakesTheFocusAndScrollsByKeys) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + std::string(150, '.') + "\n";
    const std::string file = dir_.File("rows.txt");
    WriteWholeFile(file, text);
    // In the main frame, as the system opens it.
    auto* frame = new UIW_WINDOW(0, 0, 120, 40, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    UI_WINDOW_OBJECT::windowManager->Add(frame);
    TextWindow* window = Open(file, 0);
    frame->Add(window);
    driver_.RunUntilIdle();
    TextFileView* view = window->View();
    using kit::TestDriver;
    ASSERT_TRUE(TestDriver::Click(view));
    EXPECT_EQ(TestDriver::FocusedObject(), view) << "a click gives the view the focus";
    ASSERT_TRUE(TestDriver::PressKey(view, VK_DOWN));
    EXPECT_EQ(view->FirstVisibleLine(), 1);
    ASSERT_TRUE(TestDriver::PressKey(view, VK_END, TestDriver::kControl));
    EXPECT_GT(view->FirstVisibleLine(), 100);
    ASSERT_TRUE(TestDriver::PressKey(view, VK_RIGHT));
    EXPECT_EQ(view->FirstVisibleColumn(), 1);
    ASSERT_TRUE(TestDriver::PressKey(view, VK_HOME, TestDriver::kControl));
    EXPECT_EQ(view->FirstVisibleLine(), 0);
    EXPECT_EQ(view->FirstVisibleColumn(), 0);
    Close(window);
    UI_WINDOW_OBJECT::windowManager->Subtract(frame);
    delete frame;
}

TEST_F(TextWindowTest, CancelledPrintDialogPrintsNothing) {
    const std::string file = dir_.File("t.txt");
    WriteWholeFile(file, "x\n");
    TextWindow* window = Open(file, 0, true);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    EXPECT_EQ(window->View()->Print(), kTextPrintCancelled);
    window->Event(UI_EVENT(CMD_PRINT));
    EXPECT_TRUE(driver_.Reports().empty());
    EXPECT_EQ(gPrintAbortDialog, nullptr);
    EXPECT_TRUE(platform::IsNativeWindowEnabled(window->View()->NativeHandle()));
}

}  // namespace
