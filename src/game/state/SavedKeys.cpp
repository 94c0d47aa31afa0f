#include "game/state/SavedKeys.h"

#include <string_view>

namespace game {

namespace {

// "<prefix><plain decimal number>", as the level keys are formed: "EnvNumber2", "Level13".
bool numbered(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
    const std::string_view number = key.substr(prefix.size());
    return number.front() != '0' && number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

eng::PrefsStore::Type savedKeyType(const std::string& key) {
    using Type = eng::PrefsStore::Type;
    for (const char* k : {"FPS", "EnvNumber", "CycleCount", "coins", "Level"})
        if (key == k) return Type::Int;
    for (const char* k : {"SoundOn", "MusicOn", "GhostOn", "cycleA", "cycleB", "GetCash", "videoWatched", "KeysHelpSeen"})
        if (key == k) return Type::String;
    // Level unlocks and the ad entry points' level marks: strings whose existence is what counts.
    if (numbered(key, "EnvNumber") || numbered(key, "Level")) return Type::String;
    return Type::Any;
}

}  // namespace game
