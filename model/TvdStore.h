#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct TvdDescriptor;
namespace base {
class Folder;
}

/// The bare names of every file of a read object in directory: header, log, MultiRun table, each
/// table with its index file (the table's name with the extension cdx in any case, the name
/// itself as it stands), the descriptor last. Names are taken literally, never as patterns.
std::vector<std::string> TvdObjectFiles(const TvdDescriptor& descriptor,
                                        const std::string& directory,
                                        const std::string& descriptorName);
/// As above, for the folder held open (its index files as they stand in it now).
std::vector<std::string> TvdObjectFiles(const TvdDescriptor& descriptor, const base::Folder& folder,
                                        const std::string& descriptorName);

/// Every file that a readable descriptor of folder other than descriptorName names (a copy of
/// the descriptor under another spelling, or one copied in from another folder whose table names
/// are the same): the files that removing the object of descriptorName must leave.
std::set<std::string> FilesOfOtherObjects(const base::Folder& folder,
                                          const std::string& descriptorName);

/// Results of deleting and copying a data object.
enum TvdStoreResult : int {
    kTvdDone = 0,            ///< every file deleted or copied
    kTvdNoRoom = -1,         ///< too little room at the destination; nothing copied
    kTvdFileFailed = -2,     ///< a file could not be deleted or copied (named in the message)
    kTvdTargetExists = -3,   ///< a file of the object already exists at the destination
    kTvdBadDescriptor = -4,  ///< the descriptor cannot be read or is damaged; nothing touched
    kTvdEntriesLeft = -5,    ///< deleted, but entries under its names that are no files of its
                             ///< own were left (each named in the message with what it is)
};

/// Deletes the regular files of the object whose descriptor is at path (TvdObjectFiles), only
/// inside the descriptor's folder and through its handle, sparing every file that another
/// descriptor of the folder names; a failure, and an entry left at one of its names, is named in
/// error.
int DeleteTvdObject(const std::string& path, std::string* error = nullptr);

/// The room a copy of the object needs: the sizes of the files it would copy, plus 5 per cent.
std::uintmax_t RoomForCopy(std::uintmax_t bytes);

/// Copies the object of the descriptor at path into destination (header, log, MultiRun table,
/// tables with their index files, the descriptor last), each with its mode, through the handles
/// of the two folders: a source file is read only when it is a regular file of one link, and a
/// copy is made new under a temporary name and put in place only where nothing stands. Refuses
/// (nothing copied) when a target file exists or the room is too small; a failed copy removes
/// the files copied so far.
int CopyTvdObject(const std::string& path, const std::string& destination,
                  std::string* error = nullptr);

/// Called by CopyTvdObject once its checks are done, just before the first file is copied
/// (tests change the folders there); an empty hook removes it.
void SetTvdCopyCheckedHook(std::function<void()> hook);
