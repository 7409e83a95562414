#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A descriptor file of at most this many bytes holds no more than the engine's start line.
constexpr std::uintmax_t kIncompleteDescriptorSize = 20;

/// The descriptor files ("*.tvd", any case) of a directory that describe a data object, sorted by
/// name without regard to case. A file of 20 bytes or less is never listed; with cleanIncomplete
/// such a file is deleted when it holds exactly the engine's start (a run never imported).
std::vector<std::string> ListTvdObjects(const std::string& directory, bool cleanIncomplete);

/// Index of the object named outputName ("<base>.TVD"): the last entry equal to it, else the last
/// one equal without regard to case; 0 when none.
int PreselectedObject(const std::vector<std::string>& names, const std::string& outputName);

/// True when two file names are equal without regard to case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

/// The directory as an absolute path without a trailing "/" (except "/" itself); empty for an
/// empty path.
std::string AbsoluteDirectory(const std::string& directory);
