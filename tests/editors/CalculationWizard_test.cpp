// The Calculation Wizard run headless over problems scanned from the generated database.
#include <gtest/gtest.h>

#include "editors/WizardChemistry.h"
#include "tests/editors/WizardTestSupport.h"

using kit::TestDriver;

namespace {

using namespace wizard_test;

class Wizard : public WizardTest {};

TEST_F(Wizard, CancelAfterChangingEveryPageLeavesTheProblemAsSaved) {
    Scan({kElectronId, kWaterId, kProtonId, kCalcium, kCarbonateId});
    SetTotal(kCalcium, 1e-3);
    const std::string before = Saved();
    const int records = gSpeciesTable.RecordCount();
    CalculationWizardWindow* wizard = Open();
    Type(wizard->TotalsPage()->RowField(0), "2.5e-3");
    ShowPage(wizard, kPhTab);
    Type(wizard->PhPage()->PhField(), "8.2");
    ShowPage(wizard, kCo2Tab);
    Click(wizard->Co2Page()->OpenButton());
    Type(wizard->Co2Page()->LogPco2Field(), "-3.5");
    ShowPage(wizard, kSolidsTab);
    ASSERT_TRUE(wizard->SolidsPage()->IsActive());
    Click(wizard->SolidsPage()->AllOffButton());
    Click(wizard->SolidsPage()->RowButton(1));
    ShowPage(wizard, kRedoxTab);
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedO2));
    Type(wizard->RedoxPage()->DoField(), "8");
    Press(wizard, "&Cancel");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr);
    EXPECT_EQ(gSpeciesTable.RecordCount(), records);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(driver_.Reports().size(), 0u);
}

TEST_F(Wizard, ScreenshotsOfEveryPage) {
    Scan({kElectronId, kWaterId, kProtonId, kCalcium, kCarbonateId, kSodium});
    CalculationWizardWindow* wizard = Open();
    const char* names[] = {"totals", "ph", "co2", "solids", "redox"};
    ShowPage(wizard, kCo2Tab);
    Click(wizard->Co2Page()->EstimateBox());
    ShowPage(wizard, kRedoxTab);
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedO2));
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(names[tab]);
        ShowPage(wizard, tab);
        EXPECT_TRUE(
            TestDriver::Screenshot(wizard, Screenshots() + "/wizard_" + names[tab] + ".png"));
    }
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kNeither));
    EXPECT_TRUE(TestDriver::Screenshot(wizard, Screenshots() + "/wizard_redox_neither.png"));
}

TEST_F(Wizard, EnterIsOkAndEscapeIsCancel) {
    Scan({kWaterId, kProtonId, kCalcium});
    CalculationWizardWindow* wizard = Open();
    UIW_REAL* total = wizard->TotalsPage()->RowField(0);
    ASSERT_EQ(TestDriver::FocusedObject(), total) << "the wizard opens on its first total";
    TestDriver::TypeKeys(total, "2e-3", false);
    EXPECT_EQ(TestDriver::Text(total), "2e-3") << "its text was selected: typing replaced it";
    ASSERT_TRUE(TestDriver::PressKey(total, VK_RETURN));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_DOUBLE_EQ(Total(kCalcium), 2e-3);

    wizard = Open();
    total = wizard->TotalsPage()->RowField(0);
    TestDriver::TypeKeys(total, "5e-3");
    ASSERT_TRUE(TestDriver::PressKey(total, VK_ESCAPE));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_DOUBLE_EQ(Total(kCalcium), 2e-3) << "Escape cancels";
}

TEST_F(Wizard, OkStoresTheTotalsAndScrollsPastNine) {
    Scan({kWaterId, kProtonId, 11, kCalcium, 16, 17, 32, 35, 36, 43, kSodium, 48});
    ASSERT_EQ(gComponentTable.selectedCount, 12);
    CalculationWizardWindow* wizard = Open();
    TotalsWizardWindow* totals = wizard->TotalsPage();
    ASSERT_EQ(totals->ShownCount(), 10);
    ASSERT_NE(totals->ScrollBar(), nullptr);
    EXPECT_EQ(TestDriver::Text(totals->RowPrompt(0)), "Ba(2+)");
    Type(totals->RowField(0), "1e-3");
    // Outside 0 to 100: refused and told; the field keeps the text, and the rows do not move over
    // other components while it shows it.
    driver_.ScriptAnswers({ERA_OK, ERA_OK});
    Type(totals->RowField(1), "150");
    EXPECT_EQ(TestDriver::Text(totals->RowField(1)), "150");
    TestDriver::Scroll(totals->ScrollBar(), SB_BOTTOM);
    driver_.RunUntilIdle();
    EXPECT_EQ(totals->FirstVisible(), 0);
    EXPECT_EQ(TestDriver::Text(totals->RowField(1)), "150");
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].text,
              "Total C (M) of Ca(2+) takes a number from 0.0 to 100.0; \"150\" is not one.");
    Type(totals->RowField(1), "0");
    TestDriver::Scroll(totals->ScrollBar(), SB_BOTTOM);
    driver_.RunUntilIdle();
    EXPECT_EQ(totals->FirstVisible(), 1);
    EXPECT_EQ(TestDriver::Text(totals->RowPrompt(8)), "SO4(2-)");
    Type(totals->RowField(8), "4e-4");
    EXPECT_EQ(TestDriver::Screenshot(wizard, Screenshots() + "/wizard_totals_scrolled.png"), true);
    EXPECT_EQ(Total(11), 0.0) << "stored only on OK";
    Press(wizard, "&OK");
    EXPECT_FALSE(IsOpen());
    EXPECT_DOUBLE_EQ(Total(11), 1e-3);
    EXPECT_DOUBLE_EQ(Total(kCalcium), 0.0);
    EXPECT_DOUBLE_EQ(Total(48), 4e-4);
}

TEST_F(Wizard, TotalsOfNineNeedNoScrollBarAndNoneShowTheNotice) {
    Scan({kWaterId, kProtonId, 11, kCalcium, 16, 17, 32, 35, 36, 43, kSodium});
    CalculationWizardWindow* wizard = Open();
    EXPECT_EQ(wizard->TotalsPage()->ShownCount(), 9);
    EXPECT_EQ(wizard->TotalsPage()->ScrollBar(), nullptr);
    Press(wizard, "&Cancel");
    gSpeciesTable.Clear();
    gComponentTable = ComponentTable{};
    ASSERT_TRUE(gComponentTable.Load());
    // Without H2O the shown components are still counted by the rule that picks them.
    Scan({kElectronId, kProtonId, kCarbonateId, kCalcium});
    wizard = Open();
    EXPECT_EQ(wizard->TotalsPage()->ShownCount(), 1);
    EXPECT_FALSE(wizard->Co2Page()->IsActive());
    EXPECT_EQ(wizard->Co2Page()->Notice(), Co2WizardWindow::kNotice);
    EXPECT_FALSE(wizard->RedoxPage()->IsActive());
    Press(wizard, "&Cancel");
    gSpeciesTable.Clear();
    gComponentTable = ComponentTable{};
    ASSERT_TRUE(gComponentTable.Load());
    Scan({kElectronId, kWaterId, kProtonId, kCarbonateId});
    wizard = Open();
    EXPECT_FALSE(wizard->TotalsPage()->HasFields());
    EXPECT_EQ(wizard->TotalsPage()->Notice(), TotalsWizardWindow::kNotice);
    EXPECT_NE(TestDriver::FindByText(wizard->TotalsPage(), TotalsWizardWindow::kNotice), nullptr);
    EXPECT_TRUE(TestDriver::Screenshot(wizard, Screenshots() + "/wizard_totals_notice.png"));
}

TEST_F(Wizard, OkLetsTheTableauStoreAndShowsItAgain) {
    Scan({kWaterId, kProtonId, kCalcium});
    std::vector<std::string> calls;
    WizardShell shell;
    shell.storeAndCloseTableau = [&calls] {
        calls.push_back("close");
        return 5;
    };
    shell.speciesChanged = [&calls] { calls.push_back("changed"); };
    shell.reopenTableau = [&calls](int type) { calls.push_back("open " + std::to_string(type)); };
    CalculationWizardWindow* wizard = Open(shell);
    EXPECT_EQ(OpenCalculationWizard(shell), wizard) << "one wizard at a time";
    Press(wizard, "&Cancel");
    EXPECT_TRUE(calls.empty());
    wizard = Open(shell);
    Press(wizard, "&OK");
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "changed", "open 5"}));
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr);
}

// ---- CO2

TEST_F(Wizard, Co2PageOpensTheFoundGasAtTheChosenPressure) {
    Scan({kWaterId, kProtonId, kCarbonateId});
    const int records = gSpeciesTable.RecordCount();
    ASSERT_EQ(TypeOfId(kCo2GasId), kSpeciesNotConsidered);
    SetTotal(kCarbonateId, 2e-3);
    CalculationWizardWindow* wizard = Open();
    Co2WizardWindow* page = wizard->Co2Page();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(TestDriver::Text(page->LogPco2Field()), "0.00");
    EXPECT_FALSE(TestDriver::IsSelectable(page->LogPco2Field()));
    EXPECT_EQ(TestDriver::Text(page->TotalCo3Field()), "2.000E-03");
    Click(page->OpenButton());
    Type(page->LogPco2Field(), "-3.5");
    EXPECT_FALSE(TestDriver::IsSelectable(page->TotalCo3Field()));
    Press(wizard, "&OK");
    EXPECT_EQ(gSpeciesTable.RecordCount(), records + 1) << "the pH page's species only";
    EXPECT_EQ(Species("pH")->type, kSpeciesNotConsidered);
    EXPECT_EQ(TypeOfId(kCo2GasId), kSpeciesFixed);
    EXPECT_NEAR(gSpeciesTable.records[RowOfId(kCo2GasId)]->logK, 21.647, 1e-9);
    EXPECT_EQ(Total(kCarbonateId), 0.0);

    // Closed again: the gas goes back to Type VI with its 1-atm constant.
    wizard = Open();
    EXPECT_TRUE(wizard->Co2Page()->IsOpen());
    EXPECT_EQ(TestDriver::Text(wizard->Co2Page()->LogPco2Field()), "-3.50");
    Click(wizard->Co2Page()->ClosedButton());
    EXPECT_EQ(TestDriver::Text(wizard->Co2Page()->LogPco2Field()), "-3.50");
    Type(wizard->Co2Page()->TotalCo3Field(), "1.5e-3");
    Press(wizard, "&OK");
    EXPECT_EQ(TypeOfId(kCo2GasId), kSpeciesNotConsidered);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[RowOfId(kCo2GasId)]->logK, 18.147);
    EXPECT_DOUBLE_EQ(Total(kCarbonateId), 1.5e-3);
}

TEST_F(Wizard, Co2EstimateFromPhAndAlkalinity) {
    Scan({kWaterId, kProtonId, kCarbonateId});
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kCo2Tab);
    Co2WizardWindow* page = wizard->Co2Page();
    EXPECT_FALSE(TestDriver::IsSelectable(page->PhField()));
    Click(page->EstimateBox());
    EXPECT_TRUE(TestDriver::IsSelectable(page->PhField()));
    EXPECT_TRUE(TestDriver::IsSelectable(page->UnitList()));
    EXPECT_EQ(TestDriver::PaletteOf(page->NotePrompt()), gWizardPalette);
    ASSERT_TRUE(TestDriver::Choose(page->UnitList(), 1));
    Type(page->AlkalinityField(), "100");
    Type(page->PhField(), "8.3");
    EXPECT_EQ(TestDriver::Text(page->TotalCo3Field()), "2.002E-03");
    EXPECT_EQ(driver_.Reports().size(), 0u);
    driver_.ScriptAnswers({ERA_OK, ERA_OK});
    Type(page->PhField(), "15");
    EXPECT_EQ(TestDriver::Text(page->PhField()), "15") << "refused, kept for correcting";
    EXPECT_EQ(TestDriver::Text(page->TotalCo3Field()), "2.002E-03");
    // pH 8.3 without alkalinity would give a negative total: refused, the field keeps its value.
    Type(page->AlkalinityField(), "0");
    EXPECT_EQ(TestDriver::Text(page->TotalCo3Field()), "2.002E-03");
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[0].text, "pH values need to be between 0 and 14.");
    EXPECT_NE(driver_.Reports()[1].text.find("no Total CO3 can be estimated"), std::string::npos);
    Type(page->PhField(), "7");
    EXPECT_EQ(TestDriver::Text(page->TotalCo3Field()), "0.000E+00");
    Press(wizard, "&OK");
    EXPECT_EQ(Total(kCarbonateId), 0.0);
}

TEST_F(Wizard, Co2PageInsertsItsGasOnlyOnOk) {
    // Without the database search: no gas in the problem until OK makes it.
    Scan({kWaterId, kProtonId, kCarbonateId});
    gSpeciesTable.DeleteSpecies(RowOfId(kCo2GasId), kSpeciesNotConsidered);
    gSpeciesTable.GroupByType();
    const std::string before = Saved();
    CalculationWizardWindow* wizard = Open();
    Press(wizard, "&Cancel");
    EXPECT_EQ(Saved(), before);
    wizard = Open();
    Click(wizard->Co2Page()->OpenButton());
    Type(wizard->Co2Page()->LogPco2Field(), "-2");
    Press(wizard, "&OK");
    const SpeciesRecord* gas = Species("CO2 (g)");
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->type, kSpeciesFixed);
    EXPECT_NEAR(gas->logK, 20.147, 1e-9);
    EXPECT_EQ(gas->coefficients[gComponentTable.position[kWaterId] - 1], -1.0);
    EXPECT_EQ(gas->coefficients[gComponentTable.position[kProtonId] - 1], 2.0);
    EXPECT_EQ(gas->coefficients[gComponentTable.position[kCarbonateId] - 1], 1.0);
}

// ---- pH

TEST_F(Wizard, PhCalculatedByElectroneutrality) {
    Scan({kWaterId, kProtonId, kSodium});
    SetTotal(kProtonId, 1e-4);
    const int records = gSpeciesTable.RecordCount();
    CalculationWizardWindow* wizard = Open();
    PhWizardWindow* page = wizard->PhPage();
    EXPECT_FALSE(page->IsSupplied());
    EXPECT_EQ(TestDriver::PaletteOf(page->NotePrompt()), gWizardHiddenPalette);
    EXPECT_EQ(TestDriver::Text(page->TotalHField()), "1.000E-04");
    Click(page->ElectroneutralityBox());
    EXPECT_FALSE(TestDriver::IsSelectable(page->TotalHField()));
    EXPECT_EQ(gSpeciesTable.RecordCount(), records) << "nothing inserted before OK";
    Press(wizard, "&OK");
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, 1);
    EXPECT_EQ(Total(kProtonId), 0.0);
    const SpeciesRecord* ph = Species("pH");
    ASSERT_NE(ph, nullptr);
    EXPECT_EQ(ph->type, kSpeciesNotConsidered);
    EXPECT_EQ(ph->logK, 7.0);
}

TEST_F(Wizard, PhWithRedoxIsSuppliedWithTheSpeciesOwnValue) {
    Scan({kElectronId, kWaterId, kProtonId});
    gRunConfiguration.phByElectroneutrality = 1;
    // A calculated pH left from before: its species is in Type VI with log K 7.5.
    CalculationWizardWindow* wizard = Open();
    Press(wizard, "&OK");
    gSpeciesTable.records[RowOf("pH")]->logK = 7.5;
    if (gSpeciesTable.records[RowOf("pH")]->type == kSpeciesFixed)
        gSpeciesTable.ChangeSpeciesType(RowOf("pH"), kSpeciesFixed, kSpeciesNotConsidered);
    wizard = Open();
    PhWizardWindow* page = wizard->PhPage();
    EXPECT_TRUE(page->IsSupplied());
    EXPECT_FALSE(TestDriver::IsSelectable(page->CalculatedButton()));
    EXPECT_EQ(TestDriver::PaletteOf(page->NotePrompt()), gWizardPalette);
    EXPECT_EQ(TestDriver::Text(page->PhField()), "7.50");
    EXPECT_EQ(TestDriver::Text(page->TotalHField()), "0.000E+00");
    Press(wizard, "&OK");
    EXPECT_EQ(Species("pH")->type, kSpeciesFixed);
    EXPECT_EQ(Species("pH")->logK, 7.5);
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, 0);
}

TEST_F(Wizard, AFullSpeciesTableIsReportedAndLeftAlone) {
    Scan({kWaterId, kProtonId});
    while (gSpeciesTable.RecordCount() < kMaxSpecies) {
        ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
        gSpeciesTable.records[0]->coefficients[0] = 1.0;
    }
    SetTotal(kProtonId, 1e-5);
    CalculationWizardWindow* wizard = Open();
    driver_.ScriptAnswers({ERA_OK});
    Type(wizard->PhPage()->TotalHField(), "2e-5");
    Press(wizard, "&OK");
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_NE(driver_.Reports()[0].text.find("\"pH\" was not added"), std::string::npos);
    EXPECT_EQ(gSpeciesTable.RecordCount(), kMaxSpecies);
    EXPECT_EQ(Total(kProtonId), 1e-5);
}

// ---- Redox

TEST_F(Wizard, RedoxChoicesMoveTheGasThePeAndTheCouples) {
    Scan({kElectronId, kWaterId, kProtonId, kFerrousIron, kFerricIron});
    ASSERT_EQ(TypeOfId(kO2GasId), kSpeciesNotConsidered);
    ASSERT_EQ(TypeOfId(kIronCoupleId), kSpeciesNotConsidered);
    const int records = gSpeciesTable.RecordCount();
    CalculationWizardWindow* wizard = Open();
    RedoxWizardWindow* page = wizard->RedoxPage();
    EXPECT_EQ(page->ChosenState(), RedoxWizardWindow::kNeither);
    EXPECT_EQ(TestDriver::PaletteOf(page->NoteLine(0)), gWizardPalette);
    EXPECT_EQ(gSpeciesTable.RecordCount(), records);
    Press(wizard, "&OK");
    EXPECT_EQ(TypeOfId(kIronCoupleId), kSpeciesFixed) << "Neither: the couples are fixed";
    ASSERT_NE(Species("pe"), nullptr);
    EXPECT_EQ(Species("pe")->type, kSpeciesNotConsidered);
    EXPECT_EQ(Species("pe")->logK, 0.0);
    EXPECT_EQ(gSpeciesTable.RecordCount(), records + 2) << "pe and pH";

    wizard = Open();
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedPe));
    Type(wizard->RedoxPage()->PeField(), "12");
    Press(wizard, "&OK");
    EXPECT_EQ(Species("pe")->type, kSpeciesFixed);
    EXPECT_EQ(Species("pe")->logK, 12.0);
    EXPECT_EQ(TypeOfId(kIronCoupleId), kSpeciesFixed);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[RowOfId(kO2GasId)]->logK, -83.12);

    wizard = Open();
    page = wizard->RedoxPage();
    EXPECT_EQ(page->ChosenState(), RedoxWizardWindow::kFixedPe);
    EXPECT_EQ(TestDriver::Text(page->PeField()), "12.0");
    Click(page->ChoiceButton(RedoxWizardWindow::kFixedO2));
    // A gas at its 1-atm constant starts from air.
    EXPECT_EQ(TestDriver::Text(page->DoField()), "8.50");
    EXPECT_EQ(TestDriver::Text(page->LogPo2Field()), "-0.678");
    Click(page->PartialPressureBox());
    EXPECT_FALSE(TestDriver::IsSelectable(page->DoField()));
    Type(page->LogPo2Field(), "-0.6778");
    Press(wizard, "&OK");
    EXPECT_EQ(TypeOfId(kO2GasId), kSpeciesFixed);
    EXPECT_NEAR(gSpeciesTable.records[RowOfId(kO2GasId)]->logK, -82.4422, 1e-9);
    EXPECT_EQ(Species("pe")->type, kSpeciesNotConsidered);
    EXPECT_EQ(Species("pe")->logK, 12.0) << "the pe is kept for later";
    EXPECT_EQ(TypeOfId(kIronCoupleId), kSpeciesNotConsidered);

    wizard = Open();
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kNeither));
    Press(wizard, "&OK");
    EXPECT_EQ(TypeOfId(kO2GasId), kSpeciesNotConsidered);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[RowOfId(kO2GasId)]->logK, -83.12);
    EXPECT_EQ(TypeOfId(kIronCoupleId), kSpeciesFixed);
}

// The oxygen at 1 atm (log K -83.12) comes back as a Log PO2 of 0, not of minus 0.
TEST_F(Wizard, ALogPo2OfZeroIsShownAsZero) {
    Scan({kElectronId, kWaterId, kProtonId});
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kRedoxTab);
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedO2));
    Click(wizard->RedoxPage()->PartialPressureBox());
    Type(wizard->RedoxPage()->LogPo2Field(), "0");
    Press(wizard, "&OK");
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[RowOfId(kO2GasId)]->logK, -83.12);
    wizard = Open();
    EXPECT_EQ(TestDriver::Text(wizard->RedoxPage()->LogPo2Field()), "0.00");
}

TEST_F(Wizard, RedoxDoIsCheckedAndConverted) {
    Scan({kElectronId, kWaterId, kProtonId});
    CalculationWizardWindow* wizard = Open();
    RedoxWizardWindow* page = wizard->RedoxPage();
    ShowPage(wizard, kRedoxTab);
    Click(page->ChoiceButton(RedoxWizardWindow::kFixedO2));
    Type(page->DoField(), "8");
    EXPECT_EQ(TestDriver::Text(page->LogPo2Field()), "-0.703");
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case refused[] = {
        {"-1", "Values for DO cannot be negative"},
        {"0", "Values for DO must be above 0"},
        {"41", "Values for DO cannot be above 40.4 mg/L, the value at 1 atm of O2 (Log PO2 0)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        driver_.ClearRecords();
        driver_.ScriptAnswers({ERA_OK});
        Type(page->DoField(), c.typed);
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_EQ(driver_.Reports()[0].text, c.message);
        EXPECT_EQ(TestDriver::Text(page->DoField()), c.typed) << "refused, kept for correcting";
        EXPECT_EQ(TestDriver::Text(page->LogPo2Field()), "-0.703");
    }
    Click(page->PartialPressureBox());
    EXPECT_EQ(TestDriver::Text(page->DoField()), "8.00") << "switched off, it shows its value";
    Type(page->LogPo2Field(), "0");
    EXPECT_EQ(TestDriver::Text(page->DoField()), "40.4");
    // Above 1 atm: refused by the field's range, told on Enter and again on OK, which then waits.
    driver_.ClearRecords();
    driver_.ScriptAnswers({ERA_OK, ERA_OK});
    Type(page->LogPo2Field(), "0.5");
    EXPECT_EQ(TestDriver::Text(page->DoField()), "40.4");
    Press(wizard, "&OK");
    EXPECT_TRUE(IsOpen());
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].text,
              "Log PO2 takes a number of 0 or less; \"0.5\" is not one.");
    Type(page->LogPo2Field(), "0");
    Press(wizard, "&OK");
    EXPECT_FALSE(IsOpen());
    EXPECT_NEAR(Species("O2 (g)")->logK, -83.12, 1e-9);
    EXPECT_EQ(Species("O2 (g)")->type, kSpeciesFixed);
}

TEST_F(Wizard, RedoxNeedsElectronWaterAndProton) {
    Scan({kElectronId, kWaterId});
    CalculationWizardWindow* wizard = Open();
    EXPECT_FALSE(wizard->RedoxPage()->IsActive());
    EXPECT_EQ(wizard->RedoxPage()->Notice(), RedoxWizardWindow::kNotice);
    const std::string before = Saved();
    Press(wizard, "&OK");
    EXPECT_EQ(Saved(), before);
}

}  // namespace
