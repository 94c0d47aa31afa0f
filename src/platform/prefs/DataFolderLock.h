#pragma once
#include <filesystem>

namespace eng {

class Log;

// One game at a time in a data folder: two games saving into the same files would each write over
// the other's progress. The lock is the system's advisory lock on a small file in the folder, which
// the system drops when the game ends in any way, so a crash or a kill never leaves it locked.
// Where the system cannot lock (some network and browser file systems), the game says so once and
// goes on unlocked rather than refusing to start.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "game.lock";

    enum class State {
        Held,      // this game owns the folder until the lock is destroyed
        InUse,     // another game owns it: change nothing there
        Unlocked,  // the folder cannot be locked; the game goes on without
    };

    // The system's lock call (flock's shape); tests stand in a file system without locks.
    using LockCall = int (*)(int fd, int operation);

    DataFolderLock(const std::filesystem::path& folder, Log& log, LockCall lockCall = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    bool inUse() const { return state_ == State::InUse; }

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
};

}  // namespace eng
