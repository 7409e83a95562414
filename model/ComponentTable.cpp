/*
 * Reads and writes the component list, a text file with one line per component id holding its
 * name, charge and two numbers, and answers range-checked lookups into the table's arrays. Load
 * parses each line through SplitFields and ParseListLine and keeps the file's path in listPath.
 * Save needs that path; it formats every id with FormatListLine and writes only when each line
 * passes ListLineReadsBack. Getters return zero or empty for an id or column out of range instead
 * of reading outside the arrays.
 */
#include "model/ComponentTable.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/FileCloser.h"
#include "model/RunConfiguration.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kLineBufferSize = 512;
// Field widths of one list line: id 5, "Ca(2+)", charge 2, 40.08 and 0 give "  5       Ca(2+)   2
// 40.08      0.00", so reals are kept to two decimals in the file.
constexpr const char* kWriteFormat = "%3d %12s %3d %9.2lf %9.2lf\n";

// Accepts 0 as well as 1 to kComponentCount, so getters may read the unused slot 0.
bool ValidId(int id) {
    return id >= 0 && id <= kComponentCount;
}

// Splits at blanks, tabs and line ends; runs of them yield no empty fields.
std::vector<std::string> SplitFields(const char* line) {
    std::vector<std::string> fields;
    const char* p = line;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        const char* begin = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
        if (p > begin) fields.emplace_back(begin, p);
    }
    return fields;
}

// Digits followed by other characters still parse ("12ab" gives 12); value is left untouched when
// false is returned, so the caller's default survives.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || parsed < -2147483647L || parsed > 2147483647L) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// strtod yields 0 when nothing converts, so a field that fails to parse still sets value to 0.
bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

bool AllNumbers(const std::vector<std::string>& fields, std::size_t from) {
    double ignored = 0.0;
    for (std::size_t k = from; k < fields.size(); ++k) {
        if (!ParseNumber(fields[k], ignored)) return false;
    }
    return true;
}

// One line of the list, as read.
struct ListLine {
    int id = 0;
    std::string name;
    int charge = 0;
    double value4 = 0.0;
    double value5 = 0.0;
};

bool ParseListLine(const char* line, ListLine& read) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) return false;
    // An id outside 1 to kComponentCount, or a first field that is not a number, rejects the whole
    // line.
    if (!ParseInt(fields[0], read.id) || read.id < 1 || read.id > kComponentCount) return false;
    // A component without a name is written as twelve blanks, so its line holds only the
    // four numbers; reading the charge as its name would shift every later field.
    const bool unnamed = fields.size() == 4 && AllNumbers(fields, 1);
    const std::size_t first = unnamed ? 1 : 2;
    read.name = unnamed ? std::string() : fields.size() > 1 ? fields[1] : std::string();
    if (read.name.size() > static_cast<std::size_t>(kComponentNameLength)) {
        read.name.resize(kComponentNameLength);
    }
    if (fields.size() > first) ParseInt(fields[first], read.charge);
    if (fields.size() > first + 1) ParseNumber(fields[first + 1], read.value4);
    if (fields.size() > first + 2) ParseNumber(fields[first + 2], read.value5);
    return true;
}

std::string FormatListLine(int id, const char* name, int charge, double value4, double value5) {
    char line[kLineBufferSize];
    const int n = std::snprintf(line, sizeof line, kWriteFormat, id, name, charge, value4, value5);
    // An encoding error or a line cut short by the buffer yields an empty string, which
    // ListLineReadsBack then refuses.
    return n > 0 && n < static_cast<int>(sizeof line) ? std::string(line) : std::string();
}

// A line is written only when the reader takes it back to the same line: a name of more than
// 12 characters or with a blank, or a value that is not finite, would come back as another.
bool ListLineReadsBack(const std::string& line) {
    ListLine read;
    if (line.empty() || !ParseListLine(line.c_str(), read)) return false;
    if (!std::isfinite(read.value4) || !std::isfinite(read.value5)) return false;
    // Rounding to two decimals does not fail this check: 1.234 is written as 1.23, reads back as
    // 1.23 and formats the same.
    return FormatListLine(read.id, read.name.c_str(), read.charge, read.value4, read.value5) ==
           line;
}

}  // namespace

ComponentTable::ComponentTable() {
    // -1 marks every id, slot 0 included, as not selected.
    for (int& p : position) p = -1;
}

bool ComponentTable::Load() {
    countAtOpening = 0;
    selectedCount = 0;
    const std::string path = JoinDirectoryAndName(gRunConfiguration.storagePath, kListFileName);
    // A path the buffer cannot hold whole is refused: a cut path would send Save elsewhere.
    if (path.size() >= sizeof listPath) {
        listPath[0] = '\0';
        return false;
    }
    std::snprintf(listPath, sizeof listPath, "%s", path.c_str());
    FilePointer file(std::fopen(listPath, "r"));
    if (!file) return false;
    char line[kLineBufferSize];
    int linesRead = 0;
    // Stops after kComponentCount non-blank lines; a later line naming an id already seen
    // overwrites its values, and ids the file never names keep what they held before.
    while (linesRead < kComponentCount && std::fgets(line, sizeof line, file.get()) != nullptr) {
        // A line longer than the buffer has its rest dropped up to the newline, so its tail is not
        // read as a line of its own.
        if (std::strchr(line, '\n') == nullptr) {
            int c;
            while ((c = std::fgetc(file.get())) != EOF && c != '\n') {
            }
        }
        // Blank lines do not count toward the limit; lines that ParseListLine refuses do.
        if (SplitFields(line).empty()) continue;
        ++linesRead;
        ListLine read;
        if (!ParseListLine(line, read)) continue;
        names[read.id].Assign(read.name.c_str());
        charges[read.id] = read.charge;
        value4[read.id] = read.value4;
        value5[read.id] = read.value5;
    }
    // Set only when the file opened; an empty file still succeeds.
    freshStart = 1;
    return true;
}

bool ComponentTable::Save(std::string* failure) const {
    if (listPath[0] == '\0') {
        if (failure != nullptr) *failure = "no component list was loaded";
        return false;
    }
    std::string text;
    // Every id from 1 to kComponentCount is written, unnamed ones as twelve blanks, and the whole
    // text is built before the file is touched.
    for (int id = 1; id <= kComponentCount; ++id) {
        const std::string line =
            FormatListLine(id, names[id].Text(), charges[id], value4[id], value5[id]);
        // Refused before the file is touched.
        if (!ListLineReadsBack(line)) {
            if (failure != nullptr)
                *failure = "component " + std::to_string(id) + " does not fit its line";
            return false;
        }
        text += line;
    }
    platform::SaveOutcome outcome = platform::SaveFileAtomically(listPath, text);
    // When the save does not succeed, its reason is passed to the caller.
    if (!outcome && failure != nullptr) *failure = outcome.reason;
    return outcome.saved;
}

StringBuffer ComponentTable::GetComponentName(int id) const {
    return ValidId(id) ? names[id] : StringBuffer();
}

StringBuffer ComponentTable::GetProblemComponentName(int column) const {
    if (column < 0 || column >= kMaxProblemComponents) return StringBuffer();
    return problemNames[column];
}

void ComponentTable::CopyNameToColumn(int column, int id) {
    if (column < 0 || column >= kMaxProblemComponents || !ValidId(id)) return;
    problemNames[column].Assign(names[id].Text());
}

// Scans ids in ascending order, so the lowest id at that column wins; 0 is also the answer when id
// 0 holds it.
int ComponentTable::FindIdAtPosition(int wanted) const {
    for (int id = 0; id <= kComponentCount; ++id) {
        if (position[id] == wanted) return id;
    }
    return 0;
}

int ComponentTable::GetCharge(int id) const {
    return ValidId(id) ? charges[id] : 0;
}

double ComponentTable::GetValue4(int id) const {
    return ValidId(id) ? value4[id] : 0.0;
}

double ComponentTable::GetValue5(int id) const {
    return ValidId(id) ? value5[id] : 0.0;
}
