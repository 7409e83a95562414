#pragma once

#include <cstdint>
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

/// The levels of every species of one solved observation, computed once for its result lines and
/// its run log.
struct SpeciesLevels {
    std::vector<double> logActivityProduct;  ///< log K + sum of coefficient x log activity
    std::vector<double> logC;                ///< log activity product less log gamma
    /// Concentration(logC) of the species reported with a concentration, 0 for the others.
    std::vector<double> concentration;
    /// Concentration(logFree) of each component.
    std::vector<double> free;

    /// Fills the levels for the state.
    void Compute(const ChemicalSystem& system, const EquilibriumSolver& solver,
                 const EquilibriumState& state);
};

/// The result files "1dex.<id>", one per component: per observation a block of fixed-column lines
/// (83 characters and a line end), the component, every species with a coefficient for it and the
/// pseudo lines of its totals. Each line keeps its text from one observation to the next, so that
/// only the fields whose values changed are formatted again; the text goes out in blocks.
class ResultFileSet {
  public:
    /// Creates the files in folder (which must outlive the set) for the components and species of
    /// the system; false when one cannot be created (Failure() names it and what stands there).
    bool Create(const ChemicalSystem& system, const base::Folder& folder);
    /// Appends one observation's blocks: the component, every species with a coefficient for it,
    /// and the pseudo lines of its totals (and the H+ activity for H(+)); false on a write failure
    /// (Failure() names the file). A value that is not finite is written as the missing value.
    bool Append(const ChemicalSystem& system, const EquilibriumState& state,
                const SpeciesLevels& levels, int observation, double reportThreshold);
    /// Writes what is buffered and closes the files; false when one could not be completed
    /// (Failure() names it).
    bool Close();
    /// Closes and deletes every file made (a name that is no longer the file made is left).
    void Discard();
    /// The first file that could not be created or written, with the system's reason.
    const FileFailure& Failure() const { return failure_; }

  private:
    /// What a line of a block shows.
    enum class LineKind { kComponent, kSpecies, kProtonActivity, kTotal, kSorbed, kDissolved };
    /// The values of one line, before formatting.
    struct LineValues {
        SpeciesType type = SpeciesType::kTotal;
        double concentration = 0.0;
        double logC = 0.0;
        double logK = kMissingValue;
        double percent = kMissingValue;
        double coefficient = kMissingValue;
    };
    static constexpr std::size_t kLineSize = 84;
    /// One line of a block with the text it had at the last observation and the values it shows.
    struct Line {
        LineKind kind = LineKind::kComponent;
        std::size_t species = 0;
        double coefficient = 0.0;  ///< of the species for the file's component
        LineValues shown;
        char text[kLineSize];
    };
    struct Term {
        std::size_t species;
        double coefficient;
    };
    struct ComponentFile {
        std::string name;
        FilePointer file;
        std::unique_ptr<char[]> buffer;  ///< text not yet written, one block at most
        std::size_t used = 0;
        std::uint64_t written = 0;  ///< bytes handed to the file so far
        std::vector<Term> terms;    ///< every coefficient for the component, in input order
        std::vector<Line> lines;    ///< the lines of its block, in their order

        /// Writes the buffer out; the failure of that write.
        WriteResult Flush();
    };

    /// The columns a species shows alike in the file of each of its components (type,
    /// concentration, log C and log K), formatted once per observation.
    static constexpr std::size_t kSharedSize = 33;
    struct SharedColumns {
        bool listed = false;  ///< the species has a line in some file
        LineValues shown;
        char text[kSharedSize];
    };

    static Line MakeLine(LineKind kind, std::uint32_t id, std::string_view name);
    /// Formats the fields of the line whose values changed and copies it to out.
    static void PutLine(Line& line, const LineValues& values, const char* observation, char* out);
    /// The same for a species line, whose shared columns come from the species.
    static void PutSpeciesLine(Line& line, double percent, const SharedColumns& shared,
                               const char* observation, char* out);
    /// The percentage of the file's component a species line shows; adds the species' share to
    /// the dissolved (and sorbed) totals.
    static double SpeciesShare(const ChemicalSystem& system, const EquilibriumState& state,
                               const SpeciesLevels& levels, const Line& line, bool plane,
                               double denominator, double threshold, double& dissolved,
                               double& onSurface);
    /// Brings the shared columns of every listed species up to the observation.
    void UpdateSharedColumns(const ChemicalSystem& system, const EquilibriumState& state,
                             const SpeciesLevels& levels);
    bool AppendBlock(const ChemicalSystem& system, const EquilibriumState& state,
                     const SpeciesLevels& levels, std::size_t component, const char* observation,
                     double threshold);
    /// Keeps the first failure; returns false.
    bool Failed(const std::string& name, WriteResult result);

    const base::Folder* folder_ = nullptr;
    std::vector<ComponentFile> files_;
    std::vector<SharedColumns> species_;
    FileFailure failure_;
};

/// Name of the result file of a component id.
std::string ResultFileName(int componentId);

}  // namespace engine
