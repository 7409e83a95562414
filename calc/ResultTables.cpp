/*
 * Turns an engine result file into a species table and a variables table, and writes the MultiRun
 * table from a points file. ResultFileConverter::Convert opens the result file, reads its first
 * block, has ConvertedTables create both tables, then adds one block at a time and finishes the
 * tables only when the block count equals the run's observation count. Every failure fills a
 * ConvertOutcome, and tableFailed tells a table error apart from a result-file error.
 * MultiRunVariablesTable reads its rows from the points file, makes the field names unique with
 * UniqueFieldNames and writes one nullable B field per name.
 */
#include "calc/ResultTables.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "base/Utf8Text.h"
#include "calc/ConvertedTables.h"
#include "calc/EngineResultFile.h"
#include "calc/MultiRunPoints.h"
#include "model/ProblemFileCLocale.h"
#include "tablekit/TableBuilder.h"
#include "tablekit/TableKit.h"

namespace {

// Width of each B field of the MultiRun table; each field gets zero decimals.
constexpr unsigned short kRealWidth = 8;
constexpr int kMaxMultiRunFieldName = 20;
// Index where the name part of a summary line begins, so a text of this length or shorter gives an
// empty name.
constexpr std::size_t kSummaryNameOffset = 10;

// The unsigned char cast keeps bytes above 0x7F out of the negative range that toupper does not
// accept; names are compared upper-cased, so names that differ only in case clash.
std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Types 4 and 5 both get 'S', and any other type adds its value to '0': type 2 and name "Ca" give
// "2:Ca".
std::string VariablesColumnName(int type, std::string_view name) {
    const char mark = (type == 4 || type == 5) ? 'S' : static_cast<char>('0' + type);
    return std::string(1, mark) + ":" + std::string(name);
}

// Example: for "ab", "AB" and "Ab", "ab" is kept, "AB" becomes "AB~2", and "Ab" clashes first with
// "AB" and then with "AB~2", so it becomes "Ab~3".
std::vector<std::string> UniqueFieldNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    for (const std::string& name : names) {
        // A name beyond ASCII is cut between its characters, so that the field keeps valid text.
        std::string stored = base::WholeCharacters(name, kStoredFieldNameLength);
        for (int n = 2; taken.count(ToUpper(stored)) != 0; ++n) {
            const std::string suffix = "~" + std::to_string(n);
            // The name is cut shorter by the suffix's length, so the name and its suffix together
            // stay within the stored length.
            stored = base::WholeCharacters(name, kStoredFieldNameLength - suffix.size()) + suffix;
        }
        taken.insert(ToUpper(stored));
        out.push_back(stored);
    }
    return out;
}

ResultFileConverter::ResultFileConverter(std::string speciesTable, std::string variablesTable,
                                         std::string resultFile)
    : speciesTable_(std::move(speciesTable)),
      variablesTable_(std::move(variablesTable)),
      resultFile_(std::move(resultFile)) {}

namespace {

// Sets the flag and returns a copy, so each table error path ends in a single return.
ConvertOutcome TableFailed(ConvertOutcome& outcome) {
    outcome.tableFailed = true;
    return outcome;
}

}  // namespace

// The first block is read, and a file without one is refused, before ConvertedTables is created
// from the open file; a failure before that point leaves tableFailed false.
ConvertOutcome ResultFileConverter::Convert(int observations) {
    ConvertOutcome outcome;
    EngineResultFile file;
    if (!file.OpenResultFile(resultFile_, outcome.error)) return outcome;
    outcome.linesPerObservation = file.LinesPerObservation();
    EngineResultFile::Block read = file.ReadBlock(outcome.error);
    if (read != EngineResultFile::Block::kRead) {
        if (outcome.error.empty())
            outcome.error = "The result file " + resultFile_ + " holds no observation.";
        return outcome;
    }
    ConvertedTables tables(speciesTable_, variablesTable_);
    if (!tables.Create(file, observations, outcome)) return TableFailed(outcome);
    // Each pass counts the block already read, adds it and then reads the next. With observations
    // 3, a fourth block raises the count to 4 and breaks before it is added, so the check below
    // says "more"; a file of two blocks ends with a count of 2 and says "fewer".
    for (; read == EngineResultFile::Block::kRead; read = file.ReadBlock(outcome.error)) {
        if (++outcome.observations > observations) break;
        if (!tables.AddRecords(file, outcome.error)) return TableFailed(outcome);
    }
    // A damaged block ends the conversion with whatever message ReadBlock left in error, before
    // the count is checked.
    if (read == EngineResultFile::Block::kDamaged) return outcome;
    if (outcome.observations != observations) {
        outcome.error = "The result file " + resultFile_ + " holds " +
                        (outcome.observations > observations ? "more" : "fewer") +
                        " observations than the run made (" + std::to_string(observations) + ").";
        return outcome;
    }
    // Finish runs only when the count matches exactly, and ok is set last.
    if (!tables.Finish(outcome.error)) return TableFailed(outcome);
    outcome.ok = true;
    return outcome;
}

// The words come from the 11th character on. "Total" needs a fourth word and "LogK" or "DelH" a
// third; otherwise the first word is kept as it is. If the words are "LogK of Calcite", the name
// is "L:Calcite".
std::string MultiRunFieldName(const std::string& summaryText) {
    std::string part = summaryText.size() > kSummaryNameOffset
                           ? summaryText.substr(kSummaryNameOffset)
                           : std::string();
    std::istringstream words(part);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return "";
    std::string name = w[0];
    if (w[0] == "Total" && w.size() > 3) name = "T:" + w[3];
    if (w[0] == "LogK" && w.size() > 2) name = "L:" + w[2];
    if (w[0] == "DelH" && w.size() > 2) name = "H:" + w[2];
    return base::WholeCharacters(name, kMaxMultiRunFieldName);
}

MultiRunVariablesTable::MultiRunVariablesTable(std::string tablePath, int rows,
                                               std::vector<std::string> fieldNames,
                                               std::string pointsFile)
    : tablePath_(std::move(tablePath)),
      rows_(rows),
      fieldNames_(std::move(fieldNames)),
      pointsFile_(std::move(pointsFile)) {}

// Row r from the r-th line of the points file that holds numbers: its first values, as many as
// there are columns at most. A value that is not finite is refused: the table would hold it as
// no number the windows, reports and graphs can show.
bool MultiRunVariablesTable::ReadValues(std::vector<std::vector<double>>& values,
                                        std::string& error) const {
    std::ifstream points(pointsFile_, std::ios::binary);
    if (!points) {
        error = "The points file " + pointsFile_ + " cannot be read.";
        return false;
    }
    // The locale guard lives for the whole loop, so every line is parsed under it.
    ProblemFileCLocale cLocale;
    const int columns = static_cast<int>(fieldNames_.size());
    long number = 0;
    // The loop stops when rows_ rows are filled or the file ends. number counts every line,
    // including lines that give no values, so a message names the file's own line.
    for (std::string line; static_cast<int>(values.size()) < rows_ && std::getline(points, line);) {
        ++number;
        PointsLineValues read = ReadPointsLine(line, columns);
        const bool notFinite = read.stop == PointsLineValues::Stop::kNotFinite;
        if (notFinite || read.stop == PointsLineValues::Stop::kTooLarge) {
            // The column is one past the values already read from that line, which is the value
            // that was refused.
            error = "The points file " + pointsFile_ + " holds \"" + read.text + "\" on line " +
                    std::to_string(number) + " in column " +
                    std::to_string(read.values.size() + 1) +
                    (notFinite ? ", a number that is infinite or not a number."
                               : ", a number too large (at most 1.797E+308).");
            return false;
        }
        // A line without values takes no row.
        if (!read.values.empty()) values.push_back(std::move(read.values));
    }
    return true;
}

bool MultiRunVariablesTable::Write(std::string& error) {
    std::vector<std::vector<double>> values;
    if (!ReadValues(values, error)) return false;
    const std::vector<std::string> stored = UniqueFieldNames(fieldNames_);
    std::vector<FIELD4INFO> fields;
    for (const std::string& name : stored)
        fields.push_back(NullableField(name.c_str(), 'B', kRealWidth, 0));
    fields.push_back(FIELD4INFO{});
    tablekit::TableBuilder table;
    if (!table.Create(tablePath_, fields.data(), nullptr)) {
        error = TableMessage(table, tablePath_ + " cannot be created");
        return false;
    }
    // All rows_ records are written even when the points file gave fewer rows, and missing rows or
    // missing trailing values become null. Field numbers start at 1, hence j + 1.
    for (int r = 0; r < rows_; ++r) {
        if (table.Append() == nullptr) {
            error = TableMessage(table, tablePath_ + " cannot take a record");
            return false;
        }
        for (std::size_t j = 0; j < stored.size(); ++j) {
            const tablekit::BuiltField& field = table.Field(static_cast<int>(j + 1));
            const bool have = r < static_cast<int>(values.size()) && j < values[r].size();
            if (have)
                table.SetNumber(field, values[r][j]);
            else
                table.SetNull(field);
        }
    }
    return FinishTable(table, tablePath_, false, error);
}

bool WriteMultiRunTable(const std::string& tablePath, const std::vector<std::string>& fieldNames,
                        const std::string& pointsFile, int rows, std::string& error) {
    MultiRunVariablesTable table(tablePath, rows, fieldNames, pointsFile);
    return table.Write(error);
}
