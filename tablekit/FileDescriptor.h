#pragma once

#include <unistd.h>

namespace tablekit {

/// An open file descriptor that closes itself; the one file wrapper of the table kit.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    /// Closes now; false when close reports an error (a write that did not reach the file).
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = Release();
        return ::close(fd) == 0;
    }
    void Reset() { Close(); }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

}  // namespace tablekit
