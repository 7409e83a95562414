/*
 * Writes one text result file per component: a count line, then for each observation a block of
 * fixed-width lines. The block holds the component itself, each species with a nonzero coefficient
 * for it, the H+ activity for H+, and three totals. Each line keeps its text from one observation
 * to the next and reformats only the fields whose value changed. A species' type, concentration,
 * log C and log K are formatted once per observation in species_ and copied into every file that
 * lists it. Create comes first, then Append for each observation, then Close, or Discard to remove
 * the files.
 */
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

constexpr int kNameWidth = kSpeciesNameLength;
constexpr double kLogOfZero = -99.999;  // log C written for a total of exactly 0
// A percentage beyond this magnitude, or one that is not finite, is written as the missing value.
constexpr double kLargestPercent = 9998.0;
// Each file's text goes out in blocks of this size; the block is not cleared first, it is only
// written.
constexpr std::size_t kBlockSize = 1 << 16;
// The columns of a result line: observation, id, name, type, concentration, log C, log K,
// percentage and coefficient, each field followed by the next; the line end at kLineEnd.
constexpr std::size_t kIdAt = 4;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kTypeAt = 34;
constexpr std::size_t kConcentrationAt = 36;
constexpr std::size_t kLogCAt = 48;
constexpr std::size_t kLogKAt = 59;
constexpr std::size_t kPercentAt = 67;
constexpr std::size_t kCoefficientAt = 75;
constexpr std::size_t kLineEnd = 83;

constexpr int kObservationWidth = 4;
constexpr int kIdWidth = 8;

// Log10 of the magnitude: exactly 0 gives kLogOfZero instead of minus infinity, and a negative
// value gives the log of its absolute value.
double SafeLog(double value) {
    return value == 0.0 ? kLogOfZero : std::log10(std::fabs(value));
}

// Share of part in denominator, in per cent. Example: part 2e-4 and denominator 1e-3 give 20,
// while with threshold 0.01 a share of 0.005 becomes 0. A zero denominator, or a result that is
// not finite or is beyond 9998, gives kMissingValue.
double Percent(double part, double denominator, double threshold) {
    if (denominator == 0.0) return kMissingValue;
    double p = 100.0 * part / denominator;
    if (!std::isfinite(p) || std::fabs(p) > kLargestPercent) return kMissingValue;
    return std::fabs(p) < threshold ? 0.0 : p;
}

// A field's value against the one its text shows: true when it must be formatted again (a value
// that is not a number always is).
bool Changed(double& shown, double value) {
    // MakeLine and Create store NaN as the shown value, and NaN equals nothing, so the first
    // observation writes every field.
    if (value == shown) return false;
    shown = value;
    return true;
}

}  // namespace

// The id and name are written once here, since they never change. Shown type 0 matches none of
// types 1 to 7, so PutLine writes the type at the first observation.
ResultFileSet::Line ResultFileSet::MakeLine(LineKind kind, std::uint32_t id,
                                            std::string_view name) {
    Line line;
    line.kind = kind;
    std::memset(line.text, ' ', kLineSize);
    PutInteger(line.text + kIdAt, id, kIdWidth);
    PutPadded(line.text + kNameAt, name, kNameWidth);
    line.text[kLineEnd] = '\n';
    // Nothing shown yet: every field is written at the first observation.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    line.shown = {static_cast<SpeciesType>(0), unset, unset, unset, unset, unset};
    return line;
}

inline void ResultFileSet::PutLine(Line& line, const LineValues& v, const char* observation,
                                   char* out) {
    char* text = line.text;
    if (v.type != line.shown.type) {
        line.shown.type = v.type;
        text[kTypeAt] = static_cast<char>('0' + static_cast<int>(v.type));  // types are 1 to 7
    }
    // A concentration that is not finite becomes kMissingValue before the comparison, so repeated
    // infinities are not reformatted.
    const double concentration = std::isfinite(v.concentration) ? v.concentration : kMissingValue;
    if (Changed(line.shown.concentration, concentration))
        PutScientific(text + kConcentrationAt, concentration, 12, 4);
    if (Changed(line.shown.logC, v.logC)) PutFitted(text + kLogCAt, v.logC, 11, 4, kMissingValue);
    if (Changed(line.shown.logK, v.logK)) PutFitted(text + kLogKAt, v.logK, 8, 3, kMissingValue);
    if (Changed(line.shown.percent, v.percent))
        PutFitted(text + kPercentAt, v.percent, 8, 2, kMissingValue);
    if (Changed(line.shown.coefficient, v.coefficient))
        PutFitted(text + kCoefficientAt, v.coefficient, 8, 2, kMissingValue);
    // Two copies of sizes known when compiled, which need no call.
    constexpr std::size_t kHead = 64;
    std::memcpy(out, text, kHead);
    std::memcpy(out + kHead, text + kHead, kLineSize - kHead);
    // The observation number overwrites the first columns of the copy only; line.text itself never
    // holds one.
    std::memcpy(out, observation, kObservationWidth);
}

// Percentage and coefficient belong to this file and are formatted here. The columns from the type
// to the log K come from the species' shared entry, which UpdateSharedColumns formatted for this
// observation, and overwrite the copy at kTypeAt. line.coefficient is fixed after Create, so it is
// formatted only once.
inline void ResultFileSet::PutSpeciesLine(Line& line, double percent, const SharedColumns& shared,
                                          const char* observation, char* out) {
    if (Changed(line.shown.percent, percent))
        PutFitted(line.text + kPercentAt, percent, 8, 2, kMissingValue);
    if (Changed(line.shown.coefficient, line.coefficient))
        PutFitted(line.text + kCoefficientAt, line.coefficient, 8, 2, kMissingValue);
    constexpr std::size_t kHead = 64;
    std::memcpy(out, line.text, kHead);
    std::memcpy(out + kHead, line.text + kHead, kLineSize - kHead);
    std::memcpy(out + kTypeAt, shared.text, kSharedSize);
    std::memcpy(out, observation, kObservationWidth);
}

// For each species listed in at least one file, chooses what the shared columns show. Complex: log
// C and concentration from levels. Fixed: its amount and the log of that amount. Precipitated: its
// amount, with log C 0. Dissolved solid: its log activity product as log C, with concentration 0.
// Any other type: the activity product for a solid-like species, else log C and concentration.
// This must run before AppendBlock for the same observation.
void ResultFileSet::UpdateSharedColumns(const ChemicalSystem& system, const EquilibriumState& state,
                                        const SpeciesLevels& levels) {
    // The shared text covers columns 34 to 66, 33 bytes, and ends where the percentage begins.
    static_assert(kSharedSize == kPercentAt - kTypeAt, "the columns from the type to the log K");
    for (std::size_t i = 0; i < species_.size(); ++i) {
        SharedColumns& shared = species_[i];
        if (!shared.listed) continue;
        const SystemSpecies& s = system.species[i];
        const SpeciesType type = state.type[i];
        double concentration = 0.0;
        double logC = 0.0;
        switch (type) {
            case SpeciesType::kComplex:
                logC = levels.logC[i];
                concentration = levels.concentration[i];
                break;
            case SpeciesType::kFixed:
                concentration = state.amount[i];
                logC = SafeLog(state.amount[i]);
                break;
            case SpeciesType::kPrecipitated:
                concentration = state.amount[i];
                break;
            case SpeciesType::kDissolvedSolid:
                logC = levels.logActivityProduct[i];
                break;
            default:
                if (s.solidLike) {
                    logC = levels.logActivityProduct[i];
                } else {
                    logC = levels.logC[i];
                    concentration = levels.concentration[i];
                }
                break;
        }
        if (!std::isfinite(concentration)) concentration = kMissingValue;
        // The columns from the type on, at their places less kTypeAt.
        char* text = shared.text;
        if (type != shared.shown.type) {
            shared.shown.type = type;
            text[0] = static_cast<char>('0' + static_cast<int>(type));
        }
        if (Changed(shared.shown.concentration, concentration))
            PutScientific(text + (kConcentrationAt - kTypeAt), concentration, 12, 4);
        if (Changed(shared.shown.logC, logC))
            PutFitted(text + (kLogCAt - kTypeAt), logC, 11, 4, kMissingValue);
        if (Changed(shared.shown.logK, s.logK))
            PutFitted(text + (kLogKAt - kTypeAt), s.logK, 8, 3, kMissingValue);
    }
}

// Writes the used part of the buffer and empties it. written grows by those bytes even when the
// write fails, and Close passes that count to CloseRewritten.
WriteResult ResultFileSet::ComponentFile::Flush() {
    WriteResult result = WriteBlock(file.get(), std::string_view(buffer.get(), used));
    written += used;
    used = 0;
    return result;
}

// Keeps only the first failure, so later errors do not replace it. It returns false so that
// callers can return its result directly.
bool ResultFileSet::Failed(const std::string& name, WriteResult result) {
    if (failure_.result.ok()) failure_ = {name, result};
    return false;
}

// Fills free concentrations per component, then per species the log activity product and log C as
// that product less log gamma. Example: log product -5.2 and log gamma -0.1 give log C -5.1. A
// concentration is kept only for the species that UpdateSharedColumns shows with one; all others
// stay 0.
void SpeciesLevels::Compute(const ChemicalSystem& system, const EquilibriumSolver& solver,
                            const EquilibriumState& state) {
    free.resize(state.logFree.size());
    for (std::size_t j = 0; j < free.size(); ++j)
        free[j] = EquilibriumSolver::Concentration(state.logFree[j]);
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

// For a complex, adds coefficient times concentration to dissolved, and also to onSurface when it
// is a surface species. On a plane component its percentage is missing, but it still counts in the
// sums. A precipitated solid gives the share of coefficient times amount and enters neither sum.
inline double ResultFileSet::SpeciesShare(const ChemicalSystem& system,
                                          const EquilibriumState& state,
                                          const SpeciesLevels& levels, const Line& line, bool plane,
                                          double denominator, double threshold, double& dissolved,
                                          double& onSurface) {
    const std::size_t i = line.species;
    const double a = line.coefficient;
    switch (state.type[i]) {
        case SpeciesType::kComplex: {
            const double c = levels.concentration[i];
            dissolved += a * c;
            if (system.species[i].surface) onSurface += a * c;
            return plane ? kMissingValue : Percent(a * c, denominator, threshold);
        }
        case SpeciesType::kPrecipitated:
            return Percent(a * state.amount[i], denominator, threshold);
        case SpeciesType::kDissolvedSolid:
            return 0.0;
        default:
            return kMissingValue;
    }
}

// If this observation's lines would overflow the buffer, it is flushed first; Create made the
// buffer large enough for one whole block. Lines run in Create's order, so the component and
// species lines fill dissolved and onSurface before the three total lines read them.
bool ResultFileSet::AppendBlock(const ChemicalSystem& system, const EquilibriumState& state,
                                const SpeciesLevels& levels, std::size_t j, const char* observation,
                                double threshold) {
    ComponentFile& file = files_[j];
    if (file.used + file.lines.size() * kLineSize > kBlockSize) {
        if (WriteResult flushed = file.Flush(); !flushed.ok()) return Failed(file.name, flushed);
    }
    const int id = system.componentIds[j];
    // A component not in solution counts as a surface component, except the electron.
    const bool surfaceComponent = !system.inSolution[j] && id != kElectronId;
    // The percentage base is the total less what fixed species hold. Example: a total of 1e-3 with
    // a fixed species of coefficient 1 and amount 2e-4 gives 8e-4. Every term counts, including
    // those of species the file does not list.
    double denominator = system.totals[j];
    for (const Term& t : file.terms) {
        if (state.type[t.species] == SpeciesType::kFixed)
            denominator -= t.coefficient * state.amount[t.species];
    }
    const bool plane = IsPlaneComponent(id);
    const double freeConc = levels.free[j];
    // A plane's free form is its electrostatic activity, not an amount of anything.
    double dissolved = plane ? 0.0 : freeConc;
    double onSurface = surfaceComponent && !plane ? freeConc : 0.0;
    char* out = file.buffer.get() + file.used;
    for (Line& line : file.lines) {
        LineValues v;
        const std::size_t i = line.species;
        switch (line.kind) {
            case LineKind::kComponent:
                v.type = SpeciesType::kComponent;
                v.concentration = freeConc;
                v.logC = state.logFree[j];
                v.logK = 0.0;
                v.percent = plane ? kMissingValue : Percent(freeConc, denominator, threshold);
                v.coefficient = 1.0;
                break;
            case LineKind::kSpecies: {
                const double percent = SpeciesShare(system, state, levels, line, plane, denominator,
                                                    threshold, dissolved, onSurface);
                PutSpeciesLine(line, percent, species_[i], observation, out);
                out += kLineSize;
                continue;
            }
            case LineKind::kProtonActivity:
                // The H+ activity: the log free concentration plus the component's log activity
                // coefficient.
                v.logC = state.logFree[j] + state.logGammaComponent[j];
                v.concentration = EquilibriumSolver::Concentration(v.logC);
                break;
            case LineKind::kTotal:
                v.concentration = dissolved;
                break;
            case LineKind::kSorbed:
                v.concentration = onSurface;
                break;
            case LineKind::kDissolved:
                v.concentration = dissolved - onSurface;
                break;
        }
        if (line.kind >= LineKind::kTotal) {
            // A total often keeps its value: its log is not taken again.
            v.logC = v.concentration == line.shown.concentration ? line.shown.logC
                                                                 : SafeLog(v.concentration);
        }
        PutLine(line, v, observation, out);
        out += kLineSize;
    }
    // used advances by the lines just written, which the flush above ensured would fit.
    file.used = static_cast<std::size_t>(out - file.buffer.get());
    return true;
}

// The name is the prefix followed by the decimal component id.
std::string ResultFileName(int componentId) {
    return kResultFilePrefix + std::to_string(componentId);
}

// Opens one file per component and builds its lines: the component, each species whose last
// coefficient for it is nonzero, the H+ activity for H+, then total, sorbed and dissolved. terms
// keeps every coefficient, even one that a later entry for the same component makes 0. On an open
// failure, the failure is recorded, the files already opened are discarded and false is returned.
bool ResultFileSet::Create(const ChemicalSystem& system, const base::Folder& folder) {
    failure_ = {};
    folder_ = &folder;
    // Nothing shown yet: every column is written at the first observation.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    SharedColumns blank;
    blank.shown = {static_cast<SpeciesType>(0), unset, unset, unset, unset, unset};
    std::memset(blank.text, ' ', kSharedSize);
    species_.assign(system.species.size(), blank);
    for (std::size_t j = 0; j < system.componentIds.size(); ++j) {
        ComponentFile file;
        file.name = ResultFileName(system.componentIds[j]);
        WriteResult opened;
        file.file = OpenForRewrite(folder, file.name, opened);
        if (!file.file) {
            Failed(file.name, opened);
            Discard();
            return false;
        }
        const int id = system.componentIds[j];
        const std::string& name = system.componentNames[j];
        file.lines.push_back(MakeLine(LineKind::kComponent, static_cast<std::uint32_t>(id), name));
        for (std::size_t i = 0; i < system.species.size(); ++i) {
            // A species is listed with its last coefficient for the component, when not 0.
            double last = 0.0;
            for (const Coefficient& c : system.species[i].coefficients) {
                if (static_cast<std::size_t>(c.component) != j) continue;
                file.terms.push_back({i, c.value});
                last = c.value;
            }
            if (last == 0.0) continue;
            species_[i].listed = true;
            Line line = MakeLine(LineKind::kSpecies, system.species[i].id, system.species[i].name);
            line.species = i;
            line.coefficient = last;
            file.lines.push_back(line);
        }
        if (id == kProtonId) {
            file.lines.push_back(MakeLine(LineKind::kProtonActivity,
                                          static_cast<std::uint32_t>(kProtonActivityId),
                                          "Activity of H+"));
        }
        file.lines.push_back(MakeLine(LineKind::kTotal,
                                      static_cast<std::uint32_t>(kTotalDissolvedBase + id),
                                      "Total " + name));
        file.lines.push_back(MakeLine(LineKind::kSorbed,
                                      static_cast<std::uint32_t>(kTotalSurfaceBase + id),
                                      "Sorbed " + name));
        file.lines.push_back(MakeLine(LineKind::kDissolved,
                                      static_cast<std::uint32_t>(kTotalMinusSurfaceBase + id),
                                      "Dissolved " + name));
        // The block holds at least one observation's lines.
        const std::size_t size = std::max(kBlockSize, (file.lines.size() + 1) * kLineSize);
        file.buffer = std::make_unique_for_overwrite<char[]>(size);
        // The count line is exactly 6 bytes, so that the first result line starts at byte 6.
        const std::size_t count = 1 + 3 + (id == kProtonId ? 1 : 0) + file.terms.size();
        // Example: H+ with 10 terms gives 1 + 3 + 1 + 10 = 15, written in 5 columns and followed
        // by the newline.
        char* end = PutInteger(file.buffer.get(), static_cast<long long>(count), 5);
        *end++ = '\n';
        file.used = static_cast<std::size_t>(end - file.buffer.get());
        files_.push_back(std::move(file));
    }
    return true;
}

// Formats the observation number and the shared species columns once, then appends to each file in
// turn. It stops at the first file that fails, so later files lack this observation.
bool ResultFileSet::Append(const ChemicalSystem& system, const EquilibriumState& state,
                           const SpeciesLevels& levels, int observation, double threshold) {
    char number[32];
    PutInteger(number, observation, kObservationWidth);
    UpdateSharedColumns(system, state, levels);
    for (std::size_t j = 0; j < files_.size(); ++j) {
        if (!AppendBlock(system, state, levels, j, number, threshold)) return false;
    }
    return true;
}

// Flushes and closes every opened file even after one fails, recording the first failure. Returns
// false when any flush or close failed.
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

// An opened file is removed through DiscardRewritten, and one without an open handle is removed by
// name. Afterwards the set holds no files.
void ResultFileSet::Discard() {
    for (ComponentFile& file : files_) {
        if (file.file) {
            DiscardRewritten(*folder_, file.name, file.file);
        } else {
            folder_->RemoveFile(file.name);
        }
    }
    files_.clear();
}

}  // namespace engine
