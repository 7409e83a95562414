/*
 * Reads and writes the engine's files through a folder handle and reports each failure as a
 * WriteResult that carries errno and, when something else stands at the name, a description of it.
 * OpenForRewrite opens an existing own file read-write, or creates a new one, and wraps the
 * descriptor in a stdio stream. Callers write through WriteBlock and then finish with
 * CloseRewritten, which flushes, cuts to the written length and closes, or with DiscardRewritten
 * when the text must not stay. WriteWholeFile chains these steps, and ReadWholeFile replaces the
 * caller's text only after a full read.
 */
#include "engine/CFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The system's reason for the failure just met; never 0, so that a failure stays one.
int LastError() {
    // Some failures can leave errno at 0; EIO stands in so that ok() stays false.
    return errno != 0 ? errno : EIO;
}

// The failure of an open: what stands at the name when it is none of the engine's files.
WriteResult OpenFailure(int error, const base::EntryStatus& found) {
    WriteResult result{error != 0 ? error : EIO, nullptr};
    // What stands at the name is reported only when something exists there that is not an own
    // file; after ENOENT the plain system text is used.
    if (found.exists && !found.IsOwnFile() && error != ENOENT)
        result.standing = base::EntryWords(found);
    return result;
}

}  // namespace

std::string FailureReason(const WriteResult& result) {
    // A standing of "a symbolic link" gives "it is a symbolic link, left alone".
    if (result.standing != nullptr) return std::string("it is ") + result.standing + ", left alone";
    return std::strerror(result.error);
}

FilePointer OpenForRewrite(const base::Folder& folder, const std::string& name,
                           WriteResult& failure) {
    failure = {};
    base::EntryStatus found;
    base::FileHandle handle = folder.OpenOwnFile(name, O_RDWR, &found);
    // A new file is created only when nothing stands at the name.
    if (!handle && errno == ENOENT) handle = folder.CreateNew(name);
    if (!handle) {
        const int error = errno;
        // EEXIST means an entry appeared between the open and the create; its status is read again
        // so the failure can name it.
        if (error == EEXIST) found = folder.Status(name);
        failure = OpenFailure(error, found);
        return nullptr;
    }
    FilePointer file(::fdopen(handle.Get(), "r+"));
    if (!file) {
        failure = {LastError(), nullptr};
        return nullptr;
    }
    // Released only after fdopen succeeds: the stream now owns the descriptor, while a failed
    // fdopen leaves the handle to close it.
    handle.Release();
    return file;
}

WriteResult CloseRewritten(FilePointer& file, std::uint64_t length) {
    if (!file) return {EBADF};
    WriteResult result;
    errno = 0;
    if (std::fflush(file.get()) != 0) {
        result.error = LastError();
    } else if (ftruncate(fileno(file.get()), static_cast<off_t>(length)) != 0) {
        result.error = LastError();
    }
    WriteResult closed = CloseFile(file);
    // The close always runs, so the stream is freed, but the first failure is the one reported.
    return result.ok() ? closed : result;
}

WriteResult WriteBlock(std::FILE* file, std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return {};
    return {LastError()};
}

WriteResult CloseFile(FilePointer& file) {
    if (!file) return {EBADF};
    errno = 0;
    // The pointer is released before fclose because fclose frees the stream even when it fails,
    // and the pointer must not close it a second time.
    if (std::fclose(file.release()) == 0) return {};
    return {LastError()};
}

void DiscardRewritten(const base::Folder& folder, const std::string& name, FilePointer& file) {
    if (!file) return;
    folder.RemoveFileIfOpened(name, fileno(file.get()));
    // The pages go now, not when the stream is closed: a full disk gets its room back.
    (void)!ftruncate(fileno(file.get()), 0);
    file.reset();
}

bool ReadWholeFile(const base::Folder& folder, const std::string& name, std::string& text,
                   std::string* why) {
    base::EntryStatus found;
    base::FileHandle handle = folder.OpenOwnFile(name, O_RDONLY, &found);
    if (!handle) {
        if (why != nullptr) *why = FailureReason(OpenFailure(errno, found));
        return false;
    }
    std::string content;
    // text is left untouched when the read fails.
    if (!base::ReadAll(handle.Get(), content)) {
        if (why != nullptr) *why = std::strerror(errno);
        return false;
    }
    text = std::move(content);
    return true;
}

WriteResult WriteWholeFile(const base::Folder& folder, const std::string& name,
                           std::string_view text) {
    WriteResult failure;
    FilePointer file = OpenForRewrite(folder, name, failure);
    if (!file) return failure;
    WriteResult written = WriteBlock(file.get(), text);
    if (written.ok()) {
        errno = 0;
        // Flush and cut are done here, as in CloseRewritten, so a failure can still discard the
        // file before it is closed.
        if (std::fflush(file.get()) != 0 ||
            ftruncate(fileno(file.get()), static_cast<off_t>(text.size())) != 0)
            written = {LastError()};
    }
    if (!written.ok()) {
        DiscardRewritten(folder, name, file);
        return written;
    }
    written = CloseFile(file);
    // A close that reports a lost write leaves no text of it behind.
    if (!written.ok()) folder.RemoveFile(name);
    return written;
}

}  // namespace engine
