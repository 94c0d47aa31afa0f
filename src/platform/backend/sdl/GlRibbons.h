#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GlSceneView.h"

struct ImFont;

namespace eng {

class Engine;
class GlTextureCache;
class Log;
class TextMesh;
class TrailRenderer;

// The trails and the 3D texts of one camera's picture: laid out into coloured, textured triangles
// on the CPU, then drawn in one go, blended over the scene.
class GlRibbons {
public:
    // The font that 3D texts are set in, with its picture.
    struct Glyphs {
        const ImFont* font = nullptr;
        GLuint texture = 0;
    };

    GlRibbons(GlFlavour flavour, Log& log);
    ~GlRibbons();
    GlRibbons(const GlRibbons&) = delete;
    GlRibbons& operator=(const GlRibbons&) = delete;

    // The active ones of them, into the buffers of picture `camera` (each camera of a frame has
    // its own: writing into a buffer the frame already draws from makes the driver wait).
    void draw(Engine& engine, const std::vector<TrailRenderer*>& trails, const std::vector<TextMesh*>& texts,
              const GlSceneView& view, GlTextureCache& textures, const Glyphs& glyphs, size_t camera);

private:
    struct RibbonVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Buffers {
        GLuint ribbonVao = 0, ribbonVbo = 0;
    };
    // Triangles of the ribbons with one picture, in the frame's ribbon buffer.
    struct RibbonRun {
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    const Buffers& buffersFor(size_t camera);
    void layTrails(Engine& engine, const std::vector<TrailRenderer*>& trails, const GlSceneView& view,
                   GlTextureCache& textures);
    void layTexts(const std::vector<TextMesh*>& texts, const Glyphs& glyphs);
    void endRun(GLuint texture, size_t first);
    void drawRibbons(const GlSceneView& view, const Buffers& buffers);

    GlProgram ribbon_;
    std::vector<Buffers> buffers_;
    // Kept from frame to frame: no allocation per frame.
    std::vector<RibbonVertex> scratch_;
    std::vector<RibbonRun> runs_;
};

}  // namespace eng
