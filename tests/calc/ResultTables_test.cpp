// The species and variables tables of a result file against the same tables written through the
// table kit's calls record by record: the same bytes in both tables and both indexes, over
// observations where values change, go missing and come back, a solid changes its type and a
// line its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/ResultTables.h"
#include "model/ResultTableLayout.h"
#include "tablekit/TableKit.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

constexpr double kMissing = 9999.0;

// A line of a result file as the engine writes it, and as read back by position.
struct Line {
    int observation;
    long id;
    std::string name;  ///< 20 characters
    int type;
    double values[5];
};

std::string Text(const Line& line) {
    char text[128];
    std::snprintf(text, sizeof text, "%4d%8ld %-20s %1d %12.4E%11.4f%8.3f%8.2f%8.2f\n",
                  line.observation, line.id, line.name.c_str(), line.type, line.values[0],
                  line.values[1], line.values[2], line.values[3], line.values[4]);
    return text;
}

// Back from the text, by position (what the tables must hold, to the digit written).
Line Read(const std::string& text) {
    Line line;
    line.observation = std::atoi(text.substr(0, 4).c_str());
    line.id = std::atol(text.substr(4, 8).c_str());
    line.name = text.substr(13, 20);
    line.type = std::atoi(text.substr(34, 1).c_str());
    const int at[] = {36, 48, 59, 67, 75, 83};
    for (int k = 0; k < 5; ++k)
        line.values[k] = std::strtod(text.substr(at[k], at[k + 1] - at[k]).c_str(), nullptr);
    return line;
}

// Twelve observations of eight lines (file order, not sorted): values changing at their own
// pace, a value missing for two observations, a concentration turning from 0 to -0, a solid
// precipitated (4) then dissolved (5) then precipitated again, a line renamed for one
// observation, a coefficient changing once.
std::vector<std::vector<Line>> Observations() {
    std::vector<std::vector<Line>> blocks;
    for (int obs = 1; obs <= 12; ++obs) {
        const double o = obs;
        const int solid = obs >= 4 && obs <= 6 ? 5 : 4;
        std::vector<Line> b = {
            {obs, 600003, "Total H(+)", 7, {2.0297e-3, -2.6926, kMissing, kMissing, kMissing}},
            {obs, 3, "H(+)", 1, {1.0394e-8 * (1 + o / 10), -7.9832 + o / 100, 0, 0, 1}},
            {obs, 3800, obs == 9 ? "OH-" : "OH", 2, {1.0466e-6, -5.9802, -13.997, -0.05, -1}},
            {obs, 5002, "Calcite", solid, {2.5e-4 * (obs % 3), -3.6 - (obs / 2), 8.48, 12.5, 1}},
            {obs, 5003, "Gypsum", 5, {0, 0, 4.58, 0, obs >= 7 ? 2.0 : 1.0}},
            {obs, 3, "pH", 6, {obs > 10 ? -0.0 : 0.0, -0.98, 7.0, kMissing, 1}},
            {obs,
             4100,
             "CO2 (g)",
             3,
             {3.1e-5, -4.5, -1.47, obs == 4 || obs == 5 ? kMissing : 3.0, 1}},
            {obs, 900003, "Activity of H+", 7, {1e-8 * o, -8.0 + o, kMissing, kMissing, kMissing}},
        };
        for (Line& line : b) line = Read(Text(line));
        blocks.push_back(b);
    }
    return blocks;
}

FIELD4INFO Field(const char* name, char type, int width, int decimals) {
    return FIELD4INFO{name, static_cast<short>(type), static_cast<unsigned short>(width),
                      static_cast<unsigned short>(decimals), r4null};
}

const TAG4INFO kSpeciesTags[] = {
    {kObsTagName, "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {kValTagName, "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {kTypeTagName, "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0}};
const TAG4INFO kVariablesTags[] = {{kObsTagName, "str(Obs,7,0)+str(Variables,11,0)", nullptr, 0, 0},
                                   {kValTagName, "str(Variables,11,0)+str(Obs,7,0)", nullptr, 0, 0},
                                   {nullptr, nullptr, nullptr, 0, 0}};

// Value k (conc, log C, log K, % total) as the tables hold it: missing values null, no
// concentration for types 3 and 5, no log C for type 3 and 0 for type 4.
void AssignValue(FIELD4* field, const Line& line, int k) {
    const bool solidsLogC = k == 1 && line.type == 4;  // 0 whatever the engine wrote
    const bool null = (line.values[k] == kMissing && !solidsLogC) ||
                      (k == 0 && (line.type == 3 || line.type == 5)) || (k == 1 && line.type == 3);
    if (null)
        f4assignNull(field);
    else
        f4assignDouble(field, k == 1 && line.type == 4 ? 0.0 : line.values[k]);
}

// The lines of a block in the tables' order: type, then id.
std::vector<Line> Sorted(std::vector<Line> block) {
    std::stable_sort(block.begin(), block.end(), [](const Line& a, const Line& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    return block;
}

// The line's place among the first block's columns: same id, and a component (1), a pseudo line
// (7) or a species (any other type) alike.
std::size_t ColumnOf(const std::vector<Line>& first, const Line& line) {
    const auto kind = [](int type) { return type == 7 ? 1 : type == 1 ? 2 : 0; };
    for (std::size_t c = 0; c < first.size(); ++c)
        if (first[c].id == line.id && kind(first[c].type) == kind(line.type)) return c;
    ADD_FAILURE() << "no column for " << line.name;
    return 0;
}

void WriteSpeciesThroughTheKit(const std::string& path,
                               const std::vector<std::vector<Line>>& blocks) {
    const FIELD4INFO fields[] = {Field("Obs", 'N', 11, 0),  Field("SpeciesID", 'N', 11, 0),
                                 Field("Name", 'C', 20, 0), Field("Type", 'N', 3, 0),
                                 Field("Conc", 'B', 8, 0),  Field("LogC", 'B', 8, 0),
                                 Field("LogK", 'B', 8, 0),  Field("%Total", 'B', 8, 0),
                                 Field("Stoch", 'N', 7, 2), FIELD4INFO{}};
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields, nullptr);
    ASSERT_NE(data, nullptr) << c4.errorText;
    ASSERT_EQ(d4appendStart(data, 0), r4success);
    const auto f = [data](int j) { return d4fieldJ(data, static_cast<short>(j)); };
    for (const std::vector<Line>& block : blocks) {
        for (const Line& line : Sorted(block)) {
            ASSERT_EQ(d4append(data), r4success) << c4.errorText;
            f4assignLong(f(1), line.observation);
            f4assignLong(f(2), line.id);
            f4assign(f(3), line.name.c_str());
            f4assignLong(f(4), line.type);
            for (int k = 0; k < 4; ++k) AssignValue(f(5 + k), line, k);
            if (line.values[4] == kMissing)
                f4assignNull(f(9));
            else
                f4assignDouble(f(9), line.values[4]);
        }
    }
    ASSERT_NE(i4create(data, nullptr, kSpeciesTags), nullptr) << c4.errorText;
    ASSERT_EQ(d4close(data), r4success) << c4.errorText;
}

void WriteVariablesThroughTheKit(const std::string& path,
                                 const std::vector<std::vector<Line>>& blocks) {
    const std::vector<Line> first = Sorted(blocks.front());
    // The first lines (sorted) that the table has room for take a column each.
    std::vector<std::string> names;
    for (const Line& line : first)
        if (names.size() < static_cast<std::size_t>(kMaxVariablesColumns))
            names.push_back(VariablesColumnName(line.type, line.name));
    const std::vector<std::string> stored = UniqueFieldNames(names);
    std::vector<FIELD4INFO> fields = {Field("Obs", 'N', 11, 0), Field("Variables", 'N', 11, 0)};
    for (const std::string& name : stored) fields.push_back(Field(name.c_str(), 'B', 10, 0));
    fields.push_back(FIELD4INFO{});
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields.data(), nullptr);
    ASSERT_NE(data, nullptr) << c4.errorText;
    ASSERT_EQ(d4appendStart(data, 0), r4success);
    for (const std::vector<Line>& block : blocks) {
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(d4append(data), r4success) << c4.errorText;
            f4assignLong(d4fieldJ(data, 1), block.front().observation);
            f4assignLong(d4fieldJ(data, 2), k + 1);
            for (const Line& line : block) {
                const std::size_t column = ColumnOf(first, line);
                if (column < names.size())
                    AssignValue(d4fieldJ(data, static_cast<short>(3 + column)), line, k);
            }
        }
    }
    ASSERT_NE(i4create(data, nullptr, kVariablesTags), nullptr) << c4.errorText;
    ASSERT_EQ(d4close(data), r4success) << c4.errorText;
}

// The result file of the blocks converted, and the same tables written through the kit's calls
// record by record: both tables and both indexes hold the same bytes.
void ExpectTheKitsBytes(const std::vector<std::vector<Line>>& blocks) {
    tavrix_test::ScratchDirectory dir("tavrix-result-tables");
    char count[16];
    std::snprintf(count, sizeof count, "%5zu\n", blocks.front().size());
    std::string results = count;
    for (const std::vector<Line>& block : blocks)
        for (const Line& line : block) results += Text(line);
    tavrix_test::WriteWholeFile(dir / "1dex.3", results);
    ResultFileConverter converter(dir / "sp.dbf", dir / "va.dbf", dir / "1dex.3");
    const ConvertOutcome outcome = converter.Convert(static_cast<int>(blocks.size()));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_NO_FATAL_FAILURE(WriteSpeciesThroughTheKit(dir / "kitsp.dbf", blocks));
    ASSERT_NO_FATAL_FAILURE(WriteVariablesThroughTheKit(dir / "kitva.dbf", blocks));
    for (const char* table : {"sp", "va"}) {
        SCOPED_TRACE(table);
        const std::string name = table;
        EXPECT_TRUE(tavrix_test::ReadTableBytes(dir / (name + ".dbf")) ==
                    tavrix_test::ReadTableBytes(dir / ("kit" + name + ".dbf")));
        EXPECT_TRUE(tavrix_test::ReadWholeFile(dir / (name + ".cdx")) ==
                    tavrix_test::ReadWholeFile(dir / ("kit" + name + ".cdx")));
    }
}

TEST(ResultFileConverter, WritesTheTablesTheKitsCallsWriteRecordByRecord) {
    const std::vector<std::vector<Line>> blocks = Observations();
    const struct {
        const char* what;
        std::size_t observations;
    } cases[] = {
        {"one observation", 1},
        {"every observation", blocks.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<Line>> taken(blocks.begin(), blocks.begin() + c.observations);
        ExpectTheKitsBytes(taken);
    }
}

// Blocks of the same lines throughout, so that each after the first is stored by its changed
// values: every type, each value of each line going missing and coming back at its own
// observations, values that keep their text for a while, every value changing at once, then
// none, then only in the first line.
std::vector<std::vector<Line>> SameLinesThroughout() {
    const struct {
        long id;
        const char* name;
        int type;
    } species[] = {
        {3, "H(+)", 1},      {3800, "OH-", 2}, {4100, "CO2 (g)", 3},      {5002, "Calcite", 4},
        {5003, "Gypsum", 5}, {3, "pH", 6},     {600003, "Total H(+)", 7}, {3900, "HCO3-", 2}};
    std::vector<std::vector<Line>> blocks;
    for (int obs = 1; obs <= 14; ++obs) {
        std::vector<Line> block;
        int place = 0;
        for (const auto& s : species) {
            Line line = {obs, s.id, s.name, s.type, {}};
            // From observation 10 on every value changes in every line, none missing.
            const int pace = obs >= 10 ? obs : obs / (1 + place % 3);
            for (int k = 0; k < 5; ++k) {
                // A precipitated solid's log C missing too: it is stored 0 all the same.
                const bool missing = obs < 10 && (obs + 2 * k + place) % 5 == 0;
                line.values[k] = missing ? kMissing : 1e-3 * (1 + k + place) + 0.25 * pace;
            }
            block.push_back(Read(Text(line)));
            ++place;
        }
        blocks.push_back(block);
    }
    for (int obs = 15; obs <= 17; ++obs) {
        std::vector<Line> block = blocks.back();
        for (Line& line : block) line.observation = obs;
        if (obs == 16) {
            block.front().values[0] *= 2;
            block.front() = Read(Text(block.front()));
        }
        blocks.push_back(block);
    }
    return blocks;
}

// More lines than the variables table has columns, each block of the same lines.
std::vector<std::vector<Line>> MoreLinesThanColumns() {
    std::vector<std::vector<Line>> blocks;
    for (int obs = 1; obs <= 4; ++obs) {
        std::vector<Line> block;
        for (int i = 0; i < kMaxVariablesColumns + 48; ++i) {
            const bool missing = (obs + i) % 7 == 0;
            block.push_back(Read(Text({obs,
                                       1000 + i,
                                       "S" + std::to_string(i),
                                       2,
                                       {missing ? kMissing : 1e-6 * (obs + i), -6.0 + obs * 0.1,
                                        -i * 0.01, missing ? kMissing : obs * 1.5, 1}})));
        }
        blocks.push_back(block);
    }
    return blocks;
}

TEST(ResultFileConverter, StoresTheChangedValuesOfTheSameLinesAsTheKitsCallsDo) {
    const struct {
        const char* what;
        std::vector<std::vector<Line>> blocks;
    } cases[] = {
        {"values going missing and coming back", SameLinesThroughout()},
        {"lines without a column", MoreLinesThanColumns()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTheKitsBytes(c.blocks);
    }
}

}  // namespace
