#pragma once

#include <string>

/// Replaces the file at path with text through a temporary file in the same directory, which is
/// flushed to disk and then renamed over the target; false (old file untouched, no temporary
/// left) when any step fails or the target is read-only.
bool WriteFileReplacing(const std::string& path, const std::string& text);
