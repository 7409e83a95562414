/*
 * Keeps the list of MultiRun variables in gMultiRunSettings and in the species table consistent as
 * variables are added, removed and edited. Each variable lives in a slot, found through SlotOf,
 * that holds its 1-based number, start, end and points. The settings' summary rows map each line
 * to its slot's row kind and index. Every change also sets pendingButtonUpdate so the manager
 * redraws, and MultiRunSummaryText builds the text the manager shows.
 */
#include "calc/MultiRunVariables.h"

#include <algorithm>
#include <cstdio>

#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemLimits.h"
#include "model/SpeciesTable.h"

namespace {

// The columns are 10, 30 (names cut to 30), 15, 15 and 9 characters wide, and each line ends in CR
// LF.
constexpr const char* kHeaderFormat = "%-10s%-30.30s%-15s%-15s%-9s\r\n";
constexpr int kNameBufferSize = 82;

}  // namespace

VariableSlot SlotOf(int rowKind, int index) {
    MultiRunSettings& s = gMultiRunSettings;
    // The slot's pointers lead into the settings or into a species record, so writing through them
    // changes the problem directly.
    auto of = [](MultiRunVariable& v) {
        return VariableSlot{&v.variable, &v.start, &v.end, &v.points};
    };
    switch (rowKind) {
        case kRowComponentTotal:
            if (index >= 0 && index < kMaxProblemComponents) return of(s.componentVariables[index]);
            break;
        case kRowSpecial:
            if (index >= 0 && index < kSpecialVariableCount) return of(s.specialVariables[index]);
            break;
        case kRowLogK:
        case kRowEnthalpy:
            if (index >= 0 && index <= gSpeciesTable.lastIndex && gSpeciesTable.records[index]) {
                SpeciesRecord& r = *gSpeciesTable.records[index];
                return rowKind == kRowLogK
                           ? VariableSlot{&r.logKVariable, &r.logKStart, &r.logKEnd, &r.logKPoints}
                           : VariableSlot{&r.deltaHVariable, &r.deltaHStart, &r.deltaHEnd,
                                          &r.deltaHPoints};
            }
            break;
        default:
            break;
    }
    // An out-of-range index, an unknown kind or an empty species row gives the empty slot. The
    // callers in this file detect it by a null number.
    return {};
}

int MultiRunVariableLimit(int kind) {
    switch (kind) {
        case kTitration:
            return kMaxMultiRunVariables;
        case kTwoWayAnalysis:
            return kMaxTwoWayVariables;
        case kFieldData:
            return kMaxFieldDataVariables;
        default:
            // Single Run and any unknown kind take no variables.
            return 0;
    }
}

std::string MoreVariablesRefusal() {
    const int kind = gMultiRunSettings.kind;
    // Below the limit nothing is refused. At or above it the message depends on the kind, and
    // Single Run still returns empty.
    if (gMultiRunSettings.variableCount < MultiRunVariableLimit(kind)) return {};
    const int message = kind == kTitration        ? MSG_TOO_MANY_TITRANTS
                        : kind == kTwoWayAnalysis ? MSG_TOO_MANY_VARIABLES
                                                  : MSG_TOO_MANY_COLUMNS;
    return kind == kSingleRun ? std::string() : MessageText(message);
}

std::string VariableCountRefusal() {
    // Unlike MoreVariablesRefusal, this allows reaching the limit; only a count above it is
    // refused.
    if (gMultiRunSettings.variableCount <= MultiRunVariableLimit(gMultiRunSettings.kind)) return {};
    return MoreVariablesRefusal();
}

std::string AddMultiRunVariable(int rowKind, int index, const std::string& name, double start,
                                double end, int points) {
    MultiRunSettings& s = gMultiRunSettings;
    const VariableSlot slot = SlotOf(rowKind, index);
    // A missing slot, or one that already has a number, cannot take a new number.
    if (slot.number == nullptr || *slot.number != 0) return "This variable cannot be selected.\n";
    const std::string refusal = MoreVariablesRefusal();
    if (!refusal.empty()) return refusal;
    const int number = s.variableCount + 1;
    static_assert(kLargestSpecialVariable == 9, "the refusal names the largest number");
    // Example: with 9 variables already chosen, the next would be number 10, so Temperature is
    // refused.
    if (rowKind == kRowSpecial && number > kLargestSpecialVariable)
        return "Temperature, Surface Area and Solids Conc. must be among the first 9 variables.\n";
    // In a titration all variables share one point count. The first variable sets it and later
    // ones take it, so asking for 5 after a first variable of 11 gives 11.
    if (s.kind == kTitration) {
        if (s.variableCount == 0) s.titrationPoints = points;
        points = s.titrationPoints;
    }
    // 2 marks the first variable and 1 any later one; the manager only tests whether the value is
    // nonzero.
    s.pendingButtonUpdate = s.variableCount == 0 ? 2 : 1;
    s.variableCount = number;
    *slot.number = number;
    *slot.start = s.kind == kFieldData ? 0.0 : start;
    *slot.end = s.kind == kFieldData ? 0.0 : end;
    *slot.points = s.kind == kFieldData ? 0 : points;
    char text[kNameBufferSize] = {};
    // The name is cut to 81 characters plus the terminator before the line is formatted at index
    // number-1.
    std::snprintf(text, sizeof text, "%s", name.c_str());
    s.FormatVariableLine(text, rowKind, index, number - 1);
    return {};
}

void RemoveVariable(int line) {
    MultiRunSettings& s = gMultiRunSettings;
    if (line < 0 || line >= s.variableCount) return;
    const MultiRunSummaryRow& row = s.summaryRows[line];
    if (row.kind == kRowNone) return;
    const VariableSlot removed = SlotOf(row.kind, row.index);
    if (removed.number == nullptr) return;
    const int number = *removed.number;
    *removed.number = 0;
    *removed.start = *removed.end = 0.0;
    *removed.points = 0;
    // Each later line whose number is above the removed one drops by one: removing 2 from 1, 2, 3,
    // 4 leaves 1, 2, 3.
    for (int i = line + 1; i < s.variableCount; ++i) {
        const VariableSlot later = SlotOf(s.summaryRows[i].kind, s.summaryRows[i].index);
        if (later.number != nullptr && *later.number > number) --*later.number;
    }
    s.variableCount = std::max(0, s.variableCount - 1);
    // With no variables left, the next titration variable sets the shared point count afresh.
    if (s.variableCount == 0) s.titrationPoints = 0;
    // The lines are rebuilt only after renumbering, so they show the new numbers.
    s.RebuildVariableLines();
    // 3 marks the list becoming empty and 1 a shorter list.
    s.pendingButtonUpdate = s.variableCount == 0 ? 3 : 1;
}

void EditMultiRunVariable(int line, double start, double end, int points) {
    MultiRunSettings& s = gMultiRunSettings;
    if (line < 0 || line >= s.variableCount) return;
    const MultiRunSummaryRow& row = s.summaryRows[line];
    const VariableSlot slot = SlotOf(row.kind, row.index);
    if (slot.number == nullptr) return;
    *slot.start = start;
    *slot.end = end;
    if (s.kind == kTitration) {
        if (line == 0) s.titrationPoints = points;
        for (int i = 0; i < s.variableCount; ++i) {
            const VariableSlot v = SlotOf(s.summaryRows[i].kind, s.summaryRows[i].index);
            if (v.points != nullptr) *v.points = s.titrationPoints;
        }
    } else {
        *slot.points = points;
    }
    s.RebuildVariableLines();
    s.pendingButtonUpdate = 1;
}

std::string MultiRunSummaryText() {
    const MultiRunSettings& s = gMultiRunSettings;
    char line[200];
    std::string text;
    switch (s.kind) {
        case kTitration:
        case kTwoWayAnalysis:
            std::snprintf(line, sizeof line, kHeaderFormat,
                          s.kind == kTitration ? "Titrant" : "Variable", "Name", "Start", "End",
                          "Points");
            text = line;
            break;
        case kFieldData:
            std::snprintf(line, sizeof line, "%-10s%-30.30s\r\n", "Column", "Name");
            text = line;
            break;
        default:
            return "Single Run: No Data Summary Required\r\n";
    }
    const int lines = MultiRunVariableLimit(s.kind);
    // As many rows as the kind allows are appended, whatever the current variable count.
    for (int n = 0; n < lines; ++n) text += s.summaryRows[n].text;
    return text;
}
