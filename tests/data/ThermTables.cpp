#include "tests/data/ThermTables.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace thermtest {
namespace {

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

bool toDouble(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool toInt(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

bool parseStoichiometry(const std::string& text, std::map<int, double>& result) {
    std::istringstream words(text);
    std::string pair;
    while (words >> pair) {
        size_t colon = pair.find(':');
        long id = 0;
        double coefficient = 0.0;
        if (colon == std::string::npos || !toInt(pair.substr(0, colon), id) ||
            !toDouble(pair.substr(colon + 1), coefficient) || result.count(static_cast<int>(id)))
            return false;
        result[static_cast<int>(id)] = coefficient;
    }
    return true;
}

// Calls row(fields) for every data line; stops with a message on the first bad one.
template <typename RowFn>
std::string readLines(const std::string& path, size_t fieldCount, RowFn row) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be opened";
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != fieldCount || !row(fields))
            return path + ":" + std::to_string(lineNo) + ": malformed row";
    }
    return {};
}

}  // namespace

const ComponentRow* ThermTables::component(int id) const {
    for (const ComponentRow& row : components)
        if (row.id == id) return &row;
    return nullptr;
}

const SpeciesRow* ThermTables::speciesById(unsigned id) const {
    for (const SpeciesRow& row : species)
        if (row.id == id) return &row;
    return nullptr;
}

const SpeciesRow* ThermTables::speciesByKey(const std::string& key) const {
    for (const SpeciesRow& row : species)
        if (row.key == key) return &row;
    return nullptr;
}

ThermTables readThermTables(const std::string& folder) {
    ThermTables tables;
    tables.error = readLines(folder + "/components.txt", 6, [&](const std::vector<std::string>& f) {
        ComponentRow row;
        long id = 0, charge = 0;
        if (!toInt(f[0], id) || !toInt(f[2], charge) || !toDouble(f[3], row.weight)) return false;
        row.id = static_cast<int>(id);
        row.name = f[1];
        row.charge = static_cast<int>(charge);
        row.formula = f[4];
        row.label = f[5];
        tables.components.push_back(row);
        return true;
    });
    if (!tables.error.empty()) return tables;
    tables.error = readLines(folder + "/species.txt", 8, [&](const std::vector<std::string>& f) {
        SpeciesRow row;
        long id = 0, type = 0;
        if (!toInt(f[0], id) || id < 0 || !toInt(f[1], type) || !toDouble(f[3], row.logK) ||
            !toDouble(f[4], row.deltaH) || !parseStoichiometry(f[6], row.stoichiometry))
            return false;
        row.id = static_cast<unsigned>(id);
        row.type = static_cast<int>(type);
        row.name = f[2];
        row.formula = f[5];
        row.key = f[7];
        tables.species.push_back(row);
        return true;
    });
    return tables;
}

std::string thermTableFolder() {
    return std::string(TAVRIX_SOURCE_DIR) + "/data/therm";
}

}  // namespace thermtest
