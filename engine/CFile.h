#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Closes a C stream.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};
/// A C stream that closes itself.
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// Opens a file with a C mode ("w", "rb"); empty when it cannot be opened.
FilePtr OpenFile(const std::string& name, const char* mode);
/// Opens a file to be written anew: an existing file is written over in place (its pages are
/// reused, which is much cheaper than freeing and allocating them again) and cut to the length
/// written by CloseRewritten; a missing one is created. Empty when it cannot be opened.
FilePtr OpenForRewrite(const std::string& name);
/// Cuts a file opened by OpenForRewrite to the length written and closes it; false when the text
/// did not reach the file.
bool CloseRewritten(FilePtr& file, std::uint64_t length);
/// Writes a block of text; false when not all of it was written.
bool WriteBlock(std::FILE* file, std::string_view text);
/// Closes the stream, reporting whether everything written reached the file.
bool CloseFile(FilePtr& file);
/// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& name, std::string& text);
/// Writes a whole file (replacing it); false when it cannot be written.
bool WriteWholeFile(const std::string& name, std::string_view text);

}  // namespace engine
