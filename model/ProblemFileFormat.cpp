#include "model/ProblemFileFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/MultiRunSettings.h"
#include "model/ProblemFileCLocale.h"

namespace {

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Appendf(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    std::string large(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    large.resize(static_cast<std::size_t>(n));
    out += large;
}

// The field-data path must stay one token on the MultiRun line.
std::string BlanksToPercent(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '%';
    return text;
}

void AppendMultiRunLine(std::string& out, const ProblemImage& image, ProblemTarget target) {
    Appendf(out, "%2d%2d", image.multiRunKind, image.variableCount);
    if (target == ProblemTarget::EngineInput)
        Appendf(out, " %-20s", image.pathToken.c_str());
    else if (image.multiRunKind == kFieldData)
        Appendf(out, " %-256s", BlanksToPercent(image.pathToken).c_str());
    else
        Appendf(out, " %-80s", image.pathToken.c_str());
    for (const ProblemRange& range : image.ranges)
        Appendf(out, " %9.3lg %9.3lg %5d", range.start, range.end, range.points);
    out += '\n';
}

// The temperature keeps the three significant digits its field shows (5.25, 25.5, 100.); at 10
// to 99.9 degrees this is the five characters of one decimal that older files hold, and every
// reader takes the number up to the blank before the switch. Below 0.1 degrees those digits take
// six characters or more ("0.0500"): the field keeps its five with the leading zero dropped
// (".0500", three digits down to 0.01 degrees), or in exponent form ("2e-05") for a value four
// decimals do not reach, whichever reads back nearer the value.
std::string TemperatureField(double temperature) {
    constexpr std::size_t kWidth = 5;
    char text[32];
    std::snprintf(text, sizeof text, "%#5.3lg", temperature);
    if (std::strlen(text) <= kWidth || !(temperature > 0.0 && temperature < 0.1)) return text;
    std::snprintf(text, sizeof text, "%.4f", temperature);
    const std::string decimals = text + 1;
    std::snprintf(text, sizeof text, "%.0e", temperature);
    const std::string exponent = text;
    auto off = [temperature](const std::string& field) {
        return std::fabs(std::strtod(field.c_str(), nullptr) - temperature);
    };
    return off(decimals) <= off(exponent) ? decimals : exponent;
}

void AppendOptionsLine(std::string& out, const ProblemOptions& o) {
    constexpr double kSolidsWideFrom = 1000.0;
    Appendf(out, "%1d", o.temperatureVariable);
    Appendf(out, "%s%2d", TemperatureField(o.temperature).c_str(), o.temperatureCorrections);
    Appendf(out, "%2d", o.surfaceModel);
    Appendf(out, "% 1d", o.surfaceAreaVariable);
    Appendf(out, "%7.1lf", o.surfaceArea);
    Appendf(out, "% 1d", o.solidsVariable);
    if (o.solidsConcentration < kSolidsWideFrom)
        Appendf(out, "%7.3lf", o.solidsConcentration);
    else
        Appendf(out, "%7.2lf", o.solidsConcentration);
    Appendf(out, "% 1d", 0);
    Appendf(out, "%9.2lE", o.capacitance1);
    Appendf(out, "% 1d", 0);
    Appendf(out, "%9.2lE", o.capacitance2);
    Appendf(out, "%2d", o.ionicStrengthMode);
    out.append(18, ' ');
    Appendf(out, "%-#6.0lE", o.massBalanceEpsilon);
    out.append(4, ' ');
    Appendf(out, "%5.2lf", o.reportThreshold);
    out.append(3, ' ');
    Appendf(out, "%4d", o.maxIterations);
    out.append(16, ' ');
    Appendf(out, "%-#6.0lE", o.ionicStrengthEpsilon);
    Appendf(out, " %-#8.2lE", o.fixedIonicStrength);
    Appendf(out, " %2d\n", o.phByElectroneutrality);
}

void AppendComponentLine(std::string& out, const ProblemComponentLine& c) {
    Appendf(out, "%7d%6.2lf %2d%10.3lE %-*s%2d%9.2lf%9.2lf\n", c.id, c.guess, c.variable, c.total,
            kComponentNameLength, c.name.c_str(), c.charge, c.value4, c.value5);
}

// The reader skips blanks before the name, so a blank in its first place is written as "~".
std::string SpeciesNameField(const std::string& name) {
    std::string field = name;
    if (field.size() < static_cast<std::size_t>(kProblemSpeciesNameWidth))
        field.resize(kProblemSpeciesNameWidth, ' ');
    if (field[0] == ' ') field[0] = '~';
    return field;
}

void AppendSpeciesLine(std::string& out, const ProblemSpeciesLine& s) {
    Appendf(out, "%7lu ", static_cast<unsigned long>(s.id));
    Appendf(out, "%-*s", kProblemSpeciesNameWidth, SpeciesNameField(s.name).c_str());
    Appendf(out, "%2d", s.logKVariable);
    Appendf(out, "%9.3lf", s.logK);
    for (const ProblemCoefficient& pair : s.coefficients)
        Appendf(out, "%4d%6.2lf", pair.componentId, pair.coefficient);
    Appendf(out, "% 2d", s.deltaHVariable);
    Appendf(out, "%9.3lf", s.deltaH);
    Appendf(out, "% 1d\n", s.state);
}

}  // namespace

std::string FormatProblemImage(const ProblemImage& image, ProblemTarget target) {
    ProblemFileCLocale cLocale;
    std::string out;
    Appendf(out, "%d\n", kProblemFileVersion);
    AppendMultiRunLine(out, image, target);
    AppendOptionsLine(out, image.options);
    for (const ProblemComponentLine& component : image.components)
        AppendComponentLine(out, component);
    out += '\n';
    for (const ProblemSpeciesGroup& group : image.groups) {
        if (group.species.empty()) continue;
        Appendf(out, "%7d\n", group.type);
        for (const ProblemSpeciesLine& species : group.species) AppendSpeciesLine(out, species);
        out += '\n';
    }
    out += "\n\n";
    return out;
}

namespace {

int FirstDifferentLine(const std::string& a, const std::string& b) {
    int line = 1;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return line;
        if (a[i] == '\n') ++line;
    }
    return a.size() == b.size() ? 0 : line;
}

std::string Trimmed(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// What line (1-based) of the image's text holds, for a message.
std::string LineOwner(const ProblemImage& image, int line) {
    constexpr int kFirstComponentLine = 4;
    if (line == 1) return "the version";
    if (line == 2) return "the MultiRun settings";
    if (line == 3) return "the run options";
    int at = kFirstComponentLine;
    for (const ProblemComponentLine& c : image.components)
        if (at++ == line) return "component " + c.name;
    ++at;  // the empty line after the components
    for (const ProblemSpeciesGroup& group : image.groups) {
        if (group.species.empty()) continue;
        if (at++ == line) return "species type " + std::to_string(group.type);
        for (const ProblemSpeciesLine& s : group.species)
            if (at++ == line) return "species " + Trimmed(s.name);
        ++at;
    }
    return "the end of the file";
}

}  // namespace

ProblemWriteCheck CheckProblemImageReadsBack(const ProblemImage& image, ProblemTarget target) {
    const std::string text = FormatProblemImage(image, target);
    ProblemImage read;
    const ProblemParseResult parsed = ParseProblemImage(text, read, ProblemLayout::Scanned);
    const int line =
        parsed.ok ? FirstDifferentLine(text, FormatProblemImage(read, target)) : parsed.line;
    if (line == 0) return {};
    return ProblemWriteCheck{false, line, LineOwner(image, line)};
}
