// Every field of the windows that takes a number, given a value it does not take: typed and left
// as it is, then Run, OK or Close pressed. The field's message is told, the field keeps the
// text for correcting, and nothing runs or is stored with a value other than the one shown.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/RunOptionsWindows.h"
#include "calc/RunTimeManagerWindow.h"
#include "calc/SelectVariablesDialog.h"
#include "editors/CalculationWizardWindow.h"
#include "editors/Co2WizardWindow.h"
#include "editors/ComponentInfoDialog.h"
#include "editors/ComponentSelectionWindow.h"
#include "editors/RedoxWizardWindow.h"
#include "model/Commands.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "tests/app/RoadSupport.h"

namespace {

using kit::TestDriver;
using road_test::Column;
using road_test::IdNamed;

// The wizard's pages in the order of their tabs.
enum WizardTab { kCo2Tab = 2, kRedoxTab = 4 };

// One refused value: what is typed and the message that refuses it.
struct Refusal {
    const char* typed;
    const char* message;
};

class FieldRefusal : public road_test::RoadTest {
  protected:
    FieldRefusal() : RoadTest("field_refusal") {
        MakeFrame();
        Menu(CMD_SELECT_COMPONENTS);
        auto* selection = Open<ComponentSelectionWindow>(ComponentSelectionWindow::kStringId);
        EXPECT_NE(selection, nullptr);
        if (selection == nullptr) return;
        for (const char* name : {"e(-)", "Ca(2+)", "CO3"})
            Click(selection->ComponentButton(IdNamed(name)));
        Press(selection, " Scan THERMO");
        gComponentTable.totals[Column("Ca(2+)")] = 1e-3;
    }
    void Menu(EVENT_TYPE command) {
        driver_.Queue(command);
        driver_.RunUntilIdle();
    }
    RunTimeManagerWindow* RunTimeManager() {
        if (auto* open = Open<RunTimeManagerWindow>(RunTimeManagerWindow::kStringId)) return open;
        Menu(CMD_CALCULATE);
        return Open<RunTimeManagerWindow>(RunTimeManagerWindow::kStringId);
    }

    // Types each refused value into the field, leaves it there and presses the button: the
    // message is told once, the field shows the text, and stillThere (the window open, nothing
    // stored) holds. The field then gets a value it takes.
    void ExpectRefusals(UI_WINDOW_OBJECT* window, UI_WINDOW_OBJECT* field,
                        const std::vector<Refusal>& refusals, const std::string& button,
                        const std::function<bool()>& nothingDone, const std::string& good) {
        ASSERT_NE(field, nullptr);
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(TestDriver::Text(window)) + " / " + r.typed);
            driver_.ClearRecords();
            driver_.ScriptAnswers({ERA_OK});
            ASSERT_TRUE(TestDriver::TypeKeys(field, r.typed));
            Press(window, button);
            ASSERT_EQ(driver_.Reports().size(), 1u);
            EXPECT_EQ(driver_.Reports()[0].text, r.message);
            EXPECT_EQ(TestDriver::Text(field), r.typed) << "kept for correcting";
            EXPECT_TRUE(nothingDone());
            EXPECT_EQ(TestDriver::FocusedObject(), field);
        }
        ASSERT_TRUE(TestDriver::TypeKeys(field, good));
    }
};

TEST_F(FieldRefusal, RunTimeManagerRunsWithNoRefusedValue) {
    RunTimeManagerWindow* manager = RunTimeManager();
    ASSERT_NE(manager, nullptr);
    Type(manager->OutputNameField(), "river");
    Press(manager, "Fixed");
    Press(manager, "On");
    const double temperature = gRunConfiguration.temperature;
    const double strength = gRunConfiguration.fixedIonicStrength;
    auto nothingRan = [&] {
        return Open(RunTimeManagerWindow::kStringId) == manager &&
               gRunConfiguration.temperature == temperature &&
               gRunConfiguration.fixedIonicStrength == strength &&
               !std::filesystem::exists(Out("river.TVD"));
    };
    ExpectRefusals(manager, manager->TemperatureField(),
                   {{"150", "Temp. (°C) takes a number from 0 to 100; \"150\" is not one."},
                    {"-1", "Temp. (°C) takes a number from 0 to 100; \"-1\" is not one."},
                    {"warm", "Temp. (°C) takes a number from 0 to 100; \"warm\" is not one."},
                    {"nan", "Temp. (°C) takes a number from 0 to 100; \"nan\" is not one."}},
                   "Run", nothingRan, "12");
    ExpectRefusals(manager, manager->IonicStrengthField(),
                   {{"0.6", "µ (molar) takes a number from 0 to 0.5; \"0.6\" is not one."},
                    {"", "µ (molar) takes a number from 0 to 0.5; it is empty."}},
                   "Run", nothingRan, "0.01");
    // Escape is Cancel, which keeps the fields: it too waits for a value the field takes.
    driver_.ClearRecords();
    driver_.ScriptAnswers({ERA_OK});
    TestDriver::TypeKeys(manager->TemperatureField(), "101");
    TestDriver::PressKey(manager->TemperatureField(), VK_ESCAPE);
    driver_.RunUntilIdle();
    EXPECT_EQ(Open(RunTimeManagerWindow::kStringId), manager);
    EXPECT_EQ(driver_.Reports().size(), 1u);
    TestDriver::TypeKeys(manager->TemperatureField(), "5.25");
    TestDriver::PressKey(manager->TemperatureField(), VK_ESCAPE);
    driver_.RunUntilIdle();
    EXPECT_EQ(Open(RunTimeManagerWindow::kStringId), nullptr);
    EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, 5.25);
    EXPECT_DOUBLE_EQ(gRunConfiguration.fixedIonicStrength, 0.01);
}

TEST_F(FieldRefusal, CriteriaAndSurfaceWindowsStoreNoRefusedValue) {
    RunTimeManagerWindow* manager = RunTimeManager();
    ASSERT_NE(manager, nullptr);
    Press(manager, "Criteria");
    auto* criteria = FrontDialog<ConvergenceCriteriaWindow>();
    ASSERT_NE(criteria, nullptr);
    const RunConfiguration before = gRunConfiguration;
    auto unchanged = [&] {
        return FrontDialog<ConvergenceCriteriaWindow>() == criteria &&
               gRunConfiguration.massBalanceEpsilon == before.massBalanceEpsilon &&
               gRunConfiguration.ionicStrengthEpsilon == before.ionicStrengthEpsilon &&
               gRunConfiguration.reportThreshold == before.reportThreshold &&
               gRunConfiguration.maxIterations == before.maxIterations;
    };
    ExpectRefusals(
        criteria, criteria->MassBalanceField(),
        {{"0", "Epsilon for Mass Balance takes a number of 1e-7 or more; \"0\" is not one."},
         {"1e400",
          "Epsilon for Mass Balance takes a number of 1e-7 or more; \"1e400\" is not one."},
         {"inf", "Epsilon for Mass Balance takes a number of 1e-7 or more; \"inf\" is not one."}},
        "OK", unchanged, "1e-5");
    ExpectRefusals(
        criteria, criteria->IonicStrengthField(),
        {{"1e-8",
          "Epsilon for Ionic Strength takes a number of 1e-7 or more; \"1e-8\" is not one."}},
        "OK", unchanged, "1e-4");
    ExpectRefusals(criteria, criteria->ThresholdField(),
                   {{"0.5",
                     "Threshold for Reporting Percentages takes a number from 1e-3 to 0.1; "
                     "\"0.5\" is not one."}},
                   "OK", unchanged, "0.01");
    ExpectRefusals(criteria, criteria->IterationsField(),
                   {{"0",
                     "Maximum Number of Iterations takes a whole number from 1 to 1000; \"0\" "
                     "is not one."},
                    {"2.5",
                     "Maximum Number of Iterations takes a whole number from 1 to 1000; "
                     "\"2.5\" is not one."}},
                   "OK", unchanged, "200");
    Press(criteria, "OK");
    EXPECT_EQ(FrontDialog<ConvergenceCriteriaWindow>(), nullptr);
    EXPECT_EQ(gRunConfiguration.maxIterations, 200);

    ASSERT_TRUE(TestDriver::Choose(manager->ModelList(), kSurfaceConstCapacitance));
    Press(manager, "Options");
    auto* surface = FrontDialog<SurfaceParametersWindow>();
    ASSERT_NE(surface, nullptr);
    const double* p = gRunConfiguration.surfaceParameters[kSurfaceConstCapacitance - 1];
    const double area = p[kSurfaceArea];
    auto kept = [&] {
        return FrontDialog<SurfaceParametersWindow>() == surface && p[kSurfaceArea] == area;
    };
    ExpectRefusals(surface, surface->AreaField(),
                   {{"-1", "Surface Area (m2/g) takes a number of 0 or more; \"-1\" is not one."}},
                   "OK", kept, "600");
    ExpectRefusals(surface, surface->C1Field(),
                   {{"31", "C1 (F/m2) takes a number from 0 to 30; \"31\" is not one."},
                    {"1,5", "C1 (F/m2) takes a number from 0 to 30; \"1,5\" is not one."}},
                   "OK", kept, "1.5");
}

TEST_F(FieldRefusal, WizardStoresNoRefusedValue) {
    RunTimeManagerWindow* manager = RunTimeManager();
    ASSERT_NE(manager, nullptr);
    Press(manager, "Wizard");
    auto* wizard = FrontDialog<CalculationWizardWindow>();
    ASSERT_NE(wizard, nullptr);
    const double calcium = gComponentTable.totals[Column("Ca(2+)")];
    auto open = [&] {
        return FrontDialog<CalculationWizardWindow>() == wizard &&
               gComponentTable.totals[Column("Ca(2+)")] == calcium;
    };
    UIW_REAL* total = wizard->TotalsPage()->RowField(0);
    ASSERT_EQ(TestDriver::Text(wizard->TotalsPage()->RowPrompt(0)), "Ca(2+)");
    ExpectRefusals(
        wizard, total,
        {{"abc", "Total C (M) of Ca(2+) takes a number from 0.0 to 100.0; \"abc\" is not one."},
         {"-2.5e-4",
          "Total C (M) of Ca(2+) takes a number from 0.0 to 100.0; \"-2.5e-4\" is not one."},
         {"150", "Total C (M) of Ca(2+) takes a number from 0.0 to 100.0; \"150\" is not one."}},
        "&OK", open, "2e-3");

    // The CO2 page's pH, with the estimate on, and its log PCO2; the Redox page's DO.
    Co2WizardWindow* co2 = wizard->Co2Page();
    wizard->Notebook()->SetCurrentPage(kCo2Tab);
    Click(co2->OpenButton());
    ExpectRefusals(wizard, co2->LogPco2Field(),
                   {{"1", "Log PCO2 takes a number of 0 or less; \"1\" is not one."}}, "&OK", open,
                   "-3.5");
    Click(co2->ClosedButton());
    Click(co2->EstimateBox());
    ExpectRefusals(wizard, co2->PhField(), {{"15", "pH values need to be between 0 and 14."}},
                   "&OK", open, "7.6");
    RedoxWizardWindow* redox = wizard->RedoxPage();
    wizard->Notebook()->SetCurrentPage(kRedoxTab);
    Click(redox->ChoiceButton(RedoxWizardWindow::kFixedO2));
    ExpectRefusals(wizard, redox->DoField(), {{"-1", "Values for DO cannot be negative"}}, "&OK",
                   open, "8");
    Press(wizard, "&OK");
    EXPECT_EQ(FrontDialog<CalculationWizardWindow>(), nullptr);
    EXPECT_DOUBLE_EQ(gComponentTable.totals[Column("Ca(2+)")], 2e-3);
}

TEST_F(FieldRefusal, MultiRunVariableTakesOnlyTheShownValues) {
    gMultiRunSettings.kind = kTitration;
    RunTimeManagerWindow* manager = RunTimeManager();
    ASSERT_NE(manager, nullptr);
    Press(manager, "MultiRun");
    UI_WINDOW_OBJECT* multiRun = TestDriver::Find("MULTIRUN");
    ASSERT_NE(multiRun, nullptr);
    Press(multiRun, " Select Variable");
    auto* select = FrontDialog<SelectVariablesDialog>();
    ASSERT_NE(select, nullptr);
    ASSERT_GT(select->Candidates()->Count(), 0);
    Click(select->Candidates()->Item(0));
    auto noVariable = [&] {
        return FrontDialog<SelectVariablesDialog>() == select &&
               gMultiRunSettings.variableCount == 0;
    };
    ExpectRefusals(
        select, select->PointsField(),
        {{"20000", "No. of Points takes a whole number from 2 to 9999; \"20000\" is not one."},
         {"1", "No. of Points takes a whole number from 2 to 9999; \"1\" is not one."}},
        "OK", noVariable, "11");
    ExpectRefusals(
        select, select->StartField(),
        {{"-1e-3", "Starting Value takes a number of 0.0 or more; \"-1e-3\" is not one."}}, "OK",
        noVariable, "1e-4");
    TestDriver::TypeKeys(select->EndField(), "1e-2");
    Press(select, "OK");
    EXPECT_EQ(FrontDialog<SelectVariablesDialog>(), nullptr);
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
}

TEST_F(FieldRefusal, TableauCellKeepsItsRefusedTextAndTheWindowOpen) {
    Menu(CMD_TABLEAU_AQUEOUS);
    auto* tableau = Open<TableauWindow>(TableauWindow::kStringId);
    ASSERT_NE(tableau, nullptr);
    GridTable* therm = tableau->ThermTable();
    therm->SetCurrentRecord(0);
    driver_.RunUntilIdle();
    UI_WINDOW_OBJECT* cell = therm->RecordObject()->Get("DATA_FIELD");
    const SpeciesRecord& first = *gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesAqueous)];
    const double logK = first.logK;
    std::string name(first.name, strnlen(first.name, sizeof first.name));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string refusal = "Log K of " + name + " takes a number from -1000.0 to 1000.0; ";
    auto open = [&] {
        return Open<TableauWindow>(TableauWindow::kStringId) == tableau &&
               gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesAqueous)]->logK == logK;
    };
    const std::string tooLarge = refusal + "\"1e5\" is not one.";
    const std::string notANumber = refusal + "\"x\" is not one.";
    ExpectRefusals(tableau, cell, {{"1e5", tooLarge.c_str()}, {"x", notANumber.c_str()}}, "Close",
                   open, "-13.9");
    Press(tableau, "Close");
    EXPECT_EQ(Open(TableauWindow::kStringId), nullptr);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesAqueous)]->logK, -13.9);
}

}  // namespace
