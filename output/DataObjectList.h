#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A descriptor file of at most this many bytes holds no more than the engine's start line.
constexpr std::uintmax_t kIncompleteDescriptorSize = 20;

/// The number of descriptor files ("*.tvd", any case) of a directory that describe a data object
/// (more than 20 bytes), and of objects a run in progress is replacing. With cleanIncomplete,
/// unless a run holds the folder, what killed runs left is settled first (`SettleOutputPath`) and a
/// smaller file is deleted when it holds exactly the engine's start (a run never imported).
int CountTvdObjects(const std::string& directory, bool cleanIncomplete);
/// The names of the files CountTvdObjects counts and of the objects being replaced by a run in
/// progress (`ObjectsBeingReplaced`), sorted by name without regard to case.
std::vector<std::string> ListTvdObjects(const std::string& directory);

/// Index of the object named outputName ("<base>.TVD"): the last entry equal to it, else the last
/// one equal without regard to case; 0 when none.
int PreselectedObject(const std::vector<std::string>& names, const std::string& outputName);

/// The directory as an absolute path without a trailing "/" (except "/" itself); empty for an
/// empty path.
std::string AbsoluteDirectory(const std::string& directory);
