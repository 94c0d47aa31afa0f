#include "scenes/GameIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"
#include "scenes/Models.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

// Straight-alpha RGBA in 0..1, rows from the top, for mixing pictures of different sizes.
struct Canvas {
    int size = 0;
    std::vector<glm::vec4> px;
    explicit Canvas(int n) : size(n), px(static_cast<size_t>(n) * n, glm::vec4(0.0f)) {}
    glm::vec4& at(int x, int y) { return px[static_cast<size_t>(y) * size + x]; }
};

glm::vec4 texel(const eng::Texture& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// The picture at (u, v) in its own pixels, filtered: premultiplied so that clear pixels lend no colour.
glm::vec4 sample(const eng::Texture& t, float u, float v) {
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    const float ax = fx - x, ay = fy - y;
    auto pre = [&](int px, int py) {
        const glm::vec4 c = texel(t, px, py);
        return glm::vec4(glm::vec3(c) * c.w, c.w);
    };
    return glm::mix(glm::mix(pre(x, y), pre(x + 1, y), ax), glm::mix(pre(x, y + 1), pre(x + 1, y + 1), ax), ay);
}

// Lays `picture` over the canvas in the box from (x0, y0), `w` x `h` canvas pixels, tinted, and only
// where `clip` covers (the plate's rounded outline). Shrinking averages several samples a pixel.
void lay(Canvas& c, eng::Texture& picture, float x0, float y0, float w, float h, const glm::vec4& tint,
         const Canvas* clip = nullptr) {
    picture.pixels();  // the kit's pictures are painted on first need
    const float perPixel = std::max(picture.width / w, picture.height / h);
    const int n = std::clamp(static_cast<int>(std::ceil(perPixel)), 1, 16);
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(c.size, static_cast<int>(std::ceil(y0 + h))); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(c.size, static_cast<int>(std::ceil(x0 + w))); ++x) {
            glm::vec4 sum(0.0f);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float cx = x + (i + 0.5f) / n, cy = y + (j + 0.5f) / n;
                    if (cx < x0 || cy < y0 || cx >= x0 + w || cy >= y0 + h) continue;
                    sum += sample(picture, (cx - x0) / w * picture.width, (cy - y0) / h * picture.height);
                }
            glm::vec4 s = sum / static_cast<float>(n * n);
            s *= tint;
            if (clip) s *= clip->px[static_cast<size_t>(y) * c.size + x].w;
            glm::vec4& d = c.at(x, y);
            const float a = s.w + d.w * (1.0f - s.w);
            const glm::vec3 rgb = (glm::vec3(s) + glm::vec3(d) * d.w * (1.0f - s.w)) / std::max(a, 1e-6f);
            d = glm::vec4(rgb, a);
        }
}

constexpr glm::vec4 kAsphalt{0.30f, 0.31f, 0.34f, 1.0f};

// The share of the icon's width inside which every launcher's mask shows the picture, as a circle
// about the middle.
constexpr float kSafeCircle = 0.8f;

Canvas paint(eng::Engine& engine, int size, bool maskable) {
    namespace kit = scenes::kit;
    const float s = static_cast<float>(size);
    Canvas icon(size);
    const auto flat = kit::roundedTexture(engine, {4.0f, 4.0f}, 0.0f, kit::Face::Flat);
    const auto rider = kit::bicyclePicture(engine, scenes::models::bicyclePaint(1), scenes::models::playerLook(1).jersey);
    const float aspect = static_cast<float>(rider->width) / static_cast<float>(rider->height);
    float road = 0.7f * s, riderW = 0.84f * s;
    Canvas outline(size);
    if (maskable) {
        // Full bleed: the launcher cuts its own shape, so nothing may be clear. The rider's box fits
        // the safe circle corner to corner, standing on the road just below the middle.
        const auto face = kit::roundedTexture(engine, {s, s}, 0.0f, kit::Face::Raised);
        lay(icon, *face, 0.0f, 0.0f, s, s, kit::colour::kSky);
        outline.px.assign(outline.px.size(), glm::vec4(1.0f));
        riderW = kSafeCircle * s * aspect / std::sqrt(1.0f + aspect * aspect);
        road = 0.5f * s + 0.5f * riderW / aspect - 0.04f * s;
    } else {
        // The menus' raised button, in the sky's blue, fills the icon with a small margin.
        const float margin = std::max(1.0f, std::round(0.03f * s));
        const float plate = s - 2.0f * margin;
        const auto face = kit::roundedTexture(engine, {plate, plate}, 0.2f * plate, kit::Face::Raised);
        lay(icon, *face, margin, margin, plate, plate, kit::colour::kSky);
        lay(outline, *face, margin, margin, plate, plate, glm::vec4(1.0f));
    }
    // The road under the wheels, with its white edge line, cut to the plate's outline.
    lay(icon, *flat, 0.0f, road, s, s - road, kAsphalt, &outline);
    lay(icon, *flat, 0.0f, road, s, std::max(1.0f, 0.025f * s), kit::colour::kWhite, &outline);
    // The lane's dashes, where the icon is big enough to show them.
    if (size >= 32)
        for (float x : {0.04f, 0.32f, 0.60f, 0.88f})
            lay(icon, *flat, x * s, road + 0.55f * (s - road), 0.16f * s, std::max(1.0f, 0.025f * s), kit::colour::kWhite,
                &outline);
    // The player on the first bicycle, as the loading screen shows them, riding on the road.
    const float riderH = riderW * rider->height / rider->width;
    lay(icon, *rider, 0.5f * (s - riderW), road + 0.04f * s - riderH, riderW, riderH, glm::vec4(1.0f));
    return icon;
}

}  // namespace

IconPicture paintGameIcon(eng::Engine& engine, int size, bool maskable) {
    const Canvas c = paint(engine, std::max(1, size), maskable);
    IconPicture out;
    out.size = c.size;
    out.rgba.resize(c.px.size() * 4);
    for (size_t i = 0; i < c.px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out.rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(c.px[i][k], 0.0f, 1.0f) * 255.0f));
    return out;
}

}  // namespace scenes
