// The guided road through the AutoPilot's real windows: the selection and its scan, the tableau
// with its switch, a run in the RunTime Manager and the new object in the Output Manager, each
// window opened by the AutoPilot's own command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPilotWindow.h"
#include "calc/RunTimeManagerWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "editors/TableauSwitchDialog.h"
#include "editors/TableauTables.h"
#include "editors/TableauWindow.h"
#include "model/Commands.h"
#include "model/TvdDescriptor.h"
#include "output/OutputManagerWindow.h"
#include "tests/app/RoadSupport.h"
#include "widgets/WindowSlots.h"

namespace {

using kit::TestDriver;
using road_test::Column;
using road_test::IdNamed;

class AutoPilotRoad : public road_test::RoadTest {
  protected:
    AutoPilotRoad() : RoadTest("autopilot_road") { MakeFrame(); }

    std::string Progress() const {
        std::string bytes;
        for (unsigned char done : {gPreferences.componentsDone, gPreferences.tableauDone,
                                   gPreferences.runTimeDone, gPreferences.outputDone})
            bytes += done != 0 ? '1' : '0';
        return bytes;
    }
    AutoPilotWindow* Pilot() const { return Open<AutoPilotWindow>(AutoPilotWindow::kStringId); }
};

TEST_F(AutoPilotRoad, SelectTableauRunAndOutputInTurn) {
    gPreferences.viewTableau = 1;
    gPreferences.startTableauType = 2;
    driver_.Queue(CMD_AUTOPILOT);
    driver_.RunUntilIdle();
    ASSERT_NE(Pilot(), nullptr);

    // Step 1: the AutoPilot opened the component selection.
    auto* selection = Open<ComponentSelectionWindow>(ComponentSelectionWindow::kStringId);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(Progress(), "0000");
    for (const char* name : {"Ca(2+)", "CO3"}) Click(selection->ComponentButton(IdNamed(name)));
    Shot(frame_, "1_selection");
    Press(selection, " Scan THERMO");
    EXPECT_EQ(Open(ComponentSelectionWindow::kStringId), nullptr);
    EXPECT_EQ(gComponentTable.selectedCount, 4);
    EXPECT_GT(gSpeciesTable.RecordCount(), 4);
    EXPECT_EQ(Progress(), "1000");

    // Step 2: the aqueous tableau, its totals typed; its close offers the next type.
    auto* tableau = Open<TableauWindow>(TableauWindow::kStringId);
    ASSERT_NE(tableau, nullptr);
    EXPECT_EQ(TestDriver::Text(tableau), "Type II - Aqueous Species");
    TypeCell(tableau->Totals(), Column("Ca(2+)"), "1e-3");
    TypeCell(tableau->Totals(), Column("CO3"), "2e-3");
    Shot(frame_, "2_tableau_aqueous");
    EXPECT_EQ(Pilot()->StepPrompt(0) != nullptr, true);
    Press(tableau, "Close");
    EXPECT_DOUBLE_EQ(gComponentTable.totals[Column("Ca(2+)")], 1e-3);
    EXPECT_DOUBLE_EQ(gComponentTable.totals[Column("CO3")], 2e-3);
    EXPECT_EQ(Progress(), "1100");
    auto* tableauSwitch = FrontDialog<TableauSwitchDialog>();
    ASSERT_NE(tableauSwitch, nullptr);
    EXPECT_TRUE(tableauSwitch->TypeButton(3)->IsSelected());
    Shot(tableauSwitch, "3_tableau_switch");
    Press(tableauSwitch, "YES");

    // The fixed entities: water at unit activity, typed into the tableau's empty row.
    tableau = Open<TableauWindow>(TableauWindow::kStringId);
    ASSERT_NE(tableau, nullptr);
    TypeFixedWater(tableau);
    Shot(frame_, "4_tableau_fixed");
    Press(tableau, "Close");
    const SpeciesRecord& water = *gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesFixed)];
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    EXPECT_EQ(water.coefficients[Column("H2O")], 1.0);
    EXPECT_EQ(water.logK, 0.0);
    tableauSwitch = FrontDialog<TableauSwitchDialog>();
    ASSERT_NE(tableauSwitch, nullptr);
    Press(tableauSwitch, "NO");

    // Step 3: declining the switch brought the RunTime Manager.
    auto* manager = Open<RunTimeManagerWindow>(RunTimeManagerWindow::kStringId);
    ASSERT_NE(manager, nullptr);
    Type(manager->OutputNameField(), "Guided");
    Shot(frame_, "5_runtime_manager");
    Press(manager, "Run");
    ASSERT_TRUE(driver_.Reports().empty()) << driver_.Reports().front().text;
    EXPECT_EQ(Open(RunTimeManagerWindow::kStringId), nullptr);
    TvdDescriptor descriptor;
    ASSERT_EQ(ReadTvdDescriptor(descriptor, Out("Guided.TVD")), TvdStatus::kRead);

    // Step 4: the Output Manager lists the new object, selected.
    auto* output = Open<OutputManagerWindow>(OutputManagerWindow::kStringId);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Progress(), "1110");
    const std::vector<std::string>& names = output->ObjectNames();
    ASSERT_NE(std::find(names.begin(), names.end(), "Guided.TVD"), names.end());
    EXPECT_EQ(names[output->SelectedObject()], "Guided.TVD");
    EXPECT_EQ(output->Kind(), 2);
    Shot(frame_, "6_output_manager");
    Press(output, "Close");
    EXPECT_EQ(Open(OutputManagerWindow::kStringId), nullptr);
    // The last step done closes the AutoPilot itself.
    EXPECT_EQ(Pilot(), nullptr);
    EXPECT_EQ(Progress(), "1111");
    EXPECT_TRUE(driver_.Reports().empty());
}

}  // namespace
