#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

DataFolderLock::DataFolderLock(const fs::path& folder, Log& log, LockCall lockCall) {
    const fs::path file = folder / kFileName;
    const std::string where = "\"" + folder.string() + "\"";
    auto unlocked = [&](const std::string& why) {
        log.warn("the data folder " + where + " is not locked (" + why + "); another game could use it at once");
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        state_ = State::Unlocked;
    };

    std::error_code ec;
    fs::create_directories(folder, ec);
    // Never through a link, never waiting on a pipe, never handed on to a program the game starts.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        unlocked(std::string("cannot open ") + kFileName + ": " + std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        unlocked(std::string(kFileName) + " is not a regular file");
        return;
    }
    int result = 0;
    do {
        result = (lockCall ? lockCall : ::flock)(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    const int err = errno;
    if (err == EWOULDBLOCK || err == EAGAIN) {
        log.error("the data folder " + where + " is in use by another game; this one stops without touching it");
        ::close(fd_);
        fd_ = -1;
        state_ = State::InUse;
        return;
    }
    // ENOSYS, ENOTSUP, EOPNOTSUPP, EINVAL (a file system without locks) and anything else alike:
    // better a game that runs unlocked than one that will not start.
    unlocked(std::string("the system cannot lock it: ") + std::strerror(err));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
