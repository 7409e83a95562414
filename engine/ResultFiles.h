#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CFile.h"
#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/EquilibriumState.h"
#include "engine/Problem.h"
#include "engine/csolver.h"

namespace engine {

/// One result line of a component's file, before formatting: it is written in fixed columns (83
/// characters and a line end), a value that is not finite as the missing value.
struct ResultLine {
    int observation = 0;
    std::uint32_t id = 0;
    std::string_view name;
    SpeciesType type = SpeciesType::kComponent;
    double concentration = 0.0;
    double logC = 0.0;
    double logK = kMissingValue;
    double percent = kMissingValue;
    double coefficient = kMissingValue;
};

/// The levels of every species of one solved observation, computed once for its result lines and
/// its run log.
struct SpeciesLevels {
    std::vector<double> logActivityProduct;  ///< log K + sum of coefficient x log activity
    std::vector<double> logC;                ///< log activity product less log gamma
    /// Concentration(logC) of the species reported with a concentration, 0 for the others.
    std::vector<double> concentration;

    /// Fills the levels for the state.
    void Compute(const ChemicalSystem& system, const EquilibriumSolver& solver,
                 const EquilibriumState& state);
};

/// The result files "1dex.<id>", one per component, written block by block in large writes.
class ResultFileSet {
  public:
    /// Creates the files in the current directory for the components and species of the system;
    /// false when one cannot be created (Failure() names it).
    bool Create(const ChemicalSystem& system);
    /// Appends one observation's blocks: the component, every species with a coefficient for it,
    /// and the pseudo lines of its totals (and the H+ activity for H(+)); false on a write failure
    /// (Failure() names the file).
    bool Append(const ChemicalSystem& system, const EquilibriumState& state,
                const SpeciesLevels& levels, int observation, double reportThreshold);
    /// Writes what is buffered and closes the files; false when one could not be completed
    /// (Failure() names it).
    bool Close();
    /// Closes and deletes every file made.
    void Discard();
    /// The first file that could not be created or written, with the system's reason.
    const FileFailure& Failure() const { return failure_; }

    /// A number field of a result line whose text is kept while its value stays the same.
    struct CachedField {
        double value = std::numeric_limits<double>::quiet_NaN();
        char text[32];
        std::size_t size = 0;
        /// Writes the text of the value (made anew when the value changed); returns the end.
        char* Put(char* p, double v, int width, int decimals);
    };
    /// What often stays the same in one line of a result file from one observation to the next:
    /// the id and name, and the texts of the log K, the percentage (0 below the threshold, the
    /// missing value) and the coefficient while they keep their values.
    struct LineCache {
        std::string head;  ///< padded with blanks to at least 32 characters
        std::size_t headSize = 0;
        CachedField logK;
        CachedField percent;
        CachedField coefficient;
    };

  private:
    struct Term {
        std::size_t species;
        double coefficient;
    };
    struct ComponentFile {
        std::string name;
        FilePtr file;
        std::unique_ptr<char[]> buffer;  ///< text not yet written, one block at most
        std::size_t used = 0;
        std::uint64_t written = 0;  ///< bytes handed to the file so far
        std::vector<Term> lines;    ///< the species of its lines with their coefficient
        std::vector<Term> terms;    ///< every coefficient for the component, in input order
        std::string total, sorbed, dissolved;  ///< names of the pseudo lines of its totals

        std::vector<LineCache> caches;  ///< one for each line of its block

        /// Adds a line, writing the buffer out first when it is full; the failure of that write.
        WriteResult Put(const ResultLine& line, LineCache& cache);
        /// Writes the buffer out; the failure of that write.
        WriteResult Flush();
    };

    bool AppendBlock(const ChemicalSystem& system, const EquilibriumState& state,
                     const SpeciesLevels& levels, std::size_t component, int observation,
                     double threshold);

    /// Keeps the first failure; returns false.
    bool Failed(const std::string& name, WriteResult result);

    std::vector<ComponentFile> files_;
    FileFailure failure_;
};

/// Name of the result file of a component id.
std::string ResultFileName(int componentId);

}  // namespace engine
