#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ProblemLimits.h"

/// Version of the problem file layout that the writer produces.
constexpr int kProblemFileVersion = 3;
/// Oldest problem file layout the reader accepts.
constexpr int kOldestProblemFileVersion = 1;
/// Most components a problem holds (one column each).
constexpr int kProblemMaxComponents = kMaxProblemComponents;
/// Most species a problem holds.
constexpr int kProblemMaxSpecies = kMaxSpecies;
/// Most MultiRun variables of a field-data run (one per column of its file).
constexpr int kProblemMaxVariables = kMaxFieldDataVariables;
/// Most MultiRun variables of a titration or two-way analysis (one range each).
constexpr int kProblemMaxRangeVariables = kMaxMultiRunVariables;
/// Largest MultiRun variable number of the temperature, the surface area or the solids
/// concentration: the options line holds each in one character.
constexpr int kLargestSpecialVariable = 9;
/// Component / coefficient pairs written per species line.
constexpr int kProblemCoefficientPairs = kMaxSpeciesComponents;
/// Characters of a species name field.
constexpr int kProblemSpeciesNameWidth = kSpeciesNameLength;
/// Longest path token of the MultiRun line (the field-data path, 499 characters).
constexpr int kProblemPathTokenMax = 499;
/// Longest component name token of a component line.
constexpr int kProblemComponentNameMax = kComponentNameLength;
/// Largest problem file the reader takes in, in bytes; anything longer is not a problem file.
constexpr std::size_t kProblemFileMaxBytes = 4 * 1024 * 1024;

/// One MultiRun range of the MultiRun line: start, end and number of points.
struct ProblemRange {
    double start = 0.0;
    double end = 0.0;
    int points = 0;
};

/// The options line, field by field (values as written, after the writer's substitutions).
struct ProblemOptions {
    int temperatureVariable = 0;       ///< MultiRun variable number of the temperature, 0 to 9
    double temperature = 25.0;         ///< degrees Celsius
    int temperatureCorrections = 0;    ///< 0 off, 1 on (version 3)
    int surfaceModel = 0;              ///< 0 none, 1 to 4
    int surfaceAreaVariable = 0;       ///< MultiRun variable number of the surface area, 0 to 9
    double surfaceArea = 0.0;          ///< m2/g
    int solidsVariable = 0;            ///< MultiRun variable of the solids concentration, 0 to 9
    double solidsConcentration = 0.0;  ///< g/l
    double capacitance1 = 0.0;
    double capacitance2 = 0.0;
    int ionicStrengthMode = 0;  ///< 0 off, 1 calculated, -1 fixed
    double massBalanceEpsilon = 0.0001;
    double reportThreshold = 0.01;
    int maxIterations = 100;
    double ionicStrengthEpsilon = 0.0005;
    double fixedIonicStrength = 0.0;  ///< version 3
    int phByElectroneutrality = 0;    ///< version 3
};

/// One line of the component section.
struct ProblemComponentLine {
    int id = 0;          ///< component id, 1 to 200
    double guess = 0.0;  ///< starting guess (log10), written for the engine, not read back
    int variable = 0;    ///< MultiRun variable number of the column's total, 0 to 25
    double total = 0.0;  ///< total concentration, mol/L
    std::string name;    ///< component name, at most 12 characters, no blanks
    int charge = 0;
    double value4 = 0.0;  ///< the component list file's fourth column
    double value5 = 0.0;  ///< the component list file's fifth column
};

/// One component / coefficient pair of a species line; component id 0 marks an unused pair.
struct ProblemCoefficient {
    int componentId = 0;
    double coefficient = 0.0;
};

/// One line of a species section.
struct ProblemSpeciesLine {
    std::uint32_t id = 0;
    std::string name;  ///< exactly as stored in the record (a leading blank stays a blank)
    int logKVariable = 0;
    double logK = 0.0;
    std::array<ProblemCoefficient, kProblemCoefficientPairs> coefficients{};
    int deltaHVariable = 0;
    double deltaH = 0.0;
    int state = 0;  ///< edit state 0 to 3
};

/// The species of one type, in row order.
struct ProblemSpeciesGroup {
    int type = 0;  ///< species type 2 to 6
    std::vector<ProblemSpeciesLine> species;
};

/// Which form of the MultiRun line's name token a text takes.
enum class ProblemTarget {
    ProblemFile,  ///< a saved problem: the field-data path (kind 3) or the points-file name
    EngineInput   ///< the engine input: always the points-file name
};

/// The content of a problem file, line by line, independent of the problem records.
struct ProblemImage {
    int version = kProblemFileVersion;
    int multiRunKind = 0;   ///< 0 single run, 1 titration, 2 two-way analysis, 3 field data
    int variableCount = 0;  ///< number of MultiRun variables, 0 to 3
    std::string pathToken;  ///< field-data path with its blanks (kind 3), else the points-file name
    std::array<ProblemRange, kProblemMaxRangeVariables> ranges{};
    ProblemOptions options;
    std::vector<ProblemComponentLine> components;
    std::vector<ProblemSpeciesGroup> groups;
};

/// Result of parsing a problem file text.
struct ProblemParseResult {
    bool ok = false;
    int line = 0;        ///< 1-based line of the first fault (0 when ok)
    std::string reason;  ///< what was wrong there, for logs and tests
};

/// Writes the image as version-3 text, every template exact; `target` picks the name token's form.
std::string FormatProblemImage(const ProblemImage& image, ProblemTarget target);

/// How the fields of a line are found.
enum class ProblemLayout {
    ColumnsOrScanned,  ///< at the writer's columns, else as scanf reads them (File > Open)
    Scanned            ///< only as scanf reads them, as the engine does
};

/// Parses a problem file of version 1 to 3 (LF or CRLF line ends) into `image`; validates
/// every field's type and range and the file's structure down to its two closing empty lines.
/// A line is read at the writer's columns when it can be, so that numbers which fill their
/// fields are read as written; otherwise as scanf reads it.
ProblemParseResult ParseProblemImage(std::string_view text, ProblemImage& image,
                                     ProblemLayout layout = ProblemLayout::ColumnsOrScanned);

/// Where a formatted image does not read back as written: a line and what it holds.
struct ProblemWriteCheck {
    bool ok = true;
    int line = 0;       ///< 1-based line of the text that reads back otherwise
    std::string owner;  ///< what the line holds ("the options", "component CO3", "species OH")
};

/// Checks that the text of `image` for `target` reads back, as scanf reads it, to the same text:
/// a value that does not fit its field (a log K of 10001 running into its variable number, a
/// charge of -10, a name with a blank, a number that is not finite) fails on its line.
ProblemWriteCheck CheckProblemImageReadsBack(const ProblemImage& image, ProblemTarget target);
