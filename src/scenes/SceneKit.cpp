/*
 * Builds the parts scenes are assembled from: UI objects, a camera, coloured boxes, painted
 * pictures and generated sounds. The UI builders stack on one another: group makes a placed child,
 * image and text hang a component on one, button adds its press area and label to an image's
 * object, and roundButton gives that image a rounded face. Pictures and sounds are described by a
 * name, a size and a lambda that does the work later, so those lambdas capture by value. Most
 * pictures go through kept, which shares them in Resources by name alone; whatever changes the
 * pixels therefore has to show in the name.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

#include "game/menus/FpsCounter.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace scenes::kit {

namespace {
// Sets the local position, so `at` counts from the parent, and z goes to 0.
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

// Image, Button and label all sit on one object, which is what lets rounded() find the image again
// from the button. Image and Button hold separate sizes: resize one and the other keeps its old
// value. An empty label adds no Text component at all.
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

// The counter component fills in the words, so the text starts empty. The object comes back
// inactive, and a screen that wants it must call SetActive(true).
eng::GameObject& frameRateText(eng::Engine& engine, eng::GameObject& canvasObject, const std::string& name) {
    auto& t = text(engine, canvasObject, name, "", {-560.0f, 330.0f}, {160.0f, 40.0f}, 24, colour::kGold);
    t.gameObject().AddComponent<game::FpsCounter>();
    t.gameObject().SetActive(false);
    return t.gameObject();
}

eng::PhoneLayout& onPhone(eng::Engine& engine, eng::GameObject& object, eng::PhoneLayout::Form form) {
    auto* layout = object.GetComponent<eng::PhoneLayout>();
    // An object carries one PhoneLayout. A second call reuses it and replaces its whole form, so
    // fields set by an earlier call are not merged in.
    if (!layout) layout = &object.AddComponent<eng::PhoneLayout>();
    layout->phone = std::move(form);
    layout->apply(engine.app().phoneLayout());
    return *layout;
}

eng::PhoneLayout& onPhone(eng::Engine& engine, eng::Button& button, glm::vec2 size, std::optional<glm::vec2> at,
                          float radius, int fontSize) {
    eng::PhoneLayout::Form form;
    form.at = at;
    form.size = size;
    // The fallback radius repeats roundButton's formula and has to change together with it. A font
    // size of 0 or less leaves the form's own fontSize unset.
    form.sprite = roundedTexture(engine, size, radius > 0.0f ? radius : std::min(22.0f, 0.3f * size.y), Face::Raised);
    if (fontSize > 0) form.fontSize = fontSize;
    return onPhone(engine, button.gameObject(), std::move(form));
}

// All four flags are written on every call, so a second call replaces the first choice instead of
// adding to it: kTop followed by kSides leaves only left and right. fit() comes last so that it
// works from the new flags.
eng::GameObject& reach(eng::GameObject& object, unsigned edges) {
    auto* e = object.GetComponent<eng::ScreenEdges>();
    if (!e) e = &object.AddComponent<eng::ScreenEdges>();
    e->top = edges & kTop;
    e->bottom = edges & kBottom;
    e->left = edges & kLeft;
    e->right = edges & kRight;
    e->fit();
    return object;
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
    // A fresh material for each box, so recolouring one leaves the others alone.
    auto material = std::make_shared<eng::Material>();
    material->name = name;
    material->color = c;
    return o.AddComponent<eng::MeshRenderer>(eng::Mesh::box(name, size), material);
}

// Does not go through kept: there is no engine to ask, nothing is stored in Resources, and sharing
// the result is up to the caller.
std::shared_ptr<eng::Texture> discTexture(const std::string& name, glm::vec4 c, int size) {
    return eng::Texture::fromRecipe(name, size, size, [c, size](eng::Texture& t) {
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distances are taken from pixel centres, hence the half. With size 64, r is 32
                // and pixel (0, 31) lies about 31.5 from the middle, which gives a cover of about
                // 0.5.
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                // A soft edge one pixel wide.
                const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* px = &t.rgba[(static_cast<size_t>(y) * size + x) * 4];
                // The colour stays at full strength across the soft edge and only alpha fades, so
                // the rim does not darken. Nothing clamps here: the parts of `c` must lie within 0
                // to 1 to fit a byte.
                px[0] = static_cast<uint8_t>(255.0f * c.x);
                px[1] = static_cast<uint8_t>(255.0f * c.y);
                px[2] = static_cast<uint8_t>(255.0f * c.z);
                px[3] = static_cast<uint8_t>(255.0f * c.w * cover);
            }
    });
}

namespace {

// Pictures drawn in code: coverage-blended strokes, rings and discs on an RGBA picture.
class Painter {
public:
    explicit Painter(eng::Texture& t) : t_(t) {}

    // Lays a colour over what is already there, with alpha kept separate from colour; dividing by
    // `out` takes the weighting back out. White at half cover over opaque black gives grey 128
    // with alpha 255, while over a clear pixel it gives pure white with alpha 128. Pixels off the
    // picture are dropped, so shapes may hang over its edge.
    void put(int x, int y, glm::vec4 c, float cover) {
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height || cover <= 0.0f) return;
        uint8_t* px = &t_.rgba[(static_cast<size_t>(y) * t_.width + x) * 4];
        const float a = std::clamp(c.w * cover, 0.0f, 1.0f);
        const float under = px[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        for (int i = 0; i < 3; ++i) {
            const float mixed = out > 0.0f ? (c[i] * a + px[i] / 255.0f * under * (1.0f - a)) / out : 0.0f;
            px[i] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255.0f));
        }
        px[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }
    // Every pixel whose centre is within `reach` of the shape, by its distance function.
    template <class Distance>
    void shape(glm::vec2 lo, glm::vec2 hi, glm::vec4 c, Distance distance) {
        // The box is widened by a pixel to catch the soft edge, then cut to the picture.
        // `distance` is negative inside the shape: a centre right on the outline gets half cover,
        // half a pixel further in gets full cover, half a pixel further out gets none.
        for (int y = std::max(0, int(lo.y) - 1); y <= std::min(t_.height - 1, int(hi.y) + 1); ++y)
            for (int x = std::max(0, int(lo.x) - 1); x <= std::min(t_.width - 1, int(hi.x) + 1); ++x)
                put(x, y, c, std::clamp(0.5f - distance(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f));
    }
    void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
        shape(glm::min(a, b) - width, glm::max(a, b) + width, c, [&](glm::vec2 p) {
            const glm::vec2 ab = b - a;
            // h is the nearest point along the segment, from 0 at a to 1 at b. Clamping it gives
            // the stroke round ends, and the small floor avoids dividing by zero when a equals b,
            // which then draws a dot.
            const float h = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            return glm::length(p - a - ab * h) - 0.5f * width;
        });
    }
    // `radius` runs to the middle of the band: radius 21 with width 5 covers 18.5 to 23.5.
    void ring(glm::vec2 centre, float radius, float width, glm::vec4 c) {
        shape(centre - radius - width, centre + radius + width, c,
              [&](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - 0.5f * width; });
    }
    void disc(glm::vec2 centre, float radius, glm::vec4 c) {
        shape(centre - radius, centre + radius, c, [&](glm::vec2 p) { return glm::length(p - centre) - radius; });
    }

private:
    // Borrowed, so a Painter must not outlive the texture its recipe was handed.
    eng::Texture& t_;
};

// A picture kept in Resources under its name, described on first use and painted on first show.
std::shared_ptr<eng::Texture> kept(eng::Engine& engine, const std::string& name, int w, int h, eng::Texture::Paint paint) {
    auto& res = eng::resources(engine);
    // A hit ignores w, h and paint and returns the stored picture as it is.
    if (res.hasTexture(name)) return res.texture(name);
    auto t = eng::Texture::fromRecipe(name, w, h, std::move(paint));
    res.addTexture(t);
    return t;
}

}  // namespace

std::shared_ptr<eng::Texture> roundedTexture(eng::Engine& engine, glm::vec2 size, float radius, Face face) {
    // Whole pixels from 4 to 2048 a side, with the radius held to half the shorter side so that
    // opposite corners cannot overlap. The key takes the radius as a whole number, so a fraction
    // of a pixel does not make a second picture.
    const int w = std::clamp(static_cast<int>(std::lround(size.x)), 4, 2048);
    const int h = std::clamp(static_cast<int>(std::lround(size.y)), 4, 2048);
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(w, h));
    const std::string name = "kit:rounded:" + std::to_string(w) + "x" + std::to_string(h) + ":" +
                             std::to_string(static_cast<int>(r)) + ":" + std::to_string(static_cast<int>(face));
    return kept(engine, name, w, h, [w, h, r, face](eng::Texture& t) {
        const float lip = std::max(3.0f, 0.07f * h), rim = 3.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // Distance outside the rounded rectangle (negative inside).
                const glm::vec2 q = glm::abs(p - glm::vec2(0.5f * w, 0.5f * h)) - glm::vec2(0.5f * w - r, 0.5f * h - r);
                // q measures from the corner circle's centre. The first term counts beyond it, the
                // second is the negative depth when both parts are inside. For 100x60 with radius
                // 20, the corner pixel has q = (19.5, 19.5), which is 7.6 outside and clear; the
                // pixel halfway down the side is 0.5 inside and fully covered.
                const float outside = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
                const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
                float light = 1.0f;
                if (face == Face::Raised) {
                    // Rows run from the top. At h = 80 the lip is 5.6, so rows 75 to 79 are dark
                    // and the face above fades from 1.0 to about 0.87.
                    light = y >= h - lip ? 0.66f : 1.0f - 0.14f * static_cast<float>(y) / h;
                    // Comes after the lip test on purpose: on a picture only 4 rows high the lip
                    // would claim the second row too.
                    if (y < 2) light = 1.0f;
                } else if (face == Face::Panel) {
                    // -outside is the depth from the outline, so the rim follows the rounded
                    // corners at an even width.
                    light = -outside < rim ? 1.0f : 0.86f;
                }
                uint8_t* px = &t.rgba[(static_cast<size_t>(y) * w + x) * 4];
                px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(light * 255.0f));
                px[3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
            }
    });
}

eng::Button& roundButton(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& label,
                         glm::vec2 at, glm::vec2 size, glm::vec4 c, int fontSize) {
    auto& b = button(engine, parent, name, label, at, size, c, fontSize);
    // The corner grows with the height up to a limit: 60 high gives 18, 100 high gives 22.
    rounded(engine, b, std::min(22.0f, 0.3f * size.y));
    return b;
}

void rounded(eng::Engine& engine, eng::Button& button, float radius) {
    // A button whose object has no Image is left as it is.
    if (auto* img = button.gameObject().GetComponent<eng::Image>()) rounded(engine, *img, radius, Face::Raised);
}

void rounded(eng::Engine& engine, eng::Image& image, float radius, Face face) {
    // The picture is made for the image's present size, so set the size first and call this again
    // after changing it.
    image.sprite = roundedTexture(engine, image.size, radius, face);
}

std::shared_ptr<eng::Texture> gradientTexture(eng::Engine& engine, const std::string& name, glm::vec4 top,
                                              glm::vec4 bottom) {
    // Tall enough that no screen shows a row twice: at its edges the picture would wrap round.
    constexpr int kRows = 2048;
    // The key holds only the caller's name, not the colours: two different gradients need two
    // names, or the second gets the first one's picture.
    return kept(engine, "kit:gradient:" + name, 4, kRows, [top, bottom](eng::Texture& t) {
        for (int y = 0; y < kRows; ++y) {
            // Dividing by kRows - 1 makes the last row exactly `bottom`.
            const glm::vec4 c = glm::mix(top, bottom, static_cast<float>(y) / (kRows - 1));
            for (int x = 0; x < 4; ++x)
                for (int i = 0; i < 4; ++i)
                    t.rgba[(static_cast<size_t>(y) * 4 + x) * 4 + i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        }
    });
}

std::shared_ptr<eng::Texture> ringTexture(eng::Engine& engine, float thickness) {
    // Rounded to whole percent before use, and the same k both names and paints the ring, so one
    // key stands for one picture.
    const int k = static_cast<int>(std::lround(std::clamp(thickness, 0.05f, 1.0f) * 100.0f));
    constexpr int kSize = 64;
    return kept(engine, "kit:ring:" + std::to_string(k), kSize, kSize, [k](eng::Texture& t) {
        const float width = 0.5f * kSize * k / 100.0f;
        // The radius leaves a clear pixel around the ring. For k = 25 the width is 8 and the
        // radius 27, so the band runs from 23 to 31 of the 32 available. At k = 100 the hole
        // closes and a full disc remains.
        Painter(t).ring({0.5f * kSize, 0.5f * kSize}, 0.5f * kSize - 0.5f * width - 1.0f, width, colour::kWhite);
    });
}

eng::Text& shadowedText(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& words,
                        glm::vec2 at, glm::vec2 size, int fontSize, glm::vec4 c, float offset) {
    // y points up, so the negative offset moves the copy down and to the right. Only the front
    // text is returned; changing its words later leaves the shadow's words as they were.
    text(engine, parent, name + "Shadow", words, at + glm::vec2(offset, -offset), size, fontSize, {0.0f, 0.0f, 0.0f, 0.45f});
    return text(engine, parent, name, words, at, size, fontSize, c);
}

std::shared_ptr<eng::Texture> bicyclePicture(eng::Engine& engine, glm::vec4 paint, glm::vec4 jersey) {
    char key[96];
    // Two decimals per colour part, so colours that round alike share a picture. With parts from 0
    // to 1 the key takes 41 characters of the 96.
    std::snprintf(key, sizeof key, "kit:bicycle:%.2f,%.2f,%.2f:%.2f,%.2f,%.2f", paint.x, paint.y, paint.z, jersey.x, jersey.y,
                  jersey.z);
    constexpr int kW = 128, kH = 96;
    return kept(engine, key, kW, kH, [paint, jersey](eng::Texture& t) {
        Painter p(t);
        const glm::vec4 tyre{0.08f, 0.08f, 0.1f, 1.0f}, metal{0.75f, 0.77f, 0.8f, 1.0f}, skin{0.93f, 0.74f, 0.58f, 1.0f},
            dark{0.12f, 0.12f, 0.14f, 1.0f}, white{0.97f, 0.97f, 0.97f, 1.0f};
        // Rows go from the top: the wheels stand on the bottom edge.
        const glm::vec2 back{28, 70}, front{100, 70}, crank{58, 72}, seat{50, 40}, head{88, 38};
        for (glm::vec2 w : {back, front}) {
            // Four diameters an eighth of a turn apart make eight spokes. They reach 20 from the
            // hub and the tyre starts at 18.5, so the tyre, painted afterwards, hides their ends.
            for (int i = 0; i < 4; ++i) {
                const float a = 0.785f * i;
                const glm::vec2 d(std::cos(a) * 20.0f, std::sin(a) * 20.0f);
                p.line(w - d, w + d, 1.2f, metal);
            }
            p.ring(w, 21.0f, 5.0f, tyre);
        }
        // Later strokes cover earlier ones, so the order here is the depth order: wheels, frame,
        // then rider. The last two bars meet at (89, 44), just below `head`.
        for (auto [a, b] : {std::pair{back, crank}, std::pair{back, seat}, std::pair{crank, seat}, std::pair{seat, head},
                            std::pair{crank, head + glm::vec2(1, 6)}, std::pair{head + glm::vec2(1, 6), front}})
            p.line(a, b, 4.0f, paint);
        p.line(head, head + glm::vec2(-3, -8), 3.0f, dark);
        p.line(head + glm::vec2(-7, -8), head + glm::vec2(2, -8), 3.5f, dark);
        p.line(seat + glm::vec2(-7, -3), seat + glm::vec2(5, -3), 4.0f, dark);
        // The rider: leg to the pedal, body bent over the bar, arm and helmeted head.
        const glm::vec2 hip{50, 33}, knee{66, 48}, shoulder{74, 16}, neck{78, 12};
        p.line(hip, knee, 8.0f, dark);
        p.line(knee, crank + glm::vec2(2, 8), 6.0f, skin);
        p.disc(crank + glm::vec2(5, 9), 3.5f, white);
        p.line(hip + glm::vec2(-2, -3), shoulder, 12.0f, jersey);
        p.line(shoulder, head + glm::vec2(-1, -8), 5.0f, jersey);
        p.disc(neck + glm::vec2(4, -2), 6.5f, skin);
        // Same size as the face but 3 higher and 1 to the left, so a sliver of face still shows
        // below and in front.
        p.disc(neck + glm::vec2(3, -5), 6.5f, white);
    });
}

void pulse(eng::GameObject& object, float amount, float period) {
    auto& anim = object.AddComponent<eng::Animation>();
    // The floor keeps a zero or negative period from reaching the division below.
    const float len = std::max(period, 0.1f);
    anim.AddClip({"Pulse", len,
                  [amount, len](eng::GameObject& o, float t) {
                      // Starts at 1, peaks at 1 + amount at half the period and is back at 1 at
                      // its end, so the loop has no jump. The scale is set outright, so any scale
                      // the object had before is lost.
                      const float s = 1.0f + amount * 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * t / len));
                      o.transform().setLocalScale(glm::vec3(s, s, 1.0f));
                  },
                  eng::WrapMode::Loop});
    anim.setDefaultClip("Pulse");
}

std::shared_ptr<eng::AudioClip> clickSound(const std::string& name) {
    constexpr int kRate = 22050;
    constexpr float kSeconds = 0.05f;
    // Made on its first play, like the sound bank's clips.
    return eng::AudioClip::fromRecipe(name, kRate, 1, static_cast<int>(kSeconds * kRate), [name] {
        return eng::AudioClip::tone(name, 1200.0f, kSeconds, 0.4f, kRate)->samples;
    });
}

std::shared_ptr<eng::AudioClip> tune(const std::string& name, std::initializer_list<float> notes, float noteSeconds) {
    constexpr int kRate = 22050;
    // A quarter of the 16-bit range: the peak is about 8191, so the cast below cannot overflow.
    constexpr float kAmplitude = 0.25f * 32767.0f;
    const int perNote = std::max(static_cast<int>(noteSeconds * kRate), 0);
    // A copy is needed because the initializer_list's values may be gone once the caller's
    // statement ends, while the recipe runs later.
    const std::vector<float> hzs(notes);
    // The count promised here must match what the loops push: perNote samples for each note, rests
    // included. At 0.25 seconds a note that is 5512 each.
    return eng::AudioClip::fromRecipe(name, kRate, 1, static_cast<int>(hzs.size()) * perNote, [hzs, perNote] {
        // A tenth of the note at each end, 551 samples out of 5512. Notes shorter than 10 samples
        // get no fade, which also avoids dividing by zero.
        const int fade = perNote / 10;
        std::vector<int16_t> samples;
        samples.reserve(hzs.size() * static_cast<size_t>(perNote));
        for (float hz : hzs)
            for (int i = 0; i < perNote; ++i) {
                // Each note fades in and out so that the joins do not click.
                const float edge = fade > 0 ? std::min(1.0f, std::min(i, perNote - 1 - i) / static_cast<float>(fade)) : 1.0f;
                // The phase restarts at 0 with each note, which the fade makes inaudible. A
                // frequency of 0 keeps it at 0, and the sine of that is silence: a rest.
                const float phase = 2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate;
                samples.push_back(static_cast<int16_t>(kAmplitude * edge * std::sin(phase)));
            }
        return samples;
    });
}

}  // namespace scenes::kit
