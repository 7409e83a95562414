#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's own files of a folder, worked through the folder's handle: the folder is opened
// once, so that a folder swapped for a link after a check changes nothing, and every file is
// opened, made, renamed and removed relative to that handle without following a link. A file the
// program writes is made new (exclusive) and a file it reads or removes is checked on the handle
// it opened: a regular file with one link. Only the standard library and POSIX, so that the table
// kit and the engine use it as the layers above them do.

namespace base {

/// A file descriptor that closes itself.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    explicit operator bool() const { return fd_ >= 0; }
    /// Gives the descriptor up to a new owner.
    int Release() { return std::exchange(fd_, -1); }
    /// Closes the descriptor; false with errno set when the close reports an error.
    bool Close() {
        if (fd_ < 0) return true;
        return ::close(std::exchange(fd_, -1)) == 0;
    }
    /// Closes the descriptor, whatever the close reports.
    void Reset() { Close(); }

  private:
    int fd_ = -1;
};

/// What an entry of a folder is, links never followed.
struct EntryStatus {
    bool exists = false;  ///< anything stands there, a dangling link included
    mode_t mode = 0;      ///< st_mode of the entry itself
    nlink_t links = 0;    ///< its hard links
    uid_t owner = 0;
    std::uintmax_t size = 0;

    /// A regular file with no other name: the only kind the program writes, reads or removes.
    bool IsOwnFile() const { return exists && S_ISREG(mode) && links == 1; }
    bool IsFolder() const { return exists && S_ISDIR(mode); }
};

/// The words for what stands somewhere in place of one of the program's own files: "a symbolic
/// link", "a folder", "a FIFO", "a socket", "a device", "a file with another name elsewhere"
/// (a hard link) or "a file".
inline const char* EntryWords(const EntryStatus& status) {
    if (S_ISREG(status.mode))
        return status.links > 1 ? "a file with another name elsewhere" : "a file";
    if (S_ISDIR(status.mode)) return "a folder";
    if (S_ISLNK(status.mode)) return "a symbolic link";
    if (S_ISFIFO(status.mode)) return "a FIFO";
    if (S_ISSOCK(status.mode)) return "a socket";
    return "a device";
}

/// The status of an open descriptor (what it opened, whatever the name says now).
inline EntryStatus StatusOfHandle(int fd) {
    EntryStatus status;
    struct stat s {};
    if (::fstat(fd, &s) != 0) return status;
    status = {true, s.st_mode, s.st_nlink, s.st_uid, static_cast<std::uintmax_t>(s.st_size)};
    return status;
}

/// Writes all of bytes; false with errno set when not all of them reached the file.
inline bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Reads what is left of the open file fd into text; false with errno set when it cannot be
/// read, or (errno EFBIG) when it holds more than maxBytes.
inline bool ReadAll(int fd, std::string& text, std::uintmax_t maxBytes = UINTMAX_MAX) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > maxBytes) {
            errno = EFBIG;
            return false;
        }
    }
}

/// A folder held open by its handle; every name below is one entry of it (no "/").
class Folder {
  public:
    Folder() = default;

    /// Opens the folder at path (a link in the path itself is followed: the path is the user's
    /// choice); false with errno set when it is no folder or cannot be opened.
    bool Open(const std::string& path) {
        handle_ = FileHandle(
            ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        path_ = path;
        return static_cast<bool>(handle_);
    }
    /// Opens the folder that holds the file at path (its last part's folder, "." for a bare name)
    /// and gives that last part in name; false with errno set when it cannot be opened (EISDIR for
    /// a path that ends in "/").
    bool OpenFolderOf(const std::string& path, std::string& name) {
        const std::string::size_type slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty()) {
            errno = EISDIR;
            return false;
        }
        return Open(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    }
    /// Opens the folder name of parent, never through a link; false with errno set otherwise.
    bool OpenIn(const Folder& parent, const std::string& name) {
        handle_ = FileHandle(
            ::openat(parent.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        path_ = parent.PathOf(name);
        return static_cast<bool>(handle_);
    }

    bool IsOpen() const { return static_cast<bool>(handle_); }
    int Fd() const { return handle_.Get(); }
    /// The path the folder was opened by, for messages.
    const std::string& Path() const { return path_; }
    /// The path of an entry, for messages.
    std::string PathOf(const std::string& name) const {
        if (path_.empty() || path_ == ".") return name;
        return path_.back() == '/' ? path_ + name : path_ + "/" + name;
    }

    /// What stands at name, links not followed.
    EntryStatus Status(const std::string& name) const {
        EntryStatus status;
        struct stat s {};
        if (::fstatat(Fd(), name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return status;
        status = {true, s.st_mode, s.st_nlink, s.st_uid, static_cast<std::uintmax_t>(s.st_size)};
        return status;
    }

    /// Opens name (flags O_RDONLY or O_RDWR) when it is a regular file with one link, never
    /// through a link and never blocking on a FIFO; an empty handle otherwise, with errno set
    /// (ELOOP for a link, EMLINK for a hard-linked file, EISDIR or ENODEV for anything else) and
    /// the status of what stands there in found.
    FileHandle OpenOwnFile(const std::string& name, int flags, EntryStatus* found = nullptr) const {
        FileHandle file(
            ::openat(Fd(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) {
            const int error = errno;
            if (found != nullptr) *found = Status(name);
            errno = error;
            return file;
        }
        const EntryStatus status = StatusOfHandle(file.Get());
        if (found != nullptr) *found = status;
        if (!status.IsOwnFile()) {
            errno = S_ISREG(status.mode) ? EMLINK : S_ISDIR(status.mode) ? EISDIR : ENODEV;
            return FileHandle();
        }
        // O_NONBLOCK stays: it means nothing for the regular file this is.
        return file;
    }

    /// Makes name new for writing (O_EXCL: nothing may stand there, not even a dangling link),
    /// with mode less the umask; an empty handle with errno set otherwise.
    FileHandle CreateNew(const std::string& name, mode_t mode = 0666) const {
        return FileHandle(
            ::openat(Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    }

    /// Makes a new file for writing under the name nameOf gives for a random 64-bit number, with
    /// another number while a name is taken, so that nobody can claim the name first; name is set
    /// to it. An empty handle with errno set when none can be made.
    template <typename NameOf>
    FileHandle CreateRandomlyNamed(NameOf nameOf, std::string& name, mode_t mode = 0666) const {
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            name = nameOf(RandomNumber());
            FileHandle file = CreateNew(name, mode);
            if (file || errno != EEXIST) return file;
        }
        errno = EEXIST;
        return FileHandle();
    }

    /// Makes a new file of an unpredictable name ".<stem>.<16 hexadecimal digits>.tmp" (the stem
    /// cut to fit) for writing; name is set to it. An empty handle with errno set when none can be
    /// made.
    FileHandle CreateTemporary(const std::string& stem, std::string& name,
                               mode_t mode = 0666) const {
        constexpr std::size_t kStemRoom = 200;
        const std::string cut = stem.substr(0, std::min(stem.size(), kStemRoom));
        return CreateRandomlyNamed(
            [&cut](std::uint64_t random) {
                return "." + cut + "." + HexDigits(random) + kTemporaryEnd;
            },
            name, mode);
    }

    /// The name a temporary of `CreateTemporary` was made for (its uncut stem); empty for any
    /// other name.
    static std::string StemOfTemporary(const std::string& name) {
        constexpr std::string_view kEnd = kTemporaryEnd;
        constexpr std::size_t kFrame = 1 + 1 + kHexDigits + kEnd.size();
        if (name.size() <= kFrame || name.front() != '.' ||
            name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
            return {};
        const std::size_t random = name.size() - kEnd.size() - kHexDigits;
        if (name[random - 1] != '.') return {};
        for (std::size_t i = random; i < random + kHexDigits; ++i) {
            const char c = name[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
        }
        return name.substr(1, random - 2);
    }

    /// A random number of a generator seeded by the system, one per thread.
    static std::uint64_t RandomNumber() {
        static thread_local std::mt19937_64 generator{std::random_device{}()};
        return generator();
    }
    /// The number as 16 lowercase hexadecimal digits.
    static std::string HexDigits(std::uint64_t number) {
        char digits[kHexDigits + 1];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(number));
        return digits;
    }

    /// Renames from over to, both entries of this folder (what stood at to, a link included, is
    /// replaced as an entry and never followed); false with errno set.
    bool Rename(const std::string& from, const std::string& to) const {
        return ::renameat(Fd(), from.c_str(), Fd(), to.c_str()) == 0;
    }
    /// Renames from to to, both entries of this folder, only while nothing stands at to, not
    /// even a dangling link (RENAME_NOREPLACE, or a hard link and the removal of from where the
    /// file system has no such rename); false with errno set (EEXIST: what stands at to stays
    /// untouched).
    bool RenameNew(const std::string& from, const std::string& to) const {
        if (::renameat2(Fd(), from.c_str(), Fd(), to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        if (::linkat(Fd(), from.c_str(), Fd(), to.c_str(), 0) != 0) return false;
        ::unlinkat(Fd(), from.c_str(), 0);
        return true;
    }
    /// Moves from of this folder to to of the folder other; false with errno set.
    bool MoveTo(const std::string& from, const Folder& other, const std::string& to) const {
        return ::renameat(Fd(), from.c_str(), other.Fd(), to.c_str()) == 0;
    }

    /// Removes name when it is a regular file (a hard link only loses this name); anything
    /// else is left, with errno set (ENOENT when nothing stands there).
    bool RemoveFile(const std::string& name) const {
        const EntryStatus status = Status(name);
        if (!status.exists) {
            errno = ENOENT;
            return false;
        }
        if (!S_ISREG(status.mode)) {
            errno = S_ISDIR(status.mode) ? EISDIR : ENODEV;
            return false;
        }
        return ::unlinkat(Fd(), name.c_str(), 0) == 0;
    }
    /// Removes name only while it still is the file open at fd (the same device and inode), so
    /// that whatever was put at the name since is left; false with errno set (ESTALE when
    /// another entry stands there now).
    bool RemoveFileIfOpened(const std::string& name, int fd) const {
        struct stat opened {};
        struct stat standing {};
        if (::fstat(fd, &opened) != 0) return false;
        if (::fstatat(Fd(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (opened.st_dev != standing.st_dev || opened.st_ino != standing.st_ino) {
            errno = ESTALE;
            return false;
        }
        return ::unlinkat(Fd(), name.c_str(), 0) == 0;
    }
    /// Removes the empty folder name (never a link); false with errno set.
    bool RemoveFolder(const std::string& name) const {
        return ::unlinkat(Fd(), name.c_str(), AT_REMOVEDIR) == 0;
    }

    /// Sets or clears the owner's write bit of the regular file name, never through a link;
    /// false with errno set.
    bool SetReadOnly(const std::string& name, bool readOnly) const {
        FileHandle file = OpenOwnFile(name, O_RDONLY);
        if (!file) return false;
        const EntryStatus status = StatusOfHandle(file.Get());
        const mode_t mode = readOnly ? (status.mode & 07777 & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH})
                                     : (status.mode & 07777) | S_IWUSR;
        return ::fchmod(file.Get(), mode) == 0;
    }

    /// The names of every entry, links and folders included ("." and ".." not), sorted; empty
    /// when the folder cannot be read.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        const int fd = ::openat(Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return names;
        DIR* listing = ::fdopendir(fd);
        if (listing == nullptr) {
            ::close(fd);
            return names;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(listing);
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Flushes the folder's entries to the disk (the attempt is all that counts).
    void Sync() const { ::fsync(Fd()); }

  private:
    static constexpr std::size_t kHexDigits = 16;
    static constexpr const char* kTemporaryEnd = ".tmp";

    FileHandle handle_;
    std::string path_;
};

/// How `ReplaceFileContent` makes and puts its temporary in place, where a caller needs a form of
/// its own.
struct Replacement {
    /// Makes the temporary for name (default: `Folder::CreateTemporary`), setting temporary.
    std::function<FileHandle(const Folder&, const std::string& name, std::string& temporary,
                             mode_t mode)>
        makeTemporary;
    /// Called once the temporary is written and synced, right before the rename.
    std::function<void()> beforeRename;
};

/// Writes bytes as the whole new content of name in folder: made new under a temporary name of
/// its own, synced and renamed over name, so that name holds its old or its new content and no
/// link at name is ever written through. What stands at name must be missing or a regular file
/// with one link (else errno is EEXIST and found tells what stands there); a new file gets mode
/// less the umask. False with errno set (found then tells what stood at name); no temporary is
/// left.
inline bool ReplaceFileContent(const Folder& folder, const std::string& name,
                               std::string_view bytes, mode_t mode = 0666,
                               EntryStatus* found = nullptr, const Replacement& how = {}) {
    const EntryStatus standing = folder.Status(name);
    if (found != nullptr) *found = standing;
    if (standing.exists && !standing.IsOwnFile()) {
        errno = EEXIST;
        return false;
    }
    std::string temporary;
    FileHandle file = how.makeTemporary ? how.makeTemporary(folder, name, temporary, mode)
                                        : folder.CreateTemporary(name, temporary, mode);
    if (!file) return false;
    int error = 0;
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0) error = errno;
    if (!file.Close() && error == 0) error = errno;
    if (error == 0 && how.beforeRename) how.beforeRename();
    // The rename replaces the entry at name whatever it has become since it was looked at: a
    // link put there is replaced, never followed.
    if (error == 0 && !folder.Rename(temporary, name)) error = errno;
    if (error != 0) {
        ::unlinkat(folder.Fd(), temporary.c_str(), 0);
        errno = error;
        return false;
    }
    return true;
}

}  // namespace base
