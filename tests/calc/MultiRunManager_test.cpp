// The MultiRun Manager and its variable dialogs driven headless, then run to a data object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/EngineCall.h"
#include "calc/MultiRunPoints.h"
#include "calc/MultiRunWindows.h"
#include "calc/TvdDescriptor.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "tablekit/TableKit.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/ScratchDirectory.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using kit::TestDriver;

/// The candidate name of the total of a problem column.
std::string Total(int column) {
    return std::string("Total Conc. of ") + gComponentTable.problemNames[column].Text();
}

/// Log C of every species table record of a data object, by component, observation and species.
std::map<std::tuple<int, long, long>, double> LogConcentrations(const std::string& folder,
                                                                const std::string& descriptor) {
    std::map<std::tuple<int, long, long>, double> values;
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, folder + "/" + descriptor) != TvdStatus::kRead) return values;
    CODE4 c4;
    code4init(&c4);
    for (int i = 0; i < d.componentCount; ++i) {
        DATA4* table = d4open(&c4, (folder + "/" + d.tableNames[i]).c_str());
        if (table == nullptr) continue;
        for (long r = 1; r <= d4recCount(table); ++r) {
            d4go(table, r);
            values[{i, f4long(d4fieldJ(table, 1)), f4long(d4fieldJ(table, 2))}] =
                f4double(d4fieldJ(table, 6));
        }
        d4close(table);
    }
    code4initUndo(&c4);
    return values;
}

std::string Shot(const char* name) {
    const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    return (shots / name).string();
}

class MultiRunManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ResetProblemWithOutput(scratch_.str(), out_));
        std::snprintf(gPointsFileName, sizeof gPointsFileName, "%s", kPointsName);
        BuildCarbonateProblem();
        gMultiRunSettings.kind = kSingleRun;
        gMultiRunSettings.Reset();
        CalcShell shell;
        shell.showMessage = [this](const std::string& text) { messages_.push_back(text); };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager;
        while (!manager->Windows().empty()) {
            UI_WINDOW_OBJECT* window = manager->Windows().front();
            manager->Subtract(window);
            delete window;
        }
        UI_WINDOW_OBJECT::eventManager->Clear();
        gMultiRunSettings.kind = kSingleRun;
        gMultiRunSettings.Reset();
        gSpeciesTable.Clear();
    }
    MultiRunManagerWindow* Open() {
        auto* window = new MultiRunManagerWindow();
        UI_WINDOW_OBJECT::windowManager->Add(window);
        driver_.RunUntilIdle();
        return window;
    }
    void Click(UI_WINDOW_OBJECT* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(TestDriver::Click(object));
        driver_.RunUntilIdle();
    }
    void ChooseKind(MultiRunManagerWindow* window, int kind) {
        ASSERT_TRUE(TestDriver::Choose(window->KindList(), kind));
        driver_.RunUntilIdle();
        ASSERT_EQ(gMultiRunSettings.kind, kind);
    }
    SelectVariablesDialog* OpenSelect(MultiRunManagerWindow* window) {
        Click(window->SelectButton());
        return static_cast<SelectVariablesDialog*>(
            TestDriver::Find(SelectVariablesDialog::kStringId));
    }
    /// Selects the candidate named name with a range through the select dialog.
    void Select(MultiRunManagerWindow* window, const std::string& name, const char* start,
                const char* end, const char* points, const char* shot = nullptr) {
        SelectVariablesDialog* dialog = OpenSelect(window);
        ASSERT_NE(dialog, nullptr);
        UI_WINDOW_OBJECT* item = TestDriver::FindByText(dialog->Candidates(), name);
        std::string offered;
        for (UI_WINDOW_OBJECT* candidate : dialog->Candidates()->Items())
            offered += "[" + TestDriver::Text(candidate) + "]";
        ASSERT_NE(item, nullptr) << name << " not among " << offered;
        ASSERT_TRUE(TestDriver::Focus(item));
        driver_.RunUntilIdle();
        if (start != nullptr) {
            ASSERT_TRUE(TestDriver::Type(dialog->StartField(), start));
        }
        if (end != nullptr) {
            ASSERT_TRUE(TestDriver::Type(dialog->EndField(), end));
        }
        if (points != nullptr && TestDriver::IsSelectable(dialog->PointsField())) {
            ASSERT_TRUE(TestDriver::Type(dialog->PointsField(), points));
        }
        if (shot != nullptr) {
            EXPECT_TRUE(TestDriver::Screenshot(dialog, Shot(shot)));
        }
        Click(TestDriver::FindByText(dialog, "OK"));
        EXPECT_EQ(TestDriver::Find(SelectVariablesDialog::kStringId), nullptr);
    }
    int Run(const char* name) {
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      name);
        return RunProblem();
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    TestDriver driver_;
    std::vector<std::string> messages_;
};

TEST_F(MultiRunManager, ATitrationSetUpInTheWindowsRunsToAnObjectOfItsPoints) {
    MultiRunManagerWindow* window = Open();
    EXPECT_FALSE(TestDriver::IsSelectable(window->SelectButton()));
    ChooseKind(window, kTitration);
    EXPECT_TRUE(TestDriver::IsSelectable(window->SelectButton()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->DeselectButton()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->FieldDataField()));
    Select(window, Total(2), "1.000E-05", "1.000E-03", "50", "multirun_select_variable.png");
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
    EXPECT_EQ(gMultiRunSettings.titrationPoints, 50);
    EXPECT_STREQ(gMultiRunSettings.summaryRows[0].text,
                 ("1         " + Total(2) + std::string(30 - Total(2).size(), ' ') +
                  "1.000E-05      1.000E-03      50       \r\n")
                     .c_str());
    EXPECT_TRUE(TestDriver::IsSelectable(window->DeselectButton()));
    EXPECT_TRUE(TestDriver::IsSelectable(window->EditButton()));
    EXPECT_NE(window->SummaryField()->Text().find("Titrant   Name"), std::string::npos);

    // A second titrant takes the shared points.
    SelectVariablesDialog* second = OpenSelect(window);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(TestDriver::IsSelectable(second->PointsField()));
    EXPECT_EQ(second->PointsField()->Value(), 50);
    Click(TestDriver::FindByText(second, "Cancel"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
    EXPECT_TRUE(TestDriver::Screenshot(window, Shot("multirun_manager_titration.png")));

    Click(TestDriver::FindByText(window, "OK"));
    EXPECT_EQ(TestDriver::Find(MultiRunManagerWindow::kStringId), nullptr);
    ASSERT_EQ(Run("ti"), 0) << (messages_.empty() ? "" : messages_[0]);
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/ti.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.observations, 50);
    EXPECT_EQ(d.kind, kTitration);

    // Every observation equals a single run at its point.
    const auto titration = LogConcentrations(out_, "ti.TVD");
    ASSERT_FALSE(titration.empty());
    const MultiRunPointRange range{1e-5, 1e-3, 50, true, false};
    const double total = gComponentTable.totals[2];
    gMultiRunSettings.kind = kSingleRun;
    gMultiRunSettings.Reset();
    int compared = 0;
    int lastDigit = 0;
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        // The point as the points file carries it (four significant digits).
        char point[32];
        std::snprintf(point, sizeof point, "%.3E", RangeValue(range, k));
        gComponentTable.totals[2] = std::strtod(point, nullptr);
        const std::string name = "s" + std::to_string(k);
        ASSERT_EQ(Run(name.c_str()), 0) << (messages_.empty() ? "" : messages_[0]);
        for (const auto& [key, logC] : LogConcentrations(out_, name + ".TVD")) {
            const auto [component, obs, species] = key;
            ASSERT_EQ(obs, 1);
            const auto found = titration.find({component, k + 1, species});
            ASSERT_NE(found, titration.end()) << component << " " << species;
            // The tables keep log C with four decimals; the two engine paths may round the
            // same concentration either way.
            EXPECT_NEAR(found->second, logC, 1.0001e-4) << component << " " << species;
            if (std::fabs(found->second - logC) > 1e-6) ++lastDigit;
            ++compared;
        }
    }
    gComponentTable.totals[2] = total;
    EXPECT_EQ(static_cast<std::size_t>(compared), titration.size());
    RecordProperty("LastDigitDifferences", lastDigit);
}

TEST_F(MultiRunManager, BadSetUpsAreRefusedWithAMessageAndNothingChanges) {
    MultiRunManagerWindow* window = Open();
    ChooseKind(window, kTitration);
    // A range of one point, and more observations than the engine takes, are refused.
    SelectVariablesDialog* dialog = OpenSelect(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(TestDriver::Type(dialog->PointsField(), "1"));
    EXPECT_FALSE(TestDriver::Type(dialog->PointsField(), "10000"));
    Click(TestDriver::FindByText(dialog, "Cancel"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 0);

    Select(window, Total(2), "1.000E-05", "1.000E-03", "5");
    Select(window, Total(3), "1.000E-04", "1.000E-03", nullptr);
    SelectVariablesDialog* third = OpenSelect(window);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(TestDriver::Choose(third->KindList(), kRowLogK));
    driver_.RunUntilIdle();
    ASSERT_GT(third->Candidates()->Count(), 1);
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
    ASSERT_TRUE(TestDriver::Focus(deselect->Variables()->Item(0)));
    driver_.RunUntilIdle();
    EXPECT_TRUE(TestDriver::Screenshot(deselect, Shot("multirun_deselect_variable.png")));
    Click(TestDriver::FindByText(deselect, "OK"));
    EXPECT_EQ(gMultiRunSettings.variableCount, 2);
    EXPECT_EQ(std::string(gMultiRunSettings.summaryRows[0].text).substr(0, 32),
              "1         " + Total(3) + std::string(32 - 10 - Total(3).size(), ' '));
    EXPECT_EQ(std::string(gMultiRunSettings.summaryRows[2].text), "3         NONE\r\n");

    // Editing the first titrant's points gives every titrant those points.
    Click(window->EditButton());
    auto* edit =
        static_cast<ChangeVariablesDialog*>(TestDriver::Find(ChangeVariablesDialog::kEditId));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(TestDriver::Focus(edit->Variables()->Item(0)));
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::Type(edit->PointsField(), "7"));
    EXPECT_TRUE(TestDriver::Screenshot(edit, Shot("multirun_edit_variable.png")));
    Click(TestDriver::FindByText(edit, "OK"));
    EXPECT_EQ(gMultiRunSettings.titrationPoints, 7);
    for (int line = 0; line < 2; ++line)
        EXPECT_NE(std::string(gMultiRunSettings.summaryRows[line].text).find(" 7 "),
                  std::string::npos)
            << gMultiRunSettings.summaryRows[line].text;
}

TEST_F(MultiRunManager, AFieldDataSpecialPastTheNinthVariableIsRefused) {
    gMultiRunSettings.kind = kFieldData;
    for (int column = 0; column < gComponentTable.selectedCount; ++column)
        ASSERT_EQ(AddMultiRunVariable(kRowComponentTotal, column, "c", 0, 0, 0), "");
    for (int row = 0; gMultiRunSettings.variableCount < 9; ++row) {
        ASSERT_LE(row, gSpeciesTable.lastIndex);
        ASSERT_EQ(AddMultiRunVariable(kRowLogK, row, "k", 0, 0, 0), "");
    }
    SelectVariablesDialog dialog;
    dialog.SelectVariableKind(kRowSpecial);
    EXPECT_EQ(dialog.Candidates()->Count(), 0);
    EXPECT_NE(AddMultiRunVariable(kRowSpecial, kSpecialTemperature, "Temperature", 0, 0, 0), "");
    EXPECT_EQ(gMultiRunSettings.specialVariables[kSpecialTemperature].variable, 0);
    EXPECT_EQ(gMultiRunSettings.variableCount, 9);
}

}  // namespace
}  // namespace calctest
