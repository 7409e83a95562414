#pragma once

#include <cstdint>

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

/// Ranges of species ids: below kFirstSolidId a database species that is not a solid; from there
/// a solid (the movers take ids above it), from kFirstGasId a gas, both of the database; from
/// kFirstOwnId a personal species or one made in the system, from kFirstSystemId one made in the
/// system (kept in the personal database kSystemIdOffset lower).
constexpr std::uint32_t kFirstSolidId = 175900;
constexpr std::uint32_t kFirstGasId = 390000;
constexpr std::uint32_t kFirstOwnId = 400000;
constexpr std::uint32_t kFirstSystemId = 500000;
constexpr std::uint32_t kSystemIdOffset = 100000;
