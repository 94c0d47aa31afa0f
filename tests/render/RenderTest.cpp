#include <gtest/gtest.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/HeadlessRenderBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Resources.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

TEST(Resources, AnUnknownNameIsReportedOnceAndGetsAVisiblePlaceholder) {
    eng::Engine e;
    e.log().setEcho(false);
    auto& res = eng::resources(e);
    auto known = eng::Texture::solid("healthTex3", {0, 1, 0, 1});
    res.addTexture(known);
    EXPECT_EQ(res.texture("healthTex3"), known);

    // Two of these names are looked up again below, so the log counts of 1 show that a missing
    // name is reported once per name, not once per lookup.
    auto tex = res.texture("newTexture9");
    auto mat = res.material("hotskybox");
    auto mesh = res.mesh("Body");
    ASSERT_TRUE(tex && mat && mesh);
    EXPECT_TRUE(tex->valid());
    EXPECT_TRUE(mat->mainTexture && mat->mainTexture->valid());
    EXPECT_GT(mesh->triangleCount(), 0);
    EXPECT_TRUE(res.isPlaceholder("hotskybox"));
    EXPECT_EQ(res.texture("newTexture9"), tex) << "the same stand-in each time";
    res.material("hotskybox");
    EXPECT_EQ(e.log().count("no texture named 'newTexture9'"), 1);
    EXPECT_EQ(e.log().count("no material named 'hotskybox'"), 1);
    EXPECT_EQ(e.log().count("no mesh named 'Body'"), 1);

    auto real = std::make_shared<eng::Material>();
    real->name = "hotskybox";
    res.addMaterial(real);
    EXPECT_EQ(res.material("hotskybox"), real) << "registering later replaces the stand-in";
    EXPECT_FALSE(res.isPlaceholder("hotskybox"));
}

TEST(Renderer, AScreenshotRequestIsTakenAfterTheFrameIsDrawn) {
    eng::Engine e;
    e.log().setEcho(false);
    auto& r = eng::renderer(e);
    auto* headless = r.backendAs<eng::HeadlessRenderBackend>();
    ASSERT_NE(headless, nullptr);

    // One good request, one with a scale of 0 and one without a file name. All three wait in the
    // queue; drawing the frame empties it, raises the scale to 1 and drops the nameless one, which
    // leaves two captures.
    r.CaptureScreenshot("Assets/Screenshots/Screenshot-0.png", 4);
    r.CaptureScreenshot("Assets/Screenshots/Screenshot-1.png", 0);
    r.CaptureScreenshot("", 1);
    EXPECT_EQ(r.pendingCaptures(), 3);
    e.step(kFrame);

    EXPECT_EQ(headless->framesDrawn(), 1);
    EXPECT_EQ(r.pendingCaptures(), 0);
    const auto& shots = headless->captures();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].path, "Assets/Screenshots/Screenshot-0.png");
    EXPECT_EQ(shots[0].superSize, 4);
    // The scale multiplies both sides: 1280 x 4 = 5120 and 720 x 4 = 2880.
    EXPECT_EQ(shots[0].width, 5120);
    EXPECT_EQ(shots[0].height, 2880);
    EXPECT_EQ(shots[0].frame, 1);
    EXPECT_EQ(shots[1].superSize, 1);
    EXPECT_TRUE(e.log().contains("taken as 1"));
    EXPECT_TRUE(e.log().contains("no file name"));
    EXPECT_FALSE(std::filesystem::exists("Assets/Screenshots/Screenshot-0.png")) << "headless writes nothing";
}

TEST(MeshRenderer, OwnMaterialLeavesTheSharedOneAlone) {
    eng::Engine e;
    auto shared = std::make_shared<eng::Material>();
    auto& a = e.CreateObject("PlayerBody").AddComponent<eng::MeshRenderer>(eng::Mesh::box("bike"), shared);
    auto& b = e.CreateObject("RivalBody").AddComponent<eng::MeshRenderer>(eng::Mesh::box("bike"), shared);
    auto paint = eng::Texture::solid("newTexture2", {1, 0, 0, 1});
    // The first call gives this renderer a material of its own in place of the shared one. Later
    // calls must return that same object, or the paint set here would be lost.
    a.ownMaterial().mainTexture = paint;
    EXPECT_EQ(a.material->mainTexture, paint);
    EXPECT_EQ(b.material->mainTexture, nullptr);
    EXPECT_EQ(&a.ownMaterial(), a.material.get()) << "made once";

    a.setEnabled(false);
    EXPECT_FALSE(a.visible());
    EXPECT_TRUE(b.visible());
}

// Wrong winding or normals make faces vanish or go dark in the window.
TEST(Mesh, GeneratedMeshesFaceOutwards) {
    const std::vector<std::shared_ptr<eng::Mesh>> meshes = {eng::Mesh::box("box", {2, 1, 4}),
                                                            eng::Mesh::cylinder("wheel", 0.5f, 0.2f, 12),
                                                            eng::Mesh::plane("road", 10, 100, 4)};
    for (const auto& m : meshes) {
        ASSERT_TRUE(m->valid()) << m->name;
        ASSERT_GT(m->triangleCount(), 0) << m->name;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& c = m->vertices[m->indices[i + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A positive dot product
            // means winding and normals agree; a triangle without area gives 0 and fails too.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << m->name << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(meshes[0]->bounds.size(), glm::vec3(2, 1, 4));
    // The cylinder is centred on the origin with its axis along y, so a height of 0.2 puts its top
    // at 0.1.
    EXPECT_NEAR(meshes[1]->bounds.max.y, 0.1f, 1e-6f);
    EXPECT_EQ(meshes[2]->bounds.size(), glm::vec3(10, 0, 100));
}

// A mesh is drawn as itself up to its stand-in's distance and as the lightest stand-in meant for
// the distance beyond; a chain that loops back still ends, and a mesh cannot stand in for itself.
TEST(MeshLod, TheStandInForTheDistanceIsChosen) {
    auto full = eng::Mesh::box("full");
    auto light = eng::Mesh::cylinder("light", 0.5f, 1.0f, 6);
    auto none = std::make_shared<eng::Mesh>();
    // The inner call links light to none beyond 50, then the outer one links full to light beyond
    // 20.
    eng::Mesh::withLod(full, eng::Mesh::withLod(light, none, 50.0f), 20.0f);
    // A limit belongs to the nearer mesh: 20 still draws full and 20.5 draws light, while 80 is
    // past both limits and ends at none.
    const struct {
        float distance;
        std::shared_ptr<eng::Mesh> drawn;
    } cases[] = {{0.0f, full}, {20.0f, full}, {20.5f, light}, {50.0f, light}, {80.0f, none}};
    for (const auto& c : cases) EXPECT_EQ(eng::Mesh::levelFor(full, c.distance), c.drawn) << c.distance;
    EXPECT_EQ(eng::Mesh::levelFor(light, 30.0f), light) << "a stand-in's own distances count from itself";
    auto lone = eng::Mesh::box("lone");
    EXPECT_EQ(eng::Mesh::levelFor(lone, 1e6f), lone);
    EXPECT_EQ(eng::Mesh::levelFor(nullptr, 10.0f), nullptr);

    eng::Mesh::withLod(lone, lone, 5.0f);
    EXPECT_EQ(lone->lod, nullptr);
    // At 100 both limits of 1 are passed, so following the links alone would never end. Either
    // mesh is accepted as the result.
    auto a = eng::Mesh::box("a"), b = eng::Mesh::box("b");
    eng::Mesh::withLod(a, b, 1.0f);
    eng::Mesh::withLod(b, a, 1.0f);
    const auto& end = eng::Mesh::levelFor(a, 100.0f);
    EXPECT_TRUE(end == a || end == b);
    b->lod.reset();  // the loop would keep both alive
}

}  // namespace
