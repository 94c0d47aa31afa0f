#pragma once
#include <unistd.h>

#include <cerrno>

namespace eng {

// An open descriptor, closed on every path out of whatever opened it.
struct FileHandle {
    int fd = -1;
    explicit FileHandle(int f) : fd(f) {}
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Closing reports the last deferred write errors on some file systems, so a writer checks it:
    // errno's reason, or 0.
    int close() {
        if (fd < 0) return 0;
        const int f = fd;
        fd = -1;
        return ::close(f) == 0 ? 0 : errno;
    }
};

}  // namespace eng
