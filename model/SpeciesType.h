#pragma once

#include <cstdint>

#include "engine/csolver.h"

/// The type byte of a species record (the values below); records are grouped in the order
/// 2, 3, 4, 5, 6, 1.
using SpeciesType = char;

/// Deleted, kept at the end of the table until the problem is reset.
constexpr int kSpeciesDeleted = 1;
/// Type II, aqueous complex.
constexpr int kSpeciesAqueous = 2;
/// Type III, fixed entity.
constexpr int kSpeciesFixed = 3;
/// Type IV, precipitated solid (never given to a record by an editor).
constexpr int kSpeciesPrecipitated = 4;
/// Type V, dissolved solid.
constexpr int kSpeciesDissolvedSolid = 5;
/// Type VI, not considered.
constexpr int kSpeciesNotConsidered = 6;

/// Lowest and highest type byte.
constexpr int kFirstSpeciesType = 1;
constexpr int kLastSpeciesType = 6;

/// Ranges of species ids: below kFirstSolidId a database species that is not a solid (the redox
/// couples end just below it); from kFirstSolidId a solid, from kFirstGasId a gas, both of the
/// database; from kFirstOwnId a personal species or one made in the system, from kFirstSystemId
/// one made in the system (kept in the personal database kSystemIdOffset lower). The solid
/// boundary is the engine's, which reports a saturation index from there up to kFirstOwnId - 1.
constexpr std::uint32_t kFirstSolidId = engine::kFirstSolidId;
constexpr std::uint32_t kFirstGasId = 390000;
constexpr std::uint32_t kFirstOwnId = 400000;
constexpr std::uint32_t kFirstSystemId = 500000;
constexpr std::uint32_t kSystemIdOffset = 100000;
static_assert(engine::kLastSolidId + 1 == kFirstOwnId,
              "the engine's solids and gases are those of the database");

/// True for a gas of the database (its id lies in the solid range, but it is no solid).
constexpr bool IsDatabaseGasId(std::uint32_t id) {
    return id >= kFirstGasId && id < kFirstOwnId;
}
/// True for a solid of the database: from kFirstSolidId up to the gases.
constexpr bool IsDatabaseSolidId(std::uint32_t id) {
    return id >= kFirstSolidId && id < kFirstGasId;
}
