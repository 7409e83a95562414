#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "editors/CalculationWizardWindow.h"
#include "editors/Co2WizardWindow.h"
#include "editors/PhWizardWindow.h"
#include "editors/RedoxWizardWindow.h"
#include "editors/SolidsMoverDialog.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ProblemFile.h"
#include "model/SpeciesDatabase.h"
#include "tests/editors/SelectionTestSupport.h"
#include "widgets/WindowSlots.h"

namespace wizard_test {

/// Components and species of the generated database that the wizard's tests use.
constexpr int kCalcium = 14;
constexpr int kSodium = 44;
constexpr int kFerrousIron = 27;
constexpr int kFerricIron = 33;
constexpr std::uint32_t kCo2GasId = 390200;
constexpr std::uint32_t kO2GasId = 390000;
constexpr std::uint32_t kIronCoupleId = 174700;

/// The notebook's tabs, in their order.
enum Tab { kTotalsTab = 0, kPhTab = 1, kCo2Tab = 2, kSolidsTab = 3, kRedoxTab = 4 };

/// Row and type of a species by id in the process-wide table (-1 / 0 when none).
inline int RowOfId(std::uint32_t id) {
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        if (gSpeciesTable.records[row]->id == id) return row;
    }
    return -1;
}
inline int TypeOfId(std::uint32_t id) {
    const int row = RowOfId(id);
    return row < 0 ? 0 : gSpeciesTable.records[row]->type;
}

/// A problem scanned from the generated database and the wizard opened over it headless.
class WizardTest : public selection_test::SelectionTest {
  protected:
    ~WizardTest() override { gDataWindows[kCalculationWizardSlot] = nullptr; }

    /// Selects the ids and loads their species from the database.
    void Scan(std::initializer_list<int> ids) {
        for (int id : ids) gComponentTable.selected[id] = 1;
        gComponentTable.selectedCount = static_cast<int>(ids.size());
        SpeciesDatabase database;
        ASSERT_EQ(database.ScanThermDatabase(), 0);
    }
    CalculationWizardWindow* Open(WizardShell shell = {}) {
        CalculationWizardWindow* wizard = OpenCalculationWizard(std::move(shell));
        driver_.RunUntilIdle();
        return wizard;
    }
    bool IsOpen() const {
        return kit::TestDriver::Find(CalculationWizardWindow::kStringId) != nullptr;
    }
    void Press(CalculationWizardWindow* wizard, const char* text) {
        ASSERT_TRUE(kit::TestDriver::Click(kit::TestDriver::FindByText(wizard, text))) << text;
        driver_.RunUntilIdle();
    }
    void Click(UI_WINDOW_OBJECT* object) {
        ASSERT_TRUE(kit::TestDriver::Click(object));
        driver_.RunUntilIdle();
    }
    void Type(UI_WINDOW_OBJECT* field, const std::string& text) {
        kit::TestDriver::Type(field, text);
        driver_.RunUntilIdle();
    }
    /// Shows the page at a tab index.
    void ShowPage(CalculationWizardWindow* wizard, int index) {
        wizard->Notebook()->SetCurrentPage(index);
        driver_.RunUntilIdle();
    }
    /// The problem as saved (a version-3 problem file), or as the engine's input.
    std::string Saved(int engineFlag = 0) {
        const std::string path = storage_ + (engineFlag != 0 ? "/problem.0x0" : "/problem.tvx");
        EXPECT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), engineFlag), 1);
        return tavrix_test::ReadWholeFile(path);
    }
    /// Row and record of a species by name, -1 / null when none.
    static int RowOf(const char* name) {
        for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
            if (TrimmedName(row) == name) return row;
        }
        return -1;
    }
    static std::string TrimmedName(int row) {
        std::string name = gSpeciesTable.records[row]->name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        return name;
    }
    static const SpeciesRecord* Species(const char* name) {
        const int row = RowOf(name);
        return row < 0 ? nullptr : gSpeciesTable.records[row].get();
    }
    static double Total(int id) { return gComponentTable.totals[gComponentTable.position[id] - 1]; }
    static void SetTotal(int id, double value) {
        gComponentTable.totals[gComponentTable.position[id] - 1] = value;
    }
    static std::string Screenshots() {
        const std::filesystem::path folder =
            std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    kit::TestDriver driver_;
};

}  // namespace wizard_test
