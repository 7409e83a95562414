#pragma once

#include <functional>
#include <string>

/// Puts plain text on the system clipboard for the text and data windows; false when the
/// clipboard cannot take it.
bool PutTextOnClipboard(const std::string& text);

/// Receives the clipboard text in place of the system clipboard: the platform's clipboard
/// service, or a test; answers whether the text was taken. An empty sink leaves no clipboard.
using TextClipboardSink = std::function<bool(const std::string& text)>;

/// Installs the receiver of `PutTextOnClipboard`.
void SetTextClipboardSink(TextClipboardSink sink);
