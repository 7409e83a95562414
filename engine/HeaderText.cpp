#include "engine/HeaderText.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

const char* const kSectionTitles[] = {
    "TYPE I - COMPONENTS",       "TYPE II - COMPLEXES",
    "TYPE III - FIXED SOLIDS",   "TYPE IV - PRECIPITATED SOLIDS",
    "TYPE V - DISSOLVED SOLIDS", "TYPE VI - SPECIES NOT CONSIDERED",
};

const char* const kMultiRunKinds[] = {"single run", "titration", "two-way analysis", "field data"};

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Line(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

const char* IonicStrengthMode(int mode) {
    return mode == 1 ? "computed" : mode == -1 ? "fixed" : "off";
}

}  // namespace

std::string HeaderText(const Problem& problem, const std::string& baseName,
                       std::size_t observations) {
    const RunOptions& o = problem.options;
    std::string text;
    text += Line("Chemical equilibrium problem: %s", baseName.c_str());
    text +=
        Line("MultiRun: %s, %zu observation(s), %d variable(s)",
             kMultiRunKinds[problem.multiRun.kind], observations, problem.multiRun.variableCount);
    text += Line("Temperature: %.1f C, temperature corrections %s", o.temperature,
                 o.temperatureCorrections == 1 ? "on" : "off");
    text += Line("Activity coefficients: Davies (0.3 I), ionic-strength mode %s",
                 IonicStrengthMode(o.ionicStrengthMode));
    if (o.ionicStrengthMode == -1)
        text += Line("Fixed ionic-strength value: %.4E mol/L", o.fixedIonicStrength);
    text += Line("pH from electroneutrality: %s", o.electroneutrality == 1 ? "yes" : "no");
    text += Line("Surface model: %d", o.surfaceModel);
    if (o.surfaceModel != 0) {
        text += Line("Surface area: %.4G m2/g, solids: %.4G g/L, C1: %.3E, C2: %.3E", o.area,
                     o.solids, o.c1, o.c2);
    }
    text += Line("Mass-balance epsilon: %.2E, ionic-strength epsilon: %.2E, maximum iterations: %d",
                 o.massBalanceEpsilon, o.ionicStrengthEpsilon, o.maxIterations);
    text += Line("Columns: components - id, name, charge, total (mol/L), starting log guess;");
    text += Line(
        "         species - id, name, log K at 25 C, delta H (kJ/mol), coefficients and "
        "components.");
    text += "\n";

    text += Line("%s", kSectionTitles[0]);
    for (const Component& c : problem.components) {
        text +=
            Line("%7d %-20.20s %3d %12.4E %7.2f", c.id, c.name.c_str(), c.charge, c.total, c.guess);
    }
    text += "\n";
    for (int type = 2; type <= 6; ++type) {
        text += Line("%s", kSectionTitles[type - 1]);
        for (const Species& s : problem.species) {
            if (s.type != type) continue;
            std::string line;
            char head[128];
            std::snprintf(head, sizeof head, "%7u %-20.20s %9.3f %9.3f",
                          static_cast<unsigned>(s.id), s.name.c_str(), s.logK, s.deltaH);
            line = head;
            for (const Coefficient& a : s.coefficients) {
                char part[64];
                std::snprintf(
                    part, sizeof part, " %7.2f %s", a.value,
                    problem.components[static_cast<std::size_t>(a.component)].name.c_str());
                line += part;
            }
            text += line + "\n";
        }
        text += "\n";
    }
    return text;
}

}  // namespace engine
