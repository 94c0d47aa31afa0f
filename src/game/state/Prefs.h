#pragma once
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

}  // namespace game
