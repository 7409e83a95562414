#include "model/ProblemFileFieldData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/CFile.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemLimits.h"

namespace {

constexpr int kLineBufferSize = 500;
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
    FilePointer input(std::fopen(fieldDataPath.c_str(), "r"));
    if (!input) return false;
    FilePointer output(std::fopen(pointsPath.c_str(), "w"));
    if (!output) return false;
    bool ok = true;
    char line[kLineBufferSize];
    while (ok) {
        line[0] = '\0';
        if (std::fgets(line, sizeof line, input.get()) == nullptr) break;
        std::string converted = ConvertLine(line);
        ok = std::fputs(converted.c_str(), output.get()) >= 0;
        if (std::feof(input.get())) break;
    }
    if (std::ferror(input.get())) ok = false;
    if (std::fclose(output.release()) != 0) ok = false;
    if (!ok) std::remove(pointsPath.c_str());
    return ok;
}
