#pragma once

#include <functional>
#include <optional>
#include <string>

/// What an open or save dialog of the problem file and the text windows asks for.
struct FileDialogRequest {
    bool save = false;   ///< a save dialog (else an open dialog)
    std::string filter;  ///< filter string, items separated by NULs ("Text Files (*.TXT)\0*.txt\0")
    std::string defaultExtension;  ///< "TVF", or empty
    std::string initialDirectory;  ///< empty: the current directory
    bool overwritePrompt = false;  ///< ask before replacing an existing file
    bool fileMustExist = false;    ///< only an existing file may be chosen
};

/// Answers a file dialog in place of the platform (tests, scripted runs): the chosen path, or
/// nullopt for Cancel.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogRequest& request)>;

/// Shows the platform's file dialog for the request (no owner); the chosen path, nullopt when
/// cancelled or when no dialog can be shown.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

/// Routes every later file dialog to the hook; an empty hook restores the platform's dialogs.
void SetFileDialogHook(FileDialogHook hook);

/// A filter resource made ready for a dialog: its last character is the separator, and every
/// occurrence of it becomes a NUL; nullopt when the string is empty.
std::optional<std::string> DialogFilter(const std::string& resource);
