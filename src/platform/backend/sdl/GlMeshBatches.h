#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/GlFillCounter.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GlSceneView.h"

namespace eng {

class GlTextureCache;
class Log;
class MeshRenderer;

// The meshes of one camera's picture: those outside the view, thinner than about a pixel or lost in
// the fog are left out, far ones are drawn as their lighter stand-ins (Mesh::lod), and copies of
// one mesh with one picture go in one instanced call. Of a group's triangles only those that face
// the camera from some copy are sent, in the mesh's own order (see FacingFaces).
//
// The copies' placements and colours are read by the shader from a float picture, by the copy's
// number; each mesh's vertex array says where its group's copies start (one number, from a small
// buffer written once a picture). So a group's call changes nothing but the vertex array: the
// per-copy state of a vertex array is set when it is first drawn and only re-pointed when its
// starting number moved to another place of that buffer.
class GlMeshBatches {
public:
    // Where the light comes from: high up, a little to the right and from behind a camera that looks
    // down the road.
    static constexpr glm::vec3 kSunDirection{0.3f, 1.0f, -0.5f};

    // What the drawn groups sent to the driver: mesh calls, the triangles in them, and the changes
    // of program, picture or face turn between those calls.
    struct Stats {
        int draws = 0;
        long triangles = 0;
        int switches = 0;
    };

    GlMeshBatches(GlFlavour flavour, Log& log);
    ~GlMeshBatches();
    GlMeshBatches(const GlMeshBatches&) = delete;
    GlMeshBatches& operator=(const GlMeshBatches&) = delete;

    bool ready() const { return ready_; }
    // Triangles sent between two hand-overs of the drawing commands to the driver; 0: only at the
    // frame's end.
    void setFlushEvery(long triangles) { flushEvery_ = triangles; }

    // Groups the visible ones of `renderers` and uploads their copies into the buffers of picture
    // `camera` (each camera of a frame has its own).
    void collect(const std::vector<MeshRenderer*>& renderers, const GlSceneView& view, GlTextureCache& textures,
                 GlMeshCache& meshes, size_t camera);
    // The solid groups (nearest first within a picture) or the see-through ones (far to near) of
    // the latest collect().
    // With a `census`, each group's fill is counted under its mesh's name.
    void draw(bool solid, Stats& stats, GlFillCounter* census = nullptr);

private:
    // A row of the copies' picture holds this many copies of five texels: four columns of the
    // placement and the colour. The mesh shader is built with the same number.
    static constexpr int kCopiesPerRow = 200;
    static constexpr int kTexelsPerCopy = 5;
    // Places of the starting numbers: a vertex array is re-pointed only when its place is taken by
    // another group in the same picture, or it has two groups (mirrored copies, two pictures).
    static constexpr int kStartPlaces = 1024;
    // Every copy of a draw reads the first starting number of its place.
    static constexpr GLuint kOneForAllCopies = 1u << 30;

    struct Frustum {
        std::array<glm::vec4, 6> planes;
        static Frustum of(const glm::mat4& viewProjection);
        // Whether a box lined up with the axes is at least partly inside (or close to a corner).
        bool touches(const glm::vec3& centre, const glm::vec3& half) const;
    };
    struct Item {
        float distance;
        glm::mat4 model;
        const GlMeshCache::Entry* mesh;
        GLuint texture;
        glm::vec4 color;
        bool mirrored;
        const std::string* name;
    };
    // One copy of a mesh as the shader reads it: placement and colour.
    struct Copy {
        float model[16];
        float color[4];
    };
    // Copies of one mesh with one picture, drawn in one call.
    struct Batch {
        const GlMeshCache::Entry* mesh;
        GLuint texture;
        bool mirrored;
        bool plain;  // no picture: drawn with the program that reads none
        GLsizei first, count;
        float nearest;
        GLint place;  // where its starting number is
        const std::string* name;  // the mesh's, for a census of the fill
        // Its triangles that face the camera: where they start in the picture's indices, how many.
        size_t firstIndex = 0;
        GLsizei indexCount = 0;
    };
    // The copies' picture of one camera.
    struct Copies {
        GLuint texture = 0;
        int rows = 0;
    };
    struct MeshProgram {
        GlProgram program;
        struct {
            GLint viewProjection, sunDirection, ambient, fogDensity, fogColor, texture, copies;
        } uniforms{};
    };

    void group(const std::vector<Item>& items, std::vector<Batch>& out);
    // Gives each batch a place for its starting number, keeping the one its vertex array points at
    // where it can, and uploads the numbers.
    void placeStarts();
    void uploadCopies(size_t camera);
    // Gathers the triangles each batch's copies face and uploads them into `meshes`' buffer of
    // indices.
    void gatherFacing(const GlSceneView& view, GlMeshCache& meshes);

    MeshProgram mesh_, plain_;
    std::vector<Copies> copies_;
    GLuint starts_ = 0;  // buffer of the starting numbers
    std::vector<GLint> startValues_;
    std::vector<uint32_t> placeTaken_;  // the picture number that last took each place
    uint32_t picture_ = 0;
    int nextPlace_ = 0;
    // Kept from frame to frame: no allocation per frame.
    std::vector<Item> opaque_, seeThrough_;
    std::vector<Copy> copyData_;
    std::vector<Batch> opaqueBatches_, seeThroughBatches_;
    std::vector<uint32_t> sentIndices_;
    std::vector<glm::vec3> eyes_;
    long flushEvery_ = 0;
    long sinceFlush_ = 0;
    bool ready_ = false;
};

}  // namespace eng
