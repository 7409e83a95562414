#include "tools/thermbuild/ThermDatabaseWriter.h"

#include <cstdio>
#include <filesystem>

#include "tablekit/ScopedTable.h"
#include "tablekit/TableKit.h"

namespace thermbuild {
namespace {

constexpr unsigned short kComponentIdWidth = 7;
constexpr unsigned short kSpeciesIdWidth = 11;
constexpr unsigned short kTypeWidth = 3;
constexpr unsigned short kNameWidth = kSpeciesNameLength;
constexpr unsigned short kDoubleWidth = 8;
constexpr unsigned short kDoubleDecimals = 4;

// Field numbers (1-based) as the database reader addresses them.
constexpr short kFirstComponentField = 1;
constexpr short kSpeciesIdField = 7;
constexpr short kTypeField = 8;
constexpr short kNameField = 9;
constexpr short kLogKField = 10;
constexpr short kFirstCoefficientField = 11;
constexpr short kDeltaHField = 17;

const FIELD4INFO kFields[] = {
    {"COMP1", 'N', kComponentIdWidth, 0, 0},
    {"COMP2", 'N', kComponentIdWidth, 0, 0},
    {"COMP3", 'N', kComponentIdWidth, 0, 0},
    {"COMP4", 'N', kComponentIdWidth, 0, 0},
    {"COMP5", 'N', kComponentIdWidth, 0, 0},
    {"COMP6", 'N', kComponentIdWidth, 0, 0},
    {"SPECIESID", 'N', kSpeciesIdWidth, 0, 0},
    {"TYPE", 'N', kTypeWidth, 0, 0},
    {"NAME", 'C', kNameWidth, 0, 0},
    {"LOGK", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF1", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF2", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF3", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF4", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF5", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"COEF6", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {"DELTAH", 'B', kDoubleWidth, kDoubleDecimals, 0},
    {nullptr, 0, 0, 0, 0},
};

const TAG4INFO kTags[] = {
    {kComponentTagName, kComponentTagExpression, nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

std::string indexPathOf(const std::string& dbfPath) {
    return std::filesystem::path(dbfPath).replace_extension(".cdx").string();
}

void removeOutputs(const std::string& dbfPath) {
    std::error_code ignored;
    std::filesystem::remove(dbfPath, ignored);
    std::filesystem::remove(indexPathOf(dbfPath), ignored);
}

std::string kitMessage(const tablekit::ScopedTable& table, const std::string& fallback) {
    return table.KitError().empty() ? fallback : table.KitError();
}

void assignRecord(DATA4* table, const SpeciesEntry& entry) {
    for (short i = 0; i < kMaxSpeciesComponents; ++i) {
        f4assignDouble(d4fieldJ(table, static_cast<short>(kFirstComponentField + i)),
                       entry.componentIds[i]);
        f4assignDouble(d4fieldJ(table, static_cast<short>(kFirstCoefficientField + i)),
                       entry.coefficients[i]);
    }
    f4assignLong(d4fieldJ(table, kSpeciesIdField), static_cast<long>(entry.id));
    f4assignInt(d4fieldJ(table, kTypeField), entry.type);
    f4assign(d4fieldJ(table, kNameField), entry.name.c_str());
    f4assignDouble(d4fieldJ(table, kLogKField), entry.logK);
    f4assignDouble(d4fieldJ(table, kDeltaHField), entry.deltaH);
}

// The table and its index, or nothing: an unfinished table goes with its handle.
bool writeTable(const std::vector<SpeciesEntry>& entries, const std::string& dbfPath,
                std::string& error) {
    tablekit::ScopedTable table;
    if (!table.Create(dbfPath, kFields)) {
        error = kitMessage(table, dbfPath + ": cannot be created");
        return false;
    }
    d4appendStart(table.Data(), 0);
    for (const SpeciesEntry& entry : entries) {
        if (d4append(table.Data()) != r4success) {
            error =
                kitMessage(table, dbfPath + ": cannot append species " + std::to_string(entry.id));
            return false;
        }
        assignRecord(table.Data(), entry);
    }
    if (!table.Finish(kTags)) {
        error = kitMessage(table, dbfPath + " and " + indexPathOf(dbfPath) + ": cannot be written");
        return false;
    }
    return true;
}

bool verifyTable(size_t expected, const std::string& dbfPath, std::string& error) {
    const tablekit::ScopedTable table(dbfPath);
    if (!table) {
        error = kitMessage(table, dbfPath + ": cannot be opened again");
        return false;
    }
    if (table.RecordCount() != static_cast<long>(expected) ||
        d4tag(table.Data(), kComponentTagName) == nullptr) {
        error = dbfPath + ": the written table does not hold the species and its tag";
        return false;
    }
    return true;
}

}  // namespace

bool writeThermDatabase(std::vector<SpeciesEntry> entries, const std::string& dbfPath,
                        std::string& error) {
    sortByDatabaseKey(entries);
    const bool ok =
        writeTable(entries, dbfPath, error) && verifyTable(entries.size(), dbfPath, error);
    if (!ok) removeOutputs(dbfPath);
    return ok;
}

}  // namespace thermbuild
