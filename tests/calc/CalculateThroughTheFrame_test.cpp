// A whole run through the real windows: component selection and scan, Model > Calculate, Run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/MainFrameWindow.h"
#include "base/Utf8Text.h"
#include "calc/RunTimeManagerWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "output/OutputManagerWindow.h"
#include "platform/FileSystem.h"
#include "tests/app/ShellFixture.h"
#include "tests/calc/FolderListing.h"
#include "tests/support/WholeFile.h"
#include "widgets/WindowSlots.h"

namespace {

namespace fs = std::filesystem;
using calctest::Listing;
using kit::TestDriver;
using tavrix_test::ReadWholeFile;

int IdNamed(const char* name) {
    // Scans ids 1 to kComponentCount for an exact name. When none matches, it records a non-fatal
    // failure and returns 0, and the caller goes on with id 0.
    for (int id = 1; id <= kComponentCount; ++id)
        if (gComponentTable.names[id].Text() == std::string(name)) return id;
    ADD_FAILURE() << "no component " << name;
    return 0;
}

class CalculateThroughTheFrame : public tavrix_test::ShellTest {
  protected:
    CalculateThroughTheFrame() {
        // The two THERMO files are copied into the application folder before Load runs.
        for (const char* file : {"therm.dbf", "therm.cdx"})
            CopyGiven(std::string(TAVRIX_BINARY_DIR "/application/") + file,
                      config_.application + "/" + file);
        EXPECT_TRUE(gComponentTable.Load());
        // The global error system is swapped for errors_, and the destructor puts the saved one
        // back.
        savedErrors_ = gErrorSystem;
        gErrorSystem = &errors_;
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
    }
    ~CalculateThroughTheFrame() override {
        // Undoes the constructor: the error system is restored, the main window is unset, and the
        // species records are cleared for the next test.
        gErrorSystem = savedErrors_;
        App()->windowManager->SetMainWindow(nullptr);
        gSpeciesTable.Clear();
    }

    // Select Components: Ca(2+) and CO3 beside H2O and H(+) (when picking), then Scan THERMO.
    void SelectAndScan(bool picking = true) {
        // The selection window exists only after the driver runs until idle. An ASSERT failure
        // here returns from this helper alone. With picking false no button is clicked, so the
        // check for four selected components relies on the selection left by an earlier call.
        driver_.Queue(CMD_SELECT_COMPONENTS);
        driver_.RunUntilIdle();
        auto* selection = static_cast<ComponentSelectionWindow*>(
            TestDriver::Find(ComponentSelectionWindow::kStringId));
        ASSERT_NE(selection, nullptr);
        for (const char* name : {"Ca(2+)", "CO3"}) {
            if (!picking) continue;
            ASSERT_TRUE(TestDriver::Click(selection->ComponentButton(IdNamed(name))));
        }
        driver_.RunUntilIdle();
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(selection, " Scan THERMO")));
        driver_.RunUntilIdle();
        ASSERT_EQ(gComponentTable.selectedCount, 4);
        ASSERT_GT(gSpeciesTable.RecordCount(), 4);
    }
    // position is 1-based, so a component in position 3 has column 2, the index used for totals
    // and species columns.
    int Column(const char* name) const { return gComponentTable.position[IdNamed(name)] - 1; }
    // The totals and the water and pH fixed entities that the tableau would add.
    void CompleteTheProblem() {
        // Uses the carbonate fixtures' values: 1e-4 Ca(2+), 2e-3 CO3, id 500001 on the water
        // column with log K 0, and id 500002 on H(+) with log K 8.
        gComponentTable.totals[Column("Ca(2+)")] = 1e-4;
        gComponentTable.totals[Column("CO3")] = 2e-3;
        FixedEntity(500001, Column("H2O"), 0.0);
        FixedEntity(500002, Column("H(+)"), 8.0);
    }
    void FixedEntity(std::uint32_t id, int column, double logK) {
        // Appends to the type-3 group after its last record, bound to the given column; the insert
        // must report 1 before log K is set.
        const int row = gSpeciesTable.GroupStart(3) + gSpeciesTable.counts[3];
        ASSERT_EQ(gSpeciesTable.InsertSpecies(row, 3, id, column), 1);
        gSpeciesTable.records[row]->logK = logK;
    }
    // The one report of a run whose name takes 251 bytes: the message naming the limit.
    void ExpectNameOf251BytesRefused() {
        // Exactly one report must come, and only its start is checked, because rfind at 0
        // returning 0 is a prefix test. Callers wrap this in ASSERT_NO_FATAL_FAILURE since an
        // ASSERT here returns only from the helper.
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_EQ(driver_.Reports()[0].text.rfind(
                      "Output Filename is Too Long: a data object's name may have at most 250 "
                      "bytes, a letter beyond ASCII taking two to four (this one has 251).",
                      0),
                  0u)
            << driver_.Reports()[0].text;
    }
    // Model > Calculate, the output name typed (key by key when asked, as the keyboard gives the
    // letters to the field), Run pressed; answers the boxes of the run.
    void Run(const std::string& outputName, std::vector<int> answers = {}, bool keyByKey = false) {
        // Records are cleared so Reports holds only this run's boxes. Answers are scripted before
        // the command, so each box takes the next answer in order.
        driver_.ClearRecords();
        driver_.ScriptAnswers(answers);
        driver_.Queue(CMD_CALCULATE);
        driver_.RunUntilIdle();
        auto* window =
            static_cast<RunTimeManagerWindow*>(TestDriver::Find(RunTimeManagerWindow::kStringId));
        ASSERT_NE(window, nullptr);
        if (keyByKey)
            ASSERT_TRUE(TestDriver::TypeKeys(window->OutputNameField(), outputName));
        else
            ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), outputName));
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "Run")));
        driver_.RunUntilIdle();
    }
    bool ManagerOpen() const {
        // A finished run closes the manager, so finding it marks a refused or failed run.
        return TestDriver::Find(RunTimeManagerWindow::kStringId) != nullptr;
    }
    std::string Out(const std::string& name) const { return config_.output + "/" + name; }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* savedErrors_ = nullptr;
    TestDriver driver_;
};

TEST_F(CalculateThroughTheFrame, RunMakesTheDataObjectAndReplacesItOnlyWhenAsked) {
    // The first run of Lake must give no report, close the manager, and leave a descriptor of
    // eight tables, each present in the output folder.
    SelectAndScan();
    CompleteTheProblem();
    Run("Lake");
    EXPECT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    EXPECT_FALSE(ManagerOpen());
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, Out("Lake.TVD")), TvdStatus::kRead);
    EXPECT_EQ(d.tableCount, 8);
    for (const std::string& table : d.tableNames) EXPECT_TRUE(platform::FileExists(Out(table)));

    // Snapshot of the output folder, names with their bytes, to show that a cancelled rerun
    // changes nothing.
    const auto before = Listing(config_.output);
    Run("Lake", {ERA_CANCEL});
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].caption, "Duplicate Data Object");
    EXPECT_EQ(driver_.Reports()[0].text,
              "The Data Object: Lake.TVD is already present.\nDelete this Object and Continue?");
    EXPECT_TRUE(ManagerOpen());
    EXPECT_EQ(Listing(config_.output), before);
    // Sends Cancel straight to the manager so it is closed before the next Run queues Calculate.
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    // A run that fails leaves the object whole; its message and run log are shown.
    gRunConfiguration.maxIterations = 1;
    // One iteration makes the run fail: the first OK answers the duplicate box and the second the
    // failure message, giving two reports.
    Run("Lake", {ERA_OK, ERA_OK});
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].text, "The Number of Iterations has exceeded its Maximum");
    ASSERT_NE(gRunLogWindow, nullptr);
    EXPECT_NE(ReadWholeFile(Out("Lake.TVD")).find("Lake.hdr"), std::string::npos);
    auto after = Listing(config_.output);
    auto kept = before;
    // Exchange files and temporary .xxx names are dropped from both listings, so only the object's
    // own files are compared.
    for (auto* files : {&after, &kept}) {
        for (const char* exchange : {"tvx.1x1", "TVX.0X0"}) files->erase(exchange);
        std::erase_if(*files, [](const auto& file) { return IsTemporaryName(file.first, ".xxx"); });
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(ReadTvdDescriptor(d, Out("Lake.TVD")), TvdStatus::kRead);
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    gRunConfiguration.maxIterations = 100;
    // With the limit back at 100, the single OK replaces the object; the duplicate box is the only
    // report and the manager closes.
    Run("Lake", {ERA_OK});
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_FALSE(ManagerOpen());
    EXPECT_EQ(ReadTvdDescriptor(d, Out("Lake.TVD")), TvdStatus::kRead);
}

TEST_F(CalculateThroughTheFrame, EngineStatusesShowTheirMessageAndTheRunLog) {
    SelectAndScan();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    // Each case breaks the completed problem one way and gives the message the last report must
    // start with. The cases are a 200 M calcium total, a type-2 id inserted again at its group's
    // start, two more fixed entities on Ca(2+) and CO3, and a one-iteration limit.
    const Case cases[] = {
        {"a total of 200 M", [this] { gComponentTable.totals[Column("Ca(2+)")] = 200.0; },
         "ID Not Found for Input Data"},
        {"one species id twice",
         [this] {
             const int row = gSpeciesTable.GroupStart(2);
             const std::uint32_t id = gSpeciesTable.records[row]->id;
             ASSERT_EQ(gSpeciesTable.InsertSpecies(row, 2, id, Column("Ca(2+)")), 1);
         },
         "ID Not Found for Species"},
        {"calcite beside four fixed entities",
         [this] {
             FixedEntity(500020, Column("Ca(2+)"), -1.0);
             FixedEntity(500021, Column("CO3"), -1.0);
         },
         "Gibbs Phase Rule Violation"},
        {"one iteration", [] { gRunConfiguration.maxIterations = 1; },
         "The Number of Iterations has exceeded its Maximum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rescans with the kept selection and completes the problem again. The limit is
        // reset to 100 so one case's limit cannot carry into the next.
        SelectAndScan(false);
        CompleteTheProblem();
        gRunConfiguration.maxIterations = 100;
        c.prepare();
        Run("Erie", {ERA_OK});
        ASSERT_FALSE(driver_.Reports().empty());
        EXPECT_EQ(driver_.Reports().back().text.rfind(c.message, 0), 0u)
            << driver_.Reports().back().text;
        EXPECT_NE(gRunLogWindow, nullptr);
        // A failed run leaves no Erie descriptor and keeps the manager open.
        EXPECT_FALSE(platform::FileExists(Out("Erie.TVD")));
        ASSERT_TRUE(ManagerOpen());
        TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
        driver_.RunUntilIdle();
        EXPECT_FALSE(ManagerOpen());
        EXPECT_NE(gRunLogWindow, nullptr);  // Cancel closes the manager, not the log
    }
}

TEST_F(CalculateThroughTheFrame, ANameTooLongIsRefusedBeforeTheProblemIsChecked) {
    // No totals and no fixed entities yet: a run would stop at the checks.
    SelectAndScan();
    // 251 bytes is one over the limit. The refusal comes before the engine input is written, so no
    // TVX.0X0 appears in the output folder.
    Run(std::string(251, 'n').c_str());
    ASSERT_NO_FATAL_FAILURE(ExpectNameOf251BytesRefused());
    EXPECT_TRUE(ManagerOpen());
    EXPECT_FALSE(platform::FileExists(Out("TVX.0X0")));
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    CompleteTheProblem();
    // Exactly 250 bytes is accepted once the problem is complete.
    const std::string longest(250, 'n');
    Run(longest.c_str());
    EXPECT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    EXPECT_FALSE(ManagerOpen());
    TvdDescriptor d;
    EXPECT_EQ(ReadTvdDescriptor(d, Out(longest + ".TVD")), TvdStatus::kRead);
}

// The title the window system shows for a kit window: its frame's, or its MDI sub-window's.
QString ShownTitle(UI_WINDOW_OBJECT* window) {
    // Climbs from the native widget through its parents to the first top-level window or MDI
    // sub-window; returns an empty string when none is found.
    for (auto* w = static_cast<QWidget*>(window->NativeHandle()); w != nullptr;
         w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w) != nullptr) return w->windowTitle();
    }
    return {};
}

TEST_F(CalculateThroughTheFrame, NamesTypedBeyondAsciiNameTheObjectsFilesAndShowAsTyped) {
    const std::string river = "Flu\xC3\x9Fwasser";
    const std::string omega = "\xCE\xA9mega";
    SelectAndScan();
    CompleteTheProblem();
    // Every run in this test types the name key by key.
    const auto runTyped = [this](const std::string& name, std::vector<int> answers) {
        Run(name, std::move(answers), true);
    };
    // A run that fails shows its log in a window titled by the log's name.
    gRunConfiguration.maxIterations = 1;
    // The run fails with one iteration; its single report is the failure, and the log window's
    // title must contain the name plus .log.
    runTyped(omega, {ERA_OK});
    ASSERT_EQ(driver_.Reports().size(), 1u);
    ASSERT_NE(gRunLogWindow, nullptr);
    EXPECT_NE(ShownTitle(gRunLogWindow).indexOf(QString::fromUtf8((omega + ".log").c_str())), -1)
        << ShownTitle(gRunLogWindow).toStdString();
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    gRunConfiguration.maxIterations = 100;
    for (const std::string& name : {river, omega}) {
        SCOPED_TRACE(name);
        runTyped(name, {ERA_OK});
        EXPECT_FALSE(ManagerOpen());
        TvdDescriptor d;
        EXPECT_EQ(ReadTvdDescriptor(d, Out(name + ".TVD")), TvdStatus::kRead);
        EXPECT_TRUE(platform::FileExists(Out(name + ".hdr")));
    }
    // On disk every name is valid UTF-8: the letters as typed, none dropped or made Latin-1.
    std::set<std::string> onDisk;
    // On this platform native() gives the file name's raw bytes, so each name is checked as UTF-8
    // without any conversion.
    for (const auto& entry : fs::directory_iterator(config_.output)) {
        const std::string name = entry.path().filename().native();
        EXPECT_TRUE(base::IsValidUtf8(name)) << name;
        onDisk.insert(name);
    }
    for (const std::string& name : {river + ".TVD", river + ".hdr", omega + ".TVD", omega + ".hdr"})
        EXPECT_EQ(onDisk.count(name), 1u) << name;

    // A name is as long as its bytes: a letter that would take the 251st is refused with the
    // message, not cut.
    runTyped(std::string(249, 'n') + "\xC3\x9F", {});
    // 249 ASCII bytes plus a two-byte letter make 251, so the whole name is refused rather than
    // cut.
    ASSERT_NO_FATAL_FAILURE(ExpectNameOf251BytesRefused());
    ASSERT_TRUE(ManagerOpen());
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    // The Output Manager lists the objects with the letters typed.
    driver_.Queue(CMD_OUTPUT_MANAGER);
    // Reads the Output Manager's object list from its native combo box.
    driver_.RunUntilIdle();
    auto* manager =
        static_cast<OutputManagerWindow*>(TestDriver::Find(OutputManagerWindow::kStringId));
    ASSERT_NE(manager, nullptr);
    auto* list =
        qobject_cast<QComboBox*>(static_cast<QWidget*>(manager->ObjectList()->NativeHandle()));
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    for (const std::string& name : {river, omega})
        EXPECT_TRUE(shown.contains(QString::fromUtf8((name + ".TVD").c_str())))
            << name << " not in " << shown.join(QStringLiteral("|")).toStdString();
}

}  // namespace
