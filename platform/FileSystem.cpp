#include "platform/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

char Folded(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchFrom(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Names of the regular files in a directory that the test takes, sorted.
template <typename Taken>
std::vector<std::string> FilesWhere(const std::string& directory, Taken taken) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), ec);
    if (ec) return names;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        if (taken(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr fs::perms kWriteBits = fs::perms::owner_write;

}  // namespace

std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = Folded(c);
    return folded;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Folded(x) == Folded(y); });
}

std::string CurrentDirectory() {
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}

bool ChangeDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::current_path(path, ec);
    return !ec;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string WithTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != kPathSeparator) path += kPathSeparator;
    return path;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return MatchFrom(name, pattern);
}

std::vector<std::string> FindFiles(const std::string& directory, std::string_view pattern) {
    return FilesWhere(directory,
                      [pattern](const std::string& name) { return MatchFrom(name, pattern); });
}

std::vector<std::string> FindFilesNamed(const std::string& directory, std::string_view name) {
    return FilesWhere(
        directory, [name](const std::string& found) { return SameNameIgnoringCase(found, name); });
}

bool IsReadOnly(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    return (status.permissions() & kWriteBits) == fs::perms::none;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    fs::permissions(path, kWriteBits, readOnly ? fs::perm_options::remove : fs::perm_options::add,
                    ec);
    return !ec;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return false;
    if (fs::exists(target, ec) && IsReadOnly(target)) return false;
    return fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

std::optional<std::uintmax_t> FileSize(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::uintmax_t> FreeSpace(const std::string& path) {
    std::error_code ec;
    fs::space_info info = fs::space(path, ec);
    if (ec) return std::nullopt;
    return info.available;
}

std::size_t LongestFileName(const std::string& directory) {
    constexpr std::size_t kUsualLongest = 255;
    const long longest = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : kUsualLongest;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

}  // namespace platform
