#pragma once

#include <cstdlib>
#include <string>

#include <stdlib.h>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace tavrix_test {

/// Sets an environment variable for the life of the object and restores the old value after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old, hadOld_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            ::setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

/// Whole content of a file; empty when it cannot be read (same as ReadWholeFile).
inline std::string ReadWhole(const std::string& path) {
    return ReadWholeFile(path);
}

}  // namespace tavrix_test
