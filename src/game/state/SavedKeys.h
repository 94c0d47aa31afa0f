#pragma once
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace game {

// The type of each key the game saves, so that a hand-edited preference file with, say, the text
// "400" for "coins" keeps its 400 coins instead of reading as none. Keys the game does not know
// keep whatever integer or string they hold.
eng::PrefsStore::Type savedKeyType(const std::string& key);

}  // namespace game
