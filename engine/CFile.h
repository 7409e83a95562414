#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/FileCloser.h"

namespace engine {

/// How a write ended: error 0 when everything reached the file, else the system's error number
/// (errno) that stopped it.
struct WriteResult {
    int error = 0;

    /// True when everything was written.
    bool ok() const { return error == 0; }
};

/// A file that could not be written and the system's reason.
struct FileFailure {
    std::string name;
    int error = 0;  ///< errno of the failure
};

/// Opens a file with a C mode ("w", "rb"); empty when it cannot be opened (errno tells why).
FilePointer OpenFile(const std::string& name, const char* mode);
/// Opens a file to be written anew: an existing file is written over in place (its pages are
/// reused, which is much cheaper than freeing and allocating them again) and cut to the length
/// written by CloseRewritten; a missing one is created. Empty when it cannot be opened (errno tells
/// why).
FilePointer OpenForRewrite(const std::string& name);
/// Cuts a file opened by OpenForRewrite to the length written and closes it; the first failure
/// when the text did not reach the file.
WriteResult CloseRewritten(FilePointer& file, std::uint64_t length);
/// Writes a block of text; the failure when not all of it was written.
WriteResult WriteBlock(std::FILE* file, std::string_view text);
/// Closes the stream, reporting whether everything written reached the file.
WriteResult CloseFile(FilePointer& file);
/// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& name, std::string& text);
/// Writes a whole file (replacing it, rewritten in place as OpenForRewrite does); the failure when
/// it cannot be written.
WriteResult WriteWholeFile(const std::string& name, std::string_view text);

}  // namespace engine
