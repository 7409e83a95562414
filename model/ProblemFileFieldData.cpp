#include "model/ProblemFileFieldData.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/FileCloser.h"
#include "base/Folder.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemLimits.h"
#include "model/RegularFile.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kMaxFieldValues = kMaxFieldDataVariables;
constexpr double kZeroStandIn = 1e-18;

// One converted line: the numbers at the start of the text, up to kMaxFieldValues, each
// "%-#12.3lE". A number the points file cannot carry leaves carried false.
std::string ConvertLine(const char* text, bool& holdsNumbers, bool& carried) {
    std::string out;
    const char* p = text;
    holdsNumbers = false;
    carried = true;
    for (int k = 0; k < kMaxFieldValues; ++k) {
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p || !std::isfinite(value)) break;
        if (!PointsFileCarries(value)) {
            carried = false;
            break;
        }
        holdsNumbers = true;
        p = end;
        if (value == 0.0) value = kZeroStandIn;
        char field[64];
        std::snprintf(field, sizeof field, kPointsValueFormat, value);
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

void Tell(std::string* reason, const std::string& text) {
    if (reason != nullptr) *reason = text;
}

// The conversion whole, the points file written only when every line was converted.
bool ConvertFieldData(const std::string& fieldDataPath, const base::Folder& folder,
                      const std::string& pointsName, std::string* reason) {
    ProblemFileCLocale cLocale;
    const std::string pointsPath = folder.PathOf(pointsName);
    // Only a regular file: a device ("/dev/zero") would give lines without end, a FIFO would
    // block the opening for ever.
    FilePointer input(OpenRegularFileForReading(fieldDataPath));
    if (!input) {
        Tell(reason, "the field-data file " + fieldDataPath + " cannot be read");
        return false;
    }
    std::string points;
    std::size_t observations = 0;
    long number = 0;
    std::string line;
    while (ReadLine(input.get(), line)) {
        ++number;
        bool holdsNumbers = false;
        bool carried = true;
        const std::string converted = ConvertLine(line.c_str(), holdsNumbers, carried);
        if (!carried) {
            Tell(reason, "line " + std::to_string(number) + " of " + fieldDataPath +
                             " holds a number too large for the points file");
            return false;
        }
        if (holdsNumbers && ++observations > kMaxFieldDataObservations) {
            Tell(reason, fieldDataPath + " holds more than " +
                             std::to_string(kMaxFieldDataObservations) + " samples");
            return false;
        }
        points += converted;
    }
    if (std::ferror(input.get())) {
        Tell(reason, "the field-data file " + fieldDataPath + " cannot be read");
        return false;
    }
    const platform::SaveOutcome saved = platform::SaveOwnFile(folder, pointsName, points);
    if (!saved) {
        Tell(reason, "the points file " + pointsPath + " cannot be written: " + saved.reason);
        return false;
    }
    return true;
}

}  // namespace

bool PointsFileCarries(double value) {
    if (!std::isfinite(value)) return false;
    ProblemFileCLocale cLocale;
    char field[64];
    std::snprintf(field, sizeof field, kPointsValueFormat, value);
    return std::isfinite(std::strtod(field, nullptr));
}

bool ConvertFieldDataFile(const std::string& fieldDataPath, const std::string& pointsPath,
                          std::string* reason) {
    base::Folder folder;
    std::string pointsName;
    if (!folder.OpenFolderOf(pointsPath, pointsName)) {
        Tell(reason, "the points file " + pointsPath +
                         " cannot be written: " + platform::WriteErrorText(errno));
        return false;
    }
    return ConvertFieldDataFile(fieldDataPath, folder, pointsName, reason);
}

bool ConvertFieldDataFile(const std::string& fieldDataPath, const base::Folder& folder,
                          const std::string& pointsName, std::string* reason) {
    const bool converted = ConvertFieldData(fieldDataPath, folder, pointsName, reason);
    // No points file of an earlier conversion is left to pass for this one's.
    if (!converted && folder.Status(pointsName).IsOwnFile()) folder.RemoveFile(pointsName);
    return converted;
}
