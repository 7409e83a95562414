#pragma once

#include <string>

struct CODE4;

namespace tablekit {

/// Records the error in the structure (when there is one) and passes it to the error hook.
/// Returns code, so that callers can write `return reportError(...)`.
int reportError(CODE4* c4, int code, const std::string& message);

/// Hands the last error of c4 to the user's sink, unless c4 is null, its errOff is set, it holds
/// no error or no sink is installed.
void tellUser(const CODE4* c4);

}  // namespace tablekit
