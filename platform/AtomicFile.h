#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// How a save through `SaveFileAtomically` ended.
struct SaveOutcome {
    bool saved = false;  ///< the target holds the new bytes
    std::string reason;  ///< why it was not saved ("the file is read-only", the system's text)

    explicit operator bool() const { return saved; }
};

/// Replaces the content of the file at path with bytes, so that the file holds either its old or
/// its new content whatever happens: the bytes go to a temporary file of a unique name beside the
/// target, which is synced, renamed over the target and its folder synced. A symbolic link is
/// followed and its target replaced (the link stays); an existing file keeps its mode; a new one
/// gets 0666 less the umask. A read-only target (no owner write bit, or not writable by us) or
/// one that is not a regular file is refused and left alone. No temporary file is left on any way
/// out, and temporaries left by a save that crashed earlier are removed.
SaveOutcome SaveFileAtomically(const std::string& path, std::string_view bytes);

/// Called after the temporary file is written and synced, just before the rename (tests kill
/// the process there to stand for a crash); an empty hook removes it.
void SetSaveInterruptionHook(std::function<void()> hook);

}  // namespace platform
