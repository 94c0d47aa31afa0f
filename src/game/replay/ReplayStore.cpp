#include "game/replay/ReplayStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "game/replay/Replay.h"
#include "platform/engine/Log.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Closes what it holds however the write ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Something other than a plain file (a folder, a link) at a recording's name, or other than a
// folder at the folder's.
bool taken(const fs::path& p, bool folder, eng::Log& log) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st) || (folder ? fs::is_directory(st) : fs::is_regular_file(st))) return false;
    log.error("replays: \"" + p.string() + "\" is not a plain " + (folder ? "folder" : "file") +
              "; it is left as it is and nothing is written there");
    return true;
}

}  // namespace

ReplayStore::ReplayStore(fs::path folder, eng::Log& log) : folder_(std::move(folder)), log_(log) {}

fs::path ReplayStore::fileOf(int level) const { return folder_ / ("level-" + std::to_string(level) + ".replay"); }

std::optional<double> ReplayStore::keptSeconds(int level) const {
    const fs::path file = fileOf(level);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    eng::Log quiet;
    quiet.setEcho(false);
    return Replay::load(file.string(), quiet).header().best;
}

bool ReplayStore::offer(int level, double seconds, const std::string& recording) {
    if (level < 1 || level > kLevels) return false;
    if (auto kept = keptSeconds(level); kept && *kept <= seconds) return false;
    std::error_code ec;
    if (taken(folder_, true, log_)) return false;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.error("replays: cannot make the folder \"" + folder_.string() + "\": " + ec.message());
        return false;
    }
    if (!write(fileOf(level), recording, log_)) return false;
    log_.info("replays: the best race of level " + std::to_string(level) + " is kept (" + std::to_string(seconds) +
              " s)");
    return true;
}

bool ReplayStore::write(const fs::path& file, const std::string& bytes, eng::Log& log) {
    if (taken(file, false, log)) return false;
    const fs::path tmp = file.string() + ".tmp-" + std::to_string(::getpid());
    int err = 0;
    {
        Fd fd;
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        fd.fd = ::open(tmp.c_str(), flags, 0644);
        // A temporary left by a game of the same process number that did not finish: its own name.
        if (fd.fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) fd.fd = ::open(tmp.c_str(), flags, 0644);
        if (fd.fd < 0) err = errno;
        for (size_t done = 0; err == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) err = n < 0 ? errno : EIO;
            else done += static_cast<size_t>(n);
        }
        if (err == 0 && ::fsync(fd.fd) != 0) err = errno;
        if (fd.fd >= 0 && ::close(fd.fd) != 0 && err == 0) err = errno;
        fd.fd = -1;
    }
    if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err != 0) {
        std::error_code ec;
        fs::remove(tmp, ec);
        log.error("replays: cannot write \"" + file.string() + "\": " + std::strerror(err));
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

}  // namespace game
