#include "engine/ChemicalSystem.h"

#include "engine/ActivityModel.h"

namespace engine {
namespace {

bool IsSurfaceComponent(int id) {
    return id == kPsi0Id || id == kPsiBId || id == kSohId ||
           (id >= kCoulombicId && id <= kLastSiteId);
}

// Model 1 keeps its capacitances scaled by area x solids / 96500.
constexpr double kCapacitanceScale = 96500.0;

}  // namespace

bool IsPlaneComponent(int id) {
    return id == kPsi0Id || id == kPsiBId || id == kCoulombicId;
}

ChemicalSystem BuildChemicalSystem(const Problem& problem, double scaledWith) {
    ChemicalSystem system;
    const RunOptions& o = problem.options;
    for (std::size_t j = 0; j < problem.components.size(); ++j) {
        const Component& c = problem.components[j];
        system.componentIds.push_back(c.id);
        system.componentNames.push_back(c.name);
        system.charges.push_back(c.charge);
        // The electron's free form is no dissolved species; surface sites and planes are not in
        // solution.
        system.inSolution.push_back(c.id != kElectronId && !IsSurfaceComponent(c.id));
        if (c.id == kProtonId) system.protonIndex = static_cast<int>(j);
    }
    auto indexOf = [&](int id) {
        for (std::size_t j = 0; j < problem.components.size(); ++j) {
            if (problem.components[j].id == id) return static_cast<int>(j);
        }
        return -1;
    };
    if (o.surfaceModel == 1) {
        system.planes = {indexOf(kPsi0Id), indexOf(kPsiBId)};
    } else if (o.surfaceModel >= 2) {
        system.planes = {indexOf(kCoulombicId)};
    }
    for (const Species& s : problem.species) {
        SystemSpecies out;
        out.id = s.id;
        out.name = s.name;
        out.inputType = s.type;
        out.coefficients = s.coefficients;
        for (const Coefficient& a : s.coefficients) {
            out.charge +=
                a.value * problem.components[static_cast<std::size_t>(a.component)].charge;
            if (IsSurfaceComponent(problem.components[static_cast<std::size_t>(a.component)].id))
                out.surface = true;
        }
        out.solidLike = s.type == SpeciesType::kPrecipitated ||
                        s.type == SpeciesType::kDissolvedSolid ||
                        (s.id >= kFirstSolidId && s.id <= kLastSolidId);
        system.species.push_back(std::move(out));
    }
    UpdateChemicalSystem(problem, scaledWith, system);
    return system;
}

void UpdateChemicalSystem(const Problem& problem, double scaledWith, ChemicalSystem& system) {
    const RunOptions& o = problem.options;
    system.temperature = o.temperature;
    system.surfaceModel = o.surfaceModel;
    system.area = o.area;
    system.solids = o.solids;
    system.c1 = o.c1;
    system.c2 = o.c2;
    const double product = scaledWith > 0.0 ? scaledWith : o.area * o.solids;
    if (o.surfaceModel == 1 && product > 0.0) {
        system.c1 = o.c1 * kCapacitanceScale / product;
        system.c2 = o.c2 * kCapacitanceScale / product;
    }
    system.totals.resize(problem.components.size());
    for (std::size_t j = 0; j < problem.components.size(); ++j)
        system.totals[j] = problem.components[j].total;
    for (std::size_t i = 0; i < problem.species.size(); ++i) {
        const Species& s = problem.species[i];
        system.species[i].logK =
            o.temperatureCorrections == 1 ? VantHoffLogK(s.logK, s.deltaH, o.temperature) : s.logK;
    }
}

}  // namespace engine
