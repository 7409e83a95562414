// Every engine status, from an engine library standing in for the real one (loaded from the
// Application Path's lib/; it runs the real engine and returns the status asked for): 0 imports,
// 1 to 9 fail with their text and the run log, a status above 9 counts as 0 and leaves nothing to
// import, a negative one fails with a text of its own. A failed run puts the former object back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/RunProblem.h"
#include "model/MessageTable.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/SpeciesTable.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/FolderListing.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

using Files = std::map<std::string, std::string>;

class EngineStatuses : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s", TAVRIX_BINARY_DIR "/stand-in-engine/");
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        CalcShell shell;
        shell.ask = [](const std::string&, const std::string&) { return kCalcAnswerOk; };
        shell.showRunLog = [this](const std::string& path, const std::string& title) {
            logs_.push_back(title + ": " + tavrix_test::ReadWholeFile(path));
        };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        SetMessageSink({});
        gSpeciesTable.Clear();
    }

    // A run of "Lake" whose engine returns status; what the run ended with.
    int RunWithStatus(std::int32_t status) {
        messages_.clear();
        logs_.clear();
        tavrix_test::WriteWholeFile(out_ + "/stand-in-status", std::to_string(status));
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "Lake");
        return ShowRunOutcome(RunProblem());
    }

    // The files of the complete object Lake, by name with their bytes; empty when it is not.
    Files Lake() const {
        if (!IsCompleteObject(out_, "Lake.TVD")) return {};
        TvdDescriptor d;
        ReadTvdDescriptor(d, out_ + "/Lake.TVD");
        const Files all = Listing(out_);
        Files files;
        for (const std::string& name : TvdObjectFiles(d, out_, "Lake.TVD"))
            files[name] = all.at(name);
        return files;
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    std::vector<std::string> messages_;
    std::vector<std::string> logs_;
};

TEST_F(EngineStatuses, EachStatusEndsTheRunAsItSaysAndAFailureKeepsTheFormerObject) {
    ASSERT_EQ(RunWithStatus(0), 0) << (messages_.empty() ? "" : messages_[0]);
    const Files former = Lake();
    ASSERT_FALSE(former.empty());
    constexpr const char* kNothingImported =
        "The run left no descriptor Lake.TVD: nothing imported.";
    const struct Case {
        std::int32_t status;
        int result;
        std::string said;  // empty: nothing
        bool logShown;
    } cases[] = {
        {0, 0, "", false},
        {1, 1, gMessageTable[MSG_ENGINE_TOO_MANY_COMPONENTS], true},
        {2, 2, gMessageTable[MSG_ENGINE_TOO_MANY_SPECIES], true},
        {3, 3, gMessageTable[MSG_ENGINE_INPUT_ID_NOT_FOUND], true},
        {4, 4, gMessageTable[MSG_ENGINE_SPECIES_ID_NOT_FOUND], true},
        {5, 5, gMessageTable[MSG_ENGINE_COMPONENT_ID_NOT_FOUND], true},
        {6, 6, gMessageTable[MSG_ENGINE_PHASE_RULE], true},
        {7, 7, gMessageTable[MSG_ENGINE_MAX_ITERATIONS], true},
        {8, 8, gMessageTable[MSG_ENGINE_SINGULAR_MATRIX], true},
        {9, 9, gMessageTable[MSG_ENGINE_WRITE_FAILURE], true},
        {10, 1, kNothingImported, false},
        {1000, 1, kNothingImported, false},
        {std::numeric_limits<std::int32_t>::max(), 1, kNothingImported, false},
        {-1, -1, "The engine ended with the unknown status -1.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(RunWithStatus(c.status), c.result);
        EXPECT_EQ(messages_,
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        ASSERT_EQ(logs_.size(), c.logShown ? 1u : 0u);
        if (c.logShown) {
            EXPECT_EQ(logs_[0].rfind("Lake", 0), 0u) << logs_[0];
        }
        if (c.status == 0) {
            EXPECT_FALSE(Lake().empty()) << "the new object was not imported";
        } else {
            EXPECT_EQ(Lake(), former) << "the former object was not put back whole";
        }
        for (const auto& [name, bytes] : Listing(out_))
            EXPECT_NE(name.rfind(kSetAsidePrefix, 0), 0u) << name;
    }
}

}  // namespace
}  // namespace calctest
