#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

namespace records_test {

/// A fresh directory under the system's temporary folder, removed with its contents.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrix-rec-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// Puts every global record back to its state at process start and points the Storage Path
/// at directory (with the trailing separator the configuration check leaves).
inline void ResetRecords(const std::filesystem::path& directory) {
    gSpeciesTable.Clear();
    gSpeciesTable.idCounter = 0;
    gSpeciesTable.modified = 0;
    gComponentTable = ComponentTable{};
    gRunConfiguration = RunConfiguration{};
    gPreferences = Preferences{};
    gMultiRunSettings = MultiRunSettings{};
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                  directory.string().c_str());
}

/// Makes the given ids the problem's columns 0, 1, ... in that order.
inline void SelectColumns(std::initializer_list<int> ids) {
    int column = 0;
    for (int id : ids) {
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = column + 1;
        gComponentTable.componentIds[column] = id;
        gComponentTable.selectedIds[column] = id;
        gComponentTable.CopyNameToColumn(column, id);
        ++column;
    }
    gComponentTable.selectedCount = column;
}

inline void DefineComponent(int id, const char* name, int charge) {
    gComponentTable.names[id].Assign(name);
    gComponentTable.charges[id] = charge;
}

}  // namespace records_test
