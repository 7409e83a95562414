#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define CSOLVER_EXPORT __attribute__((visibility("default")))
#else
#define CSOLVER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Solves the equilibrium problem handed over in the Output Path (the current directory): reads the
/// exchange file (one line "<base>|"), the engine input "TVX.0X0" and, for MultiRun kinds 1 to 3,
/// the points file it names; leaves "<base>.TVD", "<base>.hdr", "<base>.log" and one "1dex.<id>"
/// per component. Always stores a status (0 success, 1 to 9 failures) when status is not null, and
/// never ends the process.
CSOLVER_EXPORT void csolver_solve(const char* exchangeFile, int32_t* status);

#ifdef __cplusplus
}

#include <cstddef>
#include <cstdint>

/// The contract between the engine and its callers: the names of the files they hand each other,
/// the limits the engine accepts and the statuses it returns. Callers include this header only;
/// they reach the engine through the library call, never by linking it.
namespace engine {

/// The exchange file that names the data object to make: one line "<base>|".
inline constexpr const char* kExchangeFileName = "tvx.1x1";
/// The engine input in the Output Path, a problem file written with the engine flag.
inline constexpr const char* kEngineInputName = "TVX.0X0";
/// The run log written when the exchange file names no usable object.
inline constexpr const char* kFallbackLogName = "csolver.log";
/// The result files are "<prefix><component id>", one per component.
inline constexpr const char* kResultFilePrefix = "1dex.";
/// The data object's files the engine begins: "<base>.TVD", "<base>.hdr", "<base>.log".
inline constexpr const char* kDescriptorExtension = ".TVD";
inline constexpr const char* kHeaderExtension = ".hdr";
inline constexpr const char* kLogExtension = ".log";

/// Most components an engine input may hold.
constexpr int kMaxComponents = 25;
/// Highest component id; ids run from 1.
constexpr int kMaxComponentId = 200;
/// Component ids with a fixed role in the engine.
constexpr int kElectronId = 1;
constexpr int kWaterId = 2;
constexpr int kProtonId = 3;
constexpr int kPsi0Id = 4;
constexpr int kPsiBId = 5;
constexpr int kSohId = 6;
constexpr int kIronId = 33;  ///< Fe(3+)
constexpr int kCoulombicId = 139;
/// The surface sites run from kFirstSiteId to kLastSiteId; the first two are the 2-layer FeOH
/// model's strong and weak sites.
constexpr int kFirstSiteId = 140;     ///< Fe(st)OH
constexpr int kIronWeakSiteId = 141;  ///< Fe(wk)OH
constexpr int kLastSiteId = 145;
/// Most species an engine input may hold.
constexpr int kMaxSpecies = 400;
/// Longest component name of the engine input, in characters; shorter names are padded to it.
constexpr int kComponentNameLength = 12;
/// Characters of a species name of the engine input and of the result lines.
constexpr int kSpeciesNameLength = 20;
/// Component / coefficient pairs of a species line: the most non-zero coefficients of a species.
constexpr int kCoefficientPairs = 6;
/// The temperatures the engine solves at, in degrees Celsius (liquid water at normal pressure).
constexpr double kLowestTemperature = 0.0;
constexpr double kHighestTemperature = 100.0;
/// Species ids from kFirstSolidId to kLastSolidId are the database's solids and gases: the
/// engine gives their log C as a saturation index. Below kFirstSolidId lie the database's
/// other species (the redox couples end at kFirstSolidId - 1).
constexpr std::uint32_t kFirstSolidId = 175901;
constexpr std::uint32_t kLastSolidId = 399999;
/// The kinds of run the MultiRun line of the engine input names.
constexpr int kSingleRun = 0;
constexpr int kTitration = 1;
constexpr int kTwoWayAnalysis = 2;
constexpr int kFieldData = 3;
/// Most variables of a titration or a two-way analysis, each with a range of its own.
constexpr int kMaxRangeVariables = 3;
/// Most variables of a field-data run, one per column of its file; no variable number of any
/// run is higher.
constexpr int kMaxFieldDataVariables = 25;
/// The 2-layer FeOH model's hydrous ferric oxide per mol of Fe(3+): its solids in g and its
/// strong and weak sites in mol. A varied Fe(3+) total carries the solids and sites with it.
constexpr double kHfoSolidsPerFe = 89.0;
constexpr double kHfoStrongSitesPerFe = 0.005;
constexpr double kHfoWeakSitesPerFe = 0.2;
/// Most observations a run may have (four digits of the result line).
constexpr int kMaxObservations = 9999;
/// Most lines of one observation's block in a result file: the component's own line, one line
/// per species with a coefficient for the component, the three lines of its totals (total,
/// sorbed, dissolved) and, in the file of H(+), the H+ activity.
constexpr int kMaxLinesPerObservation = 1 + kMaxSpecies + 3 + 1;
/// The value the engine writes in a result line for a number it has not got or that is not
/// finite.
constexpr double kMissingValue = 9999.0;

/// The statuses the engine call returns; 0 is success, 1 to 8 have fixed meanings for the caller,
/// and 9 says that a file of the data object or the run log could not be written.
enum class EngineStatus : int {
    kSuccess = 0,
    kTooManyComponents = 1,
    kTooManySpecies = 2,
    kBadInput = 3,
    kBadSpeciesId = 4,
    kUnknownComponent = 5,
    kPhaseRule = 6,
    kIterationLimit = 7,
    kSingularMatrix = 8,
    kWriteFailure = 9,  ///< the run log says which file, and whether the disk is full
};
/// The highest failure status; a caller treats a status above it as success.
constexpr int kLastFailureStatus = 9;

}  // namespace engine
#endif
