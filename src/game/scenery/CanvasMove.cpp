#include "game/scenery/CanvasMove.h"

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"
#include "platform/audio/AudioSource.h"

namespace game {

namespace {
constexpr float kMidFrom = 5.0f;
constexpr float kFastFrom = 6.5f;
// The warning sounds while the hurdle is between 5 units behind and 1 unit ahead of the rider.
constexpr float kWarnBehind = -5.0f;
constexpr float kWarnAhead = 1.0f;
}  // namespace

void CanvasMove::Start() {
    playOnce = true;
    mySpeed = kStartSpeed;
    audio = GetComponent<eng::AudioSource>();
    itself = gameObject();
}

void CanvasMove::Update() {
    playerSpeed = playerControl::speed;
    if (SimpleGUI::isGameOver || SimpleGUI::isLevelclear || SimpleGUI::IsPause || SimpleGUI::isStop) return;
    const float dt = engine().time().deltaTime();
    if (gameObject().CompareTag("Hurdle")) {
        moveHurdle(dt);
    } else if (gameObject().name() == "CanvasWorld") {
        forward(playerSpeed * dt);
    } else if (gameObject().name() == "Canvas") {
        // The screen panel stays where it is.
    } else if (Player) {
        const float ahead = transform().position().z - Player->transform().position().z;
        if (ahead > 0.0f && ahead <= kSignRange) forward(kSignCreep * dt);
    }
}

void CanvasMove::moveHurdle(float dt) {
    if (playerSpeed >= kMidFrom && playerSpeed < kFastFrom) mySpeed = kMidSpeed;
    if (playerSpeed >= kFastFrom) mySpeed = kFastSpeed;
    forward(mySpeed * dt);
    if (!Player) return;
    const float riderZ = Player->transform().position().z;
    const glm::vec3 at = transform().position();
    if (at.z - riderZ >= kBringBackAt) transform().setPosition(glm::vec3(at.x, at.y, riderZ + kBringBackTo));
    warn(transform().position().z - riderZ);
}

void CanvasMove::warn(float ahead) {
    if (ahead > kWarnBehind && ahead < kWarnAhead) {
        if (!playOnce) return;
        // The warning keeps quiet when the player has switched sound off; the permission is used
        // up all the same, so one approach still means one warning.
        if (audio && soundOn(*this)) audio->Play();
        playOnce = false;
    } else {
        playOnce = true;
    }
}

void CanvasMove::forward(float by) { transform().Translate(glm::vec3(0.0f, 0.0f, by)); }

}  // namespace game
