#pragma once
#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The player's rider: speed, push/brake input, tilt steering, boost, riding animation and sound,
// contacts with rivals, hurdles and the finish line, and the race HUD it keeps up to date.
class playerControl : public eng::Component {
public:
    static inline eng::Ref<playerControl> instance;
    static inline float speed = 0.0f;
    static inline float maxSpeed = 12.0f;
    static inline float boost_speed = 0.0f;
    static inline bool isClicked = false;
    static inline bool playOnce = false;
    static inline bool hitOnce = true;
    static inline bool isBoost = false;
    static inline int counter = 0;
    static inline bool isBreak = false;
    static inline bool isClear = false;
    static inline bool doOnce = false;

    // --- Scene references (set by the scene) ---
    eng::Ref<eng::GameObject> Racer;          // rider model: animation player with "ride", "idle", ...
    eng::Ref<eng::GameObject> mainCam;        // camera object pulled back during a boost
    eng::Ref<eng::GameObject> boostEffect;    // carries the motion-blur effect
    eng::Ref<eng::GameObject> flashing_Button;  // the boost button: an image and a flashing animation
    eng::GUIStyle pushStyle;
    eng::GUIStyle breakStyle;

    eng::Ref<eng::GameObject> trail2;        // trail flashed on every hit
    eng::Ref<eng::GameObject> playerHealth;  // its renderer shows the health texture
    std::shared_ptr<eng::Texture> healthTex3, healthTex2, healthTex1, healthTex0;
    std::shared_ptr<eng::AudioClip> hitSound, deathSound;

    eng::Ref<eng::Image> needle;
    eng::Ref<eng::Text> distanceText;
    eng::Ref<eng::Text> lifes;
    eng::Ref<eng::Text> boostText;
    eng::Ref<eng::Text> coinsCount;
    eng::Ref<eng::Text> distText, speedText, posText;
    eng::Ref<eng::GameObject> finishLine;
    eng::Ref<eng::Image> carImage;
    eng::Ref<eng::GameObject> enemy_1, enemy_2, enemy_3, enemy_4, enemy_5, enemy_6, enemy_7, enemy_8;
    eng::Ref<eng::Image> enemyImg1, enemyImg2, enemyImg3, enemyImg4, enemyImg5, enemyImg6, enemyImg7, enemyImg8;

    // --- Taken by the component itself ---
    eng::Ref<eng::GameObject> player;  // own object: what moves forward
    eng::Ref<eng::Animation> anim;     // on Racer
    eng::Ref<eng::AudioSource> audio;  // on the rider object: the riding sound
    eng::Ref<eng::MeshRenderer> healthRenderer;  // on playerHealth

    // --- Riding state ---
    bool Pushbool = false;
    bool isReduce = false;
    bool isPicked = false;
    eng::Rect leftPushRect{};
    eng::Rect BreakRect{};
    glm::vec3 dir{0.0f};

    // --- HUD state ---
    float needleAngle = 0.0f;
    float distance = 0.0f;
    float totalDistance = 0.0f;
    float playerPosition = 0.0f;
    float imageTotalDistance = 0.0f;
    float carUpdatedPosition = 0.0f;
    float enemyPos_1 = 0, enemyPos_2 = 0, enemyPos_3 = 0, enemyPos_4 = 0;
    float enemyPos_5 = 0, enemyPos_6 = 0, enemyPos_7 = 0, enemyPos_8 = 0;
    float enemyUpdatedPosition = 0, enemyUpdatedPos2 = 0, enemyUpdatedPos3 = 0, enemyUpdatedPos4 = 0;
    float enemyUpdatedPos5 = 0, enemyUpdatedPos6 = 0, enemyUpdatedPos7 = 0, enemyUpdatedPos8 = 0;

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnCollisionEnter(eng::GameObject& other) override;
    void OnTriggerEnter(eng::Collider& other) override;
    // The ranking (playerPos, -100) ticks before the rider so the finish sees the settled position.
    int executionOrder() const override { return 0; }

    // Riding.
    void Manage_Speed();
    void Reduce_Speed();
    void boost_Func();
    void Boost_On();
    void boostOff();

    // Contacts and the end of the race.
    void offemitting();
    void playIdle();
    void gameOver();
    void LevelClear();
    void resetTime();
    void offtrail();

    // HUD text of a number: integers plain; floats with up to seven significant digits, no trailing
    // zeros (12 -> "12", 123.45678 -> "123.4568").
    static std::string numberText(int value);
    static std::string numberText(float value);

    // The race is running: released and not paused, lost, won or stopped by the death blow.
    static bool raceRunning();

private:
    // One rival of the progress bar: its object, its marker, and where the last update put it.
    struct RivalSlot {
        eng::Ref<eng::GameObject>* rider;
        eng::Ref<eng::Image>* marker;
        float* lastZ;
        float* progress;
        float scale;  // bar length the rival's distance maps onto
        float limit;  // past this x the marker stops moving
    };
    std::array<RivalSlot, 8> rivals();

    // A desktop player with no touch screen never uses the push and brake pads: they are drawn
    // only while the mouse is over them, until a touch screen has been touched in the race.
    bool padShown(const eng::Rect& guiRect);
    bool touchSeen_ = false;

    void takeReferences();
    void setNormalAreas();
    void setRideSpeed(float playbackSpeed);
    void startRidingSound();
    void stopRidingSound();
    void setBoostBlur(bool on);
    void setButtonAnimation(bool on);
    void flashTrail();

    // HUD steps of the frame tick.
    void updateMarkersAndLives();
    void updateDistanceAndNeedle();
    void updateProgressBar();
    void updateHealth();
    void updateBoostButton();
    void writeStats();
};

}  // namespace game
