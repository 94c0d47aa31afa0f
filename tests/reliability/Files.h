#pragma once
// Small helpers for abusing the game's files: scratch folders, a real tiny disk, and runs of the
// game binary with a time limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "soak/GameProcess.h"

namespace reliability {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bikerace-reliability-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A real file system of a few pages (tmpfs), for running out of space for real. Needs the right to
// mount (root outside a locked-down container); mounted() says whether it worked.
class TinyDisk {
public:
    TinyDisk(fs::path at, const std::string& size) : at_(std::move(at)) {
        std::error_code ec;
        fs::create_directories(at_, ec);
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~TinyDisk() {
        if (mounted_ && ::umount2(at_.c_str(), 0) != 0) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const fs::path& root() const { return at_; }

    // Fills the disk with a filler file, then gives `leave` bytes back. True when the disk ran full.
    bool fill(off_t leave = 0) {
        const fs::path filler = at_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string page(4096, 'f');
        off_t size = 0;
        int err = 0;
        for (;;) {
            const ssize_t n = ::write(fd, page.data(), page.size());
            if (n > 0) {
                size += n;
                continue;
            }
            err = n < 0 ? errno : 0;
            if (err != EINTR) break;
        }
        const bool full = err == ENOSPC;
        if (full && leave > 0 && ::ftruncate(fd, size > leave ? size - leave : 0) != 0) return false;
        ::close(fd);
        return full;
    }
    void free() {
        std::error_code ec;
        fs::remove(at_ / "filler", ec);
    }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

// How a run of the game binary ended.
struct RunResult {
    bool started = false;
    bool hung = false;
    bool exited = false;  // normally, rather than by a signal
    int code = -1;        // the exit code when it exited
    int signal = 0;       // the signal that ended it otherwise
};

using soak::gameBinary;

// Waits for a started game; one that takes longer than `limit` is killed and reported as hung.
inline RunResult waitForGame(pid_t pid, std::chrono::milliseconds limit) {
    RunResult r;
    if (pid < 0) return r;
    r.started = true;

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return r;
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.exited = WIFEXITED(status);
    r.code = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
}

// Runs the game binary with the given arguments, its terminal output thrown away; a run that
// takes longer than `limit` is killed and reported as hung.
inline RunResult runGame(const std::vector<std::string>& args,
                         std::chrono::seconds limit = std::chrono::seconds(60)) {
    return waitForGame(soak::spawnGame(args), limit);
}

// A start of the game with more said about where it runs than spawnGame allows.
struct Launch {
    std::vector<std::string> args;
    fs::path output = {};                 // its standard output goes here; empty: thrown away
    fs::path folder = {};                 // the folder it starts in; empty: the test's
    std::vector<std::string> unset = {};  // environment variables it does not get
};

inline pid_t launchGame(const Launch& l) {
    std::vector<std::string> words{gameBinary()};
    words.insert(words.end(), l.args.begin(), l.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (!l.folder.empty() && ::chdir(l.folder.c_str()) != 0) ::_exit(126);
    for (const auto& var : l.unset) ::unsetenv(var.c_str());
    const std::string out = l.output.empty() ? "/dev/null" : l.output.string();
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open("/dev/null", O_WRONLY);
    if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Everything but the files the test itself put there: leftovers of a save that went wrong.
inline std::vector<std::string> strayFiles(const fs::path& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> stray;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
    }
    return stray;
}

}  // namespace reliability
