#pragma once

#include "engine/csolver.h"
#include "model/ComponentTable.h"

/// Kinds of run: those of the engine input's MultiRun line, taken from the engine's contract.
enum MultiRunKind : int {
    kSingleRun = engine::kSingleRun,
    kTitration = engine::kTitration,
    kTwoWayAnalysis = engine::kTwoWayAnalysis,
    kFieldData = engine::kFieldData,
};

/// What a MultiRun summary row describes.
enum MultiRunRowKind : unsigned char {
    kRowComponentTotal = 0,
    kRowLogK = 1,
    kRowEnthalpy = 2,
    kRowSpecial = 3,
    kRowNone = 255,
};

/// Index of a special variable in MultiRunSettings::specialVariables.
enum SpecialVariable : int {
    kSpecialTemperature = 0,
    kSpecialSurfaceArea = 1,
    kSpecialSolidsConcentration = 2,
};
/// Number of special variables.
constexpr int kSpecialVariableCount = 3;
/// The special variables' names in the summary and the variable lists, in SpecialVariable order.
inline constexpr const char* kSpecialVariableNames[kSpecialVariableCount] = {
    "Temperature", "Surface Area", "Solids Conc."};
/// Most variables of a two-way analysis.
constexpr int kMaxTwoWayVariables = 2;

/// Size of a summary line's text, line end and NUL included.
constexpr int kSummaryTextSize = 82;

/// One range of a MultiRun variable.
struct MultiRunVariable {
    int variable = 0;  ///< 0 not a variable, else its number from 1
    double start = 0.0;
    double end = 0.0;
    int points = 0;
};

/// One line of the MultiRun Manager's summary list.
struct MultiRunSummaryRow {
    char text[kSummaryTextSize] = {};  ///< the line, ending with CR LF
    unsigned char kind = kRowNone;     ///< MultiRunRowKind
    int index = -1;                    ///< column, species row or special index; -1 none
};

/// The kind of multiple run, its variables and the summary lines.
struct MultiRunSettings {
    /// kind 0, then Reset.
    MultiRunSettings();

    /// Clears every variable (those of the species records too) and gives each summary row
    /// its "NONE" line; kind stays.
    void Reset();
    /// Writes summary row line (0 to 24) for the variable of rowKind at index, named name.
    void FormatVariableLine(const char* name, int rowKind, int index, int line);
    /// Rebuilds all summary rows from the variables of the settings and the species table.
    void RebuildVariableLines();

    int kind = kSingleRun;         ///< MultiRunKind
    int variableCount = 0;         ///< variables chosen
    int pendingButtonUpdate = 0;   ///< a button update the MultiRun Manager still owes
    int titrationPoints = 0;       ///< points common to all variables of a titration
    char fieldDataFile[500] = {};  ///< path of the field-data file
    MultiRunVariable componentVariables[kMaxProblemComponents];  ///< by problem column
    MultiRunVariable specialVariables[kSpecialVariableCount];    ///< SpecialVariable order
    MultiRunSummaryRow summaryRows[kMaxFieldDataVariables];      ///< row n: variable number n + 1

  private:
    void ResetSummaryRows();
};

/// The static constructor's work: kind 0, then Reset.
void InitMultiRunSettings(MultiRunSettings& settings);

/// The process-wide MultiRun settings.
extern MultiRunSettings gMultiRunSettings;
