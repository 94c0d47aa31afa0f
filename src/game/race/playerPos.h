#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace game {

// The race ranking, on the player's rider: sizes the field of rivals for the level, counts the
// player's position every frame and tells after the finish whether the player came last.
class playerPos : public eng::Component {
public:
    static inline int player_Pos = 0;
    static inline int lastPos = 0;
    static inline bool playerAtLast = false;

    // Rivals kept and the last position of a level; kept < 0 keeps every rival. lastPos < 0: unchanged.
    struct FieldSize {
        int kept;
        int lastPos;
    };
    static FieldSize fieldSizeFor(int level);

    std::vector<eng::Ref<eng::GameObject>> Target;
    eng::Ref<eng::Text> playerPosText;   // set in the scene
    eng::Ref<eng::Text> playerPosText1;  // set in the scene

    // The ranking must be fresh when the rider decides how its race ends.
    int executionOrder() const override { return -100; }
    void Start() override;
    void Update() override;
};

}  // namespace game
