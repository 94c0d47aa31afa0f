#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/backend/sdl/GlApi.h"

namespace eng {

struct Texture;

// GL copies of the game's textures, made the first time a texture is drawn and kept by the
// texture's address while the texture lives. A picture made from a recipe is painted for its upload
// and its pixels let go afterwards. Rows are stored bottom row first, so a mesh's v = 0 is
// the bottom of the picture (the UI flips its v accordingly).
class GlTextureCache {
public:
    struct Entry {
        GLuint id = 0;
        bool translucent = false;  // some pixel is not fully opaque
        glm::vec4 average{1.0f};   // mean colour, for skies made from a texture
        int width = 0, height = 0;
        // Per mipmap level from the full size down: the part of the picture (u0, v0, u1, v1, v up)
        // outside which a linearly filtered sample of that level is wholly transparent, wrapping
        // round included; empty (u1 <= u0) for a level without a visible pixel. None for an opaque
        // picture. A UI picture with a wide clear margin is drawn only within it (UiPainter).
        std::vector<glm::vec4> shown;
    };

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for the picture (uploaded now if new or resized); a plain white one for
    // nullptr or a texture with no pixels.
    const Entry& get(const std::shared_ptr<Texture>& texture);
    const Entry& white();
    // Frees copies of textures nobody holds any more.
    void collect();
    size_t size() const { return entries_.size(); }

    // The next smaller picture of a mipmap chain: half the size (at least 1), each pixel the mean of
    // the 2x2 pixels under it (a picture one pixel high or wide averages along its length only; an
    // odd last row or column of a larger one is left out). The chain is made here rather than by
    // the driver, which would first build a drawing program for it: far slower for small pictures.
    static std::vector<uint8_t> halved(const std::vector<uint8_t>& rgba, int width, int height, int& newWidth,
                                       int& newHeight);

    // `shown` of one level (rows bottom first, as uploaded).
    static glm::vec4 shownPart(const std::vector<uint8_t>& rgba, int width, int height);

private:
    struct Cached {
        std::weak_ptr<Texture> source;
        int width = 0, height = 0;
        Entry entry;
    };
    static void upload(Cached& c, Texture& t);

    std::unordered_map<const Texture*, Cached> entries_;
    Entry white_;
};

}  // namespace eng
