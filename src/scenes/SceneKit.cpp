#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>
#include <vector>

#include "game/menus/FpsCounter.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace scenes::kit {

namespace {
void place(eng::GameObject& o, glm::vec2 at) { o.transform().setLocalPosition({at.x, at.y, 0.0f}); }
}  // namespace

eng::GameObject& canvas(eng::Engine& engine, const std::string& name) {
    eng::ui(engine);  // a screen UI needs its buttons pressed
    auto& o = engine.CreateObject(name);
    o.setLayer(5);
    o.AddComponent<eng::Canvas>();
    return o;
}

eng::GameObject& group(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec2 at) {
    auto& o = engine.CreateObject(name, &parent);
    place(o, at);
    return o;
}

eng::Image& image(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                  glm::vec4 c, std::shared_ptr<eng::Texture> sprite) {
    auto& o = group(engine, parent, name, at);
    auto& img = o.AddComponent<eng::Image>();
    img.size = size;
    img.color = c;
    img.sprite = std::move(sprite);
    return img;
}

eng::Text& text(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& words,
                glm::vec2 at, glm::vec2 size, int fontSize, glm::vec4 c) {
    auto& o = group(engine, parent, name, at);
    auto& t = o.AddComponent<eng::Text>();
    t.size = size;
    t.text = words;
    t.fontSize = fontSize;
    t.color = c;
    return t;
}

eng::Button& button(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& label,
                    glm::vec2 at, glm::vec2 size, glm::vec4 c, int fontSize) {
    auto& img = image(engine, parent, name, at, size, c);
    auto& o = img.gameObject();
    auto& b = o.AddComponent<eng::Button>();
    b.size = size;
    if (!label.empty()) {
        auto& t = o.AddComponent<eng::Text>();
        t.size = size;
        t.text = label;
        t.fontSize = fontSize;
        t.color = colour::kWhite;
    }
    return b;
}

eng::GameObject& frameRateText(eng::Engine& engine, eng::GameObject& canvasObject, const std::string& name) {
    auto& t = text(engine, canvasObject, name, "", {-560.0f, 330.0f}, {160.0f, 40.0f}, 24, colour::kGold);
    t.gameObject().AddComponent<game::FpsCounter>();
    t.gameObject().SetActive(false);
    return t.gameObject();
}

eng::Camera& camera(eng::Engine& engine, glm::vec3 position, glm::vec3 euler, glm::vec4 background) {
    auto& o = engine.CreateObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    auto& cam = o.AddComponent<eng::Camera>();
    cam.clearFlags = eng::Camera::ClearFlags::SolidColor;
    cam.clearColor = background;
    return cam;
}

eng::MeshRenderer& box(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                       glm::vec3 size, glm::vec4 c) {
    auto& o = engine.CreateObject(name, parent);
    o.transform().setLocalPosition(at);
    auto material = std::make_shared<eng::Material>();
    material->name = name;
    material->color = c;
    return o.AddComponent<eng::MeshRenderer>(eng::Mesh::box(name, size), material);
}

RiderFigure riderFigure(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                        glm::vec4 paint) {
    RiderFigure f;
    f.root = &engine.CreateObject(name, parent);
    f.root->transform().setLocalPosition(at);
    f.racer = &engine.CreateObject("Racer", f.root);
    f.body = &box(engine, f.racer, "Body", {0.0f, 0.55f, 0.0f}, {0.12f, 0.12f, 1.1f}, paint).gameObject();
    if (auto* r = f.body->GetComponent<eng::MeshRenderer>()) {
        r->material->mainTexture = eng::Texture::solid("paint", paint);
        r->material->color = colour::kWhite;
    }
    const glm::vec4 tyre{0.1f, 0.1f, 0.1f, 1.0f};
    // A wheel turns about its axle (x); the tyre inside it lies on its side.
    for (auto [wheelName, z] : {std::pair{"FrontWheel", 0.55f}, std::pair{"BackWheel", -0.55f}}) {
        auto& wheel = engine.CreateObject(wheelName, f.racer);
        wheel.transform().setLocalPosition({0.0f, 0.35f, z});
        auto& tyreObject = engine.CreateObject("Tyre", &wheel);
        tyreObject.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        auto material = std::make_shared<eng::Material>();
        material->name = "Tyre";
        material->color = tyre;
        tyreObject.AddComponent<eng::MeshRenderer>(eng::Mesh::cylinder("Tyre", 0.35f, 0.08f, 20), material);
    }
    box(engine, f.racer, "Rider", {0.0f, 1.05f, -0.15f}, {0.35f, 0.7f, 0.3f}, colour::kBlue);
    box(engine, f.racer, "Head", {0.0f, 1.55f, -0.05f}, {0.25f, 0.25f, 0.25f}, {0.95f, 0.8f, 0.65f, 1.0f});
    return f;
}

void poseRiding(eng::GameObject& racer, float t) {
    const float turn = 360.0f * t;
    for (const char* wheel : {"FrontWheel", "BackWheel"})
        if (eng::GameObject* w = racer.findChild(wheel)) w->transform().setLocalEulerAngles({turn, 0.0f, 0.0f});
    const float bob = 0.04f * std::sin(2.0f * std::numbers::pi_v<float> * 2.0f * t);
    if (eng::GameObject* r = racer.findChild("Rider")) r->transform().setLocalPosition({0.0f, 1.05f + bob, -0.15f});
    if (eng::GameObject* h = racer.findChild("Head")) h->transform().setLocalPosition({0.0f, 1.55f + bob, -0.05f});
}

std::shared_ptr<eng::Texture> discTexture(const std::string& name, glm::vec4 c, int size) {
    auto t = std::make_shared<eng::Texture>();
    t->name = name;
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // A soft edge one pixel wide.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* px = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = static_cast<uint8_t>(255.0f * c.x);
            px[1] = static_cast<uint8_t>(255.0f * c.y);
            px[2] = static_cast<uint8_t>(255.0f * c.z);
            px[3] = static_cast<uint8_t>(255.0f * c.w * cover);
        }
    return t;
}

std::shared_ptr<eng::AudioClip> clickSound(const std::string& name) {
    return eng::AudioClip::tone(name, 1200.0f, 0.05f, 0.4f);
}

std::shared_ptr<eng::AudioClip> tune(const std::string& name, std::initializer_list<float> notes, float noteSeconds) {
    constexpr int kRate = 22050;
    constexpr float kAmplitude = 0.25f * 32767.0f;
    const int perNote = static_cast<int>(noteSeconds * kRate);
    const int fade = perNote / 10;
    std::vector<int16_t> samples;
    samples.reserve(notes.size() * static_cast<size_t>(perNote));
    for (float hz : notes)
        for (int i = 0; i < perNote; ++i) {
            // Each note fades in and out so that the joins do not click.
            const float edge = fade > 0 ? std::min(1.0f, std::min(i, perNote - 1 - i) / static_cast<float>(fade)) : 1.0f;
            const float phase = 2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate;
            samples.push_back(static_cast<int16_t>(kAmplitude * edge * std::sin(phase)));
        }
    return eng::AudioClip::fromSamples(name, kRate, 1, std::move(samples));
}

}  // namespace scenes::kit
