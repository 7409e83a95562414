#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/WholeFile.h"

namespace calctest {

/// Every regular file of a folder (not of its subfolders) with its bytes, by name.
inline std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] =
                tavrix_test::ReadWholeFile(entry.path().string());
    return files;
}

}  // namespace calctest
