#pragma once

#include <string>
#include <vector>

#include "engine/csolver.h"

namespace base {
class Folder;
}

/// Most observations the engine takes (four digits of a result line).
constexpr long kMaxRunObservations = engine::kMaxObservations;

/// Results of `WriteMultiRunPoints` besides the `gMessageTable` entries 5, 20, 21 and 22.
enum MultiRunPointsResult : int {
    kPointsWritten = 1,                 ///< the file was written
    kPointsTooManyObservations = 100,   ///< the ranges make more than 9999 observations
    kPointsTwoWayThreeVariables = 101,  ///< a two-way analysis of more than 2 variables
    kPointsValueNotWritable = 102,      ///< a start or end the points file cannot carry
};

/// The message of a result of `WriteMultiRunPoints` (empty for kPointsWritten).
std::string MultiRunPointsMessage(int result);

/// One variable's range, as gathered for the points file.
struct MultiRunPointRange {
    double start = 0.0;
    double end = 0.0;
    int points = 0;
    bool componentTotal = false;  ///< a component total: never exactly 0
    bool mayBeNegative = false;   ///< a total that may be below 0 (`TotalMayBeNegative`)
};

/// Whether a component's total may be below 0: that of H(+) (an excess of base) and that of the
/// electron; every other total is an amount of matter.
bool TotalMayBeNegative(int componentId);

/// Value k (0-based) of a range: start + k x step, the last point exactly the end; a component
/// total that would be 0 (or below, for a total that may not be negative) is 1e-18.
double RangeValue(const MultiRunPointRange& range, int k);

/// Writes the points file of a titration or two-way analysis of the current problem to path:
/// one line per observation, each value "%-#12.3lE". Returns 1, or 20 (no variable), 21 (a
/// variable with fewer than 2 points), 22 (start equal to end), 100 (more than 9999
/// observations), 101 (two-way of 3 variables), 102 (a range end the points file cannot carry,
/// `PointsFileCarries`) before anything is written, or 5 when the file cannot be written (the
/// file at path is then as it was; why, in reason).
int WriteMultiRunPointsTo(const std::string& path, std::string* reason = nullptr);
/// As above, the points file made as name in folder, never through a link
/// (`platform::SaveOwnFile`: what stands at the name in a file's place is named in reason).
int WriteMultiRunPointsTo(const base::Folder& folder, const std::string& name,
                          std::string* reason = nullptr);

/// `WriteMultiRunPointsTo` the points file `gPointsFileName` of the Output Path.
int WriteMultiRunPoints();

/// The numbers at the start of one line of a points or field-data file (read in the locale in
/// force: the caller sets the C locale), and why reading stopped short of the columns asked.
struct PointsLineValues {
    enum class Stop {
        kComplete,   ///< the columns asked were read
        kText,       ///< the line ends, or a text stands where a number was looked for
        kNotFinite,  ///< a number that reads as infinity or as no number (nan)
        kTooLarge,   ///< a finite number the points file cannot carry (`PointsFileCarries`)
    };
    std::vector<double> values;  ///< the numbers read, in their order
    Stop stop = Stop::kComplete;
    std::string text;  ///< where reading stopped: what stands there (up to 32 characters)
};

/// Reads up to columns numbers from the start of line, separated by blanks.
PointsLineValues ReadPointsLine(const std::string& line, int columns);

/// What keeps the field-data file at path from a run of columns variables; empty when every line
/// that starts with a number (a sample; other lines are headings) starts with a number for each
/// of the columns, each a number the points file can carry. Otherwise the message names the first
/// line that does not, and what it holds in place of a number (a text, a number too large, or
/// nothing: a short line).
std::string FieldDataFileRefusal(const std::string& path, int columns);

/// What keeps the current MultiRun set-up from a run: more variables than its kind takes (only a
/// damaged problem file holds them), or a field-data file refused by `FieldDataFileRefusal`;
/// empty when nothing does.
std::string MultiRunSetUpRefusal();
