#pragma once
#include <memory>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "platform/backend/sdl/GlApi.h"
#include "platform/render/FacingFaces.h"

namespace eng {

struct Mesh;

// GL buffers of the game's meshes, uploaded the first time a mesh is drawn and again when its
// vertex or index count changes; freed once nobody holds the mesh. The triangles stay here, with
// their planes: each picture sends only those its camera may see from the front, gathered into
// one buffer of indices that every mesh's vertex array draws from (see sentIndices).
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0;
        FacingFaces faces;
        // The box around the vertices, in the mesh's own frame, for culling: middle and half size.
        glm::vec3 centre{0.0f};
        glm::vec3 half{0.0f};
        // The place in the scene's buffer of starting numbers that this vertex array reads its
        // group's first copy from; -1 until its first draw sets the per-copy state up.
        mutable GLint startPlace = -1;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // nullptr for a mesh that cannot be drawn (no triangles, bad indices).
    const Entry* get(const std::shared_ptr<Mesh>& mesh);
    void collect();
    size_t size() const { return entries_.size(); }
    // The buffer of indices the vertex arrays draw from, filled anew for each picture; 0 until a
    // mesh is uploaded (it is made then, bound first as a buffer of indices, as WebGL wants).
    GLuint sentIndices() const { return sent_; }

private:
    struct Cached {
        std::weak_ptr<Mesh> source;
        size_t vertices = 0, indices = 0;
        Entry entry;
    };
    void upload(Cached& c, const Mesh& m);
    static void release(Cached& c);

    std::unordered_map<const Mesh*, Cached> entries_;
    GLuint sent_ = 0;
};

}  // namespace eng
