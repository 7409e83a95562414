// The variables table keeps one column per species line of the result file: a component and a
// species made of it alone that carries the component's id (a fixed water, a pH) each get their
// own column with their own values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calc/ResultTables.h"
#include "tablekit/TableKit.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

// Record 2 (log C) of every column of a variables table, by field name.
std::map<std::string, double> LogCByColumn(const std::string& path) {
    std::map<std::string, double> values;
    CODE4 settings{};
    code4init(&settings);
    if (DATA4* table = d4open(&settings, path.c_str())) {
        if (d4go(table, 2) == r4success) {
            for (int j = 3; j <= d4numFields(table); ++j) {
                FIELD4* field = d4fieldJ(table, static_cast<short>(j));
                std::string name = f4name(field);
                name.erase(name.find_last_not_of(' ') + 1);
                values[name] = f4double(field);
            }
        }
        d4close(table);
    }
    code4initUndo(&settings);
    return values;
}

TEST(ResultColumns, AComponentAndASpeciesOfItsIdKeepTheirOwnColumns) {
    tavrix_test::ScratchDirectory dir("tavrix-columns");
    const std::string results = dir.str() + "/1dex.3";
    tavrix_test::WriteWholeFile(
        results,
        "    5\n"
        "   1       3 H(+)                 1   1.0394E-08    -7.9832   0.000    0.00    1.00\n"
        "   1    3800 OH                   2   1.0466E-06    -5.9802 -13.997   -0.05   -1.00\n"
        "   1       3 pH                   6   1.0394E-01    -0.9832   7.000 9999.00    1.00\n"
        "   1  900003 Activity of H+       7   1.0000E-08    -8.00009999.000 9999.00 9999.00\n"
        "   1  600003 Total H(+)           7   2.0297E-03    -2.69269999.000 9999.00 9999.00\n");
    ResultFileConverter converter(dir.str() + "/sp.dbf", dir.str() + "/va.dbf", results);
    const ConvertOutcome outcome = converter.Convert(1);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.keptColumns, 5);
    const std::map<std::string, double> logC = LogCByColumn(dir.str() + "/va.dbf");
    ASSERT_EQ(logC.size(), 5u);
    EXPECT_DOUBLE_EQ(logC.at("1:H(+)"), -7.9832);
    EXPECT_DOUBLE_EQ(logC.at("6:pH"), -0.9832);
    EXPECT_DOUBLE_EQ(logC.at("7:Activity"), -8.0);
}

}  // namespace
