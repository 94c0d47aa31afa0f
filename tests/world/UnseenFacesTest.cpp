// The race's scenery meshes without the faces the race camera never sees from the front: worked out
// in the frame each mesh is drawn in (moved, mirrored, moved along the road later), stand-ins too.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "scenes/GameplayParts.h"

namespace {

using scenes::gameplay::unseenFacesOut;

// Whether the box still has the face whose outward direction in its own frame is `n`.
bool has(const eng::Mesh& m, const glm::vec3& n) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position;
        const glm::vec3 f = glm::cross(m.vertices[m.indices[t + 1]].position - a, m.vertices[m.indices[t + 2]].position - a);
        if (glm::dot(glm::normalize(f), n) > 0.99f) return true;
    }
    return false;
}

TEST(UnseenFaces, WorkedOutWhereTheMeshIsDrawn) {
    struct Row {
        const char* what;
        glm::mat4 place;
        float drift;
        std::vector<glm::vec3> kept, gone;  // faces, in the box's own frame
    };
    const glm::mat4 one(1.0f);
    const Row rows[] = {
        // On the road, the camera all round it and above: only the underside goes.
        {"on the road", glm::translate(one, {-12, 0.5f, 100}), 0, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}}, {{0, -1, 0}}},
        // A cloud high over the road: seen from below only.
        {"over the road", glm::translate(one, {-12, 60, 300}), 0, {{0, -1, 0}}, {{0, 1, 0}}},
        // Far left of the road: its left side faces away; mirrored, that is its own +x face.
        {"left of the road", glm::translate(one, {-200, 1, 600}), 0, {{1, 0, 0}}, {{-1, 0, 0}, {0, -1, 0}}},
        {"left of the road, mirrored", glm::scale(glm::translate(one, {-200, 1, 600}), {-1, 1, 1}), 0, {{-1, 0, 0}},
         {{1, 0, 0}, {0, -1, 0}}},
        // Past the end of the road its far end is never seen, unless the race may move it back.
        {"past the road's end", glm::translate(one, {-12, 0.5f, 1600}), 0, {{0, 0, -1}}, {{0, 0, 1}}},
        {"past the end, moved back", glm::translate(one, {-12, 0.5f, 1600}), 200, {{0, 0, -1}, {0, 0, 1}}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto mesh = eng::Mesh::box("box", glm::vec3(2.0f));
        mesh->lod = eng::Mesh::box("lighter", glm::vec3(2.0f));
        ASSERT_EQ(unseenFacesOut(mesh, r.place, r.drift), mesh);
        for (const eng::Mesh* m : {mesh.get(), mesh->lod.get()}) {
            for (const glm::vec3& n : r.kept) EXPECT_TRUE(has(*m, n)) << m->name << " " << n.x << n.y << n.z;
            for (const glm::vec3& n : r.gone) EXPECT_FALSE(has(*m, n)) << m->name << " " << n.x << n.y << n.z;
        }
    }
}

}  // namespace
