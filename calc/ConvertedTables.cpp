#include "calc/ConvertedTables.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "tablekit/ShortBytes.h"

namespace {

constexpr unsigned short kNullable = r4null;
constexpr unsigned short kCountWidth = 11;
constexpr unsigned short kTypeWidth = 3;
constexpr unsigned short kRealWidth = 8;
constexpr unsigned short kVariablesRealWidth = 10;
constexpr unsigned short kStochWidth = 7;
constexpr unsigned short kStochDecimals = 2;
constexpr int kVariablesRecordsPerObservation = ConvertedTables::kVariablesRecordsPerObservation;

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
static_assert(kStochField == ConvertedTables::kSpeciesFieldCount);

std::vector<FIELD4INFO> SpeciesFields() {
    return {NullableField(kSpeciesTableFields[0], 'N', kCountWidth, 0),
            NullableField(kSpeciesTableFields[1], 'N', kCountWidth, 0),
            NullableField(kSpeciesTableFields[2], 'C', kResultNameLength, 0),
            NullableField(kSpeciesTableFields[3], 'N', kTypeWidth, 0),
            NullableField(kSpeciesTableFields[4], 'B', kRealWidth, 0),
            NullableField(kSpeciesTableFields[5], 'B', kRealWidth, 0),
            NullableField(kSpeciesTableFields[6], 'B', kRealWidth, 0),
            NullableField(kSpeciesTableFields[7], 'B', kRealWidth, 0),
            NullableField(kSpeciesTableFields[8], 'N', kStochWidth, kStochDecimals),
            FIELD4INFO{}};
}

bool IsMissing(double value) {
    return value == kMissingResultValue;
}

// The bits of a value: the missing value, neither zero nor NaN, has one pattern, so comparing
// bits tells it as IsMissing does.
std::uint64_t BitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}
const std::uint64_t kMissingBits = BitsOf(kMissingResultValue);
static_assert(kMissingResultValue != 0.0 && kMissingResultValue == kMissingResultValue);

void AssignOrNull(tablekit::TableBuilder& table, const tablekit::BuiltField& field, double value,
                  bool null) {
    if (null || IsMissing(value)) {
        table.SetNull(field);
    } else {
        table.SetNumber(field, value);
    }
}

// The value or its null into a record of the table's last block.
void Store(tablekit::TableBuilder& table, char* record, const tablekit::BuiltField& field,
           double value, bool null) {
    if (null)
        table.SetNullAt(record, field);
    else
        table.SetNumberAt(record, field, value);
}

}  // namespace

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

FIELD4INFO NullableField(const char* name, char type, unsigned short width,
                         unsigned short decimals) {
    return FIELD4INFO{name, static_cast<short>(type), width, decimals, kNullable};
}

// Value k (0-based) of a line; inline, k mostly a constant.
[[gnu::always_inline]] inline ConvertedTables::StoredValue ConvertedTables::ValueOf(
    const EngineResultLine& line, int k) {
    double value = line.values[k];
    bool null = false;
    if (k == 0) null = line.type == 3 || line.type == 5;
    if (k == 1) {
        null = line.type == 3;
        if (line.type == 4) value = 0.0;
    }
    return {value, null || IsMissing(value)};
}

// The values whose stored form the type alone gives (as ValueOf gives it): conc null for types 3
// and 5, log C null for type 3 and 0 for type 4.
unsigned ConvertedTables::FixedValues(int type) {
    unsigned fixed = 0;
    if (type == 3 || type == 5) fixed |= EngineResultFile::kValueChanged(1);
    if (type == 3 || type == 4) fixed |= EngineResultFile::kValueChanged(2);
    return fixed;
}

// The same species, of the same type and name, as the line of the block before.
[[gnu::always_inline]] inline bool ConvertedTables::SameLine(const PreviousLine& before,
                                                             const EngineResultLine& line) {
    return before.held && before.speciesId == line.speciesId && before.type == line.type &&
           line.name.size() == kResultNameLength &&
           tablekit::sameBytes<kResultNameLength>(before.name, line.name.data());
}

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
    std::vector<FIELD4INFO> fields = {NullableField("Obs", 'N', kCountWidth, 0),
                                      NullableField("Variables", 'N', kCountWidth, 0)};
    for (const std::string& name : stored)
        fields.push_back(NullableField(name.c_str(), 'B', kVariablesRealWidth, 0));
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
    species_.ShareKeyTexts(keyTexts_);
    variables_.ShareKeyTexts(keyTexts_);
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
        cell.fixedValues = FixedValues(line.type);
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
        const unsigned changedValues = block.ChangedFieldsAt(i) & ~cell->fixedValues;
        if (changedValues == 0) continue;
        const EngineResultLine& line = block.LineAt(i);
        const bool hasColumn = cell->field != nullptr;
        const int columnOffset = cell->plain.offset;
        // Each value at its own place: k is a constant in each.
        const auto changed = [&]<int k>() {
            if ((changedValues & EngineResultFile::kValueChanged(k + 1)) == 0) return;
            using tablekit::TableBuilder;
            const double raw = line.values[k];
            const double was = before->values[k];
            before->values[k] = raw;
            if constexpr (k == kResultValueCount - 1) {
                Store(species_, record, *speciesFields_[kStochField], raw, IsMissing(raw));
            } else if (((BitsOf(raw) == kMissingBits) | (BitsOf(was) == kMissingBits)) == 0) {
                // A value its type leaves free is stored as it stands, null only when missing:
                // between two values not missing its null flag stays clear.
                std::memcpy(record + speciesValues[k].offset, &raw, sizeof raw);
                if (hasColumn)
                    std::memcpy(variables + k * variablesWidth + columnOffset, &raw, sizeof raw);
            } else {
                TableBuilder::SetPlainDouble(record, speciesValues[k], raw, IsMissing(raw));
                if (hasColumn)
                    TableBuilder::SetPlainDouble(variables + k * variablesWidth, cell->plain, raw,
                                                 IsMissing(raw));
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
