// How to ride with a phone, in pictures: the phone tilting under a bow with two heads, and the brake
// and push pads as the race draws them, brake on the left and push on the right as on the screen.
// Texts are 28 reference pixels and more, so that a small phone's screen still reads them.
#include <cmath>
#include <numbers>

#include "platform/anim/Animation.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

namespace scenes::gameplay {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
const glm::vec4 kPlate{0.06f, 0.08f, 0.13f, 0.84f};
const glm::vec4 kEdge{0.98f, 0.8f, 0.18f, 0.85f};
const glm::vec4 kLabel{0.98f, 0.82f, 0.3f, 1.0f};
constexpr float kPadHeight = 120.0f;
constexpr int kCaption = 28;
constexpr float kLine = 36.0f;
// The phone swings this far each way, once a period.
constexpr float kSwing = 16.0f;
constexpr float kSwingPeriod = 2.4f;

// Where the three pictures and their captions stand in the panel.
struct Layout {
    glm::vec2 size;
    glm::vec2 brake, tilt, push;  // the middles of the pictures
    float padCaptionY, tiltCaptionY;
    const char* tiltCaption;
    int tiltLines;
    bool title;
};

void tiltPicture(eng::Engine& e, eng::GameObject& parent, glm::vec2 at, bool swinging) {
    auto& tilt = kit::group(e, parent, "TiltPicture", at);
    // The bow is wider than the phone, so that the tilted phone's corners pass under its heads.
    kit::image(e, tilt, "TiltArrow", {0.0f, 64.0f}, {250.0f, 56.0f}, kit::colour::kWhite,
               art::tiltArrow(e, "TiltArrow", {250.0f, 56.0f}));
    auto& phone = kit::image(e, tilt, "TiltPhone", {0.0f, -20.0f}, {160.0f, 84.0f}, kit::colour::kWhite,
                             art::phone(e, "TiltPhone", {160.0f, 84.0f}))
                      .gameObject();
    if (!swinging) {
        // Still, over a still race: tilted, as the bow says.
        phone.transform().setLocalEulerAngles({0.0f, 0.0f, kSwing});
        return;
    }
    auto& swing = phone.AddComponent<eng::Animation>();
    swing.AddClip({"swing", kSwingPeriod,
                   [](eng::GameObject& o, float t) {
                       o.transform().setLocalEulerAngles({0.0f, 0.0f, kSwing * std::sin(kTau * t / kSwingPeriod)});
                   },
                   eng::WrapMode::Loop});
    swing.setDefaultClip("swing");
}

void padPicture(eng::Engine& e, eng::GameObject& parent, const std::string& name, glm::vec2 at, bool push) {
    // The pad at rest, as the rider draws it; its picture keeps the pad's own proportions.
    const auto pad = pedalStyle(e, push).normal;
    const float aspect = push ? 143.0f / 217.0f : 133.0f / 144.0f;
    kit::image(e, parent, name, at, {kPadHeight * aspect, kPadHeight}, kit::colour::kWhite, pad);
}

}  // namespace

eng::GameObject& rideHelp(eng::Engine& e, eng::GameObject& parent, const std::string& name, glm::vec2 at, bool row) {
    // Over the race: side by side, low and wide, clear of the HUD's boxes on a phone too. Beside the
    // pause box: the tilt over the two pads.
    const Layout layout = row ? Layout{{740.0f, 240.0f}, {-255.0f, 40.0f}, {0.0f, 22.0f}, {255.0f, 40.0f}, -62.0f, -88.0f,
                                       "TILT GENTLY TO STEER", 1, false}
                              : Layout{{340.0f, 540.0f}, {-80.0f, -120.0f}, {0.0f, 100.0f}, {80.0f, -120.0f}, -222.0f, -16.0f,
                                       "TILT GENTLY\nTO STEER", 2, true};
    auto& box = kit::image(e, parent, name, at, layout.size, kit::colour::kWhite,
                           art::panel(e, name, layout.size, kPlate, kEdge, 18.0f))
                    .gameObject();
    if (layout.title) kit::text(e, box, name + "Title", "HOW TO RIDE", {0.0f, 234.0f}, {320.0f, 40.0f}, 30, kLabel);
    tiltPicture(e, box, layout.tilt, row);
    kit::text(e, box, "TiltCaption", layout.tiltCaption, {0.0f, layout.tiltCaptionY},
              {row ? 380.0f : 320.0f, kLine * static_cast<float>(layout.tiltLines)}, kCaption);
    padPicture(e, box, "BrakePadPicture", layout.brake, false);
    kit::text(e, box, "BrakeCaption", "HOLD TO\nBRAKE", {layout.brake.x, layout.padCaptionY}, {160.0f, 2.0f * kLine}, kCaption);
    padPicture(e, box, "PushPadPicture", layout.push, true);
    kit::text(e, box, "PushCaption", "HOLD TO\nPUSH", {layout.push.x, layout.padCaptionY}, {160.0f, 2.0f * kLine}, kCaption);
    return box;
}

}  // namespace scenes::gameplay
