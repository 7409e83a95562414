// A 25-component, 400-species problem from the real database: engine input written by the
// problem-file writer, solved by the engine, imported as a run imports it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "engine/csolver.h"
#include "model/ComponentTable.h"
#include "model/ProblemFileWriter.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "model/TvdDescriptor.h"
#include "platform/FileSystem.h"
#include "tablekit/TableKit.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/LargeProblem.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;

// The fixture builds the large problem in a scratch directory before each test; TearDown empties
// the global species table, so the next test starts without its species.
class LargeProblem : public ::testing::Test {
  protected:
    void SetUp() override { SetUpLargeProblem(scratch_.path(), out_); }
    void TearDown() override { gSpeciesTable.Clear(); }

    tavrix_test::ScratchDirectory scratch_;
    // out_ is built from scratch_, so it must stay declared after scratch_ for scratch_ to be
    // constructed first.
    std::string out_ = scratch_ / "out";
};

TEST_F(LargeProblem, EverySpeciesTableIsCompleteAndTheCutTableIsNamedOnce) {
    // WriteProblemFile reports success as 1, and writes the engine input TVX.0X0 into the output
    // folder.
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, (out_ + "/TVX.0X0").c_str(), 1), 1);
    const fs::path previous = fs::current_path();
    // The solver reads tvx.1x1 from the working directory, and the run it names there, "big
    // water", becomes the base name of the log and descriptor.
    fs::current_path(out_);
    tavrix_test::WriteWholeFile("tvx.1x1", "big water|\n");
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    fs::current_path(previous);
    ASSERT_EQ(status, 0) << ReadWholeFile(out_ + "/big water.log");
    // Only the result files are left behind for the import to find.
    fs::remove(out_ + "/tvx.1x1");
    fs::remove(out_ + "/TVX.0X0");
    const std::string kept = scratch_ / "kept";
    fs::create_directories(kept);
    // The import removes the "1dex.*" result files, so they are copied aside first for the Python
    // check to read later.
    for (const std::string& name : platform::FindFiles(out_, "1dex.*"))
        fs::copy_file(out_ + "/" + name, kept + "/" + name);

    RunNames names;
    std::string refusal;
    ASSERT_TRUE(
        MakeRunNames(gRunConfiguration.outputName, gRunConfiguration.outputPath, names, refusal))
        << refusal;
    // The progress callback records every percentage reported, and the last one must be 100.
    std::vector<int> progress;
    const ImportOutcome imported = ImportRunResults(
        ImportRequestFromProblem(names), [&progress](int percent) { progress.push_back(percent); });
    ASSERT_EQ(imported.status, ImportStatus::kImported) << imported.message;
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    const std::vector<std::string>& messages = imported.notices;

    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/big water.TVD"), TvdStatus::kRead);
    ASSERT_EQ(d.componentCount, 25);
    int cut = 0;
    for (int i = 0; i < d.componentCount; ++i) {
        SCOPED_TRACE(d.componentIds[i]);
        // The species counts are indexed from 1, so component i reads entry i + 1.
        const int lines = d.speciesCounts[static_cast<std::size_t>(i) + 1];
        CODE4 c4;
        code4init(&c4);
        DATA4* species = d4open(&c4, (out_ + "/" + d.tableNames[i]).c_str());
        ASSERT_NE(species, nullptr);
        EXPECT_EQ(d4recCount(species), lines);  // one observation: every line a record
        // The descriptor lists 25 species tables first, then 25 variables tables in the same
        // component order.
        DATA4* variables = d4open(&c4, (out_ + "/" + d.tableNames[25 + i]).c_str());
        ASSERT_NE(variables, nullptr);
        // Columns stop at 252 species plus the two key fields, so 300 lines give 254 fields and
        // count as one cut table, while the four records hold one observation's four values.
        EXPECT_EQ(d4numFields(variables), std::min(lines, 252) + 2);
        EXPECT_EQ(d4recCount(variables), 4);
        if (lines > 252) ++cut;
        code4initUndo(&c4);
    }
    EXPECT_GE(cut, 1);
    // Each cut table raises exactly one notice, and the first of them names H(+).
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(cut));
    EXPECT_NE(messages[0].find("The variables table of H(+) holds only its first 252 of"),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("its species table holds every line"), std::string::npos);
    ASSERT_TRUE(HavePython()) << tavrix_test::NotInstalled("python3 with its dbf module",
                                                           "python3-dbf");
    const std::string report = CheckWithPython(out_, "big water.TVD", kept, "");
    EXPECT_NE(report.find("checked "), std::string::npos) << report;
    EXPECT_EQ(report.find("FAULT"), std::string::npos) << report;
}

}  // namespace
}  // namespace calctest
