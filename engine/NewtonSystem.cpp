#include "engine/NewtonSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ActivityModel.h"
#include "engine/PowerOfTen.h"
#include "engine/SurfaceModel.h"

namespace engine {
namespace {

const double kLn10 = std::log(10.0);
constexpr double kMaxLog = 300.0;  // keeps 10^x inside double precision
constexpr double kMinLogFree = -300.0;
constexpr double kMaxLogFree = 10.0;
constexpr double kMinLogIonicStrength = -20.0;
constexpr double kMaxLogIonicStrength = 2.0;  // 100 mol/L, the largest the checks let through
constexpr double kPivotThreshold = 1e-13;     // rows are scaled to terms of order one
constexpr double kSmallestScale = 1e-300;

// to[c] -= factor x from[c] for c below count; two at a time, which the compiler turns into
// vector instructions.
void SubtractMultiple(double* __restrict to, const double* __restrict from, double factor,
                      std::size_t count) {
    std::size_t c = 0;
    for (; c + 2 <= count; c += 2) {
        to[c] -= factor * from[c];
        to[c + 1] -= factor * from[c + 1];
    }
    if (c < count) to[c] -= factor * from[c];
}

}  // namespace

void NewtonSystem::AddRow(std::size_t row, double weight, const std::vector<Coefficient>& terms) {
    rowIndex_.push_back(static_cast<int>(row));
    rowWeight_.push_back(weight);
    rowAbsWeight_.push_back(std::fabs(weight));
    rowIonicWeight_.push_back(weight * kLn10 * sources_.back().gammaWeight);
    for (const Coefficient& a : terms) {
        entryOffset_.push_back(row * size_ + static_cast<std::size_t>(a.component));
        entryFactor_.push_back(kLn10 * weight * a.value);
    }
}

void NewtonSystem::AddSource(int species, double charge, double gammaWeight, bool surface,
                             const std::vector<Coefficient>& terms) {
    Source source;
    source.species = species;
    source.gammaWeight = gammaWeight;
    sources_.push_back(source);
    for (const Coefficient& a : terms) {
        termColumn_.push_back(a.component);
        termCoefficient_.push_back(a.value);
    }
    for (const Coefficient& a : terms) {
        if (a.component != chargeRow_)
            AddRow(static_cast<std::size_t>(a.component), a.value, terms);
    }
    if (chargeRow_ >= 0 && charge != 0.0)
        AddRow(static_cast<std::size_t>(chargeRow_), charge, terms);
    if (withIonicStrength_ && !surface && charge != 0.0)
        AddRow(ionicRow_, 0.5 * charge * charge, terms);
    Source& added = sources_.back();
    added.terms = termColumn_.size();
    added.rows = rowIndex_.size();
    added.entries = entryOffset_.size();
}

void NewtonSystem::BuildPhases(const ChemicalSystem& system,
                               const std::vector<SpeciesType>& types) {
    phases_.clear();
    phaseGammaWeight_.clear();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != SpeciesType::kFixed && types[i] != SpeciesType::kPrecipitated) continue;
        phases_.push_back(static_cast<int>(i));
        double weight = 0.0;
        for (const Coefficient& a : system.species[i].coefficients) {
            const std::size_t j = static_cast<std::size_t>(a.component);
            if (system.inSolution[j]) weight += a.value * system.charges[j] * system.charges[j];
        }
        phaseGammaWeight_.push_back(weight);
    }
}

void NewtonSystem::BuildSources(const ChemicalSystem& system,
                                const std::vector<SpeciesType>& types) {
    sources_.clear();
    termColumn_.clear();
    termCoefficient_.clear();
    rowIndex_.clear();
    rowWeight_.clear();
    rowAbsWeight_.clear();
    rowIonicWeight_.clear();
    entryOffset_.clear();
    entryFactor_.clear();
    std::vector<bool> plane(components_, false);
    for (int j : system.planes) plane[static_cast<std::size_t>(j)] = true;
    massRows_.clear();
    for (std::size_t j = 0; j < components_; ++j) {
        if (plane[j]) continue;
        if (static_cast<int>(j) != chargeRow_) massRows_.push_back(static_cast<int>(j));
        // The free form of a component: its own log concentration, no activity coefficient.
        const double charge = system.inSolution[j] ? system.charges[j] : 0.0;
        AddSource(-1, charge, 0.0, false, {{static_cast<int>(j), 1.0}});
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != SpeciesType::kComplex) continue;
        const SystemSpecies& s = system.species[i];
        double weight = s.surface ? 0.0 : -s.charge * s.charge;
        for (const Coefficient& a : s.coefficients) {
            const std::size_t j = static_cast<std::size_t>(a.component);
            if (system.inSolution[j]) weight += a.value * system.charges[j] * system.charges[j];
        }
        AddSource(static_cast<int>(i), s.charge, weight, s.surface, s.coefficients);
        sources_.back().fixedLog = s.logK;
    }
}

void NewtonSystem::Prepare(const ChemicalSystem& system, const SolverOptions& options,
                           const std::vector<SpeciesType>& types, bool withIonicStrength) {
    if (temperature_ != system.temperature || !built_) {
        temperature_ = system.temperature;
        debyeHueckelA_ = DebyeHueckelA(system.temperature);
    }
    for (Source& s : sources_) {
        if (s.species >= 0) s.fixedLog = system.species[static_cast<std::size_t>(s.species)].logK;
    }
    if (built_ && withIonicStrength == withIonicStrength_ && types == types_) return;
    built_ = true;
    types_ = types;
    withIonicStrength_ = withIonicStrength;
    electroneutrality_ = options.electroneutrality && system.protonIndex >= 0;
    chargeRow_ = electroneutrality_ ? system.protonIndex : -1;
    surfaceModel_ = system.surfaceModel;
    components_ = system.totals.size();
    BuildPhases(system, types);
    size_ = components_ + phases_.size() + (withIonicStrength ? 1 : 0);
    ionicRow_ = components_ + phases_.size();

    BuildSources(system, types);
    residual_.assign(size_, 0.0);
    scale_.assign(size_, 0.0);
    jacobian_.assign(size_ * size_, 0.0);
    step_.assign(size_, 0.0);
    columnLargest_.assign(size_, 1.0);
    rowFactor_.assign(size_, 1.0);
    pivot_.assign(size_, 0);
}

template <bool kJacobian>
void NewtonSystem::EvaluateSources(double ionicFactor, double ionicSlope,
                                   const EquilibriumState& state) {
    const double* x = state.logFree.data();
    double* residual = residual_.data();
    double* scale = scale_.data();
    double* jacobian = jacobian_.data();
    std::size_t term = 0, row = 0, entry = 0;
    for (const Source& s : sources_) {
        double logC = s.fixedLog + ionicFactor * s.gammaWeight;
        for (; term < s.terms; ++term) logC += termCoefficient_[term] * x[termColumn_[term]];
        const double c = PowerOfTen(std::min(logC, kMaxLog));
        for (std::size_t r = row; r < s.rows; ++r) {
            residual[rowIndex_[r]] += rowWeight_[r] * c;
            scale[rowIndex_[r]] += rowAbsWeight_[r] * c;
        }
        if (!kJacobian) {
            row = s.rows;
            continue;
        }
        for (; entry < s.entries; ++entry) jacobian[entryOffset_[entry]] += entryFactor_[entry] * c;
        if (withIonicStrength_) {
            const double slope = c * ionicSlope;
            for (std::size_t r = row; r < s.rows; ++r)
                jacobian[static_cast<std::size_t>(rowIndex_[r]) * size_ + ionicRow_] +=
                    rowIonicWeight_[r] * slope;
        }
        row = s.rows;
    }
}

void NewtonSystem::EvaluatePhases(const ChemicalSystem& system, double ionicFactor,
                                  double ionicSlope, const EquilibriumState& state, bool jacobian) {
    const std::size_t n = components_;
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const std::size_t i = static_cast<std::size_t>(phases_[p]);
        const double amount = state.amount[i];
        const SystemSpecies& s = system.species[i];
        double logActivityProduct = s.logK + ionicFactor * phaseGammaWeight_[p];
        for (const Coefficient& a : s.coefficients) {
            const std::size_t j = static_cast<std::size_t>(a.component);
            logActivityProduct += a.value * state.logFree[j];
            if (jacobian) At(n + p, j) = a.value;
            if (a.component == chargeRow_) continue;
            residual_[j] += a.value * amount;
            scale_[j] += std::fabs(a.value * amount);
            if (jacobian) At(j, n + p) = a.value;
        }
        residual_[n + p] = logActivityProduct;
        scale_[n + p] = 1.0 / kLn10;
        if (jacobian && withIonicStrength_)
            At(n + p, ionicRow_) = ionicSlope * phaseGammaWeight_[p];
    }
}

void NewtonSystem::EvaluatePlanes(const ChemicalSystem& system, const EquilibriumState& state,
                                  bool jacobian) {
    if (system.planes.empty()) return;
    double y[2] = {0.0, 0.0};
    for (std::size_t p = 0; p < system.planes.size(); ++p)
        y[p] = state.logFree[static_cast<std::size_t>(system.planes[p])];
    const PlaneCharges planes = engine::EvaluatePlanes(system, y, state.ionicStrength);
    // The diffuse layers' charge grows with the square root of the ionic strength.
    const bool diffuse = surfaceModel_ == 2 || surfaceModel_ == 3;
    for (std::size_t p = 0; p < system.planes.size(); ++p) {
        const std::size_t j = static_cast<std::size_t>(system.planes[p]);
        residual_[j] -= planes.charge[p];
        scale_[j] += std::fabs(planes.charge[p]);
        if (!jacobian) continue;
        for (std::size_t q = 0; q < system.planes.size(); ++q)
            At(j, static_cast<std::size_t>(system.planes[q])) -= planes.derivative[p][q];
        if (withIonicStrength_ && diffuse) At(j, ionicRow_) -= 0.5 * kLn10 * planes.charge[p];
    }
}

bool NewtonSystem::Evaluate(const ChemicalSystem& system, const EquilibriumState& state,
                            bool jacobian) {
    std::fill(residual_.begin(), residual_.end(), 0.0);
    std::fill(scale_.begin(), scale_.end(), 0.0);
    if (jacobian) std::fill(jacobian_.begin(), jacobian_.end(), 0.0);
    // log gamma = -A z^2 h(I) (Davies), h(I) = sqrt(I) / (1 + sqrt(I)) - 0.3 I; the factor is
    // -A h(I) and the slope its derivative by log10 I.
    double ionicFactor = 0.0;
    double ionicSlope = 0.0;
    const double ionicStrength = state.ionicStrength;
    if (ionicStrength > 0.0) {
        ionicFactor = -debyeHueckelA_ * DaviesTerm(ionicStrength);
        if (withIonicStrength_)
            ionicSlope = -debyeHueckelA_ * DaviesTermSlope(ionicStrength) * ionicStrength * kLn10;
    }
    for (int j : massRows_) {
        residual_[static_cast<std::size_t>(j)] = -system.totals[static_cast<std::size_t>(j)];
        scale_[static_cast<std::size_t>(j)] = std::fabs(system.totals[static_cast<std::size_t>(j)]);
    }
    if (jacobian) {
        EvaluateSources<true>(ionicFactor, ionicSlope, state);
    } else {
        EvaluateSources<false>(ionicFactor, ionicSlope, state);
    }
    EvaluatePhases(system, ionicFactor, ionicSlope, state, jacobian);
    EvaluatePlanes(system, state, jacobian);
    if (withIonicStrength_) {
        residual_[ionicRow_] -= ionicStrength;
        if (jacobian) At(ionicRow_, ionicRow_) -= ionicStrength * kLn10;
    }
    bool finite = true;
    for (double v : residual_) finite = finite && std::isfinite(v);
    if (jacobian) {
        // 0 x v is 0 for a finite v and not a number otherwise: one test of the sums, taken two
        // at a time, which the compiler turns into vector instructions.
        double zero[2] = {0.0, 0.0};
        const std::size_t count = jacobian_.size();
        std::size_t k = 0;
        for (; k + 2 <= count; k += 2) {
            zero[0] += 0.0 * jacobian_[k];
            zero[1] += 0.0 * jacobian_[k + 1];
        }
        if (k < count) zero[0] += 0.0 * jacobian_[k];
        finite = finite && zero[0] == 0.0 && zero[1] == 0.0;
    }
    return finite;
}

bool NewtonSystem::Converged(const SolverOptions& options) const {
    for (std::size_t r = 0; r < size_; ++r) {
        const double epsilon = withIonicStrength_ && r == ionicRow_ ? options.ionicStrengthEpsilon
                                                                    : options.massBalanceEpsilon;
        if (std::fabs(residual_[r]) > epsilon * scale_[r]) return false;
    }
    return true;
}

int NewtonSystem::ComputeStep() {
    const std::size_t n = size_;
    double* a = jacobian_.data();
    // Rows are scaled by the sums of their terms. The pivot test is relative to the largest entry
    // of the pivot's column: a free concentration far below its total is no singularity, an
    // unknown no equation holds is one.
    double* largest = columnLargest_.data();
    std::fill(largest, largest + n, 0.0);
    for (std::size_t r = 0; r < n; ++r) {
        const double factor = 1.0 / std::max(scale_[r], kSmallestScale);
        rowFactor_[r] = factor;
        double* row = a + r * n;
        for (std::size_t c = 0; c < n; ++c) {
            row[c] *= factor;
            largest[c] = std::max(largest[c], std::fabs(row[c]));
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        if (!(largest[c] > 0.0)) return static_cast<int>(c);
    }
    // LU decomposition with partial pivoting.
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        double best = std::fabs(a[k * n + k]);
        for (std::size_t r = k + 1; r < n; ++r) {
            const double v = std::fabs(a[r * n + k]);
            if (v > best) {
                best = v;
                pivot = r;
            }
        }
        if (!(best > kPivotThreshold * largest[k])) return static_cast<int>(k);
        pivot_[k] = pivot;
        double* rowK = a + k * n;
        if (pivot != k) std::swap_ranges(rowK, rowK + n, a + pivot * n);
        const double inverse = 1.0 / rowK[k];
        for (std::size_t r = k + 1; r < n; ++r) {
            double* row = a + r * n;
            const double factor = row[k] * inverse;
            row[k] = factor;
            if (factor != 0.0) SubtractMultiple(row + k + 1, rowK + k + 1, factor, n - k - 1);
        }
    }
    ComputeChordStep();
    return -1;
}

void NewtonSystem::ComputeChordStep() {
    for (std::size_t r = 0; r < size_; ++r) step_[r] = -residual_[r] * rowFactor_[r];
    SolveFactored();
}

void NewtonSystem::SolveFactored() {
    const std::size_t n = size_;
    const double* a = jacobian_.data();
    double* b = step_.data();
    // The rows were exchanged whole, the multipliers of L with them: all exchanges first.
    for (std::size_t k = 0; k < n; ++k) {
        if (pivot_[k] != k) std::swap(b[k], b[pivot_[k]]);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double bk = b[k];
        if (bk == 0.0) continue;
        for (std::size_t r = k + 1; r < n; ++r) b[r] -= a[r * n + k] * bk;
    }
    for (std::size_t k = n; k-- > 0;) {
        const double* row = a + k * n;
        double sum = b[k];
        for (std::size_t c = k + 1; c < n; ++c) sum -= row[c] * b[c];
        b[k] = sum / row[k];
    }
}

double NewtonSystem::ApplyStep(double maxLogStep, EquilibriumState& state) const {
    const std::size_t n = components_;
    double largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) largest = std::max(largest, std::fabs(step_[j]));
    if (withIonicStrength_) largest = std::max(largest, std::fabs(step_[ionicRow_]));
    const double factor = largest > maxLogStep ? maxLogStep / largest : 1.0;
    for (std::size_t j = 0; j < n; ++j) {
        state.logFree[j] =
            std::clamp(state.logFree[j] + factor * step_[j], kMinLogFree, kMaxLogFree);
    }
    for (std::size_t p = 0; p < phases_.size(); ++p)
        state.amount[static_cast<std::size_t>(phases_[p])] += factor * step_[n + p];
    if (withIonicStrength_) {
        const double logI = std::clamp(std::log10(state.ionicStrength) + factor * step_[ionicRow_],
                                       kMinLogIonicStrength, kMaxLogIonicStrength);
        state.ionicStrength = PowerOfTen(logI);
    }
    return largest;
}

}  // namespace engine
