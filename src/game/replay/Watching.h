#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayStore.h"

namespace eng {
class Engine;
class Log;
}

namespace game {

// The mode screen's way to the kept best races: it asks to watch one, and the run, which owns
// the clock, the input and the saves, plays it in the window. Present only where a race can be
// watched (a window run that keeps its best races).
class Watching {
public:
    // A level whose kept race can be watched, and the seconds of its clear.
    struct Kept {
        int level = 0;
        double seconds = 0.0;
        // The seconds as the screens write them: "48.6".
        std::string secondsText() const {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", seconds);
            return text;
        }
    };

    Watching(std::filesystem::path folder, eng::Log& log) : store_(std::move(folder), log) {}

    // The levels, in order, whose kept race is readable and replays on its own: a damaged file, a
    // folder or a link in a race's place is not offered. A file is read again only once it changed.
    std::vector<Kept> kept() const;
    const ReplayStore& store() const { return store_; }

    void ask(int level) { asked_ = level; }
    // The level asked for since the last call.
    std::optional<int> take() {
        const auto asked = asked_;
        asked_.reset();
        return asked;
    }

    // The run says what it plays, so that the race on the screen can say it is a replay.
    void started(const Kept& race) {
        // A second press that came in before the race opened asks for nothing more.
        asked_.reset();
        playing_ = race;
        lastWatched_ = race.level;
    }
    void stopped() { playing_.reset(); }
    const std::optional<Kept>& playing() const { return playing_; }
    // A kept race is on the screen in this run: its lessons of the live controls stay hidden.
    static bool playingIn(eng::Engine& engine);
    // The level last watched in this run: the mode screen offers it again on the way back.
    std::optional<int> lastWatched() const { return lastWatched_; }

    // A race asked for that could not be played: the mode screen says so once.
    void failed(int level) { failed_ = level; }
    std::optional<int> takeFailure() {
        const auto failed = failed_;
        failed_.reset();
        return failed;
    }

private:
    // What a kept file was found to hold, and the file's size and time when it was read.
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::optional<double> seconds;
        bool read = false;  // size and time are known
    };

    ReplayStore store_;
    mutable std::map<int, Seen> seen_;
    std::optional<int> asked_;
    std::optional<Kept> playing_;
    std::optional<int> lastWatched_;
    std::optional<int> failed_;
};

}  // namespace game
