/*
 * Builds RGBA pictures either with their pixels at once or as a recipe that is painted on first
 * read, and can be dropped and painted again. The factories share sized(), which clamps the sides
 * to 1..kMaxSide, so even an unpainted picture has a usable size.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kMaxSide = 8192;

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void put(Texture& t, int x, int y, const glm::vec4& c) {
    // In a picture 8 wide, pixel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76. Nothing is checked
    // here, so x and y must lie inside the picture.
    const size_t at = (static_cast<size_t>(y) * t.width + x) * 4;
    t.rgba[at] = channel(c.x);
    t.rgba[at + 1] = channel(c.y);
    t.rgba[at + 2] = channel(c.z);
    t.rgba[at + 3] = channel(c.w);
}

std::shared_ptr<Texture> sized(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = std::clamp(width, 1, kMaxSide);
    t->height = std::clamp(height, 1, kMaxSide);
    return t;
}

std::shared_ptr<Texture> blank(std::string name, int width, int height) {
    auto t = sized(std::move(name), width, height);
    t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
    return t;
}

}  // namespace

// The reference is to rgba itself, so a later release() can empty it under the caller.
const std::vector<uint8_t>& Texture::pixels() {
    if (!painted() && paint && width > 0 && height > 0) {
        rgba.assign(byteCount(), 0);
        paint(*this);
        // A recipe that changed the size or the buffer paints nothing usable.
        if (rgba.size() != byteCount()) rgba.assign(byteCount(), 0);
    }
    return rgba;
}

void Texture::release() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The empty buffer makes painted() false, so the next pixels() runs the recipe again.
    if (paint) std::vector<uint8_t>().swap(rgba);
}

std::shared_ptr<Texture> Texture::solid(std::string name, const glm::vec4& color, int width, int height) {
    auto t = blank(std::move(name), width, height);
    const uint8_t px[4] = {channel(color.x), channel(color.y), channel(color.z), channel(color.w)};
    for (size_t i = 0; i < t->rgba.size(); i += 4) std::copy(px, px + 4, t->rgba.begin() + static_cast<std::ptrdiff_t>(i));
    return t;
}

std::shared_ptr<Texture> Texture::fromRecipe(std::string name, int width, int height, Paint paint) {
    auto t = sized(std::move(name), width, height);
    t->paint = std::move(paint);
    return t;
}

std::shared_ptr<Texture> Texture::checker(std::string name, const glm::vec4& a, const glm::vec4& b, int size,
                                          int cell) {
    auto t = blank(std::move(name), size, size);
    // A cell of 0 would divide by zero below. With cell 2, pixel (5, 2) gives 2 + 1 = 3, which is
    // odd, so it takes b.
    cell = std::max(1, cell);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) put(*t, x, y, ((x / cell + y / cell) % 2) ? b : a);
    return t;
}

}  // namespace eng
