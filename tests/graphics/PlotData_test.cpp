// Plot-data files written from real data objects (engine run and import in the set-up) and read
// back the way the graph window reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "graphics/PlotData.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace graphicstest {
namespace {

using tavrix_test::ReadWholeFile;

// getline splits on '\n' and adds no empty line after a trailing newline, so the count equals the
// file's lines. A '\r' stays on the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The four data objects are built once for the whole suite: a 1200-point titration, a two-way
// object of 5 points by 3 series, a single water, and a two-way object of 3 by 2 whose first
// variable repeats. They are held through static raw pointers, created in SetUpTestSuite and
// deleted in TearDownTestSuite. An ASSERT that fails in the set-up returns early, leaving the
// later objects default-constructed.
class PlotDataFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new tavrix_test::ScratchDirectory("graphics-plot-data");
        std::string error;
        objects_ = new std::vector<DataObject>(4);
        ASSERT_TRUE(
            MakeDataObject(CarbonateTitration(1200), *scratch_ / "titr", (*objects_)[0], error))
            << error;
        ASSERT_TRUE(MakeDataObject(TwoWayAnalysis(5, 3), *scratch_ / "two", (*objects_)[1], error))
            << error;
        ASSERT_TRUE(MakeDataObject(SingleWater(), *scratch_ / "single", (*objects_)[2], error))
            << error;
        // Two ways whose first variable comes back to its first value inside a series.
        calctest::FixtureRun repeat = TwoWayAnalysis(3, 2, "repeat");
        // Within each second value (2, then 3), the first column runs 1e-5, 1e-5, 2e-5. A series
        // therefore cannot be recognised by its first value coming back; counting must follow the
        // second column. The test below expects 3 points and 2 series.
        repeat.points =
            "1.000E-05   2.000E+00   \n1.000E-05   2.000E+00   \n2.000E-05   2.000E+00   \n"
            "1.000E-05   3.000E+00   \n1.000E-05   3.000E+00   \n2.000E-05   3.000E+00   \n";
        ASSERT_TRUE(MakeDataObject(repeat, *scratch_ / "repeat", (*objects_)[3], error)) << error;
    }
    static void TearDownTestSuite() {
        delete objects_;
        delete scratch_;
    }
    static const DataObject& Object(int i) { return (*objects_)[static_cast<std::size_t>(i)]; }
    // All tests share one path. Each test writes it and then reads it, and reading removes it.
    std::string File() const { return *scratch_ / "plot.xxx"; }

    static tavrix_test::ScratchDirectory* scratch_;
    static std::vector<DataObject>* objects_;
};

tavrix_test::ScratchDirectory* PlotDataFiles::scratch_ = nullptr;
std::vector<DataObject>* PlotDataFiles::objects_ = nullptr;

// The request caps the 1200 observations at 1000 rows. Ticking only H(+) makes one series, so the
// counts line reads "1000 1".
TEST_F(PlotDataFiles, ATitrationIsCappedAtAThousandRowsInAscendingX) {
    const DataObject& object = Object(0);
    ASSERT_EQ(object.Observations(), 1200);
    const int proton = ComponentIndex(object, 3);
    GraphExtractRequest request = ExtractRequest(object, proton);
    EXPECT_EQ(request.observations, 1000);
    const int h = EntryIndex(object, proton, "H(+)");
    ASSERT_GE(h, 0);
    std::vector<int> ticks(request.entries.size(), 0);
    ticks[static_cast<std::size_t>(h)] = 1;
    ASSERT_TRUE(WriteXYPlotData(request, File(), proton, 2, 0, ticks, PlotLimits{}, "Titration"));
    const std::vector<std::string> lines = Lines(ReadWholeFile(File()));
    // The file has six header lines (counts, limits, title, X title, Y title and the one series
    // name) followed by 1000 rows.
    ASSERT_EQ(lines.size(), 6u + 1000u);
    EXPECT_EQ(lines[0], "1000 1");
    EXPECT_EQ(lines[1], "9999.000000 10.000000 0.000000 100.000000");
    EXPECT_EQ(lines[2], "Titration");
    EXPECT_EQ(lines[3], "T:Na(+)");
    EXPECT_EQ(lines[4], "Log C");
    EXPECT_EQ(lines[5], "1: H(+)");
    EXPECT_EQ(lines[6].substr(0, 9), "1.000E-18");

    PlotData data;
    ASSERT_TRUE(ReadPlotDataFile(File(), kXYPlot, data));
    EXPECT_FALSE(std::filesystem::exists(File()));
    ASSERT_EQ(data.series.size(), 1u);
    const std::vector<double>& x = data.series[0].x;
    ASSERT_EQ(x.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    // The titration's X reaches 6e-3 at its 1200th point. The 1000th kept row therefore lies at
    // 999/1199 of that value, which shows the kept rows are the first 1000 in order.
    EXPECT_NEAR(x.back(), 6e-3 * 999 / 1199, 1e-6);
    // Log C of H(+) runs from the acid towards the base.
    EXPECT_NEAR(data.series[0].y.front(), -2.52, 0.05);
    EXPECT_LT(data.series[0].y.back(), -9);
}

TEST_F(PlotDataFiles, TwoWaySeriesAreCountedFromTheSecondVariable) {
    const DataObject& object = Object(1);
    const int ca = ComponentIndex(object, enginetest::kCa);
    GraphExtractRequest request = ExtractRequest(object, ca);
    int points = 0, series = 0;
    CountTwoWaySeries(request, &points, &series);
    EXPECT_EQ(points, 5);
    EXPECT_EQ(series, 3);
    const int m = EntryIndex(object, ca, "CaCO3");
    ASSERT_GE(m, 0);
    ASSERT_EQ(WriteTwoWayPlotData(request, File(), ca, 4, m, PlotLimits{}, "Two"), 0);
    const std::vector<std::string> lines = Lines(ReadWholeFile(File()));
    // A two-way file has five header lines, then the 3 series names, then 5 rows. Each row holds
    // the X and the Y of every series.
    ASSERT_EQ(lines.size(), 5u + 3u + 5u);
    EXPECT_EQ(lines[0], "5 3");
    EXPECT_EQ(lines[3], "T:Ca(2+)");
    EXPECT_EQ(lines[4], "% Total Concentration 2: CaCO3");
    // In the file the names are padded with trailing spaces; the reader strips them, as the name
    // "CaCO3 4.00" read back below shows.
    EXPECT_EQ(lines[5], "CaCO3 2.00   ");
    EXPECT_EQ(lines[7], "CaCO3 4.00   ");
    PlotData data;
    ASSERT_TRUE(ReadPlotDataFile(File(), kXYPlot, data));
    ASSERT_EQ(data.series.size(), 3u);
    EXPECT_EQ(data.series[2].name, "CaCO3 4.00");
    EXPECT_NEAR(data.series[0].x[4], 5e-5, 1e-12);
    // A larger log K binds more of the calcium as CaCO3.
    EXPECT_LT(data.series[0].y[0], data.series[2].y[0]);

    const DataObject& repeat = Object(3);
    GraphExtractRequest r = ExtractRequest(repeat, ComponentIndex(repeat, enginetest::kCa));
    CountTwoWaySeries(r, &points, &series);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(series, 2);
}

// A two-way object with only one second value is refused with kTwoWayNotTwoWay. The request is
// switched to kTitrationRun and no file is written. The X-Y writer then accepts the same request
// and writes 4 rows of 1 series.
TEST_F(PlotDataFiles, ATwoWayOfOneSecondValueFallsBackToTheXYPlot) {
    tavrix_test::ScratchDirectory dir("graphics-one-value");
    DataObject object;
    std::string error;
    ASSERT_TRUE(MakeDataObject(TwoWayAnalysis(4, 1, "one value"), dir / "o", object, error))
        << error;
    const int ca = ComponentIndex(object, enginetest::kCa);
    GraphExtractRequest request = ExtractRequest(object, ca);
    EXPECT_EQ(WriteTwoWayPlotData(request, File(), ca, 1, 0, PlotLimits{}, "t"), kTwoWayNotTwoWay);
    EXPECT_EQ(request.kind, kTitrationRun);
    EXPECT_FALSE(std::filesystem::exists(File()));
    std::vector<int> ticks(request.entries.size(), 0);
    ticks[0] = 1;
    ASSERT_TRUE(WriteXYPlotData(request, File(), ca, 1, 0, ticks, PlotLimits{}, "t"));
    EXPECT_EQ(Lines(ReadWholeFile(File()))[0], "4 1");
}

// The bar count and the bar names must come from the same rows of the object. Read back, each
// bar's X is minus its position counted from 1, its name is cut to 12 characters, and the
// percentages add up to about 100.
TEST_F(PlotDataFiles, BarCountNamesAndRowsComeFromTheSameRows) {
    const DataObject& object = Object(2);
    const int co3 = ComponentIndex(object, 23);
    GraphExtractRequest request = ExtractRequest(object, co3);
    const std::vector<std::string> names = ReadBarNames(request, co3, 0);
    EXPECT_EQ(CountBarSpecies(request, co3, 0), static_cast<int>(names.size()));
    // The gas (type 6) and the component's totals (type 7) are no bars.
    for (const std::string& name : names) {
        EXPECT_EQ(name.find("CO2 (g)"), std::string::npos);
        EXPECT_EQ(name.find("Total"), std::string::npos);
    }
    ASSERT_TRUE(WriteBarChartData(request, File(), co3, 0, PlotLimits{}, "Bars"));
    PlotData data;
    ASSERT_TRUE(ReadPlotDataFile(File(), kBarChart, data));
    ASSERT_EQ(data.series.size(), names.size());
    double sum = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(data.series[i].name, names[i].substr(0, 12));
        EXPECT_EQ(data.series[i].x[0], -static_cast<double>(i + 1));
        sum += data.series[i].y[0];
    }
    EXPECT_NEAR(sum, 100, 0.5);
}

// Accepted here are CRLF line ends, a name with trailing spaces read as "b", a negative X, a
// 79-character title kept whole, and a bar row filling its columns. Refused are an empty file, a
// negative count, fewer rows than claimed, and a bar chart of three values per row, since bar
// series hold two.
TEST(PlotDataReader, ReadsBackExactlyWhatItCanAndRefusesWhatDoesNotFit) {
    tavrix_test::ScratchDirectory dir("graphics-reader");
    const std::string path = dir / "p.xxx";
    const std::string title(79, 'T');
    struct Case {
        const char* what;
        std::string text;
        int kind;
        bool ok;
    };
    const std::string header = "9999.000000 10.000000 0.000000 100.000000\n" + title + "\nX\nY\n";
    const Case cases[] = {
        {"crlf and a negative X", "2 2\r\n" + header + "a\r\nb  \r\n-1.234E-05 -3.5 2\r\n2 1\r\n",
         kXYPlot, true},
        {"bars filling nine columns", "1 2\n" + header + "CaCO3\n      -1 1.234E-05 3.001E-05\n",
         kBarChart, true},
        {"no counts", "", kXYPlot, false},
        {"counts that do not fit", "-3 2\n" + header, kXYPlot, false},
        {"cut short", "5 1\n" + header + "a\n1 2\n", kXYPlot, false},
        {"bars of three values", "1 3\n" + header + "a\n-1 2 3\n", kBarChart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is binary so that "\r\n" reaches the file unchanged.
        std::ofstream(path, std::ios::binary) << c.text;
        PlotData data;
        std::string error;
        EXPECT_EQ(ReadPlotDataFile(path, c.kind, data, &error), c.ok) << error;
        EXPECT_FALSE(std::filesystem::exists(path));
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(data.graphTitle, title);
        EXPECT_EQ(data.xTitle, "X");
        if (c.kind == kXYPlot) {
            EXPECT_EQ(data.series[1].name, "b");
            EXPECT_EQ(data.series[0].x[0], -1.234E-05);
            EXPECT_EQ(data.series[0].y[0], -3.5);
            EXPECT_EQ(data.series[1].y[1], 0.0);  // a short row reads as zeros
        } else {
            EXPECT_EQ(data.series[0].y[0], 1.234E-05);
            EXPECT_EQ(data.series[0].y[1], 3.001E-05);
        }
    }
    PlotData data;
    // A missing file is refused even when no error string is passed.
    EXPECT_FALSE(ReadPlotDataFile(dir / "missing.xxx", kXYPlot, data));
}

// In the first call xmin starts at AUTO_AXIS_LIMIT and the other limits at 10, 0 and 100, and all
// four come back computed. The hidden series b contributes Y values. The top is padded by 20% of
// the Y span: a span of -2 to 10 is 12, so ymax is 12.4.
TEST(PlotDataAxes, AutomaticRangesTakeEveryValue) {
    GraphSeries a, b;
    a.points = b.points = 3;
    a.x = {1, 9999, 4};
    a.y = {2, 3, 4};
    b.y = {-2, 10, 0};
    b.visible = 0;  // hidden series count too
    double xmin = AUTO_AXIS_LIMIT, xmax = 10, ymin = 0, ymax = 100;
    ComputeAxisRanges(kXYPlot, {a, b}, xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);  // 9999 counts as 0
    EXPECT_EQ(xmax, 4);
    EXPECT_EQ(ymin, -2);
    EXPECT_DOUBLE_EQ(ymax, 10 + 0.2 * 12);
    double fixed = 1, high = 2, low = 3, top = 4;
    // Starting from 1, 2, 3 and 4, the given xmin and ymax are kept.
    ComputeAxisRanges(kXYPlot, {a}, fixed, high, low, top);
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(top, 4);
    GraphSeries bar;
    bar.points = 2;
    bar.x = {-3, -3};
    bar.y = {40, 1e-3};
    xmin = AUTO_AXIS_LIMIT;
    // For bars, xmin comes from the bars' X and ymax is the largest Y (40), with no padding.
    ComputeAxisRanges(kBarChart, {bar}, xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, -3);
    EXPECT_EQ(ymax, 40);
}

}  // namespace
}  // namespace graphicstest
