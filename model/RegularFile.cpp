#include "model/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/FileCloser.h"

namespace {

std::FILE* OpenForReading(const std::string& path, int extraFlags) {
    // Not blocking while it is opened and looked at, so that a FIFO is refused, not waited for.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
    if (fd < 0) return nullptr;
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) ::close(fd);
    return file;
}

bool ReadWhole(std::FILE* opened, std::string& text, std::uintmax_t maxBytes) {
    FilePointer file(opened);
    if (!file) return false;
    text.clear();
    char buffer[8192];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, n);
        if (text.size() > maxBytes) return false;
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path) {
    return OpenForReading(path, 0);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::uintmax_t maxBytes) {
    return ReadWhole(OpenForReading(path, 0), text, maxBytes);
}

bool ReadWholePlainFile(const std::string& path, std::string& text, std::uintmax_t maxBytes) {
    return ReadWhole(OpenForReading(path, O_NOFOLLOW), text, maxBytes);
}

bool IsPlainFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsPlainDirectory(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool EntryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}
