#include "platform/backend/sdl/GlTextureCache.h"

#include <algorithm>
#include <vector>

#include "platform/render/Texture.h"

namespace eng {

GlTextureCache::~GlTextureCache() {
    for (auto& [key, c] : entries_) glDeleteTextures(1, &c.entry.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
}

std::vector<uint8_t> GlTextureCache::halved(const std::vector<uint8_t>& rgba, int width, int height, int& newWidth,
                                            int& newHeight) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto at = [&](int x, int y, int k) {
        return static_cast<unsigned>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                                          static_cast<size_t>(k)]);
    };
    for (int y = 0; y < h; ++y) {
        // A side of 1 clamps both samples to index 0, so each pixel is counted twice and the
        // divisor stays 4. With width 5, w is 2: columns 0-1 and 2-3 are read, column 4 is not.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int k = 0; k < 4; ++k) {
                const unsigned sum = at(x0, y0, k) + at(x1, y0, k) + at(x0, y1, k) + at(x1, y1, k);
                // Adding 2 rounds to the nearest value: a sum of 6 gives 2, where plain division
                // would give 1.
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(k)] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    newWidth = w;
    newHeight = h;
    return out;
}

glm::vec4 GlTextureCache::shownPart(const std::vector<uint8_t>& rgba, int width, int height) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return glm::vec4(0.0f);
    // A linear sample at texel position p reads the texels round p - 0.5 and p + 0.5: texel i
    // reaches from i - 0.5 to i + 1.5. Past an edge the picture repeats, so a visible texel at one
    // edge also reaches into the other: that axis is kept whole.
    auto axis = [](int first, int last, int size, float& from, float& to) {
        from = (static_cast<float>(first) - 0.5f) / static_cast<float>(size);
        to = (static_cast<float>(last) + 1.5f) / static_cast<float>(size);
        if (from <= 0.0f || to >= 1.0f) from = 0.0f, to = 1.0f;
    };
    glm::vec4 out;
    axis(x0, x1, width, out.x, out.z);
    axis(y0, y1, height, out.y, out.w);
    return out;
}

void GlTextureCache::upload(Cached& c, Texture& t, bool allLevels) {
    if (!c.entry.id) glGenTextures(1, &c.entry.id);
    const size_t row = static_cast<size_t>(t.width) * 4;
    t.pixels();  // a picture made from a recipe is painted now
    // Turned bottom row first where it lies, not in a second copy of the picture; a picture that
    // keeps its pixels is turned back afterwards.
    std::vector<uint8_t>& rgba = t.rgba;
    glm::dvec4 sum(0.0);
    bool translucent = false;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        sum += glm::dvec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
        translucent = translucent || rgba[i + 3] < 255;
    }
    const auto flip = [&] {
        for (int y = 0; y < t.height / 2; ++y)
            std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                             rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                             rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(t.height - 1 - y)));
    };
    flip();
    const double pixels = static_cast<double>(t.width) * t.height;
    c.entry.average = glm::vec4(sum / (pixels * 255.0));
    c.entry.translucent = translucent;
    c.entry.width = t.width;
    c.entry.height = t.height;
    c.width = t.width;
    c.height = t.height;
    c.allLevels = allLevels;

    glBindTexture(GL_TEXTURE_2D, c.entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    c.entry.shown.clear();
    if (translucent) c.entry.shown.push_back(shownPart(rgba, t.width, t.height));
    int levels = 0;
    if (allLevels) {
        std::vector<uint8_t> level;
        int w = t.width, h = t.height;
        for (int n = 1; w > 1 || h > 1; ++n) {
            level = halved(n == 1 ? rgba : level, w, h, w, h);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (translucent) c.entry.shown.push_back(shownPart(level, w, h));
            levels = n;
        }
    }
    // The chain ends where it was made, so a texture of one level is complete for any sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    // Small generated pictures (checks, stripes) keep their hard edges up close.
    const bool tiny = t.width <= 16 && t.height <= 16;
    const GLint chained = tiny ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    const GLint minify = allLevels ? chained : (tiny ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tiny ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The GL copy is the one drawn from now on; the recipe can paint the picture again if needed.
    if (t.paint) t.release();
    else flip();
}

const GlTextureCache::Entry& GlTextureCache::white() {
    if (!white_.id) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_.id);
        glBindTexture(GL_TEXTURE_2D, white_.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // There is one level only, so the filter must be one that reads no mipmaps; GL's default
        // would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

const GlTextureCache::Entry& GlTextureCache::get(const std::shared_ptr<Texture>& texture, Levels levels) {
    if (!texture || !texture->valid()) return white();
    auto it = entries_.find(texture.get());
    if (it != entries_.end() && it->second.source.lock() != texture) {
        // Same address, new texture: the old one died and its memory was reused.
        glDeleteTextures(1, &it->second.entry.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Cached c;
        c.source = texture;
        upload(c, *texture, levels == Levels::All);
        it = entries_.emplace(texture.get(), c).first;
    } else if (it->second.width != texture->width || it->second.height != texture->height ||
               (levels == Levels::All && !it->second.allLevels)) {
        upload(it->second, *texture, levels == Levels::All || it->second.allLevels);
    }
    it->second.drawn = true;
    return it->second.entry;
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.entry.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::sceneBegan() {
    for (auto& [key, c] : entries_) c.drawn = false;
}

size_t GlTextureCache::dropUndrawn() {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.drawn) {
            glDeleteTextures(1, &it->second.entry.id);
            it = entries_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace eng
