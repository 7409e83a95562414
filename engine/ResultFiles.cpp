#include "engine/ResultFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/ProblemCheck.h"
#include "engine/TextFormat.h"

namespace engine {
namespace {

constexpr int kNameWidth = 20;
constexpr double kLogOfZero = -99.999;  // log C written for a total of exactly 0
constexpr double kLargestPercent = 9998.0;
// Each file's text goes out in blocks of about this size.
constexpr std::size_t kBlockSize = 1 << 18;
// Room for one result line, whatever its values.
constexpr std::size_t kResultLineRoom = 256;
// The usual lengths of the kept texts: the id and name (30), a number field (8).
constexpr std::size_t kHeadText = 32;
constexpr std::size_t kShortText = 16;

double SafeLog(double value) {
    return value == 0.0 ? kLogOfZero : std::log10(std::fabs(value));
}

double Percent(double part, double denominator, double threshold) {
    if (denominator == 0.0) return kMissingValue;
    double p = 100.0 * part / denominator;
    if (!std::isfinite(p) || std::fabs(p) > kLargestPercent) return kMissingValue;
    return std::fabs(p) < threshold ? 0.0 : p;
}

}  // namespace

char* ResultFileSet::CachedField::Put(char* p, double v, int width, int decimals) {
    if (!(v == value)) {
        value = v;
        size = static_cast<std::size_t>(PutFitted(text, v, width, decimals, kMissingValue) - text);
    }
    // Copies of a size known when compiled need no call; the line's room takes the excess.
    if (size <= kShortText) {
        std::memcpy(p, text, kShortText);
    } else {
        std::memcpy(p, text, size);
    }
    return p + size;
}

namespace {

char* PutResultLine(char* p, const ResultLine& line, ResultFileSet::LineCache& cache) {
    p = PutInteger(p, line.observation, 4);
    if (cache.headSize == 0) {
        char head[kResultLineRoom];
        char* h = PutInteger(head, line.id, 8);
        *h++ = ' ';
        h = PutPadded(h, line.name, kNameWidth);
        *h++ = ' ';
        cache.head.assign(head, static_cast<std::size_t>(h - head));
        cache.headSize = cache.head.size();
        cache.head.resize(std::max(cache.headSize, kHeadText), ' ');
    }
    if (cache.headSize <= kHeadText) {
        std::memcpy(p, cache.head.data(), kHeadText);
    } else {
        std::memcpy(p, cache.head.data(), cache.headSize);
    }
    p += cache.headSize;
    p = PutInteger(p, static_cast<int>(line.type), 1);
    *p++ = ' ';
    p = PutScientific(p, std::isfinite(line.concentration) ? line.concentration : kMissingValue, 12,
                      4);
    p = PutFitted(p, line.logC, 11, 4, kMissingValue);
    p = cache.logK.Put(p, line.logK, 8, 3);
    p = cache.percent.Put(p, line.percent, 8, 2);
    p = cache.coefficient.Put(p, line.coefficient, 8, 2);
    *p++ = '\n';
    return p;
}

}  // namespace

WriteResult ResultFileSet::ComponentFile::Put(const ResultLine& line, LineCache& cache) {
    if (used + kResultLineRoom > kBlockSize) {
        if (WriteResult flushed = Flush(); !flushed.ok()) return flushed;
    }
    used = static_cast<std::size_t>(PutResultLine(buffer.get() + used, line, cache) - buffer.get());
    return {};
}

WriteResult ResultFileSet::ComponentFile::Flush() {
    WriteResult result = WriteBlock(file.get(), std::string_view(buffer.get(), used));
    written += used;
    used = 0;
    return result;
}

bool ResultFileSet::Failed(const std::string& name, WriteResult result) {
    if (failure_.error == 0) failure_ = {name, result.error};
    return false;
}

void SpeciesLevels::Compute(const ChemicalSystem& system, const EquilibriumSolver& solver,
                            const EquilibriumState& state) {
    const std::size_t n = system.species.size();
    logActivityProduct.resize(n);
    logC.resize(n);
    concentration.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        logActivityProduct[i] = solver.LogActivityProduct(i, state);
        logC[i] = logActivityProduct[i] - state.logGammaSpecies[i];
        const SpeciesType type = state.type[i];
        bool reported = type == SpeciesType::kComplex ||
                        (type != SpeciesType::kFixed && type != SpeciesType::kPrecipitated &&
                         type != SpeciesType::kDissolvedSolid && !system.species[i].solidLike);
        if (reported) concentration[i] = EquilibriumSolver::Concentration(logC[i]);
    }
}

bool ResultFileSet::AppendBlock(const ChemicalSystem& system, const EquilibriumState& state,
                                const SpeciesLevels& levels, std::size_t j, int observation,
                                double threshold) {
    ComponentFile& file = files_[j];
    const int id = system.componentIds[j];
    const bool surfaceComponent = !system.inSolution[j] && id != kElectronId;
    double denominator = system.totals[j];
    for (const Term& t : file.terms) {
        if (state.type[t.species] == SpeciesType::kFixed)
            denominator -= t.coefficient * state.amount[t.species];
    }
    const bool plane = IsPlaneComponent(id);
    double freeConc = EquilibriumSolver::Concentration(state.logFree[j]);
    // A plane's free form is its electrostatic activity, not an amount of anything.
    double dissolved = plane ? 0.0 : freeConc;
    double onSurface = surfaceComponent && !plane ? freeConc : 0.0;

    ResultLine component;
    component.observation = observation;
    component.id = static_cast<std::uint32_t>(id);
    component.name = system.componentNames[j];
    component.type = SpeciesType::kComponent;
    component.concentration = freeConc;
    component.logC = state.logFree[j];
    component.logK = 0.0;
    component.percent = plane ? kMissingValue : Percent(freeConc, denominator, threshold);
    component.coefficient = 1.0;
    std::size_t slot = 0;
    auto put = [&](const ResultLine& line) {
        WriteResult result = file.Put(line, file.caches[slot++]);
        return result.ok() || Failed(file.name, result);
    };
    if (!put(component)) return false;

    for (const Term& t : file.lines) {
        const std::size_t i = t.species;
        const SystemSpecies& s = system.species[i];
        const double a = t.coefficient;
        ResultLine line;
        line.observation = observation;
        line.id = s.id;
        line.name = s.name;
        line.type = state.type[i];
        line.logK = s.logK;
        line.coefficient = a;
        switch (state.type[i]) {
            case SpeciesType::kComplex:
                line.logC = levels.logC[i];
                line.concentration = levels.concentration[i];
                line.percent =
                    plane ? kMissingValue : Percent(a * line.concentration, denominator, threshold);
                dissolved += a * line.concentration;
                if (s.surface) onSurface += a * line.concentration;
                break;
            case SpeciesType::kFixed:
                line.concentration = state.amount[i];
                line.logC = SafeLog(state.amount[i]);
                break;
            case SpeciesType::kPrecipitated:
                line.concentration = state.amount[i];
                line.logC = 0.0;
                line.percent = Percent(a * state.amount[i], denominator, threshold);
                break;
            case SpeciesType::kDissolvedSolid:
                line.logC = levels.logActivityProduct[i];
                line.percent = 0.0;
                break;
            default:
                if (s.solidLike) {
                    line.logC = levels.logActivityProduct[i];
                } else {
                    line.logC = levels.logC[i];
                    line.concentration = levels.concentration[i];
                }
                break;
        }
        if (!put(line)) return false;
    }

    ResultLine pseudo;
    pseudo.observation = observation;
    pseudo.type = SpeciesType::kTotal;
    auto total = [&](int pseudoId, std::string_view name, double value, double logValue) {
        pseudo.id = static_cast<std::uint32_t>(pseudoId);
        pseudo.name = name;
        pseudo.concentration = value;
        pseudo.logC = logValue;
        return put(pseudo);
    };
    if (id == kProtonId) {
        double logActivity = state.logFree[j] + state.logGammaComponent[j];
        if (!total(kProtonActivityId, "Activity of H+",
                   EquilibriumSolver::Concentration(logActivity), logActivity))
            return false;
    }
    return total(kTotalDissolvedBase + id, file.total, dissolved, SafeLog(dissolved)) &&
           total(kTotalSurfaceBase + id, file.sorbed, onSurface, SafeLog(onSurface)) &&
           total(kTotalMinusSurfaceBase + id, file.dissolved, dissolved - onSurface,
                 SafeLog(dissolved - onSurface));
}

std::string ResultFileName(int componentId) {
    return kResultFilePrefix + std::to_string(componentId);
}

bool ResultFileSet::Create(const ChemicalSystem& system) {
    failure_ = {};
    for (std::size_t j = 0; j < system.componentIds.size(); ++j) {
        ComponentFile file;
        file.name = ResultFileName(system.componentIds[j]);
        errno = 0;
        file.file = OpenForRewrite(file.name);
        if (!file.file) {
            Failed(file.name, {errno != 0 ? errno : EIO});
            Discard();
            return false;
        }
        std::size_t count = 1 + 3 + (system.componentIds[j] == kProtonId ? 1 : 0);
        for (std::size_t i = 0; i < system.species.size(); ++i) {
            // A species is listed with its last coefficient for the component, when not 0.
            double last = 0.0;
            for (const Coefficient& c : system.species[i].coefficients) {
                if (static_cast<std::size_t>(c.component) != j) continue;
                ++count;
                file.terms.push_back({i, c.value});
                last = c.value;
            }
            if (last != 0.0) file.lines.push_back({i, last});
        }
        const std::string& name = system.componentNames[j];
        file.total = "Total " + name;
        file.sorbed = "Sorbed " + name;
        file.dissolved = "Dissolved " + name;
        file.caches.resize(count + 1);
        file.buffer = std::make_unique<char[]>(kBlockSize);
        // The count line is exactly 6 bytes, so that the first result line starts at byte 6.
        char* end = PutInteger(file.buffer.get(), static_cast<long long>(count), 5);
        *end++ = '\n';
        file.used = static_cast<std::size_t>(end - file.buffer.get());
        files_.push_back(std::move(file));
    }
    return true;
}

bool ResultFileSet::Append(const ChemicalSystem& system, const EquilibriumState& state,
                           const SpeciesLevels& levels, int observation, double threshold) {
    for (std::size_t j = 0; j < files_.size(); ++j) {
        if (!AppendBlock(system, state, levels, j, observation, threshold)) return false;
    }
    return true;
}

bool ResultFileSet::Close() {
    bool ok = true;
    for (ComponentFile& file : files_) {
        if (!file.file) continue;
        WriteResult flushed = file.Flush();
        WriteResult closed = CloseRewritten(file.file, file.written);
        if (!flushed.ok()) ok = Failed(file.name, flushed);
        if (!closed.ok()) ok = Failed(file.name, closed);
    }
    return ok;
}

void ResultFileSet::Discard() {
    for (ComponentFile& file : files_) {
        file.file.reset();
        std::remove(file.name.c_str());
    }
    files_.clear();
}

}  // namespace engine
