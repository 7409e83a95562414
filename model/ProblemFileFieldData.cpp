#include "model/ProblemFileFieldData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "model/CFile.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemLimits.h"

namespace {

constexpr int kMaxFieldValues = kMaxProblemComponents;
constexpr double kZeroStandIn = 1e-18;

// One converted line: the numbers at the start of the text, up to 25, each "%-#12.3lE".
std::string ConvertLine(const char* text) {
    std::string out;
    const char* p = text;
    for (int k = 0; k < kMaxFieldValues; ++k) {
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p || !std::isfinite(value)) break;
        p = end;
        if (value == 0.0) value = kZeroStandIn;
        char field[64];
        std::snprintf(field, sizeof field, "%-#12.3lE", value);
        out += field;
    }
    out += '\n';
    return out;
}

}  // namespace

bool ConvertFieldDataFile(const std::string& fieldDataPath, const std::string& pointsPath) {
    ProblemFileCLocale cLocale;
    std::ifstream input(fieldDataPath, std::ios::binary);
    if (!input) return false;
    FilePointer output(std::fopen(pointsPath.c_str(), "w"));
    if (!output) return false;
    bool ok = true;
    // Whole lines, however long: a line read in pieces would become several observations.
    for (std::string line; ok && std::getline(input, line);) {
        std::string converted = ConvertLine(line.c_str());
        ok = std::fputs(converted.c_str(), output.get()) >= 0;
    }
    if (input.bad()) ok = false;
    if (std::fclose(output.release()) != 0) ok = false;
    if (!ok) std::remove(pointsPath.c_str());
    return ok;
}
