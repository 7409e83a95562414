#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Problem.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace enginetest {

/// Component ids the tests use besides the fixed ones of the engine: those of the component list
/// (data/comp.dat), so that a test showing the names of the list shows the same components.
constexpr int kNa = 44;
constexpr int kCa = 14;
constexpr int kCl = 17;
constexpr int kAl = 8;
constexpr int kAcetate = 101;

/// Builds an engine problem in code, with coefficients given by component id.
class ProblemBuilder {
  public:
    /// Adds a component; the starting guess follows the problem-file writer's rule.
    ProblemBuilder& Component(int id, const std::string& name, int charge, double total);
    /// Adds a species of a type (2 to 6) with log K at 25 C, delta H in kJ/mol and coefficients by
    /// id.
    ProblemBuilder& Species(int type, unsigned id, const std::string& name, double logK,
                            double deltaH,
                            std::initializer_list<std::pair<int, double>> coefficients);
    /// The run options to edit.
    engine::RunOptions& Options() { return problem_.options; }
    /// The MultiRun line to edit.
    engine::MultiRunLine& MultiRun() { return problem_.multiRun; }
    /// The problem so far (components and species editable).
    engine::Problem& Problem() { return problem_; }

  private:
    engine::Problem problem_;
};

/// Writes an engine input with the templates of the problem-file writer (engine flag set).
std::string WriteEngineInput(const engine::Problem& problem);

/// The species of the reference and hand-checked cases, constants from minteq.v4.dat converted to
/// formation constants from the components (solids: the dissolution's sign turned round).
void AddWater(ProblemBuilder& b);            ///< H2O fixed entity and OH(-)
void AddCarbonate(ProblemBuilder& b);        ///< HCO3(-), H2CO3
void AddSodiumCarbonate(ProblemBuilder& b);  ///< NaCO3(-), NaHCO3
void AddCalciumCarbonate(ProblemBuilder& b,
                         int solidType);  ///< Ca complexes; calcite, aragonite of that type

/// A fresh temporary directory that is the current directory while the object lives.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    /// Path of the directory.
    const std::string& Path() const { return path_; }

  private:
    tavrix_test::ScratchDirectory directory_{"csolver-test"};
    std::string path_;
    std::string previous_;
};

using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;
/// True when the file exists in the current directory.
bool FileExists(const std::string& name);

}  // namespace enginetest
