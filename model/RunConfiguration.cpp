#include "model/RunConfiguration.h"

#include <cstring>

#include "model/ProblemLimits.h"

namespace {

constexpr double kDefaultSurfaceParameters[4][4] = {
    {100.0, 10.0, 0.01136, 0.00284},  // Triple Layer
    {600.0, 0.0, 0.0, 0.0},           // 2-Layer FeOH
    {0.0, 0.0, 0.0, 0.0},             // 2-Layer
    {0.0, 0.0, 0.01136, 0.0},         // Const. Capacitance
};

}  // namespace

RunConfiguration::RunConfiguration() {
    Reset();
}

void RunConfiguration::Reset() {
    std::memset(outputName, 0, sizeof outputName);
    std::memset(problemPath, 0, sizeof problemPath);
    ionicStrengthMode = kIonicStrengthOff;
    temperatureCorrections = 0;
    surfaceModel = kSurfaceNone;
    temperature = kDefaultTemperature;
    fixedIonicStrength = 0.0;
    massBalanceEpsilon = kDefaultMassBalanceEpsilon;
    ionicStrengthEpsilon = kDefaultIonicStrengthEpsilon;
    reportThreshold = kDefaultReportThreshold;
    maxIterations = kDefaultMaxIterations;
    phByElectroneutrality = 0;
    std::memcpy(surfaceParameters, kDefaultSurfaceParameters, sizeof surfaceParameters);
}

void ConstructRunConfig(RunConfiguration& configuration) {
    configuration.Reset();
}

std::string JoinDirectoryAndName(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}
