#include "calc/ResultTables.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "calc/EngineResultFile.h"
#include "tablekit/ScopedTable.h"
#include "tablekit/TableKit.h"

namespace {

constexpr unsigned short kNullable = r4null;
constexpr unsigned short kCountWidth = 11;
constexpr unsigned short kTypeWidth = 3;
constexpr unsigned short kRealWidth = 8;
constexpr unsigned short kVariablesRealWidth = 10;
constexpr unsigned short kStochWidth = 7;
constexpr unsigned short kStochDecimals = 2;
constexpr int kVariablesRecordsPerObservation = 4;
constexpr int kMaxMultiRunFieldName = 20;
constexpr std::size_t kSummaryNameOffset = 10;

// Field numbers (1-based) of the species table.
enum SpeciesField : short {
    kObsField = 1,
    kSpeciesIdField,
    kNameField,
    kTypeField,
    kConcField,
    kLogCField,
    kLogKField,
    kPercentField,
    kStochField,
};

const TAG4INFO kSpeciesTags[] = {
    {kObsTagName, "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {kValTagName, "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {kTypeTagName, "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

const TAG4INFO kVariablesTags[] = {
    {kObsTagName, "str(Obs,7,0)+str(Variables,11,0)", nullptr, 0, 0},
    {kValTagName, "str(Variables,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// The message of a table that failed, with what the kit said of it.
std::string TableMessage(const tablekit::ScopedTable& table, const std::string& what) {
    return "The table " + what + (table.KitError().empty() ? "." : ": " + table.KitError());
}

// Builds the tags of a written table and keeps it; false with a message.
bool FinishTable(tablekit::ScopedTable& table, const TAG4INFO* tags, std::string& error) {
    if (table.Finish(tags)) return true;
    error = TableMessage(table, (tags != nullptr ? "index of " : "") + table.Path() +
                                    (tags != nullptr ? " cannot be made" : " cannot be written"));
    return false;
}

FIELD4INFO Field(const char* name, char type, unsigned short width, unsigned short decimals) {
    return FIELD4INFO{name, static_cast<short>(type), width, decimals, kNullable};
}

std::vector<FIELD4INFO> SpeciesFields() {
    return {Field(kSpeciesTableFields[0], 'N', kCountWidth, 0),
            Field(kSpeciesTableFields[1], 'N', kCountWidth, 0),
            Field(kSpeciesTableFields[2], 'C', kResultNameLength, 0),
            Field(kSpeciesTableFields[3], 'N', kTypeWidth, 0),
            Field(kSpeciesTableFields[4], 'B', kRealWidth, 0),
            Field(kSpeciesTableFields[5], 'B', kRealWidth, 0),
            Field(kSpeciesTableFields[6], 'B', kRealWidth, 0),
            Field(kSpeciesTableFields[7], 'B', kRealWidth, 0),
            Field(kSpeciesTableFields[8], 'N', kStochWidth, kStochDecimals),
            FIELD4INFO{}};
}

bool IsMissing(double value) {
    return value == kMissingResultValue;
}

void AssignOrNull(FIELD4* field, double value, bool null) {
    if (null || IsMissing(value)) {
        f4assignNull(field);
    } else {
        f4assignDouble(field, value);
    }
}

// Value k (0-based: conc, log C, log K, % total) of a line as the tables store it.
struct StoredValue {
    double value;
    bool null;
};

StoredValue ValueOf(const EngineResultLine& line, int k) {
    double value = line.values[k];
    bool null = false;
    if (k == 0) null = line.type == 3 || line.type == 5;
    if (k == 1) {
        null = line.type == 3;
        if (line.type == 4) value = 0.0;
    }
    return {value, null || IsMissing(value)};
}

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string VariablesColumnName(int type, const std::string& name) {
    const char mark = (type == 4 || type == 5) ? 'S' : static_cast<char>('0' + type);
    return std::string(1, mark) + ":" + name;
}

std::vector<std::string> UniqueFieldNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    for (const std::string& name : names) {
        std::string stored = name.substr(0, kStoredFieldNameLength);
        for (int n = 2; taken.count(ToUpper(stored)) != 0; ++n) {
            const std::string suffix = "~" + std::to_string(n);
            stored = name.substr(0, kStoredFieldNameLength - suffix.size()) + suffix;
        }
        taken.insert(ToUpper(stored));
        out.push_back(stored);
    }
    return out;
}

ResultFileConverter::ResultFileConverter(std::string speciesTable, std::string variablesTable,
                                         std::string resultFile)
    : speciesTable_(std::move(speciesTable)),
      variablesTable_(std::move(variablesTable)),
      resultFile_(std::move(resultFile)) {}

namespace {

ConvertOutcome TableFailed(ConvertOutcome& outcome) {
    outcome.tableFailed = true;
    return outcome;
}

}  // namespace

ConvertOutcome ResultFileConverter::Convert(int observations) {
    ConvertOutcome outcome;
    EngineResultFile file;
    if (!file.Open(resultFile_, outcome.error)) return outcome;
    outcome.linesPerObservation = file.LinesPerObservation();
    std::vector<EngineResultLine> block;
    if (file.ReadBlock(block, outcome.error) != EngineResultFile::Block::kRead) {
        if (outcome.error.empty())
            outcome.error = "The result file " + resultFile_ + " holds no observation.";
        return outcome;
    }

    // Columns of the variables table: the species of the first block in sorted order.
    std::vector<std::string> columnNames;
    std::unordered_map<std::int64_t, int> columnOf;
    for (const EngineResultLine& line : block) {
        if (columnOf.count(ResultLineKey(line)) != 0) continue;
        if (static_cast<int>(columnNames.size()) < kMaxVariablesColumns)
            columnOf[ResultLineKey(line)] = static_cast<int>(columnNames.size());
        else
            columnOf[ResultLineKey(line)] = -1;
        if (static_cast<int>(columnNames.size()) < kMaxVariablesColumns)
            columnNames.push_back(VariablesColumnName(line.type, line.name));
        ++outcome.speciesColumns;
    }
    outcome.keptColumns = static_cast<int>(columnNames.size());
    const std::vector<std::string> stored = UniqueFieldNames(columnNames);
    std::vector<FIELD4INFO> variablesFields = {Field("Obs", 'N', kCountWidth, 0),
                                               Field("Variables", 'N', kCountWidth, 0)};
    for (const std::string& name : stored)
        variablesFields.push_back(Field(name.c_str(), 'B', kVariablesRealWidth, 0));
    variablesFields.push_back(FIELD4INFO{});

    tablekit::ScopedTable species;
    if (!species.Create(speciesTable_, SpeciesFields().data())) {
        outcome.error = TableMessage(species, speciesTable_ + " cannot be created");
        return TableFailed(outcome);
    }
    tablekit::ScopedTable variables;
    if (!variables.Create(variablesTable_, variablesFields.data())) {
        outcome.error = TableMessage(variables, variablesTable_ + " cannot be created");
        return TableFailed(outcome);
    }

    FIELD4* s[kStochField + 1] = {};
    for (short j = kObsField; j <= kStochField; ++j) s[j] = species.Field(j);
    std::vector<FIELD4*> v(variablesFields.size());
    for (std::size_t j = 1; j < variablesFields.size(); ++j)
        v[j] = variables.Field(static_cast<int>(j));
    std::vector<int> lineColumn(block.size());

    d4appendStart(species.Data(), 0);
    d4appendStart(variables.Data(), 0);
    EngineResultFile::Block read = EngineResultFile::Block::kRead;
    for (; read == EngineResultFile::Block::kRead; read = file.ReadBlock(block, outcome.error)) {
        if (++outcome.observations > observations) break;
        for (const EngineResultLine& line : block) {
            if (d4append(species.Data()) != r4success) {
                outcome.error = TableMessage(species, speciesTable_ + " cannot take a record");
                return TableFailed(outcome);
            }
            f4assignInt(s[kObsField], line.observation);
            f4assignLong(s[kSpeciesIdField], static_cast<long>(line.speciesId));
            f4assign(s[kNameField], line.name.c_str());
            f4assignInt(s[kTypeField], line.type);
            for (int k = 0; k < 4; ++k) {
                StoredValue value = ValueOf(line, k);
                AssignOrNull(s[kConcField + k], value.value, value.null);
            }
            AssignOrNull(s[kStochField], line.values[4], false);
        }
        for (std::size_t i = 0; i < block.size(); ++i) {
            auto found = columnOf.find(ResultLineKey(block[i]));
            lineColumn[i] = found == columnOf.end() ? -1 : found->second;
        }
        for (int k = 0; k < kVariablesRecordsPerObservation; ++k) {
            if (d4append(variables.Data()) != r4success) {
                outcome.error = TableMessage(variables, variablesTable_ + " cannot take a record");
                return TableFailed(outcome);
            }
            f4assignInt(v[1], block.front().observation);
            f4assignInt(v[2], k + 1);
            for (std::size_t c = 3; c < variablesFields.size() - 1; ++c) f4assignNull(v[c]);
            for (std::size_t i = 0; i < block.size(); ++i) {
                if (lineColumn[i] < 0) continue;
                StoredValue value = ValueOf(block[i], k);
                AssignOrNull(v[static_cast<std::size_t>(lineColumn[i]) + 3], value.value,
                             value.null);
            }
        }
    }
    if (read == EngineResultFile::Block::kDamaged) return outcome;
    if (outcome.observations != observations) {
        outcome.error = "The result file " + resultFile_ + " holds " +
                        (outcome.observations > observations ? "more" : "fewer") +
                        " observations than the run made (" + std::to_string(observations) + ").";
        return outcome;
    }
    if (!FinishTable(species, kSpeciesTags, outcome.error) ||
        !FinishTable(variables, kVariablesTags, outcome.error)) {
        return TableFailed(outcome);
    }
    outcome.ok = true;
    return outcome;
}

std::string MultiRunFieldName(const std::string& summaryText) {
    std::string part = summaryText.size() > kSummaryNameOffset
                           ? summaryText.substr(kSummaryNameOffset)
                           : std::string();
    std::istringstream words(part);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return "";
    std::string name = w[0];
    if (w[0] == "Total" && w.size() > 3) name = "T:" + w[3];
    if (w[0] == "LogK" && w.size() > 2) name = "L:" + w[2];
    if (w[0] == "DelH" && w.size() > 2) name = "H:" + w[2];
    return name.substr(0, kMaxMultiRunFieldName);
}

bool WriteMultiRunTable(const std::string& tablePath, const std::vector<std::string>& fieldNames,
                        const std::string& pointsFile, int rows, std::string& error) {
    std::ifstream points(pointsFile, std::ios::binary);
    if (!points) {
        error = "The points file " + pointsFile + " cannot be read.";
        return false;
    }
    std::vector<std::vector<double>> values;
    for (std::string line; static_cast<int>(values.size()) < rows && std::getline(points, line);) {
        std::vector<double> row;
        const char* p = line.c_str();
        for (std::size_t j = 0; j < fieldNames.size(); ++j) {
            char* end = nullptr;
            const double value = std::strtod(p, &end);
            if (end == p) break;
            row.push_back(value);
            p = end;
        }
        if (!row.empty()) values.push_back(std::move(row));
    }
    const std::vector<std::string> stored = UniqueFieldNames(fieldNames);
    std::vector<FIELD4INFO> fields;
    for (const std::string& name : stored)
        fields.push_back(Field(name.c_str(), 'B', kRealWidth, 0));
    fields.push_back(FIELD4INFO{});
    tablekit::ScopedTable table;
    if (!table.Create(tablePath, fields.data())) {
        error = TableMessage(table, tablePath + " cannot be created");
        return false;
    }
    d4appendStart(table.Data(), 0);
    for (int r = 0; r < rows; ++r) {
        if (d4append(table.Data()) != r4success) {
            error = TableMessage(table, tablePath + " cannot take a record");
            return false;
        }
        for (std::size_t j = 0; j < stored.size(); ++j) {
            FIELD4* field = table.Field(static_cast<int>(j + 1));
            const bool have = r < static_cast<int>(values.size()) && j < values[r].size();
            if (have)
                f4assignDouble(field, values[r][j]);
            else
                f4assignNull(field);
        }
    }
    return FinishTable(table, nullptr, error);
}
