// The wizard's "Solids Mover" page over problems scanned from the generated database: which
// solids it lists, and the moves between Types V and VI it makes on the wizard's OK alone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/UIW_VT_LIST.h"
#include "tests/editors/WizardTestSupport.h"

using kit::TestDriver;

namespace {

using namespace wizard_test;

constexpr std::uint32_t kCalciteId = 208500;
constexpr std::uint32_t kSolidOfOneComponent = 400001;
constexpr std::uint32_t kOwnSolid = 400002;
constexpr std::uint32_t kMadeInTheSystem = 500010;
constexpr std::uint32_t kPersonalSpecies = 400003;
constexpr std::uint32_t kLastPersonalSpecies = 499999;
constexpr std::uint32_t kLastRedoxCouple = 175900;
constexpr std::uint32_t kFirstSolid = 175901;

// The ids of a type's group, in table order.
std::vector<std::uint32_t> IdsOfType(int type) {
    std::vector<std::uint32_t> ids;
    const int start = gSpeciesTable.GroupStart(type);
    for (int row = start; row < start + gSpeciesTable.counts[type]; ++row)
        ids.push_back(gSpeciesTable.records[row]->id);
    return ids;
}
/// Adds a species at the end of a type's group with coefficient 1 for the given components.
void AddSpecies(int type, std::uint32_t id, std::initializer_list<int> components) {
    const int row = gSpeciesTable.GroupStart(type) + gSpeciesTable.counts[type];
    ASSERT_EQ(gSpeciesTable.InsertSpecies(row, type, id, -1), 1);
    for (int component : components)
        gSpeciesTable.records[row]->coefficients[gComponentTable.position[component] - 1] = 1.0;
    gSpeciesTable.BuildDisplayName(row, 0);
}
void Move(std::uint32_t id, int to) {
    const int row = RowOfId(id);
    ASSERT_GE(row, 0);
    gSpeciesTable.ChangeSpeciesType(row, gSpeciesTable.records[row]->type, to);
}
std::vector<std::uint32_t> ListedIds(const SolidsMoverDialog* page) {
    std::vector<std::uint32_t> ids;
    for (const SolidsMoverDialog::Row& row : page->Rows()) ids.push_back(row.id);
    return ids;
}

class SolidsMover : public wizard_test::WizardTest {};

struct ListCase {
    const char* name;
    std::vector<int> components;
    std::function<void()> prepare;
    std::vector<std::uint32_t> listed;  ///< in table order
    std::vector<int> included;
};

class SolidsMoverLists : public SolidsMover, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SolidsMoverLists, TheSolidsOfTypesVAndVi) {
    const ListCase& c = GetParam();
    for (int id : c.components) gComponentTable.selected[id] = 1;
    gComponentTable.selectedCount = static_cast<int>(c.components.size());
    SpeciesDatabase database;
    ASSERT_EQ(database.ScanThermDatabase(), 0);
    if (c.prepare) c.prepare();
    CalculationWizardWindow* wizard = Open();
    const SolidsMoverDialog* page = wizard->SolidsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ListedIds(page), c.listed);
    ASSERT_EQ(page->Rows().size(), c.included.size());
    for (std::size_t row = 0; row < c.included.size(); ++row) {
        SCOPED_TRACE(page->Rows()[row].id);
        EXPECT_EQ(page->Rows()[row].included, c.included[row]);
        EXPECT_EQ(page->Rows()[row].wanted, c.included[row]);
        UIW_BUTTON* button = page->RowButton(static_cast<int>(row));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(TestDriver::Text(button), page->Rows()[row].name);
        EXPECT_EQ(button->IsSelected(), c.included[row] == 1);
    }
    EXPECT_EQ(page->IsActive(), !c.listed.empty());
    EXPECT_EQ(page->List() != nullptr, !c.listed.empty());
    EXPECT_EQ(TestDriver::FindByText(wizard->SolidsPage(), SolidsMoverDialog::kNotice) != nullptr,
              c.listed.empty());
    if (!c.listed.empty()) {
        EXPECT_EQ(page->List()->CurrentIndex(), 0) << "refreshed when built";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidsMoverLists,
    ::testing::Values(
        // The eight iron solids in table order (the ferrous ones first, as the database search
        // finds them); neither O2 (g) 390000 (Type VI, a gas) nor the Fe(III)/Fe(II) couple
        // 174700.
        ListCase{"IronSolidsWithoutTheGasOrTheCouple",
                 {kElectronId, kWaterId, kProtonId, kFerrousIron, kFerricIron},
                 {},
                 {191100, 191300, 195200, 191200, 191400, 195400, 195500, 195600},
                 {1, 1, 1, 1, 1, 1, 1, 1}},
        ListCase{"CalciumCarbonateWithoutCo2Gas",
                 {kWaterId, kProtonId, kCalcium, kCarbonateId},
                 {},
                 {194000, 194100, 208400, 208500},
                 {1, 1, 1, 1}},
        ListCase{"NoSolidsShowTheNotice", {kWaterId, kProtonId, kSodium}, {}, {}, {}},
        // A database solid moved to Type VI is listed, not included; a Type V species of one
        // component is not listed, one of the user's own with two is; a Type VI species made in
        // the system (as the wizard's gases are) is not offered.
        ListCase{"MovedOwnAndSystemSpecies",
                 {kWaterId, kProtonId, kCalcium, kCarbonateId},
                 [] {
                     Move(kCalciteId, kSpeciesNotConsidered);
                     AddSpecies(kSpeciesDissolvedSolid, kSolidOfOneComponent, {kCalcium});
                     AddSpecies(kSpeciesDissolvedSolid, kOwnSolid, {kCalcium, kCarbonateId});
                     AddSpecies(kSpeciesNotConsidered, kMadeInTheSystem, {kCalcium, kCarbonateId});
                 },
                 {194000, 194100, 208400, kOwnSolid, kCalciteId},
                 {1, 1, 1, 1, 0}},
        // Type VI lists the user's own species (personal ids 400000 to 499999) and every id
        // from the first solid on, but not the last redox couple below it.
        ListCase{
            "PersonalSpeciesOfTypeViAndTheFirstSolid",
            {kWaterId, kProtonId, kCalcium, kCarbonateId},
            [] {
                AddSpecies(kSpeciesNotConsidered, kPersonalSpecies, {kCalcium, kCarbonateId});
                AddSpecies(kSpeciesNotConsidered, kLastRedoxCouple, {kCalcium, kCarbonateId});
                AddSpecies(kSpeciesNotConsidered, kFirstSolid, {kCalcium, kCarbonateId});
                AddSpecies(kSpeciesNotConsidered, kLastPersonalSpecies, {kCalcium, kCarbonateId});
            },
            {194000, 194100, 208400, 208500, kPersonalSpecies, kFirstSolid, kLastPersonalSpecies},
            {1, 1, 1, 1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(SolidsMover, AllOffMovesEveryListedSolidOnOkOnlyAndAllOnBringsThemBack) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonateId});
    const std::vector<std::uint32_t> solids = IdsOfType(kSpeciesDissolvedSolid);
    ASSERT_EQ(solids.size(), 4u);
    const std::string before = Saved();

    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kSolidsTab);
    Click(wizard->SolidsPage()->AllOffButton());
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(wizard->SolidsPage()->Rows()[row].wanted, 0);
        EXPECT_FALSE(wizard->SolidsPage()->RowButton(row)->IsSelected());
    }
    EXPECT_EQ(IdsOfType(kSpeciesDissolvedSolid), solids) << "nothing moves before OK";
    Press(wizard, "&Cancel");
    EXPECT_EQ(Saved(), before);

    wizard = Open();
    Click(wizard->SolidsPage()->AllOffButton());
    Press(wizard, "&OK");
    EXPECT_TRUE(IdsOfType(kSpeciesDissolvedSolid).empty());
    for (std::uint32_t id : solids) {
        EXPECT_EQ(TypeOfId(id), kSpeciesNotConsidered) << id;
        EXPECT_EQ(gSpeciesTable.records[RowOfId(id)]->state, kSpeciesMoved) << id;
    }

    wizard = Open();
    ASSERT_EQ(ListedIds(wizard->SolidsPage()), solids);
    for (const SolidsMoverDialog::Row& row : wizard->SolidsPage()->Rows())
        EXPECT_EQ(row.included, 0) << row.id;
    Click(wizard->SolidsPage()->AllOnButton());
    EXPECT_EQ(wizard->SolidsPage()->List()->CurrentIndex(), 0);
    Press(wizard, "&OK");
    EXPECT_EQ(IdsOfType(kSpeciesDissolvedSolid), solids);
}

// The other pages insert and move species before this page's OK: the solids are found by id.
TEST_F(SolidsMover, OneSolidLeftOutWithTheOtherPagesSettings) {
    Scan({kElectronId, kWaterId, kProtonId, kFerrousIron, kFerricIron});
    CalculationWizardWindow* wizard = Open();
    Type(wizard->PhPage()->PhField(), "6");
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedPe));
    Type(wizard->RedoxPage()->PeField(), "4");
    ShowPage(wizard, kSolidsTab);
    const std::uint32_t leftOut = wizard->SolidsPage()->Rows()[2].id;
    Click(wizard->SolidsPage()->RowButton(2));
    EXPECT_EQ(wizard->SolidsPage()->Rows()[2].wanted, 0);
    Press(wizard, "&OK");
    EXPECT_EQ(TypeOfId(leftOut), kSpeciesNotConsidered);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid], 7);
    EXPECT_EQ(TypeOfId(kIronCoupleId), kSpeciesFixed) << "the couple follows the fixed pe";
    EXPECT_EQ(TypeOfId(Species("pe")->id), kSpeciesFixed);
    EXPECT_EQ(TypeOfId(Species("pH")->id), kSpeciesFixed);
}

TEST_F(SolidsMover, TheKeyboardTogglesARowAndPressesTheButtons) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonateId});
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kSolidsTab);
    SolidsMoverDialog* page = wizard->SolidsPage();
    ASSERT_TRUE(TestDriver::PressKey(page->RowButton(1), VK_SPACE));
    driver_.RunUntilIdle();
    EXPECT_EQ(page->Rows()[1].wanted, 0) << "space toggles the row once";
    EXPECT_FALSE(page->RowButton(1)->IsSelected());
    EXPECT_EQ(page->Rows()[0].wanted, 1);
    ASSERT_TRUE(TestDriver::PressKey(page->AllOffButton(), VK_SPACE));
    driver_.RunUntilIdle();
    for (const SolidsMoverDialog::Row& row : page->Rows()) EXPECT_EQ(row.wanted, 0) << row.id;
    ASSERT_TRUE(TestDriver::PressKey(page->AllOnButton(), VK_SPACE));
    driver_.RunUntilIdle();
    for (const SolidsMoverDialog::Row& row : page->Rows()) EXPECT_EQ(row.wanted, 1) << row.id;
    EXPECT_EQ(page->List()->CurrentIndex(), 0);
    EXPECT_TRUE(IsOpen());
}

// Space ticks a row; Enter in the list is the wizard's OK, as everywhere else in its pages, and
// ticks nothing on its way.
TEST_F(SolidsMover, EnterInTheListIsTheWizardsOkAndLeavesTheRowAsItWas) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonateId});
    const std::vector<std::uint32_t> solids = IdsOfType(kSpeciesDissolvedSolid);
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kSolidsTab);
    ASSERT_TRUE(TestDriver::PressKey(wizard->SolidsPage()->RowButton(1), VK_RETURN));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(IdsOfType(kSpeciesDissolvedSolid), solids);
}

TEST_F(SolidsMover, Screenshots) {
    Scan({kElectronId, kWaterId, kProtonId, kCalcium, kCarbonateId, kFerrousIron, kFerricIron});
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kSolidsTab);
    ASSERT_GT(wizard->SolidsPage()->Rows().size(), 8u) << "enough solids to scroll";
    Click(wizard->SolidsPage()->AllOffButton());
    Click(wizard->SolidsPage()->RowButton(0));
    Click(wizard->SolidsPage()->RowButton(3));
    EXPECT_TRUE(TestDriver::Screenshot(wizard, Screenshots() + "/wizard_solids_many.png"));
}

TEST_F(SolidsMover, ScreenshotOfTheNotice) {
    Scan({kWaterId, kProtonId, kSodium});
    CalculationWizardWindow* wizard = Open();
    ShowPage(wizard, kSolidsTab);
    EXPECT_TRUE(TestDriver::Screenshot(wizard, Screenshots() + "/wizard_solids_notice.png"));
}

}  // namespace
