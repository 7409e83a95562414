#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/WholeFile.h"

namespace tavrix_test {

/// True when TAVRIX_UPDATE_GOLDEN=1 asks the tests to rewrite their golden files (read the diff
/// before committing them).
inline bool UpdatingGoldenFiles() {
    const char* flag = std::getenv("TAVRIX_UPDATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

/// Compares produced bytes whole with the golden file at path (rewritten first when
/// `UpdatingGoldenFiles`); a difference is reported with the byte and line where it starts.
inline void ExpectMatchesGolden(const std::string& produced, const std::string& path) {
    if (UpdatingGoldenFiles()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteWholeFile(path, produced);
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
    const std::string expected = ReadWholeFile(path);
    if (produced == expected) return;
    const std::size_t common = std::min(produced.size(), expected.size());
    std::size_t at = 0;
    while (at < common && produced[at] == expected[at]) ++at;
    const std::size_t line = 1 + std::count(expected.begin(), expected.begin() + at, '\n');
    ADD_FAILURE() << "golden file " << path << " differs at byte " << at << " (line " << line
                  << "): " << produced.size() << " bytes produced, " << expected.size()
                  << " expected\nproduced: " << produced.substr(at, 60)
                  << "\nexpected: " << expected.substr(at, 60);
}

}  // namespace tavrix_test
