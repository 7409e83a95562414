// The plot-data reader under seeded mutated files, read as X-Y plots and as bar charts: what it
// takes holds as many finite values as its counts say; what it refuses names the file, and the
// file is gone either way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/PlotData.h"
#include "tests/support/FuzzHarness.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

using tavrix_test::FuzzVerdict;

// The seeds are three readable files and the two lying-count fault files, so mutations start from
// both accepted and refused input. The readable ones are an X-Y file of three rows and two series,
// an X-Y file of three series whose second row is short, and a two-bar chart whose Y title is a
// blank line.
std::vector<std::string> Seeds() {
    const std::string header = "9999.000000 10.000000 0.000000 100.000000\nTitration\nT:Na(+)\n";
    std::vector<std::string> seeds = {
        "3 2\n" + header + "Log C\n1: H(+)\n2: CO3(2-)\n" +
            "0.0000E+00     -2.52     -9.10\n3.000E-03     -3.01     -8.20\n"
            "6.000E-03     -9.80     -4.40\n",
        "2 3\n" + header + "% Total Concentration CaCO3\nL:CaCO3 2.00\nL:CaCO3 3.00\n" +
            "L:CaCO3 4.00\n1.000E-05     10.50     20.10     30.00\n2.000E-05     11.00\n",
        "2 2\n" + header +
            " \nCa(2+)\nCaCO3\n      -1     99.10  1.234E-05\n"
            "      -2     0.900  3.001E-05\n"};
    for (const char* name : {"plot-lying-counts-min.plot", "plot-lying-series-count.plot"})
        seeds.push_back(tavrix_test::ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) +
                                                   "/faults/plot-data-lying-count/" + name));
    return seeds;
}

// Returns true for an empty vector. It is used on the four limits and on each series' x and y.
bool Finite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Each mutated input is written and read twice, as an X-Y plot and as a bar chart. The file is
// rewritten before each read because the reader deletes it whether it accepts or refuses. An input
// counts as taken if either kind accepts it.
TEST(PlotDataReaderFuzz, TakesOnlyWhatItsCountsAndFiniteNumbersDescribe) {
    tavrix_test::ScratchDirectory dir("plot-data-fuzz");
    const std::string path = dir / "p.xxx";
    const tavrix_test::FuzzReport r =
        tavrix_test::Fuzz("plot data", Seeds(), [&](const std::string& input) {
            bool taken = false;
            for (int kind : {kXYPlot, kBarChart}) {
                tavrix_test::WriteWholeFile(path, input);
                PlotData data;
                std::string error;
                const bool read = ReadPlotDataFile(path, kind, data, &error);
                // The file must be gone after every read, accepted or refused.
                EXPECT_FALSE(std::filesystem::exists(path));
                if (!read) {
                    EXPECT_NE(error.find(path), std::string::npos) << error;
                    EXPECT_TRUE(data.series.empty());
                    continue;
                }
                taken = true;
                EXPECT_FALSE(data.series.empty());
                // An accepted file keeps a title of at most 79 characters and series names of at
                // most 14.
                EXPECT_LE(data.graphTitle.size(), 79u);
                const PlotLimits& l = data.limits;
                EXPECT_TRUE(Finite({l.xmin, l.xmax, l.ymin, l.ymax}));
                for (const GraphSeries& s : data.series) {
                    EXPECT_LE(s.name.size(), 14u);
                    // Every series must hold exactly points Y values. X is checked per kind: each
                    // bar series holds two X values, while in an X-Y plot only the first series
                    // must hold points X values.
                    EXPECT_EQ(s.y.size(), static_cast<std::size_t>(s.points));
                    EXPECT_TRUE(Finite(s.x) && Finite(s.y));
                    if (kind == kBarChart) {
                        EXPECT_EQ(s.x.size(), 2u);
                    }
                }
                if (kind == kXYPlot) {
                    EXPECT_EQ(data.series[0].x.size(),
                              static_cast<std::size_t>(data.series[0].points));
                }
            }
            return taken ? FuzzVerdict::Taken : FuzzVerdict::Refused;
        });
    // The harness must run at least its default number of inputs, and both outcomes must occur, so
    // both the accepting and the refusing paths of the reader are exercised.
    EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());
    EXPECT_GT(r.taken, 0u);
    EXPECT_GT(r.refused, 0u);
}

}  // namespace
