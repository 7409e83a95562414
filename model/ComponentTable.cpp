#include "model/ComponentTable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/CFile.h"
#include "model/RunConfiguration.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kLineBufferSize = 512;
constexpr const char* kWriteFormat = "%3d %12s %3d %9.2lf %9.2lf\n";

bool ValidId(int id) {
    return id >= 0 && id <= kComponentCount;
}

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

}  // namespace

ComponentTable::ComponentTable() {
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
    while (linesRead < kComponentCount && std::fgets(line, sizeof line, file.get()) != nullptr) {
        if (std::strchr(line, '\n') == nullptr) {
            int c;
            while ((c = std::fgetc(file.get())) != EOF && c != '\n') {
            }
        }
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.empty()) continue;
        ++linesRead;
        int id = 0;
        if (!ParseInt(fields[0], id) || id < 1 || id > kComponentCount) continue;
        // A component without a name is written as twelve blanks, so its line holds only the
        // four numbers; reading the charge as its name would shift every later field.
        const bool unnamed = fields.size() == 4 && AllNumbers(fields, 1);
        const std::size_t first = unnamed ? 1 : 2;
        std::string name = unnamed ? std::string() : fields.size() > 1 ? fields[1] : std::string();
        if (name.size() > static_cast<std::size_t>(kComponentNameLength)) {
            name.resize(kComponentNameLength);
        }
        int charge = 0;
        double fourth = 0.0;
        double fifth = 0.0;
        if (fields.size() > first) ParseInt(fields[first], charge);
        if (fields.size() > first + 1) ParseNumber(fields[first + 1], fourth);
        if (fields.size() > first + 2) ParseNumber(fields[first + 2], fifth);
        names[id].Assign(name.c_str());
        charges[id] = charge;
        value4[id] = fourth;
        value5[id] = fifth;
    }
    freshStart = 1;
    return true;
}

bool ComponentTable::Save(std::string* failure) const {
    if (listPath[0] == '\0') {
        if (failure != nullptr) *failure = "no component list was loaded";
        return false;
    }
    std::string text;
    char line[kLineBufferSize];
    for (int id = 1; id <= kComponentCount; ++id) {
        std::snprintf(line, sizeof line, kWriteFormat, id, names[id].Text(), charges[id],
                      value4[id], value5[id]);
        text += line;
    }
    platform::SaveOutcome outcome = platform::SaveFileAtomically(listPath, text);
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
