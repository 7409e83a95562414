#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/csolver.h"

/// Longest base name: "<base>.hdr" must fit the descriptor's 254-character name lines.
constexpr std::size_t kMaxBaseNameLength = 250;
/// The question before an existing data object is replaced, and its caption.
inline constexpr const char* kDuplicateObjectQuestion =
    "The Data Object: %s is already present.\nDelete this Object and Continue?";
inline constexpr const char* kDuplicateObjectCaption = "Duplicate Data Object";
/// The notice shown while the engine runs.
inline constexpr const char* kCalculatingNotice = "Calculating Chemical Equilibrium Problem";

/// The engine's entry: exchange file name, status out.
using EngineSolveFunction = void (*)(const char* exchangeFile, std::int32_t* status);

/// The folders the engine library is looked for in, by absolute path: the Application Path's
/// lib/, then the lib/ beside the program's own folder (the build tree).
std::vector<std::string> EngineLibraryCandidates();

/// The engine's entry, from the library loaded once (dlopen by absolute path, never from the
/// Output Path or the current directory); null, with the reason, when it cannot be loaded.
EngineSolveFunction LoadEngine(std::string& error);

/// The base name of an output data name by the engine's rule (the first piece between dots);
/// false for a name with no piece, only blanks, "/", "\", "|", a control character, or a base of
/// more than 250 characters.
bool OutputBaseName(const std::string& outputName, std::string& base);

/// An earlier data object of the run's name, moved into a private folder of the Output Path
/// while the run replaces it: given back whole when the run fails, deleted when it succeeds.
class SetAsideObject {
  public:
    /// Moves the object of the descriptor in directory aside; false (nothing moved) on failure.
    bool SetAside(const std::string& directory, const std::string& descriptorName);
    /// Moves it back (the run failed); false when a file could not be moved back.
    bool Restore();
    /// Deletes it (the run and its import succeeded).
    void Discard();
    /// True while an object is set aside.
    bool Holding() const { return !folder_.empty(); }

  private:
    std::string directory_;
    std::string folder_;
    std::vector<std::string> files_;
};

/// Writes the engine input and, for titrations and two-way analyses when pointsOk is 1 on
/// entry, the points file; a failure is shown. 1 when the engine input was written, else 0;
/// pointsOk leaves 1, or 0 when the points file was not written.
int WriteEngineInput(int& pointsOk);

/// Hands the written problem to the engine under the output data name (rewritten to
/// "<base>.TVD"); a failed status is shown with the run log. Returns the status 0 to 8, or 1
/// for a refused name or a library that cannot be loaded. Asks nothing and replaces nothing.
int CallEngine();

/// One whole run of the current problem: checks, output name, the Duplicate Data Object
/// question, engine input and points file, the engine call, the import. An object that the run
/// replaces is removed only after the run and its import succeeded. 0 on success; 1 for a
/// failed check, a refused name, a declined replacement, an unwritten file or a failed import;
/// the engine status 1 to 8 when the engine failed.
int RunProblem();
