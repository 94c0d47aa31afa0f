#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

// The preference store of this run. The app installs the file-backed one; a scene built without it
// (a test) gets an in-memory store, so no component ever finds it missing.
inline eng::PrefsStore& prefs(eng::Engine& engine) {
    if (auto* p = engine.service<eng::PrefsStore>()) return *p;
    return engine.addService(std::make_unique<eng::PrefsStore>(engine.log()));
}
inline eng::PrefsStore& prefs(const eng::Component& c) { return prefs(c.engine()); }

// The switches are the exact strings "True"/"False"; anything else is off.
inline bool soundOn(const eng::Component& c) { return prefs(c).GetString("SoundOn") == "True"; }
inline bool musicOn(const eng::Component& c) { return prefs(c).GetString("MusicOn") == "True"; }

// Saved counters (the coin balance, the level) stay in range: a sum past either end stops there
// instead of wrapping round, so a large balance never turns into a debt.
inline int32_t addSaturated(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace game
