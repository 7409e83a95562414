/*
 * Owns the problem's species records, one per row from 0 to lastIndex, grouped by type in
 * kGroupOrder; counts holds each group's size, so a group starts at the sum of the counts before
 * it. Inserting, deleting and retyping shift rows through MoveRecord, which keeps the MultiRun
 * summary pointed at a record's row. freeOrder lists the rows for Clear to release. New records
 * take ids from idCounter, which LoadIdCounter sets from the personal file, and get names built
 * from their coefficients plus a charge suffix.
 */
#include "model/SpeciesTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/FileCloser.h"
#include "model/FormatNumber.h"
#include "model/IndexSortDoubles.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesType.h"

namespace {

// Species made in the system continue kSystemIdOffset above the personal file's first number,
// or from kFirstSystemId without a usable personal file.
constexpr std::uint32_t kDefaultIdCounter = kFirstSystemId - 1;
constexpr unsigned long kNewPersonalFileNumber = 100;

// The group order of the table: types 2 to 6, then the deleted records.
constexpr int kGroupOrder[] = {kSpeciesAqueous,        kSpeciesFixed,         kSpeciesPrecipitated,
                               kSpeciesDissolvedSolid, kSpeciesNotConsidered, kSpeciesDeleted};

bool ValidLiveType(int type) {
    return type >= kSpeciesAqueous && type <= kLastSpeciesType;
}
bool ValidType(int type) {
    return type >= kFirstSpeciesType && type <= kLastSpeciesType;
}

// A whole number as an integer, any other with two decimals and its trailing zeros removed.
std::string NumberText(double value) {
    char text[96];
    // Whole values below 1e15 in size print without decimals, as "3" or "-2". Others take two
    // decimals with trailing zeros and a bare point trimmed, so 1.5 gives "1.5"; a "-0" left by
    // trimming is shown as "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    std::string written = FormatNumber(value, 2, kFormatFixedDecimals);
    while (!written.empty() && written.back() == '0') written.pop_back();
    if (!written.empty() && written.back() == '.') written.pop_back();
    if (written == "-0") written = "0";
    return written;
}

// "Ca(2+)" gives "Ca" and "OH(-" gives "OH"; parentheses that hold no charge stay, so
// "Fe(st)OH" is kept whole.
std::string StripCharge(std::string text) {
    // Parentheses not followed by a digit or sign become brackets for now, so the search below
    // finds only a charge's parenthesis.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '(') continue;
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((next >= '0' && next <= '9') || next == '+' || next == '-') continue;
        text[i] = '[';
        const std::size_t close = text.find(')', i + 1);
        if (close != std::string::npos) text[close] = ']';
    }
    const std::size_t open = text.find('(');
    if (open != std::string::npos) text.resize(open);
    std::replace(text.begin(), text.end(), '[', '(');
    std::replace(text.begin(), text.end(), ']', ')');
    return text;
}

bool HasLowerCase(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A suffix this table wrote before: " (+2)", " (-0.5)" ending the 20-character name.
std::size_t OldSuffixStart(const std::string& name) {
    // Only a name of exactly kSpeciesNameLength characters can end in a suffix, since
    // BuildDisplayName pads each name so that its suffix ends there.
    if (name.size() != static_cast<std::size_t>(kSpeciesNameLength) || name.back() != ')') {
        return std::string::npos;
    }
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos || open + 4 > name.size()) return std::string::npos;
    const char sign = name[open + 2];
    if (sign != '+' && sign != '-') return std::string::npos;
    bool digit = false;
    for (std::size_t k = open + 3; k + 1 < name.size(); ++k) {
        if (name[k] >= '0' && name[k] <= '9') {
            digit = true;
        } else if (name[k] != '.') {
            return std::string::npos;
        }
    }
    return digit ? open : std::string::npos;
}

}  // namespace

SpeciesTable::SpeciesTable() = default;

SpeciesTable::~SpeciesTable() = default;

// Sets idCounter to the personal file's first number plus kSystemIdOffset. Returns false only when
// the file can neither be opened nor made.
bool SpeciesTable::LoadIdCounter() {
    const std::string path = JoinDirectoryAndName(gRunConfiguration.storagePath, kPersonalFileName);
    unsigned long first = 0;
    bool created = false;
    {
        FilePointer file(std::fopen(path.c_str(), "r"));
        if (file) {
            if (std::fscanf(file.get(), "%lu", &first) != 1) first = 0;
        } else {
            FilePointer made(std::fopen(path.c_str(), "w"));
            if (!made) {
                idCounter = kDefaultIdCounter;
                return false;
            }
            std::fprintf(made.get(), "%7lu\n", kNewPersonalFileNumber);
            created = true;
            first = kFirstOwnId - 1;
        }
    }
    // A file just made, a number below kFirstOwnId, or one that would pass 32 bits after the
    // offset leaves the default counter, so the next made id is kFirstSystemId.
    const bool usable = !created && first >= kFirstOwnId && first <= UINT32_MAX - kSystemIdOffset;
    idCounter = usable ? static_cast<std::uint32_t>(first) + kSystemIdOffset : kDefaultIdCounter;
    return true;
}

// Returns 1 with a fresh zeroed record at row, replacing any record there. Returns 0 for a row
// outside 0 to kMaxSpecies-1 or a failed allocation. lastAllocatedIndex becomes row either way.
int SpeciesTable::AllocateRecord(int row) {
    lastAllocatedIndex = row;
    SpeciesRecord* record =
        row >= 0 && row < kMaxSpecies ? new (std::nothrow) SpeciesRecord{} : nullptr;
    if (record == nullptr) {
        // A caller that raised lastIndex for this row gets it back, so no empty row stays in
        // the table.
        if (lastIndex == row && row >= 0) --lastIndex;
        return 0;
    }
    records[row].reset(record);
    record->componentCount = gComponentTable.selectedCount;
    if (lastIndex >= 0 && lastIndex < kSpeciesSlots) freeOrder[lastIndex] = row;
    return 1;
}

void SpeciesTable::ClearRecord(int row) {
    if (row < 0 || row > lastIndex || !records[row]) return;
    SpeciesRecord& record = *records[row];
    // Keeps id, type and componentCount so the blanked record stays in its group.
    const std::uint32_t id = record.id;
    const char type = record.type;
    const int componentCount = record.componentCount;
    record = SpeciesRecord{};
    record.id = id;
    record.type = type;
    record.componentCount = componentCount;
}

int SpeciesTable::InsertSpecies(int row, int type, std::uint32_t id, int column) {
    if (RecordCount() >= kMaxSpecies || row < 0 || row > lastIndex + 1 || !ValidLiveType(type)) {
        return 0;
    }
    // The record is made before any row moves, so a failed allocation leaves the table intact.
    std::unique_ptr<SpeciesRecord> record(new (std::nothrow) SpeciesRecord{});
    if (!record) return 0;
    // With lastIndex 2 and row 1, row 2 moves to 3 and row 1 to 2. Free-order entries that named
    // moved rows follow them.
    for (int from = lastIndex; from >= row; --from) MoveRecord(from, from + 1);
    for (int k = 0; k <= lastIndex; ++k) {
        if (freeOrder[k] >= row) ++freeOrder[k];
    }
    ++lastIndex;
    lastAllocatedIndex = row;
    freeOrder[lastIndex] = row;
    record->componentCount = gComponentTable.selectedCount;
    // Id 0 draws a new id from idCounter. A given id also gets coefficient 1 in its own column
    // when column is valid.
    record->id = id != 0 ? id : ++idCounter;
    record->type = static_cast<char>(type);
    record->state = kSpeciesAltered;
    if (id != 0 && column >= 0 && column < kMaxProblemComponents) {
        record->coefficients[column] = 1.0;
    }
    records[row] = std::move(record);
    ++counts[type];
    BuildDisplayName(row, 0);
    return 1;
}

void SpeciesTable::DeleteSpecies(int row, int /*type*/) {
    if (row < 0 || row > lastIndex || !records[row]) return;
    // The record's own type is counted down: it is the group the record really leaves.
    const int oldType = records[row]->type;
    // The record goes to the last row and later rows move up, so a deleted record stays at the
    // table's end. For example, deleting row 1 of rows 0 to 3 moves 2 to 1, 3 to 2, and the record
    // to 3.
    std::unique_ptr<SpeciesRecord> record = std::move(records[row]);
    for (int from = row + 1; from <= lastIndex; ++from) MoveRecord(from, from - 1);
    records[lastIndex] = std::move(record);
    record.reset();
    MoveRecordReferences(*records[lastIndex], lastIndex);
    records[lastIndex]->type = kSpeciesDeleted;
    records[lastIndex]->state = kSpeciesRemoved;
    ++counts[kSpeciesDeleted];
    // Rows have moved, so freeOrder is reset rather than adjusted.
    RebuildFreeOrder();
    if (ValidType(oldType)) --counts[oldType];
    modified = 1;
}

void SpeciesTable::ChangeSpeciesType(int row, int /*oldType*/, int newType) {
    if (row < 0 || row > lastIndex || !records[row] || !ValidLiveType(newType)) return;
    // The record is taken out and later rows close up. It then goes to the end of its new group,
    // at the sum of the counts from kSpeciesAqueous to newType.
    const int oldType = records[row]->type;
    std::unique_ptr<SpeciesRecord> record = std::move(records[row]);
    record->type = static_cast<char>(newType);
    record->state = kSpeciesMoved;
    for (int from = row + 1; from <= lastIndex; ++from) MoveRecord(from, from - 1);
    if (ValidType(oldType)) --counts[oldType];
    int target = 0;
    // With 3 aqueous and 2 fixed records, moving row 1 to fixed leaves counts of 2 and 2, so
    // target is 4 and no row moves.
    for (int t = kSpeciesAqueous; t <= newType; ++t) target += counts[t];
    for (int from = lastIndex - 1; from >= target; --from) MoveRecord(from, from + 1);
    records[target] = std::move(record);
    MoveRecordReferences(*records[target], target);
    ++counts[newType];
}

void SpeciesTable::GroupByType() {
    // Regroups the records in kGroupOrder, keeping their order within each group, recounts the
    // groups and drops empty rows. For example, [fixed A, aqueous B, empty, aqueous C] becomes [B,
    // C, A] with lastIndex 2.
    std::vector<std::unique_ptr<SpeciesRecord>> grouped;
    grouped.reserve(static_cast<std::size_t>(RecordCount()));
    std::fill(std::begin(counts), std::end(counts), 0);
    for (int type : kGroupOrder) {
        for (int row = 0; row <= lastIndex; ++row) {
            if (records[row] && records[row]->type == type) {
                grouped.push_back(std::move(records[row]));
                ++counts[type];
            }
        }
    }
    // A record of no known type is kept after the deleted ones rather than lost.
    for (int row = 0; row <= lastIndex; ++row) {
        if (records[row]) grouped.push_back(std::move(records[row]));
    }
    lastIndex = static_cast<int>(grouped.size()) - 1;
    // Each record's MultiRun references follow its new row.
    for (int row = 0; row <= lastIndex; ++row) {
        records[row] = std::move(grouped[static_cast<std::size_t>(row)]);
        MoveRecordReferences(*records[row], row);
    }
    RebuildFreeOrder();
}

void SpeciesTable::SortFreeOrder() {
    if (lastIndex < 1) return;
    // Orders freeOrder by record address, taken as a double; Clear then walks it from its last
    // slot back.
    double addresses[kSpeciesSlots];
    for (int row = 0; row <= lastIndex; ++row) {
        addresses[row] = static_cast<double>(reinterpret_cast<std::uintptr_t>(records[row].get()));
    }
    HeapSortIndexes(freeOrder, addresses, lastIndex);
}

void SpeciesTable::Clear() {
    if (lastIndex > 0) SortFreeOrder();
    for (int k = std::min(lastIndex, kSpeciesSlots - 1); k >= 0; --k) {
        const int row = freeOrder[k];
        if (row >= 0 && row < kSpeciesSlots) records[row].reset();
    }
    // Rows outside the free order (left behind by a reader that reset lastIndex) go too.
    for (std::unique_ptr<SpeciesRecord>& record : records) record.reset();
    lastIndex = -1;
    std::fill(std::begin(counts), std::end(counts), 0);
}

int SpeciesTable::CountSpeciesComponents(int row) const {
    if (row < 0 || row > lastIndex || !records[row]) return 0;
    int count = 0;
    const int columns = std::min(gComponentTable.selectedCount, kMaxProblemComponents);
    for (int c = 0; c < columns; ++c) {
        if (records[row]->coefficients[c] != 0.0) ++count;
    }
    return count;
}

std::string SpeciesTable::AppendChargeSuffix(int row) const {
    if (row < 0 || row > lastIndex || !records[row]) return std::string();
    const SpeciesRecord& record = *records[row];
    double charge = 0.0;
    const int columns = std::min(gComponentTable.selectedCount, kMaxProblemComponents);
    for (int c = 0; c < columns; ++c) {
        // The charge is the sum of each selected component's charge times its coefficient. For
        // example, a charge of -2 with coefficient 1 plus a charge of +1 with coefficient 1 gives
        // -1 and the suffix " (-1)". A positive sum gets its "+" here.
        charge +=
            gComponentTable.GetCharge(gComponentTable.componentIds[c]) * record.coefficients[c];
    }
    const std::string number = NumberText(charge);
    // A sum that only rounding keeps away from zero carries no charge.
    if (number == "0") return std::string();
    std::string suffix = std::string(" (") + (charge > 0.0 ? "+" : "") + number + ")";
    if (suffix.size() > static_cast<std::size_t>(kSpeciesNameLength)) {
        suffix.resize(kSpeciesNameLength);
    }
    return suffix;
}

void SpeciesTable::BuildDisplayName(int row, int keep) {
    if (row < 0 || row > lastIndex || !records[row]) return;
    SpeciesRecord& record = *records[row];
    std::string base;
    // keep 1 keeps the present name without an old suffix and its padding. Any other value builds
    // the name from the coefficients.
    if (keep == 1) {
        base = record.name;
        const std::size_t oldSuffix = OldSuffixStart(base);
        if (oldSuffix != std::string::npos) base.resize(oldSuffix);
        while (!base.empty() && base.back() == ' ') base.pop_back();
    } else {
        base = BuildStoichiometricName(record);
    }
    const std::string suffix = AppendChargeSuffix(row);
    // The base is cut or padded so the suffix ends the name. For example, "CaOH" with " (+1)" has
    // room 15 and gets 11 spaces before the suffix.
    const std::size_t room = static_cast<std::size_t>(kSpeciesNameLength) - suffix.size();
    if (base.size() > room) base.resize(room);
    base.append(room - base.size(), ' ');
    base += suffix;
    std::snprintf(record.name, sizeof record.name, "%s", base.c_str());
}

std::string SpeciesTable::BuildStoichiometricName(const SpeciesRecord& record) const {
    struct Part {
        std::string text;
        int key;
    };
    const int columns = std::min(gComponentTable.selectedCount, kMaxProblemComponents);
    double sum = 0.0;
    for (int c = 0; c < columns; ++c) sum += std::fabs(record.coefficients[c]);
    // single holds when the absolute coefficients sum to exactly 1, as with one component of
    // coefficient 1 or -1.
    const bool single = sum == 1.0;
    const bool fixed = record.type == kSpeciesFixed;
    std::vector<Part> parts;
    for (int c = 0; c < columns; ++c) {
        const double x = record.coefficients[c];
        if (x == 0.0) continue;
        const int j = gComponentTable.componentIds[c];
        std::string base;
        // A fixed species of the proton alone is named "pH", and one of the electron alone "pe". A
        // negative proton coefficient gives "OH(-", which StripCharge cuts to "OH".
        if (j == kProtonId && fixed && single) {
            base = "pH";
        } else if (j == kProtonId && x < 0.0) {
            base = "OH(-";
        } else if (j == kElectronId && fixed && single) {
            base = "pe";
        } else {
            base = gComponentTable.GetComponentName(j).Text();
        }
        const bool isPe = base == "pe";
        std::string text = StripCharge(base);
        // A negative proton coefficient is written without its sign, unless it is -1. Other
        // negative coefficients are always written. So -2 on the proton gives "(OH)2".
        const bool writeCoefficient = (x > 0.0 && x != 1.0) || (j != kProtonId && x <= 0.0) ||
                                      (j == kProtonId && x < 0.0 && x != -1.0);
        if (writeCoefficient) {
            const std::string coefficient = NumberText(j == kProtonId ? std::fabs(x) : x);
            // Names longer than two characters, or of two with no lowercase letter, are put in
            // parentheses before a coefficient, while "Ca" with 2 gives "Ca2".
            if (text.size() > 2 || (text.size() == 2 && !HasLowerCase(text))) {
                text = "(" + text + ")";
            }
            text += coefficient;
        }
        if (text.size() > static_cast<std::size_t>(kSpeciesNameLength)) {
            text.resize(kSpeciesNameLength);
        }
        const int charge = gComponentTable.GetCharge(j);
        // Parts are sorted by key, highest first, and the sort is stable. Keys are: surface 5,
        // positive charge 4, proton and pe 3, negative charge 2, neutral 1. Ids from kElectronId
        // to kPsiBId get 0 unless single, and key-0 parts are left out of the name.
        int key = charge >= 1 ? 4 : charge < 0 ? 2 : 1;
        if (j >= kElectronId && j <= kPsiBId) key = single ? 3 : 0;
        if (j == kProtonId) key = 3;
        if (j == kCoulombicId && !single) key = 0;
        if (j == kElectronId && isPe) key = 3;
        if (IsSurfaceComponent(j)) {
            key = 5;
            if (!single) text += "-";
        }
        parts.push_back({text, key});
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.key > b.key; });
    std::string name;
    for (const Part& part : parts) {
        if (part.key >= 1) name += part.text;
    }
    return name;
}

void SpeciesTable::HeapSortIndexes(int* order, const double* keys, int n) const {
    if (n < 0) return;
    // n is the last index, so n+1 keys are sorted; each resulting index is then lowered by one.
    IndexSortDoubles(order, keys, n + 1);
    for (int k = 0; k <= n; ++k) --order[k];
}

int SpeciesTable::GroupStart(int type) const {
    if (!ValidType(type)) return 0;
    // Returns the sum of the counts of the groups before type. The deleted group follows every
    // type up to kLastSpeciesType, and an invalid type gives 0.
    const int last = type == kSpeciesDeleted ? kLastSpeciesType : type - 1;
    int start = 0;
    for (int t = kSpeciesAqueous; t <= last; ++t) start += counts[t];
    return start;
}

void SpeciesTable::MoveRecord(int from, int to) {
    records[to] = std::move(records[from]);
    if (records[to]) MoveRecordReferences(*records[to], to);
}

void SpeciesTable::MoveRecordReferences(const SpeciesRecord& record, int row) {
    // The MultiRun summary addresses a species variable by its row; the row follows the record.
    auto follow = [row](int variable, unsigned char kind) {
        // Only a summary row of the matching kind, log K or enthalpy, is repointed, and only for
        // variables 1 to kMaxFieldDataVariables.
        if (variable < 1 || variable > kMaxFieldDataVariables) return;
        MultiRunSummaryRow& summary = gMultiRunSettings.summaryRows[variable - 1];
        if (summary.kind == kind) summary.index = row;
    };
    follow(record.logKVariable, kRowLogK);
    follow(record.deltaHVariable, kRowEnthalpy);
}

void SpeciesTable::RebuildFreeOrder() {
    for (int k = 0; k < kSpeciesSlots; ++k) freeOrder[k] = k;
}
