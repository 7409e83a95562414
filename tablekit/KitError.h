#pragma once

#include <string>

struct CODE4;

namespace tablekit {

/// Records the error in the structure (when there is one) and passes it to the error hook.
/// Returns code, so that callers can write `return reportError(...)`.
int reportError(CODE4* c4, int code, const std::string& message);

}  // namespace tablekit
