#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Folder.h"
#include "platform/FileSystem.h"

namespace platform {
namespace {

// A chain of symbolic links longer than the system's own limit is taken as a loop.
constexpr int kMaxLinkDepth = 40;
constexpr const char* kTemporaryTag = ".tvxsave.";
constexpr const char* kReadOnlyReason = "the file is read-only";
constexpr const char* kNotRegularReason = "it is not a regular file";

std::function<void()>& InterruptionHook() {
    static std::function<void()> hook;
    return hook;
}

SaveOutcome Failure(std::string reason) {
    return SaveOutcome{false, std::move(reason), 0};
}

SaveOutcome SystemFailure(int error) {
    return SaveOutcome{false, WriteErrorText(error), error};
}

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names: links followed one by one (a dangling link names the file it
// would create); false with errno set when a link cannot be read or the chain loops.
bool ResolveLinks(std::string path, std::string& target) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return false;
            target = path;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = path;
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (length < 0) return false;
        std::string link(buffer, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary is ".<name>.tvxsave.<pid>.<six random characters>"; the name is cut (at a whole
// UTF-8 character) where the whole would not fit the folder's longest file name.
constexpr std::size_t kRandomPartLength = 6;
// A cut name loses at most this many bytes more than it must, to end on a whole character.
constexpr std::size_t kLongestUtf8Character = 3;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string TemporaryPattern(const std::string& target) {
    const std::string tail =
        kTemporaryTag + std::to_string(::getpid()) + "." + std::string(kRandomPartLength, 'X');
    std::string name = NameOf(target);
    const std::size_t longest = LongestFileName(DirectoryOf(target));
    const std::size_t room = longest > tail.size() + 1 ? longest - tail.size() - 1 : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && IsUtf8Continuation(name[cut])) --cut;
        name.resize(cut);
    }
    return DirectoryOf(target) + "/." + name + tail;
}

// The process id of a temporary of the target's, or 0 for a name that is not one: its name part is
// the target's name, or a cut of it that fills the folder's longest name.
long TemporaryOwner(const std::string& name, const std::string& targetName, std::size_t longest) {
    if (name.empty() || name.front() != '.') return 0;
    const std::string::size_type tag = name.rfind(kTemporaryTag);
    if (tag == std::string::npos || tag == 0) return 0;
    const std::string part = name.substr(1, tag - 1);
    const bool whole = part == targetName;
    const bool cut = targetName.compare(0, part.size(), part) == 0 &&
                     name.size() + kLongestUtf8Character >= longest;
    if (!whole && !cut) return 0;
    const char* digits = name.c_str() + tag + std::strlen(kTemporaryTag);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (pid <= 0 || end == digits || *end != '.' || std::strlen(end + 1) != kRandomPartLength)
        return 0;
    return pid;
}

// The temporary file: removed when the object goes unless it was renamed into place.
class Temporary {
  public:
    explicit Temporary(const std::string& target) : path_(TemporaryPattern(target)) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) path_.clear();
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    /// Closes the descriptor; false with errno set when the close reports an error.
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }
    /// The file now stands under the target's name: nothing to remove.
    void Placed() { path_.clear(); }

  private:
    std::string path_;
    int fd_ = -1;
};

// A rename is durable once its folder is synced; a file system that cannot sync folders has
// nothing more to do, so only the attempt counts.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file of the temporary form of the saves (".<name>.tvxsave.<pid>.<six characters>", which
// the clean-up of leftovers knows), made in folder exclusively and never through a link; its name
// in temporary. An empty handle with errno set when none can be made.
base::FileHandle CreateSaveTemporary(const base::Folder& folder, const std::string& name,
                                     std::string& temporary, mode_t mode) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::uint64_t kLetters = sizeof kAlphabet - 1;
    const std::string pattern = NameOf(TemporaryPattern(folder.PathOf(name)));
    return folder.CreateRandomlyNamed(
        [&pattern](std::uint64_t random) {
            std::string made = pattern;
            for (std::size_t k = made.size() - kRandomPartLength; k < made.size(); ++k) {
                made[k] = kAlphabet[random % kLetters];
                random /= kLetters;
            }
            return made;
        },
        temporary, mode);
}

// The user a file belongs to, by name where the system knows it.
std::string OwnerName(uid_t owner) {
    if (const passwd* entry = ::getpwuid(owner); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    return "user " + std::to_string(owner);
}

// Why a program's own file could not be replaced: what stands at its name, or the file of
// another user that a shared folder (its sticky bit) keeps this one from replacing.
SaveOutcome OwnFileFailure(int error, const base::EntryStatus& standing) {
    if (standing.exists && !standing.IsOwnFile())
        return Failure(std::string("it is ") + base::EntryWords(standing) + ", left alone");
    if ((error == EPERM || error == EACCES) && standing.exists && standing.owner != ::geteuid())
        return SaveOutcome{
            false,
            "it is a file of " + OwnerName(standing.owner) + ", which this user may not replace",
            error};
    return SystemFailure(error);
}

}  // namespace

std::string WriteErrorText(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "no permission to write there";
        case ENAMETOOLONG:
            return "the name is too long for the disk";
        default:
            return std::strerror(error);
    }
}

void RemoveSaveLeftovers(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string targetName = NameOf(target);
    const std::size_t longest = LongestFileName(directory);
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        const long pid = TemporaryOwner(entry->d_name, targetName, longest);
        if (pid == 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        // Only the regular files a save made: a link or folder of that name is no temporary.
        const std::string path = directory + "/" + entry->d_name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(folder);
}

std::string SavedFileOfTemporary(const std::string& name) {
    if (name.empty() || name.front() != '.') return {};
    const std::string::size_type tag = name.rfind(kTemporaryTag);
    if (tag == std::string::npos || tag <= 1) return {};
    const std::string target = name.substr(1, tag - 1);
    return TemporaryOwner(name, target, 0) != 0 ? target : std::string();
}

SaveOutcome SaveFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) return SystemFailure(ENOENT);
    std::string target;
    if (!ResolveLinks(path, target)) return SystemFailure(errno);

    mode_t mode = NewFileMode();
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return Failure(kNotRegularReason);
        // The owner's write bit is the read-only attribute, which binds also a user (root) whom
        // the system would let write anyway.
        if ((status.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            return Failure(kReadOnlyReason);
        mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        return SystemFailure(errno);
    }

    RemoveSaveLeftovers(target);
    Temporary temporary(target);
    if (temporary.fd() < 0) return SystemFailure(errno);
    if (::fchmod(temporary.fd(), mode) != 0) return SystemFailure(errno);
    if (!base::WriteAll(temporary.fd(), bytes)) return SystemFailure(errno);
    if (::fsync(temporary.fd()) != 0) return SystemFailure(errno);
    if (!temporary.Close()) return SystemFailure(errno);
    if (InterruptionHook()) InterruptionHook()();
    if (std::rename(temporary.path().c_str(), target.c_str()) != 0) return SystemFailure(errno);
    temporary.Placed();
    SyncDirectory(DirectoryOf(target));
    return SaveOutcome{true, {}, 0};
}

SaveOutcome SaveOwnFile(const base::Folder& folder, const std::string& name,
                        std::string_view bytes) {
    RemoveSaveLeftovers(folder.PathOf(name));
    base::Replacement how;
    how.makeTemporary = CreateSaveTemporary;
    how.beforeRename = [] {
        if (InterruptionHook()) InterruptionHook()();
    };
    base::EntryStatus standing;
    if (!base::ReplaceFileContent(folder, name, bytes, 0666, &standing, how))
        return OwnFileFailure(errno, standing);
    folder.Sync();
    return SaveOutcome{true, {}, 0};
}

void SetSaveInterruptionHook(std::function<void()> hook) {
    InterruptionHook() = std::move(hook);
}

}  // namespace platform
