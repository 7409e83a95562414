#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace tavrix_test {

/// A fresh directory under the system's temporary folder, removed with all it holds when the
/// object goes (after moving the current directory out of it, should it be inside).
class ScratchDirectory {
  public:
    /// Makes the directory; path() is empty when it cannot be made.
    explicit ScratchDirectory(const std::string& prefix = "tavrix-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        if (path_.empty()) return;
        std::error_code ec;
        const std::filesystem::path current = std::filesystem::current_path(ec);
        if (!ec && Contains(current)) {
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        }
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    /// The directory.
    const std::filesystem::path& path() const { return path_; }
    /// The directory, as text.
    std::string str() const { return path_.string(); }
    /// Path of a child, as text.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    /// Path of a child, as text.
    std::string operator/(const std::string& child) const { return File(child); }

    /// Writes a file (making its folder) and returns its path.
    std::string Write(const std::string& relative, const std::string& content) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

  private:
    bool Contains(const std::filesystem::path& other) const {
        auto mine = path_.begin();
        auto theirs = other.begin();
        for (; mine != path_.end(); ++mine, ++theirs) {
            if (theirs == other.end() || *mine != *theirs) return false;
        }
        return true;
    }

    std::filesystem::path path_;
};

}  // namespace tavrix_test
