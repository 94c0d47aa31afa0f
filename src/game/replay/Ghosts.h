#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/GhostTrack.h"
#include "game/replay/ReplayStore.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

// The ghosts of a run that keeps its best races: a race of a level the player has cleared asks
// here for that level's kept race, to ride beside the player. Absent where nothing is kept (a
// replay, a test's scene), so those races ride alone.
class Ghosts {
public:
    // The settings switch, a text as the sound's: only "False" turns the ghost off.
    static constexpr const char* kSettingKey = "GhostOn";

    explicit Ghosts(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static bool on(const eng::PrefsStore& prefs) { return prefs.GetString(kSettingKey) != "False"; }

    // A kept race watched from the mode screen rides as it was ridden: with no ghost of today's best.
    void setWatching(bool watching) { watching_ = watching; }

    // The ghost of this level's best race, if the player wants one and a sound one is kept.
    std::optional<GhostTrack> forRace(int level, const eng::PrefsStore& prefs, eng::Log& log) const {
        if (watching_ || !on(prefs) || level < 1 || level > ReplayStore::kLevels) return std::nullopt;
        auto track = GhostTrack::read(ReplayStore::fileIn(folder_, level), level, log);
        if (track) log.info("ghost: the best race of level " + std::to_string(level));
        return track;
    }

private:
    std::filesystem::path folder_;
    bool watching_ = false;
};

}  // namespace game
