// Worksheet exports of tables of real data objects (engine runs and imports) read back by an
// independent reader, wks2csv of libwps: every value within the digits the reader prints, texts
// as stored, nulls as empty cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "engine/csolver.h"
#include "model/ProblemFileWriter.h"
#include "model/TvdDescriptor.h"
#include "output/WksExport.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/LargeProblem.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/output/RecordTables.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using records_test::OpenTable;

constexpr int kTitrationPoints = 1000;
// wks2csv prints numbers to 6 significant digits.
constexpr double kReaderRelativeDigits = 5e-6;

// The cells of one CSV line as wks2csv writes it ("a","b",1.5,,"c""d").
std::vector<std::string> CsvCells(const std::string& line) {
    // The cells start as one empty cell, so an empty line gives one empty cell and each unquoted
    // comma adds another: 1.5,,"c""d" gives {"1.5", "", "c\"d"}.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote and both characters are
            // used up; a single quote ends the quoted part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// The rows wks2csv reads from the file, its own column-name line left out.
std::vector<std::vector<std::string>> ReadBack(const std::string& wks) {
    const std::string csv = wks + ".csv";
    // Both paths are put in single quotes for the shell, and the reader's error output is thrown
    // away; a non-zero exit status fails the test.
    const std::string command = "wks2csv '" + wks + "' > '" + csv + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<std::string>> rows;
    const std::string text = tavrix_test::ReadWholeFile(csv);
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines are split at \n and a trailing \r is removed, so the result is the same for either
        // line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The reader ends its output with an empty line.
        if (!first && !(line.empty() && end + 1 >= text.size())) rows.push_back(CsvCells(line));
        first = false;
        start = end + 1;
    }
    return rows;
}

// Exports the table and compares what the reader gives with every field of every record;
// answers the number of null cells seen.
int ExpectReadBackMatches(const std::string& table, const std::string& wks) {
    OpenTable open(table);
    EXPECT_NE(open.get(), nullptr) << table;
    if (open.get() == nullptr) return 0;
    std::string reason;
    EXPECT_EQ(SaveWksFile(open.get(), wks, &reason), 0) << reason;
    const std::vector<std::vector<std::string>> rows = ReadBack(wks);
    const int fields = d4numFields(open.get());
    const long records = d4recCount(open.get());
    // The reader must give one row more than there are records, because rows[0] holds the
    // worksheet's row of field names.
    EXPECT_EQ(static_cast<long>(rows.size()), records + 1);
    if (static_cast<long>(rows.size()) != records + 1) return 0;
    for (int i = 0; i < fields; ++i)
        EXPECT_EQ(rows[0][static_cast<std::size_t>(i)],
                  f4name(d4fieldJ(open.get(), static_cast<short>(i + 1))));
    int nulls = 0;
    int failures = 0;
    // After 10 cells that do not match, checking stops, so one systematic error does not report
    // every cell of a large table.
    for (long r = 1; r <= records && failures < 10; ++r) {
        d4go(open.get(), r);
        const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
        for (int i = 0; i < fields; ++i) {
            FIELD4* field = d4fieldJ(open.get(), static_cast<short>(i + 1));
            // A row shorter than the field count is read as empty cells for the missing fields.
            const std::string cell =
                static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : "";
            const char type = static_cast<char>(d4fieldInfo(open.get())[i].type);
            if (f4null(field)) {
                ++nulls;
                if (!cell.empty()) ++failures;
                EXPECT_EQ(cell, "") << "record " << r << " field " << i + 1;
            } else if (type == 'C') {
                if (cell != f4str(field)) ++failures;
                EXPECT_EQ(cell, f4str(field)) << "record " << r << " field " << i + 1;
            } else {
                const double value = f4double(field);
                // An empty cell becomes NaN; every comparison with NaN is false, so an empty cell
                // for a non-null number fails.
                const double read = cell.empty() ? NAN : std::strtod(cell.c_str(), nullptr);
                // The tolerance is relative to the stored value: 1.23456789 read as 1.23457
                // differs by 1.1e-6, within 6.2e-6. The term 1e-300 only lets a stored zero match
                // a zero that is read back.
                const bool near =
                    std::fabs(read - value) <= kReaderRelativeDigits * std::fabs(value) + 1e-300;
                if (!near) ++failures;
                EXPECT_TRUE(near) << "record " << r << " field " << i + 1 << ": " << value
                                  << " read back as " << cell;
            }
        }
    }
    return nulls;
}

class ReadBackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test in this group fails in setup when wks2csv cannot be found.
        ASSERT_TRUE(tavrix_test::HaveTool("wks2csv"))
            << tavrix_test::NotInstalled("wks2csv", "libwps-tools");
    }
    tavrix_test::ScratchDirectory dir_{"tavrix-readback"};
};

TEST_F(ReadBackTest, SpeciesTableOfASingleRun) {
    calctest::FixtureRun run = calctest::FixtureRuns()[0];
    const fs::path previous = fs::current_path();
    // The engine writes its result files into the current directory, so the run happens inside the
    // scratch directory and the previous directory is restored afterwards.
    fs::current_path(dir_.path());
    ASSERT_EQ(calctest::RunEngine(run.problem, run.base, run.points), 0);
    fs::current_path(previous);
    const ImportOutcome outcome = ImportRunResults(calctest::FixtureRequest(run, dir_.str()));
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, dir_.File(run.base + ".TVD")), TvdStatus::kRead);
    // Every table that the descriptor lists is exported and read back.
    for (int i = 0; i < d.tableCount; ++i) {
        SCOPED_TRACE(d.tableNames[i]);
        ExpectReadBackMatches(dir_.File(d.tableNames[i]),
                              dir_.File("table" + std::to_string(i) + ".wks"));
    }
}

TEST_F(ReadBackTest, MultiRunTableOfA1000PointTitrationWithANull) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_.path());
    engine::Problem problem = enginetest::BenchmarkProblem();
    problem.components[1].variable = 1;
    problem.multiRun = {1, 1, calctest::kPointsName};
    std::vector<std::vector<double>> points;
    // The titrant steps evenly from -4e-3 at k = 0 to +4e-3 at k = 999, about 8.008e-6 per step.
    for (int k = 0; k < kTitrationPoints; ++k)
        points.push_back({-4e-3 + 8e-3 * k / (kTitrationPoints - 1)});
    tavrix_test::WriteWholeFile(calctest::kPointsName, calctest::PointsLines(points));
    tavrix_test::WriteWholeFile("TVX.0X0", enginetest::WriteEngineInput(problem));
    // The solver is given the name of this file, whose line names the run "titration".
    tavrix_test::WriteWholeFile("tvx.1x1", "titration|\n");
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    fs::current_path(previous);
    ASSERT_EQ(status, 0);
    ImportRequest request;
    request.names = calctest::FixtureNames(dir_.str(), "titration");
    for (const engine::Component& c : problem.components) {
        request.componentIds.push_back(c.id);
        request.componentNames.push_back(c.name);
    }
    request.multiRunKind = 1;
    request.multiRunFields = {"T:titrant"};
    request.pointsFile = dir_.File(calctest::kPointsName);
    const ImportOutcome outcome = ImportRunResults(request);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, dir_.File("titration.TVD")), TvdStatus::kRead);
    ASSERT_EQ(d.observations, kTitrationPoints);

    // A copy of the table, as a data window holds it, with one value made null.
    const std::string copy = dir_.File("multirun.dbf");
    ASSERT_TRUE(platform::CopyFileReplacing(dir_.File(d.multiRunName), copy));
    // The copy is made writable so that one of its fields can be set to null.
    platform::SetReadOnly(copy, false);
    {
        OpenTable table(copy);
        ASSERT_EQ(d4recCount(table.get()), kTitrationPoints);
        d4go(table.get(), 500);
        f4assignNull(d4fieldJ(table.get(), 1));
    }
    // Only the value set to null at record 500 may come back as an empty cell, so the count must
    // be exactly 1.
    EXPECT_EQ(ExpectReadBackMatches(copy, dir_.File("multirun.wks")), 1);
}

TEST_F(ReadBackTest, VariablesTableOf254Fields) {
    calctest::SetUpLargeProblem(dir_.path(), dir_ / "out");
    if (HasFatalFailure()) return;
    const std::string out = dir_ / "out";
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, (out + "/TVX.0X0").c_str(), 1), 1);
    const fs::path previous = fs::current_path();
    fs::current_path(out);
    tavrix_test::WriteWholeFile("tvx.1x1", "big water|\n");
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    fs::current_path(previous);
    ASSERT_EQ(status, 0);
    RunNames names;
    std::string refusal;
    ASSERT_TRUE(
        MakeRunNames(gRunConfiguration.outputName, gRunConfiguration.outputPath, names, refusal))
        << refusal;
    const ImportOutcome imported = ImportRunResults(ImportRequestFromProblem(names));
    ASSERT_EQ(imported.status, ImportStatus::kImported) << imported.message;
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out + "/big water.TVD"), TvdStatus::kRead);
    int wide = 0;
    // The loop starts after the first componentCount tables, checks the later ones, and stops at
    // the first table with 254 fields.
    for (int i = d.componentCount; i < d.tableCount; ++i) {
        const std::string table = out + "/" + d.tableNames[i];
        {
            OpenTable open(table);
            // continue skips this table; leaving the block closes it either way.
            if (d4numFields(open.get()) != 254) continue;
        }
        ++wide;
        SCOPED_TRACE(d.tableNames[i]);
        ExpectReadBackMatches(table, dir_.File("variables" + std::to_string(i) + ".wks"));
        break;
    }
    EXPECT_EQ(wide, 1) << "no variables table of 254 fields";
    // The global species table is cleared, so the tests that follow start with it empty.
    gSpeciesTable.Clear();
}

}  // namespace
