#include "tablekit/IndexFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tablekit/FileDescriptor.h"
#include "tablekit/TableKit.h"

namespace tablekit {

int writeIndexFile(const std::string& path, const unsigned char* bytes, std::size_t size,
                   std::string& error) {
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        error = "cannot create index \"" + path + "\": " + std::strerror(errno);
        return e4create;
    }
    std::size_t done = 0;
    int writeError = 0;
    while (done < size) {
        ssize_t n = ::write(fd.Get(), bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == size;
    if (!fd.Close() && ok) {
        ok = false;
        writeError = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        error = "cannot write index \"" + path + "\": " + std::strerror(writeError);
        ::unlink(temporary.c_str());
        return e4write;
    }
    return r4success;
}

}  // namespace tablekit
