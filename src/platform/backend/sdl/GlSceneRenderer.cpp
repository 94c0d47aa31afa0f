#include "platform/backend/sdl/GlSceneRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlShaders.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/TextMesh.h"

namespace eng {

namespace {

void setMat4(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint at, const glm::vec3& v) { glUniform3fv(at, 1, glm::value_ptr(v)); }

// Next code point of a UTF-8 text; a broken byte reads as '?'.
unsigned nextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    unsigned cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

GlSceneRenderer::GlSceneRenderer(GlFlavour flavour, Log& log) {
    ready_ = mesh_.build(flavour, "mesh", shaders::kMeshVertex, shaders::kMeshFragment, log) &&
             sky_.build(flavour, "sky", shaders::kSkyVertex, shaders::kSkyFragment, log) &&
             ribbon_.build(flavour, "ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, log);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
    glBindVertexArray(0);
}

GlSceneRenderer::~GlSceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &ribbonVao_);
    glDeleteBuffers(1, &ribbonVbo_);
}

GlSceneRenderer::Frustum GlSceneRenderer::Frustum::of(const glm::mat4& m) {
    // The six planes of a view-projection matrix (Gribb and Hartmann), normalised.
    const glm::mat4 t = glm::transpose(m);
    Frustum f;
    f.planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : f.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
    return f;
}

bool GlSceneRenderer::Frustum::touches(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

Camera* GlSceneRenderer::draw(Engine& engine, glm::ivec2 size, GlTextureCache& textures, GlMeshCache& meshes,
                              const Glyphs& glyphs) {
    std::vector<Camera*> cameras;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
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
    const RenderSettings* settings = engine.service<RenderSettings>();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    for (Camera* camera : cameras) {
        const glm::vec4 bg = camera->clearColor;
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        View view{};
        const glm::mat4 projection = camera->projection(aspect);
        view.viewProjection = projection * camera->view();
        view.pixelsPerUnitAt1 = projection[1][1] * 0.5f * static_cast<float>(size.y);
        const Transform& t = camera->transform();
        view.eye = t.position();
        view.right = t.right();
        view.up = t.up();
        view.fogDensity = settings && settings->fog ? std::max(settings->fogDensity, 0.0f) : 0.0f;
        view.fogColor = settings ? glm::vec3(settings->fogColor) : glm::vec3(0.5f);

        if (camera->clearFlags == Camera::ClearFlags::Skybox && settings && settings->skybox)
            drawSky(engine, *camera, view, textures);
        drawMeshes(engine, view, textures, meshes);
        drawTrails(engine, view, textures);
        drawTexts(engine, view, glyphs);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return cameras.back();
}

void GlSceneRenderer::drawSky(Engine& engine, const Camera&, const View& view, GlTextureCache& textures) {
    const Material& sky = *engine.service<RenderSettings>()->skybox;
    glm::vec3 base(sky.color);
    if (sky.mainTexture) base *= glm::vec3(textures.get(sky.mainTexture).average);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    sky_.use();
    setMat4(sky_.uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
    setVec3(sky_.uniform("uEye"), view.eye);
    setVec3(sky_.uniform("uZenith"), base);
    setVec3(sky_.uniform("uHorizon"), glm::mix(base, glm::vec3(1.0f), 0.55f));
    setVec3(sky_.uniform("uGround"), base * 0.45f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::drawMeshes(Engine& engine, const View& view, GlTextureCache& textures, GlMeshCache& meshes) {
    const RenderSettings* settings = engine.service<RenderSettings>();
    mesh_.use();
    setMat4(mesh_.uniform("uViewProjection"), view.viewProjection);
    setVec3(mesh_.uniform("uSunDirection"), glm::normalize(kSunDirection));
    setVec3(mesh_.uniform("uAmbient"), settings ? glm::vec3(settings->ambientLight) : glm::vec3(0.2f));
    setVec3(mesh_.uniform("uEye"), view.eye);
    glUniform1f(mesh_.uniform("uFogDensity"), view.fogDensity);
    setVec3(mesh_.uniform("uFogColor"), view.fogColor);
    glUniform1i(mesh_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint model = mesh_.uniform("uModel"), normal = mesh_.uniform("uNormalMatrix"),
                color = mesh_.uniform("uColor");

    // What is outside the view or smaller than about a pixel is not drawn; the rest is drawn grouped
    // by mesh and picture, so that the driver changes its state as little as it can.
    const Frustum frustum = Frustum::of(view.viewProjection);
    opaque_.clear();
    seeThrough_.clear();
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!r->visible()) continue;
        const GlMeshCache::Entry* entry = meshes.get(r->mesh);
        if (!entry) continue;
        Item it{0.0f, r->transform().localToWorldMatrix(), entry, 0, r->material->color, false};
        const glm::mat3 linear(it.model);
        const float det = glm::determinant(linear);
        // A squashed-flat object (scale 0) has no visible surface.
        if (det == 0.0f) continue;
        const glm::vec3 centre(it.model * glm::vec4(entry->centre, 1.0f));
        const float grow = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        const float radius = entry->radius * grow;
        if (!frustum.touches(centre, radius)) continue;
        const float distance = glm::distance(view.eye, centre);
        if (distance > radius && radius * view.pixelsPerUnitAt1 < kSmallestPixels * distance) continue;
        const GlTextureCache::Entry& tex = textures.get(r->material->mainTexture);
        it.texture = tex.id;
        it.mirrored = det < 0.0f;
        if (it.color.w < 0.999f || tex.translucent) {
            it.distance = distance;
            seeThrough_.push_back(it);
        } else {
            opaque_.push_back(it);
        }
    }

    GLuint boundVao = 0, boundTexture = 0;
    int frontFace = -1;
    auto drawItem = [&](const Item& it) {
        const int face = it.mirrored ? GL_CCW : GL_CW;
        // Mirrored objects turn their triangles round.
        if (face != frontFace) glFrontFace(static_cast<GLenum>(frontFace = face));
        setMat4(model, it.model);
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(glm::mat3(it.model))));
        glUniform4fv(color, 1, glm::value_ptr(it.color));
        if (it.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = it.texture);
        if (it.mesh->vao != boundVao) glBindVertexArray(boundVao = it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.draws;
        stats_.triangles += it.mesh->indexCount / 3;
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.mesh->vao != b.mesh->vao ? a.mesh->vao < b.mesh->vao : a.texture < b.texture;
    });
    for (const Item& it : opaque_) drawItem(it);
    if (!seeThrough_.empty()) {
        std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& it : seeThrough_) drawItem(it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlSceneRenderer::drawRibbon(const std::vector<RibbonVertex>& triangles, GLuint texture, const View& view) {
    if (triangles.empty()) return;
    ribbon_.use();
    setMat4(ribbon_.uniform("uViewProjection"), view.viewProjection);
    setVec3(ribbon_.uniform("uEye"), view.eye);
    glUniform1f(ribbon_.uniform("uFogDensity"), view.fogDensity);
    setVec3(ribbon_.uniform("uFogColor"), view.fogColor);
    glUniform1i(ribbon_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(RibbonVertex)), triangles.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlSceneRenderer::drawTrails(Engine& engine, const View& view, GlTextureCache& textures) {
    const float now = engine.time().time();
    for (TrailRenderer* trail : engine.FindObjectsOfType<TrailRenderer>()) {
        if (!trail->isActiveAndEnabled()) continue;
        struct P {
            glm::vec3 at;
            float age;  // 0 at the object, 1 where the trail ends
        };
        std::vector<P> points;
        const float life = std::max(trail->time, 1e-3f);
        for (const auto& p : trail->points()) points.push_back({p.position, std::clamp((now - p.laidAt) / life, 0.0f, 1.0f)});
        const glm::vec3 head = trail->transform().position();
        if (trail->emitting && (points.empty() || glm::distance(points.back().at, head) > 1e-4f))
            points.push_back({head, 0.0f});
        if (points.size() < 2) continue;

        glm::vec4 color = trail->color;
        GLuint texture = textures.white().id;
        if (trail->material) {
            color *= trail->material->color;
            texture = textures.get(trail->material->mainTexture).id;
        }
        scratch_.clear();
        auto edge = [&](size_t i, glm::vec3& left, glm::vec3& right, glm::vec4& c) {
            const size_t a = i == 0 ? 0 : i - 1, b = i + 1 < points.size() ? i + 1 : i;
            glm::vec3 along = points[b].at - points[a].at;
            glm::vec3 side = glm::cross(along, view.eye - points[i].at);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : view.right;
            const float width = glm::mix(trail->startWidth, trail->endWidth, points[i].age);
            left = points[i].at - side * (width * 0.5f);
            right = points[i].at + side * (width * 0.5f);
            c = glm::vec4(glm::vec3(color), color.w * (1.0f - points[i].age));
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 l0, r0, l1, r1;
            glm::vec4 c0, c1;
            edge(i, l0, r0, c0);
            edge(i + 1, l1, r1, c1);
            const float u0 = points[i].age, u1 = points[i + 1].age;
            scratch_.insert(scratch_.end(), {{l0, {u0, 0}, c0}, {r0, {u0, 1}, c0}, {r1, {u1, 1}, c1},
                                             {l0, {u0, 0}, c0}, {r1, {u1, 1}, c1}, {l1, {u1, 0}, c1}});
        }
        drawRibbon(scratch_, texture, view);
    }
}

void GlSceneRenderer::drawTexts(Engine& engine, const View& view, const Glyphs& glyphs) {
    if (!glyphs.font || !glyphs.texture) return;
    const ImFont& font = *glyphs.font;
    scratch_.clear();
    for (TextMesh* tm : engine.FindObjectsOfType<TextMesh>()) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        const float lineHeight = tm->characterSize * TextMesh::kLineHeight;
        const float s = lineHeight / font.FontSize;
        const glm::mat4 model = tm->transform().localToWorldMatrix();
        const int lines = TextMesh::lineCount(tm->text);
        float top = lines * lineHeight * 0.5f;
        size_t start = 0;
        while (start <= tm->text.size()) {
            size_t end = tm->text.find('\n', start);
            if (end == std::string::npos) end = tm->text.size();
            const std::string line = tm->text.substr(start, end - start);
            float width = 0.0f;
            for (size_t i = 0; i < line.size();) width += font.FindGlyph(static_cast<ImWchar>(nextCodePoint(line, i)))->AdvanceX * s;
            float pen = -width * 0.5f;
            for (size_t i = 0; i < line.size();) {
                const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(nextCodePoint(line, i)));
                if (!g) continue;
                if (g->Visible) {
                    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(pen + x * s, top - y * s, 0, 1)); };
                    const glm::vec3 p00 = at(g->X0, g->Y0), p10 = at(g->X1, g->Y0), p11 = at(g->X1, g->Y1),
                                    p01 = at(g->X0, g->Y1);
                    const glm::vec4 c = tm->color;
                    scratch_.insert(scratch_.end(), {{p00, {g->U0, g->V0}, c}, {p10, {g->U1, g->V0}, c},
                                                     {p11, {g->U1, g->V1}, c}, {p00, {g->U0, g->V0}, c},
                                                     {p11, {g->U1, g->V1}, c}, {p01, {g->U0, g->V1}, c}});
                }
                pen += g->AdvanceX * s;
            }
            top -= lineHeight;
            start = end + 1;
        }
    }
    drawRibbon(scratch_, glyphs.texture, view);
}

}  // namespace eng
