#pragma once

#include <string>

/// Longest field-data path the name field holds.
constexpr int kFieldDataPathLength = 255;

/// Most variables of a kind of run: kMaxMultiRunVariables for a titration, kMaxTwoWayVariables
/// for a two-way analysis, kMaxFieldDataVariables for field data, 0 for a single run.
int MultiRunVariableLimit(int kind);

/// The message that refuses one more variable of the current kind; empty when one may be added.
std::string MoreVariablesRefusal();

/// The message that refuses a run of more variables than the current kind takes (a damaged
/// problem file); empty when the count is within the limit.
std::string VariableCountRefusal();

/// Adds variable number variableCount + 1 of rowKind (component column, species row or special
/// index) with its range and summary line named name. A special whose number would not fit its
/// one-character field of the engine input is refused: the message, nothing changed.
std::string AddMultiRunVariable(int rowKind, int index, const std::string& name, double start,
                                double end, int points);

/// Removes the variable of summary line (0-based) and renumbers those after it.
void RemoveVariable(int line);

/// Changes the range of the variable of summary line; in a titration a change of the first line's
/// points gives every variable those points.
void EditMultiRunVariable(int line, double start, double end, int points);

/// The summary text of the current kind and its variables (lines end with CR LF).
std::string MultiRunSummaryText();

/// The number, start, end and points of the variable of rowKind at index; all null when none.
struct VariableSlot {
    int* number = nullptr;
    double* start = nullptr;
    double* end = nullptr;
    int* points = nullptr;
};

/// The variable of rowKind (a summary row kind) at index: a component column, a species row or a
/// special.
VariableSlot SlotOf(int rowKind, int index);
