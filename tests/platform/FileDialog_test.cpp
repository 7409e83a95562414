/*
 * Tests the platform's clipboard text, the conversion of filter strings into dialog name filters,
 * and the file dialog driven two ways: by a script of answers, and as a real Qt dialog worked by a
 * timer. FileDialogTest stops any script and records the current directory when it is built, and
 * restores both when it is torn down, so no test's answers, notices or directory change leak into
 * the next. In scripted runs each shown dialog takes the next answer, and each refused answer
 * shows the dialog again with a recorded notice, so refusals use up extra answers. The Qt tests
 * switch on dialogs without a display and use ModalSteps to act on each modal widget in turn while
 * ShowFileDialog blocks.
 */
#include "platform/FileDialog.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "tests/platform/ScratchDirectory.h"

using namespace platform;
using tavrix_test::ScratchDirectory;

namespace {

using namespace std::string_literals;

// Setting other text first makes sure each read shows this case's put and not text left over from
// the case before; the cases show CRLF becoming LF, a lone CR kept, the text cut at the first NUL,
// valid UTF-8 kept, and other bytes read as Latin-1 and returned as UTF-8.
TEST(Clipboard, TextComesBackInThePlatformForm) {
    struct Case {
        const char* what;
        std::string put;
        std::string back;
    };
    const Case cases[] = {
        {"plain line", "lake water", "lake water"},
        {"windows line ends", "line 1\r\nline 2\r\n", "line 1\nline 2\n"},
        {"lone carriage return kept", "a\rb", "a\rb"},
        {"text ends at the first NUL", "kept\0dropped"s, "kept"},
        {"UTF-8 stays", "\xC2\xB5 (molar):", "\xC2\xB5 (molar):"},
        {"other bytes are Latin-1",
         "Temp. (\xB0"
         "C):",
         "Temp. (\xC2\xB0"
         "C):"},
        {"empty text replaces the old one", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SetClipboardText("something else"), ClipboardStatus::Copied);
        EXPECT_EQ(SetClipboardText(c.put), ClipboardStatus::Copied);
        EXPECT_EQ(ClipboardText(), std::optional<std::string>(c.back));
    }
}

// Filters are NUL-separated pairs of description and patterns; a description already naming its
// pattern, ignoring case, stays as it is, any other gets its patterns appended in parentheses with
// semicolons turned into spaces, and a description without a pattern part is dropped.
TEST(FileDialogFilters, PairsBecomeNameFiltersThatKeepTheirOwnText) {
    struct Case {
        const char* what;
        std::string filter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"problem files", "TAVRIX Files (*.TVF)\0*.tvf\0"s, {"TAVRIX Files (*.TVF)"}},
        {"two pairs",
         "1-2-3 Files (*.WKS)\0*.wks\0Text Files (*.TXT)\0*.txt\0"s,
         {"1-2-3 Files (*.WKS)", "Text Files (*.TXT)"}},
        {"description without patterns", "Documents\0*.txt;*.doc\0"s, {"Documents (*.txt *.doc)"}},
        {"description naming other patterns", "Odd (*.a)\0*.b\0"s, {"Odd (*.a) (*.b)"}},
        {"a description without its patterns is dropped", "Lonely\0"s, {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileDialogNameFilters(c.filter), c.expected);
    }
}

class FileDialogTest : public ::testing::Test {
  protected:
    // startDirectory_ is declared before dir_, so the directory is recorded before the scratch
    // directory is made.
    FileDialogTest() : startDirectory_(CurrentDirectory()) { StopScriptingFileDialogs(); }
    ~FileDialogTest() override {
        StopScriptingFileDialogs();
        ChangeDirectory(startDirectory_);
    }
    // The s suffix keeps the embedded NULs; a plain literal would end the string at the first
    // pair's description.
    FileDialogOptions SaveOptions(unsigned flags) const {
        FileDialogOptions options;
        options.save = true;
        options.filter = "TAVRIX Files (*.TVF)\0*.tvf\0"s;
        options.defaultExtension = "TVF";
        options.initialDirectory = dir_.str();
        options.flags = flags;
        return options;
    }
    std::string startDirectory_;
    ScratchDirectory dir_;
};

TEST_F(FileDialogTest, TypedNamesAreResolvedInTheDialogFolderWithTheDefaultExtension) {
    ScratchDirectory other;
    struct Case {
        std::string typed;
        std::string path;
        bool extensionDifferent;
    };
    // A typed name without an extension gets .TVF; lake.tvf matches it ignoring case and is left
    // alone; lake.txt keeps its own extension and is marked different; relative names resolve in
    // the dialog's folder, and an absolute name keeps its own folder.
    const Case cases[] = {
        {"lake", dir_ / "lake.TVF", false},        {"lake.tvf", dir_ / "lake.tvf", false},
        {"lake.txt", dir_ / "lake.txt", true},     {"sub/../river", dir_ / "river.TVF", false},
        {other / "sea", other / "sea.TVF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptFileDialogs({FileDialogAnswer::Choose(c.typed)});
        std::optional<FileDialogChoice> choice = ShowFileDialog(SaveOptions(OFN_NOCHANGEDIR));
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->path, c.path);
        EXPECT_EQ(choice->extensionDifferent, c.extensionDifferent);
    }
    // None of these answers is refused, so no notice is recorded.
    EXPECT_TRUE(FileDialogNotices().empty());
}

TEST_F(FileDialogTest, CancelAndAnEmptyScriptAnswerNothingWithoutBlocking) {
    ScriptFileDialogs({FileDialogAnswer::Cancel()});
    // The script's one Cancel is used, so the second call finds it empty: it still returns at
    // once, counts one unexpected dialog, and both calls are listed.
    EXPECT_FALSE(ShowFileDialog(SaveOptions(0)).has_value());
    EXPECT_EQ(UnexpectedFileDialogs(), 0);
    EXPECT_FALSE(ShowFileDialog(SaveOptions(0)).has_value());
    EXPECT_EQ(UnexpectedFileDialogs(), 1);
    EXPECT_EQ(ScriptedFileDialogs().size(), 2u);

    // Without a script the headless display shows no dialog and the call does not wait.
    StopScriptingFileDialogs();
    EXPECT_FALSE(ShowFileDialog(SaveOptions(0)).has_value());
}

TEST_F(FileDialogTest, TheSelectedFilterIsReported) {
    FileDialogOptions options = SaveOptions(0);
    options.filter = "1-2-3 Files (*.WKS)\0*.wks\0Text Files (*.TXT)\0*.txt\0"s;
    options.defaultExtension.clear();
    options.filterIndex = 2;
    // An answer without an index keeps the initial filter 2, index 1 picks the first filter, and
    // 7, beyond the two filters, falls back to 2.
    ScriptFileDialogs({FileDialogAnswer::Choose("a"), FileDialogAnswer::Choose("b", 1),
                       FileDialogAnswer::Choose("c", 7)});
    EXPECT_EQ(ShowFileDialog(options)->filterIndex, 2);
    EXPECT_EQ(ShowFileDialog(options)->filterIndex, 1);
    EXPECT_EQ(ShowFileDialog(options)->filterIndex, 2) << "beyond the last filter";
}

TEST_F(FileDialogTest, TheFlagsRefuseChoicesAndTheDialogShowsAgain) {
    const std::string readOnly = dir_.Write("locked.tvf", "old");
    ASSERT_TRUE(SetReadOnly(readOnly, true));
    // Writing a file inside makes the folder, for the case that types its name in an open dialog.
    dir_.Write("folder/.keep", "");
    struct Case {
        const char* what;
        bool save;
        unsigned flags;
        std::string typed;
        const char* notice;  // null: accepted at once
    };
    const Case cases[] = {
        {"read-only file refused", true, OFN_NOREADONLYRETURN, "locked.tvf", "read-only"},
        {"read-only file taken without the flag", true, 0, "locked.tvf", nullptr},
        {"read-only file may be opened", false, OFN_FILEMUSTEXIST, "locked.tvf", nullptr},
        {"missing folder refused", true, OFN_PATHMUSTEXIST, "nowhere/lake", "folder does not"},
        {"missing folder taken without the flag", true, 0, "nowhere/lake", nullptr},
        {"missing file refused", false, OFN_FILEMUSTEXIST, "absent.tvf", "file does not"},
        {"missing file taken without the flag", false, 0, "absent.tvf", nullptr},
        {"a folder is no file", false, 0, "folder", "is a folder"},
    };
    const std::string good = dir_.Write("good.tvf", "fine");
    // Each case scripts the tested answer and then good.tvf as a fallback: a refusal records a
    // notice and shows the dialog again, which takes the fallback, while an accepted answer leaves
    // the fallback unused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopScriptingFileDialogs();
        FileDialogOptions options = SaveOptions(c.flags | OFN_NOCHANGEDIR);
        options.save = c.save;
        // Open cases carry no default extension, so names such as folder and absent.tvf are taken
        // as typed.
        if (!c.save) options.defaultExtension.clear();
        ScriptFileDialogs(
            {FileDialogAnswer::Choose(c.typed), FileDialogAnswer::Choose("good.tvf")});
        std::optional<FileDialogChoice> choice = ShowFileDialog(options);
        ASSERT_TRUE(choice.has_value());
        if (c.notice == nullptr) {
            // A path other than good shows that the first answer was taken.
            EXPECT_NE(choice->path, good);
            EXPECT_TRUE(FileDialogNotices().empty());
            EXPECT_EQ(ScriptedFileDialogs().size(), 1u);
        } else {
            EXPECT_EQ(choice->path, good);
            ASSERT_EQ(FileDialogNotices().size(), 1u);
            EXPECT_NE(FileDialogNotices()[0].find(c.notice), std::string::npos)
                << FileDialogNotices()[0];
            EXPECT_EQ(ScriptedFileDialogs().size(), 2u);
        }
    }
}

TEST_F(FileDialogTest, OverwriteQuestionIsAskedOnlyWhenTheFlagsSaySo) {
    const std::string existing = dir_.Write("lake.TVF", "old");
    ScriptFileDialogs(
        {FileDialogAnswer::Choose("lake", 0, false), FileDialogAnswer::Choose("new")});
    std::optional<FileDialogChoice> choice = ShowFileDialog(SaveOptions(OFN_OVERWRITEPROMPT));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, dir_ / "new.TVF") << "No went back to the dialog";
    ASSERT_EQ(FileDialogNotices().size(), 1u);
    EXPECT_EQ(FileDialogNotices()[0], existing + " already exists.\nDo you want to replace it?");

    // Stopping the script also clears the notices, so the count at 623 covers this run only: the
    // one question, answered Yes.
    StopScriptingFileDialogs();
    ScriptFileDialogs({FileDialogAnswer::Choose("lake", 0, true)});
    EXPECT_EQ(ShowFileDialog(SaveOptions(OFN_OVERWRITEPROMPT))->path, existing);
    EXPECT_EQ(FileDialogNotices().size(), 1u);

    StopScriptingFileDialogs();
    ScriptFileDialogs({FileDialogAnswer::Choose("lake", 0, false)});
    // Without OFN_OVERWRITEPROMPT the question is never asked, so its No answer is not consulted.
    EXPECT_EQ(ShowFileDialog(SaveOptions(0))->path, existing);
    EXPECT_TRUE(FileDialogNotices().empty());
}

TEST_F(FileDialogTest, TheCurrentDirectoryFollowsTheChoiceUnlessTheFlagKeepsIt) {
    const std::string sub = dir_.Write("sub/lake.tvf", "x");
    // The current directory starts at the scratch directory; the first save keeps it, and the open
    // without OFN_NOCHANGEDIR moves it to the folder of the chosen file.
    ChangeDirectory(dir_.str());
    ScriptFileDialogs({FileDialogAnswer::Choose(sub)});
    ASSERT_TRUE(ShowFileDialog(SaveOptions(OFN_NOCHANGEDIR)).has_value());
    EXPECT_EQ(std::filesystem::path(CurrentDirectory()), dir_.path());

    ScriptFileDialogs({FileDialogAnswer::Choose(sub)});
    FileDialogOptions open = SaveOptions(OFN_FILEMUSTEXIST);
    open.save = false;
    ASSERT_TRUE(ShowFileDialog(open).has_value());
    EXPECT_EQ(std::filesystem::path(CurrentDirectory()), dir_.path() / "sub");
}

/// Works the modal widgets that come up, one step for each, in order: a step waits until the
/// active modal widget is of its kind.
class ModalSteps {
  public:
    struct Step {
        // Chooses whether the step waits for a QFileDialog or a QMessageBox.
        bool fileDialog;  // else a message box
        std::function<void(QWidget*)> act;
    };
    explicit ModalSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
        // Polling every 10 ms lets the steps act while ShowFileDialog holds the thread in a modal
        // dialog.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    std::size_t Done() const { return next_; }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing happens until a visible modal widget of the step's kind is up, so a widget that
        // is still closing or not yet shown is waited out rather than acted on.
        if (next_ >= steps_.size() || modal == nullptr || !modal->isVisible()) return;
        const bool isFileDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
        const bool isMessageBox = qobject_cast<QMessageBox*>(modal) != nullptr;
        if (steps_[next_].fileDialog ? !isFileDialog : !isMessageBox) return;
        // next_ is advanced before act runs, so if act processes events and Poll is called again
        // from inside, the same step is not run twice.
        steps_[next_++].act(modal);
    }
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class QtFileDialogTest : public FileDialogTest {
  protected:
    // Only these tests show the real Qt dialog without a display; the destructor switches that off
    // again before the base class stops scripting.
    QtFileDialogTest() { ShowFileDialogsWithoutDisplay(true); }
    ~QtFileDialogTest() override { ShowFileDialogsWithoutDisplay(false); }
};

TEST_F(QtFileDialogTest, TheDialogShowsTheFiltersFolderAndReturnsTheChoice) {
    FileDialogOptions options = SaveOptions(OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT);
    options.filter = "1-2-3 Files (*.WKS)\0*.wks\0Text Files (*.TXT)\0*.txt\0"s;
    options.filterIndex = 2;
    QStringList filters;
    QString selected;
    QString folder;
    bool saving = false;
    ModalSteps steps({{true, [&](QWidget* w) {
                           auto* dialog = qobject_cast<QFileDialog*>(w);
                           filters = dialog->nameFilters();
                           selected = dialog->selectedNameFilter();
                           folder = dialog->directory().absolutePath();
                           saving = dialog->acceptMode() == QFileDialog::AcceptSave;
                           // Selects dir_/lake without an extension, so the returned path shows
                           // that the default extension is appended to dialog choices too.
                           dialog->selectFile(QString::fromStdString(dir_ / "lake"));
                           static_cast<QDialog*>(dialog)->accept();
                       }}});
    std::optional<FileDialogChoice> choice = ShowFileDialog(options);
    EXPECT_EQ(steps.Done(), 1u);
    EXPECT_EQ(filters, (QStringList{"1-2-3 Files (*.WKS)", "Text Files (*.TXT)"}));
    EXPECT_EQ(selected, "Text Files (*.TXT)");
    // The dialog opens in the initial directory given in the options.
    EXPECT_EQ(folder.toStdString(), dir_.str());
    EXPECT_TRUE(saving);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, dir_ / "lake.TVF");
    EXPECT_EQ(choice->filterIndex, 2);
}

TEST_F(QtFileDialogTest, ARefusedFileIsExplainedAndTheDialogComesBack) {
    const std::string locked = dir_.Write("locked.TVF", "old");
    ASSERT_TRUE(SetReadOnly(locked, true));
    QString notice;
    // Three steps in order: the dialog, accepted with the read-only file; the message box
    // explaining the refusal; and the dialog shown again, cancelled, so that nothing is returned.
    ModalSteps steps({{true,
                       [&](QWidget* w) {
                           // Typed as a user would: a selection made while the dialog still
                           // reads its folder in the background can be cleared again.
                           auto* name = w->findChild<QLineEdit*>("fileNameEdit");
                           // An ASSERT inside the lambda returns only from the lambda, so the
                           // failure is recorded and the dialog is left open.
                           ASSERT_NE(name, nullptr);
                           name->setText(QString::fromStdString(locked));
                           static_cast<QDialog*>(w)->accept();
                       }},
                      {false,
                       [&](QWidget* w) {
                           notice = qobject_cast<QMessageBox*>(w)->text();
                           qobject_cast<QMessageBox*>(w)->accept();
                       }},
                      {true, [&](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); }}});
    EXPECT_FALSE(ShowFileDialog(SaveOptions(OFN_NOREADONLYRETURN | OFN_NOCHANGEDIR)).has_value());
    EXPECT_EQ(steps.Done(), 3u);
    EXPECT_TRUE(notice.contains("read-only")) << notice.toStdString();
}

TEST_F(QtFileDialogTest, PatternsMatchNamesInEitherCase) {
    dir_.Write("UPPER.TVF", "x");
    dir_.Write("lower.tvf", "x");
    dir_.Write("other.txt", "x");
    std::vector<std::string> listed;
    ModalSteps steps(
        {{true, [&](QWidget* w) {
              auto* dialog = qobject_cast<QFileDialog*>(w);
              auto* view = dialog->findChild<QAbstractItemView*>("listView");
              ASSERT_NE(view, nullptr);
              QElapsedTimer waited;
              waited.start();
              // The folder is read in the background.
              while (view->model()->rowCount(view->rootIndex()) < 2 && waited.elapsed() < 5000)
                  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
              for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                  listed.push_back(view->model()
                                       ->index(row, 0, view->rootIndex())
                                       .data()
                                       .toString()
                                       .toStdString());
              dialog->reject();
          }}});
    EXPECT_FALSE(ShowFileDialog(SaveOptions(OFN_NOCHANGEDIR)).has_value());
    EXPECT_EQ(steps.Done(), 1u);
    std::sort(listed.begin(), listed.end());
    // other.txt is filtered out while UPPER.TVF matches *.tvf, so the pattern is matched without
    // regard to case.
    EXPECT_EQ(listed, (std::vector<std::string>{"UPPER.TVF", "lower.tvf"}));
}

}  // namespace
