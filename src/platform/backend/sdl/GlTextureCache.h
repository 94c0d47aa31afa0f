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
// the bottom of the picture (the UI flips its v accordingly). Only pictures drawn in the scene get
// their smaller levels: the screen UI samples one level alone, so its panels and buttons cost a
// third less until the scene draws one of them too.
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
    // nullptr or a texture with no pixels. `levels` asks for the smaller levels the scene samples
    // far off; without it the texture has its full-size level alone, for a sampler that reads no
    // other (the screen UI's), and gets the rest the first time it is asked for them.
    enum class Levels { All, FullSizeOnly };
    const Entry& get(const std::shared_ptr<Texture>& texture, Levels levels = Levels::All);
    const Entry& white();
    // Frees copies of textures nobody holds any more.
    void collect();
    // A scene begins: no copy counts as drawn in it until it is asked for again.
    void sceneBegan();
    // Frees the copies the scene has not drawn since it began (the pictures of the screens before
    // it, kept by their owners for a later visit); the recipe or the kept pixels make them again if
    // they are drawn once more. Returns how many went.
    size_t dropUndrawn();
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
        bool allLevels = false;
        bool drawn = true;  // asked for since the scene began
        Entry entry;
    };
    static void upload(Cached& c, Texture& t, bool allLevels);

    std::unordered_map<const Texture*, Cached> entries_;
    Entry white_;
};

}  // namespace eng
