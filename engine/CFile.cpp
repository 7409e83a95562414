#include "engine/CFile.h"

#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// The system's reason for the failure just met; never 0, so that a failure stays one.
int LastError() {
    return errno != 0 ? errno : EIO;
}

}  // namespace

FilePointer OpenFile(const std::string& name, const char* mode) {
    return FilePointer(std::fopen(name.c_str(), mode));
}

FilePointer OpenForRewrite(const std::string& name) {
    FilePointer file = OpenFile(name, "r+");
    return file ? std::move(file) : OpenFile(name, "w");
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
    if (std::fclose(file.release()) == 0) return {};
    return {LastError()};
}

bool ReadWholeFile(const std::string& name, std::string& text) {
    FilePointer file = OpenFile(name, "rb");
    if (!file) return false;
    std::string content;
    char block[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) content.append(block, n);
    if (std::ferror(file.get())) return false;
    text = std::move(content);
    return true;
}

WriteResult WriteWholeFile(const std::string& name, std::string_view text) {
    errno = 0;
    FilePointer file = OpenForRewrite(name);
    if (!file) return {LastError()};
    if (WriteResult written = WriteBlock(file.get(), text); !written.ok()) return written;
    return CloseRewritten(file, text.size());
}

}  // namespace engine
