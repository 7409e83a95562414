/*
 * Reads the species of the engine's header file and builds the special reports on TextReport. Each
 * report's FetchPage fills values_ for one page of observations and one column group, reading
 * species rows from per-component tables through OpenSpeciesTable and SeekSpecies.
 * ReadHeaderSpecies and IsSolid pick the solids that become the saturation-index columns.
 * PhGroupReport shares the pH column and the headings between the saturation and totals reports:
 * ColumnCount stores the names that WriteHeadings uses, and the saturation report's solids_ are
 * filled the same way, so it must run before the pages are fetched. The alkalinity report sums
 * fixed, signed species terms for each contributing component.
 */
#include "output/SpecialReports.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "base/Utf8Text.h"
#include "engine/csolver.h"
#include "model/SpeciesType.h"
#include "tablekit/ScopedTable.h"

namespace {

// One column of each page is the pH column; the others hold named values.
constexpr std::size_t kNamesPerGroup = TextReport::kPageColumns - 1;
// Numbers above eight digits do not count as species ids, so their lines are skipped.
constexpr long kLargestId = 99999999;
// The name field begins at this 0-based offset and runs for engine::kSpeciesNameLength characters.
constexpr std::size_t kNameColumn = 8;
constexpr std::size_t kWordLength = 8;
constexpr std::size_t kColumnNameCharacters = 20;
constexpr int kAlkalinityRuleIndent = 15;
constexpr int kRuleIndent = 14;
constexpr int kAlkalinityTitleIndent = 28;
constexpr int kSaturationTitleIndent = 38;
constexpr int kTotalsTitleIndent = 24;
constexpr long kTotalPseudoBase = 600000;
// Indexed by TotalsReport kind; the pseudo species id is the base plus the component id, e.g. kind
// 1 with component 23 seeks 700023.
constexpr long kPseudoBases[] = {600000, 700000, 800000};
constexpr const char* kTotalsTemplates[] = {"totrprt0.hxt", "totrprt1.hxt", "totrprt2.hxt"};

// Section titles at the start of a line, longest first where one begins another.
struct SectionTitle {
    const char* text;
    int type;
};
// The first matching prefix wins, and "TYPE V" begins "TYPE VI", so VI must be tested before V.
constexpr SectionTitle kSectionTitles[] = {
    {"TYPE I - COMPONENTS", 1},
    {"TYPE II - COMPLEXES", 2},
    {"TYPE III - FIXED SOLIDS", 3},
    {"TYPE IV", 4},
    {"TYPE VI", 6},
    {"TYPE V", 5},
};

int SectionOf(const std::string& line) {
    for (const SectionTitle& title : kSectionTitles)
        if (line.rfind(title.text, 0) == 0) return title.type;
    return 0;
}

std::string TrimmedRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// One term of an alkalinity contribution: coefficient times the concentration of a species.
struct Term {
    long id;
    double coefficient;
};
struct Contribution {
    int component;
    std::vector<Term> terms;
};
// Each entry gives the component that enables a column and that column's terms. The order fixes
// columns 1 to 4, matching the Proton, Carbonate, Phosphate and Borate headings. The list is built
// once, on the first call.
const std::vector<Contribution>& Contributions() {
    static const std::vector<Contribution> contributions = {
        {3, {{3, -1.0}, {3800, 1.0}}},
        {23, {{23, 2.0}, {31800, 1.0}}},
        {54, {{54, 2.0}, {41100, 1.0}, {41200, -1.0}}},
        {15, {{28300, 1.0}}},
    };
    return contributions;
}

// The names of a column group's value columns after its pH column.
std::vector<std::string> GroupNames(const std::vector<std::string>& names, int group) {
    // Group g covers names g*kNamesPerGroup up to the next multiple, cut at the end of the list; a
    // group past the end gives an empty list.
    const std::size_t first = kNamesPerGroup * static_cast<std::size_t>(group);
    if (first >= names.size()) return {};
    const std::size_t last = std::min(names.size(), first + kNamesPerGroup);
    return {names.begin() + static_cast<std::ptrdiff_t>(first),
            names.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace

bool ReadHeaderSpecies(const std::string& path, std::vector<HeaderSpecies>& species) {
    // An unreadable file gives false with an empty list.
    species.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    int section = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A title line opens a section and a blank line closes it; lines outside any section are
        // skipped.
        if (const int type = SectionOf(line); type != 0) {
            section = type;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            section = 0;
            continue;
        }
        if (section == 0) continue;
        // errno is reset so that an out-of-range number (ERANGE) is seen; strtol skips leading
        // blanks, and a line with no leading digits leaves end at the start and is skipped.
        errno = 0;
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        if (end == line.c_str() || errno != 0 || id < 1 || id > kLargestId) continue;
        HeaderSpecies entry;
        entry.type = section;
        entry.id = id;
        // The name comes from a fixed column, while the word is the first blank-delimited token
        // after the id, cut to 8 characters; e.g. " Calcite  x" after the id gives "Calcite".
        if (line.size() > kNameColumn)
            entry.name = TrimmedRight(line.substr(kNameColumn, engine::kSpeciesNameLength));
        const std::string rest = line.substr(static_cast<std::size_t>(end - line.c_str()));
        const std::size_t start = rest.find_first_not_of(" \t");
        if (start != std::string::npos) {
            const std::size_t stop = rest.find_first_of(" \t", start);
            entry.word = rest.substr(
                start,
                std::min(kWordLength, (stop == std::string::npos ? rest.size() : stop) - start));
        }
        species.push_back(entry);
    }
    // getline sets failbit at the end of the file; only badbit counts as a read error.
    return !in.bad();
}

bool IsSolid(const HeaderSpecies& species) {
    // An id beyond the species ids is neither a gas nor a solid of the database.
    const auto id = static_cast<std::uint32_t>(
        std::clamp<long>(species.id, 0, std::numeric_limits<std::uint32_t>::max()));
    // Tested first, so a gas id is never a solid, even in a solid section.
    if (IsDatabaseGasId(id)) return false;
    if (species.type == kSpeciesPrecipitated || species.type == kSpeciesDissolvedSolid) return true;
    return species.type == kSpeciesNotConsidered && IsDatabaseSolidId(id);
}

AlkalinityReport::AlkalinityReport(const std::string& objectName, std::string reportPath,
                                   std::string directory)
    : TextReport("alkrport.hxt", std::move(reportPath), std::move(directory), objectName) {}

int AlkalinityReport::FetchPage(int rowPage, int) {
    ClearPage();
    // Without the proton component the report has 0 rows, which differs from the -1 returned for a
    // missing pH column.
    if (ComponentIndex(kProtonComponentId) < 0) return 0;
    const std::vector<double> ph = PhColumn(rowPage);
    if (ph.empty()) return -1;
    const int rows = static_cast<int>(ph.size());
    // Observations are numbered from 1; page rowPage begins at kPageRows * rowPage + 1.
    const int first = kPageRows * rowPage + 1;
    for (int r = 0; r < rows; ++r)
        values_[static_cast<std::size_t>(r)][0] = ph[static_cast<std::size_t>(r)];
    int column = 1;
    for (const Contribution& contribution : Contributions()) {
        const int index = ComponentIndex(contribution.component);
        if (index >= 0) {
            tablekit::ScopedTable table;
            OpenSpeciesTable(table, index);
            for (int r = 0; r < rows; ++r) {
                double sum = 0;
                // Only dissolved species count; one missing from the problem adds nothing.
                for (const Term& term : contribution.terms) {
                    if (!SeekSpecies(table, first + r, term.id)) continue;
                    const long type = table.Integer(kReportTypeField);
                    if (type == 1 || type == 2)
                        sum += term.coefficient * table.Number(kReportConcField);
                }
                values_[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)] = sum;
            }
        }
        // The column advances even for an absent component, so each contribution keeps its fixed
        // column and an absent one keeps what ClearPage left.
        ++column;
    }
    for (int r = 0; r < rows; ++r) {
        auto& row = values_[static_cast<std::size_t>(r)];
        // Column 5, the total, adds the four contribution columns.
        row[5] = row[1] + row[2] + row[3] + row[4];
    }
    return rows;
}

void AlkalinityReport::WriteHeadings(std::string& out, int) {
    out += std::string(kAlkalinityTitleIndent, ' ') + "Alkalinity (eq/L)\n";
    out += std::string(kAlkalinityRuleIndent, ' ') + std::string(kRuleWidth, '_') + "\n";
    // The sample label, then the six value columns: pH, the four contributions and the total.
    out += HeadingLine({"Sample", "pH", "Proton", "Carbonate", "Phosphate", "Borate", "Total"});
    out += std::string(kFullRuleWidth, '_') + "\n";
}

PhGroupReport::PhGroupReport(const std::string& templateName, const std::string& objectName,
                             std::string reportPath, std::string directory, std::string title,
                             int titleIndent)
    : TextReport(templateName, std::move(reportPath), std::move(directory), objectName),
      title_(std::move(title)),
      titleIndent_(titleIndent) {}

int PhGroupReport::ColumnCount() {
    // The names are kept for WriteHeadings, and each group adds one pH column: n + ceil(n /
    // kValuesPerGroup); e.g. 12 names at 5 per group give 12 + 3 = 15 columns, and 0 names give 0.
    names_ = ColumnNames();
    const int n = static_cast<int>(names_.size());
    return n + (n + kValuesPerGroup - 1) / kValuesPerGroup;
}

void PhGroupReport::WriteHeadings(std::string& out, int group) {
    // GroupNames slices by kNamesPerGroup, which equals kValuesPerGroup (both are kPageColumns -
    // 1), so headings and fetched columns line up.
    WritePhHeadings(out, title_, titleIndent_, kRuleIndent, GroupNames(names_, group));
}

int PhGroupReport::StartPage(int rowPage) {
    ClearPage();
    const std::vector<double> ph = PhColumn(rowPage);
    // The pH goes into column 0; the return value is the page's first observation number.
    for (std::size_t r = 0; r < ph.size(); ++r) values_[r][0] = ph[r];
    return kPageRows * rowPage + 1;
}

SaturationIndexReport::SaturationIndexReport(const std::string& objectName, std::string reportPath,
                                             std::string directory)
    : PhGroupReport("sirport.hxt", objectName, std::move(reportPath), std::move(directory), "SI",
                    kSaturationTitleIndent) {}

std::vector<std::string> SaturationIndexReport::ColumnNames() {
    std::vector<HeaderSpecies> species;
    // solids_ is rebuilt in the same order as the names, so column s matches solids_[s]; a header
    // that cannot be read yields no columns.
    ReadHeaderSpecies(object_.HeaderFile(), species);
    solids_.clear();
    std::vector<std::string> names;
    for (const HeaderSpecies& s : species) {
        if (!IsSolid(s)) continue;
        solids_.push_back(s);
        names.push_back(s.word);
    }
    return names;
}

int SaturationIndexReport::FetchPage(int rowPage, int group) {
    const int first = StartPage(rowPage);
    const int observations = PageObservations(rowPage);
    int rows = 0;
    const int solids = static_cast<int>(solids_.size());
    // The group covers solids kValuesPerGroup * group up to the next group, cut at the last solid;
    // the + 1 in column skips the pH column.
    for (int s = kValuesPerGroup * group; s < std::min(solids, kValuesPerGroup * (group + 1));
         ++s) {
        const long id = solids_[static_cast<std::size_t>(s)].id;
        const std::size_t column = static_cast<std::size_t>(s - kValuesPerGroup * group + 1);
        int found = -1;
        // Searches the component tables until one holds the solid at the page's first observation,
        // then reads consecutive observations until one is missing or the page's count is reached.
        for (int t = 0; t < object_.ComponentCount() && found < 0; ++t) {
            tablekit::ScopedTable table;
            OpenSpeciesTable(table, t);
            if (!SeekSpecies(table, first, id)) continue;
            found = 0;
            while (found < observations && SeekSpecies(table, first + found, id)) {
                values_[static_cast<std::size_t>(found)][column] = table.Number(kReportLogCField);
                ++found;
            }
        }
        // A solid found in no table at the first observation fails the whole page with -1.
        if (found < 0) return -1;
        // The page's row count is the longest run found among the group's solids.
        rows = std::max(rows, found);
    }
    return rows;
}

void SaturationIndexReport::WriteNoData(std::string& out) {
    out += "There aren't any solids available for this data.\n";
}

TotalsReport::TotalsReport(const std::string& objectName, std::string reportPath,
                           std::string directory, int kind)
    : PhGroupReport(kTotalsTemplates[kind >= 0 && kind <= 2 ? kind : 0], objectName,
                    std::move(reportPath), std::move(directory), "Total Dissolved Conc. (mol/L)",
                    kTotalsTitleIndent),
      kind_(kind >= 0 && kind <= 2 ? kind : 0) {}

std::vector<std::string> TotalsReport::ColumnNames() {
    std::vector<std::string> names;
    // Component names are cut to 20 characters for the headings.
    for (const std::string& name : object_.ComponentNames())
        names.push_back(base::CharacterSlice(name, 0, kColumnNameCharacters));
    return names;
}

int TotalsReport::FetchPage(int rowPage, int group) {
    const int first = StartPage(rowPage);
    const int rows = PageObservations(rowPage);
    const int n = object_.ComponentCount();
    for (int k = kValuesPerGroup * group; k < std::min(n, kValuesPerGroup * (group + 1)); ++k) {
        const int id = object_.ComponentId(k);
        const std::size_t column = static_cast<std::size_t>(k - kValuesPerGroup * group + 1);
        // Example: kind 2 with component 54 seeks 800054.
        long pseudo = kPseudoBases[kind_] + id;
        tablekit::ScopedTable table;
        OpenSpeciesTable(table, k);
        for (int r = 0; r < rows; ++r) {
            bool found = SeekSpecies(table, first + r, pseudo);
            // The dissolved part may be missing (no surface): the plain total stands for it.
            if (!found && r == 0 && kind_ == 2) {
                pseudo = kTotalPseudoBase + id;
                found = SeekSpecies(table, first, pseudo);
            }
            values_[static_cast<std::size_t>(r)][column] =
                found ? table.Number(kReportConcField) : 0;
        }
    }
    // The row count is the page's observation count, whether or not any species was found.
    return rows;
}

void TotalsReport::WriteNoData(std::string& out) {
    out += "There isn't any data available for this category.\n";
}
