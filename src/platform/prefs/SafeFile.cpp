/*
 * Carries out a whole-file save in steps and clears up after saves that never finished. The caller
 * runs writeTemporary, hands the path it filled in to replace, then calls syncFolderOf on the
 * target, stopping at the first result that is not 0. Nothing is remembered between calls: the
 * counter and the temporary's path belong to the caller. removeStaleTemporaries takes apart the
 * names writeTemporary builds, so a change to that layout must be made in both.
 */
#include "platform/prefs/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/prefs/FileHandle.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// A temporary of a crashed write lives this long before it counts as left behind for good...
constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;
// ... or this long once the process named in it is gone (a process of another machine or container
// on a shared folder may look gone from here; its write is over well within a minute).
constexpr std::time_t kOrphanAfterSeconds = 60;

}  // namespace

std::optional<uint64_t> SafeFile::digits(std::string_view text) {
    uint64_t v = 0;
    // Eighteen digits reach at most 999999999999999999, which fits in 64 bits, so from_chars
    // cannot overflow and its result needs no check. Leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

int SafeFile::writeTemporary(const fs::path& of, std::string_view bytes, fs::path& tmp, unsigned& counter,
                             bool failWrites) {
    const std::string stem = of.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    int err = EEXIST;
    FileHandle fd(-1);
    // `err` starts as EEXIST to enter the loop. Only a taken name leads to another try, and after
    // a hundred of them EEXIST is what the caller gets.
    for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
        tmp = stem + std::to_string(++counter);
        fd.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        err = fd.fd < 0 ? errno : 0;
    }
    // When no name was free, `tmp` still names somebody else's file; this keeps the unlink at the
    // end away from it.
    const bool created = err == 0;
    size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t n = failWrites ? (errno = ENOSPC, -1) : ::write(fd.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing would repeat forever, so 0 counts as EIO. A short one just
        // moves `done` on: 4096 of 10000 bytes taken, and the next write starts at byte 4096.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The flush has to come before the rename, or a power cut could leave the target's name on a
    // file whose bytes never reached the disk.
    if (err == 0 && ::fsync(fd.fd) != 0) err = errno;
    if (err == 0) err = fd.close();
    if (err == 0) return 0;
    fd.close();
    if (created) ::unlink(tmp.c_str());
    return err;
}

int SafeFile::replace(const fs::path& tmp, const fs::path& target) {
    if (::rename(tmp.c_str(), target.c_str()) == 0) return 0;
    // Kept before the unlink, which may overwrite errno.
    const int err = errno;
    ::unlink(tmp.c_str());
    return err;
}

int SafeFile::removeStaleTemporaries(const fs::path& of) {
    const std::string prefix = of.filename().string() + ".tmp-";
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(of), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // "a.json.tmp-412-7" leaves "412-7" here, split into process 412 and number 7. A further
        // dash lands in the second part, where digits refuses it.
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos) continue;
        const std::optional<uint64_t> pid = digits(rest.substr(0, dash));
        if (!pid || !digits(rest.substr(dash + 1)) || *pid == static_cast<uint64_t>(::getpid())) continue;
        struct stat st {};
        // lstat looks at a link itself, not at what it points to, so a link is passed over as not
        // regular.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const std::time_t age = now - st.st_mtime;
        // Signal 0 only asks whether the process exists; EPERM means it does, so ESRCH alone
        // counts as gone. The range check keeps 0 (the caller's own process group) and numbers too
        // big for pid_t out of kill.
        const bool gone = *pid > 0 && *pid <= static_cast<uint64_t>(std::numeric_limits<pid_t>::max()) &&
                          ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
        if (age > kStaleAfterSeconds || (gone && age > kOrphanAfterSeconds))
            if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path SafeFile::folderOf(const fs::path& file) {
    // For "a.json" parent_path is empty, and open refuses an empty path.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

int SafeFile::syncFolderOf(const fs::path& file) {
    FileHandle fd(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) return errno;
    return ::fsync(fd.fd) == 0 || errno == EINVAL ? 0 : errno;
}

}  // namespace eng
