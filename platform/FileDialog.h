#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Ask before a save dialog returns an existing file.
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
/// No "open read-only" choice is offered (this platform's dialogs never offer one).
constexpr unsigned OFN_HIDEREADONLY = 0x4;
/// The current directory stays as it was; without this flag it becomes the chosen file's folder.
constexpr unsigned OFN_NOCHANGEDIR = 0x8;
/// Asks the dialog to report a chosen extension other than the default one.
constexpr unsigned OFN_EXTENSIONDIFFERENT = 0x400;
/// The chosen file's folder must exist.
constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
/// The chosen file must exist.
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
/// A read-only file, or a file in a folder that cannot be written, is refused.
constexpr unsigned OFN_NOREADONLYRETURN = 0x8000;

/// What a common open or save dialog is asked to show.
struct FileDialogOptions {
    bool save = false;    ///< a save dialog, else an open dialog
    std::string filter;   ///< pairs of description and patterns ("a;b"), each ending in a NUL
    int filterIndex = 1;  ///< the filter shown first, counted from 1
    std::string defaultExtension;  ///< appended (after a ".") to a name typed without extension
    std::string initialDirectory;  ///< empty: the current directory
    std::string title;             ///< empty: "Open" or "Save As"
    unsigned flags = 0;            ///< OFN_* flags above
};

/// The file a dialog returned.
struct FileDialogChoice {
    std::string path;                 ///< absolute path of the chosen file
    int filterIndex = 1;              ///< the filter selected when the dialog closed, from 1
    bool extensionDifferent = false;  ///< the extension differs from the default one
};

/// Shows the modal open or save dialog (no owner) until the user chooses a file the flags accept
/// or cancels; a refused choice is explained and the dialog shows again. nullopt for Cancel, and
/// when no dialog can be shown (no GUI application, or a headless display without a script).
std::optional<FileDialogChoice> ShowFileDialog(const FileDialogOptions& options);

/// One scripted reply to a file dialog: what the user types or picks, or Cancel.
struct FileDialogAnswer {
    std::optional<std::string>
        path;             ///< the name as typed (relative to the dialog's folder); none: Cancel
    int filterIndex = 0;  ///< the filter the user selects; 0 keeps the dialog's
    bool replace = true;  ///< the reply to the overwrite question, when it is asked

    /// The user types or picks path (and selects a filter, and answers the overwrite question).
    static FileDialogAnswer Choose(std::string path, int filterIndex = 0, bool replace = true);
    /// The user presses Cancel.
    static FileDialogAnswer Cancel();
};

/// Answers every later dialog from a queue instead of showing it (headless tests); appends to the
/// queue. A dialog that finds the queue empty is cancelled and counted as unexpected.
void ScriptFileDialogs(const std::vector<FileDialogAnswer>& answers);

/// Shows real dialogs again and forgets the queue and the records below.
void StopScriptingFileDialogs();

/// Scripted answers not yet used.
std::size_t PendingFileDialogAnswers();

/// Every dialog shown while scripted, one entry per showing (a refused choice shows it again).
const std::vector<FileDialogOptions>& ScriptedFileDialogs();

/// The refusals and overwrite questions a scripted dialog would have shown, in order.
const std::vector<std::string>& FileDialogNotices();

/// Dialogs that found the script empty.
int UnexpectedFileDialogs();

/// Shows real dialogs also on a headless display, where they are skipped as cancelled otherwise
/// (tests that work the dialog itself).
void ShowFileDialogsWithoutDisplay(bool show);

/// A filter resource made ready for a dialog: its last character is the separator, and every
/// occurrence of it becomes a NUL; nullopt when the string is empty.
std::optional<std::string> DialogFilter(const std::string& resource);

/// The filter pairs in the dialog's own form "description (pattern pattern)", matched without
/// regard to case; a description that already ends with its patterns is kept as it is.
std::vector<std::string> FileDialogNameFilters(const std::string& filter);

}  // namespace platform
