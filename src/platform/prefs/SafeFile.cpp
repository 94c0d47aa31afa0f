/*
 * Puts a file's new bytes on the disk in three separate calls: write a temporary, rename it over
 * the target, flush the folder. The order matters, because the rename must only ever expose bytes
 * already flushed. A failed write or rename removes its temporary.
 */
#include "platform/prefs/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/prefs/FileHandle.h"

namespace eng {

namespace fs = std::filesystem;

int SafeFile::writeTemporary(const fs::path& of, std::string_view bytes, fs::path& tmp, unsigned& counter,
                             bool failWrites) {
    const std::string stem = of.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    int err = EEXIST;
    FileHandle fd(-1);
    // O_EXCL refuses a name already taken, even by a link; only that error moves on to the next
    // number, and 100 taken names end in EEXIST.
    for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
        tmp = stem + std::to_string(++counter);
        fd.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        err = fd.fd < 0 ? errno : 0;
    }
    // Only a file this call created may be unlinked below.
    const bool created = err == 0;
    size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t n = failWrites ? (errno = ENOSPC, -1) : ::write(fd.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        // A write may be short: 4 of 10 bytes leaves 6 for the next pass.
        done += static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd.fd) != 0) err = errno;
    if (err == 0) err = fd.close();
    if (err == 0) return 0;
    fd.close();
    if (created) ::unlink(tmp.c_str());
    return err;
}

int SafeFile::replace(const fs::path& tmp, const fs::path& target) {
    if (::rename(tmp.c_str(), target.c_str()) == 0) return 0;
    // Saved first, since unlink may overwrite errno.
    const int err = errno;
    ::unlink(tmp.c_str());
    return err;
}

fs::path SafeFile::folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

int SafeFile::syncFolderOf(const fs::path& file) {
    FileHandle fd(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) return errno;
    return ::fsync(fd.fd) == 0 || errno == EINVAL ? 0 : errno;
}

}  // namespace eng
