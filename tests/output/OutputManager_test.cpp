// The Output Manager over a fixture Output Path of real data objects, run headless through the
// kit's test driver.
#include "output/OutputManagerWindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "output/DirectoryBrowser.h"
#include "output/TvdCopyDialog.h"
#include "platform/FileSystem.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/RequiredTool.h"
#include "widgets/TextFileView.h"
#include "widgets/TextWindow.h"

namespace output_test {
namespace {

using kit::TestDriver;
using tavrix_test::ReadWholeFile;

// Counters that the shell callbacks built by Open bump. They let a test check how often the window
// asked to close the output windows, asked for a redraw of the frame, or reported that it closed.
// Each test gets a fresh fixture, so each counter starts at zero.
struct ShellCalls {
    int closeOutputWindows = 0;
    int redisplayFrame = 0;
    int closed = 0;
};

class OutputManager : public OutputManagerTest {
  protected:
    // The window's shell counts into calls_: the window goes before calls_ does.
    ~OutputManager() override {
        // Find returns null when the test already closed the window, and then nothing is left to
        // do. Otherwise the window is subtracted from the frame before it is deleted, so the frame
        // keeps no pointer to a deleted window.
        if (UI_WINDOW_OBJECT* window = TestDriver::Find(OutputManagerWindow::kStringId)) {
            frame_->Subtract(window);
            delete window;
        }
    }
    // The shell callbacks capture this, so they can reach frame_ and calls_. RunUntilIdle lets the
    // window finish listing the Output Path and selecting its object before the test looks at it.
    OutputManagerWindow* Open() {
        OutputManagerShell shell;
        shell.addOutputWindow = [this](UIW_WINDOW* window) { frame_->Add(window); };
        // Only the text-window table is walked; graph and data slots are left alone. The local
        // copy doomed is what gets subtracted and deleted; this loop never writes to the slot
        // itself.
        shell.closeOutputWindows = [this] {
            ++calls_.closeOutputWindows;
            for (UIW_WINDOW*& window : gTextWindows) {
                if (window == nullptr) continue;
                UIW_WINDOW* doomed = window;
                frame_->Subtract(doomed);
                delete doomed;
            }
        };
        shell.redisplayFrame = [this] { ++calls_.redisplayFrame; };
        shell.closed = [this] { ++calls_.closed; };
        auto* window = new OutputManagerWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }

    // Looks the window up by its string id, so it gives false once the window has been taken out
    // of the window manager, whatever pointer the test still holds.
    static bool IsOpen() { return TestDriver::Find(OutputManagerWindow::kStringId) != nullptr; }

    // The folder button of the browser whose name (without its indentation) is name.
    static UI_WINDOW_OBJECT* FolderButton(DirectoryBrowser* browser, const std::string& name) {
        // The browser indents each name with spaces by depth, so leading spaces are stripped
        // before the compare. A text of spaces alone becomes empty, because erase(0, npos) clears
        // the whole string. Items whose value is at or above kPlaceValueBase are skipped, so only
        // folder buttons can match.
        for (UI_WINDOW_OBJECT* item : browser->List()->Items()) {
            std::string text = TestDriver::Text(item);
            text.erase(0, text.find_first_not_of(' '));
            if (text == name && item->value < DirectoryBrowser::kPlaceValueBase) return item;
        }
        return nullptr;
    }

    // Goes through the browser from its folder to an absolute folder: up to the common ancestor,
    // then down, one folder button at a time, as a user double-clicks them.
    void BrowseTo(DirectoryBrowser* browser, const std::string& target) {
        // The shared leading components decide how far up to go. Example: have = [A, B, C] and
        // wanted = [A, B, D] give common = 2, then ChooseFolder(1) moves to B and one button press
        // opens D. With nothing shared, the index passed is -1.
        const std::vector<std::string> wanted = PathComponents(target);
        std::size_t common = 0;
        const std::vector<std::string> have = PathComponents(browser->Directory());
        while (common < have.size() && common < wanted.size() && have[common] == wanted[common])
            ++common;
        // Moving up happens only when the browser sits deeper than the shared part. If it already
        // stands on an ancestor of the target, the loop below only goes down.
        if (common < have.size()) {
            ASSERT_TRUE(browser->ChooseFolder(static_cast<int>(common) - 1));
        }
        // Each step looks up the next button in a freshly listed browser. RunUntilIdle after each
        // Select is what relists the children before the next lookup.
        for (std::size_t i = common; i < wanted.size(); ++i) {
            UI_WINDOW_OBJECT* button = FolderButton(browser, wanted[i]);
            ASSERT_NE(button, nullptr) << wanted[i];
            ASSERT_TRUE(TestDriver::Select(button));
            driver_.RunUntilIdle();
        }
        // The compare is an exact string equality, so target must be written in the same form that
        // Directory reports.
        ASSERT_EQ(browser->Directory(), target);
    }

    // Gives the name of the picture the button shows now. The tests tell a greyed button from a
    // live one by that name, for example X-YPLOT2 against X-YPLOT.
    static std::string ImageOf(UI_WINDOW_OBJECT* button) {
        return *static_cast<std::string*>(button->Information(INFO_GET_IMAGE));
    }

    // Saves what the view shows into a scratch folder and reads it back, so the test can compare
    // it with the source file as whole text.
    static std::string TextOf(TextWindow* window) {
        tavrix_test::ScratchDirectory copy("tavrix-om-copy");
        window->View()->SaveCopy(copy / "shown.txt");
        return ReadWholeFile(copy / "shown.txt");
    }

    ShellCalls calls_;
};

TEST_F(OutputManager, ListsTheObjectsByNameIgnoringCaseAndSelectsTheLastRun) {
    OutputManagerWindow* window = Open();
    // kObjects comes from the fixture. The list is ordered by name without regard to case.
    EXPECT_EQ(window->ObjectNames(), kObjects);
    EXPECT_EQ(window->Directory(), output_);
    // The last run's object is selected although its name differs in case from the output name.
    EXPECT_EQ(window->SelectedObject(), 1);
    EXPECT_EQ(window->ObjectList()->CurrentIndex(), 1);
    EXPECT_EQ(window->ObjectList()->Count(), 3);
    // Across these tests Kind is 2 for a current object, 1 for an old-format object and 0 when the
    // folder has no object.
    EXPECT_EQ(window->Kind(), 2);
    // The incomplete object of the Output Path is cleaned; a user's small file is kept, unlisted.
    EXPECT_FALSE(platform::FileExists(output_ + "/Broken.TVD"));
    EXPECT_TRUE(platform::FileExists(output_ + "/notes.tvd"));
    // Names of the component list by id.
    EXPECT_EQ(window->ComponentNames(), (std::vector<std::string>{"H2O", "H(+)", "Ca(2+)", "CO3"}));
    EXPECT_EQ(window->RunNames(), std::vector<std::string>{"Run 1"});
    ASSERT_FALSE(window->SpeciesList().empty());
    // The species list holds real entries, not the NONE placeholder.
    EXPECT_NE(window->SpeciesList().front().name, "NONE");
    EXPECT_EQ(window->Text(), "Output Manager");

    // A single run has no MultiRun table; every button works and shows its own picture.
    EXPECT_TRUE(window->TypeRadio(0)->IsSelected());
    // A single run leaves the MultiRun type (radio 2) unselectable and drawn with the dimmed
    // palette. Component Groups (radio 3) stays available.
    EXPECT_FALSE(TestDriver::IsSelectable(window->TypeRadio(2)));
    EXPECT_EQ(TestDriver::PaletteOf(window->TypeRadio(2)), gDimmedPalette);
    EXPECT_TRUE(TestDriver::IsSelectable(window->TypeRadio(3)));
    // The component list stays disabled until the Component Groups type is chosen.
    EXPECT_FALSE(TestDriver::IsSelectable(window->ComponentList()));
    // Picture names in button order, checked against ButtonAt(b) for each index.
    const char* images[] = {"check", "X-YPLOT", "cancel", "copy", "CLOSE", "help"};
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(TestDriver::IsSelectable(window->ButtonAt(b)));
        EXPECT_EQ(ImageOf(window->ButtonAt(b)), images[b]);
    }
    EXPECT_TRUE(TestDriver::Screenshot(window, ScreenshotPath("output_manager.png")));

    // The titration: its MultiRun table, one run per observation.
    ASSERT_TRUE(TestDriver::Choose(window->ObjectList(), 0));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->SelectedObject(), 0);
    EXPECT_TRUE(TestDriver::IsSelectable(window->TypeRadio(2)));
    ASSERT_EQ(window->RunNames().size(), 21u);
    EXPECT_EQ(window->RunNames().back(), "Run 21");

    // Component Groups enables the component list and the layout of the current layout only.
    ASSERT_TRUE(TestDriver::Click(window->TypeRadio(3)));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->OutputTypeValue(), 3);
    EXPECT_TRUE(TestDriver::IsSelectable(window->ComponentList()));
    // The current layout shows its active picture, and every other layout shows its _INACTIVE
    // picture.
    EXPECT_EQ(window->LayoutPicture(1)->ImageName(), "SPCVAR");
    EXPECT_EQ(window->LayoutPicture(0)->ImageName(), "OBSVAR_INACTIVE");
    EXPECT_TRUE(TestDriver::IsSelectable(window->ValueList(1)));
    EXPECT_FALSE(TestDriver::IsSelectable(window->ValueList(2)));
    // Switching to layout 2 moves the single enabled value list from 1 to 2.
    ASSERT_TRUE(TestDriver::Click(window->LayoutRadio(2)));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->LayoutPicture(2)->ImageName(), "OBSPEC");
    EXPECT_TRUE(TestDriver::IsSelectable(window->ValueList(2)));
    EXPECT_FALSE(TestDriver::IsSelectable(window->ValueList(1)));
    EXPECT_TRUE(TestDriver::Screenshot(window, ScreenshotPath("output_manager_groups.png")));

    // Graph IT with no shell to open the Graphics Manager: nothing opens, nothing greys.
    window->Event(UI_EVENT(CMD_GRAPH_IT));
    driver_.RunUntilIdle();
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_TRUE(TestDriver::IsSelectable(window->ButtonAt(b))) << b;
    // FirstFreeSlot gives 0 here, so no text window was opened. Elsewhere it gives -1 once the
    // first five slots are taken.
    EXPECT_EQ(FirstFreeSlot(gTextWindows, 5), 0);
    EXPECT_TRUE(driver_.Reports().empty());
}

// The buttons of the bottom row stand apart (Graph IT, one column wider, touched Close).
TEST_F(OutputManager, TheButtonsOfTheBottomRowDoNotTouch) {
    OutputManagerWindow* window = Open();
    // A pair passes only if at least one blank column lies between the buttons. For example,
    // left.right = 10 needs right.left >= 12, which leaves column 11 empty.
    for (int b = 0; b + 1 < OutputManagerWindow::kButtonCount; ++b) {
        SCOPED_TRACE(TestDriver::Text(window->ButtonAt(b)));
        const UI_REGION left = TestDriver::ShownRegion(window->ButtonAt(b));
        const UI_REGION right = TestDriver::ShownRegion(window->ButtonAt(b + 1));
        ASSERT_GT(left.Width(), 0);
        EXPECT_GT(right.left, left.right + 1);
    }
}

TEST_F(OutputManager, HeaderAndLogOpenFromItsOwnDirectoryWhateverTheCurrentDirectory) {
    OutputManagerWindow* window = Open();
    // A file dialog or an engine run moves the process elsewhere.
    fs::current_path(other_);
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kView)));
    driver_.RunUntilIdle();
    // The header goes to the first free text slot, which is 0, and the log below goes to slot 1.
    auto* header = dynamic_cast<TextWindow*>(gTextWindows[0]);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Get(NUMID_TITLE)->Text(), "Lake Erie.TVD HEADER");
    // The content matches the file in the Output Path although the current directory now points
    // elsewhere.
    EXPECT_EQ(TextOf(header), ReadWholeFile(output_ + "/Lake Erie.hdr"));

    // Choosing the type and sending CMD_OK does the same as clicking View.
    window->SelectOutputType(OutputManagerWindow::kLog);
    window->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    auto* log = dynamic_cast<TextWindow*>(gTextWindows[1]);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Get(NUMID_TITLE)->Text(), "Lake Erie.TVD LOG");
    EXPECT_EQ(TextOf(log), ReadWholeFile(output_ + "/Lake Erie.log"));
    EXPECT_TRUE(driver_.Reports().empty());

    // Five text windows at most.
    for (int k = 0; k < 3; ++k) window->Event(UI_EVENT(CMD_OK));
    ASSERT_EQ(FirstFreeSlot(gTextWindows, 5), -1);
    // The scripted OK answers the limit message that the sixth request brings up.
    driver_.ScriptAnswers({ERA_OK});
    window->Event(UI_EVENT(CMD_OK));
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Sorry, no more than 5 text windows can be open at one time");
    // No window is put past the fifth slot when the limit is reached.
    EXPECT_EQ(gTextWindows[5], nullptr);
}

TEST_F(OutputManager, DeleteAsksAndHonoursBothAnswers) {
    OutputManagerWindow* window = Open();
    TvdDescriptor erie;
    ASSERT_EQ(ReadTvdDescriptor(erie, output_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    const std::vector<std::string> before = Files(output_);

    // Cancel must leave every file in place and must not close any output window.
    driver_.ScriptAnswers({ERA_CANCEL});
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kDelete)));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Do you really want to delete Lake Erie.TVD?\nThis will close all open widows as "
              "well.");
    // The question is asked with OK and Cancel buttons.
    EXPECT_EQ(driver_.Reports()[0].flags, ERF_OK_CANCEL);
    EXPECT_EQ(Files(output_), before);
    EXPECT_EQ(calls_.closeOutputWindows, 0);

    driver_.ScriptAnswers({ERA_OK});
    window->Event(UI_EVENT(CMD_DELETE_OBJECT));
    driver_.RunUntilIdle();
    // The OK run adds exactly one report, the question, to the earlier one.
    EXPECT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(calls_.closeOutputWindows, 1);
    EXPECT_EQ(calls_.redisplayFrame, 1);
    // The second prefix check also catches tables and indexes named with a shortened form of the
    // object name.
    for (const std::string& name : Files(output_)) {
        EXPECT_NE(name.rfind("Lake Erie", 0), 0u) << name;
        EXPECT_NE(name.rfind("Lak", 0), 0u) << name << " (a table or index of the object)";
    }
    // Everything else stays, and the list starts again at its first object.
    EXPECT_EQ(window->ObjectNames(), (std::vector<std::string>{"alpha.TVD", "Pond.TVD"}));
    EXPECT_EQ(window->SelectedObject(), 0);
    // The other object keeps its descriptor and every table it names.
    TvdDescriptor pond;
    EXPECT_EQ(ReadTvdDescriptor(pond, output_ + "/Pond.TVD"), TvdStatus::kRead);
    for (const std::string& table : pond.tableNames)
        EXPECT_TRUE(platform::FileExists(output_ + "/" + table)) << table;
}

// An entry under a name of the object that is no file of its own (a FIFO at a table's name, a
// folder at the header's) stays, and the message after the deletion names each with what it is.
TEST_F(OutputManager, DeleteNamesEachEntryItLeaves) {
    TvdDescriptor erie;
    ASSERT_EQ(ReadTvdDescriptor(erie, output_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    // Before the window opens, the first table is replaced by a FIFO and the header file by a
    // folder.
    const std::string table = output_ + "/" + erie.tableNames.front();
    fs::remove(table);
    ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
    fs::remove(output_ + "/" + erie.headerName);
    fs::create_directory(output_ + "/" + erie.headerName);
    OutputManagerWindow* window = Open();

    // One answer is for the confirmation and one for the report that follows the deletion.
    driver_.ScriptAnswers({ERA_OK, ERA_OK});
    window->Event(UI_EVENT(CMD_DELETE_OBJECT));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 2u);
    const std::string& said = driver_.Reports()[1].text;
    EXPECT_NE(said.find(erie.tableNames.front() + " (a FIFO)"), std::string::npos) << said;
    EXPECT_NE(said.find(erie.headerName + " (a folder)"), std::string::npos) << said;
    // symlink_status looks at the entry without following links; the FIFO must still be there.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(table)));
    EXPECT_EQ(window->ObjectNames(), (std::vector<std::string>{"alpha.TVD", "Pond.TVD"}));
}

TEST_F(OutputManager, BrowsesToAnotherFolderAndBackWithoutCleaningIt) {
    OutputManagerWindow* window = Open();
    DirectoryBrowser* browser = window->Browser();
    // The browser starts in the Output Path: its ancestors, itself, no sub-folder.
    const std::vector<std::string> parts = PathComponents(output_);
    // The list holds the ancestors and then the folder itself, so the current index is the
    // component count minus one.
    EXPECT_EQ(browser->CurrentIndex(), static_cast<int>(parts.size()) - 1);
    EXPECT_EQ(browser->List()->Item(0)->Information(INFO_GET_IMAGE) != nullptr, true);
    // Ancestors show OPEN2 and the current folder shows OPEN.
    EXPECT_EQ(ImageOf(browser->List()->Item(0)), "OPEN2");
    EXPECT_EQ(ImageOf(browser->List()->Item(browser->CurrentIndex())), "OPEN");

    BrowseTo(browser, other_);
    EXPECT_EQ(window->Directory(), other_);
    EXPECT_EQ(window->ObjectNames(), std::vector<std::string>{});
    // With no object in the folder, the list shows a None placeholder, and the component and run
    // lists show their own placeholders.
    EXPECT_EQ(TestDriver::Text(window->ObjectList()->List()->Item(0)), "None");
    EXPECT_EQ(window->ComponentNames(), std::vector<std::string>{"None Available"});
    EXPECT_EQ(window->RunNames(), std::vector<std::string>{"NONE"});
    EXPECT_EQ(window->Kind(), 0);
    // A folder the user browsed to is never cleaned.
    EXPECT_TRUE(platform::FileExists(other_ + "/Stale.TVD"));
    // Every control that needs an object is disabled and greyed, while Close and Help stay usable.
    EXPECT_FALSE(TestDriver::IsSelectable(window->ObjectList()));
    for (int b : {OutputManagerWindow::kView, OutputManagerWindow::kGraphIt,
                  OutputManagerWindow::kCopy, OutputManagerWindow::kDelete}) {
        EXPECT_FALSE(TestDriver::IsSelectable(window->ButtonAt(b))) << b;
    }
    EXPECT_EQ(ImageOf(window->ButtonAt(OutputManagerWindow::kGraphIt)), "X-YPLOT2");
    EXPECT_TRUE(TestDriver::IsSelectable(window->ButtonAt(OutputManagerWindow::kClose)));
    EXPECT_TRUE(TestDriver::IsSelectable(window->ButtonAt(OutputManagerWindow::kHelp)));
    // Its sub-folder is listed one level in, closed.
    UI_WINDOW_OBJECT* run1 = FolderButton(browser, "Run1");
    ASSERT_NE(run1, nullptr);
    EXPECT_EQ(ImageOf(run1), "CLOSED");
    // Indentation is two spaces per level. A sub-folder sits one level below the current index, so
    // a current index of 3 gives 8 spaces before Run1.
    EXPECT_EQ(TestDriver::Text(run1), std::string(2 * (browser->CurrentIndex() + 1), ' ') + "Run1");
    EXPECT_TRUE(TestDriver::Screenshot(browser, ScreenshotPath("directory_browser.png")));

    BrowseTo(browser, output_);
    EXPECT_EQ(window->ObjectNames(), kObjects);
    // Unlike at opening, where the last run's object is chosen, a browse selects the first object.
    EXPECT_EQ(window->SelectedObject(), 0) << "after a change the first object is selected";
    EXPECT_EQ(window->Kind(), 2);
    EXPECT_TRUE(TestDriver::IsSelectable(window->ButtonAt(OutputManagerWindow::kView)));
    EXPECT_TRUE(driver_.Reports().empty());
}

TEST_F(OutputManager, TheBrowserHidesDotFoldersAndTheFormerObjectsARunSetAside) {
    // A folder with the set-aside prefix holding the marker file, plus two dot folders. None of
    // them may appear among the sub-folders, while Run1 and Run2 must.
    for (const std::string& hidden : {std::string(kSetAsidePrefix) + "k3Xq9a",
                                      std::string(".cache"), std::string(".tavrix-scratch")}) {
        ASSERT_TRUE(platform::MakeDirectories(other_ + "/" + hidden));
    }
    tavrix_test::WriteWholeFile(other_ + "/" + kSetAsidePrefix + "k3Xq9a/" + kSetAsideMarker,
                                "Lake.TVD\n");
    ASSERT_TRUE(platform::MakeDirectories(other_ + "/Run2"));
    OutputManagerWindow* window = Open();
    DirectoryBrowser* browser = window->Browser();
    BrowseTo(browser, other_);
    const std::vector<std::string>& names = browser->FolderNames();
    // FolderNames lists ancestors, then the current folder, then sub-folders, so the names after
    // the current index are the sub-folders only.
    const std::vector<std::string> subfolders(names.begin() + browser->CurrentIndex() + 1,
                                              names.end());
    EXPECT_EQ(subfolders, (std::vector<std::string>{"Run1", "Run2"}));
    EXPECT_EQ(FolderButton(browser, std::string(kSetAsidePrefix) + "k3Xq9a"), nullptr);
}

TEST_F(OutputManager, CopiesAnObjectIntoAnotherFolderAndComesBack) {
    OutputManagerWindow* window = Open();
    // The current directory is moved before the dialog opens, so the test can check that the same
    // directory is in force after the dialog closes.
    fs::current_path(storage_);
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kCopy)));
    driver_.RunUntilIdle();
    auto* dialog = dynamic_cast<TvdCopyDialog*>(TestDriver::Find("TVDCOPY"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(), "TVD Copy");
    // The copy dialog's browser starts in the Output Path, not in the current directory.
    EXPECT_EQ(dialog->Browser()->Directory(), output_);
    BrowseTo(dialog->Browser(), other_);
    EXPECT_TRUE(TestDriver::Screenshot(dialog, ScreenshotPath("tvd_copy_dialog.png")));
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, "OK")));
    driver_.RunUntilIdle();
    EXPECT_TRUE(driver_.Reports().empty());
    EXPECT_EQ(TestDriver::Find("TVDCOPY"), nullptr);
    // The directory in force when the dialog opened is in force again; the list is unchanged.
    EXPECT_EQ(fs::current_path().string(), storage_);
    EXPECT_EQ(window->ObjectNames(), kObjects);

    TvdDescriptor copy;
    ASSERT_EQ(ReadTvdDescriptor(copy, other_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    // Header and log are copied byte for byte.
    for (const std::string& name : {copy.headerName, copy.logName}) {
        EXPECT_EQ(ReadWholeFile(other_ + "/" + name), ReadWholeFile(output_ + "/" + name));
    }
    for (const std::string& table : copy.tableNames) {
        // Each copied table is read-only and has an index beside it with the same stem and .cdx,
        // for example T1.dbf gives T1.cdx.
        EXPECT_TRUE(platform::IsReadOnly(other_ + "/" + table)) << table;
        EXPECT_TRUE(platform::FileExists(other_ + "/" + fs::path(table).stem().string() + ".cdx"))
            << table;
    }

    // Browsing the manager itself to the target shows the copy as the only object there.
    BrowseTo(window->Browser(), other_);
    EXPECT_EQ(window->ObjectNames(), std::vector<std::string>{"Lake Erie.TVD"});
    EXPECT_EQ(window->Kind(), 2);

    // ASSERT makes the test fail, not skip, when python3 or its dbf module is not installed.
    ASSERT_TRUE(calctest::HavePython())
        << tavrix_test::NotInstalled("python3 with its dbf module", "python3-dbf");
    std::string tables;
    for (const std::string& table : copy.tableNames) tables += " '" + table + "'";
    // Adjacent string literals join here, so TAVRIX_TESTDATA_DIR has to expand to a string
    // literal.
    const std::string command =
        std::string(TAVRIX_SYSTEM_PYTHON) + " " TAVRIX_TESTDATA_DIR "/count_records.py";
    const std::string copied = Capture(command + " '" + other_ + "'" + tables);
    const std::string source = Capture(command + " '" + output_ + "'" + tables);
    // The copy's output names the first table and reports no FAULT. Equal output for both folders
    // shows that the record counts agree.
    EXPECT_NE(copied.find(copy.tableNames.front() + " "), std::string::npos) << copied;
    EXPECT_EQ(copied.find("FAULT"), std::string::npos) << copied;
    EXPECT_EQ(copied, source);
}

TEST_F(OutputManager, CloseAsksOnlyWhileOutputWindowsAreOpen) {
    OutputManagerWindow* window = Open();
    // Opens the header so that one output window is open and closing has to ask first.
    window->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    ASSERT_NE(gTextWindows[0], nullptr);

    // The system button asks as Close does; Cancel keeps everything open.
    driver_.ScriptAnswers({ERA_CANCEL});
    window->Event(UI_EVENT(ZEV_CLOSE));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, "Do you really want to close the Output Manager?");
    EXPECT_EQ(driver_.Reports()[0].caption, "TAVRIX+");
    EXPECT_TRUE(IsOpen());
    EXPECT_NE(gTextWindows[0], nullptr);

    // On OK, the Close button closes the output windows once, reports the close once and sets
    // outputDone.
    driver_.ScriptAnswers({ERA_OK});
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kClose)));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gTextWindows[0], nullptr);
    EXPECT_EQ(calls_.closeOutputWindows, 1);
    EXPECT_EQ(calls_.closed, 1);
    EXPECT_EQ(gPreferences.outputDone, 1);

    // Without output windows it closes at once.
    driver_.ClearRecords();
    window = Open();
    window->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(driver_.Reports().empty());
    EXPECT_EQ(calls_.closed, 2);
}

// Enter is View and Escape Close from wherever the focus is in the window.
TEST_F(OutputManager, EnterViewsAndEscapeCloses) {
    OutputManagerWindow* window = Open();
    // Enter is pressed with the focus on a type radio, not on a button, and it still opens the
    // header.
    ASSERT_TRUE(TestDriver::Focus(window->TypeRadio(OutputManagerWindow::kHeader)));
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::PressKey(window->TypeRadio(OutputManagerWindow::kHeader), VK_RETURN));
    driver_.RunUntilIdle();
    auto* header = dynamic_cast<TextWindow*>(gTextWindows[0]);
    ASSERT_NE(header, nullptr) << "Enter opened no header";
    EXPECT_EQ(header->Get(NUMID_TITLE)->Text(), "Lake Erie.TVD HEADER");
    // The header is removed by hand so that no output window is open, and Escape can close without
    // asking.
    frame_->Subtract(header);
    delete header;

    ASSERT_TRUE(TestDriver::Focus(window->ObjectList()));
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::PressKey(window->ObjectList(), VK_ESCAPE));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen()) << "Escape did not close the Output Manager";
    EXPECT_TRUE(driver_.Reports().empty()) << "no output window was open: no question";
    EXPECT_EQ(calls_.closed, 1);
}

TEST_F(OutputManager, OldFormatObjectShowsOnlyHeaderAndLogWithItsMessageAtOpening) {
    // A version-2 descriptor: the old layout without the kind line.
    TvdDescriptor erie;
    ASSERT_EQ(ReadTvdDescriptor(erie, output_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    // The descriptor is written back in the old form, without the kind line.
    erie.version = 2;
    std::string text = FormatTvdDescriptor(erie);
    // The descriptor is read-only, so that flag is cleared before it is overwritten.
    platform::SetReadOnly(output_ + "/Lake Erie.TVD", false);
    tavrix_test::WriteWholeFile(output_ + "/Lake Erie.TVD", text);
    // The answer is scripted before Open, because the format message comes up while the window
    // opens.
    driver_.ScriptAnswers({ERA_OK});
    OutputManagerWindow* window = Open();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    // rfind with position 0 tests only for a prefix, so the rest of the message text is not
    // checked.
    EXPECT_EQ(driver_.Reports()[0].text.rfind("This output object uses a data format", 0), 0u);
    EXPECT_EQ(window->Kind(), 1);
    EXPECT_TRUE(TestDriver::IsSelectable(window->TypeRadio(0)));
    EXPECT_TRUE(TestDriver::IsSelectable(window->TypeRadio(1)));
    // Only Header and Log stay selectable, and Graph IT is disabled.
    for (int type : {2, 3, 4}) EXPECT_FALSE(TestDriver::IsSelectable(window->TypeRadio(type)));
    EXPECT_FALSE(TestDriver::IsSelectable(window->ButtonAt(OutputManagerWindow::kGraphIt)));
    // Selected again later: the same state, no message.
    window->SelectDataObject(0);
    window->SelectDataObject(1);
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_FALSE(TestDriver::IsSelectable(window->TypeRadio(3)));
}

}  // namespace
}  // namespace output_test
