#include "model/ThermDatabaseReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"

namespace {

// Field numbers of a database record.
constexpr int kSpeciesIdField = 7;
constexpr int kTypeField = 8;
constexpr int kNameField = 9;
constexpr int kLogKField = 10;
constexpr int kDeltaHField = 17;
// Each component id of the tag key is written right-aligned in 7 characters.
constexpr int kKeyPieceWidth = 7;
constexpr double kLargestKeyId = 9999998.0;
// A stored name of "NULL" asks for a name built from the stoichiometry.
constexpr const char* kBuildNameMark = "NULL";

// The constants keep three decimals, as the tableau shows them.
double RoundToThreeDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%-10.3lf", value);
    return std::strtod(text, nullptr);
}

// Column (1-based) of id among the first `columns` columns; 0 when it is none of them.
int SelectedColumn(double id, int columns) {
    if (!(id >= 1.0 && id <= kComponentCount) || id != std::floor(id)) return 0;
    const int position = gComponentTable.position[static_cast<int>(id)];
    return position >= 1 && position <= columns ? position : 0;
}

bool PrefixAfter(const double* later, const double* earlier, int length) {
    for (int k = 0; k < length; ++k) {
        if (later[k] != earlier[k]) return later[k] > earlier[k];
    }
    return false;
}

}  // namespace

ThermDatabaseReader::ThermDatabaseReader(const char* path) : DbfTable(path, 0) {
    if (openFlag == 1) {
        d4top(table);
        tag = d4tag(table, kTagName);
        d4tagSelect(table, tag);
    }
    foundRecord = 0;
    acceptFlag = 1;
    gSpeciesTable.lastIndex = -1;
}

double ThermDatabaseReader::ReadDouble(int field) {
    double value = 0.0;
    GetDouble(ClampFieldNumber(field), &value);
    return value;
}

void ThermDatabaseReader::ReadRecordComponents() {
    for (int k = 0; k < kComponentFields; ++k) recordComponents[k] = ReadDouble(k + 1);
}

int ThermDatabaseReader::FirstForeignComponent(int columns) const {
    for (int k = 0; k < kComponentFields; ++k) {
        if (recordComponents[k] != 0.0 && SelectedColumn(recordComponents[k], columns) == 0) {
            return k;
        }
    }
    return -1;
}

bool ThermDatabaseReader::AcceptRecord(int columns) {
    const double type = ReadDouble(kTypeField);
    const bool knownType = type >= kSpeciesAqueous && type < kLastSpeciesType + 1.0;
    acceptFlag = recordComponents[0] != 0.0 && FirstForeignComponent(columns) < 0 && knownType;
    return acceptFlag == 1;
}

// Every record whose first `length` component ids are those of the current record holds the
// foreign component at position `length`, so the walk goes on at the first key after them.
// kNotMoved when the seek cannot be trusted to move forward; the caller then steps by one record.
ThermDatabaseReader::Seek ThermDatabaseReader::SeekPastPrefix(int length) {
    const double foreign = recordComponents[length - 1];
    if (tag == nullptr || !(foreign >= 0.0 && foreign <= kLargestKeyId)) return Seek::kNotMoved;
    char text[kKeyPieceWidth * kComponentFields + 1] = {};
    for (int k = 0; k < kComponentFields; ++k) key[k] = 0.0;
    for (int k = 0; k < length; ++k) {
        key[k] = k + 1 < length ? recordComponents[k] : std::floor(foreign) + 1.0;
        std::snprintf(text + kKeyPieceWidth * k, sizeof text - kKeyPieceWidth * k, "%7.0lf",
                      key[k]);
    }
    const int result = d4seek(table, text);
    if (result == r4eof) return Seek::kEnd;
    if (result != r4success && result != r4after) {
        d4go(table, foundRecord);
        return Seek::kNotMoved;
    }
    double before[kComponentFields];
    std::memcpy(before, recordComponents, sizeof before);
    ReadRecordComponents();
    if (PrefixAfter(recordComponents, before, length)) return Seek::kMoved;
    std::memcpy(recordComponents, before, sizeof before);
    d4go(table, foundRecord);
    return Seek::kNotMoved;
}

int ThermDatabaseReader::SearchPrefix(int columns) {
    if (openFlag != 1 || table == nullptr || columns <= 0) return 0;
    SpeciesTable& species = gSpeciesTable;
    // Each step moves strictly forward in the tag order; the bound only guards against a
    // damaged index that would not.
    const long steps = d4recCount(table) + 1;
    int result = d4top(table);
    for (long step = 0; result == r4success && step < steps; ++step) {
        ReadRecordComponents();
        foundRecord = static_cast<int>(d4recNo(table));
        if (AcceptRecord(columns)) {
            if (species.lastIndex >= kMaxSpecies - 1) {
                limitReached = 1;
                return -1;
            }
            ++species.lastIndex;
            LoadSpecies(species.lastIndex);
        } else {
            const int foreign = FirstForeignComponent(columns);
            const Seek seek = foreign >= 0 ? SeekPastPrefix(foreign + 1) : Seek::kNotMoved;
            if (seek == Seek::kEnd) break;
            if (seek == Seek::kMoved) continue;
        }
        result = d4skip(table, 1);
    }
    return 0;
}

int ThermDatabaseReader::LoadSpecies(int index) {
    SpeciesTable& species = gSpeciesTable;
    if (!species.AllocateRecord(index)) return 0;
    SpeciesRecord& record = *species.records[index];
    for (int k = 0; k < kComponentFields; ++k) {
        const double coefficient = ReadDouble(kLogKField + 1 + k);
        if (coefficient == 0.0) break;
        const int column = SelectedColumn(ReadDouble(k + 1), kMaxProblemComponents);
        if (column > 0) record.coefficients[column - 1] = coefficient;
    }
    char name[kSpeciesNameLength + 1] = {};
    GetString(ClampFieldNumber(kNameField), kSpeciesNameLength, name);
    std::memcpy(record.name, name, sizeof record.name);
    record.logK = RoundToThreeDecimals(ReadDouble(kLogKField));
    record.deltaH = RoundToThreeDecimals(ReadDouble(kDeltaHField));
    const double id = ReadDouble(kSpeciesIdField);
    record.id = id >= 0.0 && id <= UINT32_MAX ? static_cast<std::uint32_t>(id) : 0;
    const int type = static_cast<int>(ReadDouble(kTypeField));
    record.type = static_cast<char>(type);
    if (type >= kFirstSpeciesType && type <= kLastSpeciesType) ++species.counts[type];

    char trimmed[kSpeciesNameLength + 1];
    std::memcpy(trimmed, name, sizeof trimmed);
    for (int k = kSpeciesNameLength - 1; k >= 0 && (trimmed[k] == ' ' || trimmed[k] == '\0'); --k) {
        trimmed[k] = '\0';
    }
    species.BuildDisplayName(index, std::strcmp(trimmed, kBuildNameMark) == 0 ? 0 : 1);
    return 1;
}
