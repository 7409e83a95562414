#include "tools/thermbuild/SpeciesSource.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace thermbuild {
namespace {

constexpr size_t kColumnCount = 8;
constexpr size_t kMaxNameLength = kSpeciesNameLength;
constexpr int kMaxComponentId = kComponentCount;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

bool parseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Fills the entry's component ids and coefficients from "id:coefficient" pairs.
std::string parseStoichiometry(const std::string& text, SpeciesEntry& entry) {
    std::map<int, double> byId;
    std::istringstream words(text);
    std::string pair;
    while (words >> pair) {
        size_t colon = pair.find(':');
        long id = 0;
        double coefficient = 0.0;
        if (colon == std::string::npos || !parseLong(pair.substr(0, colon), id) ||
            !parseDouble(pair.substr(colon + 1), coefficient))
            return "unreadable stoichiometry pair '" + pair + "'";
        if (id < 1 || id > kMaxComponentId)
            return "component id " + std::to_string(id) + " out of range";
        if (coefficient == 0.0) return "zero coefficient of component " + std::to_string(id);
        if (!byId.emplace(static_cast<int>(id), coefficient).second)
            return "component " + std::to_string(id) + " given twice";
    }
    if (byId.empty()) return "no components";
    if (byId.size() > static_cast<size_t>(kMaxSpeciesComponents))
        return "more than " + std::to_string(kMaxSpeciesComponents) + " components";
    int position = 0;
    for (const auto& [id, coefficient] : byId) {
        entry.componentIds[position] = id;
        entry.coefficients[position] = coefficient;
        ++position;
    }
    return {};
}

std::string parseRow(const std::vector<std::string>& fields, SpeciesEntry& entry) {
    if (fields.size() != kColumnCount)
        return "expected " + std::to_string(kColumnCount) + " tab-separated columns";
    long id = 0, type = 0;
    if (!parseLong(fields[0], id) || id <= 0 || id >= 400000)
        return "bad species id '" + fields[0] + "'";
    if (!parseLong(fields[1], type) || (type != 2 && type != 3 && type != 5 && type != 6))
        return "bad species type '" + fields[1] + "'";
    if (fields[2].empty() || fields[2].size() > kMaxNameLength)
        return "name empty or longer than 20 characters";
    if (!parseDouble(fields[3], entry.logK)) return "bad log K '" + fields[3] + "'";
    if (!parseDouble(fields[4], entry.deltaH)) return "bad delta H '" + fields[4] + "'";
    entry.id = static_cast<unsigned>(id);
    entry.type = static_cast<int>(type);
    entry.name = fields[2];
    return parseStoichiometry(fields[6], entry);
}

}  // namespace

SpeciesSource readSpeciesSource(const std::string& path) {
    SpeciesSource source;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        source.error = path + ": cannot be opened";
        return source;
    }
    std::map<unsigned, int> lineOfId;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        SpeciesEntry entry;
        std::string problem = parseRow(splitTabs(line), entry);
        if (problem.empty() && !lineOfId.emplace(entry.id, lineNo).second)
            problem = "species id " + std::to_string(entry.id) + " already given on line " +
                      std::to_string(lineOfId[entry.id]);
        if (!problem.empty()) {
            source.entries.clear();
            source.error = path + ":" + std::to_string(lineNo) + ": " + problem;
            return source;
        }
        source.entries.push_back(entry);
    }
    if (in.bad()) {
        source.entries.clear();
        source.error = path + ": read error";
    }
    return source;
}

void sortByDatabaseKey(std::vector<SpeciesEntry>& entries) {
    auto key = [](const SpeciesEntry& e) {
        return std::make_tuple(e.componentIds[0], e.componentIds[1], e.componentIds[2],
                               e.componentIds[3], e.componentIds[4], e.componentIds[5], e.id);
    };
    std::sort(entries.begin(), entries.end(),
              [&](const SpeciesEntry& a, const SpeciesEntry& b) { return key(a) < key(b); });
}

}  // namespace thermbuild
