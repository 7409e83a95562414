#include "tablekit/IndexFileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Folder.h"
#include "tablekit/OwnFiles.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

std::function<void(const std::string&)>& temporaryHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// A new file "<name>.tmp<16 random hexadecimal digits>" of folder, made exclusive: the start-up
// settling finds what a killed import left by the index's name followed by ".tmp". An empty
// handle with errno set when none can be made.
base::FileHandle createTemporary(const base::Folder& folder, const std::string& folderPath,
                                 const std::string& name, std::string& temporary) {
    // Room for the mark and the random part within a name's 255 bytes.
    constexpr std::size_t kStemRoom = 200;
    const std::string stem = name.substr(0, kStemRoom);
    return folder.CreateRandomlyNamed(
        [&](std::uint64_t random) {
            std::string made = stem + ".tmp" + base::Folder::HexDigits(random);
            if (temporaryHook()) temporaryHook()(folderPath + made);
            return made;
        },
        temporary, 0644);
}

}  // namespace

void setIndexTemporaryHook(std::function<void(const std::string& temporaryPath)> hook) {
    temporaryHook() = std::move(hook);
}

int writeIndexFile(const std::string& path, const unsigned char* bytes, std::size_t size,
                   std::string& error) {
    base::Folder folder;
    std::string name;
    if (!folder.OpenFolderOf(path, name)) {
        error = "cannot create index \"" + path + "\": " + std::strerror(errno);
        return e4create;
    }
    const base::EntryStatus standing = folder.Status(name);
    if (standing.exists && !standing.IsOwnFile()) {
        error = "cannot write index \"" + path + "\": " + leftInPlace(standing);
        return e4create;
    }
    std::string temporary;
    base::FileHandle file =
        createTemporary(folder, path.substr(0, path.size() - name.size()), name, temporary);
    if (!file) {
        error = "cannot create index \"" + path + "\": " + std::strerror(errno);
        return e4create;
    }
    int writeError = 0;
    if (!base::WriteAll(file.Get(), std::string_view(reinterpret_cast<const char*>(bytes), size)))
        writeError = errno;
    if (!file.Close() && writeError == 0) writeError = errno;
    if (writeError == 0 && !folder.Rename(temporary, name)) writeError = errno;
    if (writeError != 0) {
        error = "cannot write index \"" + path + "\": " + std::strerror(writeError);
        ::unlinkat(folder.Fd(), temporary.c_str(), 0);
        return e4write;
    }
    return r4success;
}

}  // namespace tablekit
