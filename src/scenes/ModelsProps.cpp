// Traffic, road furniture, coins and pickups of the model kit (Models.h).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextMesh.h"
#include "scenes/Models.h"
#include "scenes/ModelsShapes.h"

namespace scenes::models {

namespace {

using namespace shapes;

const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kHub{0.78f, 0.80f, 0.84f, 1.0f};
const glm::vec4 kGlass{0.14f, 0.22f, 0.32f, 1.0f};
const glm::vec4 kTrim{0.18f, 0.18f, 0.20f, 1.0f};
// Lamps are brighter than white so that they still glow on faces turned from the sun.
const glm::vec4 kHeadlight{1.5f, 1.45f, 1.2f, 1.0f};
const glm::vec4 kTailLight{1.3f, 0.12f, 0.1f, 1.0f};
const glm::vec4 kPostGrey{0.55f, 0.57f, 0.60f, 1.0f};

// A picture shared by name in Resources.
std::shared_ptr<eng::Texture> picture(eng::Engine& engine, const std::string& name, int w, int h,
                                      bool (*first)(int x, int y), const glm::vec4& a, const glm::vec4& b) {
    // The name alone decides what is shared: once a picture of that name exists it is returned as
    // it is, and the size, pattern and colours of the later call are ignored. A new pattern
    // therefore needs a new name.
    auto& res = eng::resources(engine);
    const std::string k = "model:" + name;
    if (res.hasTexture(k)) return res.texture(k);
    // The whole picture starts in colour b, so the loop below only has to write the pixels where
    // first() says a.
    auto t = eng::Texture::solid(k, b, w, h);
    // Pixels lie row by row, four bytes each: in a picture 16 wide, x = 2, y = 1 starts at byte (1
    // * 16 + 2) * 4 = 72. A channel of 0.88 becomes lround(224.4) = 224. Channels must stay within
    // 0..1, as the cast to uint8_t would wrap anything above 255; the lamp colours above 1 would
    // not work here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (first(x, y))
                for (int c = 0; c < 4; ++c)
                    t->rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(std::lround(a[c] * 255.0f));
    res.addTexture(t);
    return t;
}

// Wraps a texture in a material kept under the same "model:" name. When the material already
// exists, the texture passed in is dropped and the first one stays in use.
std::shared_ptr<eng::Material> pictured(eng::Engine& engine, const std::string& name, std::shared_ptr<eng::Texture> t) {
    auto& res = eng::resources(engine);
    const std::string k = "model:" + name;
    if (res.hasMaterial(k)) return res.material(k);
    auto m = std::make_shared<eng::Material>();
    // The name has to be set before addMaterial, which is given no separate key.
    m->name = k;
    m->mainTexture = std::move(t);
    res.addMaterial(m);
    return m;
}

// Hazard stripes: red and white diagonals.
std::shared_ptr<eng::Material> stripes(eng::Engine& engine) {
    // Each colour runs for two pixels and every row shifts the run by one, which makes the
    // diagonal: row 0 starts red red white white, row 1 red white white red. The pattern repeats
    // every 4 pixels, and 16 by 4 holds whole repeats, so it joins up when tiled.
    return pictured(engine, "Stripes",
                    picture(engine, "Stripes", 16, 4, [](int x, int y) { return ((x + y) / 2) % 2 == 0; },
                            {0.88f, 0.12f, 0.10f, 1.0f}, {0.97f, 0.97f, 0.97f, 1.0f}));
}

std::shared_ptr<eng::Material> checks(eng::Engine& engine) {
    // One pixel per square, alternating both ways. Both sides are even, so the squares keep
    // alternating where the picture repeats.
    return pictured(engine, "Checks",
                    picture(engine, "Checks", 16, 2, [](int x, int y) { return (x + y) % 2 == 0; },
                            {0.06f, 0.06f, 0.07f, 1.0f}, {0.98f, 0.98f, 0.98f, 1.0f}));
}

// Hangs the text under its board or banner, so it moves with it. The position is in the parent's
// frame and has to lie in front of the parent's -z face, or the text is buried in the box.
eng::TextMesh& words(eng::Engine& engine, eng::GameObject& parent, const std::string& text, const glm::vec3& at,
                     float size, const glm::vec4& colour) {
    auto& o = engine.CreateObject("Words", &parent);
    o.transform().setLocalPosition(at);
    auto& t = o.AddComponent<eng::TextMesh>();
    t.text = text;
    t.characterSize = size;
    t.color = colour;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Vehicles

struct VehicleShape {
    // Also the prefix of the tyre and hub mesh names. It must differ between kinds, because the
    // wheel radii differ and meshes are shared by name.
    const char* name;
    glm::vec3 size;
    float wheel;
    // The front axle must have a positive z and the rear a negative one: vehicle() tells them
    // apart by that sign.
    float frontAxle, rearAxle;  // z of the axles
    glm::vec4 stripe;           // the band along the sides of vans and buses
};
// Indexed by VehicleKind, so the rows must stay in the order of the enum: Car, Van, Bus. The car's
// stripe colour is left empty because it has no stripe mesh to wear it.
const VehicleShape kShapes[] = {
    {"Car", {1.3f, 1.05f, 2.8f}, 0.28f, 0.88f, -0.9f, {}},
    {"Van", {1.45f, 1.8f, 3.4f}, 0.32f, 1.1f, -1.1f, {0.16f, 0.45f, 0.85f, 1.0f}},
    {"Bus", {1.55f, 2.45f, 6.5f}, 0.38f, 2.1f, -1.9f, {0.95f, 0.95f, 0.93f, 1.0f}},
};

// One mesh per material of a vehicle. All are modelled in the vehicle's own frame, with y = 0 at
// the ground, so vehicle() can put them at the origin without offsets.
struct VehicleMeshes {
    // The stripe stays null for a car, and vehicle() then makes no "Stripe" part.
    std::shared_ptr<eng::Mesh> body, glass, lights, tail, trim, stripe;
};

VehicleMeshes carMeshes(eng::Engine& e) {
    VehicleMeshes m;
    m.body = shared(e, "CarBody", [] {
        return merge("CarBody", {{prism({{-1.4f, 0.2f}, {1.4f, 0.2f}, {1.4f, 0.48f}, {1.0f, 0.64f}, {-1.25f, 0.66f}, {-1.4f, 0.56f}}, 1.3f)},
                                 box({1.17f, 0.06f, 0.92f}, {0, 1.0f, -0.27f}),
                                 box({1.16f, 0.34f, 0.08f}, {0, 0.8f, -0.22f}),
                                 box({0.08f, 0.06f, 0.1f}, {0.68f, 0.7f, 0.45f}), box({0.08f, 0.06f, 0.1f}, {-0.68f, 0.7f, 0.45f})});
    });
    // The cabin's glass is one solid, narrower than the body. Its foot at 0.62 is sunk below the
    // body's top edge at about 0.65, and its top at 0.99 ends inside the roof slab, which spans
    // 0.97 to 1.03, so no gap shows at either end.
    m.glass = shared(e, "CarGlass", [] {
        return merge("CarGlass", {{prism({{-0.95f, 0.62f}, {0.58f, 0.62f}, {0.16f, 0.99f}, {-0.72f, 0.99f}}, 1.14f)}});
    });
    // Each lamp is 0.04 thick and centred on the body's end face at z = 1.4, so half of it stands
    // out. Flush with the face, the two surfaces would flicker against each other.
    m.lights = shared(e, "CarLights", [] {
        return merge("CarLights", {box({0.28f, 0.1f, 0.04f}, {0.42f, 0.42f, 1.4f}), box({0.28f, 0.1f, 0.04f}, {-0.42f, 0.42f, 1.4f})});
    });
    m.tail = shared(e, "CarTail", [] {
        return merge("CarTail", {box({0.3f, 0.1f, 0.04f}, {0.42f, 0.48f, -1.4f}), box({0.3f, 0.1f, 0.04f}, {-0.42f, 0.48f, -1.4f})});
    });
    // The bumpers are 1.34 wide against the body's 1.3 and reach z = 1.45, so they wrap a little
    // round the corners.
    m.trim = shared(e, "CarTrim", [] {
        return merge("CarTrim", {box({1.34f, 0.12f, 0.14f}, {0, 0.25f, 1.38f}), box({1.34f, 0.12f, 0.14f}, {0, 0.25f, -1.38f})});
    });
    return m;
}

VehicleMeshes vanMeshes(eng::Engine& e) {
    VehicleMeshes m;
    m.body = shared(e, "VanBody", [] {
        return merge("VanBody", {{prism({{-1.7f, 0.28f}, {1.7f, 0.28f}, {1.7f, 0.85f}, {1.25f, 1.05f}, {0.95f, 1.78f}, {-1.7f, 1.78f}}, 1.45f)}});
    });
    // The windscreen follows the slope of the body's outline from (1.25, 1.05) to (0.95, 1.78):
    // atan(0.30 / 0.73) is about 22.3 degrees, and its centre lies just outside the middle of that
    // slope. Changing those two points means changing the tilt and the centre too. The side
    // windows are a single box through the van, 1.47 wide against 1.45, which shows 0.01 on each
    // side.
    m.glass = shared(e, "VanGlass", [] {
        return merge("VanGlass", {box({1.25f, 0.64f, 0.03f}, {0, 1.43f, 1.12f}, {-22.3f, 0, 0}),
                                  box({1.47f, 0.42f, 0.5f}, {0, 1.42f, 0.6f}),
                                  box({0.5f, 0.42f, 0.03f}, {0.3f, 1.38f, -1.71f}), box({0.5f, 0.42f, 0.03f}, {-0.3f, 1.38f, -1.71f})});
    });
    m.lights = shared(e, "VanLights", [] {
        return merge("VanLights", {box({0.25f, 0.12f, 0.04f}, {0.5f, 0.7f, 1.7f}), box({0.25f, 0.12f, 0.04f}, {-0.5f, 0.7f, 1.7f})});
    });
    m.tail = shared(e, "VanTail", [] {
        return merge("VanTail", {box({0.12f, 0.3f, 0.04f}, {0.62f, 0.9f, -1.7f}), box({0.12f, 0.3f, 0.04f}, {-0.62f, 0.9f, -1.7f})});
    });
    // Besides the bumpers, a thin upright strip on the back marks the line between the rear doors.
    m.trim = shared(e, "VanTrim", [] {
        return merge("VanTrim", {box({1.49f, 0.14f, 0.14f}, {0, 0.34f, 1.69f}), box({1.49f, 0.14f, 0.14f}, {0, 0.34f, -1.69f}),
                                 box({0.02f, 0.9f, 0.02f}, {0, 1.05f, -1.71f})});
    });
    // Wider than the body by 0.01 a side but shorter than it, so the band shows along the sides
    // and not on the back.
    m.stripe = shared(e, "VanStripe", [] { return merge("VanStripe", {box({1.47f, 0.12f, 3.0f}, {0, 0.98f, -0.18f})}); });
    return m;
}

VehicleMeshes busMeshes(eng::Engine& e) {
    VehicleMeshes m;
    m.body = shared(e, "BusBody", [] {
        std::vector<Piece> p{box({1.55f, 2.05f, 6.5f}, {0, 1.375f, 0}), box({1.45f, 0.08f, 6.3f}, {0, 2.44f, 0})};
        // Seven pillars at z = -3.0, -2.1 and so on to 2.4. They are 1.59 wide against the glass's
        // 1.57, so they stand out in front of it and split the one long pane into windows. They
        // belong to the body mesh and so take the paint.
        for (int i = 0; i < 7; ++i) p.push_back(box({1.59f, 0.62f, 0.08f}, {0, 1.75f, -3.0f + 0.9f * i}));
        return merge("BusBody", p);
    });
    // In order: the side windows as one box through the bus, the windscreen, the rear window, and
    // a glass door near the front on the right side only.
    m.glass = shared(e, "BusGlass", [] {
        return merge("BusGlass", {box({1.57f, 0.6f, 5.6f}, {0, 1.75f, -0.25f}), box({1.4f, 0.95f, 0.03f}, {0, 1.62f, 3.25f}),
                                  box({1.2f, 0.5f, 0.03f}, {0, 1.85f, -3.25f}), box({0.02f, 1.3f, 0.7f}, {0.78f, 1.05f, 2.45f})});
    });
    m.lights = shared(e, "BusLights", [] {
        return merge("BusLights", {box({0.28f, 0.14f, 0.04f}, {0.55f, 0.65f, 3.25f}), box({0.28f, 0.14f, 0.04f}, {-0.55f, 0.65f, 3.25f})});
    });
    m.tail = shared(e, "BusTail", [] {
        return merge("BusTail", {box({0.14f, 0.35f, 0.04f}, {0.65f, 0.9f, -3.25f}), box({0.14f, 0.35f, 0.04f}, {-0.65f, 0.9f, -3.25f})});
    });
    // The third box is a dark panel above the windscreen.
    m.trim = shared(e, "BusTrim", [] {
        return merge("BusTrim", {box({1.59f, 0.2f, 0.14f}, {0, 0.45f, 3.27f}), box({1.59f, 0.2f, 0.14f}, {0, 0.45f, -3.27f}),
                                 box({1.1f, 0.22f, 0.03f}, {0, 2.27f, 3.26f})});
    });
    // Two bands, both longer than the body (6.52 against 6.5) as well as wider, so they also run
    // across the front and back.
    m.stripe = shared(e, "BusStripe", [] {
        return merge("BusStripe", {box({1.57f, 0.14f, 6.52f}, {0, 1.28f, 0}), box({1.57f, 0.06f, 6.52f}, {0, 0.72f, 0})});
    });
    return m;
}

}  // namespace

glm::vec3 vehicleSize(VehicleKind kind) { return kShapes[static_cast<int>(kind)].size; }
float vehicleWheelRadius(VehicleKind kind) { return kShapes[static_cast<int>(kind)].wheel; }

VehicleParts vehicle(eng::Engine& engine, eng::GameObject* parent, VehicleKind kind, const glm::vec4& paint,
                     const std::string& name) {
    const VehicleShape& s = kShapes[static_cast<int>(kind)];
    // Anything that is neither a car nor a van gets the bus meshes.
    const VehicleMeshes m = kind == VehicleKind::Car ? carMeshes(engine) : kind == VehicleKind::Van ? vanMeshes(engine) : busMeshes(engine);
    const std::string n = s.name;
    const float r = s.wheel;
    // Past kFarWheel a wheel is a few pixels across: fewer sides, and a plain hub.
    constexpr float kFarWheel = 30.0f;
    // The axis argument 0 lays the disc along x, the line the wheel turns about. lighter() pairs
    // the near mesh with a coarser one for use past the given distance.
    auto tyre = shared(engine, n + "Tyre", [r] {
        return lighter(merge("Tyre", {disc(r, 0.24f, 0, {}, 16)}), merge("Tyre", {disc(r, 0.24f, 0, {}, 8)}), kFarWheel);
    });
    // The hub is 0.26 thick against the tyre's 0.24, so it shows on both sides, and the cross is
    // thicker again at 0.27. The cross makes the wheel's turning visible; the far mesh does
    // without it.
    auto hub = shared(engine, n + "Hub", [r] {
        return lighter(merge("Hub", {disc(0.55f * r, 0.26f, 0, {}, 12), box({0.27f, 0.07f, 1.1f * r}), box({0.27f, 1.1f * r, 0.07f})}),
                       merge("Hub", {disc(0.55f * r, 0.26f, 0, {}, 6)}), kFarWheel);
    });

    VehicleParts v;
    // The root carries the body mesh itself, so the paint is the root's own material and the other
    // parts are its children.
    v.root = &part(engine, parent, name, {}, m.body, colourMaterial(engine, paint));
    v.windows = &part(engine, v.root, "Windows", {}, m.glass, colourMaterial(engine, kGlass));
    part(engine, v.root, "Lights", {}, m.lights, colourMaterial(engine, kHeadlight));
    part(engine, v.root, "TailLights", {}, m.tail, colourMaterial(engine, kTailLight));
    part(engine, v.root, "Trim", {}, m.trim, colourMaterial(engine, kTrim));
    if (m.stripe) part(engine, v.root, "Stripe", {}, m.stripe, colourMaterial(engine, s.stripe));
    // Half the width less 0.1: for the car 0.65 - 0.1 = 0.55. With a tyre 0.24 wide its outer face
    // is at 0.67, which is 0.02 outside the body.
    const float x = 0.5f * s.size.x - 0.1f;
    int i = 0;
    // Front before rear, and left (-x) before right within each axle: this order fills v.wheels as
    // the header promises.
    for (auto [axleName, z] : {std::pair{"FrontAxle", s.frontAxle}, std::pair{"RearAxle", s.rearAxle}}) {
        auto& axle = engine.CreateObject(axleName, v.root);
        // At wheel radius above the ground, so the tyres just touch y = 0. Turning the axle about
        // x rolls both its wheels in place.
        axle.transform().setLocalPosition({0.0f, r, z});
        for (float side : {-1.0f, 1.0f}) {
            auto& wheel = part(engine, &axle, side < 0 ? "LeftWheel" : "RightWheel", {side * x, 0.0f, 0.0f}, tyre,
                               colourMaterial(engine, kTyre));
            // A child of the wheel, so it turns with it whether a scene turns the axle or the
            // single wheel.
            part(engine, &wheel, "Hub", {}, hub, colourMaterial(engine, kHub));
            v.wheels[static_cast<size_t>(i++)] = &wheel;
        }
        (z > 0 ? v.frontAxle : v.rearAxle) = &axle;
    }
    return v;
}

// ---------------------------------------------------------------------------------------------
// Road furniture

eng::GameObject& hurdle(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float width) {
    auto& root = engine.CreateObject(name, parent);
    // A narrower request is widened to 0.4, and everything below, including the mesh names, uses
    // the clamped width.
    const float w = std::max(width, 0.4f);
    // The width is part of the mesh name, so hurdles of one width share a mesh and other widths
    // get their own. The nested lighter() calls give three levels: legs with feet up to 25, legs
    // alone up to 70, and nothing beyond.
    auto legs = shared(engine, "HurdleLegs" + key({w, 0, 0, 0}), [w] {
        auto legs = [w](bool feet) {
            std::vector<Piece> p;
            for (float x : {-0.5f * w, 0.5f * w}) {
                // Each end is an A seen from the side: two struts from z = -0.28 and 0.28 on the
                // ground that meet at y = 0.95. For a width of 1.2 the ends stand at x = -0.6 and
                // 0.6.
                p.push_back(strut({x, 0.0f, -0.28f}, {x, 0.95f, 0.0f}, 0.06f));
                p.push_back(strut({x, 0.0f, 0.28f}, {x, 0.95f, 0.0f}, 0.06f));
                // Centred at half its height, so that it rests on the ground.
                if (feet) p.push_back(box({0.1f, 0.05f, 0.7f}, {x, 0.025f, 0.0f}));
            }
            return merge("HurdleLegs", p);
        };
        // The feet, a few centimetres high, are less than a pixel past a couple of dozen metres, and
        // the legs themselves past seventy.
        return lighter(legs(true), lighter(legs(false), nothing(), 70.0f), 25.0f);
    });
    // Both planks are 0.12 longer than the distance between the legs, so they overhang by 0.06 at
    // each end.
    auto board = shared(engine, "HurdleBoard" + key({w, 0, 0, 0}), [w] {
        return merge("HurdleBoard", {box({w + 0.12f, 0.26f, 0.05f}, {0, 0.78f, -0.03f}), box({w + 0.12f, 0.14f, 0.05f}, {0, 0.42f, -0.03f})});
    });
    part(engine, &root, "Legs", {}, legs, colourMaterial(engine, {0.92f, 0.92f, 0.92f, 1.0f}));
    part(engine, &root, "Board", {}, board, stripes(engine));
    return root;
}

SignParts sign(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const std::string& text,
               const glm::vec4& colour) {
    // The post stands at z 0.02 to 0.10, behind the board's face as seen from -z, and its top at
    // 2.3 is level with the board's.
    auto post = shared(engine, "SignPost", [] { return merge("SignPost", {box({0.08f, 2.3f, 0.08f}, {0, 1.15f, 0.06f})}); });
    auto board = shared(engine, "SignBoard", [] { return merge("SignBoard", {box({1.1f, 0.6f, 0.05f})}); });
    // A slightly larger plate set behind the board's front face. The board covers its middle, and
    // 0.04 is left showing all round as a white border.
    auto edge = shared(engine, "SignEdge", [] { return merge("SignEdge", {box({1.18f, 0.68f, 0.04f}, {0, 0, 0.03f})}); });
    SignParts s;
    s.root = &engine.CreateObject(name, parent);
    part(engine, s.root, "Post", {}, post, colourMaterial(engine, kPostGrey));
    s.board = &part(engine, s.root, "Board", {0.0f, 2.0f, 0.0f}, board, colourMaterial(engine, colour));
    part(engine, s.board, "Edge", {}, edge, colourMaterial(engine, {0.97f, 0.97f, 0.97f, 1.0f}));
    // The board's face is at z = -0.025, so the text floats 0.005 in front of it.
    s.words = &words(engine, *s.board, text, {0.0f, 0.0f, -0.03f}, 0.3f, {1.0f, 1.0f, 1.0f, 1.0f}).gameObject();
    return s;
}

StartLightParts startLights(eng::Engine& engine, eng::GameObject* parent, const std::string& name) {
    // The height of the middle lamp and the spacing: the lamps sit at 2.5 + 0.37 * (1 - i), which
    // gives 2.87, 2.5 and 2.13. As constexpr values they can be used in the mesh lambdas without
    // being captured.
    constexpr float kTop = 2.5f, kStep = 0.37f;
    // The pole ends at 2.0, and the housing starts at 1.9, so the two overlap.
    auto pole = shared(engine, "LightPole", [] { return merge("LightPole", {box({0.12f, 2.0f, 0.12f}, {0, 1.0f, 0.05f})}); });
    auto housing = shared(engine, "LightHousing", [] {
        std::vector<Piece> p{box({0.44f, 1.2f, 0.22f}, {0, kTop, 0})};
        // A small visor over each lamp, reaching out towards -z. It uses the same height formula
        // as the lamps, so the two must change together.
        for (int i = 0; i < 3; ++i) p.push_back(box({0.38f, 0.03f, 0.14f}, {0, kTop + kStep * (1 - i) + 0.17f, -0.17f}));
        return merge("LightHousing", p);
    });
    auto lens = shared(engine, "LightLens", [] { return merge("LightLens", {disc(0.14f, 0.03f, 2, {}, 16)}); });
    // Slightly wider than the lens and 0.008 nearer the viewer, so a lit glow hides the dark lens
    // completely.
    auto glow = shared(engine, "LightGlow", [] { return merge("LightGlow", {disc(0.145f, 0.03f, 2, {0, 0, -0.008f}, 16)}); });
    struct Colours {
        glm::vec4 dim, lit;
    };
    // Red, amber, green from the top, in step with the lamp index. The lit colours go above 1 in
    // their main channels.
    const Colours colours[3] = {{{0.25f, 0.05f, 0.05f, 1.0f}, {2.2f, 0.35f, 0.25f, 1.0f}},
                                {{0.28f, 0.2f, 0.05f, 1.0f}, {2.2f, 1.3f, 0.2f, 1.0f}},
                                {{0.04f, 0.2f, 0.07f, 1.0f}, {0.35f, 2.2f, 0.5f, 1.0f}}};
    StartLightParts s;
    s.root = &engine.CreateObject(name, parent);
    part(engine, s.root, "Pole", {}, pole, colourMaterial(engine, kPostGrey));
    part(engine, s.root, "Housing", {}, housing, colourMaterial(engine, {0.08f, 0.08f, 0.09f, 1.0f}));
    for (int i = 0; i < 3; ++i) {
        auto& lamp = part(engine, s.root, "Lamp" + std::to_string(i + 1), {0.0f, kTop + kStep * (1 - i), -0.115f}, lens,
                          colourMaterial(engine, colours[i].dim));
        // Created switched off, so a new set of lights is dark. Lighting shows this object and
        // leaves the lens's material alone, because materials are shared by colour and a change
        // would reach the other lights as well.
        part(engine, &lamp, "Glow", {}, glow, colourMaterial(engine, colours[i].lit)).SetActive(false);
        s.lamps[static_cast<size_t>(i)] = &lamp;
    }
    return s;
}

void setLampLit(eng::GameObject& lamp, bool lit) {
    // An object without a "Glow" child is left as it is.
    if (eng::GameObject* glow = lamp.findChild("Glow")) glow->SetActive(lit);
}

BannerParts finishBanner(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const std::string& text,
                         float width) {
    // At least 1.0, used for the posts, the cloth and the mesh names alike.
    const float w = std::max(width, 1.0f);
    auto post = shared(engine, "BannerPost", [] { return merge("BannerPost", {box({0.25f, 4.4f, 0.25f}, {0, 2.2f, 0})}); });
    // The posts are 0.25 wide and centred at half the width either side, so the extra 0.25 brings
    // the cloth to their outer faces: 5.85 for the default 5.6.
    auto cloth = shared(engine, "BannerCloth" + key({w, 0, 0, 0}), [w] { return merge("BannerCloth", {box({w + 0.25f, 0.72f, 0.1f})}); });
    // The chequered strips overlap the cloth's top and bottom by 0.01 and are a little thicker
    // than it, so their faces do not coincide.
    auto edges = shared(engine, "BannerChecks" + key({w, 0, 0, 0}), [w] {
        return merge("BannerChecks", {box({w + 0.25f, 0.2f, 0.12f}, {0, 0.45f, 0}), box({w + 0.25f, 0.2f, 0.12f}, {0, -0.45f, 0})});
    });
    BannerParts b;
    b.root = &engine.CreateObject(name, parent);
    const auto red = colourMaterial(engine, {0.85f, 0.15f, 0.12f, 1.0f});
    b.leftPost = &part(engine, b.root, "LeftPost", {-0.5f * w, 0.0f, 0.0f}, post, red);
    b.rightPost = &part(engine, b.root, "RightPost", {0.5f * w, 0.0f, 0.0f}, post, red);
    b.banner = &part(engine, b.root, "Banner", {0.0f, 4.0f, 0.0f}, cloth, colourMaterial(engine, {0.98f, 0.98f, 0.98f, 1.0f}));
    part(engine, b.banner, "Checks", {}, edges, checks(engine));
    // The cloth's face is at z = -0.05, so the text sits 0.01 in front of it.
    b.words = &words(engine, *b.banner, text, {0.0f, 0.0f, -0.06f}, 0.55f, {0.08f, 0.08f, 0.1f, 1.0f}).gameObject();
    return b;
}

// ---------------------------------------------------------------------------------------------
// Coins and pickups

eng::GameObject& coin(eng::Engine& engine, eng::GameObject* parent, const std::string& name) {
    // A coin is a hand's width across on the screen at most: a dozen or so sides read as round.
    // Further off, fewer sides still; past kGoldOnly the face alone (the rim is then a pixel).
    constexpr float kFarCoin = 25.0f, kGoldOnly = 60.0f;
    // Axis 2 lays the disc along z, so the flat faces look towards -z and +z.
    auto face = shared(engine, "CoinFace", [] {
        return lighter(merge("CoinFace", {disc(0.3f, 0.06f, 2, {}, 14)}), merge("CoinFace", {disc(0.3f, 0.06f, 2, {}, 8)}), kFarCoin);
    });
    auto rim = shared(engine, "CoinRim", [] {
        // The ring is built around the x axis, and the turn of 90 degrees about y faces it along z
        // like the coin. Its outer edge, 0.265 + 0.035 = 0.3, meets the coin's own edge, and the
        // disc in the middle stands out of both faces as a raised centre.
        auto rim = [](int segments, int sides) {
            return merge("CoinRim", {{ring(0.265f, 0.035f, segments, sides), {}, euler({0, 90, 0})},
                                     disc(0.15f, 0.085f, 2, {}, segments > 8 ? 10 : 6)});
        };
        // Three levels: 14 segments up to 25, 8 up to 60, then no rim at all.
        return lighter(rim(14, 4), lighter(rim(8, 3), nothing(), kGoldOnly), kFarCoin);
    });
    // The face is the root itself, so spinning the returned object carries the rim along.
    auto& root = part(engine, parent, name, {}, face, colourMaterial(engine, {1.45f, 1.1f, 0.28f, 1.0f}));
    part(engine, &root, "Rim", {}, rim, colourMaterial(engine, {1.2f, 0.8f, 0.12f, 1.0f}));
    return root;
}

glm::vec4 pickupColour(PickupKind kind) {
    switch (kind) {
        case PickupKind::Boost: return {0.15f, 0.60f, 1.0f, 1.0f};
        case PickupKind::Life: return {1.0f, 0.85f, 0.10f, 1.0f};
        // Leaves the switch for the red below, which also answers for a value outside the enum.
        case PickupKind::RedItem: break;
    }
    return {0.92f, 0.12f, 0.12f, 1.0f};
}

PickupParts pickup(eng::Engine& engine, eng::GameObject* parent, PickupKind kind, const std::string& name, float height) {
    const glm::vec4 c = pickupColour(kind);
    PickupParts p;
    p.root = &engine.CreateObject(name, parent);
    constexpr float kFarPickup = 30.0f;
    // The turn about z lays the ring, built around x, flat on the ground.
    auto halo = shared(engine, "PickupRing", [] {
        auto halo = [](int segments, int sides) {
            return merge("PickupRing", {{ring(0.42f, 0.035f, segments, sides), {}, euler({0, 0, 90})}});
        };
        return lighter(halo(16, 4), halo(10, 3), kFarPickup);
    });
    // The ring's tube has a radius of 0.035, so at 0.04 its underside clears the ground by 0.005.
    p.ring = &part(engine, p.root, "Ring", {0.0f, 0.04f, 0.0f}, halo, colourMaterial(engine, {c.x, c.y, c.z, 0.6f}));
    // Lifts the strongest channel above 1, so 0.92 becomes 1.15. The alpha is set to 1 and not
    // scaled.
    const glm::vec4 bright{c.x * 1.25f, c.y * 1.25f, c.z * 1.25f, 1.0f};
    // Each case must set p.look, which is otherwise left null for the caller who wants to spin it.
    switch (kind) {
        case PickupKind::Boost: {
            // Two chevrons pointing up: faster.
            auto mesh = shared(engine, "BoostChevrons", [] {
                std::vector<Piece> v;
                for (float y : {-0.13f, 0.15f}) {
                    // Turned by -45 degrees, the left bar rises towards the middle, and the right
                    // one mirrors it. Their upper ends meet at x = 0 because half the length along
                    // the slope, 0.21 * 0.71 = 0.15, just covers the offset of 0.14.
                    v.push_back(box({0.12f, 0.42f, 0.14f}, {-0.14f, y, 0}, {0, 0, -45}));
                    v.push_back(box({0.12f, 0.42f, 0.14f}, {0.14f, y, 0}, {0, 0, 45}));
                }
                return merge("BoostChevrons", v);
            });
            p.look = &part(engine, p.root, "Look", {0.0f, height, 0.0f}, mesh, colourMaterial(engine, bright));
            break;
        }
        case PickupKind::Life: {
            // A heart: a square on its corner with two round tops.
            auto mesh = shared(engine, "LifeHeart", [] {
                // o is how far the middle of a square's side lies from its centre in x and in y
                // once it stands on its corner: 0.32 / 2.83 = 0.113. The two discs are centred on
                // the middles of the upper sides, with half a side as radius, so they join the
                // square without a step. The -0.05 shifts all three pieces alike.
                const float s = 0.32f, o = s / (2.0f * std::numbers::sqrt2_v<float>);
                return merge("LifeHeart", {box({s, s, 0.16f}, {0, -0.05f, 0}, {0, 0, 45}), disc(0.5f * s, 0.16f, 2, {-o, o - 0.05f, 0}, 16),
                                           disc(0.5f * s, 0.16f, 2, {o, o - 0.05f, 0}, 16)});
            });
            p.look = &part(engine, p.root, "Look", {0.0f, height, 0.0f}, mesh, colourMaterial(engine, bright));
            break;
        }
        case PickupKind::RedItem: {
            // A dark ball bristling with bright spikes: keep away.
            auto core = shared(engine, "RedCore", [] {
                return lighter(merge("RedCore", {{sphere(0.2f, 6, 10)}}), merge("RedCore", {{sphere(0.2f, 3, 6)}}), kFarPickup);
            });
            auto spikes = shared(engine, "RedSpikes", [] {
                auto spikes = [](int segments) {
                    std::vector<Piece> v;
                    const auto spike = cone(0.075f, 0.2f, segments);
                    // The six axis directions and the eight corners of a cube, 14 spikes spread
                    // evenly. The corner vectors are not of unit length, hence the normalize
                    // below.
                    const glm::vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                                              {1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {1, 1, -1}, {-1, 1, -1},
                                              {1, -1, -1}, {-1, -1, -1}};
                    for (glm::vec3 d : dirs) {
                        d = glm::normalize(d);
                        // glm::rotation turns the +y axis onto d and needs both vectors to be of
                        // unit length. The offset of 0.15 lies inside the ball of radius 0.2, so
                        // the spikes grow out of it without a gap.
                        v.push_back({spike, d * 0.15f, glm::rotation(glm::vec3(0, 1, 0), d)});
                    }
                    return merge("RedSpikes", v);
                };
                return lighter(spikes(8), spikes(4), kFarPickup);
            });
            p.look = &part(engine, p.root, "Look", {0.0f, height, 0.0f}, core, colourMaterial(engine, {0.45f, 0.04f, 0.05f, 1.0f}));
            // Under the core, so that spinning p.look turns the spikes too. Here the bright pickup
            // colour goes to the spikes, while the ball keeps its own dark red.
            part(engine, p.look, "Spikes", {}, spikes, colourMaterial(engine, bright));
            break;
        }
    }
    return p;
}

}  // namespace scenes::models
