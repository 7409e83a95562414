#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TvdDescriptor;

/// The bare names of every file of a read object in directory: header, log, MultiRun table, each
/// table with its index file (the table's name with the extension cdx in any case, the name
/// itself as it stands), the descriptor last. Names are taken literally, never as patterns.
std::vector<std::string> TvdObjectFiles(const TvdDescriptor& descriptor,
                                        const std::string& directory,
                                        const std::string& descriptorName);

/// Results of deleting and copying a data object.
enum TvdStoreResult : int {
    kTvdDone = 0,            ///< every file deleted or copied
    kTvdNoRoom = -1,         ///< too little room at the destination; nothing copied
    kTvdFileFailed = -2,     ///< a file could not be deleted or copied (named in the message)
    kTvdTargetExists = -3,   ///< a file of the object already exists at the destination
    kTvdBadDescriptor = -4,  ///< the descriptor cannot be read or is damaged; nothing touched
};

/// Deletes the regular files of the object whose descriptor is at path (TvdObjectFiles), only
/// inside the descriptor's directory; a failure is named in error.
int DeleteTvdObject(const std::string& path, std::string* error = nullptr);

/// The room a copy of the object needs: the sizes of the files it would copy, plus 5 per cent.
std::uintmax_t RoomForCopy(std::uintmax_t bytes);

/// Copies the object of the descriptor at path into destination (header, log, MultiRun table,
/// tables with their index files, the descriptor last), each with its read-only state. Refuses
/// (nothing copied) when a target file exists or the room is too small; a failed copy removes
/// the files copied so far.
int CopyTvdObject(const std::string& path, const std::string& destination,
                  std::string* error = nullptr);
