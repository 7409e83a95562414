// An engine library standing in for the real one where a test needs a status the real engine never
// gives: it runs the real engine (its files stay as it wrote them) and then returns the status the
// file "stand-in-status" of the current directory holds.
#include <dlfcn.h>

#include <cstdint>
#include <fstream>

namespace {

using Solve = void (*)(const char*, std::int32_t*);

Solve RealEngine() {
    void* library = ::dlopen(TAVRIX_REAL_ENGINE, RTLD_NOW | RTLD_LOCAL);
    return library == nullptr ? nullptr
                              : reinterpret_cast<Solve>(::dlsym(library, "csolver_solve"));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void csolver_solve(const char* exchangeFile,
                                                                     std::int32_t* status) {
    static const Solve solve = RealEngine();
    std::int32_t real = 3;
    if (solve != nullptr) solve(exchangeFile, &real);
    std::int32_t wanted = real;
    std::ifstream("stand-in-status") >> wanted;
    *status = real == 0 ? wanted : real;
}
