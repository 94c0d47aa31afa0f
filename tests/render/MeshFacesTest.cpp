// Leaving out the faces turned away from every eye: with back faces culled, what stays draws the
// same picture from anywhere among the eyes, and the mesh keeps its vertices and box, from which
// the renderer decides what is in view, in the haze and which stand-in to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "FaceDirections.h"
#include "platform/render/Mesh.h"

namespace {

TEST(MeshFaces, OnlyTheFacesSomeEyeSeesFromTheFrontStay) {
    using Faces = std::set<std::vector<int>>;
    struct Row {
        const char* what;
        eng::Bounds eyes;
        Faces kept;
    };
    // A box two wide round the origin; its faces lie on x, y, z = +-1.
    const Row rows[] = {
        {"far out on +x", {{5, -0.5f, -0.5f}, {6, 0.5f, 0.5f}}, {{1, 0, 0}}},
        {"above and in front", {{-0.5f, 3, 3}, {0.5f, 4, 4}}, {{0, 1, 0}, {0, 0, 1}}},
        {"all round it", {{-5, -5, -5}, {5, 5, 5}}, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}},
        // Level with the top: the driver's rounding may still draw it, so it stays.
        {"level with the top", {{5, 1, -0.5f}, {6, 1, 0.5f}}, {{1, 0, 0}, {0, 1, 0}}},
        {"a little below the top", {{5, 0.9f, -0.5f}, {6, 0.95f, 0.5f}}, {{1, 0, 0}}},
        // A long box of eyes beside it, as a road beside a hill: the ends face along it.
        {"along a road on -x", {{-8, 0.5f, -500}, {-4, 3, 500}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto whole = eng::Mesh::box("box", glm::vec3(2.0f));
        auto cut = eng::Mesh::box("box", glm::vec3(2.0f));
        const int dropped = cut->dropFacesTurnedFrom(eng::Mesh::corners(r.eyes));
        EXPECT_EQ(rendertest::faceDirections(*cut, cut->indices), r.kept);
        EXPECT_EQ(dropped, whole->triangleCount() - cut->triangleCount());
        EXPECT_TRUE(cut->valid());
        // The vertices and the box stay; the triangles left are the old ones, in their old order.
        EXPECT_EQ(cut->vertices.size(), whole->vertices.size());
        EXPECT_EQ(cut->bounds.min, whole->bounds.min);
        EXPECT_EQ(cut->bounds.max, whole->bounds.max);
        size_t at = 0;
        for (size_t t = 0; t < whole->indices.size() && at < cut->indices.size(); t += 3)
            if (std::equal(cut->indices.begin() + static_cast<long>(at), cut->indices.begin() + static_cast<long>(at) + 3,
                           whole->indices.begin() + static_cast<long>(t)))
                at += 3;
        EXPECT_EQ(at, cut->indices.size());
    }
}

TEST(MeshFaces, WithoutEyesOrWithBadIndicesNothingIsLeftOut) {
    auto box = eng::Mesh::box("box");
    EXPECT_EQ(box->dropFacesTurnedFrom({}), 0);
    EXPECT_EQ(box->triangleCount(), 12);

    // An index past the vertices: the mesh is not drawn at all, and not read here either.
    box->indices.back() = 1000;
    EXPECT_EQ(box->dropFacesTurnedFrom({{5, 0, 0}}), 0);
    EXPECT_EQ(box->triangleCount(), 12);

    // A triangle without area draws nothing from anywhere: it is left as it is.
    eng::Mesh flat;
    flat.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}};
    flat.indices = {0, 1, 2};
    EXPECT_EQ(flat.dropFacesTurnedFrom({{0, 5, 0}}), 0);
    EXPECT_EQ(flat.triangleCount(), 1);
}

}  // namespace
