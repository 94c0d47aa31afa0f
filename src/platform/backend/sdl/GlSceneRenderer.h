#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/GlFillCounter.h"
#include "platform/backend/sdl/GlMeshBatches.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GlRibbons.h"
#include "platform/backend/sdl/GlSceneView.h"

namespace eng {

class Camera;
class Engine;
class MeshRenderer;
class MotionBlur;
class TextMesh;
class TrailRenderer;
class GlMeshCache;
class GlTextureCache;
class Log;
class RenderSettings;

// Draws the 3D scene for every active camera, lowest depth first, into the bound framebuffer: every
// visible mesh (solid ones first, then the sky where none of them is, then see-through ones from
// far to near; which and how: GlMeshBatches), then the trails and the 3D texts (GlRibbons).
class GlSceneRenderer {
public:
    // The font that 3D texts are set in, with its picture.
    using Glyphs = GlRibbons::Glyphs;

    GlSceneRenderer(GlFlavour flavour, Log& log);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool ready() const { return ready_; }

    // What the latest draw() sent to the driver: mesh calls made, the triangles in them, and the
    // changes of program, picture or face turn between those calls.
    using Stats = GlMeshBatches::Stats;
    const Stats& stats() const { return stats_; }
    // With a counter, the next draws count their fill by part: each mesh group under its mesh's
    // name, the sky, the trails and texts (GlFillCounter::beginPart).
    void countFillByPart(GlFillCounter* census) { census_ = census; }
    // How many of the sky's rows, from the bottom of the screen, look wholly below the horizon.
    static int skyRowsBelowHorizon(const glm::mat4& inverseViewProjection, const glm::vec3& eye);
    // Draws into the bound framebuffer, which is `size` pixels. Returns the camera drawn last (the
    // one on top), or nullptr when no camera is active (the picture is then the clear colour).
    Camera* draw(Engine& engine, glm::ivec2 size, GlTextureCache& textures, GlMeshCache& meshes, const Glyphs& glyphs);
    // The scene's motion blurs, active or not (each says whether it is).
    const std::vector<MotionBlur*>& motionBlurs(const Engine& engine) { return kinds(engine).blurs; }

private:
    // The sky's grid: fine across the height, where its colours change.
    static constexpr int kSkyColumns = 4;
    static constexpr int kSkyRows = 32;
    // pixelsPerUnitAt1 of the picture that meshes' stand-in distances are given for: 720 rows with
    // a 60-degree view (360 / tan 30 degrees).
    static constexpr float kLodPixelsPerUnitAt1 = 623.54f;
    // Triangles sent between two flushes of the drawing commands: with kManyCores or more, often;
    // on fewer (but more than one), about once in a race's picture.
    static constexpr long kFlushEvery = 4000;
    static constexpr long kFlushEveryOnFewCores = 8000;
    static constexpr int kManyCores = 4;
    // The triangles between flushes for a game that may use `cores` cores; 0: only at the frame's end.
    static long flushEveryFor(int cores);

    // The sky's gradient: overhead, at the horizon and below it.
    struct SkyColours {
        glm::vec3 zenith{0.5f}, horizon{0.5f}, ground{0.5f};
    };

    static SkyColours skyColours(const RenderSettings& settings, GlTextureCache& textures);

    // What the picture is made of: the scene's components of each kind the picture needs.
    struct Parts {
        std::vector<Camera*> cameras;
        std::vector<MeshRenderer*> meshes;
        std::vector<TrailRenderer*> trails;
        std::vector<TextMesh*> texts;
        std::vector<MotionBlur*> blurs;
    };
    // All of them, active or not, sorted out again only when the scene's make-up changes.
    const Parts& kinds(const Engine& engine);
    // The active ones of `kinds`, for this frame's picture.
    void gather(const Engine& engine);

    // Draws the sky; with `hazeBelow` (the clear painted the haze) only its rows that look up.
    void drawSky(const SkyColours& colours, const GlSceneView& view, bool hazeBelow);

    GlMeshBatches batches_;
    GlRibbons ribbons_;
    GlProgram sky_;
    GLuint emptyVao_ = 0;
    // Kept from frame to frame: no allocation per frame.
    Parts parts_;
    Parts kinds_;
    const Engine* kindsOf_ = nullptr;
    uint64_t kindsVersion_ = 0;
    Stats stats_;
    GlFillCounter* census_ = nullptr;
    bool ready_ = false;
};

}  // namespace eng
