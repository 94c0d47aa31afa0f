#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kMaxSide = 8192;

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void put(Texture& t, int x, int y, const glm::vec4& c) {
    const size_t at = (static_cast<size_t>(y) * t.width + x) * 4;
    t.rgba[at] = channel(c.x);
    t.rgba[at + 1] = channel(c.y);
    t.rgba[at + 2] = channel(c.z);
    t.rgba[at + 3] = channel(c.w);
}

std::shared_ptr<Texture> blank(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = std::clamp(width, 1, kMaxSide);
    t->height = std::clamp(height, 1, kMaxSide);
    t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
    return t;
}

}  // namespace

std::shared_ptr<Texture> Texture::solid(std::string name, const glm::vec4& color, int width, int height) {
    auto t = blank(std::move(name), width, height);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) put(*t, x, y, color);
    return t;
}

std::shared_ptr<Texture> Texture::checker(std::string name, const glm::vec4& a, const glm::vec4& b, int size,
                                          int cell) {
    auto t = blank(std::move(name), size, size);
    cell = std::max(1, cell);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) put(*t, x, y, ((x / cell + y / cell) % 2) ? b : a);
    return t;
}

}  // namespace eng
