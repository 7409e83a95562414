#pragma once

#include <optional>
#include <string>

namespace platform {

/// What became of a clipboard request.
enum class ClipboardStatus {
    Copied,       ///< the text is on the clipboard
    NoClipboard,  ///< no GUI application, or the system refused the text
};

/// Puts plain text on the system clipboard, replacing what was there. The text ends at its first
/// NUL; "\r\n" line ends become the platform's "\n"; valid UTF-8 is taken as such, any other byte
/// text as Latin-1.
ClipboardStatus SetClipboardText(const std::string& text);

/// The plain text on the system clipboard as UTF-8 (empty when it holds no text); nullopt when
/// there is no clipboard.
std::optional<std::string> ClipboardText();

}  // namespace platform
