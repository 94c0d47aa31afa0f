#pragma once
#include "platform/engine/Engine.h"

namespace game {

class SimpleGUI : public eng::Component {
public:
    // Class-wide race flags: the phases of a race follow from these.
    static inline bool IsPause = false;
    static inline bool isGameOver = false;
    static inline bool isLevelclear = false;
    static inline bool isStop = false;
    static inline bool isRevive = false;
    static inline bool isRevived = false;
    static inline bool isWatchVideo = false;
    static inline int reviveCount = 0;
    // One free revive per run of the app.
    static inline bool firstTime = true;
};

}  // namespace game
