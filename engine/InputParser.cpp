#include "engine/InputParser.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/LineScanner.h"
#include "engine/csolver.h"

namespace engine {
namespace {

ParseOutcome Bad(const std::string& message) {
    return {EngineStatus::kBadInput, message};
}

std::string LineRef(std::size_t lineNumber) {
    return "line " + std::to_string(lineNumber + 1);
}

// The lines of a text as views into it, without their line ends.
std::vector<std::string_view> LineViews(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : LineViews(text)) lines.emplace_back(line);
    return lines;
}

// The text up to the next blank, at most a few characters of it.
std::string FirstWord(std::string_view text) {
    constexpr std::size_t kLongestShown = 24;
    std::size_t end = 0;
    while (end < text.size() && end < kLongestShown &&
           !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return std::string(text.substr(0, end));
}

// True for a text the C library reads as a number that is not finite: "nan", "inf", "-inf" or a
// decimal beyond the range of double precision numbers such as 1e999.
bool IsNonFiniteNumber(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && !std::isfinite(value);
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

ParseOutcome ParseMultiRunLine(const std::string& line, MultiRunLine& multiRun) {
    LineScanner scan(line);
    if (!scan.ReadInt(multiRun.kind, 2) || !scan.ReadInt(multiRun.variableCount, 2)) {
        return Bad(
            "the MultiRun line (line 2) does not start with the kind and the number of variables");
    }
    // The points-file name is one word; nine numbers (three ranges) follow it.
    std::vector<std::string> words;
    std::string word;
    while (scan.ReadWord(word)) words.push_back(word);
    if (words.size() == 10) {
        multiRun.pointsFile = words[0];
    } else if (!(words.size() == 9 && multiRun.kind == kSingleRun)) {
        return Bad("the MultiRun line (line 2) does not hold a points-file name and three ranges");
    }
    std::size_t first = words.size() - 9;
    for (std::size_t i = first; i < words.size(); ++i) {
        LineScanner number(words[i]);
        double value = 0.0;
        if (!number.ReadDouble(value) || !number.AtEnd()) {
            return Bad("the MultiRun line (line 2) holds \"" + words[i] +
                       "\" where a range value belongs");
        }
    }
    return {};
}

ParseOutcome ParseOptionsLine(const std::string& line, int version, RunOptions& options) {
    LineScanner scan(line);
    auto fail = [](const char* field) {
        return Bad(std::string("the options line (line 3) has no readable ") + field);
    };
    if (!scan.ReadInt(options.temperatureVariable, 1)) return fail("temperature variable number");
    if (!scan.ReadDouble(options.temperature)) return fail("temperature");
    if (version == 3 && !scan.ReadInt(options.temperatureCorrections, 2)) {
        return fail("temperature-corrections switch");
    }
    if (!scan.ReadInt(options.surfaceModel, 2)) return fail("surface model");
    if (!scan.ReadInt(options.areaVariable, 1)) return fail("surface-area variable number");
    if (!scan.ReadDouble(options.area)) return fail("surface area");
    if (version >= 2) {
        int unused = 0;
        if (!scan.ReadInt(options.solidsVariable, 1)) return fail("solids variable number");
        if (!scan.ReadDouble(options.solids)) return fail("solids concentration");
        if (!scan.ReadInt(unused, 1)) return fail("field before C1");
        if (!scan.ReadDouble(options.c1)) return fail("capacitance C1");
        if (!scan.ReadInt(unused, 1)) return fail("field before C2");
        if (!scan.ReadDouble(options.c2)) return fail("capacitance C2");
    } else {
        options.surfaceModel = 0;
    }
    int mode = 0;
    if (!scan.ReadInt(mode, 2)) return fail("ionic-strength mode");
    options.ionicStrengthMode = static_cast<IonicStrengthMode>(mode);
    if (!scan.ReadDouble(options.massBalanceEpsilon)) return fail("mass-balance epsilon");
    if (!scan.ReadDouble(options.reportThreshold)) return fail("reporting threshold");
    if (!scan.ReadInt(options.maxIterations)) return fail("maximum number of iterations");
    if (!scan.ReadDouble(options.ionicStrengthEpsilon)) return fail("ionic-strength epsilon");
    if (version == 3) {
        if (!scan.ReadDouble(options.fixedIonicStrength)) return fail("fixed ionic strength");
        if (!scan.ReadInt(options.electroneutrality)) return fail("electroneutrality switch");
    }
    if (!scan.AtEnd())
        return Bad("the options line (line 3) has more fields than its version holds");
    return {};
}

ParseOutcome ParseComponentLine(const std::string& line, std::size_t lineNumber,
                                Component& component) {
    LineScanner scan(line);
    if (!scan.ReadInt(component.id, 7) || !scan.ReadDouble(component.guess) ||
        !scan.ReadInt(component.variable) || !scan.ReadDouble(component.total) ||
        !scan.ReadWord(component.name)) {
        return Bad("the component line " + LineRef(lineNumber) + " is not readable");
    }
    // Names are padded to their longest, so a longer word can only be a name that ran into a
    // negative charge ("%-12s%2d").
    constexpr auto kLongestName = static_cast<std::size_t>(kComponentNameLength);
    if (component.name.size() > kLongestName) {
        std::string tail = component.name.substr(kLongestName);
        component.name.resize(kLongestName);
        LineScanner charge(tail);
        if (!charge.ReadInt(component.charge) || !charge.AtEnd()) {
            return Bad("the component name on " + LineRef(lineNumber) + " is longer than " +
                       std::to_string(kComponentNameLength) + " characters");
        }
    } else if (!scan.ReadInt(component.charge, 2)) {
        return Bad("the component line " + LineRef(lineNumber) + " has no readable charge");
    }
    if (!scan.ReadDouble(component.value4) || !scan.ReadDouble(component.value5) || !scan.AtEnd()) {
        return Bad("the component line " + LineRef(lineNumber) +
                   " does not end with its two real values");
    }
    return {};
}

ParseOutcome ParseSpeciesLine(const std::string& line, std::size_t lineNumber, int type,
                              const Problem& problem, Species& species) {
    LineScanner scan(line);
    int id = 0;
    std::string idWord;
    if (!scan.ReadWord(idWord)) return Bad("the species line " + LineRef(lineNumber) + " is empty");
    {
        LineScanner idScan(idWord);
        if (!idScan.ReadInt(id) || !idScan.AtEnd()) {
            return Bad("the species line " + LineRef(lineNumber) +
                       " does not start with a species id");
        }
    }
    if (id <= 0) {
        return {EngineStatus::kBadSpeciesId, "species id " + std::to_string(id) + " on " +
                                                 LineRef(lineNumber) + " is not a valid id"};
    }
    species.id = static_cast<std::uint32_t>(id);
    species.type = static_cast<SpeciesType>(type);
    if (!scan.ReadFixed(species.name, kSpeciesNameLength)) {
        return Bad("the species line " + LineRef(lineNumber) + " has no " +
                   std::to_string(kSpeciesNameLength) + "-character name");
    }
    if (species.name[0] == '~') species.name[0] = ' ';
    if (!scan.ReadInt(species.logKVariable, 2) || !scan.ReadDouble(species.logK)) {
        return Bad("the species line " + LineRef(lineNumber) + " has no readable log K");
    }
    for (int pair = 0; pair < kCoefficientPairs; ++pair) {
        int componentId = 0;
        double value = 0.0;
        if (!scan.ReadInt(componentId, 4) || !scan.ReadDouble(value)) {
            return Bad("the species line " + LineRef(lineNumber) +
                       " has an unreadable coefficient pair");
        }
        if (value == 0.0) continue;
        int index = -1;
        for (std::size_t c = 0; c < problem.components.size(); ++c) {
            if (problem.components[c].id == componentId) index = static_cast<int>(c);
        }
        if (index < 0) {
            return {EngineStatus::kUnknownComponent, "species " + std::to_string(id) + " on " +
                                                         LineRef(lineNumber) + " names component " +
                                                         std::to_string(componentId) +
                                                         ", which is not in the input"};
        }
        for (const Coefficient& earlier : species.coefficients) {
            if (earlier.component == index) {
                return Bad("species " + std::to_string(id) + " names component " +
                           std::to_string(componentId) + " twice");
            }
        }
        species.coefficients.push_back({index, value});
    }
    if (!scan.ReadInt(species.deltaHVariable, 2) || !scan.ReadDouble(species.deltaH) ||
        !scan.ReadInt(species.state, 1) || !scan.AtEnd()) {
        return Bad("the species line " + LineRef(lineNumber) +
                   " does not end with delta H and the state");
    }
    if (species.coefficients.empty()) {
        return Bad("species " + std::to_string(id) + " on " + LineRef(lineNumber) +
                   " has no coefficient");
    }
    return {};
}

}  // namespace

ParseOutcome ParseExchangeText(const std::string& text, std::string& baseName) {
    std::string line = StripLineEnd(text.substr(0, text.find('\n')));
    std::size_t bar = line.find('|');
    if (bar == std::string::npos) return Bad("the exchange file holds no \"<name>|\" line");
    baseName = line.substr(0, bar);
    if (baseName.empty() || baseName.find_first_not_of(' ') == std::string::npos) {
        return Bad("the exchange file names no data object");
    }
    if (baseName.find('/') != std::string::npos || baseName.find('\\') != std::string::npos ||
        baseName == "." || baseName == "..") {
        return Bad("the data-object name \"" + baseName + "\" is not a plain file name");
    }
    return {};
}

ParseOutcome ParseEngineInput(const std::string& text, Problem& problem) {
    problem = Problem{};
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 3) return Bad("the engine input ends before its options line");
    {
        LineScanner scan(lines[0]);
        if (!scan.ReadInt(problem.version) || !scan.AtEnd()) {
            return Bad("the engine input does not start with a format version");
        }
        if (problem.version < 1 || problem.version > 3) {
            return Bad("the engine input has format version " + std::to_string(problem.version) +
                       "; versions 1 to 3 are read");
        }
    }
    if (ParseOutcome r = ParseMultiRunLine(lines[1], problem.multiRun); !r.ok()) return r;
    if (ParseOutcome r = ParseOptionsLine(lines[2], problem.version, problem.options); !r.ok())
        return r;

    std::size_t i = 3;
    for (; i < lines.size() && !IsBlank(lines[i]); ++i) {
        Component component;
        if (ParseOutcome r = ParseComponentLine(lines[i], i, component); !r.ok()) return r;
        for (const Component& earlier : problem.components) {
            if (earlier.id == component.id) {
                return Bad("component " + std::to_string(component.id) + " appears twice");
            }
        }
        problem.components.push_back(component);
        if (problem.components.size() > static_cast<std::size_t>(kMaxComponents)) {
            return {EngineStatus::kTooManyComponents, "the engine input holds more than " +
                                                          std::to_string(kMaxComponents) +
                                                          " components"};
        }
    }
    if (i >= lines.size()) return Bad("the component section is not ended by an empty line");
    if (problem.components.empty()) return Bad("the engine input holds no component");

    int type = 0;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsBlank(line)) {
            type = 0;
            continue;
        }
        if (type == 0) {
            LineScanner scan(line);
            if (!scan.ReadInt(type) || !scan.AtEnd()) {
                return Bad("a species section does not start with its type on " + LineRef(i));
            }
            if (type < static_cast<int>(SpeciesType::kComplex) ||
                type > static_cast<int>(SpeciesType::kExcluded)) {
                return Bad("species type " + std::to_string(type) + " on " + LineRef(i) +
                           " is not 2 to 6");
            }
            continue;
        }
        Species species;
        if (ParseOutcome r = ParseSpeciesLine(line, i, type, problem, species); !r.ok()) return r;
        for (const Species& earlier : problem.species) {
            if (earlier.id == species.id) {
                return {EngineStatus::kBadSpeciesId, "species id " + std::to_string(species.id) +
                                                         " appears twice (" + LineRef(i) + ")"};
            }
        }
        problem.species.push_back(std::move(species));
        if (problem.species.size() > static_cast<std::size_t>(kMaxSpecies)) {
            return {EngineStatus::kTooManySpecies,
                    "the engine input holds more than " + std::to_string(kMaxSpecies) + " species"};
        }
    }
    return {};
}

ParseOutcome ParsePointsText(const std::string& text, const std::string& fileName,
                             int variableCount, std::size_t maxObservations,
                             std::vector<ObservationValues>& observations) {
    observations.clear();
    const std::string file = "the points file " + fileName;
    const std::vector<std::string_view> lines = LineViews(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines[i])) continue;
        LineScanner scan(lines[i]);
        ObservationValues values;
        double value = 0.0;
        while (scan.ReadDouble(value)) values.push_back(value);
        if (!scan.AtEnd()) {
            const std::string word = FirstWord(scan.Rest());
            return Bad(file + " holds \"" + word + "\" on " + LineRef(i) +
                       (IsNonFiniteNumber(word) ? ", which is not a finite number"
                                                : ", which is not a number"));
        }
        if (values.size() < static_cast<std::size_t>(variableCount)) {
            return Bad(file + " has " + std::to_string(values.size()) + " values on " + LineRef(i) +
                       " for " + std::to_string(variableCount) + " variables");
        }
        values.resize(static_cast<std::size_t>(variableCount));
        observations.push_back(std::move(values));
        if (observations.size() > maxObservations) {
            return Bad(file + " holds more than " + std::to_string(maxObservations) +
                       " observations");
        }
    }
    if (observations.empty()) return Bad(file + " holds no observation");
    return {};
}

}  // namespace engine
