#pragma once
// Starting the game binary ($BIKERACE_BIN) as a process of its own, to kill it or wait for it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace soak {

inline std::string gameBinary() {
    const char* bin = std::getenv("BIKERACE_BIN");
    return bin && *bin ? bin : "";
}

// Starts the game with these arguments, its terminal output thrown away; -1 when it cannot.
inline pid_t spawnGame(const std::vector<std::string>& args) {
    std::vector<std::string> words{gameBinary()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// How a process ended, for messages: "exit code N" or "signal N".
inline std::string howItEnded(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace soak
