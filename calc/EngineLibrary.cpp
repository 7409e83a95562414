/*
 * Finds the engine's shared library by absolute path and resolves its solve entry.
 * EngineLibraryCandidates lists the Application Path's lib/ first, then the lib/ beside the
 * program's folder. LoadEngine tries each candidate in turn and caches the first entry it
 * resolves.
 */
#include "calc/EngineLibrary.h"

#include <dlfcn.h>

#include <filesystem>

#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLibraryName = "libcsolver.so";
constexpr const char* kEntryName = "csolver_solve";

std::string ProgramFolder() {
    std::error_code ec;
    // If /proc/self/exe cannot be read, the empty result makes EngineLibraryCandidates skip this
    // candidate.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

}  // namespace

std::vector<std::string> EngineLibraryCandidates() {
    std::vector<std::string> candidates;
    if (gRunConfiguration.applicationPath[0] != '\0')
        candidates.push_back(JoinDirectoryAndName(gRunConfiguration.applicationPath,
                                                  std::string("lib/") + kLibraryName));
    const std::string program = ProgramFolder();
    if (!program.empty())
        candidates.push_back((fs::path(program).parent_path() / "lib" / kLibraryName).string());
    return candidates;
}

EngineSolveFunction LoadEngine(std::string& error) {
    // Only a success is cached, so after a failure each call searches again.
    static EngineSolveFunction loaded = nullptr;
    if (loaded != nullptr) return loaded;
    error.clear();
    for (const std::string& path : EngineLibraryCandidates()) {
        if (!fs::path(path).is_absolute() || !platform::FileExists(path)) continue;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            // A later failure replaces this reason, so the message names the last path tried.
            error = path + ": " + (why != nullptr ? why : "cannot be loaded");
            continue;
        }
        void* entry = ::dlsym(library, kEntryName);
        if (entry == nullptr) {
            error = path + ": no entry " + kEntryName;
            ::dlclose(library);
            continue;
        }
        loaded = reinterpret_cast<EngineSolveFunction>(entry);
        return loaded;
    }
    // The error is still empty only when no candidate was an existing absolute file.
    if (error.empty())
        error = std::string("no ") + kLibraryName + " in the Application Path's lib/";
    return nullptr;
}
