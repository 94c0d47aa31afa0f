#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace eng {
class Log;
}

namespace game {

// The best race of each level (fewest seconds to a clear), kept as its recording in a folder of
// its own beside the saves: "<data folder>/replays/level-N.replay". A file is replaced only by a
// faster clear, and written as the saves are: a temporary file of its own, flushed to disk, then
// renamed over the old one. A link or a folder at a recording's name is left as it is.
class ReplayStore {
public:
    static constexpr int kLevels = 10;

    ReplayStore(std::filesystem::path folder, eng::Log& log);

    std::filesystem::path fileOf(int level) const { return fileIn(folder_, level); }
    static std::filesystem::path fileIn(const std::filesystem::path& folder, int level);
    // The kept race of that level, read once, if it is a plain file that replays on its own (its
    // header holds where its race began, and it is not cut short); its unreadable lines go to `log`.
    std::optional<Replay> keptRace(int level, eng::Log& log) const;
    // The seconds of the kept clear of that level, if one is kept, readable and replays on its own.
    std::optional<double> keptSeconds(int level) const;
    // Keeps this clear's recording if it is the level's first or beats the kept one; true if kept.
    bool offer(int level, double seconds, const std::string& recording);

    // The safe write, for any recording: false (and a log line) when it could not be made.
    static bool write(const std::filesystem::path& file, const std::string& bytes, eng::Log& log);

private:
    std::filesystem::path folder_;
    eng::Log& log_;
};

}  // namespace game
