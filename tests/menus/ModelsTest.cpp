// The model kit: the rider's limbs reach the pedals and bars through every clip, models stay light
// and share their meshes, and the generated shapes face outwards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/input/InputSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Models.h"
#include "scenes/ModelsShapes.h"

namespace {

using namespace scenes;

// A bare engine without scenes or preferences. Tests build the models they need and mostly pose
// them by direct calls, stepping the engine only where a destroyed object has to go.
class ModelsTest : public ::testing::Test {
protected:
    ModelsTest() {
        engine.log().setEcho(false);
        eng::installHeadlessServices(engine, nullptr);
    }
    eng::Engine engine{1};
};

// Visits the object first, then its children in depth. It does not ask whether an object is
// active, so parts that are switched off are visited as well.
void eachRenderer(eng::GameObject& o, const std::function<void(eng::MeshRenderer&)>& fn) {
    if (auto* r = o.GetComponent<eng::MeshRenderer>()) fn(*r);
    for (int i = 0; i < o.transform().childCount(); ++i) eachRenderer(o.child(i), fn);
}

// Counts the renderers and checks their meshes on the way. A bad mesh is reported under its
// object's name but still counted, so one fault does not also upset the totals.
int meshCount(eng::GameObject& o) {
    int n = 0;
    eachRenderer(o, [&](eng::MeshRenderer& r) {
        EXPECT_TRUE(r.mesh && r.mesh->valid() && r.mesh->triangleCount() > 0) << o.name();
        ++n;
    });
    return n;
}

// Follows child names downwards, one level for each name. A missing part throws with its name, so
// a renamed limb fails the test clearly instead of ending in a null pointer.
eng::GameObject& at(eng::GameObject& root, std::initializer_list<const char*> path) {
    eng::GameObject* o = &root;
    for (const char* p : path) {
        o = o->findChild(p);
        if (!o) throw std::runtime_error(std::string("no part ") + p);
    }
    return *o;
}

TEST_F(ModelsTest, FeetStayOnThePedalsAndHandsOnTheBarsWhileRiding) {
    auto& holder = engine.CreateObject("Player");
    // Moved and turned away from the origin, so a pose that mixes up local and world space misses
    // the pedals and bars.
    holder.transform().setPosition({-12.0f, 0.0f, 30.0f});
    holder.transform().setEulerAngles({0.0f, 20.0f, 0.0f});
    const models::RiderParts p = models::riderOnBicycle(engine, &holder, models::playerLook(2));
    for (const char* clip : {models::clip::kRide, models::clip::kMenuRide})
        for (float t = 0.0f; t < 2.0f; t += 0.13f) {
            // Steps of 0.13 s give 16 samples of each clip, from 0 to 1.95 s, at many different
            // crank angles.
            ASSERT_TRUE(models::poseRider(*p.root, clip, t));
            const eng::Transform& cranks = p.cranks->transform();
            for (int s = 0; s < 2; ++s) {
                const float x = s == 0 ? -1.0f : 1.0f;
                // The sign of x picks the side. The left pedal is at (-0.125, 0.17) and the right
                // at (0.125, -0.17) in the cranks' own space, half a turn apart.
                const glm::vec3 pedal = cranks.TransformPoint({x * 0.125f, -x * 0.17f, 0.0f});
                // The offset from pedal to ankle is turned with the whole model and not with the
                // cranks, otherwise the expected ankle would circle around the pedal.
                const glm::vec3 ankle = pedal + p.root->transform().TransformDirection({0.0f, 0.07f, -0.03f});
                const glm::vec3 shoe = at(*p.rider, {s == 0 ? "LeftThigh" : "RightThigh", s == 0 ? "LeftShin" : "RightShin",
                                                     s == 0 ? "LeftShoe" : "RightShoe"})
                                           .transform()
                                           .position();
                EXPECT_LT(glm::distance(shoe, ankle), 1e-3f) << clip << " t " << t << " side " << s;
                const glm::vec3 grip = p.handlebar->transform().TransformPoint({x * 0.22f, 0.10f, 0.07f});
                eng::GameObject& arm = at(*p.torso, {s == 0 ? "LeftArm" : "RightArm"});
                // The hand is taken as the point 0.6 down the arm's own -y axis. It may miss the
                // grip by 0.02, while the shoe has to be within 0.001 of the ankle.
                const glm::vec3 hand = arm.transform().TransformPoint({0.0f, -0.6f, 0.0f});
                EXPECT_LT(glm::distance(hand, grip), 0.02f) << clip << " t " << t << " side " << s;
            }
        }
}

TEST_F(ModelsTest, EveryClipPosesAndTheFallEndsOnTheSide) {
    const models::RiderParts p = models::riderOnBicycle(engine, nullptr, models::rivalLook(3));
    auto& anim = models::animateRider(p);
    struct Clip {
        const char* name;
        eng::WrapMode mode;
    } clips[] = {{"ride", eng::WrapMode::Loop},      {"idle", eng::WrapMode::Loop},     {"death", eng::WrapMode::Once},
                 {"reviveAnim", eng::WrapMode::Once}, {"win_anim", eng::WrapMode::Once}, {"Race_Animation_03", eng::WrapMode::Loop}};
    // The wrap mode matters to the caller: the riding and idle clips must go round, while the
    // fall, the revival and the win play once.
    for (const Clip& c : clips) {
        const eng::AnimationState* s = anim.state(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->wrapMode, c.mode) << c.name;
    }
    EXPECT_NEAR(anim.state("death")->length, 1.5f, 1e-6f);
    models::poseRider(*p.root, "death", 1.5f);
    // The model has no parent, so its up axis is read in world space. An x above 0.95 means that
    // it lies within about 18 degrees of flat.
    EXPECT_GT(p.root->transform().up().x, 0.95f) << "lying on its right side";
    // The same rider is posed again without a reset, so this clip must also undo the lean that the
    // fall left on the root. The late time checks that the upright pose is held.
    models::poseRider(*p.root, "reviveAnim", 10.0f);
    EXPECT_GT(p.root->transform().up().y, 0.999f) << "upright again";
    models::poseRider(*p.root, "win_anim", 1.2f);
    // An arm hangs along its own -y: raised, that axis points up.
    EXPECT_LT(at(*p.torso, {"RightArm"}).transform().up().y, -0.5f) << "the hand above the shoulder";
    // An unknown clip name is answered with false.
    EXPECT_FALSE(models::poseRider(*p.root, "wheelie", 0.0f));
}

// A kept pose remembers the rider's parts between frames: it must notice one gone, and pose a
// rider whole again once it is given one.
TEST_F(ModelsTest, AKeptPoseLetsGoOfARiderThatLostAPart) {
    // The returned pose is a callable with a memory of its own. The same one is used for both
    // riders below, which is what puts that memory to the test.
    auto pose = models::keptRiderPose(models::clip::kRide);
    const models::RiderParts first = models::riderOnBicycle(engine, nullptr, models::rivalLook(1));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(pose(*first.root, 0.1f * frame));
        engine.step(1.0 / 30.0);
    }
    engine.Destroy(at(*first.rider, {"LeftThigh", "LeftShin", "LeftShoe"}));
    // Destroying only marks the object; the step lets the engine remove it before the pose is
    // asked again.
    engine.step(1.0 / 30.0);
    // The lost shoe is three levels below the rider, so looking only at the root or at its direct
    // children would not notice it.
    EXPECT_FALSE(pose(*first.root, 0.5f));

    const models::RiderParts second = models::riderOnBicycle(engine, nullptr, models::rivalLook(2));
    ASSERT_TRUE(pose(*second.root, 0.25f));
    // This rider was never posed before, so the angle comes from this one call: 0.25 of 360
    // degrees is 90.
    const glm::vec3 crank = second.cranks->transform().localEulerAngles();
    EXPECT_NEAR(crank.x, 90.0f, 1e-3f) << "a quarter turn of the cranks a quarter into the clip";
}

TEST_F(ModelsTest, ModelsAreLightAndShareTheirMeshes) {
    const models::RiderParts a = models::riderOnBicycle(engine, nullptr, models::playerLook(1));
    const models::RiderParts b = models::riderOnBicycle(engine, nullptr, models::rivalLook(0));
    // Pointers are compared: two riders with different looks use one and the same mesh, and only
    // the material differs. Building a mesh for each rider would fail here.
    EXPECT_EQ(a.body->GetComponent<eng::MeshRenderer>()->mesh, b.body->GetComponent<eng::MeshRenderer>()->mesh);
    EXPECT_NE(a.body->GetComponent<eng::MeshRenderer>()->material, b.body->GetComponent<eng::MeshRenderer>()->material);
    const int rider = meshCount(*a.root);
    // The lower bound catches a model that lost its parts, the upper one a model that grew too
    // costly to draw many times.
    EXPECT_GE(rider, 10);
    EXPECT_LE(rider, 30);
    for (auto kind : {models::VehicleKind::Car, models::VehicleKind::Van, models::VehicleKind::Bus}) {
        const models::VehicleParts v = models::vehicle(engine, nullptr, kind, {1, 0, 0, 1}, "Car");
        const int n = meshCount(*v.root);
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 30);
        for (auto* w : v.wheels) EXPECT_NE(w, nullptr);
    }
    for (auto kind : {models::PickupKind::Boost, models::PickupKind::Life, models::PickupKind::RedItem}) {
        const models::PickupParts p = models::pickup(engine, nullptr, kind, "p");
        EXPECT_GE(meshCount(*p.root), 2);
    }
    EXPECT_EQ(meshCount(models::coin(engine, nullptr, "GoldCoin")), 2);
    EXPECT_EQ(meshCount(*models::startLights(engine, nullptr, "Lights").root), 8);
    EXPECT_GE(meshCount(*models::finishBanner(engine, nullptr, "Finish").root), 4);
    EXPECT_GE(meshCount(models::hurdle(engine, nullptr, "Hurdle")), 2);
}

TEST_F(ModelsTest, LampsLightUpOneByOne) {
    const models::StartLightParts l = models::startLights(engine, nullptr, "Lights");
    for (auto* lamp : l.lamps) EXPECT_FALSE(lamp->findChild("Glow")->activeSelf());
    // Only the middle index is lit, so a call that lights its neighbour as well is caught by the
    // check on lamp 0.
    models::setLampLit(*l.lamps[1], true);
    EXPECT_TRUE(l.lamps[1]->findChild("Glow")->activeSelf());
    EXPECT_FALSE(l.lamps[0]->findChild("Glow")->activeSelf());
}

// Convex shapes: every triangle faces away from the middle.
TEST(ModelShapes, ConvexShapesFaceOutwards) {
    using namespace models::shapes;
    // The box is merged in with a turn about all three axes, so the order of its corners is also
    // tested after a rotation.
    const std::shared_ptr<eng::Mesh> meshes[] = {cone(0.5f, 1.0f, 9), sphere(0.7f, 5, 9), dome(0.7f, 4, 9),
                                                 prism({{-1.4f, 0.2f}, {1.4f, 0.2f}, {1.0f, 0.6f}, {-1.2f, 0.7f}}, 1.3f),
                                                 merge("m", {box({1, 2, 3}, {0, 0, 0}, {30, 40, 50})})};
    for (const auto& m : meshes) {
        ASSERT_TRUE(m->valid());
        // The centre of the bounds serves as the inner point. It lies inside each of these shapes:
        // for the prism's outline it is (0, 0.45), between the lower edge at 0.2 and the top. A
        // shape whose bounds centre falls outside it could not be tested this way.
        const glm::vec3 middle = m->bounds.center();
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const glm::vec3 a = m->vertices[m->indices[t]].position, b = m->vertices[m->indices[t + 1]].position,
                            c = m->vertices[m->indices[t + 2]].position;
            // The direction follows from the order of the three corners, so swapping two of them
            // turns the face inwards. The length is twice the triangle's area, close to zero where
            // corners coincide.
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-9f) continue;  // the poles of a ball
            // The vector from the middle to the triangle's centre must point to the same side as
            // the face.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - middle), 0.0f) << m->name << " triangle " << t / 3;
        }
    }
}

}  // namespace
