/*
 * Turns the MultiRun variable ranges, kept in gMultiRunSettings and in the species table, into the
 * points file, and checks a field-data file against the chosen number of columns. GatherRanges
 * collects each variable's start, end and point count by variable number. WriteMultiRunPointsTo
 * validates these ranges, builds one text line per observation, and saves the text only after
 * every check has passed. ReadPointsLine parses the leading numbers of one line.
 * FieldDataFileRefusal uses it, and MultiRunSetUpRefusal calls FieldDataFileRefusal for Field Data
 * runs after the variable count check.
 */
#include "calc/MultiRunPoints.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "base/FileCloser.h"
#include "base/Folder.h"
#include "calc/MultiRunVariables.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemFileFieldData.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// This value is written for a component total that would otherwise be exactly 0, and for a
// negative total that may not be negative.
constexpr double kZeroTotalStandIn = 1e-18;

double NonZero(double value) {
    return value == 0.0 ? kZeroTotalStandIn : value;
}

// The ranges of variables 1 to kMaxMultiRunVariables (index 0 unused), later sources overwriting
// earlier ones.
std::vector<MultiRunPointRange> GatherRanges() {
    // The vector is indexed by variable number, so slot 0 is never filled and numbers outside
    // 1..kMaxMultiRunVariables are dropped.
    std::vector<MultiRunPointRange> ranges(kMaxMultiRunVariables + 1);
    auto put = [&ranges](int variable, const MultiRunPointRange& range) {
        if (variable >= 1 && variable <= kMaxMultiRunVariables) ranges[variable] = range;
    };
    for (const MultiRunVariable& v : gMultiRunSettings.specialVariables)
        if (v.variable != 0) put(v.variable, {v.start, v.end, v.points, false, false});
    // Only the selected components are read, and never more than the component limit.
    for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
        const MultiRunVariable& v = gMultiRunSettings.componentVariables[c];
        if (v.variable != 0)
            put(v.variable, {NonZero(v.start), NonZero(v.end), v.points, true,
                             TotalMayBeNegative(gComponentTable.componentIds[c])});
    }
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        if (r != nullptr && r->logKVariable != 0)
            put(r->logKVariable, {r->logKStart, r->logKEnd, r->logKPoints, false, false});
    }
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        if (r != nullptr && r->deltaHVariable != 0)
            put(r->deltaHVariable, {r->deltaHStart, r->deltaHEnd, r->deltaHPoints, false, false});
    }
    return ranges;
}

void AppendLine(std::string& text, const std::vector<double>& values) {
    char field[64];
    for (double value : values) {
        // Each value takes one formatted field with no separator added here; kPointsValueFormat
        // alone sets the spacing.
        std::snprintf(field, sizeof field, kPointsValueFormat, value);
        text += field;
    }
    text += '\n';
}

}  // namespace

bool TotalMayBeNegative(int componentId) {
    return componentId == kProtonId || componentId == kElectronId;
}

std::string MultiRunPointsMessage(int result) {
    switch (result) {
        case kPointsWritten:
            return "";
        case kPointsTooManyObservations:
            return "Error: A multirun analysis can have at most 9999 observations.  Reduce the "
                   "number of points.";
        case kPointsValueNotWritable:
            return "Error: A MultiRun range has a start or end that is not a number, or one "
                   "too large to be written.  Go to Multi_run Manager and Re-enter.";
        case kPointsTwoWayThreeVariables:
            return gMessageTable[MSG_TOO_MANY_VARIABLES];
        default:
            // Any other result is taken as a message-table index; one outside the table gives an
            // empty message.
            return result >= 0 && result < kMessageCount ? gMessageTable[result] : "";
    }
}

double RangeValue(const MultiRunPointRange& range, int k) {
    // The last point is the end itself, not start plus a sum of steps, so rounding never shifts
    // it. Example: start 0, end 1 and 5 points give a step of 0.25 and values 0, 0.25, 0.5, 0.75,
    // 1, with k=0 becoming 1e-18 for a total. With 1 point no step is computed, and every k gives
    // the end.
    double value = range.end;
    if (k < range.points - 1) {
        const double step = (range.end - range.start) / (range.points - 1);
        value = range.start + k * step;
    }
    if (range.componentTotal && (value == 0.0 || (value < 0.0 && !range.mayBeNegative)))
        value = kZeroTotalStandIn;
    return value;
}

int WriteMultiRunPointsTo(const base::Folder& folder, const std::string& name,
                          std::string* reason) {
    const int n = gMultiRunSettings.variableCount;
    // Every check runs before any text is built, so a refused set-up leaves the file untouched.
    if (n <= 0) return MSG_MULTIRUN_NO_VARIABLE;
    const bool twoWay = gMultiRunSettings.kind == kTwoWayAnalysis;
    if (n > kMaxMultiRunVariables || (twoWay && n > kMaxTwoWayVariables))
        return kPointsTwoWayThreeVariables;
    const std::vector<MultiRunPointRange> ranges = GatherRanges();
    // Each check covers all the variables before the next check starts. A range with too few
    // points is therefore reported even when an earlier variable has start equal to end.
    for (int v = 1; v <= n; ++v)
        if (ranges[v].points < 2) return MSG_MULTIRUN_ZERO_POINTS;
    for (int v = 1; v <= n; ++v)
        if (ranges[v].start == ranges[v].end) return MSG_MULTIRUN_SAME_POINTS;
    for (int v = 1; v <= n; ++v)
        if (!PointsFileCarries(ranges[v].start) || !PointsFileCarries(ranges[v].end))
            return kPointsValueNotWritable;
    // A two-way analysis of two variables writes one line per pair of points; otherwise the line
    // count is variable 1's points. Example: 100 by 100 points gives 10000 lines, which exceeds
    // 9999 and is refused.
    const long outer = twoWay && n == 2 ? ranges[2].points : 1;
    const long inner = ranges[1].points;
    if (inner * outer > kMaxRunObservations) return kPointsTooManyObservations;

    // Keeps the C locale in force while the values are formatted.
    ProblemFileCLocale cLocale;
    std::string text;
    std::vector<double> values(static_cast<std::size_t>(n));
    if (twoWay) {
        // Variable 1 changes fastest. With 3 and 2 points, the lines are (v1[0],v2[0]),
        // (v1[1],v2[0]), (v1[2],v2[0]), then the same three with v2[1].
        for (long j = 0; j < outer; ++j) {
            for (long i = 0; i < inner; ++i) {
                values[0] = RangeValue(ranges[1], static_cast<int>(i));
                if (n == 2) values[1] = RangeValue(ranges[2], static_cast<int>(j));
                AppendLine(text, values);
            }
        }
    } else {
        for (long k = 0; k < inner; ++k) {
            // Line k holds point k of every variable. A variable with fewer points than variable 1
            // repeats its end on the remaining lines.
            for (int v = 1; v <= n; ++v)
                values[static_cast<std::size_t>(v - 1)] =
                    RangeValue(ranges[v], static_cast<int>(k));
            AppendLine(text, values);
        }
    }
    // On failure, the save's reason text is passed back and the device error number is returned.
    const platform::SaveOutcome saved = platform::SaveOwnFile(folder, name, text);
    if (!saved) {
        if (reason != nullptr) *reason = saved.reason;
        return MSG_DEVICE_ERROR;
    }
    return kPointsWritten;
}

int WriteMultiRunPointsTo(const std::string& path, std::string* reason) {
    base::Folder folder;
    std::string name;
    // The path is split into its folder and its file name. If the folder cannot be opened, errno
    // supplies the reason text.
    if (!folder.OpenFolderOf(path, name)) {
        if (reason != nullptr) *reason = platform::WriteErrorText(errno);
        return MSG_DEVICE_ERROR;
    }
    return WriteMultiRunPointsTo(folder, name, reason);
}

int WriteMultiRunPoints() {
    return WriteMultiRunPointsTo(
        JoinDirectoryAndName(gRunConfiguration.outputPath, gPointsFileName));
}

PointsLineValues ReadPointsLine(const std::string& line, int columns) {
    PointsLineValues read;
    const char* p = line.c_str();
    for (int v = 0; v < columns; ++v) {
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // strtod skips leading blanks itself. If it consumes nothing, the line has ended or text
        // stands where a number was expected.
        if (end == p) {
            read.stop = PointsLineValues::Stop::kText;
            break;
        }
        // On a rejected number p is not advanced, so the text captured below is the offending
        // number itself.
        if (!std::isfinite(value)) {
            read.stop = PointsLineValues::Stop::kNotFinite;
            break;
        }
        if (!PointsFileCarries(value)) {
            read.stop = PointsLineValues::Stop::kTooLarge;
            break;
        }
        read.values.push_back(value);
        p = end;
    }
    if (read.stop == PointsLineValues::Stop::kComplete) return read;
    while (*p == ' ' || *p == '\t') ++p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && read.text.size() < 32)
        read.text += *p++;
    return read;
}

std::string FieldDataFileRefusal(const std::string& path, int columns) {
    ProblemFileCLocale cLocale;
    // The file is opened in binary, so a CRLF line keeps its '\r' until it is stripped below.
    std::ifstream in(path, std::ios::binary);
    long number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const PointsLineValues read = ReadPointsLine(line, columns);
        const int values = static_cast<int>(read.values.size());
        const bool tooLarge = read.stop == PointsLineValues::Stop::kTooLarge;
        // A line with no leading number counts as a heading, and a line with every column filled
        // passes. A number too large for the file fails wherever it stands.
        if (!tooLarge && (values == 0 || values == columns)) continue;
        const std::string& text = read.text;
        char message[240];
        // values + 1 is the 1-based column where reading stopped: two numbers followed by "x"
        // report column 3.
        if (tooLarge) {
            std::snprintf(message, sizeof message,
                          "Error: Line %ld of your field data holds \"%s\" in column %d, a "
                          "number too large for the engine (at most 1.797E+308).  Correct the "
                          "file.",
                          number, text.c_str(), values + 1);
        } else if (text.empty()) {
            // Empty text means the line simply ran out of numbers.
            std::snprintf(message, sizeof message,
                          "Error: Line %ld of your field data holds %d number%s, but %d columns "
                          "are chosen.  Give every sample a number in each chosen column.",
                          number, values, values == 1 ? "" : "s", columns);
        } else {
            std::snprintf(message, sizeof message,
                          "Error: Line %ld of your field data holds \"%s\" where column %d needs "
                          "a number.  Correct the file.",
                          number, text.c_str(), values + 1);
        }
        // Only the first bad line is reported.
        return message;
    }
    return {};
}

std::string MultiRunSetUpRefusal() {
    // The count check comes first. The file is read only for Field Data, with one column per
    // variable.
    if (std::string refusal = VariableCountRefusal(); !refusal.empty()) return refusal;
    if (gMultiRunSettings.kind != kFieldData) return {};
    return FieldDataFileRefusal(gMultiRunSettings.fieldDataFile, gMultiRunSettings.variableCount);
}
