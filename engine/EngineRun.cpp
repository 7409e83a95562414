#include "engine/EngineRun.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/HeaderText.h"
#include "engine/InputParser.h"
#include "engine/ProblemCheck.h"
#include "engine/ResultFiles.h"
#include "engine/RunLog.h"
#include "engine/SurfaceModel.h"

namespace engine {
namespace {

const char* const kMultiRunKinds[] = {"single run", "titration", "two-way analysis", "field data"};

bool ReadWholeFile(const std::string& name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

bool WriteWholeFile(const std::string& name, const std::string& text) {
    FilePtr file(std::fopen(name.c_str(), "w"));
    if (!file) return false;
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
    return std::fclose(file.release()) == 0;
}

std::string Sci(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4E", value);
    return text;
}

SolverOptions OptionsOf(const RunOptions& o) {
    SolverOptions options;
    options.massBalanceEpsilon = o.massBalanceEpsilon;
    options.ionicStrengthEpsilon = o.ionicStrengthEpsilon;
    options.maxIterations = o.maxIterations;
    options.ionicStrengthMode = o.ionicStrengthMode;
    options.fixedIonicStrength = o.fixedIonicStrength;
    options.electroneutrality = o.electroneutrality == 1;
    return options;
}

// Everything one call produces; the data object's files are written only when it succeeds.
class Run {
  public:
    explicit Run(std::string baseName) : baseName_(std::move(baseName)), log_(baseName_) {}

    EngineStatus Execute();
    bool WriteLog() const { return log_.WriteTo(baseName_ + ".log"); }
    /// Removes the data object's files again (when its run log could not be written).
    void DiscardOutputs();
    RunLog& Log() { return log_; }

  private:
    EngineStatus Fail(EngineStatus status, const std::vector<std::string>& details);
    EngineStatus Fail(const ParseOutcome& outcome) {
        return Fail(outcome.status, {"   " + outcome.message});
    }
    ParseOutcome ReadObservations();
    void LogObservation(std::size_t number, const ObservationValues& values,
                        const SolveOutcome& outcome, const ChemicalSystem& system,
                        const EquilibriumSolver& solver, const EquilibriumState& state,
                        int ionicStrengthMode);

    std::string baseName_;
    RunLog log_;
    Problem problem_;
    std::vector<ObservationValues> observations_;
    ResultFileSet results_;
};

void Run::DiscardOutputs() {
    results_.Discard();
    std::remove((baseName_ + ".hdr").c_str());
    std::remove((baseName_ + ".TVD").c_str());
}

EngineStatus Run::Fail(EngineStatus status, const std::vector<std::string>& details) {
    results_.Discard();
    log_.Add("Error: status " + std::to_string(static_cast<int>(status)) + " - " +
             StatusDescription(status));
    for (const std::string& line : details) log_.Add(line);
    log_.Add("Run ended with status " + std::to_string(static_cast<int>(status)) +
             "; no data object was written.");
    return status;
}

ParseOutcome Run::ReadObservations() {
    if (problem_.multiRun.kind == 0) {
        observations_.assign(1, ObservationValues{});
        return {};
    }
    std::string text;
    if (!ReadWholeFile(problem_.multiRun.pointsFile, text)) {
        return {EngineStatus::kBadInput,
                "the points file " + problem_.multiRun.pointsFile + " cannot be read"};
    }
    ParseOutcome outcome =
        ParsePointsText(text, problem_.multiRun.variableCount, kMaxObservations, observations_);
    if (!outcome.ok()) outcome.message += " (" + problem_.multiRun.pointsFile + ")";
    return outcome;
}

void Run::LogObservation(std::size_t number, const ObservationValues& values,
                         const SolveOutcome& outcome, const ChemicalSystem& system,
                         const EquilibriumSolver& solver, const EquilibriumState& state,
                         int ionicStrengthMode) {
    log_.Add("Observation Number " + std::to_string(number));
    if (!values.empty()) {
        std::string line = "   MultiRun values:";
        for (double v : values) line += " " + Sci(v);
        log_.Add(line);
    }
    for (const std::string& event : outcome.events) log_.Add("   " + event);
    if (!outcome.ok()) return;
    log_.Add("   Converged: " + std::to_string(outcome.iterations) + " iterations, " +
             std::to_string(outcome.passes) + " passes");
    if (system.protonIndex >= 0) {
        std::size_t h = static_cast<std::size_t>(system.protonIndex);
        char text[64];
        std::snprintf(text, sizeof text, "   pH: %.4f",
                      -(state.logFree[h] + state.logGammaComponent[h]));
        log_.Add(text);
    }
    double mu = ionicStrengthMode == -1 ? state.ionicStrength : solver.ComputeIonicStrength(state);
    log_.Add("   IONIC STRENGTH (mol/L): " + Sci(mu));
    log_.Add("   TOTAL CHARGE IN SOLUTION (eq/L): " + Sci(solver.ChargeInSolution(state)));
    log_.Add("   TOTAL SURFACE CHARGE (eq/L): " + Sci(solver.SurfaceCharge(state)));
    if (!system.planes.empty()) {
        double y[2] = {0.0, 0.0};
        for (std::size_t p = 0; p < system.planes.size(); ++p)
            y[p] = state.logFree[static_cast<std::size_t>(system.planes[p])];
        PlaneCharges planes = EvaluatePlanes(system, y, state.ionicStrength);
        static const char* const kPlaneNames[] = {"plane 0", "plane beta", "diffuse layer"};
        int shown = system.surfaceModel == 1 ? 3 : 1;
        for (int p = 0; p < shown; ++p) {
            log_.Add(std::string("   Surface ") + kPlaneNames[p] + ": sigma " +
                     Sci(planes.sigma[p]) + " C/m2, psi " + Sci(planes.potential[p]) + " V");
        }
    }
}

EngineStatus Run::Execute() {
    std::string input;
    if (!ReadWholeFile(kEngineInputName, input)) {
        return Fail(EngineStatus::kBadInput,
                    {std::string("   the engine input ") + kEngineInputName + " cannot be read"});
    }
    if (ParseOutcome r = ParseEngineInput(input, problem_); !r.ok()) return Fail(r);
    if (ParseOutcome r = CheckProblem(problem_); !r.ok()) return Fail(r);
    if (ParseOutcome r = ReadObservations(); !r.ok()) return Fail(r);
    for (std::size_t k = 0; k < observations_.size(); ++k) {
        if (ParseOutcome r = CheckObservation(problem_, observations_[k], k + 1); !r.ok())
            return Fail(r);
    }
    log_.Add(std::string("Engine input ") + kEngineInputName + ": format version " +
             std::to_string(problem_.version) + ", " + std::to_string(problem_.components.size()) +
             " components, " + std::to_string(problem_.species.size()) + " species, " +
             kMultiRunKinds[problem_.multiRun.kind] + ", " + std::to_string(observations_.size()) +
             " observation(s)");
    log_.Add("");

    const SolverOptions options = OptionsOf(problem_.options);
    EquilibriumState state;
    std::vector<double> guesses;
    for (const Component& c : problem_.components) guesses.push_back(c.guess);
    {
        std::string failedName;
        ChemicalSystem first = BuildChemicalSystem(problem_);
        if (!results_.Create(first, failedName)) {
            return Fail(EngineStatus::kBadInput,
                        {"   the result file " + failedName + " cannot be created"});
        }
    }
    for (std::size_t k = 0; k < observations_.size(); ++k) {
        Problem current = problem_;
        ApplyObservation(observations_[k], current);
        ChemicalSystem system =
            BuildChemicalSystem(current, problem_.options.area * problem_.options.solids);
        EquilibriumSolver solver(system, options);
        if (!state.initialised) solver.Initialise(guesses, state);
        SolveOutcome outcome = solver.Solve(state);
        LogObservation(k + 1, observations_[k], outcome, system, solver, state,
                       options.ionicStrengthMode);
        if (!outcome.ok()) return Fail(outcome.status, outcome.failure);
        if (!results_.Append(system, solver, state, static_cast<int>(k + 1),
                             current.options.reportThreshold)) {
            return Fail(EngineStatus::kBadInput, {"   the result files cannot be written"});
        }
    }
    if (!results_.Close())
        return Fail(EngineStatus::kBadInput, {"   the result files cannot be completed"});
    const std::string header = baseName_ + ".hdr";
    const std::string descriptor = baseName_ + ".TVD";
    if (!WriteWholeFile(header, HeaderText(problem_, baseName_, observations_.size()))) {
        std::remove(header.c_str());
        return Fail(EngineStatus::kBadInput,
                    {"   the header file " + header + " cannot be written"});
    }
    if (!WriteWholeFile(descriptor, "3 " + std::to_string(observations_.size()) + "\n")) {
        std::remove(header.c_str());
        std::remove(descriptor.c_str());
        return Fail(EngineStatus::kBadInput,
                    {"   the descriptor file " + descriptor + " cannot be written"});
    }
    log_.Add("");
    log_.Add("Run complete: " + std::to_string(observations_.size()) + " observation(s), status 0");
    return EngineStatus::kSuccess;
}

}  // namespace

EngineStatus RunEngine(const std::string& exchangeFile) {
    std::string exchange;
    std::string baseName;
    ParseOutcome named;
    if (!ReadWholeFile(exchangeFile, exchange)) {
        named = {EngineStatus::kBadInput, "the exchange file " + exchangeFile + " cannot be read"};
    } else {
        named = ParseExchangeText(exchange, baseName);
    }
    if (!named.ok()) {
        RunLog log("");
        log.Add("Error: status 3 - " + std::string(StatusDescription(EngineStatus::kBadInput)));
        log.Add("   " + named.message);
        log.WriteTo(kFallbackLogName);
        return EngineStatus::kBadInput;
    }
    Run run(baseName);
    EngineStatus status = run.Execute();
    if (!run.WriteLog() && status == EngineStatus::kSuccess) {
        run.DiscardOutputs();
        return EngineStatus::kBadInput;
    }
    return status;
}

}  // namespace engine
