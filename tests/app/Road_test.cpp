// The whole road as a user walks it, through the real windows with the kit's test driver: the
// start screen, the selection of a hard groundwater's components and the scan, the tableau of
// each type, the totals, pH and CO2 pages of the wizard, a run in the RunTime Manager, the new
// object in the Output Manager, and exit through the closing window. The run's results are
// checked against figures computed here from its tables (check_road.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/ClosingWindow.h"
#include "app/ConfirmExit.h"
#include "app/StartScreenWindow.h"
#include "calc/ChangeVariablesDialog.h"
#include "calc/MultiRunManagerWindow.h"
#include "calc/RunTimeManagerWindow.h"
#include "calc/SelectVariablesDialog.h"
#include "editors/CalculationWizardWindow.h"
#include "editors/Co2WizardWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "editors/PhWizardWindow.h"
#include "editors/SolidsMoverDialog.h"
#include "editors/SpeciesDialogs.h"
#include "editors/TableauTables.h"
#include "editors/TableauWindow.h"
#include "graphics/GraphWindow.h"
#include "graphics/GraphicsManagerDialog.h"
#include "model/Commands.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "output/DataWindow.h"
#include "output/OutputManagerWindow.h"
#include "output/SpecialReportsDialog.h"
#include "platform/FileDialog.h"
#include "platform/PrintDialog.h"
#include "tests/app/RoadSupport.h"
#include "tests/app/ScriptDevice.h"
#include "tests/support/WholeFile.h"
#include "widgets/WindowSlots.h"

namespace {

using kit::TestDriver;
using road_test::Column;
using road_test::IdNamed;

// A hard groundwater (mol/L); the carbonate total is given on the wizard's CO2 page.
const std::map<std::string, double> kTotals = {
    {"Ca(2+)", 3.0e-3}, {"Mg(2+)", 1.2e-3}, {"Na(+)", 3.0e-3},
    {"K(+)", 1.0e-4},   {"Cl(-)", 1.6e-3},  {"SO4(2-)", 1.2e-3},
};
constexpr double kCarbonateTotal = 7.6e-3;
const char* const kPicked[] = {"Ca(2+)", "Mg(2+)", "Na(+)", "K(+)", "Cl(-)", "SO4(2-)", "CO3"};

// What a command prints on its standard output.
std::string Capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe) return out;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        out.append(chunk, n);
    return out;
}

// key=value lines of the independent check of a data object (other lines under "output").
std::map<std::string, std::string> CheckObject(const std::string& folder, const std::string& name,
                                               const std::string& database,
                                               const std::string& components) {
    std::istringstream lines(Capture(std::string(TAVRIX_SYSTEM_PYTHON) +
                                     " " TAVRIX_TESTDATA_DIR "/check_road.py '" + folder + "' '" +
                                     name + "' '" + database + "' '" + components + "' 2>&1"));
    std::map<std::string, std::string> values;
    for (std::string text; std::getline(lines, text);) {
        const auto equals = text.find('=');
        if (equals == std::string::npos) {
            values["output"] += text + "\n";
        } else {
            values[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return values;
}

// The species type of the first species whose name starts with name, 0 when none.
int TypeOf(const std::string& name) {
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row)
        if (std::string(gSpeciesTable.records[row]->name).rfind(name, 0) == 0)
            return gSpeciesTable.records[row]->type;
    return 0;
}

double Number(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        ADD_FAILURE() << "no " << key << " in\n"
                      << (values.count("output") != 0 ? values.at("output") : "");
        return NAN;
    }
    return std::stod(found->second);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The words of the first line of a report that starts with start after the first line holding
// after; empty when there is none.
std::vector<std::string> ReportLine(const std::string& report, const std::string& after,
                                    const std::string& start) {
    std::istringstream lines(report);
    bool seen = false;
    for (std::string line; std::getline(lines, line);) {
        if (!seen) {
            seen = line.find(after) != std::string::npos;
            continue;
        }
        if (line.rfind(start, 0) == 0) return Words(line);
    }
    return {};
}

// The first sample's value of a column of a report's table (header " Sample ... column ...").
double ReportValue(const std::string& report, const std::string& column) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(" Sample", 0) != 0) continue;
        const std::vector<std::string> header = Words(line);
        for (std::size_t k = 0; k < header.size(); ++k) {
            if (header[k] != column) continue;
            const std::vector<std::string> row = ReportLine(report, line, "      1 ");
            if (row.size() == header.size()) return std::stod(row[k]);
        }
    }
    ADD_FAILURE() << "no column " << column << " in\n" << report;
    return NAN;
}

class Road : public road_test::RoadTest {
  protected:
    Road() : RoadTest("road") {
        // Preferences as saved by a user who starts without the AutoPilot, every other option on
        // and the aqueous tableau first.
        config_.dir.Write("storage/prefer.cfg",
                          std::string(1, '\0') + std::string(4, '\1') + "2" + std::string(3, '\1'));
    }
    ~Road() override {
        if (script_ != nullptr) {
            App()->eventManager->Subtract(script_.get());
        }
    }

    // A menu command, as its item sends it.
    void Menu(EVENT_TYPE command) {
        driver_.Queue(command);
        driver_.RunUntilIdle();
    }
    TableauWindow* Tableau() const { return Open<TableauWindow>(TableauWindow::kStringId); }
    CalculationWizardWindow* Wizard() const {
        return Open<CalculationWizardWindow>(CalculationWizardWindow::kStringId);
    }

    std::unique_ptr<tavrix_test::ScriptDevice> script_;
};

TEST_F(Road, HardGroundwaterFromStartToExit) {
    // ---- Start-up: the start screen over the maximised frame, gone when its time is up.
    StartApplication(App());
    frame_ = gMainFrame;
    ASSERT_NE(frame_, nullptr);
    driver_.RunUntilIdle();
    auto* start = Open<StartScreenWindow>(StartScreenWindow::kStringId);
    ASSERT_NE(start, nullptr);
    Shot(start, "01_start_screen");
    driver_.RunFor(1700);
    EXPECT_EQ(Open(StartScreenWindow::kStringId), nullptr);
    Shot(frame_, "02_main_frame");

    // ---- Model > Select Components: the nine components of the water, then Scan THERMO.
    Menu(CMD_SELECT_COMPONENTS);
    auto* selection = Open<ComponentSelectionWindow>(ComponentSelectionWindow::kStringId);
    ASSERT_NE(selection, nullptr);
    for (const char* name : kPicked) Click(selection->ComponentButton(IdNamed(name)));
    for (const char* name : {"H2O", "H(+)", "Ca(2+)", "SO4(2-)", "CO3"})
        EXPECT_TRUE(selection->ComponentButton(IdNamed(name))->IsSelected()) << name;
    Shot(selection, "03_component_selection");
    Press(selection, " Scan THERMO");
    ASSERT_EQ(Open(ComponentSelectionWindow::kStringId), nullptr);
    ASSERT_EQ(gComponentTable.selectedCount, 9);
    ASSERT_GT(gSpeciesTable.counts[kSpeciesAqueous], 10);

    // ---- The tableau of each type, from Model > Tableau. The scan put the solids among the
    // dissolved solids; for the water as sampled, each goes to the species not considered with
    // the tableau's Move, where its saturation index is reported.
    Menu(CMD_TABLEAU_AQUEOUS);
    ASSERT_NE(Tableau(), nullptr);
    EXPECT_EQ(TestDriver::Text(Tableau()), "Type II - Aqueous Species");
    Shot(frame_, "04_tableau_aqueous");
    Press(Tableau(), "Close");

    Menu(CMD_TABLEAU_DISSOLVED_SOLIDS);
    TableauWindow* solids = Tableau();
    ASSERT_NE(solids, nullptr);
    EXPECT_EQ(TestDriver::Text(solids), "Type V - Dissolved Solids");
    const int solidCount = gSpeciesTable.counts[kSpeciesDissolvedSolid];
    ASSERT_GT(solidCount, 5);
    EXPECT_EQ(solids->Rows(), solidCount);
    Shot(frame_, "05_tableau_dissolved_solids");
    for (int moved = 0; moved < solidCount; ++moved) {
        solids->NameTable()->SetCurrentRecord(0);
        Press(solids, "Move");
        auto* mover = FrontDialog<SpeciesMoverDialog>();
        ASSERT_NE(mover, nullptr);
        if (moved == 0) Shot(mover, "06_species_mover");
        Click(mover->TargetButton(kSpeciesNotConsidered));
        Press(mover, "&Move");
        // The last one leaves the empty row a tableau always has.
        ASSERT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid],
                  std::max(1, solidCount - moved - 1));
    }
    EXPECT_EQ(
        gSpeciesTable.CountSpeciesComponents(gSpeciesTable.GroupStart(kSpeciesDissolvedSolid)), 0);
    Press(solids, "Close");

    Menu(CMD_TABLEAU_NOT_CONSIDERED);
    ASSERT_NE(Tableau(), nullptr);
    EXPECT_EQ(TestDriver::Text(Tableau()), "Type VI - Species Not Included");
    EXPECT_GE(Tableau()->Rows(), solidCount);
    Shot(frame_, "07_tableau_not_considered");
    Press(Tableau(), "Close");
    EXPECT_EQ(TypeOf("Calcite"), kSpeciesNotConsidered);

    // The fixed entities: water at unit activity, typed into the empty row.
    Menu(CMD_TABLEAU_FIXED);
    TableauWindow* fixed = Tableau();
    ASSERT_NE(fixed, nullptr);
    TypeFixedWater(fixed);
    Shot(frame_, "08_tableau_fixed");

    // ---- The wizard from the tableau: totals, pH by electroneutrality, a closed carbonate.
    Press(fixed, "Wizard");
    CalculationWizardWindow* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    TotalsWizardWindow* totals = wizard->TotalsPage();
    ASSERT_EQ(totals->ShownCount(), 6);
    for (int row = 0; row < totals->ShownCount(); ++row) {
        const std::string component = TestDriver::Text(totals->RowPrompt(row));
        std::string trimmed = component.substr(0, component.find_last_not_of(" :") + 1);
        while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
        ASSERT_EQ(kTotals.count(trimmed), 1u) << component;
        char text[32];
        std::snprintf(text, sizeof text, "%.3e", kTotals.at(trimmed));
        Type(totals->RowField(row), text);
    }
    Shot(wizard, "09_wizard_totals");
    wizard->Notebook()->SetCurrentPage(1);
    driver_.RunUntilIdle();
    PhWizardWindow* ph = wizard->PhPage();
    Click(ph->CalculatedButton());
    Click(ph->ElectroneutralityBox());
    Shot(wizard, "10_wizard_ph");
    wizard->Notebook()->SetCurrentPage(2);
    driver_.RunUntilIdle();
    Co2WizardWindow* co2 = wizard->Co2Page();
    Click(co2->ClosedButton());
    Type(co2->TotalCo3Field(), "7.6e-3");
    Shot(wizard, "11_wizard_co2");
    // The Solids Mover page: calcite back among the dissolved solids, free to precipitate.
    wizard->Notebook()->SetCurrentPage(3);
    driver_.RunUntilIdle();
    SolidsMoverDialog* solidsPage = wizard->SolidsPage();
    ASSERT_NE(solidsPage, nullptr);
    int calciteListed = -1;
    for (std::size_t row = 0; row < solidsPage->Rows().size(); ++row) {
        if (solidsPage->Rows()[row].name.rfind("Calcite", 0) == 0)
            calciteListed = static_cast<int>(row);
        EXPECT_EQ(solidsPage->Rows()[row].included, 0) << solidsPage->Rows()[row].name;
    }
    ASSERT_GE(calciteListed, 0);
    Click(solidsPage->RowButton(calciteListed));
    EXPECT_EQ(solidsPage->Rows()[calciteListed].wanted, 1);
    Shot(wizard, "12_wizard_solids_mover");
    Press(wizard, "&OK");
    ASSERT_EQ(Wizard(), nullptr);
    for (const auto& [name, total] : kTotals)
        EXPECT_DOUBLE_EQ(gComponentTable.totals[Column(name)], total) << name;
    EXPECT_DOUBLE_EQ(gComponentTable.totals[Column("CO3")], kCarbonateTotal);
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, 1);
    EXPECT_EQ(TypeOf("Calcite"), kSpeciesDissolvedSolid);
    // The wizard's OK brought the fixed entities' tableau back, with the water kept.
    fixed = Tableau();
    ASSERT_NE(fixed, nullptr);
    Press(fixed, "Close");
    const SpeciesRecord& water = *gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesFixed)];
    EXPECT_EQ(water.coefficients[Column("H2O")], 1.0);

    // ---- Model > Calculate: the RunTime Manager runs the problem into "Hardwater".
    Menu(CMD_CALCULATE);
    auto* manager = Open<RunTimeManagerWindow>(RunTimeManagerWindow::kStringId);
    ASSERT_NE(manager, nullptr);
    Type(manager->OutputNameField(), "Hardwater");
    Press(manager, "Calculated");
    EXPECT_EQ(gRunConfiguration.ionicStrengthMode, kIonicStrengthCalculated);
    Shot(manager, "13_runtime_manager");
    Press(manager, "Run");
    ASSERT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    ASSERT_EQ(Open(RunTimeManagerWindow::kStringId), nullptr);
    TvdDescriptor descriptor;
    ASSERT_EQ(ReadTvdDescriptor(descriptor, Out("Hardwater.TVD")), TvdStatus::kRead);
    EXPECT_EQ(descriptor.observations, 1);
    EXPECT_EQ(descriptor.tableCount, 18);

    // ---- Model > Output Manager: the new object listed and selected.
    Menu(CMD_OUTPUT_MANAGER);
    auto* output = Open<OutputManagerWindow>(OutputManagerWindow::kStringId);
    ASSERT_NE(output, nullptr);
    ASSERT_GE(output->SelectedObject(), 0);
    EXPECT_EQ(output->ObjectNames()[output->SelectedObject()], "Hardwater.TVD");
    EXPECT_EQ(output->Kind(), 2);
    EXPECT_EQ(output->ComponentNames().size(), 9u);
    Shot(frame_, "14_output_manager");

    // The run log in a text window, as the user reads it: pH and ionic strength.
    Click(output->TypeRadio(OutputManagerWindow::kLog));
    Press(output, "View");
    ASSERT_NE(gTextWindows[0], nullptr);
    Shot(frame_, "15_run_log");
    const std::string log = tavrix_test::ReadWholeFile(Out("Hardwater.log"));
    double logPh = 0.0;
    double logIonicStrength = 0.0;
    {
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            std::sscanf(line.c_str(), " pH: %lf", &logPh);
            std::sscanf(line.c_str(), " IONIC STRENGTH (mol/L): %lf", &logIonicStrength);
        }
    }

    // ---- The results against figures computed from the object's own tables.
    const auto check =
        CheckObject(config_.output, "Hardwater.TVD", TAVRIX_SOURCE_DIR "/data/therm/species.txt",
                    TAVRIX_SOURCE_DIR "/data/comp.dat");
    // The pH comes from electroneutrality: the dissolved species balance their charges.
    EXPECT_LT(std::fabs(Number(check, "ion_balance.1")), 1e-3);
    EXPECT_GT(Number(check, "cations.1"), 0.009);
    EXPECT_NEAR(Number(check, "ph.1"), Number(check, "ph_engine.1"), 0.01);
    EXPECT_NEAR(Number(check, "ph.1"), logPh, 0.01);
    EXPECT_GT(logPh, 7.0);
    EXPECT_LT(logPh, 8.5);
    EXPECT_NEAR(Number(check, "ionic_strength.1"), logIonicStrength, 0.01 * logIonicStrength);
    // Each component's dissolved species and precipitated solids add up to the total given in
    // the wizard; the engine's dissolved totals are the dissolved species'.
    std::map<std::string, double> given = kTotals;
    given["CO3"] = kCarbonateTotal;
    for (const auto& [name, total] : given) {
        const std::string key = std::to_string(IdNamed(name)) + ".1";
        EXPECT_NEAR(Number(check, "total_" + key) + Number(check, "precipitated_" + key), total,
                    1e-3 * total)
            << name;
        EXPECT_NEAR(Number(check, "total_" + key),
                    Number(check, "total_" + key.substr(0, key.size() - 2) + "_engine.1"),
                    1e-3 * total)
            << name;
    }
    // Calcite precipitates, the same amount of calcium and carbonate, to saturation.
    const std::string calcium = std::to_string(IdNamed("Ca(2+)"));
    EXPECT_GT(Number(check, "precipitated_" + calcium + ".1"), 5e-4);
    EXPECT_DOUBLE_EQ(Number(check, "precipitated_" + calcium + ".1"),
                     Number(check, "precipitated_" + std::to_string(IdNamed("CO3")) + ".1"));
    EXPECT_NEAR(Number(check, "si_calcite.1"), 0.0, 0.01);
    // Saturation indices from the free activities and the database's log K.
    for (const char* solid : {"calcite", "aragonite", "dolomite", "gypsum"}) {
        const std::string key = std::string("si_") + solid;
        EXPECT_NEAR(Number(check, key + ".1"), Number(check, key + "_engine.1"), 0.01) << solid;
    }
    EXPECT_LT(Number(check, "si_gypsum.1"), 0.0);

    // ---- Output Type "Component Groups": the species of Ca(2+) by variables of run 1 in a
    // data window, saved as a worksheet and read back by a reader of its own (wks2csv).
    Click(output->TypeRadio(OutputManagerWindow::kComponentGroups));
    Click(TestDriver::FindByText(output->ComponentList(), "Ca(2+)"));
    Click(output->LayoutRadio(OutputManagerWindow::kSpeciesByVariables));
    Press(output, "View");
    DataWindow* data = nullptr;
    for (int slot = 0; slot < 5 && data == nullptr; ++slot)
        data = dynamic_cast<DataWindow*>(gDataWindows[slot]);
    ASSERT_NE(data, nullptr);
    Shot(frame_, "16_data_window");
    const std::string worksheet = config_.input + "/calcium.wks";
    platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose(worksheet, 1)});
    Press(data, "Save");
    platform::StopScriptingFileDialogs();
    ASSERT_TRUE(std::filesystem::exists(worksheet));
    const std::string cells = Capture("wks2csv '" + worksheet + "' 2>/dev/null");
    std::string calciteRow;
    {
        std::istringstream rows(cells);
        for (std::string row; std::getline(rows, row);)
            if (row.find("Calcite") != std::string::npos) calciteRow = row;
    }
    ASSERT_FALSE(calciteRow.empty()) << cells;
    // Obs, SpeciesID, Name, Type, Conc, ...: the precipitated calcite, type 4.
    std::vector<std::string> calciteCells;
    {
        std::istringstream in(calciteRow);
        for (std::string cell; std::getline(in, cell, ',');) {
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
                cell = cell.substr(1, cell.size() - 2);
            calciteCells.push_back(cell);
        }
    }
    ASSERT_GE(calciteCells.size(), 5u) << calciteRow;
    EXPECT_EQ(std::stoi(calciteCells[1]), 208500);
    EXPECT_EQ(std::stoi(calciteCells[3]), 4);
    EXPECT_NEAR(std::stod(calciteCells[4]), Number(check, "precipitated_" + calcium + ".1"),
                1e-5 * Number(check, "precipitated_" + calcium + ".1"));
    data->Event(UI_EVENT(ZEV_CLOSE_MDI_CHILD));
    driver_.RunUntilIdle();
    for (UIW_WINDOW* window : {gDataWindows[0], gDataWindows[1]}) EXPECT_EQ(window, nullptr);

    // ---- Output Type "Special Reports", View: each of the seven reports of the object in a
    // text window (the two surface reports have no surface to report on and say so).
    std::vector<std::string> reports(kSpecialReportTypes);
    for (int type = 0; type < kSpecialReportTypes; ++type) {
        SCOPED_TRACE(kSpecialReportTitles[type]);
        Click(output->TypeRadio(OutputManagerWindow::kSpecialReports));
        Press(output, "View");
        auto* reportsDialog = Open<SpecialReportsDialog>(SpecialReportsDialog::kStringId);
        ASSERT_NE(reportsDialog, nullptr);
        ASSERT_TRUE(TestDriver::Choose(reportsDialog->TypeList(), type));
        driver_.RunUntilIdle();
        if (type == 0) Shot(reportsDialog, "17_special_reports");
        const auto reportsBefore = driver_.Reports().size();
        Press(reportsDialog, "&OK");
        ASSERT_EQ(Open(SpecialReportsDialog::kStringId), nullptr);
        ASSERT_EQ(driver_.Reports().size(), reportsBefore) << driver_.Reports().back().text;
        ASSERT_NE(gTextWindows[1], nullptr);
        reports[type] = tavrix_test::ReadWholeFile(
            JoinDirectoryAndName(gRunConfiguration.storagePath, gTempReportNames[1]));
        Shot(frame_, "18_report_" + std::to_string(type));
        if (type == static_cast<int>(SpecialReportType::kSaturationIndex)) {
            // Print, to a PDF file: the report as printed holds what the window shows.
            const std::string pdf = Out("saturation.pdf");
            platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
            Press(gTextWindows[1], "Print");
            platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
            const std::string printed = Capture("pdftotext -layout '" + pdf + "' - 2>/dev/null");
            EXPECT_NE(printed.find("SOLIDS SATURATION INDEX REPORT"), std::string::npos) << printed;
            EXPECT_NE(printed.find("Aragonit"), std::string::npos) << printed;
        }
        gTextWindows[1]->Event(UI_EVENT(ZEV_CLOSE_MDI_CHILD));
        driver_.RunUntilIdle();
        EXPECT_EQ(gTextWindows[1], nullptr);
    }
    // What each report says, against the figures computed from the tables.
    const std::string& alkalinity = reports[static_cast<int>(SpecialReportType::kAlkalinity)];
    EXPECT_NEAR(ReportValue(alkalinity, "Carbonate"), Number(check, "alk_carbonate.1"),
                1e-3 * Number(check, "alk_carbonate.1"));
    EXPECT_NEAR(ReportValue(alkalinity, "Proton"), Number(check, "alk_proton.1"), 1e-9);
    EXPECT_NEAR(ReportValue(alkalinity, "pH"), Number(check, "ph.1"), 0.01);
    const std::string& totalsReport = reports[static_cast<int>(SpecialReportType::kTotals)];
    const std::string& surface = reports[static_cast<int>(SpecialReportType::kSurfaceTotals)];
    const std::string& solution = reports[static_cast<int>(SpecialReportType::kTotalsMinusSurface)];
    for (const char* name : kPicked) {
        const double dissolved = Number(check, "total_" + std::to_string(IdNamed(name)) + ".1");
        EXPECT_NEAR(ReportValue(totalsReport, name), dissolved, 1e-4 * dissolved) << name;
        EXPECT_NEAR(ReportValue(solution, name), dissolved, 1e-4 * dissolved) << name;
        EXPECT_EQ(ReportValue(surface, name), 0.0) << name << ": no surface in the problem";
    }
    const std::vector<std::string> balance = ReportLine(
        reports[static_cast<int>(SpecialReportType::kIonBalance)], " Sample", "      1 ");
    ASSERT_EQ(balance.size(), 5u);
    EXPECT_NEAR(std::stod(balance[2]), logIonicStrength, 1e-3 * logIonicStrength);
    EXPECT_LT(std::fabs(std::stod(balance[1])), 1e-6);
    EXPECT_EQ(balance[4], "PASSED");
    const std::string& saturation = reports[static_cast<int>(SpecialReportType::kSaturationIndex)];
    EXPECT_NEAR(ReportValue(saturation, "Calcite"), 0.0, 0.001);
    EXPECT_NEAR(ReportValue(saturation, "Aragonit"), Number(check, "si_aragonite_engine.1"), 0.001);
    EXPECT_NEAR(ReportValue(saturation, "Gypsum"), Number(check, "si_gypsum.1"), 0.01);
    // The summary groups every species by its type: the water and the pH the problem made of
    // a component alone are no components.
    const std::string& summary = reports[static_cast<int>(SpecialReportType::kSpeciesSummary)];
    const std::string components =
        summary.substr(summary.find("Type I - COMPONENTS"),
                       summary.find("Type II - COMPLEXES") - summary.find("Type I - COMPONENTS"));
    EXPECT_EQ(std::count(components.begin(), components.end(), '\n'), 11) << components;
    EXPECT_EQ(components.find(" pH "), std::string::npos) << components;
    const std::vector<std::string> fixedWater =
        ReportLine(summary, "Type III - FIXED ENTITIES", "      2 ");
    ASSERT_GE(fixedWater.size(), 2u) << summary;
    EXPECT_EQ(fixedWater[1], "H2O");
    const std::vector<std::string> phSpecies =
        ReportLine(summary, "Type VI - SPECIES NOT CONSIDERED", "      3 ");
    ASSERT_GE(phSpecies.size(), 2u) << summary;
    EXPECT_EQ(phSpecies[1], "pH");
    const std::vector<std::string> calcite = ReportLine(
        reports[static_cast<int>(SpecialReportType::kSpeciesSummary)], "PRECIPITATED", " 208500");
    ASSERT_EQ(calcite.size(), 5u);
    EXPECT_EQ(calcite[1], "Calcite");
    EXPECT_NEAR(std::stod(calcite[2]), Number(check, "precipitated_" + calcium + ".1"), 1e-7);

    // Closing the manager with the log open asks first, and closes the log with it.
    driver_.ScriptAnswers({ERA_OK});
    Press(output, "Close");
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(Open(OutputManagerWindow::kStringId), nullptr);
    EXPECT_EQ(gTextWindows[0], nullptr);

    // ---- Model > MultiRun Manager: chloride added as hydrochloric acid (the pH follows from
    // electroneutrality) in ten points, run as "Titration": the acid dissolves the calcite.
    Menu(CMD_MULTIRUN_MANAGER);
    auto* multiRun = Open<MultiRunManagerWindow>(MultiRunManagerWindow::kStringId);
    ASSERT_NE(multiRun, nullptr);
    ASSERT_TRUE(TestDriver::Choose(multiRun->KindList(), kTitration));
    driver_.RunUntilIdle();
    Click(multiRun->SelectButton());
    auto* select = Open<SelectVariablesDialog>(SelectVariablesDialog::kStringId);
    ASSERT_NE(select, nullptr);
    UI_WINDOW_OBJECT* chloride =
        TestDriver::FindByText(select->Candidates(), "Total Conc. of Cl(-)");
    ASSERT_NE(chloride, nullptr);
    ASSERT_TRUE(TestDriver::Focus(chloride));
    driver_.RunUntilIdle();
    Type(select->StartField(), "1.600E-03");
    Type(select->EndField(), "1.060E-02");
    Type(select->PointsField(), "10");
    Shot(select, "19_multirun_select");
    Press(select, "OK");
    EXPECT_EQ(gMultiRunSettings.variableCount, 1);
    Shot(multiRun, "20_multirun_manager");
    Press(multiRun, "OK");
    ASSERT_EQ(Open(MultiRunManagerWindow::kStringId), nullptr);
    Menu(CMD_CALCULATE);
    manager = Open<RunTimeManagerWindow>(RunTimeManagerWindow::kStringId);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(gRunConfiguration.ionicStrengthMode, kIonicStrengthCalculated);
    Type(manager->OutputNameField(), "Titration");
    Press(manager, "Run");
    ASSERT_TRUE(driver_.Reports().size() == 1u) << driver_.Reports().back().text;
    ASSERT_EQ(ReadTvdDescriptor(descriptor, Out("Titration.TVD")), TvdStatus::kRead);
    EXPECT_EQ(descriptor.observations, 10);
    EXPECT_EQ(descriptor.kind, kTitration);
    const auto titration =
        CheckObject(config_.output, "Titration.TVD", TAVRIX_SOURCE_DIR "/data/therm/species.txt",
                    TAVRIX_SOURCE_DIR "/data/comp.dat");
    double lastPh = 14.0;
    double lastSi = 100.0;
    for (int obs = 1; obs <= 10; ++obs) {
        SCOPED_TRACE(obs);
        const std::string at = "." + std::to_string(obs);
        const double chlorideTotal = 1.6e-3 + (obs - 1) * 1e-3;
        EXPECT_NEAR(Number(titration, "total_" + std::to_string(IdNamed("Cl(-)")) + at),
                    chlorideTotal, 1e-3 * chlorideTotal);
        EXPECT_LT(std::fabs(Number(titration, "ion_balance" + at)), 1e-3);
        EXPECT_NEAR(Number(titration, "ph" + at), Number(titration, "ph_engine" + at), 0.01);
        EXPECT_NEAR(Number(titration, "si_calcite" + at),
                    Number(titration, "si_calcite_engine" + at), 0.01);
        // The acid lowers the pH; calcite stays saturated while it is left, then falls below.
        EXPECT_LT(Number(titration, "ph" + at), lastPh);
        EXPECT_LT(Number(titration, "si_calcite" + at), lastSi + 0.002);
        EXPECT_LT(Number(titration, "si_calcite" + at), 0.01);
        lastPh = Number(titration, "ph" + at);
        lastSi = Number(titration, "si_calcite" + at);
    }
    EXPECT_NEAR(Number(titration, "si_calcite.1"), 0.0, 0.01);
    EXPECT_LT(Number(titration, "si_calcite.10"), -0.5);

    // ---- Graph IT over the titration: the pH (as the activity of H+) and the calcite
    // saturation index against the chloride added, plotted from the Output Manager.
    Menu(CMD_OUTPUT_MANAGER);
    output = Open<OutputManagerWindow>(OutputManagerWindow::kStringId);
    ASSERT_NE(output, nullptr);
    const std::vector<std::string>& objects = output->ObjectNames();
    const auto titrationObject = std::find(objects.begin(), objects.end(), "Titration.TVD");
    ASSERT_NE(titrationObject, objects.end());
    ASSERT_TRUE(TestDriver::Choose(output->ObjectList(),
                                   static_cast<int>(titrationObject - objects.begin())));
    driver_.RunUntilIdle();
    struct Plot {
        const char* component;
        const char* species;
        const char* title;
        const char* shot;
    };
    const Plot plots[] = {
        {"H(+)", "Activity of H+", "Hard water titrated with HCl: log a(H+)", "22_graph_ph"},
        {"Ca(2+)", "Calcite", "Hard water titrated with HCl: calcite SI", "23_graph_calcite"}};
    for (int p = 0; p < 2; ++p) {
        const Plot& plot = plots[p];
        SCOPED_TRACE(plot.title);
        Press(output, "Graph IT");
        auto* graphics = FrontDialog<GraphicsManagerDialog>();
        ASSERT_NE(graphics, nullptr);
        int component = -1;
        for (int k = 0; k < graphics->ComponentList()->Count() && component < 0; ++k) {
            ASSERT_TRUE(TestDriver::Choose(graphics->ComponentList(), k));
            driver_.RunUntilIdle();
            if (TestDriver::Text(graphics->ComponentList()) == plot.component) component = k;
        }
        ASSERT_GE(component, 0);
        ASSERT_TRUE(TestDriver::Choose(graphics->UnitsList(), 1));  // Log C
        driver_.RunUntilIdle();
        UI_WINDOW_OBJECT* entry = nullptr;
        for (UI_WINDOW_OBJECT* item : graphics->SpeciesList()->Items())
            if (TestDriver::Text(item).find(plot.species) != std::string::npos) entry = item;
        ASSERT_NE(entry, nullptr);
        Click(entry);
        Type(graphics->TitleField(), plot.title);
        if (p == 0) Shot(graphics, "21_graphics_manager");
        Press(graphics, "&Plot");
        auto* graph = dynamic_cast<GraphWindow*>(gGraphWindows[p]);
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->Series().size(), 1u);
        const GraphSeries& series = graph->Series()[0];
        ASSERT_EQ(series.y.size(), 10u);
        ASSERT_EQ(graph->Series()[0].x.size(), 10u);
        for (int obs = 1; obs <= 10; ++obs) {
            const std::string at = "." + std::to_string(obs);
            const double expected = p == 0 ? -Number(titration, "ph_engine" + at)
                                           : Number(titration, "si_calcite_engine" + at);
            // The plot-data file keeps four significant digits.
            EXPECT_NEAR(series.y[obs - 1], expected, 1e-3) << obs;
            EXPECT_NEAR(series.x[obs - 1], 1.6e-3 + (obs - 1) * 1e-3, 1e-6) << obs;
        }
        Shot(graph, plot.shot);
        if (p == 1) {
            const std::string pdf = Out("calcite.pdf");
            platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
            Press(graph, "Print");
            platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
            const std::string printed = Capture("pdftotext '" + pdf + "' - 2>/dev/null");
            EXPECT_NE(printed.find("Graphics Output for Titration.TVD"), std::string::npos)
                << printed;
            EXPECT_NE(printed.find("Equilibrium run: Titration"), std::string::npos) << printed;
        }
    }
    driver_.ScriptAnswers({ERA_OK});
    Press(output, "Close");
    EXPECT_EQ(Open(OutputManagerWindow::kStringId), nullptr);
    EXPECT_EQ(gGraphWindows[0], nullptr);

    // ---- File > Exit, the question answered OK, then the closing window's OK.
    bool sawClosing = false;
    script_ = std::make_unique<tavrix_test::ScriptDevice>(std::vector<std::function<void()>>{
        [&] {
            auto* closing = Open<ClosingWindow>(ClosingWindow::kStringId);
            sawClosing = closing != nullptr;
            if (closing == nullptr) return;
            Shot(closing, "25_closing_window");
            TestDriver::Click(TestDriver::FindByText(closing, "~OK"));
        },
    });
    driver_.Queue(ZEV_EXIT_REQUEST);
    driver_.RunUntilIdle();
    UI_WINDOW_OBJECT* box = TestDriver::Find(kExitBoxName);
    ASSERT_NE(box, nullptr);
    Shot(box, "24_exit_question");
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(box, "~OK")));
    EXPECT_EQ(driver_.RunUntilIdle(), ZEV_EXIT);
    App()->eventManager->Add(script_.get());
    RunClosingWindow(App());
    EXPECT_TRUE(sawClosing);
    FinishApplication();
    EXPECT_EQ(gErrorSystem, nullptr);
}

}  // namespace
