#include "model/ProblemFileFieldData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/CFile.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemLimits.h"
#include "model/RegularFile.h"

namespace {

constexpr int kMaxFieldValues = kMaxProblemComponents;
constexpr double kZeroStandIn = 1e-18;

// One converted line: the numbers at the start of the text, up to 25, each "%-#12.3lE".
std::string ConvertLine(const char* text, bool& holdsNumbers) {
    std::string out;
    const char* p = text;
    holdsNumbers = false;
    for (int k = 0; k < kMaxFieldValues; ++k) {
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p || !std::isfinite(value)) break;
        holdsNumbers = true;
        p = end;
        if (value == 0.0) value = kZeroStandIn;
        char field[64];
        std::snprintf(field, sizeof field, "%-#12.3lE", value);
        out += field;
    }
    out += '\n';
    return out;
}

// The next line whole, whatever its length, without its line end; false at the end.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

}  // namespace

bool ConvertFieldDataFile(const std::string& fieldDataPath, const std::string& pointsPath) {
    ProblemFileCLocale cLocale;
    // Only a regular file: a device ("/dev/zero") would give lines without end, a FIFO would
    // block the opening for ever.
    FilePointer input(OpenRegularFileForReading(fieldDataPath));
    if (!input) return false;
    FilePointer output(std::fopen(pointsPath.c_str(), "w"));
    if (!output) return false;
    bool ok = true;
    std::size_t observations = 0;
    std::string line;
    while (ok && ReadLine(input.get(), line)) {
        bool holdsNumbers = false;
        const std::string converted = ConvertLine(line.c_str(), holdsNumbers);
        if (holdsNumbers && ++observations > kMaxFieldDataObservations) ok = false;
        if (ok) ok = std::fputs(converted.c_str(), output.get()) >= 0;
    }
    if (std::ferror(input.get())) ok = false;
    if (std::fclose(output.release()) != 0) ok = false;
    if (!ok) std::remove(pointsPath.c_str());
    return ok;
}
