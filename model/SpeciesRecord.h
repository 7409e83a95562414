#pragma once

#include <cstdint>

#include "model/ComponentTable.h"
#include "model/ProblemLimits.h"

/// Edit states of a species record.
enum SpeciesState : int {
    kSpeciesUntouched = 0,
    kSpeciesAltered = 1,  ///< altered or inserted
    kSpeciesRemoved = 2,  ///< deleted
    kSpeciesMoved = 3,    ///< moved to another type
};

/// One species of the problem.
struct SpeciesRecord {
    char name[kSpeciesNameLength + 1];  ///< display name, NUL-terminated
    double logK;                        ///< formation constant, log K
    double deltaH;                      ///< reaction enthalpy ("Delta H")
    std::uint32_t id;                   ///< species id
    int state;                          ///< SpeciesState
    int logKVariable;                   ///< MultiRun variable number 1 to 3 of log K, else 0
    int deltaHVariable;                 ///< MultiRun variable number 1 to 3 of the enthalpy, else 0
    double logKStart;
    double deltaHStart;
    double logKEnd;
    double deltaHEnd;
    int logKPoints;
    int deltaHPoints;
    int componentCount;  ///< selected components when the record was allocated
    char reserved1[10];
    char reserved2[10];
    char type;                                   ///< SpeciesType
    double coefficients[kMaxProblemComponents];  ///< by problem column; 0 = not involved
};
