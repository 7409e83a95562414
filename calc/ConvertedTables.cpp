#include "calc/ConvertedTables.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr unsigned short kNullable = r4null;
constexpr unsigned short kCountWidth = 11;
constexpr unsigned short kTypeWidth = 3;
constexpr unsigned short kRealWidth = 8;
constexpr unsigned short kVariablesRealWidth = 10;
constexpr unsigned short kStochWidth = 7;
constexpr unsigned short kStochDecimals = 2;

const TAG4INFO kSpeciesTags[] = {
    {kObsTagName, kSpeciesObsTagKey, nullptr, 0, 0},
    {kValTagName, kSpeciesValTagKey, nullptr, 0, 0},
    {kTypeTagName, kSpeciesTypeTagKey, nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

const TAG4INFO kVariablesTags[] = {
    {kObsTagName, kVariablesObsTagKey, nullptr, 0, 0},
    {kValTagName, kVariablesValTagKey, nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};
static_assert(kSpeciesStochColumn == ConvertedTables::kSpeciesFieldCount);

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

// What a line's type makes of its value k (0-based), whatever the engine wrote: no conc for
// types 3 and 5, no log C for type 3 and a log C of 0 for a precipitated solid (4).
enum class ByType { kAsWritten, kNull, kZero };
constexpr ByType StoredByType(int type, int k) {
    if (k == 0 && (type == 3 || type == 5)) return ByType::kNull;
    if (k == 1 && type == 3) return ByType::kNull;
    if (k == 1 && type == 4) return ByType::kZero;
    return ByType::kAsWritten;
}

bool IsMissing(double value) {
    return value == kMissingResultValue;
}

// The bits of a value: the missing value, neither zero nor NaN, has one pattern, so comparing
// bits tells it as IsMissing does.
constexpr std::uint64_t BitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}
constexpr std::uint64_t kMissingBits = BitsOf(kMissingResultValue);
static_assert(kMissingResultValue != 0.0 && kMissingResultValue == kMissingResultValue);

// The value or its null into the table's current record.
void AssignOrNull(tablekit::TableBuilder& table, const tablekit::BuiltField& field, double value,
                  bool null) {
    if (null)
        table.SetNull(field);
    else
        table.SetNumber(field, value);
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
    const double value = line.values[k];
    switch (StoredByType(line.type, k)) {
        case ByType::kNull:
            return {value, true};
        case ByType::kZero:
            return {0.0, false};
        case ByType::kAsWritten:
            break;
    }
    return {value, IsMissing(value)};
}

// The values whose stored form depends on the value (as ValueOf gives it).
unsigned ConvertedTables::FreeValues(int type) {
    unsigned free = 0;
    for (int k = 0; k < kResultValueCount; ++k)
        if (StoredByType(type, k) == ByType::kAsWritten)
            free |= EngineResultFile::kValueChanged(k + 1);
    return free;
}

// The values of the line that are stored as they stand, their null flags clear, unless the new
// value is missing: those its type leaves free, but the coefficient, that are not stored null,
// when it has a column to take them.
inline void ConvertedTables::SetPlainValues(Slot& slot) {
    constexpr unsigned kVariablesValues = EngineResultFile::kValueChanged(kResultValueCount) - 1;
    slot.plain = slot.field != nullptr ? slot.free & ~slot.nulls & kVariablesValues : 0;
    slot.plainConcAndLogC = (slot.plain & kConcAndLogC) == kConcAndLogC;
}

// The same species, of the same type and name (the 20 characters the reader cuts from every
// line), as the line of the block before.
[[gnu::always_inline]] inline bool ConvertedTables::SameLine(const PreviousLine& before,
                                                             const EngineResultLine& line) {
    return before.held && before.speciesId == line.speciesId && before.type == line.type &&
           std::memcmp(before.name, line.name.data(), kResultNameLength) == 0;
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
    std::vector<FIELD4INFO> fields = {NullableField(kVariablesTableFields[0], 'N', kCountWidth, 0),
                                      NullableField(kVariablesTableFields[1], 'N', kCountWidth, 0)};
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
    species_.Reserve(static_cast<long>(observations) * lines);
    variables_.Reserve(static_cast<long>(observations) * kVariablesRecordsPerObservation);
    for (int j = kSpeciesObsColumn; j <= kSpeciesStochColumn; ++j)
        speciesFields_[j] = &species_.Field(j);
    variablesFields_.assign(fields.size(), nullptr);
    for (std::size_t j = 1; j < variablesFields_.size(); ++j)
        variablesFields_[j] = &variables_.Field(static_cast<int>(j));
    using tablekit::TableBuilder;
    plainDoubles_ = true;
    // The four values side by side, as the fields are laid out.
    for (int k = 0; k < kVariablesRecordsPerObservation; ++k)
        plainDoubles_ = plainDoubles_ &&
                        TableBuilder::AsPlainDouble(*speciesFields_[kSpeciesConcColumn + k],
                                                    speciesValues_[k]) &&
                        speciesValues_[k].offset == speciesValues_[0].offset + k * kRealWidth;
    tablekit::PlainDouble plain;
    for (std::size_t j = kFirstVariablesColumn; j < variablesFields_.size(); ++j)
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
// and its values are set again.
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
        species_.SetWhole(*s[kSpeciesObsColumn], line.observation);
        if (!sameLine) {
            species_.SetWhole(*s[kSpeciesIdColumn], line.speciesId);
            // The name is the field's 20 characters wide: the kit takes no more of the text.
            species_.SetText(*s[kSpeciesNameColumn], line.name.data());
            species_.SetWhole(*s[kSpeciesTypeColumn], line.type);
        }
        for (int k = 0; k < kVariablesRecordsPerObservation; ++k) {
            const StoredValue value = ValueOf(line, k);
            AssignOrNull(species_, *s[kSpeciesConcColumn + k], value.value, value.null);
        }
        const double stoch = line.values[kResultValueCount - 1];
        AssignOrNull(species_, *s[kSpeciesStochColumn], stoch, IsMissing(stoch));
        if (sameLine) continue;
        before.held = true;
        before.speciesId = line.speciesId;
        before.type = line.type;
        std::memcpy(before.name, line.name.data(), kResultNameLength);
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
// The lines' places are kept for the blocks after it that hold the same lines.
bool ConvertedTables::AddVariablesRecords(const EngineResultFile& block, std::string& error) {
    const int lines = block.LinesPerObservation();
    slots_.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(block.RawPlaceOf(i))];
        const int column = ColumnOf(block, i);
        slot.values = i * static_cast<int>(species_.RecordWidth()) + speciesValues_[0].offset;
        slot.field =
            column < 0 ? nullptr
                       : variablesFields_[static_cast<std::size_t>(column + kFirstVariablesColumn)];
        // Every column is a plain double where plainDoubles_, without which no block is added
        // by its slots.
        slot.column = {};
        if (slot.field != nullptr) tablekit::TableBuilder::AsPlainDouble(*slot.field, slot.column);
        const EngineResultLine& line = block.LineAt(i);
        slot.free = FreeValues(line.type);
        slot.nulls = 0;
        for (int k = 0; k < kVariablesRecordsPerObservation; ++k)
            if (ValueOf(line, k).null) slot.nulls |= EngineResultFile::kValueChanged(k + 1);
        slot.nulls &= slot.free;
        SetPlainValues(slot);
    }
    for (int k = 0; k < kVariablesRecordsPerObservation; ++k) {
        if (variables_.Append() == nullptr) {
            error = TableMessage(variables_, variablesTable_ + " cannot take a record");
            return false;
        }
        variables_.SetWhole(*variablesFields_[kVariablesObsColumn], block.ObservationAt(0));
        variables_.SetWhole(*variablesFields_[kVariablesUnitColumn], k + 1);
        // Each line sets its own column: file order serves as well as any.
        for (int i = 0; i < lines; ++i) {
            const Slot& slot = slots_[static_cast<std::size_t>(i)];
            if (slot.field == nullptr) continue;
            const StoredValue value = ValueOf(block.RawLines()[static_cast<std::size_t>(i)], k);
            AssignOrNull(variables_, *slot.field, value.value, value.null);
        }
    }
    return true;
}

// True when every line is the same species, of the same type and name, at the same place as in
// the block before, which both tables hold (as the reader tells it: the block it read before is
// the one added before): then the lines have the places and columns they had, and the slots
// made for them (every block of a file has as many lines).
bool ConvertedTables::SameLinesAsBefore(const EngineResultFile& block) const {
    return plainDoubles_ && blockBefore_ && block.SameLinesAsBefore();
}

// The changed values of one line of a block of the lines before into the copies of its records:
// the species record at slot.values, a variables record recordWidth bytes after the other.
[[gnu::always_inline]] inline void ConvertedTables::StoreChangedLine(Slot& slot,
                                                                     unsigned changedValues,
                                                                     const double* values,
                                                                     char* species, char* variables,
                                                                     std::size_t recordWidth) {
    // The values side by side, each kRealWidth bytes after the one before.
    char* const stored = species + slot.values;
    char* const column = variables + slot.column.offset;
    if (slot.plainConcAndLogC) {
        // Conc and log C change together in most lines of a titration: both are stored,
        // changed or not, as they stand while neither is missing.
        const double conc = values[0];
        const double logC = values[1];
        if (BitsOf(conc) != kMissingBits && BitsOf(logC) != kMissingBits) {
            std::memcpy(stored, &conc, sizeof conc);
            std::memcpy(stored + kRealWidth, &logC, sizeof logC);
            std::memcpy(column, &conc, sizeof conc);
            std::memcpy(column + recordWidth, &logC, sizeof logC);
            changedValues &= ~kConcAndLogC;
        }
    }
    if (changedValues == 0) return;
    if ((changedValues & ~slot.plain) == 0) {
        // Values whose null flags stay clear, as they do between two values not missing.
        bool missing = false;
        const auto store = [&]<int k>() {
            if ((changedValues & EngineResultFile::kValueChanged(k + 1)) == 0) return;
            const double value = values[k];
            missing |= BitsOf(value) == kMissingBits;
            std::memcpy(stored + k * kRealWidth, &value, sizeof value);
            std::memcpy(column + k * recordWidth, &value, sizeof value);
        };
        [&]<int... k>(std::integer_sequence<int, k...>) {
            (store.template operator()<k>(), ...);
        }
        (std::make_integer_sequence<int, kVariablesRecordsPerObservation>());
        if (!missing) return;
    }
    StoreChanged(slot, changedValues, values, stored - speciesValues_[0].offset, variables);
}

// A block of the lines of the block before: its records in both tables start as copies of that
// block's, and only its observation and the values whose text changed are set (conc and log C
// both where either changed). The stored form of a value depends on its line's type and
// value alone, so an unchanged value is stored as it was; the lines are taken in file order, as
// the reader holds them.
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
    species_.SetWholeInLast(*speciesFields_[kSpeciesObsColumn], observation, lines);
    variables_.SetWholeInLast(*variablesFields_[kVariablesObsColumn], observation,
                              kVariablesRecordsPerObservation);
    // A block whose values all kept their text, as most do where the titrant barely reaches the
    // component, is its copies.
    if (block.ChangedFieldsOfAny() == 0) return true;
    // Held in locals, apart from the records, which the compiler must take to overlap anything.
    const std::size_t recordWidth = variables_.RecordWidth();
    const EngineResultLine* const line = block.RawLines().data();
    const unsigned* const changed = block.RawChangedFields().data();
    Slot* const slots = slots_.data();
    for (std::size_t i = 0, n = slots_.size(); i < n; ++i) {
        const unsigned changedValues = changed[i] & slots[i].free;
        if (changedValues != 0)
            StoreChangedLine(slots[i], changedValues, line[i].values, species, variables,
                             recordWidth);
    }
    return true;
}

// The changed values of a line into its species record and the variables records, each with
// its null flag.
void ConvertedTables::StoreChanged(Slot& slot, unsigned changed, const double* values,
                                   char* species, char* variables) {
    const std::size_t variablesWidth = variables_.RecordWidth();
    // Each value at its own place: k is a constant in each.
    const auto store = [&]<int k>() {
        constexpr unsigned bit = EngineResultFile::kValueChanged(k + 1);
        if ((changed & bit) == 0) return;
        const double raw = values[k];
        const bool null = IsMissing(raw);
        if constexpr (k == kResultValueCount - 1) {
            Store(species_, species, *speciesFields_[kSpeciesStochColumn], raw, null);
        } else {
            using tablekit::TableBuilder;
            TableBuilder::SetPlainDouble(species, speciesValues_[k], raw, null);
            if (slot.field != nullptr)
                TableBuilder::SetPlainDouble(variables + k * variablesWidth, slot.column, raw,
                                             null);
            slot.nulls = null ? slot.nulls | bit : slot.nulls & ~bit;
        }
    };
    [&]<int... k>(std::integer_sequence<int, k...>) {
        (store.template operator()<k>(), ...);
    }
    (std::make_integer_sequence<int, kResultValueCount>());
    SetPlainValues(slot);
}

bool ConvertedTables::Finish(std::string& error) {
    return FinishTable(species_, speciesTable_, true, error) &&
           FinishTable(variables_, variablesTable_, true, error);
}
