#pragma once

#include <cstdio>
#include <memory>

/// Closes a C file when its owner lets it go.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// A C file that closes itself, so that no early return needs a clean-up.
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;
