// What a run makes of the problem before the engine: refused totals, and the fixed entities
// ordered only for a run that goes ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/RunProblem.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;

// The ids of the fixed-entity group, in order.
std::vector<std::uint32_t> FixedIds() {
    std::vector<std::uint32_t> ids;
    // GroupStart gives the first row of the fixed group and counts[kSpeciesFixed] its length, so
    // the loop reads rows start to start + count - 1 in table order; an empty group gives an empty
    // vector.
    const int start = gSpeciesTable.GroupStart(kSpeciesFixed);
    for (int row = start; row < start + gSpeciesTable.counts[kSpeciesFixed]; ++row)
        ids.push_back(gSpeciesTable.records[row]->id);
    return ids;
}

// Each test starts from the carbonate problem with output name "Lake", messages collected into
// messages_, an empty shell installed, and the two fixed entities deliberately out of order.
class RunPreparation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        InstallCalcShell(CalcShell{});
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      "Lake");
        // The pH entity (score 10) before the water (score 19): the run turns them round.
        gSpeciesTable.ChangeSpeciesType(gSpeciesTable.GroupStart(kSpeciesFixed), kSpeciesFixed,
                                        kSpeciesFixed);
        // Fixes the starting order, so a later comparison with kUnordered shows whether a run
        // reordered the group.
        ASSERT_EQ(FixedIds(), kUnordered);
    }
    void TearDown() override {
        InstallCalcShell({});
        SetMessageSink({});
        gSpeciesTable.Clear();
    }
    // A missing folder counts as empty; the exists check comes first because the throwing
    // fs::is_empty reports an error for a path that does not exist.
    bool OutputPathEmpty() const { return !fs::exists(out_) || fs::is_empty(out_); }

    // The ids as SetUp leaves them, water's id first; a finished run gives 500001 then 500002.
    const std::vector<std::uint32_t> kUnordered = {500002, 500001};
    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    std::vector<std::string> messages_;
};

// The refusal must come before both writing and ordering: result 1, exactly one message, nothing
// in the Output Path, and the fixed ids still as SetUp left them.
TEST_F(RunPreparation, ANegativeCalciumTotalIsRefusedByNameBeforeAnythingIsWritten) {
    // totals is indexed one below the place that position records for the component.
    const int ca = gComponentTable.position[enginetest::kCa] - 1;
    gComponentTable.totals[ca] = -2.5e-4;
    EXPECT_EQ(ShowRunOutcome(RunProblem()), 1);
    EXPECT_EQ(messages_, (std::vector<std::string>{
                             "Error: The Total Concentration of Ca(2+) is below 0.  Only the "
                             "totals of H(+) and e(-) can be negative."}));
    EXPECT_TRUE(OutputPathEmpty());
    EXPECT_EQ(FixedIds(), kUnordered);
}

// The same problem with valid totals runs through, and the run leaves the fixed group swapped into
// ascending id order.
TEST_F(RunPreparation, ARunThatGoesAheadOrdersTheFixedEntities) {
    ASSERT_EQ(ShowRunOutcome(RunProblem()), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(FixedIds(), (std::vector<std::uint32_t>{500001, 500002}));
}

}  // namespace
}  // namespace calctest
