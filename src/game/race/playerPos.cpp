/*
 * Ranks the player among the objects tagged "cycle". Start gathers them and switches off as many
 * as the level does not need; Update then counts those behind the player, in the player's own
 * frame, and publishes the place in the static player_Pos. Once playerControl::isClear is set the
 * place stays frozen and is compared with lastPos.
 */
#include "game/race/playerPos.h"

#include <string>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"

namespace game {

playerPos::FieldSize playerPos::fieldSizeFor(int level) {
    switch (level) {
        case 1: return {-1, 9};
        case 2: return {7, 8};
        case 3: return {6, 7};
        case 4: return {5, 6};
        case 5: return {4, 5};
        case 6: return {3, 4};
        case 7: return {2, 3};
        // Two rivals race, so last is third, as in every other level.
        case 8: return {2, 3};
        case 9: return {7, 8};
        case 10: return {6, 7};
        default: return {-1, -1};
    }
}

void playerPos::Start() {
    playerAtLast = false;
    Target.clear();
    for (eng::GameObject* o : engine().FindGameObjectsWithTag("cycle")) Target.emplace_back(o);

    const FieldSize field = fieldSizeFor(prefs(*this).GetInt("EnvNumber"));
    if (field.kept < 0) {
        if (field.lastPos >= 0) lastPos = field.lastPos;
        return;
    }
    // With 8 rivals found and 6 kept, the surplus is 2 and the first two go. No surplus leaves
    // lastPos as it was.
    const int surplus = static_cast<int>(Target.size()) - field.kept;
    for (int i = 0; i < surplus; ++i)
        if (Target[static_cast<size_t>(i)]) Target[static_cast<size_t>(i)]->SetActive(false);
    if (surplus > 0) lastPos = field.lastPos;
}

void playerPos::Update() {
    if (!SimpleGUI::IsPause && !SimpleGUI::isLevelclear && !SimpleGUI::isGameOver && !playerControl::isClear) {
        // Rivals switched off still count where they stand.
        int behind = 0;
        for (const auto& rival : Target)
            if (rival && transform().InverseTransformPoint(rival->transform().position()).z < 0.0f) ++behind;
        // Of 8 rivals with 3 behind, the place is 8 - 3 + 1 = 6. A null reference is never counted
        // as behind, so it ranks as ahead.
        const int position = static_cast<int>(Target.size()) - behind + 1;
        const std::string shown = std::to_string(position);
        if (playerPosText) playerPosText->text = shown;
        if (playerPosText1) playerPosText1->text = shown;
        player_Pos = position;
    }
    if (playerControl::isClear && lastPos == player_Pos) playerAtLast = true;
}

}  // namespace game
