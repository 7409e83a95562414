#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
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

/// Every entry under a folder, links not followed, by its path below root: a link's target, or
/// the mode (as a number) and kind of anything else with a regular file's bytes.
inline std::map<std::string, std::string> TreeOf(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        const std::string name = fs::relative(path, root).string();
        const fs::file_status status = fs::symlink_status(path);
        const std::string mode = std::to_string(static_cast<int>(status.permissions())) + " ";
        if (fs::is_symlink(status)) {
            tree[name] = "link to " + fs::read_symlink(path).string();
        } else if (fs::is_directory(status)) {
            tree[name] = mode + "folder";
        } else if (fs::is_regular_file(status)) {
            tree[name] = mode + "file: " + tavrix_test::ReadWholeFile(path.string());
        } else {
            tree[name] = mode + "other";
        }
    }
    return tree;
}

/// The entries of listing (a `Listing` or `TreeOf` of folder) that are the files of the object of
/// descriptor; empty when the object is not complete.
inline std::map<std::string, std::string> ObjectPart(
    const std::string& folder, const std::string& descriptor,
    const std::map<std::string, std::string>& listing) {
    std::map<std::string, std::string> files;
    if (!IsCompleteObject(folder, descriptor)) return files;
    TvdDescriptor d;
    ReadTvdDescriptor(d, folder + "/" + descriptor);
    for (const std::string& name : TvdObjectFiles(d, folder, descriptor))
        files[name] = listing.at(name);
    return files;
}

}  // namespace calctest
