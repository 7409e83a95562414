#pragma once

#include <string>
#include <vector>

class OutputPathLock;

/// The start of the name of the hidden folder in which a replaced object waits for its run.
inline constexpr const char* kSetAsidePrefix = ".replaced-";
/// The file in that folder naming the object's descriptor.
inline constexpr const char* kSetAsideMarker = ".object";

/// An earlier data object of the run's name, moved into a hidden folder of the Output Path while
/// the run replaces it: given back whole when the run fails, deleted when it succeeds. A folder
/// that a program ending in between leaves behind is settled by `RecoverSetAsideObjects`.
class SetAsideObject {
  public:
    /// Moves the object of the descriptor in directory aside (its descriptor last); false, with
    /// why, when it cannot be (whatever was moved is back then).
    bool SetAside(const std::string& directory, const std::string& descriptor, std::string& why);
    /// Moves it back over whatever the run left under its names; false when a file could not be
    /// moved back (the folder then stays, to be settled later).
    bool Restore();
    /// Deletes it (the run and its import succeeded).
    void Discard();
    /// True while an object is set aside.
    bool Holding() const { return !folder_.empty(); }

  private:
    std::string directory_;
    std::string folder_;
    std::vector<std::string> files_;
};

/// True when the descriptor in directory reads whole and every file it names is there.
bool IsCompleteObject(const std::string& directory, const std::string& descriptorName);

/// Settles the set-aside folders of the held Output Path that runs which ended early left: the
/// former object goes back when the object of its name is missing or incomplete, and is deleted
/// when that object is complete. Returns the number of folders settled.
int RecoverSetAsideObjects(const OutputPathLock& held);
