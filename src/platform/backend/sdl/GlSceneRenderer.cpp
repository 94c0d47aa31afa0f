#include "platform/backend/sdl/GlSceneRenderer.h"

#include <sched.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlShaders.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/TextMesh.h"

namespace eng {

namespace {

void setMat4(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint at, const glm::vec3& v) { glUniform3fv(at, 1, glm::value_ptr(v)); }


}  // namespace

GlSceneRenderer::GlSceneRenderer(GlFlavour flavour, Log& log) : batches_(flavour, log), ribbons_(flavour, log) {
    // Every picture draws meshes; the sky and the ribbons (trails, 3D texts) are built when first
    // drawn.
    ready_ = batches_.ready();
    sky_.define(flavour, "sky", shaders::kSkyVertex, shaders::kSkyFragment, log);
    glGenVertexArrays(1, &emptyVao_);
    // A software rasteriser fills the pixels of what was sent while the rest of the picture is still
    // being sent, instead of after it, on the cores the game leaves free meanwhile.
#ifdef __linux__
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int cores = sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 1;
#else
    const int cores = 1;  // a browser's GL runs in a process of its own
#endif
    batches_.setFlushEvery(flushEveryFor(cores));
}

long GlSceneRenderer::flushEveryFor(int cores) {
    // On two cores the rasteriser's threads and the game's share them: one flush in the middle of
    // the picture keeps the second core busy while the game sends the rest (a race: 15-25% more
    // frames than with none, more flushes cost more than they gain). With one core nothing runs
    // meanwhile, and each flush only costs.
    if (cores >= kManyCores) return kFlushEvery;
    return cores >= 2 ? kFlushEveryOnFewCores : 0;
}

GlSceneRenderer::~GlSceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
}


const GlSceneRenderer::Parts& GlSceneRenderer::kinds(const Engine& engine) {
    // The scene holds thousands of components, most of them mesh renderers told apart by their
    // exact type without a cast; telling the rest apart takes casts, so it is done again only when
    // components, objects or parent links come or go. Who is active changes without that, so the
    // lists keep the inactive ones too.
    if (kindsOf_ == &engine && kindsVersion_ == engine.structureVersion()) return kinds_;
    kindsOf_ = &engine;
    kindsVersion_ = engine.structureVersion();
    kinds_ = {};
    for (Component* c : engine.FindObjectsOfType<Component>(true)) {
        const std::type_info& type = typeid(*c);
        if (type == typeid(MeshRenderer)) kinds_.meshes.push_back(static_cast<MeshRenderer*>(c));
        else if (type == typeid(Camera)) kinds_.cameras.push_back(static_cast<Camera*>(c));
        else if (auto* trail = dynamic_cast<TrailRenderer*>(c)) kinds_.trails.push_back(trail);
        else if (auto* text = dynamic_cast<TextMesh*>(c)) kinds_.texts.push_back(text);
        else if (auto* blur = dynamic_cast<MotionBlur*>(c)) kinds_.blurs.push_back(blur);
    }
    return kinds_;
}

void GlSceneRenderer::gather(const Engine& engine) {
    const Parts& all = kinds(engine);
    auto active = [](auto& from, auto& to) {
        to.clear();
        for (auto* c : from)
            if (!c->destroyed() && c->gameObject().activeInHierarchy()) to.push_back(c);
    };
    active(all.cameras, parts_.cameras);
    active(all.meshes, parts_.meshes);
    active(all.trails, parts_.trails);
    active(all.texts, parts_.texts);
}

Camera* GlSceneRenderer::draw(Engine& engine, glm::ivec2 size, GlTextureCache& textures, GlMeshCache& meshes,
                              const Glyphs& glyphs) {
    gather(engine);
    std::vector<Camera*> cameras;
    for (Camera* c : parts_.cameras)
        if (c->enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    stats_ = {};
    if (cameras.empty() || !ready_) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return nullptr;
    }
    RenderSettings& settings = renderSettings(engine);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const SkyColours sky = skyColours(settings, textures);
    for (Camera*& camera : cameras) {
        const bool skyDrawn = camera->clearFlags == Camera::ClearFlags::Skybox && settings.skybox;
        // Where the sky below the horizon is all haze, the clear paints that haze and the sky's
        // rows wholly below the horizon are left out: the road and the ground hide most of them, yet
        // a software rasteriser still visits every pixel of what is drawn.
        const bool hazeBelow = skyDrawn && sky.ground == sky.horizon;
        const glm::vec3 bg = hazeBelow ? sky.horizon : glm::vec3(camera->clearColor);
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        GlSceneView view{};
        const glm::mat4 projection = camera->projection(aspect);
        view.viewProjection = projection * camera->view();
        view.pixelsPerUnitAt1 = projection[1][1] * 0.5f * static_cast<float>(size.y);
        view.lodScale = kLodPixelsPerUnitAt1 / std::max(view.pixelsPerUnitAt1, 1e-3f);
        const Transform& t = camera->transform();
        view.eye = t.position();
        view.right = t.right();
        view.up = t.up();
        view.forward = t.forward();
        view.fogDensity = settings.fog ? std::max(settings.fogDensity, 0.0f) : 0.0f;
        view.fogColor = settings.fogFromSky && settings.skybox ? sky.horizon : glm::vec3(settings.fogColor);
        view.fogEnd = settings.fogHidesBeyond();
        view.ambient = glm::vec3(settings.ambientLight);

        // The sky goes behind the solid meshes, only where none of them is (it is drawn at the far
        // plane after them), and before the see-through ones, which blend over it.
        const auto picture = static_cast<size_t>(&camera - cameras.data());
        batches_.collect(parts_.meshes, view, textures, meshes, picture);
        batches_.draw(true, stats_, census_);
        if (skyDrawn) drawSky(sky, view, hazeBelow);
        batches_.draw(false, stats_, census_);
        const auto drawRibbons = [&] { ribbons_.draw(engine, parts_.trails, parts_.texts, view, textures, glyphs, picture); };
        if (census_) census_->countPart("Trails and texts", drawRibbons, false);
        else drawRibbons();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return cameras.back();
}

GlSceneRenderer::SkyColours GlSceneRenderer::skyColours(const RenderSettings& settings, GlTextureCache& textures) {
    SkyColours c;
    if (!settings.skybox) return c;
    const Material& sky = *settings.skybox;
    glm::vec3 base(sky.color);
    if (sky.mainTexture) base *= glm::vec3(textures.get(sky.mainTexture).average);
    c.zenith = base;
    c.horizon = glm::mix(base, glm::vec3(1.0f), 0.55f);
    // In fog the world's far edge is lost in the haze: below the horizon too the sky is the haze.
    c.ground = settings.fog && settings.fogFromSky ? c.horizon : base * 0.45f;
    return c;
}

int GlSceneRenderer::skyRowsBelowHorizon(const glm::mat4& inverseViewProjection, const glm::vec3& eye) {
    // The sky's vertex shader looks along the same directions; a row is left out only when every
    // corner of it looks down, counted up from the bottom of the screen.
    for (int row = 0; row <= kSkyRows; ++row) {
        const float y = static_cast<float>(row) / static_cast<float>(kSkyRows) * 2.0f - 1.0f;
        for (int column = 0; column <= kSkyColumns; ++column) {
            const float x = static_cast<float>(column) / static_cast<float>(kSkyColumns) * 2.0f - 1.0f;
            const glm::vec4 far = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
            // A looking-up edge ends the run: the rows below it are the ones wholly below. A
            // degenerate view (w of 0 or not a number) leaves the whole sky in.
            if (!(far.w != 0.0f) || !((glm::vec3(far) / far.w - eye).y < 0.0f)) return std::max(row - 1, 0);
        }
    }
    return kSkyRows;
}

void GlSceneRenderer::drawSky(const SkyColours& colours, const GlSceneView& view, bool hazeBelow) {
    const glm::mat4 inverseViewProjection = glm::inverse(view.viewProjection);
    const int skippedRows = hazeBelow ? skyRowsBelowHorizon(inverseViewProjection, view.eye) : 0;
    if (skippedRows >= kSkyRows || !sky_.ensure()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    sky_.use();
    setMat4(sky_.uniform("uInverseViewProjection"), inverseViewProjection);
    setVec3(sky_.uniform("uEye"), view.eye);
    setVec3(sky_.uniform("uZenith"), colours.zenith);
    setVec3(sky_.uniform("uHorizon"), colours.horizon);
    setVec3(sky_.uniform("uGround"), colours.ground);
    glUniform2f(sky_.uniform("uCells"), static_cast<float>(kSkyColumns), static_cast<float>(kSkyRows));
    glBindVertexArray(emptyVao_);
    const auto draw = [skippedRows] {
        glDrawArrays(GL_TRIANGLES, kSkyColumns * skippedRows * 6, kSkyColumns * (kSkyRows - skippedRows) * 6);
    };
    if (census_) census_->countPart("Sky", draw);
    else draw();
    glDepthMask(GL_TRUE);
}





}  // namespace eng
