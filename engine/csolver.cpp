#include "engine/csolver.h"

#include <exception>

#include "engine/EngineRun.h"

extern "C" void csolver_solve(const char* exchangeFile, int32_t* status) {
    int32_t result = static_cast<int32_t>(engine::EngineStatus::kBadInput);
    // Nothing may escape into the caller: a failure of any kind is a status.
    try {
        if (exchangeFile != nullptr) result = static_cast<int32_t>(engine::RunEngine(exchangeFile));
    } catch (...) {
        result = static_cast<int32_t>(engine::EngineStatus::kBadInput);
    }
    if (status != nullptr) *status = result;
}
