// The RunTime Manager driven headless: options into the configuration, Run to a data object.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "calc/CalcShell.h"
#include "calc/RunOptionsWindows.h"
#include "calc/RunTimeManagerWindow.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "model/TvdDescriptor.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/KitWindows.h"
#include "tests/support/ScratchDirectory.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using kit::TestDriver;

// Each test gets a fresh carbonate problem writing to out_, an MDI frame that hosts the manager
// window, and a message sink that collects every text shown into messages_. The greyed_ and
// succeeded_ counters record the manager's shell hooks.
class RunTimeManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // The problem reset has to succeed before anything is built on it, so a failure here stops
        // the test instead of running against a stale problem.
        ASSERT_TRUE(ResetProblemWithOutput(scratch_.str(), out_));
        BuildCarbonateProblem();
        frame_ = new UIW_WINDOW(0, 0, 110, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
        frame_->Add(new UIW_TITLE("Frame"));
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
        CalcShell shell;
        // The sink captures this, so it must be cleared in TearDown before the fixture is
        // destroyed.
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        InstallCalcShell(shell);
    }
    void TearDown() override {
        // Empty shell and sink, so no later test calls into this fixture's lambdas after the
        // fixture is gone.
        InstallCalcShell({});
        SetMessageSink({});
        // Windows, queued events and the species table are all global, so each is emptied here;
        // otherwise the next test would find this test's windows or species.
        tavrix_test::DeleteEveryWindow(UI_WINDOW_OBJECT::windowManager);
        UI_WINDOW_OBJECT::eventManager->Clear();
        gSpeciesTable.Clear();
    }
    // The hooks pair up: greying increments greyed_ and restoring decrements it, so greyed_ is
    // back at 0 once the window has closed by any route. RunUntilIdle lets the window finish
    // opening before the test reads its fields.
    RunTimeManagerWindow* Open() {
        RunTimeManagerShell shell;
        shell.greyEditorMenus = [this] { ++greyed_; };
        shell.restoreEditorMenus = [this] { --greyed_; };
        shell.runSucceeded = [this] { ++succeeded_; };
        auto* window = new RunTimeManagerWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }
    bool IsOpen() const { return TestDriver::Find(RunTimeManagerWindow::kStringId) != nullptr; }
    // The ASSERTs here return only from Press, not from the calling test, so a missing button is
    // reported and the test goes on.
    void Press(UIW_WINDOW* window, const char* text) {
        UI_WINDOW_OBJECT* button = TestDriver::FindByText(window, text);
        ASSERT_NE(button, nullptr) << text;
        ASSERT_TRUE(TestDriver::Click(button)) << text;
        driver_.RunUntilIdle();
    }

    tavrix_test::ScratchDirectory scratch_;
    // Members are initialised in declaration order, so scratch_ already exists when out_ is
    // derived from it.
    std::string out_ = scratch_ / "out";
    UIW_WINDOW* frame_ = nullptr;
    TestDriver driver_;
    std::vector<std::string> messages_;
    // 1 while a manager window is open, 0 after it closes.
    int greyed_ = 0;
    int succeeded_ = 0;
};

// The adsorption list opens showing the configured model (it opened blank).
TEST_F(RunTimeManager, TheAdsorptionListShowsTheConfiguredModel) {
    // A new window is opened for each model 0 to 4, and each one is cancelled before the next
    // opens.
    for (int model = 0; model < 5; ++model) {
        SCOPED_TRACE(model);
        gRunConfiguration.surfaceModel = model;
        RunTimeManagerWindow* window = Open();
        EXPECT_EQ(window->ModelList()->CurrentIndex(), model);
        EXPECT_EQ(window->ModelList()->Text(), RunTimeManagerWindow::kModelNames[model]);
        Press(window, "Cancel");
        ASSERT_FALSE(IsOpen());
    }
    // gRunConfiguration is global, so the model is set back for the tests that follow.
    gRunConfiguration.surfaceModel = kSurfaceNone;
}

TEST_F(RunTimeManager, OptionsGoToTheConfigurationAndRunMakesTheDataObject) {
    RunTimeManagerWindow* window = Open();
    // Opening greys the editor menus exactly once.
    EXPECT_EQ(greyed_, 1);
    // With the calculated ionic strength and no surface model, the strength field and the Options
    // button both start unselectable.
    EXPECT_FALSE(TestDriver::IsSelectable(window->IonicStrengthField()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->OptionsButton()));
    Press(window, "Fixed");
    EXPECT_EQ(gRunConfiguration.ionicStrengthMode, kIonicStrengthFixed);
    EXPECT_TRUE(TestDriver::IsSelectable(window->IonicStrengthField()));
    // Pressing Fixed a second time leaves the field selectable, so the button selects the mode
    // rather than toggling it.
    Press(window, "Fixed");
    EXPECT_TRUE(TestDriver::IsSelectable(window->IonicStrengthField()));
    ASSERT_TRUE(TestDriver::Type(window->IonicStrengthField(), "1.00E-02"));
    Press(window, "Calculated");
    EXPECT_FALSE(TestDriver::IsSelectable(window->IonicStrengthField()));
    // List index 1 is the triple layer model and index 0 is no model; Options is selectable only
    // when a model is chosen.
    ASSERT_TRUE(TestDriver::Choose(window->ModelList(), 1));
    driver_.RunUntilIdle();
    EXPECT_EQ(gRunConfiguration.surfaceModel, kSurfaceTripleLayer);
    EXPECT_TRUE(TestDriver::IsSelectable(window->OptionsButton()));
    ASSERT_TRUE(TestDriver::Choose(window->ModelList(), 0));
    driver_.RunUntilIdle();
    EXPECT_FALSE(TestDriver::IsSelectable(window->OptionsButton()));
    Press(window, "On");
    ASSERT_TRUE(TestDriver::Type(window->TemperatureField(), "30"));
    ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), "Lake"));

    const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(TestDriver::Screenshot(window, (shots / "runtime_manager.png").string()));

    Press(window, "Run");
    // The streamed text is built only when the expectation fails, and then messages_ is not empty,
    // so front() is valid.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(succeeded_, 1);
    EXPECT_EQ(greyed_, 0);
    // The typed temperature and strength reach the configuration once Run has succeeded.
    EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, 30.0);
    EXPECT_DOUBLE_EQ(gRunConfiguration.fixedIonicStrength, 1e-2);
    TvdDescriptor d;
    // The output name typed, Lake, becomes the descriptor Lake.TVD in out_.
    EXPECT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.tableCount, 8);
}

TEST_F(RunTimeManager, AFailedRunKeepsTheWindowAndItsValues) {
    RunTimeManagerWindow* window = Open();
    // An output name containing '|' makes the run fail.
    ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), "a|b"));
    Press(window, "Run");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(succeeded_, 0);
    // The refused run leaves the output folder empty, and the window stays open with its values.
    EXPECT_TRUE(fs::is_empty(out_));
    Press(window, "Cancel");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(greyed_, 0);
}

// A temperature the field refused is never stored: Cancel, Escape and the close box (whose route
// Ctrl+F4 takes) each show the field's message and keep the window; once the text is put right,
// each closes it with the value stored.
TEST_F(RunTimeManager, ARefusedValueKeepsTheWindowHoweverItIsClosed) {
    struct Case {
        const char* name;
        std::function<void(RunTimeManagerWindow*)> close;
    };
    const Case cases[] = {
        {"Cancel", [this](RunTimeManagerWindow* w) { Press(w, "Cancel"); }},
        {"Escape",
         [](RunTimeManagerWindow* w) {
             ASSERT_TRUE(TestDriver::PressKey(w->TemperatureField(), VK_ESCAPE));
         }},
        {"close box",
         [](RunTimeManagerWindow* w) {
             ASSERT_TRUE(TestDriver::PressKey(w->TemperatureField(), VK_F4, TestDriver::kControl));
         }},
    };
    // Temperature corrections are switched on for this test only and switched off again at the
    // end.
    gRunConfiguration.temperatureCorrections = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temperature is reset for each case, so the unchanged value checked below is always
        // 25.
        gRunConfiguration.temperature = 25.0;
        RunTimeManagerWindow* window = Open();
        // Only reports raised after this point are counted, one per refusal.
        driver_.ClearRecords();
        ASSERT_TRUE(TestDriver::TypeKeys(window->TemperatureField(), "150"));
        c.close(window);
        driver_.RunUntilIdle();
        EXPECT_TRUE(IsOpen());
        // 150 is refused with a single report that names the temperature, whichever way the close
        // is tried.
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_NE(driver_.Reports()[0].text.find("Temp"), std::string::npos)
            << driver_.Reports()[0].text;
        EXPECT_EQ(gRunConfiguration.temperature, 25.0);

        ASSERT_TRUE(TestDriver::TypeKeys(window->TemperatureField(), "12"));
        c.close(window);
        driver_.RunUntilIdle();
        EXPECT_FALSE(IsOpen());
        // Still one report: a close with an accepted value raises none.
        EXPECT_EQ(driver_.Reports().size(), 1u);
        EXPECT_EQ(gRunConfiguration.temperature, 12.0);
        EXPECT_EQ(greyed_, 0);
    }
    gRunConfiguration.temperatureCorrections = 0;
}

// The screenshots folder is created on demand under the build directory, and the full path of the
// named file is returned.
std::string Shot(const char* name) {
    const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    return (shots / name).string();
}

TEST_F(RunTimeManager, CriteriaTheEngineInputCannotCarryAreRefused) {
    RunTimeManagerWindow* window = Open();
    Press(window, "Criteria");
    auto* criteria = static_cast<ConvergenceCriteriaWindow*>(
        TestDriver::Find(ConvergenceCriteriaWindow::kStringId));
    ASSERT_NE(criteria, nullptr);
    EXPECT_TRUE(TestDriver::Screenshot(criteria, Shot("convergence_criteria.png")));
    // The whole configuration is copied, so the values of a refused OK can be compared afterwards.
    const RunConfiguration before = gRunConfiguration;
    // 0.001 has three decimals; the dialog refuses it and keeps the stored threshold.
    ASSERT_TRUE(TestDriver::Type(criteria->ThresholdField(), "0.001"));
    Press(criteria, "OK");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("two decimals"), std::string::npos);
    EXPECT_NE(TestDriver::Find(ConvergenceCriteriaWindow::kStringId), nullptr);
    EXPECT_EQ(gRunConfiguration.reportThreshold, before.reportThreshold);
    ASSERT_TRUE(TestDriver::Type(criteria->ThresholdField(), "0.05"));
    // 2.5E-07 has two significant digits and is refused; 3.00E-07 has one and is accepted.
    ASSERT_TRUE(TestDriver::Type(criteria->MassBalanceField(), "2.5E-07"));
    Press(criteria, "OK");
    EXPECT_NE(messages_.back().find("one significant digit"), std::string::npos);
    ASSERT_TRUE(TestDriver::Type(criteria->MassBalanceField(), "3.00E-07"));
    ASSERT_TRUE(TestDriver::Type(criteria->IterationsField(), "250"));
    Press(criteria, "OK");
    EXPECT_EQ(TestDriver::Find(ConvergenceCriteriaWindow::kStringId), nullptr);
    EXPECT_EQ(gRunConfiguration.reportThreshold, 0.05);
    EXPECT_EQ(gRunConfiguration.massBalanceEpsilon, 3e-7);
    EXPECT_EQ(gRunConfiguration.maxIterations, 250);
}

// Enter in a field presses OK with the value typed, Escape presses Cancel, in both option
// dialogs (Enter did nothing there).
TEST_F(RunTimeManager, EnterPressesOkAndEscapeCancelsInTheOptionDialogs) {
    gRunConfiguration.surfaceModel = kSurface2Layer;
    // Surface parameters are indexed by the model minus one, so the triple layer model's sit at
    // index 0.
    double* twoLayer = gRunConfiguration.surfaceParameters[kSurface2Layer - 1];
    // These values pass the surface check, so Enter with a new area is accepted rather than
    // refused.
    twoLayer[kSurfaceArea] = 600.0;
    twoLayer[kSolidsConcentration] = 1.0;
    twoLayer[kCapacitance1] = 0.0;
    twoLayer[kCapacitance2] = 0.0;
    RunTimeManagerWindow* window = Open();
    struct Case {
        const char* button;
        const char* stringId;
        std::function<UI_WINDOW_OBJECT*(UI_WINDOW_OBJECT*)> field;
        // Reads the stored value as a double, so iterations and area are compared the same way.
        std::function<double()> stored;
    };
    const Case cases[] = {
        {"Criteria", ConvergenceCriteriaWindow::kStringId,
         [](UI_WINDOW_OBJECT* w) -> UI_WINDOW_OBJECT* {
             return static_cast<ConvergenceCriteriaWindow*>(w)->IterationsField();
         },
         [] { return static_cast<double>(gRunConfiguration.maxIterations); }},
        {"Options", SurfaceParametersWindow::kStringId,
         [](UI_WINDOW_OBJECT* w) -> UI_WINDOW_OBJECT* {
             return static_cast<SurfaceParametersWindow*>(w)->AreaField();
         },
         [twoLayer] { return twoLayer[kSurfaceArea]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const double before = c.stored();
        Press(window, c.button);
        UI_WINDOW_OBJECT* dialog = TestDriver::Find(c.stringId);
        ASSERT_NE(dialog, nullptr);
        // After typing 7, Escape closes the dialog and stores nothing.
        ASSERT_TRUE(TestDriver::TypeKeys(c.field(dialog), "7"));
        ASSERT_TRUE(TestDriver::PressKey(c.field(dialog), VK_ESCAPE));
        driver_.RunUntilIdle();
        EXPECT_EQ(TestDriver::Find(c.stringId), nullptr);
        EXPECT_EQ(c.stored(), before);

        Press(window, c.button);
        dialog = TestDriver::Find(c.stringId);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(TestDriver::TypeKeys(c.field(dialog), "250"));
        // After typing 250, Enter closes the dialog and stores 250 in both dialogs.
        ASSERT_TRUE(TestDriver::PressKey(c.field(dialog), VK_RETURN));
        driver_.RunUntilIdle();
        EXPECT_EQ(TestDriver::Find(c.stringId), nullptr);
        EXPECT_EQ(c.stored(), 250.0);
    }
    // front() is read only on failure, when there is at least one message.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    gRunConfiguration.surfaceModel = kSurfaceNone;
}

TEST_F(RunTimeManager, SurfaceParametersOfEachModel) {
    // Each component takes the next column, is marked selected, gets its 1-based position, and is
    // recorded at that column.
    for (int id : {kCoulombicId, kFeStrongSiteId}) {
        const int column = gComponentTable.selectedCount++;
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = column + 1;
        gComponentTable.componentIds[column] = id;
    }
    double* triple = gRunConfiguration.surfaceParameters[0];
    triple[kSurfaceArea] = 100.0;
    triple[kSolidsConcentration] = 10.0;
    triple[kCapacitance1] = 0.01136;
    triple[kCapacitance2] = 0.002;
    RunTimeManagerWindow* window = Open();
    const char* expectedChecks[4] = {"14", "1235", "124", "124"};
    for (int model = 1; model <= 4; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(TestDriver::Choose(window->ModelList(), model));
        driver_.RunUntilIdle();
        Press(window, "Options");
        auto* surface = static_cast<SurfaceParametersWindow*>(
            TestDriver::Find(SurfaceParametersWindow::kStringId));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(TestDriver::Screenshot(
            surface, Shot(("surface_parameters_model_" + std::to_string(model) + ".png").c_str())));
        EXPECT_EQ(surface->CheckedLines(), expectedChecks[model - 1]);
        // Area is selectable for every model except 2; C1 only for models 1 and 4; C2 only for
        // model 1.
        EXPECT_EQ(TestDriver::IsSelectable(surface->AreaField()), model != 2);
        EXPECT_EQ(TestDriver::IsSelectable(surface->C1Field()), model == 1 || model == 4);
        EXPECT_EQ(TestDriver::IsSelectable(surface->C2Field()), model == 1);
        if (model == 1) {
            // C1 is shown as stored × 96500 / (area × solids): 0.01136 × 96500 / (100 × 10) ≈
            // 1.0962.
            EXPECT_NEAR(surface->C1Field()->Value(), 0.01136 * 96500 / 1000, 1e-12);
            // OK converts the shown value back, so C1 returns to 0.01136. Only the two
            // capacitances may change, so they are copied into the snapshot before the byte
            // comparison.
            RunConfiguration before = gRunConfiguration;
            Press(surface, "OK");
            EXPECT_NEAR(triple[kCapacitance1], 0.01136, 1e-15);
            before.surfaceParameters[0][kCapacitance1] = triple[kCapacitance1];
            before.surfaceParameters[0][kCapacitance2] = triple[kCapacitance2];
            EXPECT_EQ(std::memcmp(&before, &gRunConfiguration, sizeof before), 0);
            // OK has already closed the dialog, so the Cancel checks below are skipped.
            continue;
        }
        if (model == 2) {
            EXPECT_EQ(surface->SolidsField()->Value(), 0.0);  // no Fe(3+)
        }
        // Cancel must leave every byte of the configuration unchanged and close the dialog.
        const RunConfiguration before = gRunConfiguration;
        Press(surface, "Cancel");
        EXPECT_EQ(std::memcmp(&before, &gRunConfiguration, sizeof before), 0);
        EXPECT_EQ(TestDriver::Find(SurfaceParametersWindow::kStringId), nullptr);
    }
}

TEST_F(RunTimeManager, TripleLayerCapacitancesFollowTheAreaStored) {
    gRunConfiguration.surfaceModel = kSurfaceTripleLayer;
    double* triple = gRunConfiguration.surfaceParameters[0];
    triple[kSurfaceArea] = 100.0;
    triple[kSolidsConcentration] = 10.0;
    // Stored as 1.1 × 1000 / 96500 ≈ 0.0114, which shows 1.1 at area 100 and solids 10.
    triple[kCapacitance1] = 1.1 * 1000 / 96500;
    triple[kCapacitance2] = 0.2 * 1000 / 96500;
    RunTimeManagerWindow* window = Open();
    Press(window, "Options");
    auto* surface =
        static_cast<SurfaceParametersWindow*>(TestDriver::Find(SurfaceParametersWindow::kStringId));
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(TestDriver::Type(surface->AreaField(), "200"));
    // At area 200, the stored C1 becomes 1.1 × 2000 / 96500 ≈ 0.0228, so the shown 1.1 is kept.
    Press(surface, "OK");
    EXPECT_EQ(triple[kSurfaceArea], 200.0);
    // The engine descales by the area and solids it is given: it uses the 1.1 F/m2 shown.
    EXPECT_NEAR(triple[kCapacitance1] * 96500 / (200.0 * 10.0), 1.1, 1e-12);
    ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), "tl"));
}

// Opened on a model without parameters (none is reachable from the Options button), OK closes
// the window and stores nothing.
TEST_F(RunTimeManager, SurfaceOkOutsideTheFourModelsClosesAndStoresNothing) {
    // Models 0 and 5 lie outside 1 to 4. The dialog is created directly because the Options button
    // cannot open it for these models.
    for (int model : {0, 5}) {
        SCOPED_TRACE(model);
        gRunConfiguration.surfaceModel = model;
        const RunConfiguration before = gRunConfiguration;
        auto* surface = new SurfaceParametersWindow();
        UI_WINDOW_OBJECT::windowManager->Add(surface);
        driver_.RunUntilIdle();
        ASSERT_NE(TestDriver::Find(SurfaceParametersWindow::kStringId), nullptr);
        TestDriver::Type(surface->AreaField(), "5");
        Press(surface, "OK");
        EXPECT_EQ(TestDriver::Find(SurfaceParametersWindow::kStringId), nullptr);
        // OK closes the dialog, leaves the configuration byte for byte as it was, and shows no
        // message.
        EXPECT_EQ(std::memcmp(&before, &gRunConfiguration, sizeof before), 0);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST(RunOptions, WhatTheEngineInputCarries) {
    EXPECT_TRUE(CriteriaRefusal(1e-7, 5e-8, 0.01).empty());
    // 2.5e-7 has two significant digits and is refused; 0.004 and 0.0151 each have more than two
    // decimals and are refused.
    EXPECT_FALSE(CriteriaRefusal(2.5e-7, 1e-7, 0.01).empty());
    EXPECT_FALSE(CriteriaRefusal(1e-7, 1e-7, 0.004).empty());
    EXPECT_FALSE(CriteriaRefusal(1e-7, 1e-7, 0.0151).empty());
    EXPECT_TRUE(SurfaceRefusal(3, 600.0, 1.0, 0.0, 0.0).empty());
    // 600.25 is refused while 600.0 passes; for model 4, 1.234 is refused.
    EXPECT_FALSE(SurfaceRefusal(3, 600.25, 1.0, 0.0, 0.0).empty());
    EXPECT_FALSE(SurfaceRefusal(4, 600.0, 1.0, 1.234, 0.0).empty());
    EXPECT_TRUE(SurfaceRefusal(1, 100.0, 10.0, 1.1, 0.2).empty());
    // With a zero third argument the shown capacitance comes out 0, and the stored one is the last
    // argument, 0.7.
    EXPECT_EQ(ShownCapacitance(1, 0.5, 0.0, 10.0), 0.0);
    EXPECT_EQ(StoredCapacitance(1, 1.0, 0.0, 10.0, 0.7), 0.7);
}

}  // namespace
}  // namespace calctest
