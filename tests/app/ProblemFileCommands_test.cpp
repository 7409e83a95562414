/*
 * Tests the File > Open and File > Save As commands with their file dialogs answered from a
 * script. SetUp points the input path at a scratch directory, clears the event queue and installs
 * a command shell whose progress hook counts calls; TearDown undoes all three. Each test queues
 * replies with Answer, runs SaveProblemAs or OpenProblemFile, then checks the options each dialog
 * was shown with (Dialogs), the driver's error reports (Reports), the queued events (Queued) and
 * the global tables.
 */
#include <sys/stat.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFrameWindow.h"
#include "app/ProblemFileCommands.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/Preferences.h"
#include "model/ProblemFile.h"
#include "platform/FileDialog.h"
#include "tests/model/ProblemFileTestSupport.h"

namespace {

using namespace problem_test;

// Builds the upper-cased path the refusal message shows. The cast through unsigned char keeps
// std::toupper defined for bytes above 127.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// File > Open and File > Save As with the dialogs answered from a script.
class ProblemFileCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshRecords(dir_);
        // The trailing slash is kept, and both commands are expected to pass exactly this string
        // as the dialog's initial directory.
        std::snprintf(gRunConfiguration.inputPath, sizeof gRunConfiguration.inputPath, "%s/",
                      dir_.path().c_str());
        UI_WINDOW_OBJECT::eventManager->Clear();
        // The second callback counts each progress display: a successful save raises
        // progressShown_ to 1, and a cancelled or failed one leaves it at 0.
        SetProblemCommandShell({{}, [this] { ++progressShown_; }});
        ASSERT_EQ(gMainFrame, nullptr);
    }
    void TearDown() override {
        // Removes the shell so no later code calls a lambda holding this fixture, and drops any
        // dialog replies left unused.
        SetProblemCommandShell({});
        platform::StopScriptingFileDialogs();
        UI_WINDOW_OBJECT::eventManager->Clear();
    }
    std::vector<std::string> Reports() const {
        std::vector<std::string> texts;
        for (const UI_ERROR_REPORT& r : driver_.Reports()) texts.push_back(r.text);
        return texts;
    }
    std::vector<EVENT_TYPE> Queued() const {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT& e : UI_WINDOW_OBJECT::eventManager->Queue()) types.push_back(e.type);
        return types;
    }

    kit::TestDriver driver_;
    ScratchDirectory dir_;
    // Queues the user's replies to the coming dialogs: a path typed, or Cancel.
    void Answer(std::initializer_list<std::optional<std::string>> answers) {
        // A nullopt becomes a Cancel; any other entry is typed into the dialog as the chosen path.
        std::vector<platform::FileDialogAnswer> script;
        for (const std::optional<std::string>& a : answers)
            script.push_back(a ? platform::FileDialogAnswer::Choose(*a)
                               : platform::FileDialogAnswer::Cancel());
        platform::ScriptFileDialogs(script);
    }
    // Holds the options of every dialog shown while scripting is on, in the order they were shown.
    const std::vector<platform::FileDialogOptions>& Dialogs() const {
        return platform::ScriptedFileDialogs();
    }
    int progressShown_ = 0;
};

TEST_F(ProblemFileCommands, SaveAsRefusesReservedNamesAndShowsTheDialogAgain) {
    SelectWithTotals({{2, 1.0}, {3, 1e-7}});
    // Each refused name should reopen the dialog: 5 refusals plus the accepted name give 6 dialogs
    // and 5 reports. Lake.TvD and RUN.log show that the check ignores case.
    const std::vector<std::string> refused = {dir_.File("therm.dbf"), dir_.File("Lake.TvD"),
                                              dir_.File("x.hdr"), dir_.File("RUN.log"),
                                              dir_.File("ab^cdefg.dbf")};
    const std::string accepted = dir_.File("ab^cdefg.tvf");
    for (const std::string& name : refused) Answer({name});
    Answer({accepted});

    SaveProblemAs(gRunConfiguration);

    ASSERT_EQ(Dialogs().size(), refused.size() + 1);
    EXPECT_TRUE(Dialogs()[0].save);
    EXPECT_EQ(Dialogs()[0].defaultExtension, "TVF");
    EXPECT_EQ(Dialogs()[0].initialDirectory, gRunConfiguration.inputPath);
    // The filter holds embedded NULs, so the length is given: 20 characters of label, a NUL, 5 of
    // pattern and a NUL make 27. Built from a plain pointer, the string would stop at the first
    // NUL.
    EXPECT_EQ(Dialogs()[0].filter, std::string("TAVRIX Files (*.TVF)\0*.tvf\0", 27));
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), refused.size());
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(reports[i], "The file: " + Upper(refused[i]) +
                                  " is reserved by TAVRIX+ for internal use. Choose a different "
                                  "file name");
    EXPECT_STREQ(gRunConfiguration.problemPath, accepted.c_str());
    EXPECT_EQ(ReadWholeFile(accepted).substr(0, 2), "3\n");
    EXPECT_EQ(progressShown_, 1);
    // A refused name must not leave a file behind.
    for (const std::string& name : refused) EXPECT_FALSE(std::filesystem::exists(name));
}

// With field-data runs and a missing data file, Save As reports the problem before any dialog
// opens.
TEST_F(ProblemFileCommands, SaveAsChecksTheFieldDataFileFirst) {
    gMultiRunSettings.kind = kFieldData;
    std::strcpy(gMultiRunSettings.fieldDataFile, dir_.File("gone.txt").c_str());
    Answer({dir_.File("p.tvf")});
    SaveProblemAs(gRunConfiguration);
    EXPECT_TRUE(Dialogs().empty());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0],
              "Error: The file you have specified for your field data is not present. Re-check "
              "the file name.");
}

TEST_F(ProblemFileCommands, SaveAsCancelledOrFailedKeepsThePath) {
    std::strcpy(gRunConfiguration.problemPath, "/old/problem.tvf");
    Answer({std::nullopt});
    SaveProblemAs(gRunConfiguration);
    EXPECT_STREQ(gRunConfiguration.problemPath, "/old/problem.tvf");
    EXPECT_TRUE(Reports().empty());

    // A name the dialog accepts that cannot take the problem (a pipe, not a file).
    const std::string pipe = dir_.File("pipe.tvf");
    // A named pipe passes the dialog but is not a regular file, so the save fails with a report.
    // The old path stays and no progress is shown.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Answer({pipe});
    SaveProblemAs(gRunConfiguration);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0],
              "The problem could not be saved in " + pipe + ": it is not a regular file.");
    EXPECT_STREQ(gRunConfiguration.problemPath, "/old/problem.tvf");
    EXPECT_EQ(progressShown_, 0);
}

TEST_F(ProblemFileCommands, OpenReadsTheChosenFileAndTellsTheAutoPilot) {
    const std::string path = dir_.File("golden.tvf");
    WriteWholeFile(path, ReadWholeFile(std::string(TAVRIX_SOURCE_DIR) +
                                       "/tests/model/testdata/problem/golden_v3.tvf"));
    gComponentTable.freshStart = 1;
    gPreferences.runTimeDone = 1;
    Answer({path});

    // First open: no window has the AUTOPILOT id, so CMD_AUTOPILOT is queued. The run-time flag is
    // cleared and the components flag is set.
    OpenProblemFile(gRunConfiguration);

    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_FALSE(Dialogs()[0].save);
    EXPECT_TRUE((Dialogs()[0].flags & platform::OFN_FILEMUSTEXIST) != 0);
    EXPECT_EQ(Dialogs()[0].initialDirectory, gRunConfiguration.inputPath);
    EXPECT_TRUE(Reports().empty());
    EXPECT_STREQ(gRunConfiguration.problemPath, path.c_str());
    EXPECT_EQ(gComponentTable.selectedCount, 5);
    EXPECT_EQ(gSpeciesTable.lastIndex, 5);
    EXPECT_EQ(gComponentTable.freshStart, 0);
    EXPECT_EQ(gPreferences.componentsDone, 1);
    EXPECT_EQ(gPreferences.runTimeDone, 0);
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{CMD_AUTOPILOT});

    UI_WINDOW_OBJECT::eventManager->Clear();
    // A window with the AUTOPILOT string id changes the event queued on the second open to
    // CMD_COMPONENTS_DONE. The test removes and deletes it itself.
    auto* autoPilot = new UIW_WINDOW(0, 0, 25, 7);
    autoPilot->StringID("AUTOPILOT");
    UI_WINDOW_OBJECT::windowManager->Add(autoPilot);
    Answer({path});
    OpenProblemFile(gRunConfiguration);
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{CMD_COMPONENTS_DONE});
    UI_WINDOW_OBJECT::windowManager->Subtract(autoPilot);
    delete autoPilot;
}

TEST_F(ProblemFileCommands, OpenOfADamagedFileLeavesAnEmptyProblem) {
    const std::string path = dir_.File("bad.tvf");
    WriteWholeFile(path, "3\n 0 0 x\n");
    // With autoPilotAfterOpen off, a failed read queues nothing. The unreadable-file message is
    // reported, the path is emptied and the species table is left empty (lastIndex -1).
    gPreferences.autoPilotAfterOpen = 0;
    gComponentTable.freshStart = 1;
    Answer({path});
    OpenProblemFile(gRunConfiguration);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], gMessageTable[MSG_PROBLEM_FILE_UNREADABLE]);
    EXPECT_STREQ(gRunConfiguration.problemPath, "");
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
    EXPECT_EQ(gComponentTable.selectedCount, 2);
    EXPECT_EQ(gComponentTable.freshStart, 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ProblemFileCommands, CancelledOpenChangesNothing) {
    // Three components are selected first, so a count of 3 afterwards shows the cancelled open
    // left the selection alone.
    SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}});
    std::strcpy(gRunConfiguration.problemPath, "/old/problem.tvf");
    Answer({std::nullopt});
    OpenProblemFile(gRunConfiguration);
    EXPECT_EQ(gComponentTable.selectedCount, 3);
    EXPECT_STREQ(gRunConfiguration.problemPath, "/old/problem.tvf");
    EXPECT_TRUE(Queued().empty());
}

}  // namespace
