// The special reports over data objects made by real engine runs, checked against values computed
// here from the result tables, the engine's result files and its run log.
#include "output/SpecialReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "output/SpecialReportsDialog.h"
#include "platform/FileSystem.h"
#include "tablekit/TableKit.h"
#include "tests/output/BareDescriptor.h"
#include "tests/output/ReportFixture.h"
#include "tests/support/GoldenFile.h"

namespace report_test {
namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

// The data rows of a report text: lines that begin with an observation number (right-aligned
// in the row label's 7 columns), as words.
std::vector<std::vector<std::string>> DataRows(const std::string& text) {
    // Rows are gathered in text order, so page breaks and headings between them are dropped and
    // the data rows of all pages come back as one list.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The row label is the first 7 characters. A line shorter than 8 is rejected by the first
        // test before label.back() is read, so an empty line never reaches back().
        const std::string label = line.substr(0, 7);
        // A row needs a digit in column 7 and only spaces or digits before it. For example "
        // 12 8.30 ..." is taken, while " Sample ...", a rule of underscores or a blank-padded
        // heading is not.
        if (line.size() < 8 || label.back() < '0' || label.back() > '9' ||
            label.find_first_not_of(" 0123456789") != std::string::npos)
            continue;
        // The whole line, label included, is split on whitespace, so word 0 is the observation
        // number and the report's own columns start at word 1.
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        rows.push_back(row);
    }
    return rows;
}

// Splits a report text at page marks: a "~" that begins a line and is followed by a newline. The
// marks are dropped, so N marks give N+1 pages; for "a\n~\nb" the pages are "a\n" and "b".
std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t at = text.find("~\n"); at != std::string::npos; at = text.find("~\n", start)) {
        // A mark counts only at the start of the text or right after a newline. Otherwise the
        // search goes on one character past the "~" so the same match is not found again.
        if (at == 0 || text[at - 1] == '\n') {
            pages.push_back(text.substr(start, at - start));
            start = at + 2;
        } else {
            start = at + 1;
        }
    }
    // The text after the last mark is the final page. It is empty when the text ends with a mark.
    pages.push_back(text.substr(start));
    return pages;
}

// Each test builds its object with MakeObject from ReportObjects, then calls Report once per
// report it needs, all against the same output_ directory.
class SpecialReports : public ReportObjects {
  protected:
    std::string Report(SpecialReportType type, const std::string& base, int run = 1,
                       bool explain = false) {
        // Every report goes to the same scratch file under root_.
        const std::string path = root_ / "report.xx";
        // The file of the previous call is removed first, so a run that writes nothing cannot hand
        // back an earlier report's text.
        std::remove(path.c_str());
        // The descriptor is the base name plus ".TVD" in output_. run picks which run of the
        // object the report covers; explain is passed on to Generate.
        const ReportOutcome outcome =
            MakeSpecialReport(type, base + ".TVD", output_, path, run)->Generate(explain);
        EXPECT_TRUE(outcome.written) << outcome.message;
        // On failure the outcome's message is printed by the EXPECT above and an empty string is
        // returned, so DataRows finds no rows and the size checks that follow fail.
        return outcome.written ? ReadWholeFile(path) : std::string();
    }
};

TEST_F(SpecialReports, AlkalinityOfACarbonateBoratePhosphateWater) {
    // AlkalinityWater is a single-observation object, so the report has one data row.
    MakeObject(AlkalinityWater());
    const std::string text = Report(SpecialReportType::kAlkalinity, "water");
    const auto rows = DataRows(text);
    ASSERT_EQ(rows.size(), 1u) << text;
    // The row has seven words: number, pH, the four parts and the total.
    ASSERT_EQ(rows[0].size(), 7u);
    // The sums, worked here from every record of the four tables.
    auto conc = [&](int component, long id) {
        // Looks up species id at observation 1 in the species table of one component. An id
        // missing from the table counts as 0, so a species the run left out adds nothing to the
        // sums.
        const SpeciesRecords records = ScanSpeciesTable(SpeciesTable("water", component));
        const auto found = records.find({1, id});
        return found == records.end() ? 0.0 : found->second.conc;
    };
    // The proton part is species 3800 of component 3 less component 3's own record, id 3.
    const double proton = conc(3, 3800) - conc(3, 3);
    // Each species enters with the factor written here, e.g. carbonate is twice species 23 plus
    // once species 31800; the report must weight them the same way for the columns to agree.
    const double carbonate = 2 * conc(23, 23) + conc(23, 31800);
    const double phosphate = 2 * conc(54, 54) + conc(54, 41100) - conc(54, 41200);
    const double borate = conc(15, 28300);
    // The total is the plain sum of the four parts, so the report's last column is checked both as
    // that sum and against the independent value below.
    const double total = proton + carbonate + phosphate + borate;
    // pH is compared as printed text, two decimals.
    EXPECT_EQ(rows[0][1], "8.30");
    const double expected[] = {proton, carbonate, phosphate, borate, total};
    // Words 2 to 6 hold the four parts and the total, in the order of expected[], which is also
    // the header order checked below.
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        // The tolerance is 0.05% relative plus 1e-12 absolute, so a part that comes out exactly 0
        // can still match a printed zero.
        EXPECT_NEAR(std::stod(rows[0][static_cast<std::size_t>(c) + 2]), expected[c],
                    std::fabs(expected[c]) * 5e-4 + 1e-12);
    }
    // The total alkalinity of this water from an independent speciation: 1.059e-3 eq/L.
    EXPECT_NEAR(std::stod(rows[0][6]), 1.059e-3, 1.059e-5);
    // Both the title line and the column heading must appear verbatim, spacing included.
    EXPECT_NE(text.find("Alkalinity (eq/L)\n"), std::string::npos);
    EXPECT_NE(
        text.find(" Sample        pH     Proton  Carbonate  Phosphate     Borate      Total\n"),
        std::string::npos)
        << text;
}

TEST_F(SpecialReports, IonBalanceOfAChargeBalancedRunIsZero) {
    // The titration of the fixtures, pH from electroneutrality, solved to a tight balance.
    calctest::FixtureRun run = calctest::FixtureRuns()[1];
    // With this epsilon the solved imbalance is so small that every row's fourth column prints as
    // 0.0000 and every row passes.
    run.problem.options.massBalanceEpsilon = 1e-10;
    MakeObject(run);
    const std::string text = Report(SpecialReportType::kIonBalance, "titr");
    const auto rows = DataRows(text);
    // The titration fixture has 21 observations, one row each; all fit on one page of 35.
    ASSERT_EQ(rows.size(), 21u) << text;
    // The run log's charge and ionic strength, read here line by line.
    const std::string log = ReadWholeFile(output_ + "/titr.log");
    std::vector<double> charges;
    std::vector<double> strengths;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The value is read after the first ": " on the line. Both lists are filled in log order,
        // so index r lines up with report row r.
        const std::size_t colon = line.find(": ");
        if (line.find("TOTAL CHARGE IN SOLUTION") != std::string::npos)
            charges.push_back(std::stod(line.substr(colon + 2)));
        if (line.find("IONIC STRENGTH") != std::string::npos)
            strengths.push_back(std::stod(line.substr(colon + 2)));
    }
    // Only the charge count is asserted; the strengths are indexed by the same r below.
    ASSERT_EQ(charges.size(), 21u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r + 1);
        ASSERT_EQ(rows[r].size(), 5u);
        // Rows must be numbered 1 to 21 with no gaps.
        EXPECT_EQ(rows[r][0], std::to_string(r + 1));
        // Charge is matched within 0.06% and ionic strength within 0.1%, relative to the log's
        // values, which allows for the report's rounding of each.
        EXPECT_NEAR(std::stod(rows[r][1]), charges[r], std::fabs(charges[r]) * 6e-4);
        EXPECT_NEAR(std::stod(rows[r][2]), strengths[r], strengths[r] * 1e-3);
        EXPECT_EQ(rows[r][3], "0.0000");
        EXPECT_EQ(rows[r][4], "PASSED");
    }
}

TEST_F(SpecialReports, SaturationIndicesAreThoseOfTheResultFiles) {
    MakeObject(CarbonateTitration());
    const std::string text = Report(SpecialReportType::kSaturationIndex, "calcite");
    // The engine's own lines of calcium's result file: log C of a solid is its SI.
    std::map<std::pair<int, long>, double> si;
    // Only calcium's result file is read, which holds every solid these pages list.
    for (const ResultLine& line : ParseResultFile(results_["calcite"][enginetest::kCa]))
        si[{line.observation, line.id}] = line.logC;
    // The seven solids as they appear across the pages: five columns in the first group and two in
    // the second. The array order is the column order.
    const long group0[] = {180001, 180002, 180003, 180004, 180005};
    const long group1[] = {180006, 175901};
    const std::vector<std::string> pages = Pages(text);
    // 40 observations in pages of 35 rows, in two column groups, give 4 pages: rows 1 to 35 and 36
    // to 40 for group 0, then the same for group 1.
    ASSERT_EQ(pages.size(), 4u) << text;
    struct PageCase {
        int first;
        int rows;
        std::vector<long> ids;
        const char* names;
    };
    // Each case gives the first row number, the row count, the ids of its columns and the column
    // heading text after "pH".
    const PageCase cases[] = {
        {1, 35, {group0, group0 + 5}, "   CALCITE  ARAGONIT  VATERITE  MONOHYDR    IKAITE"},
        {36, 5, {group0, group0 + 5}, "   CALCITE  ARAGONIT  VATERITE  MONOHYDR    IKAITE"},
        {1, 35, {group1, group1 + 2}, "  CACO3SOL      EDGE"},
        {36, 5, {group1, group1 + 2}, "  CACO3SOL      EDGE"},
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const PageCase& c = cases[p];
        EXPECT_NE(pages[p].find("Sample        pH" + std::string(c.names)), std::string::npos)
            << pages[p];
        // Every page after the first starts with the repeated page heading, at offset 0.
        if (p > 0) {
            EXPECT_EQ(pages[p].find("TAVRIX+ Ver 4.6"), 0u);
        }
        // CO2 appears on no page: it is a species not considered, not a solid column.
        EXPECT_EQ(pages[p].find("CO2"), std::string::npos);
        const auto rows = DataRows(pages[p]);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
        for (int r = 0; r < c.rows; ++r) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            // Each row holds number, pH and one column per solid of its group.
            ASSERT_EQ(row.size(), c.ids.size() + 2);
            EXPECT_EQ(row[0], std::to_string(c.first + r));
            // Each titration point is at pH 8, printed to three decimals.
            EXPECT_EQ(row[1], "8.000");
            for (std::size_t s = 0; s < c.ids.size(); ++s)
                EXPECT_NEAR(std::stod(row[s + 2]), si.at({c.first + r, c.ids[s]}), 5.1e-4)
                    << "solid " << c.ids[s];
        }
    }
}

TEST_F(SpecialReports, TotalsOfATitrationByComponentInPagesOf35) {
    MakeObject(CarbonateTitration());
    // Calcium's expected total at each of the 40 observations, used for both full and dissolved
    // totals.
    const std::vector<double> calcium = TitrationCalcium();
    // The three total reports share one layout, so one loop checks them; SCOPED_TRACE shows which
    // type failed.
    for (SpecialReportType type : {SpecialReportType::kTotals, SpecialReportType::kSurfaceTotals,
                                   SpecialReportType::kTotalsMinusSurface}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::string text = Report(type, "calcite");
        const std::vector<std::string> pages = Pages(text);
        // Four components fit in one column group, so 40 rows take two pages of 35 and 5.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_NE(pages[0].find("Total Dissolved Conc. (mol/L)\n"), std::string::npos);
        const std::string calciumName = gComponentTable.GetComponentName(enginetest::kCa).Text();
        // The calcium heading is right-aligned in 13 characters, so the padding is 13 less the
        // name's length; a 2-letter name gets 11 spaces.
        EXPECT_NE(pages[0].find("Sample       pH          H2O         H(+)" +
                                std::string(13 - calciumName.size(), ' ') + calciumName +
                                "          CO3\n"),
                  std::string::npos)
            << pages[0];
        // DataRows runs over the whole text, so the rows of both pages come back as 40.
        const auto rows = DataRows(text);
        ASSERT_EQ(rows.size(), 40u);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Each row holds number, pH, H2O, H(+), calcium and CO3; words 4 and 5 are calcium and
            // CO3.
            ASSERT_EQ(rows[r].size(), 6u);
            EXPECT_EQ(rows[r][0], std::to_string(r + 1));
            const double ca = std::stod(rows[r][4]);
            const double co3 = std::stod(rows[r][5]);
            if (type == SpecialReportType::kSurfaceTotals) {
                EXPECT_EQ(ca, 0.0);  // no surface: nothing sorbed
            } else {
                // Full and dissolved totals both match calcium within 0.005% and CO3 at its fixed
                // 2e-3, since nothing is sorbed in this run.
                EXPECT_NEAR(ca, calcium[r], calcium[r] * 5e-5);
                EXPECT_NEAR(co3, 2e-3, 2e-3 * 5e-5);
            }
        }
    }
}

TEST_F(SpecialReports, SorbedAndDissolvedPartsMakeTheTotalsOfASurfaceRun) {
    // Fixture run 4 has a surface, so some component is sorbed.
    MakeObject(calctest::FixtureRuns()[4]);
    const auto total = DataRows(Report(SpecialReportType::kTotals, "x"));
    const auto sorbed = DataRows(Report(SpecialReportType::kSurfaceTotals, "x"));
    const auto dissolved = DataRows(Report(SpecialReportType::kTotalsMinusSurface, "x"));
    ASSERT_EQ(total.size(), 2u);  // six components: two column groups of one row
    ASSERT_EQ(sorbed.size(), total.size());
    ASSERT_EQ(dissolved.size(), total.size());
    bool anySorbed = false;
    for (std::size_t r = 0; r < total.size(); ++r) {
        ASSERT_EQ(total[r].size(), sorbed[r].size());
        // Columns from word 2 on are component totals; the number and pH are skipped.
        for (std::size_t c = 2; c < total[r].size(); ++c) {
            const double t = std::stod(total[r][c]);
            const double s = std::stod(sorbed[r][c]);
            const double d = std::stod(dissolved[r][c]);
            // At least one sorbed value must be nonzero; with all zeros the sum check below would
            // pass whatever the reports did.
            anySorbed |= s != 0;
            // Sorbed plus dissolved must give the total within 0.01%, plus 1e-15 so that columns
            // that are all zeros also match.
            EXPECT_NEAR(s + d, t, std::fabs(t) * 1e-4 + 1e-15) << "row " << r << " column " << c;
        }
    }
    EXPECT_TRUE(anySorbed);
}

// Replaces the id of one observation's line in a result file of the current directory.
void RenameResultLine(const std::string& file, int observation, long id, long newId) {
    // A line is found by its fixed-width start: observation right-aligned in 4 columns, then id in
    // 8, then a space. Observation 2 and id 800023 give "   2  800023 ".
    std::string text = ReadWholeFile(file);
    char from[32];
    char to[32];
    std::snprintf(from, sizeof from, "%4d%8ld ", observation, id);
    std::snprintf(to, sizeof to, "%4d%8ld ", observation, newId);
    const std::size_t at = text.find(from);
    // ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_NE(at, std::string::npos) << from;
    // Only the first match is overwritten, in place. Both ids print in 8 columns, so the line
    // keeps its length and the rest of the file its offsets.
    text.replace(at, std::string(to).size(), to);
    WriteWholeFile(file, text);
}

// Gives one observation's record of an id in a species table another id (the import takes only
// result files whose observations hold the same lines).
void RenameSpeciesRecord(const std::string& table, int observation, long id, long newId) {
    // The species tables are kept read-only, so the table is opened for writing here and set back
    // to read-only at the end.
    platform::SetReadOnly(table, false);
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, table.c_str());
    ASSERT_NE(data, nullptr) << table;
    int renamed = 0;
    // Every record is scanned from the top; field 1 holds the observation and field 2 the id.
    for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1)) {
        if (f4int(d4fieldJ(data, 1)) != observation || f4long(d4fieldJ(data, 2)) != id) continue;
        f4assignLong(d4fieldJ(data, 2), newId);
        ++renamed;
    }
    // Exactly one record must match, or the test would be renaming nothing or more than it means
    // to.
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(d4close(data), r4success);
    platform::SetReadOnly(table, true);
}

TEST_F(SpecialReports, MissingTotalsShowZeroOrThePlainTotal) {
    // Carbonate's total is missing at observation 2, its dissolved part from observation 1 on.
    MakeObject(CarbonateTitration(), [] {
        // The callback runs while the object is made, on the result file 1dex.23. All 40
        // observations are renamed, since the import takes only result files whose observations
        // hold the same lines.
        for (int o = 1; o <= 40; ++o) RenameResultLine("1dex.23", o, 800023, 800099);
    });
    // Only observation 2's record is renamed, so only report row index 1 loses its total.
    RenameSpeciesRecord(SpeciesTable("calcite", 23), 2, 600023, 600099);
    const auto totals = DataRows(Report(SpecialReportType::kTotals, "calcite"));
    const auto dissolved = DataRows(Report(SpecialReportType::kTotalsMinusSurface, "calcite"));
    ASSERT_EQ(totals.size(), 40u);
    ASSERT_EQ(dissolved.size(), 40u);
    for (std::size_t r = 0; r < totals.size(); ++r) {
        SCOPED_TRACE(r + 1);
        // Word 5 is CO3. r == 1 is observation 2, the only row whose species record was renamed.
        EXPECT_EQ(std::stod(totals[r][5]), r == 1 ? 0.0 : 2e-3);
        // The plain total stands for the missing dissolved part, 0 where it is missing too.
        EXPECT_EQ(std::stod(dissolved[r][5]), r == 1 ? 0.0 : 2e-3);
        // Calcium, word 4, is untouched by either renaming.
        EXPECT_NEAR(std::stod(totals[r][4]), TitrationCalcium()[r], 1e-9);
    }
}

TEST_F(SpecialReports, SpeciesSummaryOfTheFourthRunOfATitration) {
    MakeObject(CarbonateTitration());
    const std::string text = Report(SpecialReportType::kSpeciesSummary, "calcite", 4);
    // The first "Run: " in the text must be run 4's heading, so no other run is reported before
    // it.
    EXPECT_EQ(text.find("Run: 4\n"), text.find("Run: "));
    const SpeciesRecords ca = ScanSpeciesTable(SpeciesTable("calcite", enginetest::kCa));
    const SpeciesRecords co3 = ScanSpeciesTable(SpeciesTable("calcite", 23));
    std::map<long, std::vector<std::string>> byId;
    // Rows are keyed by species id in word 0; a later row with the same id would replace an
    // earlier one.
    for (const auto& row : DataRows(text)) byId[std::stol(row[0])] = row;
    ASSERT_TRUE(byId.count(15015));
    const std::vector<std::string>& complex = byId[15015];
    // Word 2 is the concentration only for species with one-word names, such as the two checked
    // here. Each is matched within 0.05% of its record at observation 4.
    EXPECT_NEAR(std::stod(complex[2]), ca.at({4, 15015}).conc, ca.at({4, 15015}).conc * 5e-4);
    EXPECT_NEAR(std::stod(byId[31800][2]), co3.at({4, 31800}).conc, co3.at({4, 31800}).conc * 5e-4);
    // Types in order, the gas among the species not considered, H+ activity last.
    const std::size_t components = text.find("\nType I - COMPONENTS\n");
    const std::size_t complexes = text.find("\nType II - COMPLEXES\n");
    const std::size_t fixed = text.find("\nType III - FIXED ENTITIES\n");
    const std::size_t dissolved = text.find("\nType V - DISSOLVED SOLIDS\n");
    const std::size_t other = text.find("\nOther Species\n");
    EXPECT_LT(components, complexes);
    EXPECT_LT(complexes, fixed);
    EXPECT_LT(fixed, dissolved);
    EXPECT_LT(dissolved, other);
    // The search starts at the Other Species heading, so the H+ activity must come after it.
    EXPECT_NE(text.find("Activity of H+", other), std::string::npos);
    EXPECT_NE(text.find("CO2 (g)"), std::string::npos);
    // The names line up on the left, as the header file holds them (short ones were pushed right,
    // away from the names followed by a charge).
    EXPECT_NE(text.find("\n  31800 HCO3                 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n 900003 Activity of H+       "), std::string::npos) << text;
}

// The water at unit activity typed into the tableau carries its component's id: it is listed
// under the fixed entities, and the components are listed once.
TEST_F(SpecialReports, SpeciesSummaryListsASpeciesOfAComponentsIdUnderItsOwnType) {
    calctest::FixtureRun run = CarbonateTitration();
    // rfind(..., 0) == 0 is a starts-with test, so any fixed species whose name begins with H2O is
    // given id 2.
    for (engine::Species& species : run.problem.species) {
        if (species.type == engine::SpeciesType::kFixed && species.name.rfind("H2O", 0) == 0)
            species.id = 2;
    }
    MakeObject(run);
    const std::string text = Report(SpecialReportType::kSpeciesSummary, "calcite", 1);
    const std::size_t components = text.find("\nType I - COMPONENTS\n");
    const std::size_t complexes = text.find("\nType II - COMPLEXES\n");
    const std::size_t fixed = text.find("\nType III - FIXED ENTITIES\n");
    ASSERT_NE(fixed, std::string::npos) << text;
    // The slice runs from the components heading to the complexes heading. Four rows there mean
    // the changed water did not add a second entry among the components.
    EXPECT_EQ(DataRows(text.substr(components, complexes - components)).size(), 4u) << text;
    std::map<std::string, long> fixedIds;
    // The fixed-entities section ends at the next line starting with "Type". Each row maps name
    // (word 1) to id (word 0).
    for (const auto& row : DataRows(text.substr(fixed, text.find("\nType", fixed + 1) - fixed)))
        fixedIds[row[1]] = std::stol(row[0]);
    // Exactly two fixed entities are listed: the water under the id it was given and pH.
    EXPECT_EQ(fixedIds, (std::map<std::string, long>{{"H2O", 2}, {"pH", 500002}}));
}

TEST_F(SpecialReports, ASpeciesMissingFromTheTablesGivesNoData) {
    MakeObject(calctest::FixtureRuns()[0]);
    const std::string header = output_ + "/Lake Erie.hdr";
    // The header file is made writable so the extra species line can be added.
    fs::permissions(header, fs::perms::owner_read | fs::perms::owner_write);
    std::string text = ReadWholeFile(header);
    const std::string complexes = "TYPE II - COMPLEXES\n";
    // The new line goes right after the complexes heading; its id 99999 is in no species table of
    // the object.
    text.insert(text.find(complexes) + complexes.size(),
                "  99999 GHOST                    1.000     0.000    1.00 H(+)\n");
    WriteWholeFile(header, text);
    const std::string report = Report(SpecialReportType::kSpeciesSummary, "Lake Erie");
    // The heading and a rule of 67 underscores are followed directly by "No Data Available", so
    // one species without data empties the whole summary.
    EXPECT_NE(report.find("Run: 1\n     ID Species                   Conc.      Log C    Log K\n" +
                          std::string(67, '_') + "\nNo Data Available\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(DataRows(report).empty());
}

TEST_F(SpecialReports, GoldenTextsOfASingleRun) {
    MakeObject(calctest::FixtureRuns()[0]);
    struct Case {
        SpecialReportType type;
        const char* golden;
        bool explain;
    };
    const Case cases[] = {
        {SpecialReportType::kAlkalinity, "alkalinity.txt", false},
        {SpecialReportType::kTotals, "totals.txt", false},
        {SpecialReportType::kSurfaceTotals, "surface-totals.txt", false},
        {SpecialReportType::kTotalsMinusSurface, "dissolved-totals.txt", false},
        {SpecialReportType::kIonBalance, "ion-balance.txt", false},
        {SpecialReportType::kSaturationIndex, "saturation-index.txt", true},
        {SpecialReportType::kSpeciesSummary, "species-summary.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Each report's full text must equal its golden file; only the saturation index is made
        // with explain set.
        tavrix_test::ExpectMatchesGolden(Report(c.type, "Lake Erie", 1, c.explain),
                                         TAVRIX_TESTDATA_DIR "/reports/" + std::string(c.golden));
    }
}

TEST_F(SpecialReports, DamagedTemplatesGiveAMessageAndNoReport) {
    MakeObject(calctest::FixtureRuns()[0]);
    const std::string templates = root_ / "Templates";
    fs::create_directories(templates);
    // The application path is pointed at the scratch Templates directory, with a trailing slash,
    // so the report reads its template from there.
    std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                  "%s/", templates.c_str());
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Each case holds a damaged template and the phrase its refusal message must contain.
    const Case cases[] = {
        {"missing @@ line", "Alkalinity\n%7d%10.2f%11.3E%11.3E%11.3E%11.3E%11.3E\n",
         "no \"@@\" line gives the column template"},
        {"a %s where a number goes", "Alkalinity\n@@%7d%10.2f%11.3E%11s%11.3E%11.3E%11.3E\n",
         "conversion 4 is \"%11s\" where a number (e, E, f, g or G) goes"},
        {"a 300-character line",
         "Alkalinity\n" + std::string(300, '=') + "\n@@%7d%10.2f%11.3E%11.3E%11.3E%11.3E%11.3E\n",
         "line 2 is longer than 99 characters"},
        {"no template", "", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // alkrport.hxt is the file this report looks for in the templates directory.
        const std::string file = templates + "/alkrport.hxt";
        // The previous case's template is removed so each case starts with no file.
        std::remove(file.c_str());
        if (!c.text.empty()) WriteWholeFile(file, c.text);
        const std::string path = root_ / "damaged.xx";
        // AlkalinityReport is built directly, with the report path before the output directory,
        // which is the reverse of MakeSpecialReport's order.
        const ReportOutcome outcome =
            AlkalinityReport("Lake Erie.TVD", path, output_).Generate(true);
        EXPECT_FALSE(outcome.written);
        // The message must name the template's full path as well as the reason.
        EXPECT_NE(outcome.message.find("The report template " + file), std::string::npos)
            << outcome.message;
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
        // A refused template leaves no report file at all, not a partial one.
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(SpecialReports, AnObjectWithoutComponentsOrSolidsSaysSoOnce) {
    // The descriptor declares 0 observations, with a header of no species and an empty log.
    WriteBareDescriptor(output_ + "/empty.TVD", 0, "empty");
    WriteWholeFile(output_ + "/empty.hdr", "Chemical equilibrium problem: TYPE V test\n\n");
    WriteWholeFile(output_ + "/empty.log", "");
    struct Case {
        SpecialReportType type;
        const char* text;
    };
    const Case cases[] = {
        {SpecialReportType::kTotals, "There isn't any data available for this category.\n"},
        {SpecialReportType::kSaturationIndex, "There aren't any solids available for this data.\n"},
        {SpecialReportType::kIonBalance, "No Data Available\n"},
        {SpecialReportType::kSpeciesSummary, "No Data Available\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = Report(c.type, "empty");
        const std::size_t at = text.find(c.text);
        ASSERT_NE(at, std::string::npos) << text;
        // The message must appear exactly once, and the next line requires it to end the text.
        EXPECT_EQ(text.find(c.text, at + 1), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - std::string(c.text).size()), c.text);
    }
}

// A log in the engine's words for the observations given, and an object of N observations on it.
struct LogObservation {
    long number;
    // A null member leaves that line out of the observation's block, so a missing value can be
    // tested.
    const char* charge;    // null: no line
    const char* surface;   // null: no line
    const char* strength;  // null: no line
};

void WriteLogObject(const std::string& directory, int observations,
                    const std::vector<LogObservation>& log) {
    // The log's blocks are written in the order given. Their numbers may repeat, skip or fall
    // outside 1 to observations, as the damaged-log test needs.
    WriteBareDescriptor(directory + "/qa.TVD", observations, "qa");
    std::string text = "CSOLVER chemical equilibrium engine - run log\n";
    for (const LogObservation& o : log) {
        text += "\nObservation Number " + std::to_string(o.number) + "\n   pH: 7.0000\n";
        // Strength, charge, then surface charge, each on its own line after the observation's pH.
        if (o.strength) text += std::string("   IONIC STRENGTH (mol/L): ") + o.strength + "\n";
        if (o.charge) text += std::string("   TOTAL CHARGE IN SOLUTION (eq/L): ") + o.charge + "\n";
        if (o.surface) text += std::string("   TOTAL SURFACE CHARGE (eq/L): ") + o.surface + "\n";
    }
    WriteWholeFile(directory + "/qa.log", text);
}

TEST_F(SpecialReports, IonBalanceJudgesEachObservationOfTheLog) {
    WriteLogObject(output_, 6,
                   {{1, "-2.0E-5", "1.0E-5", "1.0E-3"},
                    {2, "2.5E-4", "0.0E+00", "1.0E-3"},
                    {3, "1.0E-4", "0.0E+00", "1.0E-3"},
                    {4, "1.0E-4", "0.0E+00", nullptr},
                    {5, "0.0E+00", "0.0E+00", "1.0E-3"},
                    {6, "x", "0.0E+00", "1.0E-3"}});
    const auto rows = DataRows(Report(SpecialReportType::kIonBalance, "qa"));
    // The charge column is charge plus surface charge: -2.0E-5 + 1.0E-5 = -1.000E-05. The fourth
    // column is its size over the ionic strength: 1.0E-5 / 1.0E-3 = 0.0100. Observation 2's 0.2500
    // fails and observation 3's 0.1000 passes. Without a strength (4) the ratio is 0 and the
    // verdict NA.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "-1.000E-05", "1.000E-03", "0.0100", "PASSED"},
        {"2", "2.500E-04", "1.000E-03", "0.2500", "FAILED"},
        {"3", "1.000E-04", "1.000E-03", "0.1000", "PASSED"},
        {"4", "1.000E-04", "0.000E+00", "0.0000", "NA"},
        // A sample in perfect balance passes.
        {"5", "0.000E+00", "1.000E-03", "0.0000", "PASSED"},
        // A value that does not read is not taken.
        {"6", "0.000E+00", "1.000E-03", "0.0000", "PASSED"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(SpecialReports, IonBalanceOfADamagedLogStaysOnItsPage) {
    // Numbers below, far beyond and back within the page: none indexes past the page's rows.
    WriteLogObject(output_, 3,
                   {{1, "1.0E-5", "0.0E+00", "1.0E-3"},
                    {-7, "9.0E-1", "0.0E+00", "1.0E-3"},
                    {2000000000, "9.0E-1", "0.0E+00", "1.0E-3"},
                    {2, "9.0E-1", "0.0E+00", "1.0E-3"}});
    const auto rows = DataRows(Report(SpecialReportType::kIonBalance, "qa"));
    // Only one data row results, and it passes, so observation 1's own values are the ones judged.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][4], "PASSED");
    // No line for the first observation: no data, not a row of zeros.
    WriteLogObject(output_, 3, {{5, "1.0E-5", "0.0E+00", "1.0E-3"}});
    const std::string text = Report(SpecialReportType::kIonBalance, "qa");
    EXPECT_TRUE(DataRows(text).empty());
    // 18 is the length of "No Data Available\n", which must end the text.
    EXPECT_EQ(text.substr(text.size() - 18), "No Data Available\n");
}

TEST_F(SpecialReports, IonBalanceOf36ObservationsTakesTwoPages) {
    std::vector<LogObservation> log;
    // Each observation passes easily: 1e-6 charge against 1e-3 strength.
    for (int o = 1; o <= 36; ++o) log.push_back({o, "1.0E-6", "0.0E+00", "1.0E-3"});
    WriteLogObject(output_, 36, log);
    const std::vector<std::string> pages = Pages(Report(SpecialReportType::kIonBalance, "qa"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(DataRows(pages[0]).size(), 35u);
    const auto last = DataRows(pages[1]);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0][0], "36");
    // The second page begins with the heading, 39 spaces and its page number.
    EXPECT_EQ(pages[1].find("TAVRIX+ Ver 4.6" + std::string(39, ' ') + "Page 2\n"), 0u);
}

TEST_F(SpecialReports, AlkalinityCountsOnlyDissolvedSpeciesPresent) {
    // Hydroxide not considered, then left out of the problem: the proton column is -[H+] and
    // the carbonate column goes on.
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        calctest::FixtureRun run = AlkalinityWater();
        // Each variant gets its own base, which keeps the two objects' files apart.
        run.base = remove ? "no-oh" : "oh-excluded";
        auto& species = run.problem.species;
        // The first species with id 3800 is erased or marked excluded. The loop breaks right away,
        // since erase leaves it invalid.
        for (auto it = species.begin(); it != species.end(); ++it) {
            if (it->id != 3800) continue;
            if (remove) {
                species.erase(it);
            } else {
                it->type = engine::SpeciesType::kExcluded;
            }
            break;
        }
        MakeObject(run);
        const auto rows = DataRows(Report(SpecialReportType::kAlkalinity, run.base));
        ASSERT_EQ(rows.size(), 1u);
        const SpeciesRecords h = ScanSpeciesTable(SpeciesTable(run.base, 3));
        // With that species gone from the sum, the proton column is just minus free H+ at
        // observation 1.
        const double proton = -h.at({1, 3}).conc;
        EXPECT_NEAR(std::stod(rows[0][2]), proton, std::fabs(proton) * 5e-4);
        // The carbonate column is still filled, at more than 9e-4.
        EXPECT_GT(std::stod(rows[0][3]), 9e-4);
    }
}

// A titration whose H(+) species table was cut short or removed: every report that reads the
// species tables is refused with the table and the table kit's reason and writes no report file;
// the ion balance, made from the run log alone, is still written.
TEST_F(SpecialReports, AnUnreadableSpeciesTableGivesNoReportButItsName) {
    MakeObject(CarbonateTitration());
    // kProtonComponentId's table is damaged, so every report that reads species tables meets it.
    const std::string table = SpeciesTable("calcite", kProtonComponentId);
    ASSERT_FALSE(table.empty());
    // The table's bytes are kept so it can be restored after each damage for the next one.
    const std::string whole = ReadWholeFile(table);
    struct Damage {
        const char* name;
        std::function<void()> apply;
        const char* reason;
    };
    const Damage damages[] = {
        {"cut to 100 bytes", [&] { fs::resize_file(table, 100); }, "is damaged"},
        {"removed", [&] { fs::remove(table); }, "No such file or directory"},
    };
    const std::string path = root_ / "report.xx";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.apply();
        // Every report type is tried at run 4 against the same damage.
        for (int type = 0; type < kSpecialReportTypes; ++type) {
            SCOPED_TRACE(kSpecialReportTitles[type]);
            fs::remove(path);
            const ReportOutcome outcome = MakeSpecialReport(static_cast<SpecialReportType>(type),
                                                            "calcite.TVD", output_, path, 4)
                                              ->Generate(false);
            // The ion balance reads only the run log, so it is written despite the damaged table.
            if (static_cast<SpecialReportType>(type) == SpecialReportType::kIonBalance) {
                EXPECT_TRUE(outcome.written) << outcome.message;
                continue;
            }
            EXPECT_FALSE(outcome.written);
            // rfind(..., 0) == 0 checks that the message starts with this text, followed by the
            // table kit's reason.
            EXPECT_EQ(outcome.message.rfind("The species table of H(+) in calcite.TVD cannot be "
                                            "read: ",
                                            0),
                      0u)
                << outcome.message;
            EXPECT_NE(outcome.message.find(table), std::string::npos) << outcome.message;
            EXPECT_NE(outcome.message.find(damage.reason), std::string::npos) << outcome.message;
            EXPECT_FALSE(fs::exists(path)) << "a report was left";
        }
        // Restoring the bytes also recreates the table after the "removed" case.
        WriteWholeFile(table, whole);
    }
}

TEST(HeaderSpecies, SolidsAreTheSolidSectionsAndTheSolidIdsNotConsidered) {
    struct Case {
        int type;
        long id;
        bool solid;
    };
    // The cases pin the edges in type 6: ids 175901 and 389999 are solids, while 175900 and 390000
    // are not. A type 5 species of id 390100 is not a solid though 180002 is, and the type 2 and 3
    // cases are not solids.
    const Case cases[] = {
        {4, 180001, true},  {5, 180002, true},  {6, 175900, false}, {6, 175901, true},
        {6, 389999, true},  {6, 390000, false}, {6, 391400, false}, {5, 390100, false},
        {6, 500003, false}, {2, 180001, false}, {3, 500002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HeaderSpecies s;
        s.type = c.type;
        s.id = c.id;
        EXPECT_EQ(IsSolid(s), c.solid);
    }
}

TEST(HeaderSpecies, ReadsWholeLinesOfSectionsThatBeginTheirLine) {
    tavrix_test::ScratchDirectory dir("tavrix-header");
    // The name is followed by 150 extra spaces, so the line is far longer than a plain species
    // line, and it must still be read as one species.
    const std::string longLine =
        " 180009 LONGSOLID              1.000     0.000" + std::string(150, ' ') + "  1.00 Xyz\n";
    // The blank line ends the section, so OUTSIDE below it is not read; "not a species line" is
    // skipped, and the next section's heading starts a new one.
    WriteWholeFile(dir / "x.hdr",
                   "Chemical equilibrium problem: TYPE V test\n"
                   "TYPE V - DISSOLVED SOLIDS\n"
                   " 180001 CALCITE                  8.480     8.000    1.00 Ca(2+)\n" +
                       longLine +
                       "not a species line\n"
                       "\n"
                       " 180002 OUTSIDE                  1.000     0.000\n"
                       "TYPE VI - SPECIES NOT CONSIDERED\n"
                       " 390100 CO2 (g)                 18.147     0.000\n");
    std::vector<HeaderSpecies> species;
    ASSERT_TRUE(ReadHeaderSpecies(dir / "x.hdr", species));
    ASSERT_EQ(species.size(), 3u);
    EXPECT_EQ(species[0].id, 180001);
    EXPECT_EQ(species[0].type, 5);
    EXPECT_EQ(species[0].name, "CALCITE");
    EXPECT_EQ(species[1].id, 180009);
    // The word is the name's first word cut to 8 characters: LONGSOLID becomes LONGSOLI.
    EXPECT_EQ(species[1].word, "LONGSOLI");
    EXPECT_EQ(species[2].id, 390100);
    EXPECT_EQ(species[2].name, "CO2 (g)");
    // The word stops at the space, so "CO2 (g)" keeps its full name but its word is CO2.
    EXPECT_EQ(species[2].word, "CO2");
}

}  // namespace
}  // namespace report_test
