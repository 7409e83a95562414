// The data window over tables of real data objects, opened from the Output Manager's View and
// run headless through the kit's test driver: saves by filter, reserved names, PDF printing,
// the clipboard, column extraction and the scratch tables' life.
#include "output/DataWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QString>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ReservedNames.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "output/ColumnExtractDialog.h"
#include "output/DataWindowOpener.h"
#include "output/OutputManagerWindow.h"
#include "output/RecordLines.h"
#include "output/RecordView.h"
#include "platform/Clipboard.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/PrintDialog.h"
#include "tests/output/OutputFixture.h"
#include "tests/output/RecordTables.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/PdfPageCount.h"
#include "tests/support/RequiredTool.h"
#include "widgets/TextClipboard.h"
#include "widgets/WindowMessages.h"

namespace output_test {
namespace {

using kit::TestDriver;
using platform::FileDialogAnswer;
using tavrix_test::ReadWholeFile;

constexpr const char* kDataLimitText = "Sorry, no more than 5 data windows can be open at one time";

class DataWindowTest : public OutputManagerTest {
  protected:
    DataWindowTest() {
        SeedShuffledRandom(23);
        MakeTemporaryNames();
    }
    ~DataWindowTest() override {
        platform::StopScriptingFileDialogs();
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        SetTextClipboardSink({});
        for (UIW_WINDOW*& window : gDataWindows) {
            if (window == nullptr) continue;
            UIW_WINDOW* doomed = window;
            frame_->Subtract(doomed);
            delete doomed;
        }
        if (UI_WINDOW_OBJECT* window = TestDriver::Find(OutputManagerWindow::kStringId)) {
            frame_->Subtract(window);
            delete window;
        }
    }

    OutputManagerWindow* OpenManager() {
        OutputManagerShell shell;
        shell.addOutputWindow = [this](UIW_WINDOW* window) { frame_->Add(window); };
        auto* window = new OutputManagerWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }

    // View of the selected object's component group (layout, value index) or MultiRun table.
    DataWindow* View(OutputManagerWindow* manager, int object, int type, int layout = 0,
                     int value = 0) {
        manager->SelectDataObject(object);
        manager->SelectOutputType(type);
        manager->SelectLayout(layout);
        if (layout == 0) manager->SelectSpecies(value);
        if (layout == 1) manager->SelectRun(value);
        if (layout == 2) manager->SelectDisplayUnit(value);
        const int slot = FirstFreeSlot(gDataWindows, 5);
        manager->Event(UI_EVENT(CMD_OK));
        driver_.RunUntilIdle();
        return slot < 0 ? nullptr : dynamic_cast<DataWindow*>(gDataWindows[slot]);
    }

    // A data window on a scratch copy of a table in slot, as View makes it.
    DataWindow* OpenOn(const std::string& table, int slot, const std::string& object) {
        const std::string scratch = storage_ + "/" + gTempDbfNames[slot];
        EXPECT_TRUE(platform::CopyFileReplacing(table, scratch));
        auto* window = new DataWindow(scratch, output_ + "/" + object, slot, "A table");
        gDataWindows[slot] = window;
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }

    // The species table of the single run (every species of its one observation), through View.
    DataWindow* SpeciesWindow() {
        return View(OpenManager(), 1, OutputManagerWindow::kComponentGroups, 1, 0);
    }

    void Close(DataWindow* window) {
        frame_->Subtract(window);
        delete window;
        driver_.RunUntilIdle();
    }
};

TEST_F(DataWindowTest, ViewOpensMultiRunTablesAndComponentGroups) {
    OutputManagerWindow* manager = OpenManager();
    DataWindow* multiRun = View(manager, 0, OutputManagerWindow::kMultiRunVariables);
    ASSERT_NE(multiRun, nullptr) << (driver_.Reports().empty() ? "" : driver_.Reports()[0].text);
    EXPECT_EQ(multiRun->Text(), "alpha.TVD MultiRun");
    EXPECT_EQ(multiRun->Records()->RecordCount(), 21);
    const std::string scratch0 = storage_ + "/" + gTempDbfNames[0];
    EXPECT_EQ(multiRun->Records()->TablePath(), scratch0);
    EXPECT_TRUE(platform::FileExists(scratch0));

    // Obs x Species, "3. Log K": one row per observation, each of display unit 3.
    DataWindow* logK = View(manager, 0, OutputManagerWindow::kComponentGroups, 2, 2);
    ASSERT_NE(logK, nullptr);
    EXPECT_EQ(logK->Text(), "alpha.TVD for " + manager->ComponentNames()[0] + ": Log K");
    ASSERT_EQ(logK->Records()->RecordCount(), 21);
    const FieldList& fields = logK->Records()->Fields();
    for (long r = 1; r <= 21; ++r) {
        d4go(fields.table, r);
        EXPECT_EQ(f4long(d4fieldJ(fields.table, 2)), 3) << r;
        EXPECT_EQ(f4long(d4fieldJ(fields.table, 1)), r);
    }
    // Species x Variables, Run 2: every species of observation 2.
    DataWindow* run2 = View(manager, 0, OutputManagerWindow::kComponentGroups, 1, 1);
    ASSERT_NE(run2, nullptr);
    EXPECT_EQ(run2->Text(), "alpha.TVD for " + manager->ComponentNames()[0] + ":Run 2");
    EXPECT_GT(run2->Records()->RecordCount(), 3);
    for (long r = 1; r <= run2->Records()->RecordCount(); ++r) {
        d4go(run2->Records()->Fields().table, r);
        EXPECT_EQ(f4long(d4fieldJ(run2->Records()->Fields().table, 1)), 2);
    }
    EXPECT_TRUE(driver_.Reports().empty());
    EXPECT_TRUE(TestDriver::Screenshot(run2, ScreenshotPath("data_window.png")));
    EXPECT_TRUE(TestDriver::Screenshot(run2->Records(), ScreenshotPath("record_view.png")));

    // Closing a window empties its slot and removes its scratch table.
    Close(multiRun);
    EXPECT_EQ(gDataWindows[0], nullptr);
    EXPECT_FALSE(platform::FileExists(scratch0));

    // Five windows at most; the sixth View writes no scratch table.
    for (int k = 0; k < 3; ++k) View(manager, 0, OutputManagerWindow::kMultiRunVariables);
    ASSERT_EQ(FirstFreeSlot(gDataWindows, 5), -1);
    const std::vector<std::string> before = Files(storage_);
    driver_.ScriptAnswers({ERA_OK});
    View(manager, 0, OutputManagerWindow::kComponentGroups, 1, 0);
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, kDataLimitText);
    EXPECT_EQ(Files(storage_), before);
}

TEST_F(DataWindowTest, SaveWritesTheChosenFilterAndRefusesReservedNames) {
    DataWindow* window = SpeciesWindow();
    ASSERT_NE(window, nullptr);
    const std::string dir = root_.str();
    platform::ScriptFileDialogs({FileDialogAnswer::Choose(dir + "/results", 2)});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    ASSERT_TRUE(platform::FileExists(dir + "/results.txt"));
    tavrix_test::ExpectMatchesGolden(ReadWholeFile(dir + "/results.txt"),
                                     std::string(TAVRIX_TESTDATA_DIR) + "/species-table.txt");

    platform::ScriptFileDialogs({FileDialogAnswer::Choose(dir + "/x.txt", 1)});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    EXPECT_EQ(ReadWholeFile(dir + "/x.txt").substr(0, 6), std::string("\0\0\2\0\4\4", 6))
        << "the worksheet filter writes a worksheet whatever the extension";

    const std::vector<std::string> reserved = {"therm.dbf", "A.TVD", "b.hdr", "c.log",
                                               "ab^cdefg.dbf"};
    std::vector<FileDialogAnswer> answers;
    for (const std::string& name : reserved)
        answers.push_back(FileDialogAnswer::Choose(dir + "/" + name, 1));
    answers.push_back(FileDialogAnswer::Choose(dir + "/results.dbf", 1));
    answers.push_back(FileDialogAnswer::Choose(dir + "/therm.wks", 2));
    platform::ScriptFileDialogs(answers);
    std::vector<int> oks(reserved.size(), ERA_OK);
    driver_.ScriptAnswers(oks);
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    ASSERT_EQ(driver_.Reports().size(), reserved.size());
    for (std::size_t k = 0; k < reserved.size(); ++k) {
        EXPECT_EQ(driver_.Reports()[k].text,
                  "The file: " + UpperCasePath(dir + "/" + reserved[k]) +
                      " is reserved by TAVRIX+ for internal use. Choose a different file name");
        EXPECT_FALSE(platform::FileExists(dir + "/" + reserved[k]));
    }
    EXPECT_EQ(platform::ScriptedFileDialogs().size(), 2 + reserved.size() + 1)
        << "the dialog comes back after each refusal";
    EXPECT_EQ(ReadWholeFile(dir + "/results.dbf").substr(0, 6), std::string("\0\0\2\0\4\4", 6));
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    EXPECT_EQ(ReadWholeFile(dir + "/therm.wks").rfind("|     Obs     |", 0), 0u) << "text";

    // An export that cannot be written (a name longer than the file system takes) is reported.
    const std::string blocked = dir + "/" + std::string(300, 'x') + ".wks";
    platform::ScriptFileDialogs({FileDialogAnswer::Choose(blocked, 1)});
    driver_.ScriptAnswers({ERA_OK});
    window->Event(UI_EVENT(CMD_SAVE_DATA));
    ASSERT_EQ(driver_.Reports().size(), reserved.size() + 1)
        << platform::FileDialogNotices().size();
    EXPECT_EQ(
        driver_.Reports().back().text.rfind("Unable to save the data to the file: " + blocked, 0),
        0u)
        << driver_.Reports().back().text;
    EXPECT_EQ(platform::UnexpectedFileDialogs(), 0);
}

TEST_F(DataWindowTest, PrintsASpeciesTableToPdfAndRefusesATooWideOne) {
    DataWindow* window = SpeciesWindow();
    ASSERT_NE(window, nullptr);
    const std::string pdf = root_ / "species.pdf";
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    window->Event(UI_EVENT(CMD_PRINT));
    EXPECT_TRUE(driver_.Reports().empty()) << driver_.Reports()[0].text;
    ASSERT_TRUE(platform::FileExists(pdf));
    EXPECT_EQ(tavrix_test::PdfPageCount(pdf), 1) << "no blank trailing page";
    ASSERT_TRUE(tavrix_test::HaveTool("pdftotext"))
        << tavrix_test::NotInstalled("pdftotext", "poppler-utils");
    const std::string text = Capture("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("TAVRIX+ (4.5) Datafile for Lake Erie.TVD"), std::string::npos) << text;
    const FieldList& fields = window->Records()->Fields();
    for (long r = 1; r <= window->Records()->RecordCount(); ++r) {
        d4go(fields.table, r);
        std::string name = f4str(d4fieldJ(fields.table, 3));
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    EXPECT_NE(text.find("SpeciesID"), std::string::npos);

    // Cancelling the print dialog says nothing.
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    window->Event(UI_EVENT(CMD_PRINT));
    EXPECT_TRUE(driver_.Reports().empty());

    // Tables whose record line cannot fit the widest page a printout starts on are refused
    // before the print dialog: 16 fields (a 210-character line), and 254 (3304 characters, the
    // line built whole, past any fixed buffer).
    for (int count : {16, 254}) {
        SCOPED_TRACE(count);
        std::vector<FIELD4INFO> wide;
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("F" + std::to_string(i));
        for (const std::string& name : names) wide.push_back({name.c_str(), 'N', 11, 0, 0});
        const std::string table = root_ / ("wide" + std::to_string(count) + ".dbf");
        ASSERT_TRUE(records_test::MakeTable(
            table, wide,
            {std::vector<records_test::Cell>(static_cast<std::size_t>(count), "1.5")}));
        DataWindow* wideWindow = OpenOn(table, 1, "Lake Erie.TVD");
        ASSERT_NE(wideWindow, nullptr);
        d4go(wideWindow->Records()->Fields().table, 1);
        EXPECT_EQ(FormatRecordLine(wideWindow->Records()->Fields()).size(),
                  2u + static_cast<std::size_t>(count) * 13);
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile,
                                         root_ / "wide.pdf");
        const int dialogs = platform::PrintDialogCount();
        driver_.ClearRecords();
        driver_.ScriptAnswers({ERA_OK});
        wideWindow->Event(UI_EVENT(CMD_PRINT));
        EXPECT_EQ(platform::PrintDialogCount(), dialogs) << "the print dialog came first";
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_EQ(driver_.Reports()[0].text, kPrintTooManyColumnsText);
        EXPECT_FALSE(platform::FileExists(root_ / "wide.pdf"));
    }
}

// The refusal of a table too wide to print ends a line only where a sentence ends, so that the
// message box breaks the rest between words: a break in mid-sentence left a line holding one
// word. The box is pictured as the kit shows it.
TEST_F(DataWindowTest, TheTooWideMessageBreaksItsLinesBetweenWords) {
    const std::string text = kPrintTooManyColumnsText;
    std::size_t start = 0;
    for (std::size_t end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        SCOPED_TRACE(line);
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_EQ(line.back(), '.') << "a line ends in mid-sentence";
    }
    QMessageBox box(QMessageBox::Warning, "Error", QString::fromUtf8(kPrintTooManyColumnsText),
                    QMessageBox::Ok);
    box.show();
    QApplication::processEvents();
    EXPECT_TRUE(box.grab().save(QString::fromStdString(ScreenshotPath("print_too_wide.png"))));
}

TEST_F(DataWindowTest, ClipBoardCopiesTheTableOrRefusesOver100K) {
    SetTextClipboardSink([](const std::string& text) {
        return platform::SetClipboardText(text) == platform::ClipboardStatus::Copied;
    });
    DataWindow* window = SpeciesWindow();
    ASSERT_NE(window, nullptr);
    window->Event(UI_EVENT(CMD_CLIPBOARD));
    EXPECT_TRUE(driver_.Reports().empty());
    std::string expected;
    ASSERT_EQ(BuildRecordClipboardText(window->Records()->Fields(), expected), kRecordsCopied);
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    const std::optional<std::string> copied = platform::ClipboardText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(*copied, expected) << "the text with \\n line ends, as the text window's";
    EXPECT_EQ(std::count(copied->begin(), copied->end(), '\n'),
              window->Records()->RecordCount() + 1);

    const std::string big = root_ / "big.dbf";
    std::vector<std::vector<records_test::Cell>> rows(
        800, {"1", "2", "H(+)", "1", "1e-7", "-7", "0", "100", "1"});
    ASSERT_TRUE(records_test::MakeTable(big, records_test::SpeciesFields(), rows));
    DataWindow* bigWindow = OpenOn(big, 1, "Lake Erie.TVD");
    driver_.ScriptAnswers({ERA_OK});
    bigWindow->Event(UI_EVENT(CMD_CLIPBOARD));
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Unable to copy data to clipboard. TAVRIX+ limits clipboard memory to 100K.");
    EXPECT_EQ(platform::ClipboardText(), copied) << "the clipboard keeps what it had";
}

TEST_F(DataWindowTest, WindowsCascadeByTheirSlot) {
    struct Case {
        int screenWidth, screenHeight, slot, width, height;
    };
    const Case cases[] = {{1024, 768, 3, 90, 20}, {640, 480, 0, 75, 12}, {800, 480, 4, 90, 12}};
    const UI_DISPLAY saved = *UI_WINDOW_OBJECT::display;
    const std::string table = root_ / "one.dbf";
    ASSERT_TRUE(records_test::MakeTable(table, {{"Obs", 'N', 11, 0, 0}}, {{"1"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        UI_WINDOW_OBJECT::display->columns = c.screenWidth;
        UI_WINDOW_OBJECT::display->lines = c.screenHeight;
        DataWindow window(table, output_ + "/alpha.TVD", c.slot, "t");
        const UI_REGION& r = window.Relative();
        EXPECT_EQ(r.left, c.slot);
        EXPECT_EQ(r.top, c.slot);
        EXPECT_EQ(r.right - r.left + 1, c.width);
        EXPECT_EQ(r.bottom - r.top + 1, c.height);
    }
    *UI_WINDOW_OBJECT::display = saved;
    EXPECT_TRUE(platform::FileExists(table)) << "a table that is not a scratch table stays";
}

TEST_F(DataWindowTest, TitleAndRowNumbersFollowTheRecordPaneScrolling) {
    std::vector<std::vector<records_test::Cell>> rows;
    for (int r = 1; r <= 60; ++r) rows.push_back({std::to_string(r), "name " + std::to_string(r)});
    const std::string table = root_ / "long.dbf";
    ASSERT_TRUE(
        records_test::MakeTable(table, {{"Obs", 'N', 11, 0, 0}, {"Name", 'C', 120, 0, 0}}, rows));
    DataWindow* window = OpenOn(table, 0, "alpha.TVD");
    RecordView* records = window->Records();
    ASSERT_EQ(records->Children().size(), 3u);
    UI_WINDOW_OBJECT* vertical = records->Children()[1];
    UI_WINDOW_OBJECT* horizontal = records->Children()[2];
    EXPECT_EQ(records->FirstVisibleRecord(), 0);
    // The vertical bar counts up from the bottom: a step down the table is a line up for it.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(TestDriver::Scroll(vertical, SB_LINEUP));
    ASSERT_TRUE(TestDriver::Scroll(horizontal, SB_LINEDOWN));
    driver_.RunUntilIdle();
    EXPECT_EQ(records->FirstVisibleRecord(), 3);
    EXPECT_EQ(records->FirstVisibleColumn(), 1);
    EXPECT_TRUE(TestDriver::Screenshot(window, ScreenshotPath("data_window_scrolled.png")));
    for (int k = 0; k < 10; ++k) ASSERT_TRUE(TestDriver::Scroll(horizontal, SB_PAGEDOWN));
    driver_.RunUntilIdle();
    const PaneMeasures m = records->Measure();
    const FieldList& fields = records->Fields();
    const int end = std::max(NominalLineLength(fields), fields.lineWidth);
    EXPECT_EQ(records->FirstVisibleColumn() + m.columns, end)
        << "the bar reaches the end of the 120-wide name, and stops there";
    EXPECT_TRUE(TestDriver::Screenshot(window, ScreenshotPath("data_window_right_end.png")));
}

// However far the bars are pushed, the last record stays at the bottom of the pane and the ends of
// the lines at its right, with the row numbers beside them: a short table does not scroll at all,
// a long one stops with its last page.
TEST_F(DataWindowTest, TheRecordPaneScrollsNoFurtherThanItsLastPage) {
    for (const int count : {12, 60}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<records_test::Cell>> rows;
        for (int r = 1; r <= count; ++r) rows.push_back({std::to_string(r), "name"});
        const std::string table = root_ / ("rows" + std::to_string(count) + ".dbf");
        ASSERT_TRUE(
            records_test::MakeTable(table, {{"Obs", 'N', 11, 0, 0}, {"Name", 'C', 8, 0, 0}}, rows));
        DataWindow* window = OpenOn(table, 0, "alpha.TVD");
        RecordView* records = window->Records();
        UI_WINDOW_OBJECT* vertical = records->Children()[1];
        UI_WINDOW_OBJECT* horizontal = records->Children()[2];
        const int lines = records->Measure().lines;
        ASSERT_GT(lines, 12) << "the pane holds the short table whole";
        // Down the table is up for the bar; the page, the wheel and the end all stop alike.
        ASSERT_TRUE(TestDriver::Scroll(vertical, SB_PAGEUP));
        driver_.RunUntilIdle();
        const int last = std::max(0, count - lines);
        EXPECT_EQ(records->FirstVisibleRecord(), std::min(last, lines));
        for (int k = 0; k < 5; ++k) ASSERT_TRUE(TestDriver::Scroll(vertical, SB_PAGEUP));
        ASSERT_TRUE(TestDriver::Wheel(records, -20));
        ASSERT_TRUE(TestDriver::Scroll(vertical, SB_TOP));
        driver_.RunUntilIdle();
        EXPECT_EQ(records->FirstVisibleRecord(), last);
        for (int k = 0; k < 5; ++k) ASSERT_TRUE(TestDriver::Scroll(horizontal, SB_PAGEDOWN));
        driver_.RunUntilIdle();
        EXPECT_EQ(records->FirstVisibleColumn(), 0) << "the lines fit: nothing to scroll";
        EXPECT_TRUE(TestDriver::Screenshot(
            window, ScreenshotPath("data_window_last_page_" + std::to_string(count) + ".png")));
        Close(window);
    }
}

// The rightmost inked column left of width of each text row of a picture of the record pane, -1
// for a blank row.
std::vector<int> RowEnds(const QImage& image, int width, int lineHeight, int rows) {
    std::vector<int> ends;
    for (int row = 0; row < rows; ++row) {
        int end = -1;
        for (int y = row * lineHeight; y < (row + 1) * lineHeight && y < image.height(); ++y)
            for (int x = 0; x < std::min(width, image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 128) end = std::max(end, x);
        ends.push_back(end);
    }
    return ends;
}

// A name holding letters beyond ASCII takes its 12 columns on the screen as an ASCII name does:
// the bar after each row's total stands in the same pixel column, also with the pane scrolled
// sideways.
TEST_F(DataWindowTest, NamesBeyondAsciiLineUpWithTheOtherRows) {
    const char* names[] = {"Calcite", "Flu\xC3\x9Fwasser", "\xCE\xA9mega", "\xC2\xB5",
                           "\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F"};
    std::vector<std::vector<records_test::Cell>> rows;
    for (const char* name : names) rows.push_back({"1", name, "1.5", ""});
    // A blank note wider than the pane: the pane scrolls sideways, and the last ink of each row
    // is the bar after the totals.
    const std::string table = root_ / "names.dbf";
    ASSERT_TRUE(records_test::MakeTable(table,
                                        {{"Obs", 'N', 5, 0, 0},
                                         {"Name", 'C', 12, 0, 0},
                                         {"Total", 'N', 6, 2, 0},
                                         {"Note", 'C', 120, 0, 0}},
                                        rows));
    DataWindow* window = OpenOn(table, 0, "alpha.TVD");
    RecordView* records = window->Records();
    const int lineHeight = records->Measure().lineHeight;
    int textWidth = 0;
    int textHeight = 0;
    records->TextArea(textWidth, textHeight);
    // Scrolled past the first letters of the names, the pane shows each row from the same
    // character on.
    for (const int first : {0, 10}) {
        SCOPED_TRACE(first);
        while (records->FirstVisibleColumn() < first) {
            ASSERT_TRUE(TestDriver::Scroll(records->Children()[2], SB_LINEDOWN));
            driver_.RunUntilIdle();
        }
        const std::string pane = ScreenshotPath("record_view_names.png");
        ASSERT_TRUE(TestDriver::Screenshot(records, pane));
        const std::vector<int> ends =
            RowEnds(QImage(QString::fromStdString(pane)), textWidth, lineHeight, std::size(names));
        ASSERT_GT(ends[0], 0);
        for (std::size_t k = 1; k < ends.size(); ++k) EXPECT_EQ(ends[k], ends[0]) << names[k];
        EXPECT_TRUE(TestDriver::Screenshot(
            window, ScreenshotPath("data_window_names_" + std::to_string(first) + ".png")));
    }
}

TEST_F(DataWindowTest, AChoiceThatMatchesNothingOpensNoWindow) {
    OutputManagerWindow* manager = OpenManager();
    DataViewChoice choice;
    choice.directory = output_;
    choice.objectName = "alpha.TVD";
    choice.componentGroup = true;
    choice.componentName = "H2O";
    choice.layout = 0;
    choice.speciesId = 987654;
    const std::vector<std::string> before = Files(storage_);
    EXPECT_NE(OpenDataView(choice, manager, {}), "");
    choice.componentGroup = false;
    choice.objectName = "Lake Erie.TVD";  // a single run: no MultiRun table
    EXPECT_NE(OpenDataView(choice, manager, {}), "");
    EXPECT_EQ(FirstFreeSlot(gDataWindows, 5), 0);
    EXPECT_EQ(Files(storage_), before);
}

ColumnExtractDialog* ExtractDialog() {
    for (UI_WINDOW_OBJECT* window : UI_WINDOW_OBJECT::windowManager->Windows()) {
        if (auto* dialog = dynamic_cast<ColumnExtractDialog*>(window)) return dialog;
    }
    return nullptr;
}

TEST_F(DataWindowTest, ColumnExtractionOpensTheTickedFieldsInANewWindow) {
    OutputManagerWindow* manager = OpenManager();
    DataWindow* species = View(manager, 1, OutputManagerWindow::kComponentGroups, 1, 0);
    ASSERT_NE(species, nullptr);
    const long records = species->Records()->RecordCount();

    // Ticked and unticked again: OK makes no table.
    species->Event(UI_EVENT(CMD_COLUMN_EXTRACT));
    driver_.RunUntilIdle();
    ColumnExtractDialog* dialog = ExtractDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(), "Column Extraction");
    ASSERT_EQ(dialog->Boxes().size(), 9u);
    ASSERT_TRUE(TestDriver::Click(dialog->Boxes()[2]));
    ASSERT_TRUE(TestDriver::Click(dialog->Boxes()[2]));
    driver_.RunUntilIdle();
    EXPECT_EQ(dialog->TickedCount(), 0);
    EXPECT_TRUE(TestDriver::Screenshot(dialog, ScreenshotPath("column_extraction.png")));
    dialog->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    EXPECT_EQ(ExtractDialog(), nullptr);
    EXPECT_EQ(gDataWindows[1], nullptr);

    // Name by the mouse and LogC by the keyboard.
    species->Event(UI_EVENT(CMD_COLUMN_EXTRACT));
    driver_.RunUntilIdle();
    dialog = ExtractDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TestDriver::Click(dialog->Boxes()[2]));
    ASSERT_TRUE(TestDriver::Focus(dialog->Boxes()[5]));
    ASSERT_TRUE(TestDriver::PressKey(dialog->Boxes()[5], ' '));
    driver_.RunUntilIdle();
    EXPECT_EQ(dialog->TickedCount(), 2);
    dialog->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    auto* extracted = dynamic_cast<DataWindow*>(gDataWindows[1]);
    ASSERT_NE(extracted, nullptr) << (driver_.Reports().empty() ? "" : driver_.Reports()[0].text);
    EXPECT_EQ(extracted->Text(), "Column Extract");
    const FieldList& fields = extracted->Records()->Fields();
    EXPECT_EQ(fields.names, (std::vector<std::string>{"Name", "LogC"}));
    EXPECT_EQ(fields.types, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(fields.lengths[0], 20);
    EXPECT_EQ(extracted->Records()->RecordCount(), records);
    EXPECT_TRUE(TestDriver::Screenshot(extracted, ScreenshotPath("column_extract_window.png")));

    // With the first five slots taken, the extraction says so and writes nothing.
    for (int k = 0; k < 3; ++k) View(manager, 1, OutputManagerWindow::kComponentGroups, 1, 0);
    ASSERT_EQ(FirstFreeSlot(gDataWindows, 5), -1);
    species->Event(UI_EVENT(CMD_COLUMN_EXTRACT));
    driver_.RunUntilIdle();
    dialog = ExtractDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TestDriver::Click(dialog->Boxes()[0]));
    const std::vector<std::string> before = Files(storage_);
    driver_.ScriptAnswers({ERA_OK});
    dialog->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, kDataLimitText);
    EXPECT_EQ(Files(storage_), before);
}

}  // namespace
}  // namespace output_test
