// Damaged engine result files: a value that is not finite, or an observation whose lines are not
// those of the first, is refused with a message naming the file and the line, and the import
// leaves the Output Path as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "calc/EngineResultFile.h"
#include "calc/ResultImport.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

std::map<std::string, std::string> Listing(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const bool writable =
            (fs::status(entry.path()).permissions() & fs::perms::owner_write) != fs::perms::none;
        files[entry.path().filename().string()] =
            (writable ? "w " : "r ") + ReadWholeFile(entry.path().string());
    }
    return files;
}

struct FaultCase {
    int fixture;             // index into FixtureRuns()
    const char* resultFile;  // the file of the run the fault file replaces
    const char* faultFile;   // under testdata/faults/
    const char* line;        // "Line <n> of the result file"
    const char* why;
};

TEST(ResultFileChecks, DamagedResultFilesAreRefusedAndLeaveTheOutputPath) {
    const FaultCase cases[] = {
        {0, "1dex.14", "result-non-finite/result-nan-inf.1dex.14", "Line 2 ",
         "its value 1 is not a finite number"},
        {1, "1dex.17", "result-non-finite/titration-nan.1dex.17", "Line 6 ",
         "its value 1 is not a finite number"},
        {1, "1dex.3", "result-duplicate-line/titration-duplicate-line.1dex.3", "Line 3 ",
         "it repeats the line of species 3800 OH in observation 1"},
        {3, "1dex.3", "result-duplicate-line/field-data-type-changed.1dex.3", "Line 22 ",
         "species 700003 Sorbed H(+) of type 1 is not among the lines of observation 1"},
    };
    const std::vector<FixtureRun> runs = FixtureRuns();
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.faultFile);
        ScratchDirectory dir;
        const FixtureRun& run = runs[static_cast<std::size_t>(c.fixture)];
        CopyFixture(run, dir.str());
        fs::copy_file(std::string(TAVRIX_TESTDATA_DIR) + "/faults/" + c.faultFile,
                      dir.File(c.resultFile), fs::copy_options::overwrite_existing);
        fs::permissions(dir.File(c.resultFile), fs::perms::owner_write, fs::perm_options::add);
        const auto before = Listing(dir.str());
        const ImportOutcome outcome = ImportRunResults(FixtureRequest(run, dir.str()));
        EXPECT_EQ(outcome.status, ImportStatus::kDamagedResults);
        const std::string where =
            std::string(c.line) + "of the result file " + dir.File(c.resultFile);
        EXPECT_NE(outcome.message.find(where), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(c.why), std::string::npos) << outcome.message;
        EXPECT_EQ(Listing(dir.str()), before);
    }
}

// Two observations of three lines; each case edits the second.
struct BlockCase {
    const char* what;
    const char* secondObservation;
    const char* why;  // empty: read
};

TEST(ResultFileChecks, EveryObservationHoldsTheLinesOfTheFirst) {
    const std::string first =
        "   1       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
        "   1  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
        "   1  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n";
    const BlockCase cases[] = {
        {"the same lines in another order",
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n"
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n",
         ""},
        {"a solid precipitated where it was dissolved",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              4   1.0000E-05     0.0000   8.480   10.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         ""},
        {"a line repeated in place of another",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: it repeats the line of species 3 H(+) in "
         "observation 2."},
        {"a species the first observation has not",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180002 ARAGONITE            5   0.0000E+00    -0.8288   8.300    0.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: species 180002 ARAGONITE of type 5 is not "
         "among the lines of observation 1."},
        {"a solid become a complex",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              2   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: species 180001 CALCITE has type 2 where "
         "observation 1 has 5."},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const std::string path = dir.File("1dex.3");
        WriteWholeFile(path, std::string("    3\n") + first + c.secondObservation);
        EngineResultFile file;
        std::string error;
        ASSERT_TRUE(file.OpenResultFile(path, error)) << error;
        ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
        const EngineResultFile::Block second = file.ReadBlock(error);
        if (c.why[0] == '\0') {
            EXPECT_EQ(second, EngineResultFile::Block::kRead) << error;
            EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
            continue;
        }
        EXPECT_EQ(second, EngineResultFile::Block::kDamaged);
        std::string expected = c.why;
        expected.replace(expected.find(" R "), 3, " " + path + " ");
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
}  // namespace calctest
