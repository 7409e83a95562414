// What stands at a path, in the words every refusal of a non-regular file uses: a link is named
// as a link, never as what it points at.
#include "platform/EntryKind.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// A socket bound at path; the descriptor is closed at once, the entry stays.
void MakeSocket(const std::string& path) {
    // The path and its terminating NUL are copied, and the assertion before the copy keeps both
    // within sun_path, so the scratch path must be short.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Binding is what creates the socket entry in the file system; closing the descriptor
    // afterwards does not remove that entry.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(EntryKind, NamesWhatStandsAtAPathWithoutFollowingLinks) {
    tavrix_test::ScratchDirectory dir;
    // The file and folder serve only as link targets; the final checks show that no case harms
    // them.
    const std::string file = dir / "Flußwasser.dat";
    const std::string folder = dir / "Ωmega";
    tavrix_test::WriteWholeFile(file, "1.5 2.5\n");
    fs::create_directory(folder);
    struct Case {
        const char* label;
        // Every maker gets the file and folder as well, so the links can point at entries that
        // really exist.
        void (*make)(const std::string& path, const std::string& file, const std::string& folder);
        const char* kind;
    };
    const Case cases[] = {
        {"a regular file",
         [](const std::string& p, const std::string&, const std::string&) {
             tavrix_test::WriteWholeFile(p, "7.0\n");
         },
         "a file"},
        {"a folder",
         [](const std::string& p, const std::string&, const std::string&) {
             fs::create_directory(p);
         },
         "a folder"},
        {"a link to a file",
         [](const std::string& p, const std::string& f, const std::string&) {
             fs::create_symlink(f, p);
         },
         "a symbolic link"},
        {"a link to a folder",
         [](const std::string& p, const std::string&, const std::string& d) {
             fs::create_directory_symlink(d, p);
         },
         "a symbolic link"},
        {"a dangling link",
         [](const std::string& p, const std::string&, const std::string& d) {
             // A name inside the folder that is never created, so this link resolves to nothing.
             fs::create_symlink(d + "/gone", p);
         },
         "a symbolic link"},
        {"a FIFO",
         [](const std::string& p, const std::string&, const std::string&) {
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "a FIFO"},
        {"a socket",
         [](const std::string& p, const std::string&, const std::string&) { MakeSocket(p); },
         "a socket"},
        {"nothing", [](const std::string&, const std::string&, const std::string&) {},
         "an entry that cannot be looked at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases reuse one path, so the entry of the previous case is removed first; for
        // nothing that removal leaves the path empty.
        const std::string path = dir / "entry";
        fs::remove_all(path);  // a link itself, never what it points at
        c.make(path, file, folder);
        EXPECT_EQ(platform::EntryKind(path), c.kind);
    }
    // A device that the test cannot create itself, taken from the system.
    EXPECT_EQ(platform::EntryKind("/dev/null"), std::string("a device"));
    // Unchanged content and a remaining folder show that removing the links between cases never
    // reached their targets.
    EXPECT_EQ(tavrix_test::ReadWholeFile(file), "1.5 2.5\n");
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
