// The MultiRun Manager and its variable dialogs driven headless, then run to a data object.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/ChangeVariablesDialog.h"
#include "calc/MultiRunManagerWindow.h"
#include "calc/MultiRunPoints.h"
#include "calc/MultiRunVariables.h"
#include "calc/RunProblem.h"
#include "calc/RunTimeManagerWindow.h"
#include "calc/SelectVariablesDialog.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileReader.h"
#include "model/ProblemFileWriter.h"
#include "model/ProblemReset.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "platform/FileDialog.h"
#include "tablekit/TableKit.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/KitWindows.h"
#include "tests/support/ScratchDirectory.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using kit::TestDriver;

/// The candidate name of the total of a problem column.
std::string Total(int column) {
    // Builds the text the select dialog lists and the summary rows show for a column's total. For
    // example, column 4 of the carbonate problem with sodium gives "Total Conc. of Na(+)", as the
    // titration test asserts.
    return std::string("Total Conc. of ") + gComponentTable.problemNames[column].Text();
}

/// Log C of every species table record of a data object, by component, observation and species.
std::map<std::tuple<int, long, long>, double> LogConcentrations(const std::string& folder,
                                                                const std::string& descriptor) {
    // Each entry is keyed by (component index, observation from field 1, species from field 2) and
    // holds field 6. A repeated key keeps the value of the last record read.
    std::map<std::tuple<int, long, long>, double> values;
    TvdDescriptor d;
    // If the descriptor can't be read, the map comes back empty. ExpectObservationsAreSingleRuns
    // asserts that the multirun map is not empty, so that case fails there.
    if (ReadTvdDescriptor(d, folder + "/" + descriptor) != TvdStatus::kRead) return values;
    CODE4 c4;
    // The CODE4 is set up before any table is opened, and code4initUndo at the end releases it
    // once every table has been closed.
    code4init(&c4);
    // The descriptor lists one table per component, and the loop index becomes the first part of
    // every key from that table.
    for (int i = 0; i < d.componentCount; ++i) {
        DATA4* table = d4open(&c4, (folder + "/" + d.tableNames[i]).c_str());
        // A table that won't open is skipped, so its values are missing from the map. A later
        // lookup or the count check then fails.
        if (table == nullptr) continue;
        // Record numbers run from 1 through d4recCount inclusive, and each one is visited with
        // d4go before its fields are read.
        for (long r = 1; r <= d4recCount(table); ++r) {
            d4go(table, r);
            values[{i, f4long(d4fieldJ(table, 1)), f4long(d4fieldJ(table, 2))}] =
                f4double(d4fieldJ(table, 6));
        }
        // Each table is closed before the next one opens, so only one is open at a time.
        d4close(table);
    }
    code4initUndo(&c4);
    return values;
}

/// A value as the points file and the engine input carry it (four significant digits).
double AsWritten(double value) {
    // A buffer of 32 chars has room for any double printed in "%.3E" form.
    char text[32];
    // "%.3E" keeps one digit before the point and three after it. For example, 1.23456e-4 prints
    // as "1.235E-04" and reads back as 1.235e-4. This matches the value a multirun observation was
    // computed from, so the 1e-6 comparison holds.
    std::snprintf(text, sizeof text, "%.3E", value);
    return std::strtod(text, nullptr);
}

/// The row of the species of id, -1 when none.
int SpeciesRow(std::uint32_t id) {
    // The scan covers rows 0 through lastIndex inclusive and skips empty rows. The first record
    // with a matching id wins.
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row)
        if (gSpeciesTable.records[row] && gSpeciesTable.records[row]->id == id) return row;
    // Callers assert that the row is not negative before they use it as an index.
    return -1;
}

/// The MultiRun set-up of the problem, species variables by species id.
struct MultiRunSetUp {
    int kind = 0;
    int variableCount = 0;
    int titrationPoints = 0;
    std::string fieldDataFile;
    std::vector<std::string> lines;
    // Each tuple is (variable number, start, end, points), one per selected component column in
    // column order.
    std::vector<std::tuple<int, double, double, int>> components;
    std::vector<std::tuple<int, double, double, int>> specials;
    // Keys are species ids rather than rows, so a reload that moves a record to another row still
    // compares equal. The first four elements are the log K variable, start, end and points; the
    // last four are the same for delta H.
    std::map<std::uint32_t, std::tuple<int, double, double, int, int, double, double, int>> species;

    // The defaulted == compares every member, including the order of the summary lines and every
    // map entry.
    bool operator==(const MultiRunSetUp&) const = default;
};

MultiRunSetUp TakeSetUp() {
    const MultiRunSettings& s = gMultiRunSettings;
    // Aggregate initialization follows member order. The four empty containers are filled below.
    MultiRunSetUp u{s.kind, s.variableCount, s.titrationPoints, s.fieldDataFile, {}, {}, {}, {}};
    // Each summary row's char text is copied up to its terminating NUL.
    for (const MultiRunSummaryRow& row : s.summaryRows) u.lines.emplace_back(row.text);
    // A titration gives every record its points, variable or not (so the file reads back).
    auto of = [](const MultiRunVariable& v) {
        // Points are counted only for a record that is a variable and are 0 otherwise. Records
        // that aren't variables therefore compare equal whatever points a titration leaves on
        // them.
        return std::tuple{v.variable, v.start, v.end, v.variable != 0 ? v.points : 0};
    };
    // Only columns 0 through selectedCount-1 are taken, so entries past the selection don't affect
    // the comparison.
    for (int c = 0; c < gComponentTable.selectedCount; ++c)
        u.components.push_back(of(s.componentVariables[c]));
    for (const MultiRunVariable& v : s.specialVariables) u.specials.push_back(of(v));
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        // Empty and deleted records are left out, so only live species take part in the
        // comparison.
        if (r == nullptr || r->type == kSpeciesDeleted) continue;
        u.species[r->id] = {r->logKVariable,   r->logKStart,
                            r->logKEnd,        r->logKVariable != 0 ? r->logKPoints : 0,
                            r->deltaHVariable, r->deltaHStart,
                            r->deltaHEnd,      r->deltaHVariable != 0 ? r->deltaHPoints : 0};
    }
    return u;
}

std::string Shot(const char* name) {
    // The screenshots go under the build tree. create_directories does nothing if the folder
    // already exists, so every call can make it.
    const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    return (shots / name).string();
}

// An MDI frame that opens the MultiRun Manager on its command, as the main frame does before
// the command reaches its current child.
class MultiRunFrame : public UIW_WINDOW {
  public:
    // The frame is an MDI object 110 columns by 30 lines, and its only child at first is a title.
    MultiRunFrame() : UIW_WINDOW(0, 0, 110, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT) {
        Add(new UIW_TITLE("Frame"));
    }
    EVENT_TYPE Event(const UI_EVENT& event) override {
        // Any other event goes to the base window. Open relies on the RunTime Manager's MultiRun
        // button sending this command to the frame.
        if (event.type != CMD_MULTIRUN_MANAGER) return UIW_WINDOW::Event(event);
        // The manager is handed to the window manager, centred. Open then finds it by its string
        // id, and TearDown deletes it with every other window.
        windowManager->AddCentered(new MultiRunManagerWindow());
        // Returning 0 stops the base window from handling the command as well.
        return 0;
    }
};

class MultiRunManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // The output folder out_ lies inside the scratch directory, which every test owns, so
        // tests can expect it to start empty.
        ASSERT_TRUE(ResetProblemWithOutput(scratch_.str(), out_));
        std::snprintf(gPointsFileName, sizeof gPointsFileName, "%s", kPointsName);
        // Every test starts from the carbonate problem of CalcFixtures. Some tests then add sodium
        // or change the selected columns.
        BuildCarbonateProblem();
        gMultiRunSettings.kind = kSingleRun;
        // The kind is set to a single run before Reset. TearDown and the single runs of
        // ExpectObservationsAreSingleRuns use the same pair of calls.
        gMultiRunSettings.Reset();
        CalcShell shell;
        // Messages are recorded rather than shown, so tests can assert how many appeared and what
        // they say.
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        InstallCalcShell(shell);
    }
    void TearDown() override {
        // Setup is undone in reverse order. Clearing pending events stops a queued event from one
        // test reaching the windows of the next.
        InstallCalcShell({});
        SetMessageSink({});
        tavrix_test::DeleteEveryWindow(UI_WINDOW_OBJECT::windowManager);
        UI_WINDOW_OBJECT::eventManager->Clear();
        gMultiRunSettings.kind = kSingleRun;
        gMultiRunSettings.Reset();
        gSpeciesTable.Clear();
    }
    /// Opens the RunTime Manager in a frame, then the MultiRun Manager through its button.
    MultiRunManagerWindow* Open() {
        frame_ = new MultiRunFrame();
        // The window manager owns the frame, and DeleteEveryWindow in TearDown removes it.
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
        RunTimeManagerShell shell;
        // ExpectObservationsAreSingleRuns expects exactly one success after clicking Run.
        shell.runSucceeded = [this] { ++succeeded_; };
        runTime_ = new RunTimeManagerWindow(shell);
        // As a child of the frame, the RunTime Manager sends its MultiRun command where
        // MultiRunFrame can catch it.
        frame_->Add(runTime_);
        // Pending events are drained so the window is laid out before its button is looked up and
        // clicked.
        driver_.RunUntilIdle();
        EXPECT_TRUE(TestDriver::Click(TestDriver::FindByText(runTime_, "MultiRun")));
        driver_.RunUntilIdle();
        // This returns null if the manager didn't open, and every caller asserts that it isn't
        // null.
        return static_cast<MultiRunManagerWindow*>(
            TestDriver::Find(MultiRunManagerWindow::kStringId));
    }
    void Click(UI_WINDOW_OBJECT* object) {
        // A failed ASSERT here ends only this helper, and gtest records the failure against the
        // test.
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(TestDriver::Click(object));
        // Draining events after every click lets the click's effects land before the test checks
        // them.
        driver_.RunUntilIdle();
    }
    void ChooseKind(MultiRunManagerWindow* window, int kind) {
        ASSERT_TRUE(TestDriver::Choose(window->KindList(), kind));
        driver_.RunUntilIdle();
        // Choosing from the kind list is expected to write straight into gMultiRunSettings, with
        // no OK needed.
        ASSERT_EQ(gMultiRunSettings.kind, kind);
    }
    SelectVariablesDialog* OpenSelect(MultiRunManagerWindow* window) {
        // The result is null when the manager refuses to open the dialog, which tests check after
        // the variable limit is reached.
        Click(window->SelectButton());
        return static_cast<SelectVariablesDialog*>(
            TestDriver::Find(SelectVariablesDialog::kStringId));
    }
    /// Selects the candidate named name with a range through the select dialog.
    void Select(MultiRunManagerWindow* window, const std::string& name, const char* start,
                const char* end, const char* points, const char* shot = nullptr,
                int kind = kRowComponentTotal) {
        SelectVariablesDialog* dialog = OpenSelect(window);
        ASSERT_NE(dialog, nullptr);
        // The candidate is chosen before the fields are typed, presumably because choosing a kind
        // or candidate can reset the fields.
        ChooseCandidate(dialog, kind, name);
        // A null start, end or points leaves that field as the dialog filled it. The field-data
        // tests pass null for all three.
        if (start != nullptr) {
            ASSERT_TRUE(TestDriver::Type(dialog->StartField(), start));
        }
        if (end != nullptr) {
            ASSERT_TRUE(TestDriver::Type(dialog->EndField(), end));
        }
        // A later titrant's points field is greyed because it takes the first titrant's points. In
        // that case the points are not typed.
        if (points != nullptr && TestDriver::IsSelectable(dialog->PointsField())) {
            ASSERT_TRUE(TestDriver::Type(dialog->PointsField(), points));
        }
        if (shot != nullptr) {
            EXPECT_TRUE(TestDriver::Screenshot(dialog, Shot(shot)));
        }
        Click(TestDriver::FindByText(dialog, "OK"));
        // OK must close the dialog. If it stays open, the entry was refused.
        EXPECT_EQ(TestDriver::Find(SelectVariablesDialog::kStringId), nullptr);
    }
    /// Chooses the candidate of kind (a variable kind) named name in an open select dialog.
    void ChooseCandidate(SelectVariablesDialog* dialog, int kind, const std::string& name) {
        // The dialog opens on component totals, as the titration test asserts, so only other kinds
        // are chosen from the list.
        if (kind != kRowComponentTotal) {
            ASSERT_TRUE(TestDriver::Choose(dialog->KindList(), kind));
            driver_.RunUntilIdle();
        }
        UI_WINDOW_OBJECT* item = TestDriver::FindByText(dialog->Candidates(), name);
        // The offered texts are collected only for the failure message, so a missing name shows
        // what was listed instead.
        std::string offered;
        for (UI_WINDOW_OBJECT* candidate : dialog->Candidates()->Items())
            offered += "[" + TestDriver::Text(candidate) + "]";
        ASSERT_NE(item, nullptr) << name << " not among " << offered;
        // Focusing the list item is what selects the candidate.
        ASSERT_TRUE(TestDriver::Focus(item));
        driver_.RunUntilIdle();
    }
    int Run(const char* name) {
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      name);
        // The tests take 0 as a finished run and anything else as a refused one. The output name
        // set above decides the data object's file name.
        return ShowRunOutcome(RunProblem());
    }

    /// Runs the set-up from the RunTime Manager, then a single run at each observation's point
    /// (set by atPoint): every log C of the data object equals the single run's within 1e-6.
    void ExpectObservationsAreSingleRuns(const char* name, long observations,
                                         const std::function<void(long)>& atPoint) {
        ASSERT_NE(runTime_, nullptr);
        ASSERT_TRUE(TestDriver::Type(runTime_->OutputNameField(), name));
        // Clicking Run closes the RunTime Manager, which is why runTime_ is cleared below.
        Click(TestDriver::FindByText(runTime_, "Run"));
        ASSERT_TRUE(messages_.empty()) << messages_[0];
        EXPECT_EQ(succeeded_, 1);
        EXPECT_EQ(TestDriver::Find(RunTimeManagerWindow::kStringId), nullptr);
        runTime_ = nullptr;
        TvdDescriptor d;
        ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/" + name + ".TVD"), TvdStatus::kRead);
        // The observation count must match the range or sample count before any value is compared.
        ASSERT_EQ(d.observations, observations);
        const auto multi = LogConcentrations(out_, std::string(name) + ".TVD");
        ASSERT_FALSE(multi.empty());
        // The kind goes back to a single run, so each run below yields one observation from the
        // inputs atPoint sets.
        gMultiRunSettings.kind = kSingleRun;
        gMultiRunSettings.Reset();
        std::size_t compared = 0;
        for (long k = 0; k < observations; ++k) {
            SCOPED_TRACE(k);
            // k counts from 0 here, while observations in the multirun data object count from 1,
            // so observation k+1 is looked up below.
            atPoint(k);
            const std::string single = "s" + std::to_string(k);
            ASSERT_EQ(Run(single.c_str()), 0) << (messages_.empty() ? "" : messages_[0]);
            for (const auto& [key, logC] : LogConcentrations(out_, single + ".TVD")) {
                const auto [component, obs, species] = key;
                // A single run writes only observation 1.
                ASSERT_EQ(obs, 1);
                const auto found = multi.find({component, k + 1, species});
                ASSERT_NE(found, multi.end()) << component << " " << species;
                EXPECT_NEAR(found->second, logC, 1e-6) << component << " " << species;
                ++compared;
            }
        }
        // Each (component, k+1, species) key is looked up at most once. A count equal to the map
        // size therefore means every multirun value was matched.
        EXPECT_EQ(compared, multi.size());
    }
    /// Writes the problem file and reads it back into emptied records: the set-up is as it was
    /// (and the records are those read).
    void ExpectRoundTrip() {
        const MultiRunSetUp before = TakeSetUp();
        ASSERT_GT(before.variableCount, 0);
        const std::string path = scratch_ / "trip.tvf";
        // WriteProblemFile returns 1 on success. The last argument is passed as 0.
        ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
        // The output path is saved and put back after loading, so runs that follow still write
        // into out_.
        const std::string output = gRunConfiguration.outputPath;
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        // Zero variables after the reset shows that the equality checked below comes from the file
        // and not from leftover settings.
        ASSERT_EQ(TakeSetUp().variableCount, 0);
        ASSERT_TRUE(LoadProblemFile(gRunConfiguration, path.c_str()).ok);
        std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                      output.c_str());
        const MultiRunSetUp after = TakeSetUp();
        // The separate checks give pointed failure messages before the whole snapshot is compared.
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.fieldDataFile, before.fieldDataFile);
        EXPECT_EQ(after.lines, before.lines);
        EXPECT_TRUE(after == before);
    }

    // scratch_ is declared before out_, so it is built first and out_'s initializer can use it.
    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    TestDriver driver_;
    std::vector<std::string> messages_;
    UIW_WINDOW* frame_ = nullptr;
    RunTimeManagerWindow* runTime_ = nullptr;
    // Runs counted through the RunTime Manager's runSucceeded callback.
    int succeeded_ = 0;
};

// The three buttons fit in their tool bar (the bar's spacing cut off the right of Edit Variable).
// 95 columns on a screen 1024 pixels wide, 87 otherwise; the summary spans the window either way.
TEST_F(MultiRunManager, TheManagerIsWiderOnAWideScreen) {
    UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    ASSERT_NE(display, nullptr);
    // The display is copied so that the changed column count can be restored once the loop ends.
    const UI_DISPLAY saved = *display;
    for (const auto& [pixels, columns] : {std::pair{1024, 95}, std::pair{800, 87}}) {
        SCOPED_TRACE(pixels);
        // Only the screen width in pixels changes between the two cases. The window is built fresh
        // for each one.
        display->columns = pixels;
        auto* window = new MultiRunManagerWindow();
        EXPECT_EQ(window->Relative().Width(), columns);
        // In both cases the summary ends three columns short of the window width.
        EXPECT_EQ(window->SummaryField()->Relative().right, columns - 3);
        delete window;
    }
    *display = saved;
}

TEST_F(MultiRunManager, TheToolBarShowsItsButtonsWhole) {
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The bar is taken as the shown region of the Edit button's parent, which all three buttons
    // share.
    const UI_REGION bar = TestDriver::ShownRegion(window->EditButton()->Parent());
    ASSERT_GT(bar.Width(), 0);
    for (UI_WINDOW_OBJECT* button :
         {window->SelectButton(), window->DeselectButton(), window->EditButton()}) {
        SCOPED_TRACE(TestDriver::Text(button));
        // Each button's right edge must fall inside the bar with at least one column to spare.
        EXPECT_LT(TestDriver::ShownRegion(button).right, bar.Width() - 1);
    }
}

TEST_F(MultiRunManager, ATitrationOfNaInTheWindowsRunsToTheSingleRunsOfItsPoints) {
    AddSodiumToCarbonateProblem();
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // In a single run Select is greyed, and choosing a titration enables it.
    EXPECT_FALSE(TestDriver::IsSelectable(window->SelectButton()));
    EXPECT_EQ(window->KindList()->CurrentIndex(), kSingleRun);
    ChooseKind(window, kTitration);
    EXPECT_TRUE(TestDriver::IsSelectable(window->SelectButton()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->DeselectButton()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->FieldDataField()));
    ASSERT_EQ(Total(4), "Total Conc. of Na(+)");
    // The range runs from 1e-4 to 1e-2 over 50 points, and a screenshot of the dialog is taken
    // before OK.
    Select(window, Total(4), "1.000E-04", "1.000E-02", "50", "multirun_select_variable.png");
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
    EXPECT_EQ(gMultiRunSettings.titrationPoints, 50);
    // Row layout: the number padded to 10 characters, the name to 30, start and end to 15 each,
    // points to 9, then CRLF.
    EXPECT_STREQ(gMultiRunSettings.summaryRows[0].text,
                 ("1         " + Total(4) + std::string(30 - Total(4).size(), ' ') +
                  "1.000E-04      1.000E-02      50       \r\n")
                     .c_str());
    EXPECT_TRUE(TestDriver::IsSelectable(window->DeselectButton()));
    EXPECT_TRUE(TestDriver::IsSelectable(window->EditButton()));
    EXPECT_NE(window->SummaryField()->Text().find("Titrant   Name"), std::string::npos);

    // A second titrant takes the shared points.
    SelectVariablesDialog* second = OpenSelect(window);
    ASSERT_NE(second, nullptr);
    // A second titrant's dialog starts on component totals and shows the first titrant's 50
    // points, greyed.
    EXPECT_EQ(second->KindList()->CurrentIndex(), kRowComponentTotal);
    EXPECT_FALSE(TestDriver::IsSelectable(second->PointsField()));
    EXPECT_EQ(second->PointsField()->Value(), 50);
    // Cancel adds nothing, so the count stays at 1.
    Click(TestDriver::FindByText(second, "Cancel"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
    EXPECT_TRUE(TestDriver::Screenshot(window, Shot("multirun_manager_titration.png")));

    Click(TestDriver::FindByText(window, "OK"));
    EXPECT_EQ(TestDriver::Find(MultiRunManagerWindow::kStringId), nullptr);
    ExpectRoundTrip();
    // The same range as typed. RangeValue gives the k-th of its 50 points, and AsWritten rounds it
    // as the run's input carries it.
    const MultiRunPointRange na{1e-4, 1e-2, 50, true, false};
    ExpectObservationsAreSingleRuns(
        "ti", 50, [&](long k) { gComponentTable.totals[4] = AsWritten(RangeValue(na, k)); });
}

TEST_F(MultiRunManager, ATwoWayAnalysisOfPhAgainstATotalRunsToTheSingleRunsOfItsPoints) {
    // The pH record is found by its id, not by row, because rows can change after a reload.
    const int ph = SpeciesRow(500002);
    ASSERT_GE(ph, 0);
    const std::string phName = std::string("LogK of ") + gSpeciesTable.records[ph]->name;
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kTwoWayAnalysis);
    // The log K of pH runs from 6 to 10 over 5 points and becomes variable 1. The total of column
    // 2 becomes variable 2.
    Select(window, phName, "6", "10", "5", nullptr, kRowLogK);
    Select(window, Total(2), "1.000E-05", "1.000E-03", "5");
    ASSERT_EQ(gMultiRunSettings.variableCount, 2);
    // The log K variable is stored on the species record itself, not in gMultiRunSettings.
    EXPECT_EQ(gSpeciesTable.records[ph]->logKVariable, 1);
    EXPECT_EQ(gSpeciesTable.records[ph]->logKPoints, 5);
    EXPECT_EQ(gMultiRunSettings.componentVariables[2].variable, 2);
    EXPECT_NE(window->SummaryField()->Text().find("Variable  Name"), std::string::npos);
    // Two variables are all a two-way analysis takes.
    Click(window->SelectButton());
    EXPECT_EQ(TestDriver::Find(SelectVariablesDialog::kStringId), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], MessageText(MSG_TOO_MANY_VARIABLES));
    messages_.clear();
    EXPECT_TRUE(TestDriver::Screenshot(window, Shot("multirun_manager_two_way.png")));
    Click(TestDriver::FindByText(window, "OK"));

    ExpectRoundTrip();
    // The row is looked up again after the round trip, since the reload may have placed pH
    // elsewhere.
    const int phRow = SpeciesRow(500002);
    ASSERT_GE(phRow, 0);
    const MultiRunPointRange phRange{6.0, 10.0, 5, false, false};
    const MultiRunPointRange total{1e-5, 1e-3, 5, true, false};
    // The first variable runs fastest.
    ExpectObservationsAreSingleRuns("tw", 25, [&](long k) {
        gSpeciesTable.records[phRow]->logK =
            AsWritten(RangeValue(phRange, static_cast<int>(k % 5)));
        gComponentTable.totals[2] = AsWritten(RangeValue(total, static_cast<int>(k / 5)));
    });
}

TEST_F(MultiRunManager, FieldDataFromABrowsedFileRunsToTheSingleRunsOfItsSamples) {
    AddSodiumToCarbonateProblem();
    // A heading line, then 20 samples of Ca, Na and a conductivity the run does not use.
    std::vector<std::pair<double, double>> samples;
    const std::string path = scratch_ / "lake samples.txt";
    {
        std::ofstream file(path, std::ios::binary);
        file << "Metal      Sodium     Conductivity\n";
        for (int k = 0; k < 20; ++k) {
            // Sample k has Ca 2e-5*(k+1) and Na 1.5e-4*(k+1)+3e-6*k. For example, k=1 gives 4e-5
            // and 3.03e-4. Lowercase "%.3e" prints the same digits as AsWritten, so the file holds
            // exactly the stored values.
            samples.emplace_back(AsWritten(2e-5 * (k + 1)), AsWritten(1.5e-4 * (k + 1) + 3e-6 * k));
            char line[80];
            std::snprintf(line, sizeof line, "%.3e %.3e %d\n", samples.back().first,
                          samples.back().second, 120 + 7 * k);
            file << line;
        }
    }
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kFieldData);
    EXPECT_TRUE(TestDriver::IsSelectable(window->FieldDataField()));
    // The scripted answer stands in for the user choosing the file. The checks below confirm it
    // was used once, by an open dialog rather than a save dialog.
    platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose(path)});
    Click(TestDriver::FindByText(window, "Browse"));
    EXPECT_EQ(platform::PendingFileDialogAnswers(), 0u);
    ASSERT_EQ(platform::ScriptedFileDialogs().size(), 1u);
    EXPECT_FALSE(platform::ScriptedFileDialogs()[0].save);
    platform::StopScriptingFileDialogs();
    // Browsing sets both the settings and the field's text to the chosen path.
    EXPECT_EQ(std::string(gMultiRunSettings.fieldDataFile), path);
    EXPECT_EQ(TestDriver::Text(window->FieldDataField()), path);

    SelectVariablesDialog* dialog = OpenSelect(window);
    ASSERT_NE(dialog, nullptr);
    // A field-data variable only names a column.
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->StartField()));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->EndField()));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->PointsField()));
    Click(TestDriver::FindByText(dialog, "Cancel"));
    // Variables are numbered in selection order, so total 2 reads file column 1 and total 4 reads
    // column 2.
    Select(window, Total(2), nullptr, nullptr, nullptr);
    Select(window, Total(4), nullptr, nullptr, nullptr);
    ASSERT_EQ(gMultiRunSettings.variableCount, 2);
    EXPECT_NE(window->SummaryField()->Text().find("Column    Name"), std::string::npos);
    // Edit stays greyed for field data because there is no range to edit.
    EXPECT_FALSE(TestDriver::IsSelectable(window->EditButton()));
    EXPECT_TRUE(TestDriver::Screenshot(window, Shot("multirun_manager_field_data.png")));
    Click(TestDriver::FindByText(window, "OK"));

    ExpectRoundTrip();
    ExpectObservationsAreSingleRuns("fd", 20, [&](long k) {
        // The samples were rounded when they were made, so they go straight into the totals.
        gComponentTable.totals[2] = samples[static_cast<std::size_t>(k)].first;
        gComponentTable.totals[4] = samples[static_cast<std::size_t>(k)].second;
    });
}

TEST_F(MultiRunManager, TheSpecialVariablesGoThroughTheProblemFile) {
    // Under the triple layer model, the special kind offers three candidates: temperature, surface
    // area and solids concentration.
    gRunConfiguration.surfaceModel = kSurfaceTripleLayer;
    records_test::SelectColumns({2, 3, 6, 16, 23});
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kTitration);
    SelectVariablesDialog* dialog = OpenSelect(window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TestDriver::Choose(dialog->KindList(), kRowSpecial));
    driver_.RunUntilIdle();
    EXPECT_EQ(dialog->Candidates()->Count(), 3);
    EXPECT_TRUE(TestDriver::Screenshot(dialog, Shot("multirun_select_special.png")));
    Click(TestDriver::FindByText(dialog, "Cancel"));
    // Only the first special is given points. The later two pass null because they take the first
    // one's 4 points.
    Select(window, "Temperature", "10", "40", "4", nullptr, kRowSpecial);
    Select(window, "Surface Area", "100", "400", nullptr, nullptr, kRowSpecial);
    Select(window, "Solids Conc.", "1", "4", nullptr, nullptr, kRowSpecial);
    ASSERT_EQ(gMultiRunSettings.variableCount, 3) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(gMultiRunSettings.specialVariables[kSpecialTemperature].variable, 1);
    // Solids Conc. was given no points of its own, yet it carries 4, the titration's shared count.
    EXPECT_EQ(gMultiRunSettings.specialVariables[kSpecialSolidsConcentration].points, 4);
    EXPECT_TRUE(TestDriver::Screenshot(window, Shot("multirun_manager_specials.png")));
    Click(TestDriver::FindByText(window, "OK"));
    ExpectRoundTrip();
}

// The lists of the three variable dialogs carry their scroll bar: more candidates or variables
// than the six lines of a list were hidden below it without a sign.
TEST_F(MultiRunManager, TheVariableListsScroll) {
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kTitration);
    SelectVariablesDialog* select = OpenSelect(window);
    ASSERT_NE(select, nullptr);
    // The log K kind is chosen because it offers candidates for every species record, enough to
    // fill the list.
    ASSERT_TRUE(TestDriver::Choose(select->KindList(), kRowLogK));
    driver_.RunUntilIdle();
    ASSERT_GT(select->Candidates()->Count(), 0);
    EXPECT_NE(select->Candidates()->Information(INFO_VERTICAL_SCROLL), nullptr);
    EXPECT_TRUE(TestDriver::Screenshot(select, Shot("multirun_select_log_k.png")));
    Click(TestDriver::FindByText(select, "Cancel"));
    Select(window, Total(2), "1.000E-05", "1.000E-03", "5");
    for (const char* id : {ChangeVariablesDialog::kDeselectId, ChangeVariablesDialog::kEditId}) {
        SCOPED_TRACE(id);
        // Each id picks its own button, and the dialog that opens is found by that same id.
        Click(id == ChangeVariablesDialog::kEditId ? window->EditButton()
                                                   : window->DeselectButton());
        auto* dialog = static_cast<ChangeVariablesDialog*>(TestDriver::Find(id));
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->Variables()->Information(INFO_VERTICAL_SCROLL), nullptr);
        Click(TestDriver::FindByText(dialog, "Cancel"));
    }
}

// What a number field's line shows on the screen (the field's own text may be newer).
std::string ShownText(const UI_WINDOW_OBJECT* field) {
    // The native handle is cast to a QWidget, then qobject_cast checks that it is a QLineEdit.
    // Otherwise "(no line)" is returned, so the comparison fails with a readable value.
    auto* edit = qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
    return edit != nullptr ? edit->text().toStdString() : std::string("(no line)");
}

// Choosing a kind of variable shows the start and end at once in its form: exponent form for a
// total, three significant digits otherwise (the old form stayed until a field was touched).
TEST_F(MultiRunManager, StartAndEndShowTheFormOfTheChosenKind) {
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kTitration);
    SelectVariablesDialog* dialog = OpenSelect(window);
    ASSERT_NE(dialog, nullptr);
    const struct {
        int kind;
        const char* shown;
    } cases[] = {{kRowLogK, "0.00"}, {kRowComponentTotal, "0.000E+00"}, {kRowSpecial, "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(TestDriver::Choose(dialog->KindList(), c.kind));
        driver_.RunUntilIdle();
        EXPECT_EQ(ShownText(dialog->StartField()), c.shown);
        EXPECT_EQ(ShownText(dialog->EndField()), c.shown);
    }
    Click(TestDriver::FindByText(dialog, "Cancel"));
}

TEST_F(MultiRunManager, BadSetUpsAreRefusedWithAMessageAndNothingChanges) {
    MultiRunManagerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseKind(window, kTitration);
    // A range of one point, and more observations than the engine takes, are refused.
    SelectVariablesDialog* dialog = OpenSelect(window);
    ASSERT_NE(dialog, nullptr);
    // Type returns false when the field rejects the entry: one point and 10000 points are both
    // refused.
    EXPECT_FALSE(TestDriver::Type(dialog->PointsField(), "1"));
    EXPECT_FALSE(TestDriver::Type(dialog->PointsField(), "10000"));
    Click(TestDriver::FindByText(dialog, "Cancel"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 0);

    Select(window, Total(2), "1.000E-05", "1.000E-03", "5");
    // The second titrant's points are null because it takes the 5 points already set.
    Select(window, Total(3), "1.000E-04", "1.000E-03", nullptr);
    SelectVariablesDialog* third = OpenSelect(window);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(TestDriver::Choose(third->KindList(), kRowLogK));
    driver_.RunUntilIdle();
    ASSERT_GT(third->Candidates()->Count(), 1);
    // Item 1 is focused because the assertion above guarantees there are at least two candidates.
    // Its text is kept for the failure message.
    ASSERT_TRUE(TestDriver::Focus(third->Candidates()->Item(1)));
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::Type(third->StartField(), "-1"));
    ASSERT_TRUE(TestDriver::Type(third->EndField(), "1"));
    const std::string chosen = TestDriver::Text(third->Candidates()->Item(1));
    Click(TestDriver::FindByText(third, "OK"));
    ASSERT_EQ(gMultiRunSettings.variableCount, 3)
        << chosen << (messages_.empty() ? "" : messages_[0]);
    EXPECT_TRUE(messages_.empty());
    // A fourth ranged variable.
    Click(window->SelectButton());
    EXPECT_EQ(TestDriver::Find(SelectVariablesDialog::kStringId), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], MessageText(MSG_TOO_MANY_TITRANTS));
    EXPECT_EQ(gMultiRunSettings.variableCount, 3);

    // Deselecting the first renumbers the rest.
    Click(window->DeselectButton());
    auto* deselect =
        static_cast<ChangeVariablesDialog*>(TestDriver::Find(ChangeVariablesDialog::kDeselectId));
    ASSERT_NE(deselect, nullptr);
    ASSERT_EQ(deselect->Variables()->Count(), 3);
    // Focusing item 0 marks the first variable, the total of column 2, for removal.
    ASSERT_TRUE(TestDriver::Focus(deselect->Variables()->Item(0)));
    driver_.RunUntilIdle();
    EXPECT_TRUE(TestDriver::Screenshot(deselect, Shot("multirun_deselect_variable.png")));
    Click(TestDriver::FindByText(deselect, "OK"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 2);
    // After the removal, total 3 moves up to row 0 as number 1. Its name is padded out to the
    // first 32 characters.
    EXPECT_EQ(std::string(gMultiRunSettings.summaryRows[0].text).substr(0, 32),
              "1         " + Total(3) + std::string(32 - 10 - Total(3).size(), ' '));
    // The emptied third row shows its number followed by NONE.
    EXPECT_EQ(std::string(gMultiRunSettings.summaryRows[2].text), "3         NONE\r\n");

    // Editing the first titrant's points gives every titrant those points.
    Click(window->EditButton());
    auto* edit =
        static_cast<ChangeVariablesDialog*>(TestDriver::Find(ChangeVariablesDialog::kEditId));
    ASSERT_NE(edit, nullptr);
    // A later titrant takes the first one's points: its points field and prompt are greyed.
    ASSERT_TRUE(TestDriver::Focus(edit->Variables()->Item(1)));
    driver_.RunUntilIdle();
    // Item 1 is a later titrant, so its points field is disabled and its prompt is drawn in the
    // dimmed palette.
    EXPECT_FALSE(TestDriver::IsSelectable(edit->PointsField()));
    EXPECT_EQ(TestDriver::PaletteOf(edit->PointsPrompt()), gDimmedPalette);
    ASSERT_TRUE(TestDriver::Focus(edit->Variables()->Item(0)));
    driver_.RunUntilIdle();
    EXPECT_TRUE(TestDriver::IsSelectable(edit->PointsField()));
    EXPECT_EQ(TestDriver::PaletteOf(edit->PointsPrompt()), gNormalPalette);
    // Typing 7 into the first titrant's points sets the shared count, which both summary rows then
    // show.
    ASSERT_TRUE(TestDriver::Type(edit->PointsField(), "7"));
    EXPECT_TRUE(TestDriver::Screenshot(edit, Shot("multirun_edit_variable.png")));
    Click(TestDriver::FindByText(edit, "OK"));
    EXPECT_EQ(gMultiRunSettings.titrationPoints, 7);
    for (int line = 0; line < 2; ++line)
        EXPECT_NE(std::string(gMultiRunSettings.summaryRows[line].text).find(" 7 "),
                  std::string::npos)
            << gMultiRunSettings.summaryRows[line].text;
}

TEST_F(MultiRunManager, SetUpsTheEngineCannotTakeAreRefusedBeforeAnythingRuns) {
    const std::string fieldData = scratch_ / "field.txt";
    // This writes the field data file, switches to field data and adds the totals of columns 2 and
    // 3 as its two columns. AddMultiRunVariable returns an empty string when the add succeeds.
    auto fieldDataOf = [&](const std::string& text) {
        std::ofstream(fieldData, std::ios::binary) << text;
        gMultiRunSettings.kind = kFieldData;
        std::snprintf(gMultiRunSettings.fieldDataFile, sizeof gMultiRunSettings.fieldDataFile, "%s",
                      fieldData.c_str());
        ASSERT_EQ(AddMultiRunVariable(kRowComponentTotal, 2, Total(2), 0, 0, 0), "");
        ASSERT_EQ(AddMultiRunVariable(kRowComponentTotal, 3, Total(3), 0, 0, 0), "");
    };
    // This sets the kind, then adds each column's total with the range 1e-5 to 1e-3 and the given
    // points.
    auto ranged = [](int kind, std::vector<std::pair<int, int>> columnsAndPoints) {
        gMultiRunSettings.kind = kind;
        for (const auto& [column, points] : columnsAndPoints)
            ASSERT_EQ(
                AddMultiRunVariable(kRowComponentTotal, column, Total(column), 1e-5, 1e-3, points),
                "");
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"a fourth ranged variable (from a damaged problem file)",
         [&] {
             ranged(kTitration, {{2, 5}, {3, 5}});
             // With the log K of species 15015 added, there are three variables. The fourth is
             // then forced directly into column 1's entry and the count, skipping the check that
             // AddMultiRunVariable makes.
             ASSERT_EQ(AddMultiRunVariable(kRowLogK, SpeciesRow(15015), "LogK of CaCO3", 3, 4, 5),
                       "");
             MultiRunVariable& fourth = gMultiRunSettings.componentVariables[1];
             fourth = {4, 1e-5, 1e-3, 5};
             gMultiRunSettings.variableCount = 4;
         },
         MessageText(MSG_TOO_MANY_TITRANTS)},
        {"a range of one point",
         [&] {
             ranged(kTitration, {{2, 1}});
         },
         "Error: A multirun analysis needs to have more than 1 point."},
        {"a field-data sample with a text among its numbers",
         [&] { fieldDataOf("Ca CO3\n1e-4 2e-3\n1e-4 n/a 7\n"); },
         "Error: Line 3 of your field data holds \"n/a\" where column 2 needs a number."},
        {"a field-data sample short of a column",
         [&] { fieldDataOf("1e-4 2e-3\r\n1e-4\r\n1e-4 2e-3\r\n"); },
         "Error: Line 2 of your field data holds 1 number, but 2 columns are chosen."},
        {"10000 observations of a two-way analysis",
         [&] {
             // 100 by 100 points give 10000 observations, one more than the 9999 allowed.
             ranged(kTwoWayAnalysis, {{2, 100}, {3, 100}});
         },
         "Error: A multirun analysis can have at most 9999 observations."},
        {"10000 field-data samples",
         [&] {
             std::string text;
             // One line per sample gives 10000 samples, again one past the limit.
             for (int k = 0; k < 10000; ++k) text += "1e-4 2e-3\n";
             fieldDataOf(text);
         },
         "Error: A multirun analysis can have at most 9999 observations."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty single-run setup with no messages recorded.
        gMultiRunSettings.kind = kSingleRun;
        gMultiRunSettings.Reset();
        messages_.clear();
        c.setUp();
        EXPECT_NE(Run("bad"), 0);
        ASSERT_EQ(messages_.size(), 1u);
        // rfind with position 0 checks only that the message begins with the expected text, so any
        // text after it doesn't matter.
        EXPECT_EQ(messages_[0].rfind(c.message, 0), 0u) << messages_[0];
        // Nothing ran: no engine input, points file, run log or data object.
        std::vector<std::string> left;
        // The output folder must still be empty: no engine input, points file, run log or data
        // object was written.
        for (const auto& entry : fs::directory_iterator(out_))
            left.push_back(entry.path().filename().string());
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST_F(MultiRunManager, AFieldDataSpecialPastTheNinthVariableIsRefused) {
    gMultiRunSettings.kind = kFieldData;
    // Every selected column is added first. Log K variables from row 0 upward then fill the count
    // to 9.
    for (int column = 0; column < gComponentTable.selectedCount; ++column)
        ASSERT_EQ(AddMultiRunVariable(kRowComponentTotal, column, "c", 0, 0, 0), "");
    for (int row = 0; gMultiRunSettings.variableCount < 9; ++row) {
        // This stops the loop with a failure if the rows run out before 9 variables are reached.
        ASSERT_LE(row, gSpeciesTable.lastIndex);
        ASSERT_EQ(AddMultiRunVariable(kRowLogK, row, "k", 0, 0, 0), "");
    }
    SelectVariablesDialog dialog;
    // A dialog built on its own offers no special candidates once 9 variables exist.
    dialog.SelectVariableKind(kRowSpecial);
    EXPECT_EQ(dialog.Candidates()->Count(), 0);
    // A non-empty result means the add was refused, so the temperature stays unset and the count
    // stays at 9.
    EXPECT_NE(AddMultiRunVariable(kRowSpecial, kSpecialTemperature, "Temperature", 0, 0, 0), "");
    EXPECT_EQ(gMultiRunSettings.specialVariables[kSpecialTemperature].variable, 0);
    EXPECT_EQ(gMultiRunSettings.variableCount, 9);
}

}  // namespace
}  // namespace calctest
