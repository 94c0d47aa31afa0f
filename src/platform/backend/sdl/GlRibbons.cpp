/*
 * Lays trails and 3D texts out as triangles on the CPU and draws them blended over the scene.
 * draw() empties the shared scratch_ and runs_, the two lay functions append vertices to scratch_,
 * and endRun() records which stretch of them uses which texture. drawRibbons() then uploads
 * scratch_ once into the buffer of that camera and issues one draw call per run. Runs are drawn in
 * the order they were laid, trails before texts.
 */
#include "platform/backend/sdl/GlRibbons.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include "platform/backend/sdl/GlShaders.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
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
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following bytes.
    // The bytes C3 A9 give 3, then 3 * 64 + 41 = 233, which is é.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read again as the start of the next
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

GlRibbons::GlRibbons(GlFlavour flavour, Log& log) {
    ribbon_.define(flavour, "ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, log);
}

GlRibbons::~GlRibbons() {
    for (const Buffers& b : buffers_) {
        glDeleteVertexArrays(1, &b.ribbonVao);
        glDeleteBuffers(1, &b.ribbonVbo);
    }
}

void GlRibbons::draw(Engine& engine, const std::vector<TrailRenderer*>& trails, const std::vector<TextMesh*>& texts,
                     const GlSceneView& view, GlTextureCache& textures, const Glyphs& glyphs, size_t camera) {
    // Must come first: both lists keep the previous call's contents, and the runs index into
    // scratch_.
    scratch_.clear();
    runs_.clear();
    layTrails(engine, trails, view, textures);
    layTexts(texts, glyphs);
    if (runs_.empty()) return;
    drawRibbons(view, buffersFor(camera));
}

const GlRibbons::Buffers& GlRibbons::buffersFor(size_t camera) {
    // Fills every slot up to the index, so asking for camera 2 first makes three pairs. The
    // returned reference holds only until the list grows again.
    while (buffers_.size() <= camera) {
        Buffers b;
        glGenVertexArrays(1, &b.ribbonVao);
        glGenBuffers(1, &b.ribbonVbo);
        glBindVertexArray(b.ribbonVao);
        glBindBuffer(GL_ARRAY_BUFFER, b.ribbonVbo);
        const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
        glEnableVertexAttribArray(0);
        // The attribute pointers record the buffer bound at this moment, so the vertex array and
        // the buffer are bound before them. Later uploads keep the same buffer name, and the
        // layout stays valid.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
        glBindVertexArray(0);
        buffers_.push_back(b);
    }
    return buffers_[camera];
}

void GlRibbons::drawRibbons(const GlSceneView& view, const Buffers& buffers) {
    if (runs_.empty() || !ribbon_.ensure()) return;
    ribbon_.use();
    setMat4(ribbon_.uniform("uViewProjection"), view.viewProjection);
    glUniform1f(ribbon_.uniform("uFogDensity"), view.fogDensity);
    setVec3(ribbon_.uniform("uFogColor"), view.fogColor);
    glUniform1i(ribbon_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(buffers.ribbonVao);
    // One upload for all of them: writing again into a buffer the frame already draws from would
    // make the driver finish drawing everything so far first.
    glBindBuffer(GL_ARRAY_BUFFER, buffers.ribbonVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(RibbonVertex)), scratch_.data(),
                 GL_STREAM_DRAW);
    // The scene's depth hides ribbons behind it, but ribbons write no depth themselves, so
    // overlapping ones blend instead of cutting pieces out of each other. Culling is off because a
    // strip may wind either way.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const RibbonRun& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    // Put back because a depth clear obeys this mask too: left off, the next clear would keep the
    // old depths.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRibbons::endRun(GLuint texture, size_t first) {
    // A trail or text pass that added nothing makes no run. With first = 12 and 30 vertices now
    // laid, the run covers 18 from vertex 12.
    if (scratch_.size() > first)
        runs_.push_back({texture, static_cast<GLint>(first), static_cast<GLsizei>(scratch_.size() - first)});
}

void GlRibbons::layTrails(Engine& engine, const std::vector<TrailRenderer*>& trails, const GlSceneView& view,
                          GlTextureCache& textures) {
    const float now = engine.time().time();
    for (TrailRenderer* trail : trails) {
        if (!trail->isActiveAndEnabled()) continue;
        struct P {
            glm::vec3 at;
            float age;  // 0 at the object, 1 where the trail ends
        };
        std::vector<P> points;
        // The floor keeps a trail time of zero from dividing by zero. With a time of 2, a point
        // laid 0.5 s ago has age 0.25.
        const float life = std::max(trail->time, 1e-3f);
        for (const auto& p : trail->points()) points.push_back({p.position, std::clamp((now - p.laidAt) / life, 0.0f, 1.0f)});
        const glm::vec3 head = trail->transform().position();
        // While emitting, the ribbon is extended to the object's present position. A head that
        // coincides with the last point is left out, as it would add a segment without length.
        if (trail->emitting && (points.empty() || glm::distance(points.back().at, head) > 1e-4f))
            points.push_back({head, 0.0f});
        if (points.size() < 2) continue;

        glm::vec4 color = trail->color;
        GLuint texture = textures.white().id;
        if (trail->material) {
            color *= trail->material->color;
            texture = textures.get(trail->material->mainTexture).id;
        }
        const size_t first = scratch_.size();
        // Finds the two border points at point i. The direction runs between its neighbours (or
        // from the point itself at either end), so adjoining segments share the same border and
        // leave no gap. The cross product with the line to the eye turns the strip's flat side to
        // the camera; where that vanishes, the camera's right is used. With widths 1 to 0 and age
        // 0.25 the strip is 0.75 wide, 0.375 to each side, at three quarters of its opacity.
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
            // Two triangles per segment, so n points give 6 * (n - 1) vertices. The texture's u
            // follows the age along the trail and v goes across it.
            scratch_.insert(scratch_.end(), {{l0, {u0, 0}, c0}, {r0, {u0, 1}, c0}, {r1, {u1, 1}, c1},
                                             {l0, {u0, 0}, c0}, {r1, {u1, 1}, c1}, {l1, {u1, 0}, c1}});
        }
        // One run per trail, since each may have its own texture.
        endRun(texture, first);
    }
}

void GlRibbons::layTexts(const std::vector<TextMesh*>& texts, const Glyphs& glyphs) {
    if (!glyphs.font || !glyphs.texture) return;
    const ImFont& font = *glyphs.font;
    // All texts share the font's texture, so a single run holds them all.
    const size_t first = scratch_.size();
    for (TextMesh* tm : texts) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        const float lineHeight = tm->characterSize * TextMesh::kLineHeight;
        // Scales the font's own units to the text's local units.
        const float s = lineHeight / font.FontSize;
        const glm::mat4 model = tm->transform().localToWorldMatrix();
        const int lines = TextMesh::lineCount(tm->text);
        // Centres the block vertically on the object: two lines of height 0.5 start at 0.5 and 0.
        float top = lines * lineHeight * 0.5f;
        size_t start = 0;
        // The <= lets a text ending in a line break yield its last, empty line; start then passes
        // the size and the loop ends.
        while (start <= tm->text.size()) {
            size_t end = tm->text.find('\n', start);
            if (end == std::string::npos) end = tm->text.size();
            const std::string line = tm->text.substr(start, end - start);
            float width = 0.0f;
            // A first pass measures the line, so that the pen can start half its width left of the
            // centre.
            for (size_t i = 0; i < line.size();) width += font.FindGlyph(static_cast<ImWchar>(nextCodePoint(line, i)))->AdvanceX * s;
            float pen = -width * 0.5f;
            for (size_t i = 0; i < line.size();) {
                const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(nextCodePoint(line, i)));
                if (!g) continue;
                if (g->Visible) {
                    // Glyph y grows downwards and local y upwards, hence the minus. The pen is
                    // captured by reference, so corners must be taken before it advances.
                    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(pen + x * s, top - y * s, 0, 1)); };
                    const glm::vec3 p00 = at(g->X0, g->Y0), p10 = at(g->X1, g->Y0), p11 = at(g->X1, g->Y1),
                                    p01 = at(g->X0, g->Y1);
                    const glm::vec4 c = tm->color;
                    scratch_.insert(scratch_.end(), {{p00, {g->U0, g->V0}, c}, {p10, {g->U1, g->V0}, c},
                                                     {p11, {g->U1, g->V1}, c}, {p00, {g->U0, g->V0}, c},
                                                     {p11, {g->U1, g->V1}, c}, {p01, {g->U0, g->V1}, c}});
                }
                // Blank glyphs such as spaces lay no quad but still move the pen.
                pen += g->AdvanceX * s;
            }
            top -= lineHeight;
            start = end + 1;
        }
    }
    endRun(glyphs.texture, first);
}

}  // namespace eng
