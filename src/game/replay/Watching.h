#pragma once
#include <filesystem>
#include <optional>

#include "game/replay/ReplayStore.h"

namespace eng {
class Log;
}

namespace game {

// The mode screen's way to the kept best races: it asks to watch one, and the run, which owns
// the clock, the input and the saves, plays it in the window. Present only where a race can be
// watched (a window run that keeps its best races).
class Watching {
public:
    Watching(std::filesystem::path folder, eng::Log& log) : store_(std::move(folder), log) {}

    // A race of that level is kept.
    bool has(int level) const {
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(store_.fileOf(level), ec));
    }
    const ReplayStore& store() const { return store_; }

    void ask(int level) { asked_ = level; }
    // The level asked for since the last call.
    std::optional<int> take() {
        const auto asked = asked_;
        asked_.reset();
        return asked;
    }

private:
    ReplayStore store_;
    std::optional<int> asked_;
};

}  // namespace game
