/*
 * Reads and writes species files: a header line holding a number, then one fixed-layout line per
 * species with its id, log K variable and log K, component id and coefficient pairs, delta H
 * variable and delta H, type and name. Writing runs through SpeciesLines, LineOf and
 * FormatSpeciesFileLine, is checked field by field with SpeciesFileLineFault, and is saved through
 * ReplaceFileContents. Reading runs through ReadPersonalFile, ReadSpeciesText, ParseSpeciesFile
 * and ParseSpeciesFileLine. Lines that use unselected components are dropped, and when merging, a
 * line whose id is already in the table updates that row. Numbers are formatted and parsed under
 * the C locale, and both directions depend on gSpeciesTable and the column positions in
 * gComponentTable.
 */
#include "model/PersonalDatabase.h"

#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/FileCloser.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kNameLength = kSpeciesNameLength;
// The parse format ends in " %n", which skips whitespace, so a name that began with a blank would
// lose it. Such a blank is written as '~' and turned back into a blank on reading.
constexpr char kLeadingBlankMark = '~';
// The type byte 7 is not kept by a species file: it comes back as a deleted record.
constexpr int kUnstoredType = 7;

// Species files keep their decimal points whatever locale the GUI toolkit installed.
class CNumberLocale {
  public:
    // uselocale switches only the calling thread, and previous_ keeps its former locale. If
    // newlocale fails, nothing is switched and the destructor does nothing.
    CNumberLocale()
        : cLocale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))),
          previous_(cLocale_ ? uselocale(cLocale_) : static_cast<locale_t>(0)) {}
    ~CNumberLocale() {
        if (cLocale_) {
            // The former locale is put back before the C locale is freed, because a locale must
            // not be freed while it is still in use.
            uselocale(previous_);
            freelocale(cLocale_);
        }
    }
    // Copying is deleted so that exactly one object restores and frees the locale.
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

  private:
    locale_t cLocale_;
    locale_t previous_;
};

// Strips any run of CR and LF at the end, so files with CR LF line ends parse the same as those
// with LF.
std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Empty text counts as blank.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

}  // namespace

std::string FormatSpeciesFileHeader(unsigned long highest) {
    char text[32];
    // Right-justified in 6 columns, so 42 becomes four blanks, "42" and a newline; a number of
    // more digits widens the line.
    std::snprintf(text, sizeof text, "%6lu\n", highest);
    return text;
}

std::string FormatSpeciesFileLine(const SpeciesFileLine& line) {
    CNumberLocale locale;
    char buffer[256];
    std::string text;
    std::snprintf(buffer, sizeof buffer, "%6lu  %2d %8.3lf", line.id, line.logKVariable, line.logK);
    text += buffer;
    for (int k = 0; k < kSpeciesFilePairs; ++k) {
        std::snprintf(buffer, sizeof buffer, "%4d %5.2lf", line.componentIds[k],
                      line.coefficients[k]);
        text += buffer;
    }
    // "% 1d" puts a blank before a type that is not negative and a '-' before one that is. The
    // trailing blank separates the type from the name.
    std::snprintf(buffer, sizeof buffer, " %2d %8.3lf% 1d ", line.deltaHVariable, line.deltaH,
                  line.type);
    text += buffer;
    std::string name = line.name.substr(0, kNameLength);
    if (!name.empty() && name.front() == ' ') name.front() = kLeadingBlankMark;
    text += name;
    text += '\n';
    return text;
}

namespace {

// Checks only that the numbers are finite, not their ranges.
bool IsFinite(const SpeciesFileLine& line) {
    for (double x : line.coefficients)
        if (!std::isfinite(x)) return false;
    return std::isfinite(line.logK) && std::isfinite(line.deltaH);
}

}  // namespace

// Returns the name of the first field that fails, checked in the order written here. Bounds are
// strict (a value equal to the bound fails), and NaN or infinity always fails. The id must fit the
// 32-bit id of a record.
const char* SpeciesFileLineFault(const SpeciesFileLine& line) {
    auto within = [](double value, double bound) {
        return std::isfinite(value) && std::fabs(value) < bound;
    };
    if (!within(line.logK, kSpeciesFileEnergyBound)) return "log K";
    if (!within(line.deltaH, kSpeciesFileEnergyBound)) return "delta H";
    if (line.logKVariable < 0 || line.logKVariable > kSpeciesFileMaxVariable)
        return "log K variable";
    if (line.deltaHVariable < 0 || line.deltaHVariable > kSpeciesFileMaxVariable)
        return "delta H variable";
    for (int k = 0; k < kSpeciesFilePairs; ++k) {
        if (line.componentIds[k] < 0 || line.componentIds[k] > kComponentCount)
            return "component id";
        if (!within(line.coefficients[k], kSpeciesFileCoefficientBound)) return "coefficient";
    }
    if (line.id > UINT32_MAX) return "id";
    if (line.type < -9 || line.type > 99) return "type";
    if (line.name.size() > static_cast<std::size_t>(kNameLength)) return "name";
    return nullptr;
}

bool SpeciesFileLineFits(const SpeciesFileLine& line) {
    return SpeciesFileLineFault(line) == nullptr;
}

bool ParseSpeciesFileLine(std::string_view text, SpeciesFileLine& line, SpeciesFileCheck check) {
    // The line is cut to kSpeciesFileLineLimit before its line end is stripped, and then copied
    // because sscanf needs a NUL-terminated string.
    text = WithoutLineEnd(text.substr(0, kSpeciesFileLineLimit));
    const std::string copy(text);
    SpeciesFileLine parsed;
    int* ids = parsed.componentIds;
    double* x = parsed.coefficients;
    int nameStart = -1;
    int count = 0;
    {
        CNumberLocale locale;
        count = std::sscanf(copy.c_str(),
                            "%lu %2d %lf %d %lf %d %lf %d %lf %d %lf %d %lf %d %lf %2d %lf %d %n",
                            &parsed.id, &parsed.logKVariable, &parsed.logK, &ids[0], &x[0], &ids[1],
                            &x[1], &ids[2], &x[2], &ids[3], &x[3], &ids[4], &x[4], &ids[5], &x[5],
                            &parsed.deltaHVariable, &parsed.deltaH, &parsed.type, &nameStart);
    }
    constexpr int kNumbers = 18;
    // All 18 numbers must be read and %n must be reached (%n is not counted in the return value).
    // The result goes into parsed, so line is left untouched on any failure.
    if (count != kNumbers || nameStart < 0) return false;
    // Fields checks every range, while Finite only checks that the numbers are finite.
    if (check == SpeciesFileCheck::Fields ? !SpeciesFileLineFits(parsed) : !IsFinite(parsed))
        return false;
    std::string_view name = text.substr(static_cast<std::size_t>(nameStart));
    parsed.name = std::string(name.substr(0, kNameLength));
    if (!parsed.name.empty() && parsed.name.front() == kLeadingBlankMark) {
        parsed.name.front() = ' ';
    }
    line = std::move(parsed);
    return true;
}

// The first line is read only for its number; if it holds none, firstNumber keeps its default.
// Lines are numbered from 1 with the header included, and blank lines keep their numbers without
// counting as skipped. For a header, a blank line and a bad line, skippedLineNumbers is {3}. Text
// that ends in '\n' yields no extra empty line, because the loop stops when start reaches the
// size.
SpeciesFileContents ParseSpeciesFile(std::string_view text, SpeciesFileCheck check) {
    SpeciesFileContents contents;
    std::size_t start = 0;
    bool first = true;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view lineText = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            lineNumber = 1;
            const std::string copy(WithoutLineEnd(lineText.substr(0, kSpeciesFileLineLimit)));
            unsigned long number = 0;
            if (std::sscanf(copy.c_str(), "%lu", &number) == 1) contents.firstNumber = number;
            continue;
        }
        ++lineNumber;
        if (IsBlank(lineText)) continue;
        SpeciesFileLine line;
        if (ParseSpeciesFileLine(lineText, line, check)) {
            contents.lines.push_back(std::move(line));
        } else {
            ++contents.skippedLines;
            contents.skippedLineNumbers.push_back(lineNumber);
        }
    }
    return contents;
}

bool ReplaceFileContents(const std::string& path, std::string_view text, std::string* failure) {
    const platform::SaveOutcome outcome = platform::SaveFileAtomically(path, text);
    // failure is written only when the save fails and a string is given.
    if (!outcome && failure != nullptr) *failure = outcome.reason;
    return outcome.saved;
}

namespace {

bool IsCarryOverFile(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // Compares only the part after the last '/' with kCarryOverFileName, and the match must be
    // exact.
    return std::strcmp(slash != nullptr ? slash + 1 : path, kCarryOverFileName) == 0;
}

unsigned long PersonalId(unsigned long id) {
    // Ids at or above kFirstSystemId are shifted down by kSystemIdOffset; all other ids stay as
    // they are.
    return id >= kFirstSystemId ? id - kSystemIdOffset : id;
}

// The component id of each 0-based column, from the columns the ids hold now.
void ColumnIds(int (&ids)[kMaxProblemComponents]) {
    // position[id] is a 1-based column, so the id lands at index position - 1. A column left at 0
    // has no component, and if two ids share a position, the later id wins.
    std::fill(std::begin(ids), std::end(ids), 0);
    for (int id = 1; id <= kComponentCount; ++id) {
        const int position = gComponentTable.position[id];
        if (position >= 1 && position <= kMaxProblemComponents) ids[position - 1] = id;
    }
}

SpeciesFileLine LineOf(const SpeciesRecord& record, const int (&columnIds)[kMaxProblemComponents],
                       bool personal) {
    SpeciesFileLine line;
    line.id = personal ? PersonalId(record.id) : record.id;
    line.logKVariable = record.logKVariable;
    line.logK = record.logK;
    int pairs = 0;
    // Only nonzero coefficients whose column has an id are written, in column order. Once
    // kSpeciesFilePairs pairs are filled, any further ones are dropped.
    for (int c = 0; c < kMaxProblemComponents && pairs < kSpeciesFilePairs; ++c) {
        if (record.coefficients[c] == 0.0 || columnIds[c] == 0) continue;
        line.componentIds[pairs] = columnIds[c];
        line.coefficients[pairs] = record.coefficients[c];
        ++pairs;
    }
    line.deltaHVariable = record.deltaHVariable;
    line.deltaH = record.deltaH;
    line.type = record.type == kUnstoredType ? static_cast<int>(kSpeciesDeleted) : record.type;
    line.name = record.name;
    return line;
}

// A line is taken when each of its components is a selected one (0 marks an unused place).
bool UsesSelectedComponents(const SpeciesFileLine& line) {
    // Ids above UINT32_MAX are refused because ReadSpeciesText casts the id to 32 bits. The type
    // check also keeps counts[line.type] in range.
    if (line.id > UINT32_MAX) return false;
    for (int id : line.componentIds) {
        if (id == 0) continue;
        if (id < 1 || id > kComponentCount || gComponentTable.position[id] < 1 ||
            gComponentTable.position[id] > kMaxProblemComponents) {
            return false;
        }
    }
    return line.type >= kFirstSpeciesType && line.type <= kLastSpeciesType;
}

// An updated species takes the line's whole stoichiometry: a coefficient that the line no longer
// lists must not stay behind from the database.
void SetStoichiometry(SpeciesRecord& record, const SpeciesFileLine& line) {
    // Depends on UsesSelectedComponents having checked every nonzero id, so that position - 1 is a
    // valid column.
    std::fill(std::begin(record.coefficients), std::end(record.coefficients), 0.0);
    for (int k = 0; k < kSpeciesFilePairs; ++k) {
        const int id = line.componentIds[k];
        if (id == 0) continue;
        record.coefficients[gComponentTable.position[id] - 1] = line.coefficients[k];
    }
}

void SetName(SpeciesRecord& record, const std::string& name) {
    // snprintf cuts the name to fit record.name and always ends it with a NUL.
    std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
}

bool IsTableRange(int first, int last) {
    const SpeciesTable& table = gSpeciesTable;
    // Every row in the range must hold a record, because SpeciesLines dereferences each one.
    if (first < 0 || first > last || last > table.lastIndex) return false;
    for (int row = first; row <= last; ++row) {
        if (!table.records[row]) return false;
    }
    return true;
}

// The species lines of rows first to last; highest becomes the larger of itself and each id
// (as the personal database keeps it).
// misfit, when given, names the first value that does not fit its field ("the log K of HCO3").
std::string SpeciesLines(int first, int last, bool personal, unsigned long& highest,
                         std::string* misfit = nullptr) {
    int columnIds[kMaxProblemComponents];
    ColumnIds(columnIds);
    std::string text;
    for (int row = first; row <= last; ++row) {
        const SpeciesRecord& record = *gSpeciesTable.records[row];
        const SpeciesFileLine line = LineOf(record, columnIds, personal);
        // Only the first misfit is named, and lines that do not fit are still formatted.
        const char* fault = misfit != nullptr ? SpeciesFileLineFault(line) : nullptr;
        if (fault != nullptr && misfit->empty())
            *misfit = std::string("the ") + fault + " of " + line.name;
        text += FormatSpeciesFileLine(line);
        highest = std::max(highest, PersonalId(record.id));
    }
    return text;
}

}  // namespace

std::string SpeciesDatabase::SpeciesFileText(int first, int last) const {
    if (!IsTableRange(first, last)) return std::string();
    // highest is seeded with the first row's raw id and raised by the personal id of each row; the
    // header then carries the personal form of the result.
    unsigned long highest = gSpeciesTable.records[first]->id;
    const std::string lines = SpeciesLines(first, last, false, highest);
    return FormatSpeciesFileHeader(PersonalId(highest)) + lines;
}

bool SpeciesDatabase::WritePersonalFile(const char* fileName, int first, int last,
                                        std::string* failure) {
    SpeciesTable& table = gSpeciesTable;
    if (fileName == nullptr || !IsTableRange(first, last)) {
        if (failure != nullptr) *failure = "the rows to write are no species of the table";
        return false;
    }
    // Only the personal file goes into storagePath and keeps its existing lines; any other name is
    // written as given, replacing the file.
    const bool personal = std::strcmp(fileName, SpeciesTable::kPersonalFileName) == 0;
    // A species with a value that does not fit its field is refused before the file is touched;
    // the carry-over file keeps whatever the problem holds, to give it back whole.
    unsigned long ignored = 0;
    std::string misfit;
    if (!IsCarryOverFile(fileName)) SpeciesLines(first, last, personal, ignored, &misfit);
    if (!misfit.empty()) {
        if (failure != nullptr) *failure = misfit + " does not fit its field in the file";
        return false;
    }
    if (!personal) {
        return ReplaceFileContents(fileName, SpeciesFileText(first, last), failure);
    }
    const std::string path = JoinDirectoryAndName(gRunConfiguration.storagePath, fileName);
    unsigned long highest = 0;
    std::string text;
    std::string existing;
    // When the personal file can be read, its body is kept and the new lines are appended after
    // it. A last line without a newline gets one first, so that the new lines do not run into it.
    if (ReadWholeFile(path, existing)) {
        highest = ParseSpeciesFile(existing).firstNumber;
        // Everything after the first line stays as it was; only the first line is rewritten.
        const std::size_t end = existing.find('\n');
        if (end != std::string::npos) text = existing.substr(end + 1);
        if (!text.empty() && text.back() != '\n') text += '\n';
    } else {
        table.LoadIdCounter();
    }
    // When there is no file, or its header is 0 or unreadable, the first row's id seeds highest.
    // With a header of 12 and a written personal id of 15, the new header is 15.
    if (highest == 0) highest = table.records[first]->id;
    text += SpeciesLines(first, last, true, highest);
    return ReplaceFileContents(path, FormatSpeciesFileHeader(PersonalId(highest)) + text, failure);
}

int SpeciesDatabase::ReadPersonalFile(const char* path, int merge) {
    std::string text;
    // A null path reads nothing, so without merge the table just ends up cleared. A path that
    // cannot be read is created with kNewSpeciesFileText only when it does not exist; in either
    // case reading goes on with empty text.
    if (path != nullptr && !ReadWholeFile(path, text)) {
        struct stat status {};
        if (::stat(path, &status) != 0 && errno == ENOENT) {
            FilePointer made(std::fopen(path, "w"));
            if (made) std::fputs(kNewSpeciesFileText, made.get());
        }
        text.clear();
    }
    return ReadSpeciesText(text, merge,
                           path != nullptr && IsCarryOverFile(path) ? SpeciesFileCheck::Finite
                                                                    : SpeciesFileCheck::Fields);
}

int SpeciesDatabase::ReadSpeciesText(std::string_view text, int merge, SpeciesFileCheck check) {
    SpeciesTable& table = gSpeciesTable;
    RebuildColumnMap();
    table.modified = 0;
    if (!merge) table.Clear();
    const SpeciesFileContents contents = ParseSpeciesFile(text, check);
    notice_.clear();
    // Lists the skipped line numbers, for example "2, 5".
    if (!contents.skippedLineNumbers.empty()) {
        std::string lines;
        for (int n : contents.skippedLineNumbers)
            lines += (lines.empty() ? "" : ", ") + std::to_string(n);
        notice_ =
            "Data Error: The species file holds lines that are no species or whose "
            "values do not fit their fields; skipped line(s) " +
            lines + ".\n";
    }
    for (const SpeciesFileLine& line : contents.lines) {
        if (!UsesSelectedComponents(line)) continue;
        // The limit is checked before the id search, so at the limit even a line that would only
        // update an existing row returns MSG_TOO_MANY_SPECIES.
        if (table.lastIndex >= kMaxSpecies - 1) return MSG_TOO_MANY_SPECIES;
        ++table.lastIndex;
        // lastIndex is raised before the search, and FindSpeciesById stops below lastIndex, so the
        // search covers every existing row through the former last one.
        const int found = merge ? FindSpeciesById(static_cast<std::uint32_t>(line.id)) : -1;
        if (found >= 0) {
            --table.lastIndex;
            SpeciesRecord& record = *table.records[found];
            SetStoichiometry(record, line);
            record.logK = line.logK;
            record.deltaH = line.deltaH;
            SetName(record, line.name);
            // A type change moves the count from the old type to the new one; the old count is
            // lowered only when the old type is a species type.
            if (record.type != line.type) {
                if (record.type >= kFirstSpeciesType && record.type <= kLastSpeciesType) {
                    --table.counts[static_cast<int>(record.type)];
                }
                ++table.counts[line.type];
                record.type = static_cast<char>(line.type);
            }
            // An updated row keeps its log K and delta H variables, its id and its state.
            continue;
        }
        const int row = table.lastIndex;
        if (!table.AllocateRecord(row)) return 0;
        SpeciesRecord& record = *table.records[row];
        SetStoichiometry(record, line);
        record.logK = line.logK;
        record.logKVariable = line.logKVariable;
        record.deltaHVariable = line.deltaHVariable;
        record.deltaH = line.deltaH;
        record.id = static_cast<std::uint32_t>(line.id);
        record.type = static_cast<char>(line.type);
        ++table.counts[line.type];
        SetName(record, line.name);
        // New rows take the variables from the line and start untouched.
        record.state = kSpeciesUntouched;
    }
    return 0;
}

int SpeciesDatabase::FindSpeciesById(std::uint32_t id) const {
    const SpeciesTable& table = gSpeciesTable;
    // A linear search that returns the first match, or -1 when there is none. It never looks at
    // row lastIndex itself or at rows from kSpeciesSlots on.
    for (int row = 0; row < table.lastIndex && row < kSpeciesSlots; ++row) {
        if (table.records[row] && table.records[row]->id == id) return row;
    }
    return -1;
}
