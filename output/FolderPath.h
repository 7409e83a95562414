#pragma once

#include <string>
#include <vector>

/// The folders of an absolute path: "/" first, then each component ("/a/b" gives "/", "a", "b").
std::vector<std::string> PathComponents(const std::string& absolutePath);

/// The path of folder button chosen among names, whose entries 0 to currentIndex are the current
/// path's components and the rest its sub-directories: an ancestor gives its own path, a
/// sub-directory the current path and that folder, entry 0 the root.
std::string ChosenFolderPath(const std::vector<std::string>& names, int currentIndex, int chosen);

/// The path as the browser shows it in widthLimit characters: whole when it fits, else "/.."
/// followed by the longest tail that starts at a "/" and has at most widthLimit - 5 characters
/// (the last component alone when none fits).
std::string ShortenedPath(const std::string& path, int widthLimit);

/// Kinds of a place in the browser's place row, with the picture each shows.
enum class PlaceKind {
    kFixed,      ///< "FIXED_DISK": the root, the home folder, other local file systems
    kRemovable,  ///< "FLOPPY_DISK": file systems mounted under /media, /run/media or /mnt
    kRemote,     ///< "REMOTE_DISK": network file systems
};

/// One entry of the place row.
struct BrowserPlace {
    std::string path;  ///< the folder the place opens (also its text)
    PlaceKind kind = PlaceKind::kFixed;
};

/// Most places the row shows.
constexpr int kMaxPlaces = 26;

/// The place of a mounted file system, or false for one the row leaves out (system folders such
/// as /proc, /sys, /dev, /run, /boot and the file mounts of containers).
bool PlaceOfMount(const std::string& rootPath, const std::string& fileSystemType,
                  BrowserPlace& place);

/// The place row: "/", the home folder, then the mounted file systems that are places, each path
/// once, at most 26.
std::vector<BrowserPlace> BrowserPlaces();

/// The picture name of a place kind.
const char* PlaceImage(PlaceKind kind);
