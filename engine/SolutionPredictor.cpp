#include "engine/SolutionPredictor.h"

#include <algorithm>
#include <cmath>

#include "engine/PowerOfTen.h"

namespace engine {
namespace {

// A step of the values may differ from the last one by this share of it (the points file holds
// four digits of each value), and be at most this many times as long.
constexpr double kStepTolerance = 0.05;
constexpr double kLongestStepRatio = 2.0;
constexpr double kLongestLogStep = 1.0;
constexpr double kMinLogFree = -300.0;
constexpr double kMaxLogFree = 10.0;

}  // namespace

double SolutionPredictor::StepRatio(const ObservationValues& values) const {
    if (recorded_ < 2 || values.size() != last_.values.size() || last_.type != before_.type)
        return 0.0;
    // The ratio from the variable that moved most, checked against every other.
    std::size_t widest = 0;
    double widestStep = 0.0;
    for (std::size_t v = 0; v < values.size(); ++v) {
        const double step = std::fabs(last_.values[v] - before_.values[v]);
        if (step > widestStep) {
            widestStep = step;
            widest = v;
        }
    }
    if (!(widestStep > 0.0)) return 0.0;
    const double ratio =
        (values[widest] - last_.values[widest]) / (last_.values[widest] - before_.values[widest]);
    if (!(ratio > 0.0 && ratio <= kLongestStepRatio)) return 0.0;
    for (std::size_t v = 0; v < values.size(); ++v) {
        const double step = values[v] - last_.values[v];
        const double expected = ratio * (last_.values[v] - before_.values[v]);
        if (std::fabs(step - expected) > kStepTolerance * ratio * widestStep) return 0.0;
    }
    return ratio;
}

bool SolutionPredictor::Predict(const ObservationValues& values, EquilibriumState& state) const {
    const double t = StepRatio(values);
    if (t <= 0.0 || state.type != last_.type) return false;
    // A concentration that moved by orders of magnitude in the last step (a total raised from
    // nothing) is no straight line on the log scale: its solution is the better start.
    for (std::size_t j = 0; j < state.logFree.size(); ++j) {
        if (std::fabs(last_.logFree[j] - before_.logFree[j]) > kLongestLogStep) return false;
    }
    for (std::size_t j = 0; j < state.logFree.size(); ++j) {
        state.logFree[j] =
            std::clamp(last_.logFree[j] + t * (last_.logFree[j] - before_.logFree[j]), kMinLogFree,
                       kMaxLogFree);
    }
    for (std::size_t i = 0; i < state.amount.size(); ++i)
        state.amount[i] = last_.amount[i] + t * (last_.amount[i] - before_.amount[i]);
    // The ionic strength on a line of its logarithm, so that it stays positive.
    if (last_.ionicStrength > 0.0 && before_.ionicStrength > 0.0)
        state.ionicStrength =
            last_.ionicStrength *
            PowerOfTen(t * std::log10(last_.ionicStrength / before_.ionicStrength));
    return true;
}

void SolutionPredictor::Restore(EquilibriumState& state) const {
    state.logFree = last_.logFree;
    state.amount = last_.amount;
    state.type = last_.type;
    state.ionicStrength = last_.ionicStrength;
}

void SolutionPredictor::Record(const ObservationValues& values, const EquilibriumState& state) {
    std::swap(before_, last_);
    last_.values = values;
    last_.logFree = state.logFree;
    last_.amount = state.amount;
    last_.type = state.type;
    last_.ionicStrength = state.ionicStrength;
    ++recorded_;
}

}  // namespace engine
