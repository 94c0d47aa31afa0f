/*
 * Lists the kept races that can be watched, remembering per level what the last reading found, so
 * a recording is read again only when its size or time differs.
 */
#include "game/replay/Watching.h"

#include "platform/engine/Engine.h"

namespace game {

namespace fs = std::filesystem;

bool Watching::playingIn(eng::Engine& engine) {
    const auto* watching = engine.service<Watching>();
    return watching && watching->playing();
}

std::vector<Watching::Kept> Watching::kept() const {
    std::vector<Kept> out;
    for (int level = 1; level <= ReplayStore::kLevels; ++level) {
        const fs::path file = store_.fileOf(level);
        // Two codes, since a successful time query would clear the error of a failed size query.
        std::error_code ec, timeEc;
        if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
            seen_.erase(level);
            continue;
        }
        // The mode screen opens after every race: a long recording is not read again each time.
        const auto size = fs::file_size(file, ec);
        const auto time = fs::last_write_time(file, timeEc);
        Seen& seen = seen_[level];
        // A recording without usable seconds is remembered too; a failed size or time leaves
        // `read` false, so the next call reads again.
        if (ec || timeEc || !seen.read || seen.size != size || seen.time != time)
            seen = {size, time, store_.keptSeconds(level), !ec && !timeEc};
        if (seen.seconds) out.push_back({level, *seen.seconds});
    }
    return out;
}

}  // namespace game
