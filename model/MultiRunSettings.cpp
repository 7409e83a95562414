/*
 * Keeps the MultiRun variables and turns them into the fixed-width lines of the summary list.
 * Reset clears the variables held here and those held in each record of gSpeciesTable, then gives
 * every row a numbered "NONE" line. RebuildVariableLines starts from those "NONE" rows, then hands
 * the special variables, the totals of the selected components and the species' log K and delta H
 * variables, in that order, to FormatVariableLine. FormatVariableLine puts each variable on the
 * row of its number minus one, so when two variables share a number the later one overwrites the
 * earlier.
 */
#include "model/MultiRunSettings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/SpeciesTable.h"

namespace {

// The row number is left-justified in 10 columns and followed by NONE, so row 0 reads "1" padded
// to 10 columns, then "NONE" and CR LF.
constexpr const char* kNoneFormat = "%-10dNONE\r\n";
// At their minimum widths the fields give 10 + 30 + 15 + 15 + 9 + 2 = 81 characters, which fills
// the 82-byte text with its NUL. Wider values are cut by vsnprintf.
constexpr const char* kTotalFormat = "%-10d%-30.30s%-15.3lE%-15.3lE%-9d\r\n";
// With '#', %G keeps the decimal point and trailing zeros at 3 significant digits and picks fixed
// or exponent form from the magnitude of the value.
constexpr const char* kGeneralFormat = "%-10d%-30.30s%#-15.3lG%#-15.3lG%-9d\r\n";
// A field-data row shows only the number and the name, with no range.
constexpr const char* kFieldDataFormat = "%-10d%-30.30s\r\n";

// A summary row is cut to its fixed width on purpose (through vsnprintf, which no compiler
// takes for an unintended loss).
void FormatRowText(char* text, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// vsnprintf writes a terminating NUL whenever size is above zero, so a row cut short is still a C
// string.
void FormatRowText(char* text, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, size, format, args);
    va_end(args);
}

// Keeps line inside summaryRows, whose rows are 0 to kMaxFieldDataVariables - 1.
bool ValidLine(int line) {
    return line >= 0 && line < kMaxFieldDataVariables;
}

}  // namespace

// Shares its steps with InitMultiRunSettings, so an object built either way starts as a single run
// with everything cleared.
MultiRunSettings::MultiRunSettings() {
    InitMultiRunSettings(*this);
}

// The kind is set here because Reset leaves it alone.
void InitMultiRunSettings(MultiRunSettings& settings) {
    settings.kind = kSingleRun;
    settings.Reset();
}

// Zeroing the text first leaves no bytes from an earlier line after the NUL. Row n gets the number
// n + 1.
void MultiRunSettings::ResetSummaryRows() {
    for (int n = 0; n < kMaxFieldDataVariables; ++n) {
        MultiRunSummaryRow& row = summaryRows[n];
        std::memset(row.text, 0, sizeof row.text);
        FormatRowText(row.text, sizeof row.text, kNoneFormat, n + 1);
        row.kind = kRowNone;
        row.index = -1;
    }
}

void MultiRunSettings::Reset() {
    variableCount = 0;
    for (MultiRunVariable& variable : componentVariables) variable = MultiRunVariable{};
    ResetSummaryRows();
    for (MultiRunVariable& variable : specialVariables) variable = MultiRunVariable{};
    std::memset(fieldDataFile, 0, sizeof fieldDataFile);
    // Log K and delta H ranges live in the species records, so only rows up to lastIndex that hold
    // a record are cleared.
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        SpeciesRecord* record = gSpeciesTable.records[row].get();
        if (record == nullptr) continue;
        record->logKVariable = 0;
        record->deltaHVariable = 0;
        record->logKStart = 0.0;
        record->deltaHStart = 0.0;
        record->logKEnd = 0.0;
        record->deltaHEnd = 0.0;
        record->logKPoints = 0;
        record->deltaHPoints = 0;
    }
    pendingButtonUpdate = 1;
    titrationPoints = 0;
}

// An out-of-range line returns without touching any row. Otherwise the kind and index are stored
// first, so a row whose index fails its check keeps them with an all-zero text.
void MultiRunSettings::FormatVariableLine(const char* name, int rowKind, int index, int line) {
    if (!ValidLine(line)) return;
    MultiRunSummaryRow& row = summaryRows[line];
    row.kind = static_cast<unsigned char>(rowKind);
    row.index = index;
    std::memset(row.text, 0, sizeof row.text);
    const int number = line + 1;
    const char* label = name != nullptr ? name : "";
    // In a field-data run only the kinds 0 to 3 get a line, and that line carries just the number
    // and name.
    if (kind == kFieldData) {
        if (rowKind >= kRowComponentTotal && rowKind <= kRowSpecial) {
            FormatRowText(row.text, sizeof row.text, kFieldDataFormat, number, label);
        }
        return;
    }
    switch (rowKind) {
        case kRowComponentTotal:
            if (index >= 0 && index < kMaxProblemComponents) {
                const MultiRunVariable& v = componentVariables[index];
                FormatRowText(row.text, sizeof row.text, kTotalFormat, number, label, v.start,
                              v.end, v.points);
            }
            break;
        case kRowLogK:
        case kRowEnthalpy:
            // A species row needs a record at that index, because the range is read from the
            // record.
            if (index >= 0 && index <= gSpeciesTable.lastIndex && gSpeciesTable.records[index]) {
                const SpeciesRecord& r = *gSpeciesTable.records[index];
                if (rowKind == kRowLogK) {
                    FormatRowText(row.text, sizeof row.text, kGeneralFormat, number, label,
                                  r.logKStart, r.logKEnd, r.logKPoints);
                } else {
                    FormatRowText(row.text, sizeof row.text, kGeneralFormat, number, label,
                                  r.deltaHStart, r.deltaHEnd, r.deltaHPoints);
                }
            }
            break;
        case kRowSpecial:
            if (index >= 0 && index < kSpecialVariableCount) {
                const MultiRunVariable& v = specialVariables[index];
                FormatRowText(row.text, sizeof row.text, kGeneralFormat, number, label, v.start,
                              v.end, v.points);
            }
            break;
        default:
            break;
    }
}

void MultiRunSettings::RebuildVariableLines() {
    ResetSummaryRows();
    // Variable numbers count from 1 and rows from 0, so variable 3 goes on row 2. Variable 0 means
    // "not a variable" and is skipped by the callers, and a number past the last row is dropped by
    // ValidLine.
    auto lineOf = [](int variable) { return variable - 1; };
    for (int k = 0; k < kSpecialVariableCount; ++k) {
        const int variable = specialVariables[k].variable;
        if (variable > 0)
            FormatVariableLine(kSpecialVariableNames[k], kRowSpecial, k, lineOf(variable));
    }
    // Only selected components are shown, and never more than componentVariables holds.
    for (int k = 0; k < gComponentTable.selectedCount && k < kMaxProblemComponents; ++k) {
        const int variable = componentVariables[k].variable;
        if (variable <= 0) continue;
        const std::string name =
            std::string("Total Conc. of ") + gComponentTable.problemNames[k].Text();
        FormatVariableLine(name.c_str(), kRowComponentTotal, k, lineOf(variable));
    }
    // A species can take two rows, one for log K and one for delta H.
    for (int k = 0; k <= gSpeciesTable.lastIndex; ++k) {
        const SpeciesRecord* record = gSpeciesTable.records[k].get();
        if (record == nullptr) continue;
        const std::string speciesName(record->name);
        if (record->logKVariable > 0) {
            FormatVariableLine(("LogK of " + speciesName).c_str(), kRowLogK, k,
                               lineOf(record->logKVariable));
        }
        if (record->deltaHVariable > 0) {
            FormatVariableLine(("DelH of " + speciesName).c_str(), kRowEnthalpy, k,
                               lineOf(record->deltaHVariable));
        }
    }
}
