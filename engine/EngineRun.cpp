#include "engine/EngineRun.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/CFile.h"
#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/HeaderText.h"
#include "engine/InputParser.h"
#include "engine/ProblemCheck.h"
#include "engine/ResultFiles.h"
#include "engine/RunLog.h"
#include "engine/SolutionPredictor.h"
#include "engine/SurfaceModel.h"
#include "engine/TextFormat.h"

namespace engine {
namespace {

// About the characters an observation adds to the run log.
constexpr std::size_t kLogPerObservation = 400;

// Everything one call produces; the data object's files are written only when it succeeds.
class Run {
  public:
    Run(const base::Folder& folder, std::string baseName)
        : folder_(folder), baseName_(std::move(baseName)), log_(baseName_) {}

    /// The whole run: the input read and checked, every observation solved, the data object's
    /// files completed; the status.
    EngineStatus Execute();
    /// Writes the run log "<base>.log"; when it cannot be written, the data object's files go
    /// again, the status becomes a failure and "csolver.log" tells why (the log's error lines
    /// alone when the whole log does not fit there). Returns the final status.
    EngineStatus WriteLog(EngineStatus status);

  private:
    /// Removes the data object's files again.
    void DiscardOutputs();
    /// Ends the run with the status, the run log telling why; description replaces the status's
    /// own when given.
    EngineStatus Fail(EngineStatus status, const std::vector<std::string>& details,
                      const char* description = nullptr);
    EngineStatus Fail(const ParseOutcome& outcome) {
        return Fail(outcome.status, {"   " + outcome.message});
    }
    /// Ends the run because a file of the data object could not be created or written: the run
    /// log says whether the disk is full and names the file ("the result file 1dex.3") and why.
    EngineStatus FailToWrite(const std::string& file, const char* verb, const WriteResult& result);
    EngineStatus FailToWrite(const FileFailure& failure, const char* verb) {
        return FailToWrite("the result file " + failure.name, verb, failure.result);
    }
    /// Reads and checks the engine input and the points file; the log's first lines.
    EngineStatus ReadInput();
    ParseOutcome ReadObservations();
    /// Solves the observations in their order, each one's result lines and log lines written.
    EngineStatus SolveObservations();
    /// Closes the result files and writes the header and the descriptor.
    EngineStatus CompleteObject();
    /// The charge and potential of each electrostatic plane of the solution.
    void LogPlanes(const ChemicalSystem& system, const EquilibriumState& state);
    void LogObservation(std::size_t number, const ObservationValues& values,
                        const SolveOutcome& outcome, const ChemicalSystem& system,
                        const EquilibriumSolver& solver, const EquilibriumState& state);

    const base::Folder& folder_;
    std::string baseName_;
    RunLog log_;
    Problem problem_;
    std::vector<ObservationValues> observations_;
    ResultFileSet results_;
    SpeciesLevels levels_;
    std::string line_;  // the log line being built
};

EngineStatus Run::WriteLog(EngineStatus status) {
    const std::string name = baseName_ + kLogExtension;
    const WriteResult written = log_.WriteTo(folder_, name);
    if (written.ok()) return status;
    const std::string reason = "   the run log " + name + " cannot be written (" +
                               FailureReason(written) + "); this log takes its place";
    if (status == EngineStatus::kSuccess) {
        DiscardOutputs();
        status =
            Fail(EngineStatus::kWriteFailure, {reason}, WriteFailureDescription(written.error));
    } else {
        log_.Add(reason);
    }
    if (!log_.WriteTo(folder_, kFallbackLogName).ok())
        WriteWholeFile(folder_, kFallbackLogName, log_.Brief());
    return status;
}

void Run::DiscardOutputs() {
    results_.Discard();
    folder_.RemoveFile(baseName_ + kHeaderExtension);
    folder_.RemoveFile(baseName_ + kDescriptorExtension);
}

EngineStatus Run::Fail(EngineStatus status, const std::vector<std::string>& details,
                       const char* description) {
    results_.Discard();
    log_.Add(kErrorHeading + std::to_string(static_cast<int>(status)) + " - " +
             (description != nullptr ? description : StatusDescription(status)));
    for (const std::string& line : details) log_.Add(line);
    log_.Add("Run ended with status " + std::to_string(static_cast<int>(status)) +
             "; no data object was written.");
    return status;
}

EngineStatus Run::FailToWrite(const std::string& file, const char* verb,
                              const WriteResult& result) {
    return Fail(EngineStatus::kWriteFailure,
                {"   " + file + " cannot be " + verb + ": " + FailureReason(result)},
                WriteFailureDescription(result.error));
}

ParseOutcome Run::ReadObservations() {
    if (problem_.multiRun.kind == kSingleRun) {
        observations_.assign(1, ObservationValues{});
        return {};
    }
    std::string text;
    std::string why;
    if (!ReadWholeFile(folder_, problem_.multiRun.pointsFile, text, &why)) {
        return {EngineStatus::kBadInput, "the points file " + problem_.multiRun.pointsFile +
                                             " cannot be read (" + why + ")"};
    }
    return ParsePointsText(text, problem_.multiRun.pointsFile, problem_.multiRun.variableCount,
                           static_cast<std::size_t>(kMaxObservations), observations_);
}

void Run::LogPlanes(const ChemicalSystem& system, const EquilibriumState& state) {
    std::string& line = line_;
    double y[2] = {0.0, 0.0};
    for (std::size_t p = 0; p < system.planes.size(); ++p)
        y[p] = state.logFree[static_cast<std::size_t>(system.planes[p])];
    PlaneCharges planes = EvaluatePlanes(system, y, state.ionicStrength);
    static const char* const kPlaneNames[] = {"plane 0", "plane beta", "diffuse layer"};
    int shown = system.surfaceModel == 1 ? 3 : 1;
    for (int p = 0; p < shown; ++p) {
        line = "   Surface ";
        line += kPlaneNames[p];
        line += ": sigma ";
        AppendScientific(line, planes.sigma[p], 0, 4);
        line += " C/m2, psi ";
        AppendScientific(line, planes.potential[p], 0, 4);
        line += " V";
        log_.Add(line);
    }
}

void Run::LogObservation(std::size_t number, const ObservationValues& values,
                         const SolveOutcome& outcome, const ChemicalSystem& system,
                         const EquilibriumSolver& solver, const EquilibriumState& state) {
    std::string& line = line_;
    line = "Observation Number ";
    AppendInteger(line, static_cast<long long>(number));
    log_.Add(line);
    if (!values.empty()) {
        line = "   MultiRun values:";
        for (double v : values) {
            line += ' ';
            AppendScientific(line, v, 0, 4);
        }
        log_.Add(line);
    }
    for (const std::string& event : outcome.events) {
        line = "   ";
        line += event;
        log_.Add(line);
    }
    if (!outcome.ok()) return;
    line = "   Converged: ";
    AppendInteger(line, outcome.iterations);
    line += " iterations, ";
    AppendInteger(line, outcome.passes);
    line += " passes";
    log_.Add(line);
    if (system.protonIndex >= 0) {
        std::size_t h = static_cast<std::size_t>(system.protonIndex);
        line = "   pH: ";
        AppendFixed(line, -(state.logFree[h] + state.logGammaComponent[h]), 0, 4);
        log_.Add(line);
    }
    const std::vector<double>& c = levels_.concentration;
    const std::vector<double>& free = levels_.free;
    double mu = solver.Options().ionicStrengthMode == IonicStrengthMode::kFixed
                    ? state.ionicStrength
                    : solver.ComputeIonicStrength(state, free, c);
    line = "   IONIC STRENGTH (mol/L): ";
    AppendScientific(line, mu, 0, 4);
    log_.Add(line);
    line = "   TOTAL CHARGE IN SOLUTION (eq/L): ";
    AppendScientific(line, solver.ChargeInSolution(state, free, c), 0, 4);
    log_.Add(line);
    line = "   TOTAL SURFACE CHARGE (eq/L): ";
    AppendScientific(line, solver.SurfaceCharge(state, c), 0, 4);
    log_.Add(line);
    if (!system.planes.empty()) LogPlanes(system, state);
}

EngineStatus Run::ReadInput() {
    std::string input;
    std::string why;
    if (!ReadWholeFile(folder_, kEngineInputName, input, &why)) {
        return Fail(EngineStatus::kBadInput, {std::string("   the engine input ") +
                                              kEngineInputName + " cannot be read (" + why + ")"});
    }
    if (ParseOutcome r = ParseEngineInput(input, problem_); !r.ok()) return Fail(r);
    if (ParseOutcome r = CheckProblem(problem_); !r.ok()) return Fail(r);
    if (ParseOutcome r = ReadObservations(); !r.ok()) return Fail(r);
    Problem scratch = problem_;
    for (std::size_t k = 0; k < observations_.size(); ++k) {
        if (ParseOutcome r = CheckObservation(problem_, observations_[k], k + 1, scratch); !r.ok())
            return Fail(r);
    }
    log_.Reserve(observations_.size() * kLogPerObservation);
    log_.Add(std::string("Engine input ") + kEngineInputName + ": format version " +
             std::to_string(problem_.version) + ", " + std::to_string(problem_.components.size()) +
             " components, " + std::to_string(problem_.species.size()) + " species, " +
             MultiRunKindName(problem_.multiRun.kind) + ", " +
             std::to_string(observations_.size()) + " observation(s)");
    log_.Add("");
    return EngineStatus::kSuccess;
}

EngineStatus Run::SolveObservations() {
    // What every observation shares is prepared once: the problem's structure, the solver's system
    // and the result files' lines. Each observation then replaces only the quantities its values
    // vary and starts from the previous observation's solution, moved along the line through the
    // two before it when its values continue theirs.
    const SolverOptions options = SolverOptionsOf(problem_.options);
    const double scaledWith = problem_.options.area * problem_.options.solids;
    Problem current = problem_;
    ChemicalSystem system = BuildChemicalSystem(problem_);
    if (!results_.Create(system, folder_)) return FailToWrite(results_.Failure(), "created");
    EquilibriumSolver solver(system, options);
    EquilibriumState state;
    SolutionPredictor predictor;
    std::vector<double> guesses;
    for (const Component& c : problem_.components) guesses.push_back(c.guess);
    for (std::size_t k = 0; k < observations_.size(); ++k) {
        ApplyObservation(problem_, observations_[k], current);
        UpdateChemicalSystem(current, scaledWith, system);
        if (!state.initialised) solver.Initialise(guesses, state);
        const bool predicted = predictor.Predict(observations_[k], state);
        SolveOutcome outcome = solver.Solve(state);
        if (!outcome.ok() && predicted) {
            predictor.Restore(state);
            outcome = solver.Solve(state);
        }
        if (outcome.ok()) {
            levels_.Compute(system, solver, state);
            predictor.Record(observations_[k], state);
        }
        LogObservation(k + 1, observations_[k], outcome, system, solver, state);
        if (!outcome.ok()) return Fail(outcome.status, outcome.failure);
        if (!results_.Append(system, state, levels_, static_cast<int>(k + 1),
                             current.options.reportThreshold)) {
            return FailToWrite(results_.Failure(), "written");
        }
    }
    return EngineStatus::kSuccess;
}

EngineStatus Run::CompleteObject() {
    if (!results_.Close()) return FailToWrite(results_.Failure(), "written");
    const std::string header = baseName_ + kHeaderExtension;
    const std::string descriptor = baseName_ + kDescriptorExtension;
    const WriteResult headerWritten =
        WriteWholeFile(folder_, header, HeaderText(problem_, baseName_, observations_.size()));
    if (!headerWritten.ok())
        return FailToWrite("the header file " + header, "written", headerWritten);
    const WriteResult descriptorWritten =
        WriteWholeFile(folder_, descriptor, "3 " + std::to_string(observations_.size()) + "\n");
    if (!descriptorWritten.ok()) {
        folder_.RemoveFile(header);
        return FailToWrite("the descriptor file " + descriptor, "written", descriptorWritten);
    }
    log_.Add("");
    log_.Add("Run complete: " + std::to_string(observations_.size()) + " observation(s), status 0");
    return EngineStatus::kSuccess;
}

EngineStatus Run::Execute() {
    if (EngineStatus status = ReadInput(); status != EngineStatus::kSuccess) return status;
    if (EngineStatus status = SolveObservations(); status != EngineStatus::kSuccess) return status;
    return CompleteObject();
}

}  // namespace

EngineStatus RunEngine(const std::string& exchangeFile) {
    // The folder is opened once: a swap of its path for a link while the engine runs changes
    // nothing of where the files go.
    base::Folder folder;
    if (!folder.Open(".")) return EngineStatus::kWriteFailure;
    std::string exchange;
    std::string baseName;
    std::string why;
    ParseOutcome named;
    if (!ReadWholeFile(folder, exchangeFile, exchange, &why)) {
        named = {EngineStatus::kBadInput,
                 "the exchange file " + exchangeFile + " cannot be read (" + why + ")"};
    } else {
        named = ParseExchangeText(exchange, baseName);
    }
    if (!named.ok()) {
        RunLog log("");
        log.Add(kErrorHeading + std::string("3 - ") + StatusDescription(EngineStatus::kBadInput));
        log.Add("   " + named.message);
        log.WriteTo(folder, kFallbackLogName);
        return EngineStatus::kBadInput;
    }
    Run run(folder, baseName);
    return run.WriteLog(run.Execute());
}

}  // namespace engine
