#pragma once

#include <functional>
#include <optional>
#include <string>

/// A name chosen in the save dialog of the text and data windows.
struct SaveFileChoice {
    std::string path;     ///< completed by the caller's rule, as typed otherwise
    int filterIndex = 1;  ///< the filter selected when the dialog closed, from 1
};

/// Completes the path the dialog gave for the filter chosen (an extension for a bare name).
using CompleteSavePath = std::function<std::string(const std::string& path, int filterIndex)>;

/// The modal save dialog over filter (the dialog's form, see `platform::DialogFilter`) with the
/// flags of the output windows (the folder must exist, no read-only file, the current directory
/// kept, the overwrite question), shown again after each reserved name, which is refused with
/// its message. nullopt when cancelled.
std::optional<SaveFileChoice> ChooseSaveFile(const std::string& filter,
                                             const CompleteSavePath& complete);
