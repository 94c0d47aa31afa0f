/*
 * Keeps one vertex array and vertex buffer per mesh, looked up by the mesh's address, and a single
 * index buffer that all the vertex arrays share. get() finds or uploads a mesh's entry, and
 * collect() drops the entries whose mesh has expired. The GL context must be current in all of
 * them, the destructor included.
 */
#include "platform/backend/sdl/GlMeshCache.h"

#include <cstddef>

#include <glm/common.hpp>

#include "platform/render/Mesh.h"

namespace eng {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, c] : entries_) release(c);
    if (sent_) glDeleteBuffers(1, &sent_);
}

// Cached has no destructor that frees GL objects, so this must run before an entry is erased.
void GlMeshCache::release(Cached& c) {
    glDeleteVertexArrays(1, &c.entry.vao);
    glDeleteBuffers(1, &c.entry.vbo);
    c.entry = Entry{};
}

// A repeated upload keeps the same vertex array and its startPlace, so the per-copy attribute set
// up at the first draw stays valid.
void GlMeshCache::upload(Cached& c, const Mesh& m) {
    if (!c.entry.vao) {
        glGenVertexArrays(1, &c.entry.vao);
        glGenBuffers(1, &c.entry.vbo);
    }
    if (!sent_) glGenBuffers(1, &sent_);
    glBindVertexArray(c.entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, c.entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound by now. Refilling the buffer
    // later under the same name needs no change here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sent_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    c.vertices = m.vertices.size();
    c.indices = m.indices.size();
    c.entry.faces = FacingFaces(m);
    // Measured here: the mesh's own bounds may be stale.
    glm::vec3 lo(0.0f), hi(0.0f);
    // Starting from a real vertex keeps the origin out of the box: x from 4 to 10 gives centre 7
    // and half 3, not 5 and 5.
    if (!m.vertices.empty()) lo = hi = m.vertices.front().position;
    for (const Vertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    c.entry.centre = 0.5f * (lo + hi);
    c.entry.half = 0.5f * (hi - lo);
}

const GlMeshCache::Entry* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // Another mesh at the address of one that is gone: told apart by their shared owner, which a
    // weak pointer keeps alive, without taking a reference every frame.
    const auto sameOwner = [&](const std::weak_ptr<Mesh>& w) { return !w.owner_before(mesh) && !mesh.owner_before(w); };
    if (it != entries_.end() && !sameOwner(it->second.source)) {
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end() || it->second.vertices != mesh->vertices.size() ||
        it->second.indices != mesh->indices.size()) {
        // An index past the vertices would read outside the buffer: such a mesh is not drawn.
        if (!mesh->valid()) return nullptr;
        if (it == entries_.end()) {
            Cached c;
            c.source = mesh;
            // Copied into the map before upload() makes any GL names, so only the stored entry
            // ever owns them.
            it = entries_.emplace(mesh.get(), c).first;
        }
        upload(it->second, *mesh);
    }
    // Map elements stay put when others are added, so the pointer holds until this entry is
    // erased.
    return &it->second.entry;
}

// Invalidates the pointers get() gave out for expired meshes, so batches still holding them must
// not be drawn afterwards.
void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
