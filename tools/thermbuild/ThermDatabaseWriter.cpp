#include "tools/thermbuild/ThermDatabaseWriter.h"

#include <cstdio>
#include <filesystem>
#include <memory>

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

struct TableCloser {
    void operator()(DATA4* data) const { d4close(data); }
};
using TableHandle = std::unique_ptr<DATA4, TableCloser>;

std::string indexPathOf(const std::string& dbfPath) {
    return std::filesystem::path(dbfPath).replace_extension(".cdx").string();
}

void removeOutputs(const std::string& dbfPath) {
    std::error_code ignored;
    std::filesystem::remove(dbfPath, ignored);
    std::filesystem::remove(indexPathOf(dbfPath), ignored);
}

std::string kitMessage(const CODE4& c4, const std::string& fallback) {
    return c4.errorText.empty() ? fallback : c4.errorText;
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

bool writeTable(CODE4& c4, const std::vector<SpeciesEntry>& entries, const std::string& dbfPath,
                std::string& error) {
    TableHandle table(d4create(&c4, dbfPath.c_str(), kFields, nullptr));
    if (!table) {
        error = kitMessage(c4, dbfPath + ": cannot be created");
        return false;
    }
    d4appendStart(table.get(), 0);
    for (const SpeciesEntry& entry : entries) {
        if (d4append(table.get()) != r4success) {
            error = kitMessage(c4, dbfPath + ": cannot append species " + std::to_string(entry.id));
            return false;
        }
        assignRecord(table.get(), entry);
    }
    if (!i4create(table.get(), nullptr, kTags)) {
        error = kitMessage(c4, indexPathOf(dbfPath) + ": cannot be created");
        return false;
    }
    c4.errorCode = 0;
    if (d4close(table.release()) != 0 || c4.errorCode != 0) {
        error = kitMessage(c4, dbfPath + ": cannot be written");
        return false;
    }
    return true;
}

bool verifyTable(CODE4& c4, size_t expected, const std::string& dbfPath, std::string& error) {
    TableHandle table(d4open(&c4, dbfPath.c_str()));
    if (!table) {
        error = kitMessage(c4, dbfPath + ": cannot be opened again");
        return false;
    }
    if (d4recCount(table.get()) != static_cast<long>(expected) ||
        d4tag(table.get(), kComponentTagName) == nullptr) {
        error = dbfPath + ": the written table does not hold the species and its tag";
        return false;
    }
    return true;
}

}  // namespace

bool writeThermDatabase(std::vector<SpeciesEntry> entries, const std::string& dbfPath,
                        std::string& error) {
    sortByDatabaseKey(entries);
    CODE4 c4;
    if (code4init(&c4) != 0) {
        error = "the table kit cannot be initialised";
        return false;
    }
    bool ok =
        writeTable(c4, entries, dbfPath, error) && verifyTable(c4, entries.size(), dbfPath, error);
    code4initUndo(&c4);
    if (!ok) removeOutputs(dbfPath);
    return ok;
}

}  // namespace thermbuild
