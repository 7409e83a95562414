#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/FileCloser.h"
#include "base/Folder.h"

// The engine's files, every one an entry of the folder it runs in, worked through that folder's
// handle: a file is read, written or rewritten only when it is a regular file with one link, and
// anything else at its name (a link, a file with another name elsewhere, a FIFO, a folder) is
// left alone and named in the failure.

namespace engine {

/// How a write ended: error 0 when everything reached the file, else the system's error number
/// (errno) that stopped it; standing names what stood at the file's name when the engine left it
/// alone ("a symbolic link", `base::EntryWords`), else it is null.
struct WriteResult {
    int error = 0;
    const char* standing = nullptr;

    /// True when everything was written.
    bool ok() const { return error == 0; }
};

/// A file that could not be written and why.
struct FileFailure {
    std::string name;
    WriteResult result;
};

/// Why a write failed, in the run log's words: "it is a symbolic link, left alone" for an entry
/// that is no file of the engine's, else the system's text of the error.
std::string FailureReason(const WriteResult& result);

/// Opens name in folder to be written anew: an existing regular file of one link is written over
/// in place (its pages are reused, which is much cheaper than freeing and allocating them again)
/// and cut to the length written by CloseRewritten; a missing one is made new (exclusive). Empty,
/// with failure set, for anything else at the name or a file that cannot be opened.
FilePointer OpenForRewrite(const base::Folder& folder, const std::string& name,
                           WriteResult& failure);
/// Cuts a file opened by OpenForRewrite to the length written and closes it; the first failure
/// when the text did not reach the file.
WriteResult CloseRewritten(FilePointer& file, std::uint64_t length);
/// Writes a block of text; the failure when not all of it was written.
WriteResult WriteBlock(std::FILE* file, std::string_view text);
/// Closes the stream, reporting whether everything written reached the file.
WriteResult CloseFile(FilePointer& file);
/// Removes a file opened by OpenForRewrite whose text is not to stay (only while its name still
/// is that file) and closes it.
void DiscardRewritten(const base::Folder& folder, const std::string& name, FilePointer& file);
/// Reads name in folder whole when it is a regular file of one link, never through a link; false
/// with why ("it is a symbolic link", the system's text) otherwise.
bool ReadWholeFile(const base::Folder& folder, const std::string& name, std::string& text,
                   std::string* why = nullptr);
/// Writes name in folder whole, rewritten in place as OpenForRewrite does; the failure when it
/// cannot be written, and then nothing of the text is left at the name.
WriteResult WriteWholeFile(const base::Folder& folder, const std::string& name,
                           std::string_view text);

}  // namespace engine
