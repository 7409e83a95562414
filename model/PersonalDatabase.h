#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/ProblemLimits.h"

/// File name of the carry-over species file in the Storage Path, used while the problem's
/// columns are renumbered.
constexpr const char* kCarryOverFileName = "tmp000.tvx";
/// Pairs of component id and coefficient on one species line.
constexpr int kSpeciesFilePairs = kMaxSpeciesComponents;
/// Characters of a species line that a reader looks at.
constexpr int kSpeciesFileLineLimit = 150;
/// Contents of a species file that a reader creates when the file is missing.
constexpr const char* kNewSpeciesFileText = "400000\n";

/// One species line of a species file ("personal.dat" and "tmp000.tvx" alike).
struct SpeciesFileLine {
    unsigned long id = 0;  ///< species id as stored
    int logKVariable = 0;  ///< MultiRun variable number of log K, 0 none
    double logK = 0.0;
    int componentIds[kSpeciesFilePairs] = {};     ///< component ids, 0 for an unused place
    double coefficients[kSpeciesFilePairs] = {};  ///< coefficient of the component beside it
    int deltaHVariable = 0;                       ///< MultiRun variable number of delta H, 0 none
    double deltaH = 0.0;
    int type = 0;      ///< SpeciesType as stored (type 7 is stored as 1)
    std::string name;  ///< at most 20 characters; a leading blank is stored as "~"
};

/// Log K and delta H of a species line lie strictly between minus and plus this bound, so that
/// they fit their fields here and in the problem file ("%9.3lf" after its variable number).
constexpr double kSpeciesFileEnergyBound = 10000.0;
/// Coefficients lie strictly between minus and plus this bound ("%6.2lf" after "%4d" in the
/// problem file: 100.00 would run into its component id).
constexpr double kSpeciesFileCoefficientBound = 100.0;
/// Highest MultiRun variable number of a species line.
constexpr int kSpeciesFileMaxVariable = kMaxFieldDataVariables;

/// What of a species line does not fit its field ("log K", "coefficient", ...); null when
/// every value is finite and fits.
const char* SpeciesFileLineFault(const SpeciesFileLine& line);
/// True when every value of the line is finite and fits its field.
bool SpeciesFileLineFits(const SpeciesFileLine& line);

/// The first line of a species file: the highest species id written, "%6lu\n".
std::string FormatSpeciesFileHeader(unsigned long highest);
/// The text of one species line, "\n" included, in the "C" number format.
std::string FormatSpeciesFileLine(const SpeciesFileLine& line);
/// How closely a reader checks the values of a species line.
enum class SpeciesFileCheck {
    Fields,  ///< finite and within their fields (the personal database, a file from outside)
    Finite   ///< finite only (the carry-over file, which keeps what the problem holds)
};

/// Parses one species line (its line end, "\n" or "\r\n", may be present); false when the text
/// does not hold the numbers of a species line, or one of them is not finite or (with
/// SpeciesFileCheck::Fields) does not fit its field.
bool ParseSpeciesFileLine(std::string_view text, SpeciesFileLine& line,
                          SpeciesFileCheck check = SpeciesFileCheck::Fields);

/// A species file read whole: the first number and the species lines that parse.
struct SpeciesFileContents {
    unsigned long firstNumber = 0;        ///< the number at the start, 0 when there is none
    std::vector<SpeciesFileLine> lines;   ///< in file order
    int skippedLines = 0;                 ///< non-blank lines that are no species line
    std::vector<int> skippedLineNumbers;  ///< their 1-based line numbers
};

/// Splits the text of a species file into its first number and its species lines.
SpeciesFileContents ParseSpeciesFile(std::string_view text,
                                     SpeciesFileCheck check = SpeciesFileCheck::Fields);

/// Replaces the file at path by text through a temporary file in the same directory and a
/// rename, so that the old file stays whole when anything fails; false then, with the reason in
/// plain words in failure when given. An existing file that may not be written is left as it is
/// (false).
bool ReplaceFileContents(const std::string& path, std::string_view text,
                         std::string* failure = nullptr);
