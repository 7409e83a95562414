#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace base {
class Folder;
}

namespace platform {

/// How a save through `SaveFileAtomically` ended.
struct SaveOutcome {
    bool saved = false;  ///< the target holds the new bytes
    std::string reason;  ///< why it was not saved ("the file is read-only", `WriteErrorText`)
    int error = 0;       ///< the system's error number of a failed call (0 for a refusal)

    explicit operator bool() const { return saved; }
};

/// The reason of a failed write in plain words: "the disk is full", "the disk is read-only", "no
/// permission to write there", "the name is too long for the disk", else the system's text.
std::string WriteErrorText(int error);

/// Replaces the content of the file at path with bytes, so that the file holds either its old or
/// its new content whatever happens: the bytes go to a temporary file of a unique name beside the
/// target (a name that fits wherever the target's does), which is synced, renamed over the target
/// and its folder synced. A symbolic link is followed and its target replaced (the link stays); an
/// existing file keeps its mode; a new one gets 0666 less the umask. A read-only target (no owner
/// write bit, or not writable by us) or one that is not a regular file is refused and left alone.
/// No temporary file is left on any way out, and temporaries that crashed saves left in the folder
/// are removed.
SaveOutcome SaveFileAtomically(const std::string& path, std::string_view bytes);

/// Replaces the content of the program's own file name in folder (a file of the Output Path
/// that no user edits: the engine input, the points file, the exchange file), never through a
/// link: the bytes go to a file made new (exclusive) in folder under a temporary name of the form
/// `RemoveSaveLeftovers` knows, which is synced and renamed over name. What stands at name must be
/// missing or a regular file with one link; a symbolic link, a file with another name elsewhere, a
/// FIFO or a folder is refused and left alone, and the reason names it ("it is a symbolic link,
/// left alone"), as it names the user a file belongs to that this user may not replace. A new file
/// gets 0666 less the umask. No temporary is left on any way out.
SaveOutcome SaveOwnFile(const base::Folder& folder, const std::string& name,
                        std::string_view bytes);

/// Removes the temporaries beside target that saves of it left when their process ended before
/// the save did (killed, or the machine down): regular files of the form
/// ".<name>.tvxsave.<pid>.<six characters>" (the name cut where it would not fit) whose process no
/// longer runs. Those of a save still running, and anything but a regular file, stay.
void RemoveSaveLeftovers(const std::string& target);

/// The name of the file a temporary of an uncut name ".<name>.tvxsave.<pid>.<six characters>"
/// was to replace; empty for any other name.
std::string SavedFileOfTemporary(const std::string& name);

/// Called after the temporary file is written and synced, just before the rename, by
/// SaveFileAtomically and SaveOwnFile (tests kill the process there to stand for a crash, or put
/// something at the name); an empty hook removes it.
void SetSaveInterruptionHook(std::function<void()> hook);

}  // namespace platform
