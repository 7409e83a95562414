#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/csolver.h"

/// Species ids and values the engine writes into a result file ("1dex.<component id>").
constexpr int kResultLineLength = 83;  ///< characters of a result line before "\n"
/// Most lines of one observation's block, the count line's highest value.
constexpr int kMaxLinesPerObservation = engine::kMaxLinesPerObservation;
constexpr double kMissingResultValue = engine::kMissingValue;  ///< a value the engine has not got
constexpr int kPseudoLineType = 7;     ///< the engine's total/sorbed/dissolved lines
constexpr int kComponentLineType = 1;  ///< a component's own (free) line
constexpr int kResultValueCount = 5;   ///< conc, log C, log K, % of total, coefficient
constexpr int kResultNameLength = engine::kSpeciesNameLength;  ///< from position 13 on

/// One result line, cut out of its 83 characters by position.
struct EngineResultLine {
    int observation = 0;         ///< 1-based observation number
    std::int64_t speciesId = 0;  ///< species id (or a pseudo id for type 7)
    std::string_view name;       ///< the 20 characters of the name, trailing blanks kept
    int type = 0;                ///< species type 1 to 6, or 7 for the pseudo lines
    double values[kResultValueCount] = {};
};

/// The identity of a line within its observation: its species id, with the pseudo lines and
/// the components apart from the species (a species id may equal a pseudo id, and a component
/// shares its id with the species made of it alone, a fixed water or a pH).
inline std::int64_t ResultLineKey(const EngineResultLine& line) {
    const int kind = line.type == kPseudoLineType ? 1 : line.type == kComponentLineType ? 2 : 0;
    return line.speciesId * 3 + kind;
}

/// The mark of value v (1 to 5) among the fields of a line that changed from one block to the
/// next; the one after the last value's marks the line's species id, name or type.
constexpr unsigned ResultValueBit(int value) {
    return 1u << (value - 1);
}

/// Cuts one line of a result file (line end removed; the name is left pointing into text);
/// false, with the reason, when a field does not hold what its position must, a value is not
/// finite or the name holds a control byte.
bool ParseResultLine(std::string_view text, EngineResultLine& line, std::string& why);

/// "1dex." followed by the component id.
std::string ResultFileName(int componentId);

namespace resultline {

/// Character positions of a line's fields, counted from 0 (first, one past the last).
struct FieldSpan {
    int first;
    int end;
};
inline constexpr FieldSpan kObservationField = {0, 4};
inline constexpr FieldSpan kSpeciesIdField = {4, 12};
inline constexpr FieldSpan kNameField = {13, 13 + kResultNameLength};
inline constexpr FieldSpan kTypeField = {34, 35};
inline constexpr FieldSpan kValueFields[kResultValueCount] = {
    {36, 48}, {48, 59}, {59, 67}, {67, 75}, {75, 83}};

inline std::string_view Cut(std::string_view text, FieldSpan span) {
    return text.substr(static_cast<std::size_t>(span.first),
                       static_cast<std::size_t>(span.end - span.first));
}

/// The observation number a block's lines are expected to have, with its text as the engine
/// writes it; a line that holds that text has that number.
struct ExpectedObservation {
    int number = 0;  ///< 0 for a number the field cannot hold
    char text[kObservationField.end] = {};
};
ExpectedObservation Expect(int number);

/// Cuts the line, which is followed by at least kResultFieldPadding readable bytes; a field whose
/// bytes are those of previous (the same line of the observation before, which gave line its
/// present values; empty for none) keeps its value. False, with the reason, as ParseResultLine.
bool ParseLineAgainst(std::string_view text, std::string_view previous,
                      const ExpectedObservation& expected, EngineResultLine& line,
                      std::string& why);

}  // namespace resultline
