#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define CSOLVER_EXPORT __attribute__((visibility("default")))
#else
#define CSOLVER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Solves the equilibrium problem handed over in the Output Path (the current directory): reads the
/// exchange file (one line "<base>|"), the engine input "TVX.0X0" and, for MultiRun kinds 1 to 3,
/// the points file it names; leaves "<base>.TVD", "<base>.hdr", "<base>.log" and one "1dex.<id>"
/// per component. Always stores a status (0 success, 1 to 8 failures) when status is not null, and
/// never ends the process.
CSOLVER_EXPORT void csolver_solve(const char* exchangeFile, int32_t* status);

#ifdef __cplusplus
}
#endif
