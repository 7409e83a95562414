#include "calc/EngineResultLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/Utf8Text.h"
#include "calc/ResultNumberFields.h"

namespace resultline {
namespace {

// True when the field holds the same bytes in both lines.
template <FieldSpan kSpan>
[[gnu::always_inline]] inline bool Same(std::string_view text, std::string_view previous) {
    return !previous.empty() &&
           std::memcmp(text.data() + kSpan.first, previous.data() + kSpan.first,
                       kSpan.end - kSpan.first) == 0;
}

// A name goes into the tables and onto the screen as it stands: a byte below a blank, or DEL, is
// damage, and so are bytes past ASCII that are not UTF-8 (a name in UTF-8 is the user's). The
// reason, or null for a sound name.
const char* NameDamage(std::string_view name) {
    bool pastAscii = false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "its name holds a control byte";
        pastAscii |= byte >= 0x80;
    }
    if (pastAscii && !base::IsValidUtf8(name)) return "its name holds bytes that are not UTF-8";
    return nullptr;
}

// The observation number, species id, name and type of the line.
bool ParseIdentity(std::string_view text, std::string_view previous,
                   const ExpectedObservation& expected, EngineResultLine& line, std::string& why) {
    if (expected.number > 0 && std::memcmp(text.data(), expected.text, sizeof expected.text) == 0) {
        line.observation = expected.number;
    } else if (!ReadResultWhole(Cut(text, kObservationField), line.observation) ||
               line.observation < 1) {
        why = "its observation number cannot be read";
        return false;
    }
    if (!Same<kSpeciesIdField>(text, previous) &&
        (!ReadResultWhole(Cut(text, kSpeciesIdField), line.speciesId) || line.speciesId < 0)) {
        why = "its species id cannot be read";
        return false;
    }
    line.name = Cut(text, kNameField);
    if (!Same<kNameField>(text, previous)) {
        if (const char* damage = NameDamage(line.name)) {
            why = damage;
            return false;
        }
    }
    if (!Same<kTypeField>(text, previous) && (!ReadResultWhole(Cut(text, kTypeField), line.type) ||
                                              line.type < 1 || line.type > kPseudoLineType)) {
        why = "its species type is not 1 to 7";
        return false;
    }
    return true;
}

}  // namespace

ExpectedObservation Expect(int number) {
    ExpectedObservation expected;
    std::memset(expected.text, ' ', sizeof expected.text);
    int rest = number;
    for (char* p = expected.text + sizeof expected.text; rest > 0 && p > expected.text; rest /= 10)
        *--p = static_cast<char>('0' + rest % 10);
    if (number > 0 && rest == 0) expected.number = number;
    return expected;
}

bool ParseLineAgainst(std::string_view text, std::string_view previous,
                      const ExpectedObservation& expected, EngineResultLine& line,
                      std::string& why) {
    if (static_cast<int>(text.size()) != kResultLineLength) {
        why = "it has " + std::to_string(text.size()) + " characters instead of " +
              std::to_string(kResultLineLength);
        return false;
    }
    if (!ParseIdentity(text, previous, expected, line, why)) return false;
    // Each value at its own fixed place: the compares and cuts are of constant widths.
    const auto readValue = [&]<int v>() {
        if (Same<kValueFields[v]>(text, previous)) return true;
        if (!ReadPaddedResultReal(Cut(text, kValueFields[v]), line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " cannot be read";
            return false;
        }
        // The engine writes 9999 for a value it has not got: anything else not finite is damage.
        if (!std::isfinite(line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " is not a finite number";
            return false;
        }
        return true;
    };
    return [&]<int... v>(std::integer_sequence<int, v...>) {
        return (readValue.template operator()<v>() && ...);
    }
    (std::make_integer_sequence<int, kResultValueCount>());
}

}  // namespace resultline

bool ParseResultLine(std::string_view text, EngineResultLine& line, std::string& why) {
    std::string padded(text);
    padded.append(kResultFieldPadding, ' ');
    const bool parsed = resultline::ParseLineAgainst(
        std::string_view(padded).substr(0, text.size()), {}, {}, line, why);
    line.name = parsed ? resultline::Cut(text, resultline::kNameField) : std::string_view();
    return parsed;
}

std::string ResultFileName(int componentId) {
    return engine::kResultFilePrefix + std::to_string(componentId);
}
