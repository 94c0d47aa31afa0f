#include "platform/backend/sdl/GlMeshBatches.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/backend/sdl/GlShaders.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace eng {

namespace {

void setMat4(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint at, const glm::vec3& v) { glUniform3fv(at, 1, glm::value_ptr(v)); }

// Objects whose picture would be thinner than this (half their middle extent, in pixels) are not
// drawn.
constexpr float kSmallestPixels = 1.5f;
// The copies' picture is read from this texture unit; the meshes' own pictures use unit 0.
constexpr GLint kCopiesUnit = 1;
// The vertex attribute of a group's starting number.
constexpr GLuint kStartAttribute = 11;

}  // namespace

GlMeshBatches::GlMeshBatches(GlFlavour flavour, Log& log) {
    const std::string copies = "#define COPIES_PER_ROW " + std::to_string(kCopiesPerRow) + "\n";
    ready_ = mesh_.program.build(flavour, "mesh", copies + shaders::kMeshVertex, shaders::kMeshFragment, log) &&
             plain_.program.build(flavour, "plain mesh", copies + shaders::kPlainDefine + shaders::kMeshVertex,
                                  shaders::kMeshPlainFragment, log);
    for (MeshProgram* m : {&mesh_, &plain_}) {
        const GlProgram& p = m->program;
        m->uniforms = {p.uniform("uViewProjection"), p.uniform("uSunDirection"), p.uniform("uAmbient"),
                       p.uniform("uFogDensity"), p.uniform("uFogColor"), p.uniform("uTexture"), p.uniform("uCopies")};
        if (!p.valid()) continue;
        // The samplers' units never change: set once.
        p.use();
        glUniform1i(m->uniforms.texture, 0);
        glUniform1i(m->uniforms.copies, kCopiesUnit);
        setVec3(m->uniforms.sunDirection, glm::normalize(kSunDirection));
    }
    glUseProgram(0);
    glGenBuffers(1, &starts_);
    startValues_.assign(kStartPlaces, 0);
    placeTaken_.assign(kStartPlaces, 0);
}

GlMeshBatches::~GlMeshBatches() {
    for (const Copies& c : copies_) glDeleteTextures(1, &c.texture);
    glDeleteBuffers(1, &starts_);
}

GlMeshBatches::Frustum GlMeshBatches::Frustum::of(const glm::mat4& m) {
    // The six planes of a view-projection matrix (Gribb and Hartmann), normalised.
    const glm::mat4 t = glm::transpose(m);
    Frustum f;
    f.planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : f.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
    return f;
}

bool GlMeshBatches::Frustum::touches(const glm::vec3& centre, const glm::vec3& half) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), half)) return false;
    }
    return true;
}

void GlMeshBatches::collect(const std::vector<MeshRenderer*>& renderers, const GlSceneView& view,
                            GlTextureCache& textures, GlMeshCache& meshes, size_t camera) {
    // What is outside the view or smaller than about a pixel is not drawn.
    const Frustum frustum = Frustum::of(view.viewProjection);
    opaque_.clear();
    seeThrough_.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->visible()) continue;
        const GlMeshCache::Entry* entry = meshes.get(r->mesh);
        if (!entry) continue;
        Item it{0.0f, r->transform().localToWorldMatrix(), entry, 0, r->material->color, false, &r->mesh->name};
        const glm::mat3 linear(it.model);
        const float det = glm::determinant(linear);
        // A squashed-flat object (scale 0) has no visible surface.
        if (det == 0.0f) continue;
        // The mesh's box in the world, still lined up with the axes.
        const glm::vec3 centre(it.model * glm::vec4(entry->centre, 1.0f));
        const glm::mat3 spread(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
        const glm::vec3 half = spread * entry->half;
        if (!frustum.touches(centre, half)) continue;
        it.distance = glm::distance(view.eye, centre);
        // Size against distance to the nearest point of the box: the middle of a long road is far
        // away, its nearest part is not. The size is the box's middle extent, so that a long thin row
        // of barriers counts as thin, a flat field as wide.
        const float nearest = glm::distance(view.eye, glm::clamp(view.eye, centre - half, centre + half));
        // Lost in the fog: all of it deeper in the view than the fog lets anything show.
        if (glm::dot(centre - view.eye, view.forward) - glm::dot(glm::abs(view.forward), half) > view.fogEnd) continue;
        const float a = half.x, b = half.y, c = half.z;
        const float middle = std::max(std::min(a, b), std::min(std::max(a, b), c));
        if (middle * view.pixelsPerUnitAt1 < kSmallestPixels * nearest) continue;
        // Far enough that a lighter stand-in looks the same: the box's nearest point decides, so a
        // long stretch of scenery keeps its full look while any of it is close.
        if (r->mesh->lod) {
            const std::shared_ptr<Mesh>& level = Mesh::levelFor(r->mesh, nearest * view.lodScale);
            if (level != r->mesh) {
                // A stand-in without triangles hides the mesh out there.
                it.mesh = meshes.get(level);
                if (!it.mesh) continue;
            }
        }
        const GlTextureCache::Entry& tex = textures.get(r->material->mainTexture);
        it.texture = tex.id;
        it.mirrored = det < 0.0f;
        (it.color.w < 0.999f || tex.translucent ? seeThrough_ : opaque_).push_back(it);
    }

    // Solid meshes in groups of one mesh and one picture, each group drawn in one call (ordered
    // below). See-through ones from far to near.
    const GLuint white = textures.white().id;
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.mesh->vao != b.mesh->vao) return a.mesh->vao < b.mesh->vao;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.distance < b.distance;
    });
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    copyData_.clear();
    opaqueBatches_.clear();
    seeThroughBatches_.clear();
    group(opaque_, opaqueBatches_);
    group(seeThrough_, seeThroughBatches_);
    for (Batch& b : opaqueBatches_) b.plain = b.texture == white;
    for (Batch& b : seeThroughBatches_) b.plain = b.texture == white;
    // A change of program, picture or face turn makes a software rasteriser flush what it has
    // queued and set itself up again: the plain batches go first, then the pictured ones by
    // picture, each run nearest first so that what they hide is not shaded.
    std::stable_sort(opaqueBatches_.begin(), opaqueBatches_.end(), [](const Batch& a, const Batch& b) {
        if (a.plain != b.plain) return a.plain > b.plain;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.nearest < b.nearest;
    });
    if (copyData_.empty()) return;
    gatherFacing(view, meshes);
    placeStarts();
    uploadCopies(camera);
    // The view's part of both programs, for the solid and the see-through groups alike.
    for (const MeshProgram* m : {&mesh_, &plain_}) {
        m->program.use();
        const auto& u = m->uniforms;
        setMat4(u.viewProjection, view.viewProjection);
        setVec3(u.ambient, view.ambient);
        glUniform1f(u.fogDensity, view.fogDensity);
        setVec3(u.fogColor, view.fogColor);
    }
}

void GlMeshBatches::group(const std::vector<Item>& items, std::vector<Batch>& out) {
    auto sameGroup = [](const Item& a, const Item& b) {
        return a.mirrored == b.mirrored && a.mesh->vao == b.mesh->vao && a.texture == b.texture;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || !sameGroup(items[i], items[i - 1]))
            out.push_back({items[i].mesh, items[i].texture, items[i].mirrored, false,
                           static_cast<GLsizei>(copyData_.size()), 0, items[i].distance, -1, items[i].name});
        Batch& b = out.back();
        ++b.count;
        b.nearest = std::min(b.nearest, items[i].distance);
        Copy in;
        std::copy_n(glm::value_ptr(items[i].model), 16, in.model);
        std::copy_n(glm::value_ptr(items[i].color), 4, in.color);
        copyData_.push_back(in);
    }
}

void GlMeshBatches::placeStarts() {
    ++picture_;
    // As many places as groups at least: every group has one of its own.
    const size_t groups = opaqueBatches_.size() + seeThroughBatches_.size();
    if (groups > startValues_.size()) {
        startValues_.resize(groups, 0);
        placeTaken_.resize(groups, 0);
    }
    const auto places = static_cast<GLint>(startValues_.size());
    auto take = [&](Batch& b, GLint place) {
        b.place = place;
        placeTaken_[static_cast<size_t>(place)] = picture_;
        startValues_[static_cast<size_t>(place)] = b.first;
    };
    // First the places the vertex arrays already point at, so that a picture like the last one
    // re-points none; then free places, round the buffer, for the rest.
    for (auto* batches : {&opaqueBatches_, &seeThroughBatches_})
        for (Batch& b : *batches) {
            const GLint at = b.mesh->startPlace;
            if (at >= 0 && at < places && placeTaken_[static_cast<size_t>(at)] != picture_) take(b, at);
        }
    for (auto* batches : {&opaqueBatches_, &seeThroughBatches_})
        for (Batch& b : *batches) {
            if (b.place >= 0) continue;
            while (placeTaken_[static_cast<size_t>(nextPlace_)] == picture_) nextPlace_ = (nextPlace_ + 1) % places;
            take(b, nextPlace_);
        }
    glBindBuffer(GL_ARRAY_BUFFER, starts_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(startValues_.size() * sizeof(GLint)), startValues_.data(),
                 GL_STREAM_DRAW);
}

void GlMeshBatches::gatherFacing(const GlSceneView& view, GlMeshCache& meshes) {
    sentIndices_.clear();
    for (auto* batches : {&opaqueBatches_, &seeThroughBatches_})
        for (Batch& b : *batches) {
            // The camera in each copy's own frame, where the mesh's planes are.
            eyes_.clear();
            for (GLsizei k = b.first; k < b.first + b.count; ++k)
                eyes_.emplace_back(glm::inverse(glm::make_mat4(copyData_[static_cast<size_t>(k)].model)) * glm::vec4(view.eye, 1.0f));
            b.firstIndex = sentIndices_.size();
            b.indexCount = 3 * static_cast<GLsizei>(b.mesh->faces.appendSeenFrom(eyes_, sentIndices_));
        }
    // Made anew for each picture: the driver keeps what an earlier picture of the frame still draws.
    glBindBuffer(GL_COPY_WRITE_BUFFER, meshes.sentIndices());
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(sentIndices_.size() * sizeof(uint32_t)), sentIndices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void GlMeshBatches::uploadCopies(size_t camera) {
    // Each camera of a frame has its own picture: writing into one the frame already draws from
    // makes the driver wait.
    if (copies_.size() <= camera) copies_.resize(camera + 1);
    Copies& c = copies_[camera];
    const int rows = static_cast<int>((copyData_.size() + kCopiesPerRow - 1) / kCopiesPerRow);
    // Whole rows are sent: the last one is filled up.
    copyData_.resize(static_cast<size_t>(rows) * kCopiesPerRow, Copy{});
    glActiveTexture(GL_TEXTURE0 + kCopiesUnit);
    if (!c.texture) {
        glGenTextures(1, &c.texture);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        // Read texel by texel: a float picture is not filtered.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, c.texture);
    }
    constexpr GLsizei width = kCopiesPerRow * kTexelsPerCopy;
    if (rows > c.rows) {
        // Room for twice as many: a race's count of copies drifts up and down a little.
        c.rows = std::max(rows, c.rows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, c.rows, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, copyData_.data());
    glActiveTexture(GL_TEXTURE0);
}

void GlMeshBatches::draw(bool solid, Stats& stats, GlFillCounter* census) {
    const std::vector<Batch>& batches = solid ? opaqueBatches_ : seeThroughBatches_;
    if (batches.empty()) return;
    const GlProgram* current = nullptr;
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (solid) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    // A vertex array's starting number is pointed into this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, starts_);
    GLuint boundVao = 0, boundTexture = 0;
    int frontFace = -1;
    for (const Batch& b : batches) {
        // None of its triangles faces the camera: with back faces culled it would draw nothing.
        if (b.indexCount == 0) continue;
        // Mirrored objects turn their triangles round.
        const int face = b.mirrored ? GL_CCW : GL_CW;
        if (face != frontFace) {
            if (frontFace != -1) ++stats.switches;
            glFrontFace(static_cast<GLenum>(frontFace = face));
        }
        const GlProgram* wanted = b.plain ? &plain_.program : &mesh_.program;
        if (wanted != current) {
            if (current) ++stats.switches;
            (current = wanted)->use();
        }
        if (!b.plain && b.texture != boundTexture) {
            ++stats.switches;
            glBindTexture(GL_TEXTURE_2D, boundTexture = b.texture);
        }
        if (b.mesh->vao != boundVao) glBindVertexArray(boundVao = b.mesh->vao);
        if (b.mesh->startPlace != b.place) {
            if (b.mesh->startPlace < 0) {
                glEnableVertexAttribArray(kStartAttribute);
                glVertexAttribDivisor(kStartAttribute, kOneForAllCopies);
            }
            glVertexAttribIPointer(kStartAttribute, 1, GL_INT, 0,
                                   reinterpret_cast<const void*>(static_cast<size_t>(b.place) * sizeof(GLint)));
            b.mesh->startPlace = b.place;
        }
        const auto drawGroup = [&b] {
            glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(b.firstIndex * sizeof(uint32_t)), b.count);
        };
        if (census) census->countPart(*b.name, drawGroup);
        else drawGroup();
        const long triangles = static_cast<long>(b.indexCount / 3) * b.count;
        ++stats.draws;
        stats.triangles += triangles;
        // Hands what is sent so far to the driver now and then (see setFlushEvery).
        if (flushEvery_ > 0 && (sinceFlush_ += triangles) >= flushEvery_) {
            glFlush();
            sinceFlush_ = 0;
        }
    }
    if (!solid) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace eng
