#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/ScratchDirectory.h"

namespace tablekit_test {

/// Collects every error the kit reports while it lives.
class ErrorCapture {
  public:
    struct Error {
        int code;
        std::string message;
    };
    ErrorCapture() { error4setHook(&ErrorCapture::record, this); }
    ~ErrorCapture() { error4setHook(nullptr, nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    const std::vector<Error>& errors() const { return errors_; }
    void clear() { errors_.clear(); }

  private:
    static void record(void* self, int code, const char* message) {
        static_cast<ErrorCapture*>(self)->errors_.push_back({code, message});
    }
    std::vector<Error> errors_;
};

inline std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// "%7d" of an observation.
inline std::string obsKey(int obs) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%7d", obs);
    return buffer;
}

/// "%7d%11d" of an observation and an id.
inline std::string obsIdKey(int obs, long id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%7d%11ld", obs, id);
    return buffer;
}

/// "%11d" of an id.
inline std::string idKey(long id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%11ld", id);
    return buffer;
}

}  // namespace tablekit_test
