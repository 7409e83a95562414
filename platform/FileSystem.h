#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The directory separator of this platform, which configured directory paths end with.
constexpr char kPathSeparator = '/';

/// The current directory of the process; empty when it cannot be read.
std::string CurrentDirectory();

/// Makes a directory the current one; false when it does not exist or cannot be entered.
bool ChangeDirectory(const std::string& path);

/// True when the path names an existing regular file (a link to one counts).
bool FileExists(const std::string& path);

/// True when the path names an existing directory.
bool DirectoryExists(const std::string& path);

/// The path with one separator at its end when it had none; an empty path stays empty.
std::string WithTrailingSeparator(std::string path);

/// True when a file name matches a pattern of "*" (any run) and "?" (one character),
/// compared without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

/// Names (without directory) of the regular files in a directory that match a pattern
/// without regard to case, sorted by name; empty when the directory cannot be read.
std::vector<std::string> FindFiles(const std::string& directory, std::string_view pattern);

/// The name with A to Z as a to z: two names are the same file name when their folded forms are.
std::string FoldCase(std::string_view name);

/// True when the two names are the same file name: equal but for the case of A to Z.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

/// Names (without directory) of the regular files in a directory spelt as name without regard
/// to case, sorted; "*" and "?" in name are its own characters. Empty when there is none or the
/// directory cannot be read.
std::vector<std::string> FindFilesNamed(const std::string& directory, std::string_view name);

/// True when the file exists and its owner may not write it (the read-only attribute).
bool IsReadOnly(const std::string& path);

/// Sets or clears the read-only attribute (the owner's write bit); false when the file is missing
/// or its permissions cannot be changed.
bool SetReadOnly(const std::string& path, bool readOnly);

/// Copies a file over the target, replacing it; false when the source cannot be read or the
/// target cannot be written.
bool CopyFileReplacing(const std::string& source, const std::string& target);

/// Deletes a file (also a read-only one); false when it is missing or cannot be removed.
bool RemoveFile(const std::string& path);

/// Size of a file in bytes; nullopt when it is missing.
std::optional<std::uintmax_t> FileSize(const std::string& path);

/// Bytes available to the user on the file system that holds the path; nullopt when unknown.
std::optional<std::uintmax_t> FreeSpace(const std::string& path);

/// Longest file name (in bytes) the file system that holds the directory takes; 255 when the
/// system does not say.
std::size_t LongestFileName(const std::string& directory);

/// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
