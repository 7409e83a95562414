#pragma once

#include <functional>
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
/// when that object is complete. Only real folders whose marker names the object of the regular
/// files they hold are settled; anything else under their names (a link, a file, a folder with
/// other files) is left alone and named in notes when given. Returns the number of folders
/// settled.
int RecoverSetAsideObjects(const OutputPathLock& held, std::vector<std::string>* notes = nullptr);

/// The descriptor names of the objects of directory set aside by a run that replaces them (held
/// in a set-aside folder with their descriptor), in no particular order.
std::vector<std::string> ObjectsBeingReplaced(const std::string& directory);
/// True when the object of descriptorName in directory is set aside by a run replacing it.
bool IsBeingReplaced(const std::string& directory, const std::string& descriptorName);
/// Called by `RecoverSetAsideObjects` once a set-aside folder (named by the argument) has been
/// opened and checked, just before its files are removed or moved back (tests change the folder
/// there); an empty hook removes it.
void SetSetAsideCheckedHook(std::function<void(const std::string&)> hook);
/// The message for an object that is being replaced: it can be used once the run has ended.
std::string BeingReplacedText(const std::string& descriptorName);
