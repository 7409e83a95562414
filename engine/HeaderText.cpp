#include "engine/HeaderText.h"

#include <cmath>
#include <string_view>

#include "engine/TextFormat.h"
#include "engine/csolver.h"

namespace engine {
namespace {

const char* const kSectionTitles[] = {
    "TYPE I - COMPONENTS",       "TYPE II - COMPLEXES",
    "TYPE III - FIXED SOLIDS",   "TYPE IV - PRECIPITATED SOLIDS",
    "TYPE V - DISSOLVED SOLIDS", "TYPE VI - SPECIES NOT CONSIDERED",
};

constexpr int kNameWidth = kSpeciesNameLength;

const char* IonicStrengthModeName(IonicStrengthMode mode) {
    return mode == IonicStrengthMode::kComputed ? "computed"
           : mode == IonicStrengthMode::kFixed  ? "fixed"
                                                : "off";
}

// Decimals that show a temperature as the engine input carries it (three significant digits):
// one, unless the input holds more, so that 25 reads "25.0" and 5.25 reads "5.25".
int TemperatureDecimals(double celsius) {
    double scaled = celsius * 10.0;
    for (int decimals = 1; decimals < 3; ++decimals, scaled *= 10.0) {
        if (std::fabs(scaled - std::round(scaled)) < 1e-6) return decimals;
    }
    return 3;
}

const char* YesNo(bool value, const char* yes, const char* no) {
    return value ? yes : no;
}

// Ends the line begun at start; a line holds at most 511 characters before its line end.
void EndLine(std::string& text, std::size_t start) {
    constexpr std::size_t kLongestLine = 511;
    if (text.size() - start > kLongestLine) text.resize(start + kLongestLine);
    text += '\n';
}

// The run's options, one line each.
void AppendOptions(const Problem& problem, const std::string& baseName, std::size_t observations,
                   std::string& text) {
    const RunOptions& o = problem.options;
    std::size_t start = 0;
    auto begin = [&](std::string_view words) {
        start = text.size();
        text += words;
    };
    begin("Chemical equilibrium problem: ");
    text += baseName;
    EndLine(text, start);
    begin("MultiRun: ");
    text += MultiRunKindName(problem.multiRun.kind);
    text += ", ";
    AppendInteger(text, static_cast<long long>(observations));
    text += " observation(s), ";
    AppendInteger(text, problem.multiRun.variableCount);
    text += " variable(s)";
    EndLine(text, start);
    begin("Temperature: ");
    AppendFixed(text, o.temperature, 0, TemperatureDecimals(o.temperature));
    text += " C, temperature corrections ";
    text += YesNo(o.temperatureCorrections == 1, "on", "off");
    EndLine(text, start);
    begin("Activity coefficients: Davies (0.3 I), ionic-strength mode ");
    text += IonicStrengthModeName(o.ionicStrengthMode);
    EndLine(text, start);
    if (o.ionicStrengthMode == IonicStrengthMode::kFixed) {
        begin("Fixed ionic-strength value: ");
        AppendScientific(text, o.fixedIonicStrength, 0, 4);
        text += " mol/L";
        EndLine(text, start);
    }
    begin("pH from electroneutrality: ");
    text += YesNo(o.electroneutrality == 1, "yes", "no");
    EndLine(text, start);
    begin("Surface model: ");
    AppendInteger(text, o.surfaceModel);
    EndLine(text, start);
    if (o.surfaceModel != 0) {
        begin("Surface area: ");
        AppendGeneral(text, o.area, 4);
        text += " m2/g, solids: ";
        AppendGeneral(text, o.solids, 4);
        text += " g/L, C1: ";
        AppendScientific(text, o.c1, 0, 3);
        text += ", C2: ";
        AppendScientific(text, o.c2, 0, 3);
        EndLine(text, start);
    }
    begin("Mass-balance epsilon: ");
    AppendScientific(text, o.massBalanceEpsilon, 0, 2);
    text += ", ionic-strength epsilon: ";
    AppendScientific(text, o.ionicStrengthEpsilon, 0, 2);
    text += ", maximum iterations: ";
    AppendInteger(text, o.maxIterations);
    EndLine(text, start);
}

// The section of the components.
void AppendComponents(const Problem& problem, std::string& text) {
    std::size_t start = 0;
    text += kSectionTitles[0];
    text += '\n';
    for (const Component& c : problem.components) {
        start = text.size();
        AppendInteger(text, c.id, 7);
        text += ' ';
        AppendPadded(text, c.name, kNameWidth);
        text += ' ';
        AppendInteger(text, c.charge, 3);
        text += ' ';
        AppendScientific(text, c.total, 12, 4);
        text += ' ';
        AppendFixed(text, c.guess, 7, 2);
        EndLine(text, start);
    }
    text += "\n";
}

// The sections of the species types II to VI.
void AppendSpeciesSections(const Problem& problem, std::string& text) {
    for (int type = static_cast<int>(SpeciesType::kComplex);
         type <= static_cast<int>(SpeciesType::kExcluded); ++type) {
        text += kSectionTitles[type - 1];
        text += '\n';
        for (const Species& s : problem.species) {
            if (s.type != static_cast<SpeciesType>(type)) continue;
            AppendInteger(text, s.id, 7);
            text += ' ';
            AppendPadded(text, s.name, kNameWidth);
            text += ' ';
            AppendFixed(text, s.logK, 9, 3);
            text += ' ';
            AppendFixed(text, s.deltaH, 9, 3);
            for (const Coefficient& a : s.coefficients) {
                text += ' ';
                AppendFixed(text, a.value, 7, 2);
                text += ' ';
                text += problem.components[static_cast<std::size_t>(a.component)].name;
            }
            text += '\n';
        }
        text += "\n";
    }
}

}  // namespace

std::string HeaderText(const Problem& problem, const std::string& baseName,
                       std::size_t observations) {
    std::string text;
    AppendOptions(problem, baseName, observations, text);
    text += "Columns: components - id, name, charge, total (mol/L), starting log guess;\n";
    text +=
        "         species - id, name, log K at 25 C, delta H (kJ/mol), coefficients and "
        "components.\n";
    text += "\n";

    AppendComponents(problem, text);
    AppendSpeciesSections(problem, text);
    return text;
}

}  // namespace engine
