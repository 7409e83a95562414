#pragma once

#include <cstdio>
#include <memory>

// The one owner of a C stream for every layer: this folder holds only the standard library, so
// the platform layer, the table kit and the engine may include it as the folders above them do.

/// Closes a C stream when its owner lets it go.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// A C stream that closes itself, so that no early return needs a clean-up.
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;
