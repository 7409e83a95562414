#pragma once

#include <string>
#include <string_view>

#include "engine/csolver.h"

/// Surface models of the run configuration.
enum SurfaceModel : int {
    kSurfaceNone = 0,
    kSurfaceTripleLayer = 1,
    kSurface2LayerFeOH = 2,
    kSurface2Layer = 3,
    kSurfaceConstCapacitance = 4,
};

/// Ionic strength modes of the run configuration.
enum IonicStrengthMode : int {
    kIonicStrengthFixed = -1,
    kIonicStrengthOff = 0,
    kIonicStrengthCalculated = 1,
};

/// Index of a parameter in a row of RunConfiguration::surfaceParameters.
enum SurfaceParameter : int {
    kSurfaceArea = 0,          ///< m2/g
    kSolidsConcentration = 1,  ///< g/l
    kCapacitance1 = 2,
    kCapacitance2 = 3,
};

/// The 2-layer FeOH model's hydrous ferric oxide per mol of Fe(3+): its solids in g (the solids
/// concentration in g/L is the Fe(3+) total times this) and its strong and weak sites in mol.
constexpr double kHfoSolidsPerFe = engine::kHfoSolidsPerFe;
constexpr double kHfoStrongSitesPerFe = engine::kHfoStrongSitesPerFe;
constexpr double kHfoWeakSitesPerFe = engine::kHfoWeakSitesPerFe;

/// Names, directories and run options of the problem.
struct RunConfiguration {
    /// The defaults, with empty directories.
    RunConfiguration();

    /// Empties outputName and problemPath and restores every option and parameter to its
    /// default; the directories stay.
    void Reset();

    char outputName[256];            ///< output data name of the next run
    char problemPath[256];           ///< current problem file; empty means "No File"
    char startDirectory[500] = {};   ///< directory current at start-up
    char applicationPath[500] = {};  ///< help, thermodynamic database, templates, pictures
    char storagePath[500] = {};      ///< image storage, component list, preferences, scratch
    char outputPath[500] = {};       ///< engine exchange files, data objects
    char inputPath[500] = {};        ///< default folder of problem files
    int ionicStrengthMode;           ///< IonicStrengthMode
    int temperatureCorrections;      ///< 0 off, 1 on
    int surfaceModel;                ///< SurfaceModel
    double temperature;              ///< degrees Celsius
    double fixedIonicStrength;       ///< used when the mode is fixed
    double massBalanceEpsilon;
    double ionicStrengthEpsilon;
    double reportThreshold;  ///< threshold for reporting percentages
    int maxIterations;
    int phByElectroneutrality;       ///< 1 to base the pH on electroneutrality
    double surfaceParameters[4][4];  ///< [model - 1][SurfaceParameter]
};

/// The static constructor's work: RunConfiguration::Reset.
void ConstructRunConfig(RunConfiguration& configuration);

/// directory joined with name by one "/" (name alone for an empty directory).
std::string JoinDirectoryAndName(std::string_view directory, std::string_view name);

/// The process-wide run configuration.
extern RunConfiguration gRunConfiguration;
