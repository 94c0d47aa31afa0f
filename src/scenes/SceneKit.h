#pragma once
// Building blocks for the scenes' screen UI and simple 3D props: panels, texts, buttons, a camera,
// boxes, the menus' rounded look and generated sounds (the models are in Models.h). Layouts use the
// canvas's reference screen of 1280x720; positions are pixels from the parent's centre, x right, y up.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"
#include "platform/ui/PhoneLayout.h"
#include "platform/ui/ScreenEdges.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Camera;
class Image;
class MeshRenderer;
class Text;
struct Texture;
}  // namespace eng

namespace scenes::kit {

namespace colour {
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kPanel{0.12f, 0.16f, 0.24f, 0.92f};
inline constexpr glm::vec4 kDialog{0.13f, 0.17f, 0.26f, 1.0f};  // a box over everything: nothing shows through
inline constexpr glm::vec4 kSky{0.36f, 0.62f, 0.86f, 1.0f};
inline constexpr glm::vec4 kGreen{0.22f, 0.68f, 0.30f, 1.0f};
inline constexpr glm::vec4 kRed{0.80f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kGold{0.98f, 0.80f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGrey{0.45f, 0.47f, 0.52f, 1.0f};
inline constexpr glm::vec4 kBlue{0.18f, 0.42f, 0.80f, 1.0f};
}  // namespace colour

// The root of a screen UI.
eng::GameObject& canvas(eng::Engine& engine, const std::string& name = "Canvas");
// An empty group inside a UI (a screen or panel whose parts are its children).
eng::GameObject& group(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec2 at = {});
// A coloured (or pictured) rectangle.
eng::Image& image(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                  glm::vec4 colour, std::shared_ptr<eng::Texture> sprite = nullptr);
// A block of text centred in its rectangle.
eng::Text& text(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& words,
                glm::vec2 at, glm::vec2 size, int fontSize, glm::vec4 colour = colour::kWhite);
// A pressable rectangle with a label; bind its handlers with Button::bind.
eng::Button& button(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& label,
                    glm::vec2 at, glm::vec2 size, glm::vec4 colour, int fontSize = 30);
// The frame-rate counter text ("{0} FPS"), top left of the screen, hidden until a screen shows it.
eng::GameObject& frameRateText(eng::Engine& engine, eng::GameObject& canvas, const std::string& name = "Fpstext");

// The object's phone form (eng::PhoneLayout), in place at once for the screen of the moment.
eng::PhoneLayout& onPhone(eng::Engine& engine, eng::GameObject& object, eng::PhoneLayout::Form form);
// A rounded button's phone form: its size, its face drawn again for that size (radius 0: the
// roundButton's own), where it stands if that changes too, and its label's size.
eng::PhoneLayout& onPhone(eng::Engine& engine, eng::Button& button, glm::vec2 size, std::optional<glm::vec2> at = {},
                          float radius = 0.0f, int fontSize = 0);

// Which of the screen's edges a backdrop, bar or shade reaches when the screen is not 16:9.
enum Edges : unsigned { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kSides = kLeft | kRight, kAllEdges = 15 };
// Makes the object reach those edges of the screen of the moment (eng::ScreenEdges); returns it.
eng::GameObject& reach(eng::GameObject& object, unsigned edges);

// The scene's main camera (tagged "MainCamera").
eng::Camera& camera(eng::Engine& engine, glm::vec3 position, glm::vec3 euler, glm::vec4 background = colour::kSky);
// A coloured box with its own material.
eng::MeshRenderer& box(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                       glm::vec3 size, glm::vec4 colour);

// A round picture (coins, wheels): a filled circle on a clear background.
std::shared_ptr<eng::Texture> discTexture(const std::string& name, glm::vec4 colour, int size = 64);

// The look of the menus. Pictures are white where an image's colour should show, so one picture
// serves every colour; each is made once and kept in the engine's Resources.
enum class Face {
    Raised,  // a button: lit from above, with a darker lip along its bottom edge
    Panel,   // a box: a lighter rim around a slightly darker inside
    Flat,    // just the rounded shape
};
// A rounded rectangle of the given reference size.
std::shared_ptr<eng::Texture> roundedTexture(eng::Engine& engine, glm::vec2 size, float radius, Face face);
// A button with the rounded, raised look.
eng::Button& roundButton(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& label,
                         glm::vec2 at, glm::vec2 size, glm::vec4 colour, int fontSize = 30);
// Gives a button (or any image) the rounded look.
void rounded(eng::Engine& engine, eng::Button& button, float radius = 18.0f);
void rounded(eng::Engine& engine, eng::Image& image, float radius = 22.0f, Face face = Face::Panel);
// A picture shading from `top` to `bottom` (alpha too), for backdrops and shades.
std::shared_ptr<eng::Texture> gradientTexture(eng::Engine& engine, const std::string& name, glm::vec4 top,
                                              glm::vec4 bottom);
// A ring (a lock's shackle, a wheel): `thickness` is a share of the radius.
std::shared_ptr<eng::Texture> ringTexture(eng::Engine& engine, float thickness);
// A text with a soft dark copy behind it, for titles over busy backgrounds; the copy is named
// name + "Shadow" and is made first, so it is drawn underneath.
eng::Text& shadowedText(eng::Engine& engine, eng::GameObject& parent, const std::string& name,
                        const std::string& words, glm::vec2 at, glm::vec2 size, int fontSize,
                        glm::vec4 colour = colour::kWhite, float offset = 4.0f);
// A side view of a rider on a bicycle, drawn in its colours.
std::shared_ptr<eng::Texture> bicyclePicture(eng::Engine& engine, glm::vec4 paint, glm::vec4 jersey);
// Makes a UI object breathe: its scale swings between 1 and 1 + amount, once a period.
void pulse(eng::GameObject& object, float amount = 0.05f, float period = 1.6f);

// Generated sounds: a short click, and a looping tune of sine notes (frequencies in Hz, 0 = rest).
std::shared_ptr<eng::AudioClip> clickSound(const std::string& name = "btnclick");
std::shared_ptr<eng::AudioClip> tune(const std::string& name, std::initializer_list<float> notes, float noteSeconds);

}  // namespace scenes::kit
