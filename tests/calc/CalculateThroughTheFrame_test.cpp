// A whole run through the real windows: component selection and scan, Model > Calculate, Run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/MainFrameWindow.h"
#include "calc/RunTimeManagerWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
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
    for (int id = 1; id <= kComponentCount; ++id)
        if (gComponentTable.names[id].Text() == std::string(name)) return id;
    ADD_FAILURE() << "no component " << name;
    return 0;
}

class CalculateThroughTheFrame : public tavrix_test::ShellTest {
  protected:
    CalculateThroughTheFrame() {
        for (const char* file : {"therm.dbf", "therm.cdx"})
            CopyGiven(std::string(TAVRIX_BINARY_DIR "/application/") + file,
                      config_.application + "/" + file);
        EXPECT_TRUE(gComponentTable.Load());
        savedErrors_ = gErrorSystem;
        gErrorSystem = &errors_;
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
    }
    ~CalculateThroughTheFrame() override {
        gErrorSystem = savedErrors_;
        App()->windowManager->SetMainWindow(nullptr);
        gSpeciesTable.Clear();
    }

    // Select Components: Ca(2+) and CO3 beside H2O and H(+) (when picking), then Scan THERMO.
    void SelectAndScan(bool picking = true) {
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
    int Column(const char* name) const { return gComponentTable.position[IdNamed(name)] - 1; }
    // The totals and the water and pH fixed entities that the tableau would add.
    void CompleteTheProblem() {
        gComponentTable.totals[Column("Ca(2+)")] = 1e-4;
        gComponentTable.totals[Column("CO3")] = 2e-3;
        FixedEntity(500001, Column("H2O"), 0.0);
        FixedEntity(500002, Column("H(+)"), 8.0);
    }
    void FixedEntity(std::uint32_t id, int column, double logK) {
        const int row = gSpeciesTable.GroupStart(3) + gSpeciesTable.counts[3];
        ASSERT_EQ(gSpeciesTable.InsertSpecies(row, 3, id, column), 1);
        gSpeciesTable.records[row]->logK = logK;
    }
    // Model > Calculate, the output name typed, Run pressed; answers the boxes of the run.
    void Run(const char* outputName, std::vector<int> answers = {}) {
        driver_.ClearRecords();
        driver_.ScriptAnswers(answers);
        driver_.Queue(CMD_CALCULATE);
        driver_.RunUntilIdle();
        auto* window =
            static_cast<RunTimeManagerWindow*>(TestDriver::Find(RunTimeManagerWindow::kStringId));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), outputName));
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "Run")));
        driver_.RunUntilIdle();
    }
    bool ManagerOpen() const {
        return TestDriver::Find(RunTimeManagerWindow::kStringId) != nullptr;
    }
    std::string Out(const std::string& name) const { return config_.output + "/" + name; }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* savedErrors_ = nullptr;
    TestDriver driver_;
};

TEST_F(CalculateThroughTheFrame, RunMakesTheDataObjectAndReplacesItOnlyWhenAsked) {
    SelectAndScan();
    CompleteTheProblem();
    Run("Lake");
    EXPECT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    EXPECT_FALSE(ManagerOpen());
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, Out("Lake.TVD")), TvdStatus::kRead);
    EXPECT_EQ(d.tableCount, 8);
    for (const std::string& table : d.tableNames) EXPECT_TRUE(platform::FileExists(Out(table)));

    const auto before = Listing(config_.output);
    Run("Lake", {ERA_CANCEL});
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].caption, "Duplicate Data Object");
    EXPECT_EQ(driver_.Reports()[0].text,
              "The Data Object: Lake.TVD is already present.\nDelete this Object and Continue?");
    EXPECT_TRUE(ManagerOpen());
    EXPECT_EQ(Listing(config_.output), before);
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    // A run that fails leaves the object whole; its message and run log are shown.
    gRunConfiguration.maxIterations = 1;
    Run("Lake", {ERA_OK, ERA_OK});
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].text, "The Number of Iterations has exceeded its Maximum");
    ASSERT_NE(gRunLogWindow, nullptr);
    EXPECT_NE(ReadWholeFile(Out("Lake.TVD")).find("Lake.hdr"), std::string::npos);
    auto after = Listing(config_.output);
    auto kept = before;
    for (auto* files : {&after, &kept}) {
        for (const char* exchange : {"tvx.1x1", "TVX.0X0"}) files->erase(exchange);
        std::erase_if(*files, [](const auto& file) { return IsTemporaryName(file.first, ".xxx"); });
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(ReadTvdDescriptor(d, Out("Lake.TVD")), TvdStatus::kRead);
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    gRunConfiguration.maxIterations = 100;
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
        SelectAndScan(false);
        CompleteTheProblem();
        gRunConfiguration.maxIterations = 100;
        c.prepare();
        Run("Erie", {ERA_OK});
        ASSERT_FALSE(driver_.Reports().empty());
        EXPECT_EQ(driver_.Reports().back().text.rfind(c.message, 0), 0u)
            << driver_.Reports().back().text;
        EXPECT_NE(gRunLogWindow, nullptr);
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
    Run(std::string(251, 'n').c_str());
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text.rfind("Output Filename is Too Long: a data object's name "
                                              "may have at most 250 characters (this one has "
                                              "251).",
                                              0),
              0u)
        << driver_.Reports()[0].text;
    EXPECT_TRUE(ManagerOpen());
    EXPECT_FALSE(platform::FileExists(Out("TVX.0X0")));
    TestDriver::Find(RunTimeManagerWindow::kStringId)->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();

    CompleteTheProblem();
    const std::string longest(250, 'n');
    Run(longest.c_str());
    EXPECT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    EXPECT_FALSE(ManagerOpen());
    TvdDescriptor d;
    EXPECT_EQ(ReadTvdDescriptor(d, Out(longest + ".TVD")), TvdStatus::kRead);
}

}  // namespace
