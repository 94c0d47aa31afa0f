// The triangles a picture sends of a mesh: those some copy's camera may see from the front, in the
// mesh's own order, so that with back faces culled the picture is the one the whole mesh draws.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "FaceDirections.h"
#include "platform/render/FacingFaces.h"
#include "platform/render/Mesh.h"

namespace {

TEST(FacingFaces, OnlyWhatSomeEyeSeesFromTheFrontIsSentInTheMeshsOrder) {
    using Faces = std::set<std::vector<int>>;
    struct Row {
        const char* what;
        std::vector<glm::vec3> eyes;
        Faces sent;
    };
    // A box two wide round the origin; its faces lie on x, y, z = +-1.
    const Row rows[] = {
        {"far out on +x", {{40, 0, 0}}, {{1, 0, 0}}},
        {"above, in front and to the left", {{-3, 3, 3}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"two copies seen from either side", {{5, 0, 0}, {-5, 0, 0}}, {{1, 0, 0}, {-1, 0, 0}}},
        // Level with the top: the driver's rounding may still draw it, so it is sent.
        {"level with the top", {{5, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}},
        {"a little below the top", {{5, 0.95f, 0}}, {{1, 0, 0}}},
        {"inside it", {{0, 0, 0}}, {}},
        {"no copy", {}, {}},
    };
    const auto box = eng::Mesh::box("box", glm::vec3(2.0f));
    const eng::FacingFaces faces(*box);
    EXPECT_EQ(faces.triangleCount(), box->triangleCount());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint32_t> sent{7, 7, 7};  // appended after what is there
        const int appended = faces.appendSeenFrom(r.eyes, sent);
        ASSERT_EQ(sent.size(), 3 + 3 * static_cast<size_t>(appended));
        sent.erase(sent.begin(), sent.begin() + 3);
        EXPECT_EQ(rendertest::faceDirections(*box, sent), r.sent);
        // Both triangles of each face seen, and as the mesh has them, in its order.
        EXPECT_EQ(static_cast<size_t>(appended), 2 * r.sent.size());
        size_t at = 0;
        for (size_t t = 0; t < box->indices.size() && at < sent.size(); t += 3)
            if (std::equal(sent.begin() + static_cast<long>(at), sent.begin() + static_cast<long>(at) + 3,
                           box->indices.begin() + static_cast<long>(t)))
                at += 3;
        EXPECT_EQ(at, sent.size());
    }
}

TEST(FacingFaces, TrianglesWithoutAreaAndBadMeshes) {
    // Two corners in one place stays a line wherever it is drawn: never sent. Three distinct ones
    // in a row may get an area from the driver's rounding: always sent.
    eng::Mesh thin;
    thin.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}, {{1, 0, 0}}};
    thin.indices = {0, 1, 2, 0, 1, 3};
    std::vector<uint32_t> sent;
    EXPECT_EQ(eng::FacingFaces(thin).appendSeenFrom({{0, 5, 0}}, sent), 1);
    EXPECT_EQ(sent, (std::vector<uint32_t>{0, 1, 2}));

    // An index past the vertices: the mesh has nothing to send, and is not read.
    auto box = eng::Mesh::box("box");
    box->indices.back() = 1000;
    const eng::FacingFaces bad(*box);
    EXPECT_EQ(bad.triangleCount(), 0);
    sent.clear();
    EXPECT_EQ(bad.appendSeenFrom({{5, 0, 0}}, sent), 0);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
