#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavrix_test {

/// One kind of entry a test plants at a name of the program's own files, beside a user's folder
/// whose files must never change.
struct PlantedKind {
    const char* label;  ///< for the trace
    const char* words;  ///< what the program's messages call it
    bool hardLink;      ///< a second name of the user's file
    /// Plants it at at; thesis is the user's file, missing a name in the user's folder where
    /// nothing stands (a link to it dangles).
    void (*plant)(const std::string& at, const std::string& thesis, const std::string& missing);
    /// True while what was planted at at is as it was planted.
    bool (*stillThere)(const std::string& at, const std::string& thesis,
                       const std::string& missing);
};

/// A symbolic link to the user's file, one dangling into the user's folder, a hard link, a FIFO
/// and a folder: every entry that must never be written through, followed or taken for a file.
inline const std::vector<PlantedKind>& PlantedKinds() {
    namespace fs = std::filesystem;
    static const std::vector<PlantedKind> kinds = {
        {"link", "a symbolic link", false,
         [](const std::string& at, const std::string& thesis, const std::string&) {
             fs::create_symlink(thesis, at);
         },
         [](const std::string& at, const std::string& thesis, const std::string&) {
             return fs::is_symlink(fs::symlink_status(at)) && fs::read_symlink(at) == thesis;
         }},
        {"dangling link", "a symbolic link", false,
         [](const std::string& at, const std::string&, const std::string& missing) {
             fs::create_symlink(missing, at);
         },
         [](const std::string& at, const std::string&, const std::string& missing) {
             return fs::is_symlink(fs::symlink_status(at)) && fs::read_symlink(at) == missing;
         }},
        {"hard link", "a file with another name elsewhere", true,
         [](const std::string& at, const std::string& thesis, const std::string&) {
             fs::create_hard_link(thesis, at);
         },
         [](const std::string& at, const std::string& thesis, const std::string&) {
             return fs::hard_link_count(at) == 2 && fs::equivalent(at, thesis);
         }},
        {"fifo", "a FIFO", false,
         [](const std::string& at, const std::string&, const std::string&) {
             ::mkfifo(at.c_str(), 0600);
         },
         [](const std::string& at, const std::string&, const std::string&) {
             return fs::is_fifo(fs::symlink_status(at));
         }},
        {"folder", "a folder", false,
         [](const std::string& at, const std::string&, const std::string&) {
             fs::create_directory(at);
         },
         [](const std::string& at, const std::string&, const std::string&) {
             return fs::is_directory(fs::symlink_status(at));
         }},
    };
    return kinds;
}

}  // namespace tavrix_test
