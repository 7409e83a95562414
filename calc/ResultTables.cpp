#include "calc/ResultTables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "calc/EngineResultFile.h"
#include "tablekit/TableBuilder.h"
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
std::string TableMessage(const tablekit::TableBuilder& table, const std::string& what) {
    return "The table " + what + (table.Error().empty() ? "." : ": " + table.Error());
}

// Writes the rest of a table and its index, and keeps it; false with a message.
bool FinishTable(tablekit::TableBuilder& table, const std::string& path, bool indexed,
                 std::string& error) {
    if (table.Finish()) return true;
    error = TableMessage(table, (indexed ? "index of " : "") + path +
                                    (indexed ? " cannot be made" : " cannot be written"));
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

void AssignOrNull(tablekit::TableBuilder& table, const tablekit::BuiltField& field, double value,
                  bool null) {
    if (null || IsMissing(value)) {
        table.SetNull(field);
    } else {
        table.SetNumber(field, value);
    }
}

// Value k (0-based: conc, log C, log K, % total) of a line as the tables store it.
struct StoredValue {
    double value;
    bool null;
};

// The value or its null into a record of the table's last block.
void Store(tablekit::TableBuilder& table, char* record, const tablekit::BuiltField& field,
           StoredValue value) {
    if (value.null)
        table.SetNullAt(record, field);
    else
        table.SetNumberAt(record, field, value.value);
}

// Value k (0-based) of a line; inline, k mostly a constant.
[[gnu::always_inline]] inline StoredValue ValueOf(const EngineResultLine& line, int k) {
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

std::string VariablesColumnName(int type, std::string_view name) {
    const char mark = (type == 4 || type == 5) ? 'S' : static_cast<char>('0' + type);
    return std::string(1, mark) + ":" + std::string(name);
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

// A line of the block before (in sorted order) as the species table holds it.
struct PreviousLine {
    bool held = false;  ///< its record was made from this line
    std::int64_t speciesId = 0;
    int type = 0;
    char name[kResultNameLength] = {};
    double values[kResultValueCount] = {};
};

// True when the 20 characters of two names are the same, compared as words.
[[gnu::always_inline]] inline bool SameName(const char* a, const char* b) {
    static_assert(kResultNameLength == 2 * sizeof(std::uint64_t) + sizeof(std::uint32_t));
    std::uint64_t a0, a1, b0, b1;
    std::uint32_t a2, b2;
    std::memcpy(&a0, a, sizeof a0);
    std::memcpy(&b0, b, sizeof b0);
    std::memcpy(&a1, a + 8, sizeof a1);
    std::memcpy(&b1, b + 8, sizeof b1);
    std::memcpy(&a2, a + 16, sizeof a2);
    std::memcpy(&b2, b + 16, sizeof b2);
    return ((a0 ^ b0) | (a1 ^ b1) | (a2 ^ b2)) == 0;
}

// The same species, of the same type and name, as the line of the block before.
[[gnu::always_inline]] inline bool SameLine(const PreviousLine& before,
                                            const EngineResultLine& line) {
    return before.held && before.speciesId == line.speciesId && before.type == line.type &&
           line.name.size() == kResultNameLength && SameName(before.name, line.name.data());
}

// The two tables of one result file while they are written: the species table takes a record
// per line, the variables table four per observation with a column per line of the first.
class ConvertedTables {
  public:
    ConvertedTables(const std::string& speciesTable, const std::string& variablesTable)
        : speciesTable_(speciesTable), variablesTable_(variablesTable) {}

    // Columns from the first block, then both tables created for that many observations; false
    // with a message.
    bool Create(const EngineResultFile& first, int observations, ConvertOutcome& outcome);
    // The records of a block in both tables; false with a message.
    bool AddRecords(const EngineResultFile& block, std::string& error);
    // The tags built and both tables closed; they stay only when this succeeds.
    bool Finish(std::string& error);

  private:
    bool AddSpeciesRecords(const EngineResultFile& block, std::string& error);
    bool AddVariablesRecords(const EngineResultFile& block, std::string& error);
    bool SameLinesAsBefore(const EngineResultFile& block) const;
    bool AddChangedValues(const EngineResultFile& block, std::string& error);
    int ColumnOf(const EngineResultFile& block, int i) const;

    const std::string& speciesTable_;
    const std::string& variablesTable_;
    tablekit::TableBuilder species_;
    tablekit::TableBuilder variables_;
    const tablekit::BuiltField* speciesFields_[kStochField + 1] = {};
    std::vector<const tablekit::BuiltField*> variablesFields_;  ///< 1-based
    std::vector<std::int64_t> columnKeys_;  ///< line key of each column, column order
    std::unordered_map<std::int64_t, int> columnOf_;
    // Each line of a block as the four variables records store it.
    struct Cell {
        const tablekit::BuiltField* field;  ///< its column, null for a line without one
        tablekit::PlainDouble plain;        ///< its column, when plainDoubles_
        StoredValue values[kVariablesRecordsPerObservation];
    };
    std::vector<Cell> cells_;  ///< the lines of the block before, their columns kept
    std::vector<PreviousLine> previous_;
    bool blockBefore_ = false;  ///< the block before is in both tables
    // The four values of the species table and every column of the variables table can be
    // written as plain doubles (as the tables are made, they always can).
    bool plainDoubles_ = false;
    tablekit::PlainDouble speciesValues_[kVariablesRecordsPerObservation];
};

bool ConvertedTables::Create(const EngineResultFile& first, int observations,
                             ConvertOutcome& outcome) {
    // Columns of the variables table: the lines of the first block in sorted order.
    std::vector<std::string> columnNames;
    for (int i = 0; i < first.LinesPerObservation(); ++i) {
        ++outcome.speciesColumns;
        if (static_cast<int>(columnNames.size()) == kMaxVariablesColumns) continue;
        columnOf_[first.KeyAt(i)] = static_cast<int>(columnNames.size());
        columnKeys_.push_back(first.KeyAt(i));
        columnNames.push_back(VariablesColumnName(first.TypeAt(i), first.NameAt(i)));
    }
    outcome.keptColumns = static_cast<int>(columnNames.size());
    const std::vector<std::string> stored = UniqueFieldNames(columnNames);
    std::vector<FIELD4INFO> fields = {Field("Obs", 'N', kCountWidth, 0),
                                      Field("Variables", 'N', kCountWidth, 0)};
    for (const std::string& name : stored)
        fields.push_back(Field(name.c_str(), 'B', kVariablesRealWidth, 0));
    fields.push_back(FIELD4INFO{});

    // A block's records may start as those of the block before: a block back.
    const int lines = first.LinesPerObservation();
    if (!species_.Create(speciesTable_, SpeciesFields().data(), kSpeciesTags, lines)) {
        outcome.error = TableMessage(species_, speciesTable_ + " cannot be created");
        return false;
    }
    if (!variables_.Create(variablesTable_, fields.data(), kVariablesTags,
                           kVariablesRecordsPerObservation)) {
        outcome.error = TableMessage(variables_, variablesTable_ + " cannot be created");
        return false;
    }
    species_.Reserve(static_cast<long>(observations) * lines);
    variables_.Reserve(static_cast<long>(observations) * kVariablesRecordsPerObservation);
    for (short j = kObsField; j <= kStochField; ++j) speciesFields_[j] = &species_.Field(j);
    variablesFields_.assign(fields.size(), nullptr);
    for (std::size_t j = 1; j < variablesFields_.size(); ++j)
        variablesFields_[j] = &variables_.Field(static_cast<int>(j));
    using tablekit::TableBuilder;
    plainDoubles_ = true;
    for (int k = 0; k < kVariablesRecordsPerObservation; ++k)
        plainDoubles_ = plainDoubles_ && TableBuilder::AsPlainDouble(
                                             *speciesFields_[kConcField + k], speciesValues_[k]);
    tablekit::PlainDouble plain;
    for (std::size_t j = 3; j < variablesFields_.size(); ++j)
        plainDoubles_ = plainDoubles_ && TableBuilder::AsPlainDouble(*variablesFields_[j], plain);
    return true;
}

bool ConvertedTables::AddRecords(const EngineResultFile& block, std::string& error) {
    const bool added = SameLinesAsBefore(block)
                           ? AddChangedValues(block, error)
                           : AddSpeciesRecords(block, error) && AddVariablesRecords(block, error);
    blockBefore_ = added;
    return added;
}

// A line of a block mostly differs from the same line of the block before only in its
// observation and some values: its record starts as a copy of that line's record, a block back,
// and only the fields whose values changed are set again.
bool ConvertedTables::AddSpeciesRecords(const EngineResultFile& block, std::string& error) {
    const tablekit::BuiltField* const* s = speciesFields_;
    const int lines = block.LinesPerObservation();
    if (previous_.size() != static_cast<std::size_t>(lines))
        previous_.assign(static_cast<std::size_t>(lines), PreviousLine{});
    for (int i = 0; i < lines; ++i) {
        PreviousLine& before = previous_[static_cast<std::size_t>(i)];
        const EngineResultLine& line = block.LineAt(i);
        const bool sameLine = SameLine(before, line);
        if ((sameLine ? species_.AppendCopy(lines) : species_.Append()) == nullptr) {
            error = TableMessage(species_, speciesTable_ + " cannot take a record");
            return false;
        }
        species_.SetWhole(*s[kObsField], line.observation);
        if (!sameLine) {
            species_.SetWhole(*s[kSpeciesIdField], line.speciesId);
            // The name is the field's 20 characters wide: the kit takes no more of the text.
            species_.SetText(*s[kNameField], line.name.data());
            species_.SetWhole(*s[kTypeField], line.type);
        }
        for (int k = 0; k < kResultValueCount; ++k) {
            const double raw = line.values[k];
            if (sameLine && std::memcmp(&raw, &before.values[k], sizeof raw) == 0) continue;
            before.values[k] = raw;
            if (k == kResultValueCount - 1) {
                AssignOrNull(species_, *s[kStochField], raw, false);
            } else {
                const StoredValue value = ValueOf(line, k);
                AssignOrNull(species_, *s[kConcField + k], value.value, value.null);
            }
        }
        if (sameLine) continue;
        before.held = line.name.size() == kResultNameLength;
        before.speciesId = line.speciesId;
        before.type = line.type;
        if (before.held) std::memcpy(before.name, line.name.data(), kResultNameLength);
    }
    return true;
}

// The column of sorted line i: mostly the same place as in the first block, else found by key.
int ConvertedTables::ColumnOf(const EngineResultFile& block, int i) const {
    const std::int64_t key = block.KeyAt(i);
    if (i < static_cast<int>(columnKeys_.size()) && columnKeys_[static_cast<std::size_t>(i)] == key)
        return i;
    const auto found = columnOf_.find(key);
    return found == columnOf_.end() ? -1 : found->second;
}

// Every column gets its value or its null: each block holds the lines of the first, once each.
bool ConvertedTables::AddVariablesRecords(const EngineResultFile& block, std::string& error) {
    const int lines = block.LinesPerObservation();
    cells_.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        Cell& cell = cells_[static_cast<std::size_t>(i)];
        const int column = ColumnOf(block, i);
        cell.field = column < 0 ? nullptr : variablesFields_[static_cast<std::size_t>(column) + 3];
        if (cell.field != nullptr) tablekit::TableBuilder::AsPlainDouble(*cell.field, cell.plain);
        const EngineResultLine& line = block.LineAt(i);
        for (int k = 0; k < kVariablesRecordsPerObservation; ++k) cell.values[k] = ValueOf(line, k);
    }
    for (int k = 0; k < kVariablesRecordsPerObservation; ++k) {
        if (variables_.Append() == nullptr) {
            error = TableMessage(variables_, variablesTable_ + " cannot take a record");
            return false;
        }
        variables_.SetWhole(*variablesFields_[1], block.ObservationAt(0));
        variables_.SetWhole(*variablesFields_[2], k + 1);
        for (const Cell& cell : cells_)
            if (cell.field != nullptr)
                AssignOrNull(variables_, *cell.field, cell.values[k].value, cell.values[k].null);
    }
    return true;
}

// True when every line is the same species, of the same type and name, at the same place as in
// the block before, which both tables hold (as the reader tells it: the block it read before is
// the one added before): then the lines have the columns they had.
bool ConvertedTables::SameLinesAsBefore(const EngineResultFile& block) const {
    const int lines = block.LinesPerObservation();
    if (!plainDoubles_ || !blockBefore_ || previous_.size() != static_cast<std::size_t>(lines) ||
        cells_.size() != previous_.size())
        return false;
    for (int i = 0; i < lines; ++i)
        if ((block.ChangedFieldsAt(i) & EngineResultFile::kIdentityChanged) != 0) return false;
    return true;
}

// A block of the lines of the block before: its records in both tables start as copies of that
// block's, and only its observation and the values whose text changed are set. The stored form
// of a value depends on its line's type and value alone, so an unchanged value is stored as it
// was, and the values kept of the block before stay those of this one.
bool ConvertedTables::AddChangedValues(const EngineResultFile& block, std::string& error) {
    const int lines = block.LinesPerObservation();
    char* const species = species_.AppendCopies(lines, lines);
    if (species == nullptr) {
        error = TableMessage(species_, speciesTable_ + " cannot take a record");
        return false;
    }
    char* const variables =
        variables_.AppendCopies(kVariablesRecordsPerObservation, kVariablesRecordsPerObservation);
    if (variables == nullptr) {
        error = TableMessage(variables_, variablesTable_ + " cannot take a record");
        return false;
    }
    // Every line of a block has its observation number (the reader refuses a block otherwise).
    const int observation = block.ObservationAt(0);
    species_.SetWholeInLast(*speciesFields_[kObsField], observation, lines);
    variables_.SetWholeInLast(*variablesFields_[1], observation, kVariablesRecordsPerObservation);
    const std::size_t speciesWidth = species_.RecordWidth();
    const std::size_t variablesWidth = variables_.RecordWidth();
    // Held apart from the records, which the compiler must take to overlap anything.
    tablekit::PlainDouble speciesValues[kVariablesRecordsPerObservation];
    std::copy(std::begin(speciesValues_), std::end(speciesValues_), speciesValues);
    PreviousLine* before = previous_.data();
    const Cell* cell = cells_.data();
    char* record = species;
    for (int i = 0; i < lines; ++i, ++before, ++cell, record += speciesWidth) {
        const unsigned changedFields = block.ChangedFieldsAt(i);
        if (changedFields == 0) continue;
        const EngineResultLine& line = block.LineAt(i);
        const bool hasColumn = cell->field != nullptr;
        const tablekit::PlainDouble column = cell->plain;
        // Each value at its own place: k is a constant in each.
        const auto changed = [&]<int k>() {
            if ((changedFields & EngineResultFile::kValueChanged(k + 1)) == 0) return;
            const double raw = line.values[k];
            before->values[k] = raw;
            if constexpr (k == kResultValueCount - 1) {
                Store(species_, record, *speciesFields_[kStochField], {raw, IsMissing(raw)});
            } else {
                using tablekit::TableBuilder;
                const StoredValue value = ValueOf(line, k);
                TableBuilder::SetPlainDouble(record, speciesValues[k], value.value, value.null);
                if (hasColumn)
                    TableBuilder::SetPlainDouble(variables + k * variablesWidth, column,
                                                 value.value, value.null);
            }
        };
        [&]<int... k>(std::integer_sequence<int, k...>) {
            (changed.template operator()<k>(), ...);
        }
        (std::make_integer_sequence<int, kResultValueCount>());
    }
    return true;
}

bool ConvertedTables::Finish(std::string& error) {
    return FinishTable(species_, speciesTable_, true, error) &&
           FinishTable(variables_, variablesTable_, true, error);
}

}  // namespace

namespace {

ConvertOutcome TableFailed(ConvertOutcome& outcome) {
    outcome.tableFailed = true;
    return outcome;
}

}  // namespace

ConvertOutcome ResultFileConverter::Convert(int observations) {
    ConvertOutcome outcome;
    EngineResultFile file;
    if (!file.OpenResultFile(resultFile_, outcome.error)) return outcome;
    outcome.linesPerObservation = file.LinesPerObservation();
    EngineResultFile::Block read = file.ReadBlock(outcome.error);
    if (read != EngineResultFile::Block::kRead) {
        if (outcome.error.empty())
            outcome.error = "The result file " + resultFile_ + " holds no observation.";
        return outcome;
    }
    ConvertedTables tables(speciesTable_, variablesTable_);
    if (!tables.Create(file, observations, outcome)) return TableFailed(outcome);
    for (; read == EngineResultFile::Block::kRead; read = file.ReadBlock(outcome.error)) {
        if (++outcome.observations > observations) break;
        if (!tables.AddRecords(file, outcome.error)) return TableFailed(outcome);
    }
    if (read == EngineResultFile::Block::kDamaged) return outcome;
    if (outcome.observations != observations) {
        outcome.error = "The result file " + resultFile_ + " holds " +
                        (outcome.observations > observations ? "more" : "fewer") +
                        " observations than the run made (" + std::to_string(observations) + ").";
        return outcome;
    }
    if (!tables.Finish(outcome.error)) return TableFailed(outcome);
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

MultiRunVariablesTable::MultiRunVariablesTable(std::string tablePath, int rows,
                                               std::vector<std::string> fieldNames,
                                               std::string pointsFile)
    : tablePath_(std::move(tablePath)),
      rows_(rows),
      fieldNames_(std::move(fieldNames)),
      pointsFile_(std::move(pointsFile)) {}

// Row r from the r-th line of the points file that holds numbers: its first values, as many as
// there are columns at most.
bool MultiRunVariablesTable::ReadValues(std::vector<std::vector<double>>& values,
                                        std::string& error) const {
    std::ifstream points(pointsFile_, std::ios::binary);
    if (!points) {
        error = "The points file " + pointsFile_ + " cannot be read.";
        return false;
    }
    for (std::string line; static_cast<int>(values.size()) < rows_ && std::getline(points, line);) {
        std::vector<double> row;
        const char* p = line.c_str();
        for (std::size_t j = 0; j < fieldNames_.size(); ++j) {
            char* end = nullptr;
            const double value = std::strtod(p, &end);
            if (end == p) break;
            row.push_back(value);
            p = end;
        }
        if (!row.empty()) values.push_back(std::move(row));
    }
    return true;
}

bool MultiRunVariablesTable::Write(std::string& error) {
    std::vector<std::vector<double>> values;
    if (!ReadValues(values, error)) return false;
    const std::vector<std::string> stored = UniqueFieldNames(fieldNames_);
    std::vector<FIELD4INFO> fields;
    for (const std::string& name : stored)
        fields.push_back(Field(name.c_str(), 'B', kRealWidth, 0));
    fields.push_back(FIELD4INFO{});
    tablekit::TableBuilder table;
    if (!table.Create(tablePath_, fields.data(), nullptr)) {
        error = TableMessage(table, tablePath_ + " cannot be created");
        return false;
    }
    for (int r = 0; r < rows_; ++r) {
        if (table.Append() == nullptr) {
            error = TableMessage(table, tablePath_ + " cannot take a record");
            return false;
        }
        for (std::size_t j = 0; j < stored.size(); ++j) {
            const tablekit::BuiltField& field = table.Field(static_cast<int>(j + 1));
            const bool have = r < static_cast<int>(values.size()) && j < values[r].size();
            if (have)
                table.SetNumber(field, values[r][j]);
            else
                table.SetNull(field);
        }
    }
    return FinishTable(table, tablePath_, false, error);
}

bool WriteMultiRunTable(const std::string& tablePath, const std::vector<std::string>& fieldNames,
                        const std::string& pointsFile, int rows, std::string& error) {
    MultiRunVariablesTable table(tablePath, rows, fieldNames, pointsFile);
    return table.Write(error);
}
