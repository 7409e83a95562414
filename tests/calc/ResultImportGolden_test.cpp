// Real engine result files, kept as fixtures, imported into tables that python3-dbf reads back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;

// The fixtures are what the engine writes today: rerun it and compare (rewrite with the switch).
TEST(CalcFixtures, AreWhatTheEngineWrites) {
    // Each fixture run is solved again in its own scratch directory, so the files of one run never
    // mix with those of another.
    for (const FixtureRun& run : FixtureRuns()) {
        SCOPED_TRACE(run.folder);
        ScratchDirectory dir;
        // The engine writes its result files into the working directory, so the test moves into
        // the scratch directory for the solve and moves back once it is done.
        const fs::path previous = fs::current_path();
        fs::current_path(dir.path());
        ASSERT_EQ(RunEngine(run.problem, run.base, run.points), 0)
            << ReadWholeFile(run.base + ".log");
        fs::current_path(previous);
        // With the golden-file switch on, the fixture folder is cleared and refilled with
        // everything the engine just wrote, the log included, so the comparison below then matches
        // by construction.
        if (tavrix_test::UpdatingGoldenFiles()) {
            fs::remove_all(FixtureFolder(run.folder));
            fs::create_directories(FixtureFolder(run.folder));
            for (const auto& entry : fs::directory_iterator(dir.path()))
                fs::copy_file(entry.path(),
                              FixtureFolder(run.folder) + "/" + entry.path().filename().string());
        }
        // Every file but the log must equal its fixture byte for byte, and a failure names the
        // file.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == run.base + ".log") continue;  // carries iteration counts
            EXPECT_EQ(ReadWholeFile(entry.path().string()),
                      ReadWholeFile(FixtureFolder(run.folder) + "/" + name))
                << name;
        }
    }
}

TEST(ResultImportGolden, EveryRecordReadsBackWithTheResultFilesValues) {
    ASSERT_TRUE(HavePython()) << tavrix_test::NotInstalled("python3 with its dbf module",
                                                           "python3-dbf");
    for (const FixtureRun& run : FixtureRuns()) {
        SCOPED_TRACE(run.folder);
        ScratchDirectory dir;
        CopyFixture(run, dir.str());
        // The import works on a scratch copy of the fixture, so the fixture folder itself is never
        // changed, and an import of real engine output is expected to raise no notices.
        const ImportOutcome outcome = ImportRunResults(FixtureRequest(run, dir.str()));
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        EXPECT_TRUE(outcome.notices.empty());
        // Python reads back the descriptor and its tables and compares them with the fixture's
        // result files and points file; the report passes when it says "checked " and contains no
        // "FAULT".
        const std::string report =
            CheckWithPython(dir.str(), run.base + ".TVD", FixtureFolder(run.folder),
                            FixtureFolder(run.folder) + "/" + kPointsName);
        EXPECT_NE(report.find("checked "), std::string::npos) << report;
        EXPECT_EQ(report.find("FAULT"), std::string::npos) << report;
        if (!run.multiRunFields.empty()) {
            // The expected report line is lower-cased as a whole, so fields {"Conc", "LogC"} are
            // sought as "multirun fields conc logc".
            std::string fields = "multirun fields";
            for (const std::string& f : run.multiRunFields) fields += " " + f;
            for (char& c : fields)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_NE(report.find(fields), std::string::npos) << report;
        }
        // After an import, none of the engine's "1dex.*" result files are left in the run's
        // directory.
        EXPECT_TRUE(platform::FindFiles(dir.str(), "1dex.*").empty());
    }
}

// The descriptor of the single run, checked by hand: kind, tables, components in id order, the
// leading word and the counts twice, the sizes (each the table file's size), the names.
TEST(ResultImportGolden, SingleRunDescriptorIsCompletedLineByLine) {
    const FixtureRun run = FixtureRuns()[0];
    ScratchDirectory dir;
    CopyFixture(run, dir.str());
    ImportRequest request = FixtureRequest(run, dir.str());
    // Swapping ids 0 and 3 puts the request out of order, yet the descriptor still lists the
    // components ascending: 2 3 14 23.
    std::swap(request.componentIds[0], request.componentIds[3]);  // any order: ids ascending
    std::swap(request.componentNames[0], request.componentNames[3]);
    const ImportOutcome outcome = ImportRunResults(request);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    const std::vector<std::string> tables = {"Lak01002.dbf", "Lak01003.dbf", "Lak01014.dbf",
                                             "Lak01023.dbf", "Lak02002.dbf", "Lak02003.dbf",
                                             "Lak02014.dbf", "Lak02023.dbf"};
    std::string sizes;
    std::uintmax_t total = 0;
    for (const std::string& table : tables) {
        // A table that cannot be measured counts as size 0, and each size is appended as a blank
        // plus a width-7 field, e.g. 4096 becomes "    4096".
        const std::uintmax_t size = platform::FileSize(dir / table).value_or(0);
        total += size;
        char field[16];
        std::snprintf(field, sizeof field, " %7ju", size);
        sizes += field;
    }
    char first[16];
    // The total of all eight sizes comes first on the sizes line, in the same format as the sizes
    // after it.
    std::snprintf(first, sizeof first, " %7ju", total);
    std::string expected =
        "3 1\n       0\n       8\n       4       2       3      14      23\n"
        "       8       7      10       7      10       7      10       7      10\n" +
        std::string(first) + sizes + "\nLake Erie.hdr\nLake Erie.log\nNULL\n";
    // After the hdr, log and NULL lines, the table names follow one per line, in the same order as
    // the sizes.
    for (const std::string& table : tables) expected += table + "\n";
    EXPECT_EQ(ReadWholeFile(dir / "Lake Erie.TVD"), expected);
    for (const std::string& table : tables) {
        // Each table is left read-only, while its index, named by the table's first eight
        // characters plus ".cdx" (e.g. "Lak01002.cdx"), stays writable.
        EXPECT_TRUE(platform::IsReadOnly(dir / table)) << table;
        const std::string index = table.substr(0, 8) + ".cdx";
        EXPECT_FALSE(platform::IsReadOnly(dir / index)) << index;
    }
}

}  // namespace
}  // namespace calctest
