// The plot-data reader on damaged files: counts the file cannot hold and numbers that are not
// finite are refused with the file and the line, before anything is made for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/PlotData.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

const std::string kHeader = "9999.000000 10.000000 0.000000 100.000000\nTitle\nX\nY\n";

TEST(PlotDataReader, RefusesDamagedFilesNamingTheFileAndTheLine) {
    // what labels the case in the failure trace. kind chooses X-Y or bar reading, because the same
    // text can be valid for one and not the other. reason is a fragment that the error message
    // must contain.
    const struct {
        const char* what;
        std::string text;
        int kind;
        const char* reason;
    } cases[] = {
        {"a NAN among the values", "2 1\n" + kHeader + "a\n1 2\n2 NAN\n", kXYPlot,
         "line 8 holds \"NAN\" where a finite number belongs"},
        {"an infinite X", "1 1\n" + kHeader + "a\n-inf 2\n", kXYPlot, "line 7 holds \"-inf\""},
        {"an infinite limit", "1 1\n9999 INF 0 100\nT\nX\nY\na\n1 2\n", kXYPlot,
         "line 2 holds \"INF\""},
        {"a bar of nan percent", "1 2\n" + kHeader + "CaCO3\n      -1 nan 3.001E-05\n", kBarChart,
         "line 7 holds \"nan\""},
        {"a word among the numbers", "1 1\n" + kHeader + "a\n1 two\n", kXYPlot,
         "line 7 holds \"two\""},
        {"a number too large for a double", "1 1\n" + kHeader + "a\n1 1e999\n", kXYPlot,
         "line 7 holds \"1e999\""},
        {"counts that are not whole", "1.5 1\n" + kHeader, kXYPlot, "line 1 holds no counts"},
        {"counts past any graph", "99999999999 1\n" + kHeader, kXYPlot, "line 1 holds no counts"},
        {"a product of counts past any graph", "100000 1000\n" + kHeader, kXYPlot,
         "line 1 holds counts that do not fit"},
        {"more rows than the file has bytes", "400 1\n" + kHeader + "a\n1 2\n", kXYPlot,
         "line 1 claims more lines"},
        {"no limits", "1 1\n1 2 3\nT\nX\nY\na\n1 2\n", kXYPlot, "line 2 holds no four limits"},
    };
    // Every case writes to the same path. Checking at the end of each pass that the file is gone
    // shows that the reader removes even a file it refuses.
    tavrix_test::ScratchDirectory dir("plot-reader-damaged");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "p.xxx";
        tavrix_test::WriteWholeFile(path, c.text);
        PlotData data;
        std::string error;
        EXPECT_FALSE(ReadPlotDataFile(path, c.kind, data, &error));
        // The error must contain the file's full path as well as the case's reason, so a user can
        // find which file was damaged.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // An empty data.series after a refusal shows that nothing read before the bad line is
        // kept.
        EXPECT_TRUE(data.series.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(PlotDataReader, RefusesLyingCountsBeforeMakingAnythingForThem) {
    tavrix_test::ScratchDirectory dir("plot-reader-lying");
    const struct {
        const char* file;
        int kind;
    } cases[] = {{"plot-lying-counts-min.plot", kXYPlot},
                 {"plot-lying-counts-min.plot", kBarChart},
                 {"plot-lying-series-count.plot", kXYPlot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir / "p.xxx";
        tavrix_test::WriteWholeFile(
            path, tavrix_test::ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) +
                                             "/faults/plot-data-lying-count/" + c.file));
        PlotData data;
        std::string error;
        EXPECT_FALSE(ReadPlotDataFile(path, c.kind, data, &error));
        // Refused on its first line, from the counts and the file's size alone.
        EXPECT_NE(error.find("line 1 "), std::string::npos) << error;
        EXPECT_TRUE(data.series.empty());
    }
}

}  // namespace
