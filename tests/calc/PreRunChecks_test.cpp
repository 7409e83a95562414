// The checks before a run, in their fixed order, each failure with its one message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/PreRunChecks.h"
#include "calc/RunPreparation.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

// Component ids, not columns: they index gComponentTable.selected and position, and BaseProblem
// selects them third and fourth, after water and the proton.
constexpr int kCa = 14;
constexpr int kCO3 = 23;

// Positions are 1-based because BaseProblem stores ++column, so subtracting 1 gives the 0-based
// column of totals and coefficients. For example, kCa is third in BaseProblem's list, so its
// position is 3 and its column is 2, which is why BaseProblem writes the calcium total to
// totals[2].
int ColumnOf(int id) {
    return gComponentTable.position[id] - 1;
}

// Adds a species of type with the given coefficients by component id; returns its row.
int AddSpecies(int type, std::uint32_t id, std::vector<std::pair<int, double>> coefficients) {
    // Appends after the last species already in the type's group, so successive calls keep their
    // insertion order within the group; the expectation of 1 checks that InsertSpecies reported
    // the row as taken.
    const int row = gSpeciesTable.GroupStart(type) + gSpeciesTable.counts[type];
    EXPECT_EQ(gSpeciesTable.InsertSpecies(row, type, id, -1), 1);
    // Coefficients are written by column, so every component named here must already be selected,
    // or ColumnOf would not give a real column.
    for (const auto& [component, value] : coefficients)
        gSpeciesTable.records[row]->coefficients[ColumnOf(component)] = value;
    return row;
}

// A problem that passes every check: water, proton, calcium and carbonate, the water fixed
// entity and OH(-), ionic strength computed, no surface model; then the extra components.
void BaseProblem(std::initializer_list<int> extra = {}) {
    // Static, so one scratch directory serves every call and its path stays valid for the whole
    // test program; ResetRecords starts the record tables afresh in it on each call.
    static tavrix_test::ScratchDirectory storage;
    records_test::ResetRecords(storage.path());
    // The order here fixes the columns: water 0, proton 1, calcium 2, carbonate 3, and the extra
    // components from 4 on.
    std::vector<int> ids = {kWaterId, kProtonId, kCa, kCO3};
    ids.insert(ids.end(), extra);
    int column = 0;
    for (int id : ids) {
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = ++column;
        gComponentTable.componentIds[column - 1] = id;
    }
    // The count of selected components is the number of columns handed out, 4 plus the extras.
    gComponentTable.selectedCount = column;
    // Columns 2 and 3 are calcium and carbonate by the order above; water and the proton keep a
    // total of zero.
    gComponentTable.totals[2] = 1e-4;
    gComponentTable.totals[3] = 1e-3;
    // Type 3 is the fixed-entity group (see FixedIds). Together with the type-2 species of water
    // minus one proton, this gives the minimum the checks accept, since the "no fixed entity" case
    // fails once this row leaves the group.
    AddSpecies(3, 500001, {{kWaterId, 1.0}});
    AddSpecies(2, 3800, {{kWaterId, 1.0}, {kProtonId, -1.0}});
    // Each setting here is one that some check refuses when changed: ionic strength off with a
    // surface, or a temperature outside 0 to 100 degrees C.
    gRunConfiguration.ionicStrengthMode = kIonicStrengthCalculated;
    gRunConfiguration.surfaceModel = kSurfaceNone;
    gRunConfiguration.temperature = 25.0;
}

// Surface parameters are stored per model in row model - 1. Both capacitances are set above zero,
// so the capacitance check passes unless a case zeroes one afterwards.
void Surface(int model, double area = 600.0, double solids = 1.0) {
    gRunConfiguration.surfaceModel = model;
    double* p = gRunConfiguration.surfaceParameters[model - 1];
    p[kSurfaceArea] = area;
    p[kSolidsConcentration] = solids;
    p[kCapacitance1] = 1.0;
    p[kCapacitance2] = 0.2;
}

// The complete triple-layer problem needs all three of PSI0, PSIB and SOH; the cases dropping PSIB
// or SOH each get their own message.
void TripleLayer() {
    BaseProblem({kPsi0Id, kPsiBId, kSohId});
    Surface(kSurfaceTripleLayer);
}

// Model 2 derives its solids from the Fe(3+) total, so the solids concentration is left at 0 here.
// The total of 1e-3 gives 0.089 at 89 g per mol, as HfoSolidsFollowTheIronTotal checks.
void HfoModel(std::initializer_list<int> extra = {}) {
    BaseProblem({kCoulombicId, kFeStrongSiteId, kFerricIronId});
    for (int id : extra) {
        // The extra components continue the numbering from selectedCount: the column is the count
        // before the increment, and the position stored is one more, keeping positions 1-based
        // like BaseProblem's.
        const int column = gComponentTable.selectedCount++;
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = column + 1;
        gComponentTable.componentIds[column] = id;
    }
    gComponentTable.totals[ColumnOf(kFerricIronId)] = 1e-3;
    Surface(kSurface2LayerFeOH, 600.0, 0.0);
}

// Varies the calcium and carbonate columns, as variables 1 and 2, over 1e-5 to 1e-3. The run has
// one observation per pair of points, so 99 and 101 points give 9999 observations, exactly the
// limit, while 100 and 100 give 10000 and are refused.
void TwoWay(int firstPoints, int secondPoints) {
    gMultiRunSettings.kind = kTwoWayAnalysis;
    gMultiRunSettings.variableCount = 2;
    gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, firstPoints};
    gMultiRunSettings.componentVariables[3] = {2, 1e-5, 1e-3, secondPoints};
    // Rebuilt after the fields are set, so the variable lines the checks read match the settings.
    gMultiRunSettings.RebuildVariableLines();
}

// One row of the table test: a name for the trace, the setup it runs and the exact message the
// checks must return.
struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string message;  // empty: every check passes
};

// An empty expected message means the case must pass, since the loop compares passed with
// message.empty().
const std::string kNoMessage;

// The order of the cases matters only for readability. Each case builds its own problem through
// BaseProblem, and the loop clears what BaseProblem does not rebuild.
TEST(PreRunChecks, EachFailureShowsItsMessage) {
    const Case cases[] = {
        {"a problem that is complete", [] { BaseProblem(); }, kNoMessage},
        {"no component",
         [] {
             BaseProblem();
             // The components stay flagged as selected; only the count drops to zero, so this hits
             // the check on the component count alone.
             gComponentTable.selectedCount = 0;
         },
         gMessageTable[MSG_NEEDS_COMPONENT]},
        {"model 1 without PSIB",
         [] {
             // Leaving out PSIB gives message 3, while leaving out SOH in the next case gives
             // message 4: each missing surface component has its own slot.
             BaseProblem({kPsi0Id, kSohId});
             Surface(kSurfaceTripleLayer);
         },
         gPreRunMessages[3]},
        {"model 1 without SOH",
         [] {
             BaseProblem({kPsi0Id, kPsiBId});
             Surface(kSurfaceTripleLayer);
         },
         gPreRunMessages[4]},
        {"model 1 complete, ionic strength off",
         [] {
             TripleLayer();
             // With every surface component present, only the ionic-strength mode fails. Model 3
             // below gets the same message 8.
             gRunConfiguration.ionicStrengthMode = kIonicStrengthOff;
         },
         gPreRunMessages[8]},
        {"model 3 complete, ionic strength off",
         [] {
             // Model 3 needs these two surface components, as the "model 3 needs no capacitance"
             // case, which passes with them, also shows.
             BaseProblem({kCoulombicId, kSStrongSiteId});
             Surface(kSurface2Layer);
             gRunConfiguration.ionicStrengthMode = kIonicStrengthOff;
         },
         gPreRunMessages[8]},
        {"model 0 with Coul.", [] { BaseProblem({kCoulombicId}); }, gPreRunMessages[11]},
        {"model 1 complete and Coul.",
         [] {
             // A surface component that the chosen model does not use is refused with message 11,
             // even when the model's own set is complete.
             BaseProblem({kPsi0Id, kPsiBId, kSohId, kCoulombicId});
             Surface(kSurfaceTripleLayer);
         },
         gPreRunMessages[11]},
        {"model 2 complete and PSI0", [] { HfoModel({kPsi0Id}); }, gPreRunMessages[11]},
        {"model 2 complete", [] { HfoModel(); }, kNoMessage},
        {"model 4 with area 0",
         [] {
             BaseProblem();
             // Zero area is refused with message 0 even with no surface component selected, so the
             // area check stands apart from the component checks.
             Surface(kSurfaceConstCapacitance, 0.0);
         },
         gPreRunMessages[0]},
        {"model 2 without Fe(3+)",
         [] {
             // The solids are given as 5.0 and still message 1 follows: for model 2 the check
             // requires the Fe(3+) component and does not accept given solids instead.
             BaseProblem({kCoulombicId, kFeStrongSiteId});
             Surface(kSurface2LayerFeOH, 600.0, 5.0);
         },
         gPreRunMessages[1]},
        {"two identical fixed entities",
         [] {
             BaseProblem();
             // Two fixed entities with the same coefficients are refused with the same message 12
             // as too many fixed entities and as a tiny coefficient in the next two cases.
             AddSpecies(3, 500002, {{kProtonId, 1.0}});
             AddSpecies(3, 500003, {{kProtonId, 1.0}});
         },
         gPreRunMessages[12]},
        {"more fixed entities than components",
         [] {
             // With the water entity there are five fixed entities for four components.
             BaseProblem();
             AddSpecies(3, 500002, {{kProtonId, 1.0}});
             AddSpecies(3, 500003, {{kCa, 1.0}});
             AddSpecies(3, 500004, {{kCO3, 1.0}});
             AddSpecies(3, 500005, {{kCa, 1.0}, {kCO3, 1.0}});
         },
         gPreRunMessages[12]},
        {"a fixed entity of one coefficient 0.0005",
         [] {
             BaseProblem();
             // A single coefficient of 0.0005 is refused like the duplicate and the surplus cases
             // above.
             AddSpecies(3, 500002, {{kCa, 0.0005}});
         },
         gPreRunMessages[12]},
        {"no fixed entity",
         [] {
             BaseProblem();
             // Moving the group's only member, the water entity, from type 3 to type 2 leaves the
             // fixed-entity group empty.
             gSpeciesTable.ChangeSpeciesType(gSpeciesTable.GroupStart(3), 3, 2);
         },
         gPreRunMessages[14]},
        {"fixed ionic strength 1e-15",
         [] {
             BaseProblem();
             gRunConfiguration.ionicStrengthMode = kIonicStrengthFixed;
             // 1e-15 is judged as zero and 1.1e-15 in the next case passes, so the boundary lies
             // between these two values.
             gRunConfiguration.fixedIonicStrength = 1e-15;
         },
         "Error: Ionic strength corrections are set to FIXED, but the value for ionic strength is "
         "set at zero."},
        {"fixed ionic strength 1.1e-15",
         [] {
             BaseProblem();
             gRunConfiguration.ionicStrengthMode = kIonicStrengthFixed;
             gRunConfiguration.fixedIonicStrength = 1.1e-15;
         },
         kNoMessage},
        {"field data without its file",
         [] {
             BaseProblem();
             gMultiRunSettings.kind = kFieldData;
             gMultiRunSettings.variableCount = 1;
             // A count of 1 keeps the "no variable" check from firing, so only the missing file
             // fails.
             std::snprintf(gMultiRunSettings.fieldDataFile, sizeof gMultiRunSettings.fieldDataFile,
                           "/nonexistent/field.txt");
         },
         "Error: The file you have specified for your field data is not present. Re-check the "
         "file name."},
        {"two-way of 1 and 5 points",
         [] {
             BaseProblem();
             // The second factor of 5 would be enough; the single point of the first variable is
             // what is refused.
             TwoWay(1, 5);
         },
         "Error: A multirun analysis needs to have more than 1 point.  Either increase the number "
         "or points, or choose a single run analysis."},
        {"two-way of 100 and 100 points",
         [] {
             BaseProblem();
             TwoWay(100, 100);
         },
         "Error: A multirun analysis can have at most 9999 observations.  Reduce the number of "
         "points or the samples of your field data."},
        {"two-way of 99 and 101 points",
         [] {
             BaseProblem();
             TwoWay(99, 101);
         },
         kNoMessage},
        {"a negative calcium total",
         [] {
             BaseProblem();
             // The name is assigned so that the message can name the component; the problem's own
             // names are otherwise left as ResetRecords made them.
             gComponentTable.problemNames[ColumnOf(kCa)].Assign("Ca(2+)");
             gComponentTable.totals[ColumnOf(kCa)] = -2.5e-4;
         },
         "Error: The Total Concentration of Ca(2+) is below 0.  Only the totals of H(+) and "
         "e(-) can be negative."},
        {"a negative total of H(+)",
         [] {
             BaseProblem();
             // The proton's and the electron's totals are exempt from the sign check, as the
             // message above states.
             gComponentTable.totals[ColumnOf(kProtonId)] = -1e-3;
         },
         kNoMessage},
        {"a negative total of the electron",
         [] {
             BaseProblem({kElectronId});
             gComponentTable.totals[ColumnOf(kElectronId)] = -1e-3;
         },
         kNoMessage},
        {"a negative calcium total that a titration replaces",
         [] {
             BaseProblem();
             gComponentTable.totals[ColumnOf(kCa)] = -2.5e-4;
             gMultiRunSettings.kind = kTitration;
             gMultiRunSettings.variableCount = 1;
             // Varying the calcium column in a titration replaces its total, so the negative total
             // is not judged.
             gMultiRunSettings.componentVariables[ColumnOf(kCa)] = {1, 1e-5, 1e-3, 5};
             gMultiRunSettings.RebuildVariableLines();
         },
         kNoMessage},
        {"model 4 with C1 0",
         [] {
             BaseProblem({kCoulombicId, kScStrongSiteId});
             Surface(kSurfaceConstCapacitance);
             // Row 3 holds model 4's parameters, by the model - 1 rule of Surface.
             gRunConfiguration.surfaceParameters[3][kCapacitance1] = 0.0;
         },
         "Error: This surface model needs a capacitance above 0.  Enter it under Surface "
         "Parameters."},
        {"model 1 with C2 0",
         [] {
             TripleLayer();
             // The triple layer needs C2 as well as C1, while model 3 in the next case needs
             // neither.
             gRunConfiguration.surfaceParameters[0][kCapacitance2] = 0.0;
         },
         "Error: This surface model needs a capacitance above 0.  Enter it under Surface "
         "Parameters."},
        {"model 3 needs no capacitance",
         [] {
             BaseProblem({kCoulombicId, kSStrongSiteId});
             Surface(kSurface2Layer);
             // Row 2 is model 3's; zeroing C1 there passes.
             gRunConfiguration.surfaceParameters[2][kCapacitance1] = 0.0;
         },
         kNoMessage},
        {"temperature of 120 C",
         [] {
             BaseProblem();
             // 120 lies outside 0 to 100; the base problem's 25 passes.
             gRunConfiguration.temperature = 120.0;
         },
         "Error: The temperature must lie between 0 and 100 degrees C, in every observation."},
        {"titration of the temperature to 150 C",
         [] {
             BaseProblem();
             gMultiRunSettings.kind = kTitration;
             gMultiRunSettings.variableCount = 1;
             // Only the end of the range, 150, lies out, yet the run is refused: the check covers
             // every observation of the titration, not just the configured temperature.
             gMultiRunSettings.specialVariables[kSpecialTemperature] = {1, 10.0, 150.0, 5};
             gMultiRunSettings.RebuildVariableLines();
         },
         "Error: The temperature must lie between 0 and 100 degrees C, in every observation."},
    };
    // The species table and multirun settings are reset after every case, so a titration, a
    // field-data file or an added entity of one case cannot reach the next.
    for (const Case& c : cases) {
        // The trace names the failing case, since all cases share one test.
        SCOPED_TRACE(c.name);
        c.prepare();
        const PreRunOutcome outcome = CheckProblemBeforeRun();
        // passed and the message must agree: an empty message exactly when the checks pass.
        EXPECT_EQ(outcome.passed, c.message.empty());
        EXPECT_EQ(outcome.message, c.message);
        gSpeciesTable.Clear();
        gMultiRunSettings = MultiRunSettings{};
    }
}

// Every test here starts from the complete base problem with a field-data file of two samples.
// Each sample has 12 columns, matching the largest variable count used below.
class FieldDataChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        BaseProblem();
        // Samples of 12 columns, as many as the most variables below.
        tavrix_test::WriteWholeFile(dir_ / "field.txt",
                                    "pH Ca\n7.0 1e-4 1 2 3 4 5 6 7 8 9 10\n"
                                    "8.0 2e-4 1 2 3 4 5 6 7 8 9 10\n");
        // The kind and the path are set but not the variable count, which each test chooses.
        gMultiRunSettings.kind = kFieldData;
        std::snprintf(gMultiRunSettings.fieldDataFile, sizeof gMultiRunSettings.fieldDataFile, "%s",
                      (dir_ / "field.txt").c_str());
    }
    // Reset here because the fixture's tests leave field-data settings and species behind.
    void TearDown() override {
        gSpeciesTable.Clear();
        gMultiRunSettings = MultiRunSettings{};
    }
    // A member, so the field file exists for the whole test and is removed with the fixture.
    tavrix_test::ScratchDirectory dir_;
};

TEST_F(FieldDataChecks, NoVariableAndFarSpecialVariablesAreRefused) {
    // With zero variables the field-data check refuses before any column check.
    gMultiRunSettings.variableCount = 0;
    EXPECT_EQ(CheckProblemBeforeRun().message,
              "Error: Your field data has no variable.  Choose the columns of your field data in "
              "the MultiRun Manager.");
    gMultiRunSettings.variableCount = 12;
    // Twelve variables are allowed, but the temperature may only come from the first 9 columns:
    // column 12 is refused and column 9 below passes.
    gMultiRunSettings.specialVariables[kSpecialTemperature].variable = 12;
    EXPECT_EQ(CheckProblemBeforeRun().message,
              "Error: Temperature, Surface Area and Solids Conc. must be among the first 9 "
              "columns of your field data.");
    gMultiRunSettings.specialVariables[kSpecialTemperature].variable = 9;
    EXPECT_TRUE(CheckProblemBeforeRun().passed);
    // Two observations, one per data line of the file; the header line is not counted.
    EXPECT_EQ(CountRunObservations(), 2);
}

// Model 2's solids are 89 g per mol of Fe(3+): the checks judge them so and store nothing, the
// run's preparation stores them.
TEST(PreRunChecks, HfoSolidsFollowTheIronTotal) {
    // 1e-3 mol of Fe(3+) at 89 g per mol gives 0.089 for the solids.
    HfoModel();
    EXPECT_DOUBLE_EQ(ComputeHfoSolidsConc(), 0.089);
    EXPECT_TRUE(CheckProblemBeforeRun().passed);
    // The checks compute the solids only to judge them; the stored parameter keeps the 0 HfoModel
    // set until PrepareProblemForRun writes 0.089.
    EXPECT_EQ(gRunConfiguration.surfaceParameters[1][kSolidsConcentration], 0.0);
    PrepareProblemForRun();
    EXPECT_DOUBLE_EQ(gRunConfiguration.surfaceParameters[1][kSolidsConcentration], 0.089);
    // With no iron the derived solids vanish and model 2 fails with the same message 1 as a
    // missing Fe(3+) component.
    gComponentTable.totals[ColumnOf(kFerricIronId)] = 0.0;
    EXPECT_EQ(CheckProblemBeforeRun().message, gPreRunMessages[1]);
    // For a model other than model 2 there are no derived solids, so the result is 0 whatever the
    // iron total.
    gRunConfiguration.surfaceModel = kSurface2Layer;
    EXPECT_EQ(ComputeHfoSolidsConc(), 0.0);
    gSpeciesTable.Clear();
}

TEST(PreRunChecks, SurfaceMessagesFollowTheirSlots) {
    // The per-model tables of surface checks refer to the same messages as gPreRunMessages, and
    // slot [0][6] is empty in both tables.
    EXPECT_EQ(gSurfaceCheckMessages[1][5], gPreRunMessages[7]);
    EXPECT_EQ(gSurfaceCheckMessages[3][4], gPreRunMessages[10]);
    EXPECT_EQ(gSurfaceCheckMessages[0][6], nullptr);
    EXPECT_EQ(gSurfaceCheckTable[0][6], nullptr);
}

// The ids of the fixed-entity group, in order.
std::vector<std::uint32_t> FixedIds() {
    // Reads the group directly from GroupStart(3) and counts[3], so the order seen is the table's
    // own row order.
    std::vector<std::uint32_t> ids;
    const int start = gSpeciesTable.GroupStart(3);
    for (int row = start; row < start + gSpeciesTable.counts[3]; ++row)
        ids.push_back(gSpeciesTable.records[row]->id);
    return ids;
}

// The scores, noted beside each species, are fixed by the selected columns of BaseProblem.
// Ordering must put 30 before 20 before 11, whatever the insertion order, and equal scores, 10 and
// 10 in the second part, end with the species added last first.
TEST(PreRunChecks, FixedEntitiesEndInDescendingScores) {
    BaseProblem();
    // Clearing removes BaseProblem's water entity and OH(-), so only the species added here are in
    // the group.
    gSpeciesTable.Clear();
    AddSpecies(3, 20, {{kCa, 1.0}, {kCO3, 1.0}});                   // 2 coefficients: 20
    AddSpecies(3, 11, {{kCa, 1.0}});                                // 1.0 in column 3: 11
    AddSpecies(3, 30, {{kWaterId, 1.0}, {kCa, 2.0}, {kCO3, 1.0}});  // 3 coefficients: 30
    OrderFixedEntities();
    EXPECT_EQ(FixedIds(), (std::vector<std::uint32_t>{30, 20, 11}));
    gSpeciesTable.Clear();
    AddSpecies(3, 1, {{kProtonId, 1.0}});  // 1.0 in column 2: 10
    AddSpecies(3, 2, {{kProtonId, 1.0}});
    OrderFixedEntities();
    EXPECT_EQ(FixedIds(), (std::vector<std::uint32_t>{2, 1}));
    gSpeciesTable.Clear();
}

// The checks leave the fixed entities as they stand, passed or failed; the preparation orders them.
TEST(PreRunChecks, TheChecksOrderNothingAndThePreparationOrders) {
    BaseProblem();
    AddSpecies(3, 500002, {{kProtonId, 1.0}});  // score 10, behind the water's 19
    // Changing the first fixed entity to its own type moves the water entity to the end of the
    // group, giving the order the assertion expects: the score 10 entity ahead of the water's 19.
    gSpeciesTable.ChangeSpeciesType(gSpeciesTable.GroupStart(3), 3, 3);
    const std::vector<std::uint32_t> unordered = {500002, 500001};
    ASSERT_EQ(FixedIds(), unordered);
    // A passing check must not reorder the group.
    EXPECT_TRUE(CheckProblemBeforeRun().passed);
    EXPECT_EQ(FixedIds(), unordered);
    // A failing check leaves the order as well, even though it stops at the calcium total.
    gComponentTable.totals[ColumnOf(kCa)] = -1e-4;
    EXPECT_FALSE(CheckProblemBeforeRun().passed);
    EXPECT_EQ(FixedIds(), unordered);
    // Preparation sorts by descending score, so the water entity, 19, comes before 500002, 10.
    PrepareProblemForRun();
    EXPECT_EQ(FixedIds(), (std::vector<std::uint32_t>{500001, 500002}));
    gSpeciesTable.Clear();
}

}  // namespace
}  // namespace calctest
