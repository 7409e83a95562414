#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/EquilibriumState.h"
#include "engine/Problem.h"

namespace engine {

/// Closes a C stream.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// Missing log K, percentage or coefficient in a result line.
constexpr double kMissingValue = 9999.0;

/// One result line of a component's file, before formatting.
struct ResultLine {
    int observation = 0;
    std::uint32_t id = 0;
    std::string name;
    int type = 0;
    double concentration = 0.0;
    double logC = 0.0;
    double logK = kMissingValue;
    double percent = kMissingValue;
    double coefficient = kMissingValue;
};

/// Formats a result line in its fixed columns (83 characters and a line end).
std::string FormatResultLine(const ResultLine& line);

/// The lines of one component's block for one observation: the component, every species with a
/// coefficient for it, and the pseudo lines of its totals (and the H+ activity for H(+)).
std::vector<ResultLine> ComponentBlock(const ChemicalSystem& system,
                                       const EquilibriumSolver& solver,
                                       const EquilibriumState& state, std::size_t component,
                                       int observation, double reportThreshold);

/// The result files "1dex.<id>", one per component, written block by block.
class ResultFileSet {
  public:
    /// Creates the files in the current directory; false (with the name in failedName) when one
    /// cannot be created.
    bool Create(const ChemicalSystem& system, std::string& failedName);
    /// Appends one observation's blocks; false on a write failure.
    bool Append(const ChemicalSystem& system, const EquilibriumSolver& solver,
                const EquilibriumState& state, int observation, double reportThreshold);
    /// Closes the files; false when one could not be completed.
    bool Close();
    /// Closes and deletes every file made.
    void Discard();

  private:
    std::vector<std::string> names_;
    std::vector<FilePtr> files_;
};

/// Name of the result file of a component id.
std::string ResultFileName(int componentId);

}  // namespace engine
