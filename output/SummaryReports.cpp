// The two reports that write their own rows: the ion balance (from the run log) and the species
// summary of one run.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/Utf8Text.h"
#include "engine/csolver.h"
#include "output/SpecialReports.h"
#include "tablekit/ScopedTable.h"

namespace {

constexpr double kBalanceLimit = 0.1;
constexpr int kBalanceRuleIndent = 12;
// Indexed by the species type number read from the tables. Index 0 is blank and index 7 is "Other
// Species"; TypeTitle gives "" for any other number.
constexpr const char* kTypeTitles[] = {"",
                                       "Type I - COMPONENTS",
                                       "Type II - COMPLEXES",
                                       "Type III - FIXED ENTITIES",
                                       "Type IV - PRECIPITATED SOLIDS",
                                       "Type V - DISSOLVED SOLIDS",
                                       "Type VI - SPECIES NOT CONSIDERED",
                                       "Other Species"};
constexpr const char* kHydrogenActivityName = "Activity of H+";
// Stored in place of a null concentration or Log C so the entry holds a number; the matching null
// flag makes Extract print an empty field, so this value is never printed.
constexpr double kNullValue = 9999;

// A name as the header file holds it: blank-padded to its full width, so that the names line
// up on the left whether or not a charge follows them.
std::string HeaderWidth(const std::string& name) {
    return base::LeftAligned(name, engine::kSpeciesNameLength);
}

// The n-th blank-separated word of a line (1-based), empty when there are fewer.
std::string Word(const std::string& line, int n) {
    // For example, word 3 of "Observation Number   12" is "12", because runs of blanks separate
    // words.
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < n; ++i)
        if (!(words >> word)) return {};
    return word;
}

// The whole text must be the number: "12a" fails because end stops at 'a'. errno catches overflow.
// Empty text is rejected first, because strtol would read "" as 0 with end already at '\0'.
bool WholeNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Trailing text fails as in WholeNumber; an overflow gives HUGE_VAL, which isfinite rejects, as it
// does inf and nan.
bool RealNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

const char* TypeTitle(int type) {
    return type >= 0 && type < static_cast<int>(std::size(kTypeTitles)) ? kTypeTitles[type] : "";
}

}  // namespace

IonBalanceReport::IonBalanceReport(const std::string& objectName, std::string reportPath,
                                   std::string directory)
    : TextReport("ibrport.hxt", std::move(reportPath), std::move(directory), objectName) {}

// One sample integer, IB, MU and ratio as reals, and the criteria text; the order matches the
// headings in WriteHeadings and the row in Extract.
std::vector<ConversionKind> IonBalanceReport::Conversions() const {
    return {ConversionKind::kInteger, ConversionKind::kReal, ConversionKind::kReal,
            ConversionKind::kReal, ConversionKind::kText};
}

// Reads the run log from its start on every call. Each "Observation Number" line sets the row that
// the following value lines fill; observations before the page are skipped, and the scan stops at
// the first observation after it.
int IonBalanceReport::FetchPage(int rowPage, int) {
    ClearPage();
    criteria_.assign(kPageRows, "");
    const int first = kPageRows * rowPage + 1;
    const int last = first + PageObservations(rowPage) - 1;
    // Zeroed so that a log without a surface-charge line adds nothing to the balance.
    double charge[kPageRows] = {};
    double surface[kPageRows] = {};
    std::ifstream log(object_.LogFile(), std::ios::binary);
    int row = -1;
    int rows = 0;
    std::string line;
    while (log && std::getline(log, line)) {
        // Drops the CR of CRLF logs so that a number at the end of a line still parses.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        long number = 0;
        double value = 0;
        if (line.find("Observation Number") != std::string::npos) {
            if (!WholeNumber(Word(line, 3), number)) continue;
            // Only observations of this page take values; a damaged log's numbers out of
            // order or beyond the page never index past it.
            if (number > last) break;
            row = number < first ? -1 : static_cast<int>(number - first);
            // rows is the highest row seen plus one, so a skipped observation number still counts
            // as a row, holding zeros.
            if (row >= 0) rows = std::max(rows, row + 1);
        } else if (row < 0) {
            continue;
        } else if (line.find("IONIC STRENGTH") != std::string::npos) {
            // The value's word position differs per line: ionic strength is word 4, total charge
            // word 6, surface charge word 5.
            if (RealNumber(Word(line, 4), value)) values_[static_cast<std::size_t>(row)][1] = value;
        } else if (line.find("TOTAL CHARGE IN SOLUTION") != std::string::npos) {
            if (RealNumber(Word(line, 6), value)) charge[row] = value;
        } else if (line.find("TOTAL SURFACE CHARGE") != std::string::npos) {
            if (RealNumber(Word(line, 5), value)) surface[row] = value;
        }
    }
    // A page with no observation gives -1, which makes Extract write the no-data text.
    if (rows == 0) return -1;
    for (int r = 0; r < rows; ++r) {
        auto& v = values_[static_cast<std::size_t>(r)];
        // IB is solution charge plus surface charge. Example: 0.003 and -0.001 give IB 0.002; with
        // MU 0.01 the ratio is 0.2, which fails.
        v[0] = charge[r] + surface[r];
        // Without a positive ionic strength, the ratio keeps the zero that ClearPage left.
        const bool measured = v[1] > 0;
        if (measured) v[2] = std::fabs(v[0]) / v[1];
        // A sample in perfect balance (ratio 0) passes; only a missing ionic strength is NA.
        criteria_[static_cast<std::size_t>(r)] =
            !measured ? "NA" : (v[2] > kBalanceLimit ? "FAILED" : "PASSED");
    }
    return rows;
}

void IonBalanceReport::WriteHeadings(std::string& out, int) {
    out += "\n";
    out += std::string(kBalanceRuleIndent, ' ') + std::string(kRuleWidth, '_') + "\n";
    out += HeadingLine({"Sample", "IB (eq/L)", "MU (eq/L)", "Ratio (IB/MU)", "Criteria"});
    out += std::string(kFullRuleWidth, '_') + "\n";
}

void IonBalanceReport::Extract(std::string& out, int page) {
    const int rows = RowCount();
    const int lastPage = rows > 0 ? (rows - 1) / kPageRows : 0;
    // Progress starts at 1 and advances by 100 divided by the page count, ending at 100 after the
    // last page.
    Progress progress(1);
    const double step = 100.0 / (lastPage + 1);
    for (int p = 0; p <= lastPage; ++p) {
        if (page != 1) WritePageHeader(out, page);
        WriteHeadings(out, 0);
        const int n = rows > 0 ? FetchPage(p, 0) : -1;
        progress.Advance(step);
        if (n < 0) {
            WriteNoData(out);
            return;
        }
        for (int r = 0; r < n; ++r) {
            const auto& v = values_[static_cast<std::size_t>(r)];
            // Sample numbers run on across pages: row r of page p is observation kPageRows*p + r +
            // 1.
            out += formats_[0].Integer(kPageRows * p + r + 1) + formats_[1].Real(v[0]) +
                   formats_[2].Real(v[1]) + formats_[3].Real(v[2]) +
                   formats_[4].Text(criteria_[static_cast<std::size_t>(r)]);
        }
        if (p != lastPage) out += "~\n";
        ++page;
    }
}

SpeciesSummaryReport::SpeciesSummaryReport(const std::string& objectName, std::string reportPath,
                                           std::string directory, int run)
    : TextReport("sumrport.hxt", std::move(reportPath), std::move(directory), objectName),
      run_(run) {}

std::vector<ConversionKind> SpeciesSummaryReport::Conversions() const {
    return {ConversionKind::kInteger, ConversionKind::kText, ConversionKind::kReal,
            ConversionKind::kReal, ConversionKind::kReal};
}

// Reads the header first. Before FetchPage this counts every header species plus the H+ activity
// entry; afterwards it counts only the entries found.
int SpeciesSummaryReport::RowCount() {
    ColumnCount();
    return static_cast<int>(entries_.size());
}

int SpeciesSummaryReport::ColumnCount() {
    // The header is read only once, so a second call neither re-reads it nor duplicates entries.
    // Entries keep header order, with the H+ activity appended last.
    if (!headerRead_) {
        headerRead_ = true;
        std::vector<HeaderSpecies> species;
        ReadHeaderSpecies(object_.HeaderFile(), species);
        for (const HeaderSpecies& s : species)
            entries_.push_back(Entry{s.id, HeaderWidth(s.name), s.type});
        entries_.push_back(Entry{kHydrogenActivityId, HeaderWidth(kHydrogenActivityName)});
    }
    return 4;
}

int SpeciesSummaryReport::FetchPage(int, int) {
    // A run outside 1..Observations gives -1, which makes Extract write the no-data text.
    if (run_ < 1 || run_ > object_.Observations()) return -1;
    // Species tables only: a variables table's tag holds Obs and Variables, not an id.
    std::vector<std::unique_ptr<tablekit::ScopedTable>> tables;
    // One species table per component. A table that fails to open records the report's table
    // failure, and SeekSpecies then finds nothing in it.
    for (int t = 0; t < object_.ComponentCount(); ++t) {
        tables.push_back(std::make_unique<tablekit::ScopedTable>());
        OpenSpeciesTable(*tables.back(), t);
    }
    std::vector<Entry> found;
    for (const Entry& entry : entries_) {
        bool seen = false;
        // The first table holding the species for this run stops the search; later tables are not
        // searched.
        for (std::size_t t = 0; t < tables.size() && !seen; ++t) {
            tablekit::ScopedTable& table = *tables[t];
            if (!SeekSpecies(table, run_, entry.id, entry.type)) continue;
            seen = true;
            Entry e = entry;
            // The printed type comes from the record. When no record has the header's type,
            // SeekSpecies leaves the first record of the run and id, so that record's type is
            // used.
            e.type = static_cast<int>(table.Integer(kReportTypeField));
            e.concNull = table.IsNull(kReportConcField);
            e.logCNull = table.IsNull(kReportLogCField);
            e.conc = e.concNull ? kNullValue : table.Number(kReportConcField);
            e.logC = e.logCNull ? kNullValue : table.Number(kReportLogCField);
            e.logKNull = table.IsNull(kReportLogKField);
            // Read even when null; the flag alone decides that the field prints empty.
            e.logK = table.Number(kReportLogKField);
            found.push_back(e);
        }
        // Any header species missing from every table fails the whole report; only the H+ activity
        // entry may be absent.
        if (!seen && entry.id != kHydrogenActivityId) return -1;
    }
    // Groups entries by type while keeping header order within each type.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.type < b.type; });
    // Replaces the header list, so RowCount now counts the found entries; a second FetchPage would
    // search only these.
    entries_ = std::move(found);
    return static_cast<int>(entries_.size());
}

void SpeciesSummaryReport::WriteHeadings(std::string& out, int) {
    out += HeadingLine({"ID", HeaderWidth("Species"), "Conc.", "Log C", "Log K"});
    out += std::string(kFullRuleWidth, '_') + "\n";
}

void SpeciesSummaryReport::Extract(std::string& out, int page) {
    int rows = RowCount();
    // The page count comes from the header count before the fetch; rows is then replaced by the
    // found count.
    const int lastPage = rows > 0 ? (rows - 1) / kPageRows : 0;
    // The bar goes to 50 before the fetch, and the remaining 50 is split over the pages.
    Progress progress(25);
    progress.Advance(25);
    const double step = 50.0 / (lastPage + 1);
    const int n = FetchPage(0, 0);
    if (n >= 0) rows = n;
    int type = 1;
    for (int p = 0; p <= lastPage; ++p) {
        if (page != 1) WritePageHeader(out, page);
        out += "Run: " + std::to_string(run_) + "\n";
        WriteHeadings(out, 0);
        progress.Advance(step);
        if (n < 0) {
            WriteNoData(out);
            return;
        }
        out += std::string("\n") + TypeTitle(type) + "\n";
        for (int i = kPageRows * p; i < std::min(rows, kPageRows * (p + 1)); ++i) {
            const Entry& e = entries_[static_cast<std::size_t>(i)];
            if (e.type != type) {
                type = e.type;
                out += std::string("\n") + TypeTitle(type) + "\n";
            }
            out += formats_[0].Integer(e.id) + formats_[1].Text(e.name) +
                   (e.concNull ? formats_[2].Empty() : formats_[2].Real(e.conc)) +
                   (e.logCNull ? formats_[3].Empty() : formats_[3].Real(e.logC)) +
                   (e.logKNull ? formats_[4].Empty() : formats_[4].Real(e.logK));
        }
        if (p != lastPage) out += "~\n";
        ++page;
    }
}
